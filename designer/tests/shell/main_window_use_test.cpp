// The main window as a person uses it, on the real engine: the drawing tools' check marks, what
// the panel and the drawing tools show at the window's default size, and where the menu's dialogs
// open.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "band_lookup.h"
#include "designer/core/panels/property_rows.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/tool_table.h"
#include "designer/core/shell/window_modes.h"
#include "designer/ui/panels/property_panel.h"
#include "window_canvas_fixture.h"

using namespace rpt::designer;

namespace {

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

class WindowInUse : public WindowCanvasTest {
protected:
    // The side panels take the width share a first start gives them.
    void prepareAttributes() override {
        DesignerState defaults;
        InitGlobalDefaults(defaults, {});
        s.PanelMainWidthRatio = defaults.PanelMainWidthRatio;
    }
    // The drawing tools whose menu entry and toolbar button show checked.
    QStringList checkedDrawingTools() {
        QStringList ids;
        for (const ToolDef& def : toolTable()) {
            if (def.kind != ToolKind::Check || def.menu != "ID_Main5") continue;  // the 描画 menu's tools
            QAction* action = window->toolbar().action(text(def.id));
            if (!action) continue;
            const auto* button =
                qobject_cast<QToolButton*>(window->toolbar().band(text(def.band))->widgetForAction(action));
            if (action->isChecked() || (button && button->isChecked())) ids << text(def.id);
        }
        return ids;
    }
    // What the modal dialog that `open` brings up shows: its outer frame, and the height left empty
    // under its lowest button beyond its layout's bottom margin (0 when the buttons close the dialog).
    struct ShownDialog {
        bool seen = false;
        QRect frame;
        int strip = 0;
    };
    ShownDialog showAndClose(const std::function<void()>& open) {
        ShownDialog shown;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shown.seen = true;
            shown.frame = dialog->frameGeometry();
            int buttonsBottom = 0;
            for (const QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->isVisible())
                    buttonsBottom = std::max(buttonsBottom, button->mapTo(dialog, QPoint(0, button->height())).y());
            const int margin = dialog->layout() ? dialog->layout()->contentsMargins().bottom() : 0;
            shown.strip = dialog->height() - buttonsBottom - margin;
            dialog->reject();
        });
        open();
        return shown;
    }
};

}  // namespace

// Choosing a tool from the toolbar or the 描画 menu releases the one chosen before; a click on the
// armed tool keeps it, and a tool that arms nothing leaves the armed one shown.
TEST_F(WindowInUse, OneDrawingToolShowsChecked) {
    window->toolbar().action(QStringLiteral("ID_Rect"))->trigger();
    EXPECT_EQ(s.g_lngEditState, 150);
    EXPECT_EQ(checkedDrawingTools(), QStringList{QStringLiteral("ID_Rect")});
    window->toolbar().action(QStringLiteral("ID_Line"))->trigger();
    EXPECT_EQ(s.g_lngEditState, 140);
    EXPECT_EQ(checkedDrawingTools(), QStringList{QStringLiteral("ID_Line")});
    window->toolbar().action(QStringLiteral("ID_Line"))->trigger();
    EXPECT_EQ(checkedDrawingTools(), QStringList{QStringLiteral("ID_Line")});
    window->toolbar().action(QStringLiteral("ID_Option"))->trigger();
    EXPECT_EQ(s.g_lngEditState, 140);
    EXPECT_EQ(checkedDrawingTools(), QStringList{QStringLiteral("ID_Line")});
    window->toolbar().action(QStringLiteral("ID_Select"))->trigger();
    EXPECT_EQ(s.g_lngEditState, 0);
    EXPECT_EQ(checkedDrawingTools(), QStringList{QStringLiteral("ID_Select")});
}

// A saved layout that holds several pressed drawing tools (as older runs wrote it) brings back
// the tools' captions and bands, but the check marks keep showing the one armed tool.
TEST_F(WindowInUse, ASavedLayoutBringsBackOneCheckedDrawingTool) {
    window->toolbar().action(QStringLiteral("ID_Rect"))->trigger();
    QByteArray layout = tools.saveLayout();
    for (const char* id : {"ID_Select", "ID_Line"})
        layout.replace(QByteArray("tool\t") + id + "\t1\t1\t0\t", QByteArray("tool\t") + id + "\t1\t1\t1\t");
    layout.replace("ID_Text\t1\t1\t0\t", "ID_Text\t0\t1\t0\t");
    ASSERT_TRUE(tools.loadLayout(layout));
    EXPECT_FALSE(tools.tool(QStringLiteral("ID_Text")).enabled) << "the rest of the layout was taken";
    EXPECT_EQ(checkedDrawingTools(), QStringList{QStringLiteral("ID_Rect")});
}

// At the window's default size every drawing tool stands in its band: none is left behind the
// band's extension button; the side panels stay inside the window beside the band.
TEST_F(WindowInUse, EveryDrawingToolShowsAtTheDefaultSize) {
    ASSERT_EQ(window->size(), QSize(1024, 720));
    QToolBar* bar = window->toolbar().band(QStringLiteral("描画ツール"));
    ASSERT_TRUE(bar->isVisible());
    int shown = 0;
    for (QAction* action : bar->actions()) {
        if (!action->isVisible()) continue;
        const QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible() && bar->rect().contains(button->geometry())) << action->objectName().toStdString();
        ++shown;
    }
    EXPECT_GE(shown, 15);
    const QWidget& panel = window->sidePanels().propertyPanel();
    EXPECT_LE(panel.geometry().right(), panel.parentWidget()->width() - 1) << "the property panel is not cut";
}

// At the default size every tool of every shown band stands inside the window, in the design,
// report-print and report-registration modes: no band keeps a tool behind its extension button
// (››), and a button that shows only its picture names its tool in its tooltip.
TEST_F(WindowInUse, EveryToolOfTheShownBandsShowsAtTheDefaultSize) {
    ASSERT_EQ(window->size(), QSize(1024, 720));
    struct Mode {
        std::int32_t reportPrintMode;
        std::function<void()> enter;
        std::string bands;  // the bands the mode shows
    };
    // The design mode as the start shows it; the report print from its tool; the registration mode
    // as a start with that mode stored shows it.
    const auto startIn = [&](std::int32_t mode) {
        s.g_lngReportPrintMode = mode;
        window->windowModes().SetWindowMode();
    };
    const Mode modes[] = {
        {0, [&] { startIn(0); }, "フォーム設計 描画ツール"},
        {1, [&] { tools.userClick(QStringLiteral("ID_DispFormPrint")); }, "帳票印刷"},
        {2, [&] { startIn(2); }, "ToolBarTop2"},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.reportPrintMode);
        mode.enter();
        ASSERT_EQ(s.g_lngReportPrintMode, mode.reportPrintMode);
        QApplication::processEvents();
        const ShownBands shown = lookAtBands(*window);
        EXPECT_EQ(shown.bands.join(QLatin1Char(' ')).toStdString(), mode.bands);
        EXPECT_TRUE(shown.hiddenTools.isEmpty()) << shown.hiddenTools.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(shown.unnamedPictures.isEmpty()) << shown.unnamedPictures.join(QStringLiteral(", ")).toStdString();
    }
}

// A box drawn at the default size: the panel shows its colour values whole, each row's choice list
// stays inside its row, and the scroll bar stands at the panel's right edge, right of every value.
TEST_F(WindowInUse, ThePropertyPanelShowsEveryValueWhole) {
    window->toolbar().action(QStringLiteral("ID_Rect"))->trigger();
    drag({100, 100}, {200, 160});
    window->toolbar().action(QStringLiteral("ID_Select"))->trigger();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 130));
    ASSERT_EQ(s.g_lngEditState, 155);
    ui::PropertyPanel& panel = window->sidePanels().propertyPanel();
    EXPECT_LE(static_cast<QWidget&>(panel).geometry().right(), panel.parentWidget()->width() - 1) << "the panel is not cut";
    const QWidget* frame = panel.rowsFrame();
    const QRect bar = panel.scrollBar()->geometry();
    EXPECT_GE(bar.right(), frame->width() - 8) << "the scroll bar stands at the right edge";
    for (int row = 1; row <= 2; ++row) {
        const QLabel* colour = panel.colourText(row);
        ASSERT_TRUE(colour && colour->isVisible()) << row;
        ASSERT_TRUE(colour->text().startsWith(QStringLiteral("&H"))) << colour->text().toStdString();
        EXPECT_LE(colour->fontMetrics().horizontalAdvance(colour->text()), colour->contentsRect().width())
            << colour->text().toStdString();
        EXPECT_LE(colour->mapTo(frame, QPoint(colour->width(), 0)).x(), bar.left()) << row;
    }
    int lists = 0;
    for (RowKind kind : {RowKind::List, RowKind::Bool})
        for (int i = 0; i < RowCount(kind); ++i) {
            const QLabel* label = panel.rowLabel(kind, i);
            const QComboBox* list = panel.rowList(kind, i);
            if (!label || !label->isVisible() || !list) continue;
            ++lists;
            EXPECT_LE(list->geometry().bottom(), label->geometry().bottom()) << "list row " << i;
            EXPECT_GE(list->geometry().top(), label->geometry().top()) << "list row " << i;
        }
    EXPECT_GT(lists, 0);
}

// The menu's dialogs open centred over the main window, at the size they show with.
TEST_F(WindowInUse, MenuDialogsOpenCentredOverTheWindow) {
    for (const char* id : {"ID_New", "ID_File6", "ID_FileWiz"}) {
        bool seen = false;
        QPoint offCentre;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            offCentre = dialog->frameGeometry().center() - window->frameGeometry().center();
            dialog->reject();
        });
        tools.userClick(QString::fromLatin1(id));
        ASSERT_TRUE(seen) << id;
        EXPECT_LE(offCentre.manhattanLength(), 4) << id << " " << offCentre.x() << "," << offCentre.y();
    }
}

// The file information and form information dialogs stand centred over the window at their first
// opening after the start, at the size their controls need, and at their designed places at the
// same size at every later opening. Their buttons close the dialog: no empty strip under them.
TEST_F(WindowInUse, DialogsOpenCentredFirstThenAtTheirDesignedPlace) {
    const struct {
        const char* tool;
        QPoint designedTwips;
    } dialogs[] = {{"ID_Form7", {3105, 2700}}, {"ID_Paper", {2025, 825}}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.tool);
        const auto open = [&] { tools.userClick(QString::fromLatin1(d.tool)); };
        const ShownDialog first = showAndClose(open);
        ASSERT_TRUE(first.seen);
        const QPoint offCentre = first.frame.center() - window->frameGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y();
        EXPECT_EQ(first.strip, 0);
        const ShownDialog later = showAndClose(open);
        ASSERT_TRUE(later.seen);
        EXPECT_EQ(later.frame.topLeft(), QPoint(d.designedTwips.x() / tpp, d.designedTwips.y() / tpp));
        EXPECT_EQ(later.frame.size(), first.frame.size());
        EXPECT_EQ(later.strip, 0);
    }
}

// 新規作成 and a new data field's dialog end under their buttons, at the size they show with.
TEST_F(WindowInUse, NewFormAndDataFieldDialogsLeaveNoStripUnderTheirButtons) {
    const ShownDialog newForm = showAndClose([&] { tools.userClick(QStringLiteral("ID_New")); });
    ASSERT_TRUE(newForm.seen);
    EXPECT_EQ(newForm.strip, 0);
    tools.userClick(QStringLiteral("ID_TextField"));
    ASSERT_EQ(s.g_lngEditState, 200);
    const ShownDialog field = showAndClose([&] { drag({100, 100}, {220, 140}); });
    ASSERT_TRUE(field.seen);
    EXPECT_EQ(field.strip, 0);
}
