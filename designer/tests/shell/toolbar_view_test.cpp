// The Qt view of the tool registry offscreen: only the user's actions report; a triggered action
// reports the flipped state; a band the user closes reports code 0.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>

#include "designer/ui/shell/toolbar_view.h"

using namespace rpt::designer;

namespace {

// Each override appends one string to log, so both the order and the content of the reports can be
// compared as one list. toolClick looks the state up in the registry at the moment of the call: an
// entry such as "ID_X=1" means the registry already held the new state when the click was
// reported. registry must be set before the first click, because toolClick dereferences it.
struct Events : ToolEvents {
    void toolClick(const QString& id) override { log << id + QLatin1Char('=') + QString::number(registry->tool(id).state); }
    void comboChange(const QString& id) override { log << QStringLiteral("combo ") + id; }
    void editChange(const QString& id) override { log << QStringLiteral("edit ") + id; }
    void bandModified(int code, const QString& band) override { log << QStringLiteral("band %1 ").arg(code) + band; }
    ToolRegistry* registry = nullptr;
    QStringList log;
};

// Members are destroyed in reverse order, so window goes before events and registry, which the
// view is built on.
class ToolbarViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.registry = &registry;
        registry.setEvents(&events);
        view = new ui::ToolbarView(registry, window);
        // QWidget::isVisible() is false while the top-level window is hidden, so without this the
        // check for a hidden band would pass whatever the view did.
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ToolRegistry registry;
    Events events;
    QMainWindow window;
    ui::ToolbarView* view = nullptr;
};

}  // namespace

// Qt widgets emit signals for changes made in code too, for example QAction::toggled. The empty
// log at the end shows that the view keeps these apart from what the user does.
TEST_F(ToolbarViewTest, ProgrammaticChangesReachTheWidgetsWithoutEvents) {
    registry.setState(QStringLiteral("ID_DispGrid"), 1);
    registry.setEnabled(QStringLiteral("ID_Cut"), false);
    registry.setVisible(QStringLiteral("ID_PageNew"), false);
    registry.setCaption(QStringLiteral("ID_LastFile1"), QStringLiteral("1 a.tfm"));
    registry.setComboItems(QStringLiteral("ID_Zoom"), {QStringLiteral("10%"), QStringLiteral("100%")});
    registry.setComboIndex(QStringLiteral("ID_Zoom"), 1);
    registry.setEditText(QStringLiteral("ID_ChohyoPageStart"), QStringLiteral("7"));
    registry.setBandVisible(QStringLiteral("描画ツール"), false);
    EXPECT_TRUE(view->action(QStringLiteral("ID_DispGrid"))->isChecked());
    EXPECT_FALSE(view->action(QStringLiteral("ID_Cut"))->isEnabled());
    EXPECT_FALSE(view->action(QStringLiteral("ID_PageNew"))->isVisible());
    EXPECT_EQ(view->action(QStringLiteral("ID_LastFile1"))->text(), QStringLiteral("1 a.tfm"));
    EXPECT_EQ(view->combo(QStringLiteral("ID_Zoom"))->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(view->edit(QStringLiteral("ID_ChohyoPageStart"))->text(), QStringLiteral("7"));
    EXPECT_FALSE(view->band(QStringLiteral("描画ツール"))->isVisible());
    EXPECT_TRUE(events.log.isEmpty()) << events.log.join(QLatin1Char(';')).toStdString();
}

TEST_F(ToolbarViewTest, UserActionsReportTheFlippedStateAndClosedBands) {
    // Two triggers take the state from 0 to 1 and back to 0, hence the "=1" and "=0" entries and
    // the unchecked action at the end.
    view->action(QStringLiteral("ID_DispToolBarDraw"))->trigger();
    view->action(QStringLiteral("ID_DispToolBarDraw"))->trigger();
    view->action(QStringLiteral("ID_Open"))->trigger();
    registry.setEnabled(QStringLiteral("ID_Save"), false);
    view->action(QStringLiteral("ID_Save"))->trigger();  // a disabled action does not trigger
    registry.setComboItems(QStringLiteral("ID_Zoom"), {QStringLiteral("10%"), QStringLiteral("25%")});
    QComboBox* zoom = view->combo(QStringLiteral("ID_Zoom"));
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
    // test emits it by hand to stand for a pick of the second item.
    Q_EMIT zoom->activated(1);
    QTest::keyClicks(view->edit(QStringLiteral("ID_ChohyoPageStart")), QStringLiteral("5"));
    EXPECT_EQ(registry.tool(QStringLiteral("ID_ChohyoPageStart")).editText, QString());  // not finished yet
    QTest::keyClick(view->edit(QStringLiteral("ID_ChohyoPageStart")), Qt::Key_Return);
    // The band has to be visible first: its toggle action flips visibility, so on a hidden band
    // the trigger would show it instead.
    registry.setBandVisible(QStringLiteral("帳票印刷"), true);
    view->band(QStringLiteral("帳票印刷"))->toggleViewAction()->trigger();  // the user hides the band
    // Comparing the whole list also proves what is absent: no entry for the disabled ID_Save, none
    // for the registry setters, and a single edit entry although a key was typed before Return.
    EXPECT_EQ(events.log, (QStringList{QStringLiteral("ID_DispToolBarDraw=1"), QStringLiteral("ID_DispToolBarDraw=0"),
                                       QStringLiteral("ID_Open=0"), QStringLiteral("combo ID_Zoom"),
                                       QStringLiteral("edit ID_ChohyoPageStart"), QStringLiteral("band 0 帳票印刷")}));
    EXPECT_EQ(registry.tool(QStringLiteral("ID_Zoom")).comboIndex, 1);
    EXPECT_EQ(registry.tool(QStringLiteral("ID_ChohyoPageStart")).editText, QStringLiteral("5"));
    EXPECT_FALSE(registry.bandVisible(QStringLiteral("帳票印刷")));
    EXPECT_FALSE(view->action(QStringLiteral("ID_DispToolBarDraw"))->isChecked());
}
