// The main window offscreen: it shows and closes, and a form that cannot be read is named in a
// message with the engine's result; the File tools reach their commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/shell/main_window.h"

using namespace rpt::designer;

// No create() call is made on the engine here: building, showing and closing the window must work
// without one.
TEST(MainWindow, ShowsAndCloses) {
    FakeEngineApi engine;
    DesignerState state;
    FakePorts fakes;
    ToolRegistry tools;
    // The window works on this state, these ports and this registry for its whole life, so they
    // are declared before it and destroyed after it.
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), kMessageTitle);
    EXPECT_NE(window.toolbar().action(QStringLiteral("ID_Open")), nullptr);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

// One window goes through a failed open and then a good one, so the second half also proves that
// the failure leaves nothing behind that blocks the next open.
TEST(MainWindow, OpensThroughTheFormFilesAndRunsTheFileTools) {
    FakeEngineApi engine;
    engine.create();
    // The version check has to pass for the open to get as far as the read. The two results
    // differ, so the -4 at the end of the message can only be the read's.
    engine.scriptResult("zevCheckFormFileVersion", 801);
    engine.scriptResult("zevFormFileRead", -4);
    DesignerState state;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    EXPECT_FALSE(window.openForm(QStringLiteral("/forms/壊れた.tfm")));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, QStringLiteral("ファイルの読み込みに失敗しました。 /forms/壊れた.tfm -4"));
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Critical);
    // The save tool below writes to the current file, so a path that failed to load must not be
    // kept as one.
    EXPECT_TRUE(state.g_strCurrentFile.isEmpty());

    // The read is not scripted again: the good open relies on the first open having used up the
    // -4.
    engine.scriptResult("zevCheckFormFileVersion", 801);
    EXPECT_TRUE(window.openForm(QStringLiteral("/forms/good.tfm")));
    EXPECT_EQ(state.g_strCurrentFile, QStringLiteral("/forms/good.tfm"));
    EXPECT_EQ(state.g_lngCurPage, 1);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_LastFile1")).caption, QStringLiteral("/forms/good.tfm"));
    ASSERT_NE(window.status().panel(kFormNamePanel), nullptr);
    EXPECT_EQ(window.status().panel(kFormNamePanel)->text(), FormNamePanelText(state));

    // A click on the save tool writes the open form.
    engine.clearCalls();
    tools.userClick(QStringLiteral("ID_Save"));
    bool written = false;
    // The name is tested before bytes[0], so calls that carry no byte argument are not indexed.
    // The |= keeps an earlier match when later calls differ.
    for (const auto& c : engine.calls()) written |= c.name == "zevFormFileWrite" && c.bytes[0] == "/forms/good.tfm";
    EXPECT_TRUE(written);
}

namespace {

// The first entries of one fixed list, so an index means the same zoom at either length: 4 is 100%
// and 5 is 150% whether 7 entries (up to 200%) or 9 (up to 400%) are taken.
QStringList zoomList(int entries) {
    const QStringList all = {QStringLiteral("10%"),  QStringLiteral("25%"),  QStringLiteral("50%"),
                             QStringLiteral("75%"),  QStringLiteral("100%"), QStringLiteral("150%"),
                             QStringLiteral("200%"), QStringLiteral("300%"), QStringLiteral("400%")};
    return all.mid(0, entries);
}

// Reads the registry's state of the tool, not the QAction's check mark.
bool checked(const ToolRegistry& tools, const char* id) { return tools.tool(QLatin1String(id)).state == 1; }

}  // namespace

// A choice in the zoom combo reaches the zoom: a section form changes at once, a page form waits
// for the magnifier's click on the canvas.
TEST(MainWindow, ZoomComboChoiceChangesTheZoom) {
    FakeEngineApi engine;
    DesignerState state;
    state.g_lngStaticForm = 0;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    // The items go in before the index, which points into them: index 4 is 100%, the entry the key
    // press starts from.
    tools.setComboItems(QStringLiteral("ID_Zoom"), zoomList(7));
    tools.setComboIndex(QStringLiteral("ID_Zoom"), 4);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QComboBox* zoom = window.toolbar().combo(QStringLiteral("ID_Zoom"));
    ASSERT_NE(zoom, nullptr);

    QTest::keyClick(zoom, Qt::Key_Down);  // 100% -> 150%
    // The scale index runs one above the combo's: 150% is combo index 5 and scale index 6.
    EXPECT_EQ(state.g_lngScaleIndex, 6);
    EXPECT_EQ(state.g_lngZoom, 150);
    EXPECT_TRUE(checked(tools, "ID_Scale150"));
    EXPECT_FALSE(checked(tools, "ID_Scale100"));
    EXPECT_EQ(tools.tool(QStringLiteral("ID_Zoom")).comboIndex, 5);
    EXPECT_EQ(zoom->currentIndex(), 5);
    // The suppress count must be back at 0 once the choice has been handled.
    EXPECT_EQ(state.g_intToolSuppress, 0);

    // A page form: the status bar asks for the click and the zoom waits for it.
    state.g_lngStaticForm = 1;
    // The longer list is followed by the index again, so that the next key press goes from 5 to 6,
    // which is 200% in this list too.
    tools.setComboItems(QStringLiteral("ID_Zoom"), zoomList(9));
    tools.setComboIndex(QStringLiteral("ID_Zoom"), 5);
    QTest::keyClick(zoom, Qt::Key_Down);  // 150% -> 200%
    // The choice is recorded at once as scale index 7, while the zoom itself stays at 150 until
    // the magnifier ends.
    EXPECT_EQ(state.g_lngScaleIndex, 7);
    EXPECT_EQ(state.g_lngZoom, 150);
    EXPECT_TRUE(window.controls().magnifierPending());
    ASSERT_NE(window.status().panel(kFormNamePanel), nullptr);
    EXPECT_EQ(window.status().panel(kFormNamePanel)->text(), kMagnifierPrompt);
    // Called directly in place of the canvas click. It applies the waiting 200% and gives the
    // panel its form name text back.
    window.viewSettings().EndMagnifier();
    EXPECT_EQ(state.g_lngZoom, 200);
    EXPECT_EQ(window.status().panel(kFormNamePanel)->text(), FormNamePanelText(state));
}

// The start page is judged when the user finishes typing it, and the box shows the page it became.
TEST(MainWindow, TypedStartPageIsClampedAndWrittenBack) {
    FakeEngineApi engine;
    DesignerState state;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    QLineEdit* box = window.toolbar().edit(QStringLiteral("ID_ChohyoPageStart"));
    ASSERT_NE(box, nullptr);
    // The pairs cover the rounding and both limits. Halves go to the even number, so 13.5 gives 14
    // but 12.5 gives 12. Results stay within 1 to 10000, text that is no number gives 1, and 1e20,
    // far beyond an int, ends at the upper limit instead of overflowing.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"13.5", "14"}, {"12.5", "12"}, {"0", "1"}, {"abc", "1"}, {"99999", "10000"}, {"1e20", "10000"}, {"7", "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The box still holds the previous case's result, and typed keys would be added to it.
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        // Return finishes the edit, which is when the typed text is judged.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), QLatin1String(c.shown));
        // The registry must hold the corrected text as well, or it and the box would disagree
        // about the start page.
        EXPECT_EQ(tools.tool(QStringLiteral("ID_ChohyoPageStart")).editText, QLatin1String(c.shown));
        EXPECT_EQ(state.g_intToolSuppress, 0);
    }
}

// The View tools reach their commands: the status bar toggles with its setting, a zoom-step tool
// zooms, and the report-print switch refuses an unsaved form and locks the toolbar until the edit
// timer fires.
TEST(MainWindow, ViewAndModeToolsRunTheirCommands) {
    FakeEngineApi engine;
    DesignerState state;
    state.g_lngStaticForm = 0;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    // isVisible() is false for every child of a hidden window, so the status bar and panel checks
    // need the window shown.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAction* status = window.toolbar().action(QStringLiteral("ID_DispStatus"));
    // The tool starts pressed to match the visible bar, so the first trigger releases it and hides
    // the bar and the second brings both back.
    tools.setState(QStringLiteral("ID_DispStatus"), 1);
    status->trigger();
    EXPECT_FALSE(window.statusBar()->isVisible());
    EXPECT_EQ(state.DispStatus, 0);
    status->trigger();
    EXPECT_TRUE(window.statusBar()->isVisible());
    EXPECT_EQ(state.DispStatus, 1);

    // Setting and tool both start at 1, so a single trigger has to take the setting to 0.
    state.GridDraw = 1;
    tools.setState(QStringLiteral("ID_DispGrid"), 1);
    window.toolbar().action(QStringLiteral("ID_DispGrid"))->trigger();
    EXPECT_EQ(state.GridDraw, 0);

    window.toolbar().action(QStringLiteral("ID_Scale25"))->trigger();
    EXPECT_EQ(state.g_lngScaleIndex, 2);
    EXPECT_EQ(state.g_lngZoom, 25);

    // A modified form makes the switch refuse. The design tool is marked first, as the mode the
    // window must stay in.
    state.g_lngModified = 1;
    tools.setState(QStringLiteral("ID_DispFormCreate"), 1);
    window.toolbar().action(QStringLiteral("ID_DispFormPrint"))->trigger();
    EXPECT_EQ(state.g_lngReportPrintMode, 0);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, kUnsavedBeforeModeChange);
    // The click fell on the print tool, so the refusal has to put the marks of both mode tools
    // back as well as keep the mode.
    EXPECT_TRUE(checked(tools, "ID_DispFormCreate"));
    EXPECT_FALSE(checked(tools, "ID_DispFormPrint"));

    // The field panel is hidden for report printing only: its setting stays and brings it back.
    // The panels follow their settings in the deferred layout pass.
    QWidget& fieldPanel = window.sidePanels().fieldPanel();
    state.DispField = 1;
    tools.setState(QStringLiteral("ID_DispField"), 1);
    fieldPanel.show();
    // With no changes pending and a file path set, the same click that was refused above now goes
    // through.
    state.g_lngModified = 0;
    state.g_strCurrentFile = QStringLiteral("/forms/saved.tfm");
    window.toolbar().action(QStringLiteral("ID_DispFormPrint"))->trigger();
    EXPECT_EQ(state.g_lngReportPrintMode, 1);
    // Firing the timer by hand runs the deferred layout at a known point. Before it the panel may
    // still stand as it was.
    EXPECT_TRUE(fakes.timers.fire(kFormResizeTimer));
    EXPECT_FALSE(fieldPanel.isVisible());
    EXPECT_EQ(state.DispField, 1);
    // The menu bar stays locked after the layout pass too; it is the edit mode timer that releases
    // it.
    EXPECT_FALSE(window.menuBar()->isEnabled());
    EXPECT_TRUE(fakes.timers.fire(kEditModeTimer));
    EXPECT_TRUE(window.menuBar()->isEnabled());
    EXPECT_EQ(tools.tool(QStringLiteral("ID_ChohyoPageStart")).editText, QStringLiteral("1"));

    window.toolbar().action(QStringLiteral("ID_DispFormCreate"))->trigger();
    EXPECT_EQ(state.g_lngReportPrintMode, 0);
    EXPECT_TRUE(fakes.timers.fire(kFormResizeTimer));
    EXPECT_TRUE(fieldPanel.isVisible());
    // DispField stayed at 1 through report printing, so the tool comes back checked without a
    // click from the user.
    EXPECT_TRUE(checked(tools, "ID_DispField"));
    EXPECT_TRUE(fakes.timers.fire(kEditModeTimer));
    EXPECT_TRUE(window.menuBar()->isEnabled());

    // The user hides it in form design: the setting follows.
    window.toolbar().action(QStringLiteral("ID_DispField"))->trigger();
    EXPECT_TRUE(fakes.timers.fire(kFormResizeTimer));
    EXPECT_FALSE(fieldPanel.isVisible());
    // Unlike the mode switch, which hid the panel and left DispField at 1, the user's own click
    // clears it.
    EXPECT_EQ(state.DispField, 0);
}

TEST(MainWindow, APressAndADragOnTheDrawingSurfaceRunTheCanvasHandlers) {
    FakeEngineApi engine;
    DesignerState state;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The state is filled by hand instead of opening a form. At 100% zoom with no margin and no
    // scroll, a pixel converts to twips by the screen factor alone: at 15 twips a pixel, x 10
    // becomes 150.
    state.g_lngZoom = 100;
    state.g_lngStaticForm = 1;
    state.g_lngPaperAttr.DrawMarginX = state.g_lngPaperAttr.DrawMarginY = 0;
    state.g_lngDrawExtent = {16000, 11000};
    state.g_lngGridAttachMode = 1;
    state.g_lngScrollX = state.g_lngScrollY = 0;
    state.g_lngEditState = 150;  // the box tool
    QWidget* surface = window.canvasArea().drawingSurface();
    const int tpp = fakes.screen.metrics().twipsPerPixelX;
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(10, 20));
    // The press moves the box tool from armed (150) to drawing (151) and fixes the first corner of
    // the band.
    EXPECT_EQ(state.g_lngEditState, 151);
    EXPECT_EQ(state.g_lngBandX1, 10 * tpp);
    EXPECT_EQ(state.g_lngBandY1, 20 * tpp);
    // Cleared after the press, so a box found below was drawn by the move.
    engine.clearCalls();
    QTest::mouseMove(surface, QPoint(40, 50));
    EXPECT_EQ(state.g_lngBandX2, 40 * tpp);
    EXPECT_EQ(state.g_lngBandY2, 50 * tpp);
    bool boxDrawn = false;
    for (const auto& call : engine.calls()) boxDrawn = boxDrawn || call.name == "zevDrawSingleBox";
    EXPECT_TRUE(boxDrawn);
    // The release pairs the press before the window is destroyed; nothing is checked after it.
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(40, 50));
}

// The client area at 1280 x 800 pixels: for each set of shown panels every control sits at its
// layout rectangle converted at the screen's 15 twips a pixel, the column ends 20 twips short of
// the right edge and a shown property panel ends 90 twips below the canvas frame.
TEST(MainWindow, TheClientAreaIsPlacedFromTheLayoutForEachSetOfPanels) {
    FakeEngineApi engine;
    DesignerState state;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int tpp = fakes.screen.metrics().twipsPerPixelX;
    // The checks below use the one factor for both axes, which holds only while the two are equal.
    ASSERT_EQ(tpp, fakes.screen.metrics().twipsPerPixelY);
    ui::WindowLayoutView& view = window.layoutView();
    QWidget* page = &window.sidePanels().pagePanel();
    QWidget* field = &window.sidePanels().fieldPanel();
    QWidget* prop = &window.sidePanels().propertyPanel();
    // Each bit of flags shows one panel: 1 the page, 2 the field, 4 the property panel. So 5 shows
    // page and property without the field, and the eight values cover every combination.
    for (int flags = 0; flags < 8; ++flags) {
        SCOPED_TRACE(flags);
        state.DispPage = flags & 1;
        state.DispField = (flags >> 1) & 1;
        state.DispProp = (flags >> 2) & 1;
        // The panels are arranged from the new settings first, then the resize asks for the layout
        // pass and the timer runs it. The layout is read after that.
        window.windowLayout().m_subArrangePanels();
        window.windowLayout().Form_Resize();
        ASSERT_TRUE(fakes.timers.fire(kFormResizeTimer));
        const MainLayout& l = window.windowLayout().layout();
        EXPECT_EQ(window.canvasArea().geometry(), ui::PixelsOf(l.frame, tpp, tpp));
        const struct {
            QWidget* widget;
            const LayoutRect& rect;
            bool shown;
        } panels[] = {{page, l.page, state.DispPage == 1}, {field, l.field, state.DispField == 1},
                      {prop, l.prop, state.DispProp == 1}};
        for (const auto& p : panels) {
            EXPECT_EQ(p.widget->isVisible(), p.shown);
            // A hidden panel is checked for being hidden and nothing more; its rectangle is not
            // compared.
            if (!p.shown) continue;
            EXPECT_EQ(p.widget->geometry(), ui::PixelsOf(p.rect, tpp, tpp));
            // For a central widget 1280 pixels wide this is 1280 * 15 - 20 = 19180 twips.
            EXPECT_EQ(p.rect.right(), window.centralWidget()->width() * tpp - 20);
        }
        if (state.DispProp == 1) {
            EXPECT_EQ(l.prop.bottom(), l.frame.bottom() + 90);
        }
        if (flags == 0) {
            EXPECT_EQ(window.canvasArea().width(), window.centralWidget()->width());
        }
        // The first splitter needs the page panel and another one beneath it. Flags 1 is the page
        // alone and has no strip, while 3, 5 and 7 do. The second lies between field and property
        // and needs both.
        EXPECT_EQ(view.splitterStrip(Splitter::First)->isVisible(), state.DispPage == 1 && flags > 1);
        EXPECT_EQ(view.splitterStrip(Splitter::Second)->isVisible(), state.DispField == 1 && state.DispProp == 1);
    }

    // A drag of the vertical splitter shows its bar, which the frame follows on release.
    QWidget* strip = view.splitterStrip(Splitter::Vertical);
    EXPECT_EQ(strip->cursor().shape(), Qt::SizeHorCursor);
    // The loop ended with flags 7, so the drag starts with all three panels shown.
    const int frameWidth = window.canvasArea().width();
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(1, 10));
    EXPECT_TRUE(view.dragBar(Splitter::Vertical)->isVisible());
    // The move is built by hand to carry the held left button and a position left of the strip, in
    // the strip's own coordinates.
    QMouseEvent move(QEvent::MouseMove, QPointF(-199, 10), strip->mapToGlobal(QPointF(-199, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(-199, 10));
    EXPECT_FALSE(view.dragBar(Splitter::Vertical)->isVisible());
    // The expected 199 matches the release's x of -199 in the strip, although the pointer
    // travelled 200 pixels from the press at x 1.
    EXPECT_EQ(window.canvasArea().width(), frameWidth - 199);
}

// The split travels through the settings: a restored frame width and page height move the
// splitters, and saving reads the shares back from the window.
TEST(MainWindow, TheSettingsRestoreAndSaveTheSplit) {
    FakeEngineApi engine;
    DesignerState state;
    // Set before the window is built, so its first layout already has the page and property panels
    // and no field panel.
    state.DispPage = state.DispProp = 1;
    state.DispField = 0;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MainWindowGeometry& geometry = window.settingsGeometry();
    // The geometry works in twips: 9000 / 15 is 600 pixels and 3000 / 15 is 200. Both are
    // multiples of 15, so they read back below without rounding loss.
    geometry.setCanvasFrameWidth(9000);
    geometry.setPagePanelHeight(3000);
    EXPECT_EQ(window.canvasArea().width(), 600);
    EXPECT_EQ(window.sidePanels().pagePanel().height(), 200);
    EXPECT_EQ(geometry.canvasFrameWidth(), 9000);
    EXPECT_EQ(geometry.pagePanelHeight(), 3000);
    EXPECT_TRUE(geometry.pagePanelVisible());
    EXPECT_TRUE(geometry.propertyPanelVisible());
    // Beyond the window the splitter keeps 1500 twips for the column.
    geometry.setCanvasFrameWidth(100000);
    // For a central widget 1280 pixels wide the limit is 19200 + 150 - 1500 = 17850 twips.
    EXPECT_EQ(geometry.canvasFrameWidth(), window.centralWidget()->width() * 15 + 150 - 1500);
    // Put back, because the shares checked at the end are worked out from 9000.
    geometry.setCanvasFrameWidth(9000);

    const WindowPlacement placed = geometry.placement();
    // The placement measures the outer window, frame included, and this is the width the saved
    // share is taken from.
    EXPECT_EQ(placed.width, window.frameGeometry().width() * 15);
    SettingsServices services;
    services.store = &fakes.settings;
    services.window = &geometry;
    ASSERT_TRUE(SaveAllSettings(state, services));
    // With an outer width of 1280 pixels, or 19200 twips, the share is 46.875 percent and is
    // stored as 47. The page panel's share is taken from the canvas frame's height, not the
    // window's.
    EXPECT_EQ(state.PanelMainWidthRatio, qRound(9000 * 100.0 / placed.width));
    EXPECT_EQ(state.PanelPageHeightRatio, qRound(3000 * 100.0 / geometry.canvasFrameHeight()));
}

TEST(MainWindow, TheInPlaceEntryLiesInTheViewportAndAnswersTheCanvasCommit) {
    FakeEngineApi engine;
    engine.create();
    DesignerState state;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    // What the entry starts from is set by hand, so no field has to be drawn or selected first.
    state.g_lngZoom = 100;
    state.g_lngStaticForm = 1;
    state.g_lngCurPage = 1;
    state.g_lngSelX = {1440, 1440, 2880, 360};
    state.g_lngEditState = 205;
    state.g_strFieldName = QStringLiteral("AMOUNT");
    state.g_strObjectString = QStringLiteral("YYYY/MM/DD");
    ASSERT_TRUE(window.textEntry().BeginObjectEntry());
    ui::TextEntryBoxView* box = window.textEntryBoxes().pageView(0);
    // As a child of the viewport the box is placed in its coordinates and clipped at its edges.
    EXPECT_EQ(box->parentWidget(), window.canvasArea().viewportWidget());
    EXPECT_TRUE(box->isShown());
    // The added Q makes the commit ask before it takes the text. The two answers queued below
    // serve the two commits in turn.
    box->setPlainText(QStringLiteral("YYYY/MM/DD Q"));
    // The dispatcher's commit reaches the entry: Yes keeps it open and stops the command.
    fakes.messages.answers = {MessageAnswer::Yes, MessageAnswer::No};
    EXPECT_FALSE(window.canvasServices().CommitTextInput());
    EXPECT_TRUE(box->isShown());
    // The second commit gets the No: the text is accepted as it stands, the box closes and the
    // command may go on.
    EXPECT_TRUE(window.canvasServices().CommitTextInput());
    EXPECT_FALSE(box->isShown());
    // Stored as typed, then the field's frame redrawn.
    int stored = 0;
    // The name is tested first, so back() is taken on the matching calls alone. A count of exactly
    // one also proves that the commit answered with Yes stored nothing.
    for (const auto& call : engine.calls())
        if (call.name == "zevDataChangeInfo2" && call.bytes.back() == QByteArray("AMOUNT\tYYYY/MM/DD Q\t\t\t0")) ++stored;
    EXPECT_EQ(stored, 1);
    // This pins the order: an engine call added after the redraw would fail here.
    EXPECT_EQ(engine.calls().back().name, "zevPutClipInfo");
}
