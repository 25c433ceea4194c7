// The status texts on the Qt widgets: keyed panels and labels take the texts, the registered rulers
// are repainted, and the main window shows an opened form's path.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "designer/core/canvas/ruler_status.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/canvas/status_view.h"
#include "designer/ui/shell/main_window.h"

using namespace rpt::designer;

namespace {

// Runs the status functions against the real widgets: a view takes the texts and passes repaint
// requests on to the rulers it was given. Widgets that count their paint events stand in for the
// rulers, so a repaint shows as a higher count. The last test opens a form through the main window
// to see that its status view is filled on the way.
class PaintCounter final : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

}  // namespace

TEST(StatusView, PanelsAndLabelsShowTheTexts) {
    ui::StatusView view;
    DesignerState s;
    // The pitch is left unset: a 5 mm step needs only its index, since the size is then given in
    // millimetres.
    s.g_lngGridWidthIndex = {2, 2};
    s.g_lngZoom = 100;
    s.g_strCurrentFile = QStringLiteral("/forms/納品書.tfm");
    s.g_lngReadOnly = 1;
    s.g_lngDrawExtent = {16270, 11338};
    s.g_lngCurPage = 2;
    SetStatusPanels(s, view);
    SetStatusSize(s, view);
    EXPECT_EQ(view.panel(QStringLiteral("paper"))->text(), QStringLiteral("A4 横  5mm 5mm  100%"));
    EXPECT_EQ(view.panel(QStringLiteral("formname"))->text(), QStringLiteral("/forms/納品書.tfm [読み取り専用]"));
    EXPECT_EQ(view.sizeLabel()->text(), QStringLiteral("287 x 200"));
    EXPECT_EQ(view.pageLabel()->text(), QStringLiteral("2ﾍﾟｰｼﾞ"));
    view.setStatusPanel(QStringLiteral("nothing"), QStringLiteral("x"));  // an unknown key is ignored
    EXPECT_EQ(view.panel(QStringLiteral("nothing")), nullptr);
    EXPECT_NE(view.panel(QStringLiteral("CAPS")), nullptr);
}

TEST(StatusView, RepaintsTheRegisteredRulers) {
    QWidget window;
    auto* h = new PaintCounter, *v = new PaintCounter, *sh = new PaintCounter, *s0 = new PaintCounter,
         *s1 = new PaintCounter;
    int left = 0;
    for (QWidget* w : {static_cast<QWidget*>(h), static_cast<QWidget*>(v), static_cast<QWidget*>(sh),
                       static_cast<QWidget*>(s0), static_cast<QWidget*>(s1)}) {
        w->setParent(&window);
        w->setGeometry(left, 0, 20, 20);  // apart, so that one repaint does not reach the others
        left += 30;
    }
    window.show();
    // A widget not yet on screen gets no paint event, so the counts may be read only once the
    // window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui::StatusView view;
    view.setRulers(h, v);
    view.setSectionRulers(sh, {s0, s1});
    const auto counts = [&] { return std::vector<int>{h->paints, v->paints, sh->paints, s0->paints, s1->paints}; };
    const std::vector<int> before = counts();

    view.refreshRulers();
    view.refreshSectionRulers(1);
    view.refreshSectionRulers(7);  // no such section: only the horizontal ruler
    // No events are processed between the calls and this reading, so the repaints have to happen
    // at once; merely queued ones would not be counted.
    const std::vector<int> after = counts();
    EXPECT_GT(after[0], before[0]);
    EXPECT_GT(after[1], before[1]);
    // Both section calls reach the shared horizontal ruler, so it gains two paints, while s0 gains
    // none.
    EXPECT_GE(after[2], before[2] + 2);
    EXPECT_EQ(after[3], before[3]);
    EXPECT_GT(after[4], before[4]);

    delete v;  // a ruler that is gone is skipped
    view.refreshRulers();
    // Read directly, because counts() would also read the deleted v.
    EXPECT_GT(h->paints, after[0]);
}

TEST(StatusView, TheMainWindowShowsTheOpenedFormsPath) {
    FakeEngineApi engine;
    engine.create();
    DesignerState state;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    // Scripted before the call, so that openForm gets this answer when it asks the engine.
    engine.scriptResult("zevCheckFormFileVersion", 801);
    ASSERT_TRUE(window.openForm(QStringLiteral("/forms/請求書.tfm")));
    EXPECT_EQ(window.status().panel(QStringLiteral("formname"))->text(), QStringLiteral("/forms/請求書.tfm"));
    EXPECT_EQ(window.statusBar(), &window.status());
}
