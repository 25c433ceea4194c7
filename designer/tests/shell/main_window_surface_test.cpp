// The main window's drawing surface on the real engine: what the engine draws reaches the shown
// image, the drawing tools and the canvas menu's drawing items, and the surface's keys, double
// clicks and picks.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTest>

#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/panels/property_rows.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/view_settings.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/canvas/text_entry_box.h"
#include "designer/ui/formats/format_views.h"
#include "designer/ui/shell/main_window.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

class SurfaceWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        InitGlobalDefaults(s, {});
        // What the start-up leaves: the engine's context and its first page.
        s.g_lngEngineHandle = engine.handle();
        s.g_lngCurPage = s.g_lngPageCount = 1;
        ResetV7Attributes(s);
        s.DispPage = s.DispProp = 1;
        s.g_lngStaticForm = 1;
        s.g_lngZoom = 100;
        s.g_lngDrawExtent = {11906, 16838};
        tools.setState(QStringLiteral("ID_DispPage"), 1);
        window = std::make_unique<ui::MainWindow>(engine, s, ports.ports(), tools);
        window->resize(1024, 720);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The page's extent and the view as a form's opening leaves them.
        s.g_lngPageExtent = {11906, 16838};
        window->viewSettings().RefreshView();
    }
    void TearDown() override {
        window.reset();
        engine.release();
    }

    // A box of the size at the form position, put through the engine and not selected.
    void putBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        s.g_lngSelX = {x, y, w, h};
        GetBoxInfo(s, s.g_udtBoxInfo);
        ASSERT_EQ(engine.boxPut(s.g_udtBoxInfo, s.g_udtEffectInfo), 0);
        engine.objectsUnselect();
    }
    // The width of the one selected box; -1 when no box is selected.
    std::int32_t selectedBoxWidth() {
        BoxInfo box{};
        ExtAttrBlock ext{};
        return engine.boxGet(box, ext) == 0 ? box.width : -1;
    }
    void selectAllIn(const TwipsBox& area) {
        std::int32_t kind = 0;
        engine.objectsSelect(kind, area);
    }
    // The surface's pixel that shows a form position (page form, 15 twips a pixel).
    QPoint pixelOf(std::int32_t x, std::int32_t y) const {
        return {(x + s.g_lngPaperAttr.DrawMarginX - s.g_lngScrollX) / 15, (y + s.g_lngPaperAttr.DrawMarginY - s.g_lngScrollY) / 15};
    }
    QWidget* surface() { return window->canvasArea().drawingSurface(); }

    LinkedEngineApi engine;
    DesignerState s;
    FakePorts ports;
    ToolRegistry tools;
    std::unique_ptr<ui::MainWindow> window;
};

}  // namespace

// A full redraw after the paper colour changed shows the page in that colour at once, with the
// objects drawn over it.
TEST_F(SurfaceWindow, AFullRedrawShowsThePaperColourAndTheObjects) {
    s.ColorPaper = 0x3366CC;  // red 0xCC, green 0x66, blue 0x33
    s.GridDraw = 0;
    s.g_lngSelX = {1440, 1440, 1440, 1440};
    GetBoxInfo(s, s.g_udtBoxInfo);
    ASSERT_EQ(engine.boxPut(s.g_udtBoxInfo, s.g_udtEffectInfo), 0);
    s.g_lngFullRedraw = 1;
    window->canvasView().RedrawCanvas();
    const QImage shown = window->canvasArea().drawingSurface()->grab().toImage();
    ASSERT_GE(shown.width(), 600);
    ASSERT_GE(shown.height(), 600);
    const QColor paper(0xCC, 0x66, 0x33);
    EXPECT_EQ(QColor(shown.pixel(40, 40)), paper);
    EXPECT_EQ(QColor(shown.pixel(500, 500)), paper);
    // The box: a black outline one inch in from the paper's corner, well inside the first 300 pixels.
    int black = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) black += QColor(shown.pixel(x, y)) == QColor(Qt::black) ? 1 : 0;
    EXPECT_GT(black, 4 * 90);
}

// Each drawing tool of the toolbar arms its edit state through the tool choice.
TEST_F(SurfaceWindow, EveryDrawingToolOfTheToolbarArmsItsState) {
    const std::pair<const char*, std::int32_t> tools_[] = {
        {"ID_Line", 140}, {"ID_Rect", 150}, {"ID_Circle", 160}, {"ID_Arc", 170}, {"ID_Polygon", 180},
        {"ID_Text", 190}, {"ID_Image", 120}, {"ID_TextField", 200}, {"ID_Check", 200}, {"ID_Grid", 90},
        {"ID_Barcode", 110}, {"ID_Graph", 130}, {"ID_Select", 0}};
    for (const auto& [id, state] : tools_) {
        SCOPED_TRACE(id);
        tools.userClick(QLatin1String(id));
        EXPECT_EQ(s.g_lngEditState, state);
    }
    // With the box tool a drag on the surface puts a box there, selected with the tool armed.
    s.g_lngGridAttachMode = 1;
    tools.userClick(QStringLiteral("ID_Rect"));
    QTest::mousePress(surface(), Qt::LeftButton, {}, pixelOf(1500, 1500));
    QTest::mouseMove(surface(), pixelOf(2400, 2100));
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, pixelOf(3000, 2400));
    EXPECT_EQ(s.g_lngEditState, 152);
    EXPECT_EQ(selectedBoxWidth(), 1500);
}

// Three boxes stacked under the last press: the menu item steps from the top one to the second,
// then the third; below the last one it beeps and keeps it. With several objects selected the
// item only repaints.
TEST_F(SurfaceWindow, TheNextObjectBelowStepsDownTheStack) {
    putBox(1000, 1000, 3000, 3000);  // the lowest
    putBox(1000, 1000, 2000, 2000);
    putBox(1000, 1000, 1000, 1000);  // the top one
    s.g_lngSelectDownX = s.g_lngSelectDownY = 1500;
    s.g_lngHitKind = 0;
    s.g_lngHitIndex = 0;
    ASSERT_EQ(engine.cursorGetObjectInfo(1500, 1500, s.g_lngHitKind, s.g_lngHitIndex), 15);
    s.g_lngEditState = 155;
    ASSERT_EQ(selectedBoxWidth(), 1000);

    window->runCanvasMenuItem(CanvasMenuItem::SelectBelow);
    EXPECT_EQ(selectedBoxWidth(), 2000);
    EXPECT_EQ(s.g_lngEditState, 155);
    window->runCanvasMenuItem(CanvasMenuItem::SelectBelow);
    EXPECT_EQ(selectedBoxWidth(), 3000);
    EXPECT_EQ(ports.beep.count, 0);
    window->runCanvasMenuItem(CanvasMenuItem::SelectBelow);
    EXPECT_EQ(ports.beep.count, 1);
    EXPECT_EQ(selectedBoxWidth(), 3000);
    EXPECT_EQ(s.g_lngEditState, 155);

    selectAllIn({0, 0, 5000, 5000});
    s.g_lngEditState = 210;
    const int paints = window->canvasArea().drawingSurface()->paintCount();
    window->runCanvasMenuItem(CanvasMenuItem::SelectBelow);
    QApplication::processEvents();
    EXPECT_EQ(ports.beep.count, 1);
    EXPECT_EQ(s.g_lngEditState, 210);
    EXPECT_GT(window->canvasArea().drawingSurface()->paintCount(), paints);
}

// A double click finishes the polygon being drawn; the scissors then wait for a pick on the
// surface, whose click cuts the edge there without reaching the press handler.
TEST_F(SurfaceWindow, TheScissorsPickCutsThePolygonEdgeUnderTheClick) {
    const std::int32_t edgeY = 1200 - s.g_lngPaperAttr.DrawMarginY;  // on a whole pixel
    ASSERT_TRUE(pushTriangle(engine, s, {{600, edgeY}, {3600, edgeY}, {2000, edgeY + 2000}}));
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, pixelOf(2000, edgeY + 1000));
    ASSERT_EQ(s.g_lngEditState, 182);
    auto polygonPoints = [this] { return selectedPolygonPoints(engine); };
    ASSERT_EQ(polygonPoints(), 3);

    // In report printing the pick's click ends the pick and cuts nothing.
    s.g_lngReportPrintMode = 1;
    window->runCanvasMenuItem(CanvasMenuItem::Scissors);
    EXPECT_EQ(s.g_lngEditState, 1182);
    QTest::mouseClick(surface(), Qt::LeftButton, {}, pixelOf(2000, edgeY));
    EXPECT_EQ(window->surfaceInput().pick(), ui::CanvasSurfaceInput::Pick::None);
    EXPECT_EQ(s.g_lngEditState, 1182);
    EXPECT_EQ(polygonPoints(), 3);

    s.g_lngReportPrintMode = 0;
    window->runCanvasMenuItem(CanvasMenuItem::Scissors);  // from a mode: the select tool plus the scissors
    EXPECT_EQ(s.g_lngEditState, 1000);
    s.g_lngEditState = 1185;
    EXPECT_EQ(ports.cursor.current, PointerShape::Scissors);
    ASSERT_NE(window->status().panel(kFormNamePanel), nullptr);
    EXPECT_EQ(window->status().panel(kFormNamePanel)->text(), kScissorsPrompt);
    s.g_lngBandPhase = 7;  // a press on the canvas would start its gesture at 1
    QTest::mouseClick(surface(), Qt::LeftButton, {}, pixelOf(2000, edgeY));
    EXPECT_EQ(s.g_lngEditState, 185);
    EXPECT_EQ(polygonPoints(), 4);
    EXPECT_EQ(s.g_lngBandPhase, 7) << "the pick reached the press handler";
    EXPECT_EQ(ports.cursor.current, PointerShape::Default);
    EXPECT_EQ(window->surfaceInput().pick(), ui::CanvasSurfaceInput::Pick::None);
    EXPECT_EQ(window->status().panel(kFormNamePanel)->text(), FormNamePanelText(s));
}

// A click elsewhere ends the pick without a drop: the mode stays as it was.
TEST_F(SurfaceWindow, AClickElsewhereEndsThePickWithoutADrop) {
    s.g_lngEditState = 185;
    window->runCanvasMenuItem(CanvasMenuItem::Scissors);
    ASSERT_EQ(window->surfaceInput().pick(), ui::CanvasSurfaceInput::Pick::Scissors);
    QTest::mouseClick(&window->sidePanels().propertyPanel(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window->surfaceInput().pick(), ui::CanvasSurfaceInput::Pick::None);
    EXPECT_EQ(s.g_lngEditState, 1185);
    EXPECT_EQ(ports.cursor.current, PointerShape::Default);
}

// The magnifier at 100 % with the 200 % step chosen: the picked form point ends near the middle
// of the view, the combo follows without choosing the zoom again, and the mode is left.
TEST_F(SurfaceWindow, TheMagnifierPickZoomsAroundThePickedPoint) {
    ASSERT_EQ(s.g_lngZoom, 100);
    s.g_lngEditState = 155;
    QComboBox* zoom = window->toolbar().combo(QStringLiteral("ID_Zoom"));
    ASSERT_NE(zoom, nullptr);
    ASSERT_GE(zoom->count(), 7);
    window->viewSettings().ChangeZoom(7);
    EXPECT_EQ(s.g_lngEditState, 2155);
    EXPECT_TRUE(window->controls().magnifierPending());
    EXPECT_EQ(ports.cursor.current, PointerShape::Magnifier);

    const QPoint at(300, 400);
    const std::int32_t formX = at.x() * 15 + s.g_lngScrollX - s.g_lngPaperAttr.DrawMarginX;
    const std::int32_t formY = at.y() * 15 + s.g_lngScrollY - s.g_lngPaperAttr.DrawMarginY;
    s.g_lngBandPhase = 7;
    QTest::mouseClick(surface(), Qt::LeftButton, {}, at);
    EXPECT_EQ(s.g_lngBandPhase, 7) << "the pick reached the press handler";
    EXPECT_EQ(s.g_lngZoom, 200);
    EXPECT_EQ(s.g_lngEditState, 155);
    EXPECT_FALSE(window->controls().magnifierPending());
    EXPECT_EQ(tools.tool(QStringLiteral("ID_Zoom")).comboIndex, 6);
    EXPECT_EQ(zoom->currentIndex(), 6);
    EXPECT_EQ(s.g_intToolSuppress, 0);
    EXPECT_EQ(s.g_lngRefreshEnabled, 1);
    // The status bar's paper panel shows the new zoom.
    ASSERT_NE(window->status().panel(kPaperPanel), nullptr);
    EXPECT_TRUE(window->status().panel(kPaperPanel)->text().endsWith(QStringLiteral("200%")))
        << window->status().panel(kPaperPanel)->text().toStdString();
    // The point's place on the zoomed page, against the middle of the viewport.
    const TwipsRect viewport = window->canvasArea().viewport();
    for (CanvasAxis axis : {CanvasAxis::Horizontal, CanvasAxis::Vertical}) {
        const bool h = axis == CanvasAxis::Horizontal;
        const double placed = 2.0 * ((h ? formX : formY) + (h ? s.g_lngPaperAttr.DrawMarginX : s.g_lngPaperAttr.DrawMarginY));
        const double middle = (h ? s.g_lngViewLeft : s.g_lngViewTop) + (h ? viewport.width : viewport.height) / 2.0;
        const CanvasScrollBar& bar = window->canvasArea().scrollBar(axis);
        const double extent = 2.0 * s.g_lngPageExtent[h ? 0 : 1];
        const double step = bar.smallChange() * (extent - (h ? viewport.width : viewport.height)) / bar.maximum();
        EXPECT_LE(std::abs(placed - middle), step) << (h ? "horizontal" : "vertical");
    }
}

// Delete and the edit keys typed on the surface run the Edit commands; typed into the panel's
// text row they stay there; in report printing they do nothing.
TEST_F(SurfaceWindow, TheSurfaceKeysRunTheEditCommands) {
    putBox(1000, 1000, 500, 300);
    selectAllIn({0, 0, 3000, 3000});
    s.g_lngEditState = 155;
    auto* row = qobject_cast<QLineEdit*>(window->sidePanels().propertyPanel().rowValue(RowKind::Text, 0));
    ASSERT_NE(row, nullptr);
    QTest::keyClick(row, Qt::Key_Delete);
    QTest::keyClick(row, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(selectedBoxWidth(), 500);

    s.g_lngReportPrintMode = 1;
    QTest::keyClick(surface(), Qt::Key_Delete);
    QTest::keyClick(surface(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(selectedBoxWidth(), 500);
    s.g_lngReportPrintMode = 0;

    QTest::keyClick(surface(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(surface(), Qt::Key_Delete);
    EXPECT_EQ(selectedBoxWidth(), -1);
    QTest::keyClick(surface(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(selectedBoxWidth(), 500);
    QTest::keyClick(surface(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(selectedBoxWidth(), -1);
}

// A double click on a selected box opens its property dialog by name; on a text it opens the
// in-place entry with the text; in report printing nothing opens.
TEST_F(SurfaceWindow, ADoubleClickOpensTheDialogOrTheEntry) {
    putBox(1000, 1000, 500, 300);
    selectAllIn({0, 0, 3000, 3000});
    s.g_lngEditState = 155;
    s.g_lngReportPrintMode = 1;
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, pixelOf(1200, 1100));
    EXPECT_TRUE(window->dialogs().unhandled().isEmpty());
    s.g_lngReportPrintMode = 0;
    QString opened;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    });
    closer.start(0);
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, pixelOf(1200, 1100));
    EXPECT_EQ(opened, QStringLiteral("rpt::designer::ui::LineFormView"));

    // A select button: its dialog, opened by name through the registry.
    s.g_lngEditState = 205;
    s.g_intFieldKind = 2;
    opened.clear();
    closer.start(0);
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, pixelOf(1200, 1100));
    EXPECT_EQ(opened, QStringLiteral("rpt::designer::ui::SelectButtonView"));

    s.g_lngEditState = 195;
    s.TextCharSet = 0;
    s.g_strObjectString = QStringLiteral("  総合計 ");
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, pixelOf(1200, 1100));
    TextEntryBox* box = window->textEntry().activeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isShown());
    EXPECT_EQ(box->plainText(), QStringLiteral("総合計"));
}

// The arrow keys move a selected text by one pixel; typed into its open in-place box they move the
// caret only, also when the box was reopened by a double click. Each key goes where the window
// sends a user's key: to the focused widget of the active window.
TEST_F(SurfaceWindow, ArrowKeysInTheOpenTextBoxLeaveTheTextWhereItIs) {
    s.g_lngGridAttachMode = 1;  // a key moves by a pixel (the form has no grid pitch to step by)
    s.g_lngSelX = {1152, 1440, 1440, 300};
    GetTextInfo(s, s.g_udtTextInfo);
    ASSERT_EQ(engine.textPut(s.g_udtTextInfo, s.g_udtEffectInfo, QStringLiteral("請求書")), 0);
    s.g_lngEditState = 195;
    auto textX = [this] {
        TextInfo info{};
        ExtAttrBlock ext{};
        return engine.textGet(info, ext) == 0 ? info.x : -1;
    };
    auto typeKey = [](Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
    };
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    surface()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), surface());
    typeKey(Qt::Key_Right);
    ASSERT_EQ(textX(), 1152 + 15);
    ASSERT_EQ(s.g_lngSelX[0], 1152 + 15);

    s.TextCharSet = 0;
    s.g_strObjectString = QStringLiteral("請求書");
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, pixelOf(1500, 1500));
    auto* box = dynamic_cast<ui::TextEntryBoxView*>(window->textEntry().activeBox());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isShown());
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->setSelection({0, 0});
    for (int i = 0; i < 4; ++i) typeKey(Qt::Key_Right);
    typeKey(Qt::Key_Down);
    EXPECT_EQ(box->selection().start, 3) << "the keys reached the box and moved its caret";
    EXPECT_EQ(textX(), 1152 + 15);
    EXPECT_EQ(s.g_lngSelX[0], 1152 + 15);
    EXPECT_EQ(s.g_lngSelX[1], 1440);
    EXPECT_EQ(box->plainText(), QStringLiteral("請求書"));
}

// A data field drawn with its tool opens its dialog on the text kind with an empty format, the
// format page whole inside its tab.
TEST_F(SurfaceWindow, ANewDataFieldsDialogOpensOnTheTextKind) {
    s.g_lngGridAttachMode = 1;
    tools.userClick(QStringLiteral("ID_TextField"));
    ASSERT_EQ(s.g_lngEditState, 200);
    ASSERT_EQ(s.g_intFieldKind, 1);
    bool seen = false, textKind = false, dateKind = true, boxEmpty = false, boxWhole = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (auto* page = dialog->findChild<ui::FormatView*>(QStringLiteral("FormatPage"))) {
            seen = true;
            textKind = page->kindOption(0)->isChecked();
            dateKind = page->kindOption(2)->isChecked();
            boxEmpty = page->formatText().isEmpty();
            auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabText"));
            tabs->setCurrentWidget(page);
            QApplication::processEvents();
            const QRect box = page->formatBox()->geometry();
            boxWhole = page->width() > box.right() && page->height() > box.bottom();
        }
        dialog->reject();
    });
    closer.start(0);
    QTest::mousePress(surface(), Qt::LeftButton, {}, pixelOf(1500, 1500));
    QTest::mouseMove(surface(), pixelOf(2400, 1800));
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, pixelOf(3000, 1800));
    ASSERT_TRUE(seen);
    EXPECT_TRUE(textKind);
    EXPECT_FALSE(dateKind);
    EXPECT_TRUE(boxEmpty);
    EXPECT_TRUE(boxWhole);
}

// A paint of the main window refreshes the view once it is over: the status bar's size follows a
// new drawing extent. An idle window does not keep refreshing itself.
TEST_F(SurfaceWindow, APaintOfTheWindowRefreshesTheView) {
    QLabel* size = window->status().sizeLabel();
    ASSERT_NE(size, nullptr);
    QTest::qWait(20);
    const QString before = size->text();
    s.g_lngDrawExtent = {5669, 2835};
    QTest::qWait(20);  // a clock value of its own
    window->update();
    QTRY_VERIFY_WITH_TIMEOUT(size->text() != before, 2000);

    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    window->installEventFilter(&counter);
    QTest::qWait(300);
    window->removeEventFilter(&counter);
    EXPECT_LT(counter.paints, 5);
}
