// The drawing surfaces' events bound to the canvas handlers, on fakes.
#include <gtest/gtest.h>

#include "designer/core/canvas/ruler_status.h"
#include "designer/core/canvas/surface_events.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_status_display.h"

using namespace rpt::designer;

namespace {

// Feeds surface events into SurfaceEvents and records what comes out: the canvas, panel and
// handler fakes write into one log, in order, while the fake engine keeps its own list of calls.
// Because the log is shared, a test can check the order of steps across different services, and an
// empty log shows that an event was dropped. The edit state steers double clicks and drops, so
// those tests set it before the event and check it afterwards.
struct SurfaceEventsFixture {
    DesignerState s;
    FakeEngineApi engine;
    ToolRegistry tools;
    FakeNeighbours fakes;
    FakeScreen screen;
    RecordingStatusDisplay status;
    // Has to follow the members above: services() hands out pointers to them and handlers that
    // capture this, and members are built in the order they are declared. For the same reason a
    // fixture must not be copied, since the copy's handlers would still act on the first one.
    SurfaceEvents events{s, engine, services()};

    SurfaceEventsFixture() {
        // The fake panels write the new code back into the state, so a check of g_lngEditState
        // after an event sees the code passed to SetObjectKind.
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code; };
        s.g_lngZoom = 100;
        s.g_lngCurPage = 1;
        s.g_lngPaperAttr.DrawMarginX = s.g_lngPaperAttr.DrawMarginY = 0;
    }
    SurfaceEventServices services() {
        SurfaceEventServices sv;
        sv.screen = &screen;
        sv.canvas = &fakes.canvas;
        sv.panels = &fakes.panels;
        sv.status = &status;
        sv.tools = &tools;
        auto mouse = [this](const char* name) {
            return [this, name](std::int16_t b, std::int16_t m, float x, float y) {
                fakes.log.add(name, {arg(b), arg(m), arg(static_cast<std::int32_t>(x)), arg(static_cast<std::int32_t>(y))});
            };
        };
        sv.mouseDown = mouse("CanvasMouseDown");
        sv.mouseMove = mouse("CanvasMouseMove");
        sv.mouseUp = mouse("CanvasMouseUp");
        sv.beginObjectEntry = [this] { fakes.log.add("beginObjectEntry"); };
        // Logs the zoom at the time of the call, which shows whether the new zoom was in place
        // before the view was refreshed.
        sv.refreshView = [this] { fakes.log.add("RefreshView", {arg(s.g_lngZoom)}); };
        sv.scrollToPosition = [this](std::int32_t x, std::int32_t y, std::int32_t keep) {
            // The last number is the refresh flag as the scroll begins; the line below then turns
            // it on.
            fakes.log.add("ScrollToPosition", {arg(x), arg(y), arg(keep), arg(s.g_lngRefreshEnabled)});
            s.g_lngRefreshEnabled = 1;
        };
        sv.setMainCaption = [this] { fakes.log.add("SetMainCaption"); };
        return sv;
    }
};

}  // namespace

// What a double click does in each edit state; in report printing nothing.
TEST(SurfaceEvents, TheDoubleClickTable) {
    struct Case {
        std::int32_t state;
        std::int16_t fieldKind;
        const char* call;  // nullptr: nothing
    };
    // In states 202 and 205 the field kind decides: 1 starts the entry, 2 opens the dialog. Among
    // the rows without a call are neighbours of working states, such as 156 beside 155, and
    // working states plus 1000 or 2000, so a range check or a look at the last digits only would
    // be caught.
    const Case cases[] = {
        {192, 1, "beginObjectEntry()"}, {195, 2, "beginObjectEntry()"},
        {202, 1, "beginObjectEntry()"}, {205, 1, "beginObjectEntry()"},
        {202, 2, "ShowPropertyDialog()"}, {205, 2, "ShowPropertyDialog()"},
        {92, 1, "ShowPropertyDialog()"}, {115, 1, "ShowPropertyDialog()"}, {125, 1, "ShowPropertyDialog()"},
        {132, 1, "ShowPropertyDialog()"}, {142, 1, "ShowPropertyDialog()"}, {155, 1, "ShowPropertyDialog()"},
        {162, 1, "ShowPropertyDialog()"}, {175, 1, "ShowPropertyDialog()"}, {182, 1, "ShowPropertyDialog()"},
        {185, 1, "ShowPropertyDialog()"},
        {0, 1, nullptr}, {1, 1, nullptr}, {15, 1, nullptr}, {210, 1, nullptr}, {150, 1, nullptr},
        {151, 1, nullptr}, {156, 1, nullptr}, {191, 1, nullptr}, {1185, 1, nullptr}, {2155, 1, nullptr},
    };
    for (const Case& c : cases) {
        for (std::int32_t mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.state << " kind " << c.fieldKind << " mode " << mode);
            SurfaceEventsFixture f;
            f.s.g_lngEditState = c.state;
            f.s.g_intFieldKind = c.fieldKind;
            f.s.g_lngReportPrintMode = mode;
            f.events.PictureDraw_DblClick();
            const QStringList expected = c.call && mode == 0 ? QStringList{QString::fromLatin1(c.call)} : QStringList{};
            EXPECT_EQ(f.fakes.log.calls, expected);
            EXPECT_TRUE(f.engine.calls().empty());
            EXPECT_EQ(f.s.g_lngEditState, c.state);
        }
    }
}

// A double click on a polygon being drawn finishes it: the engine takes the points.
TEST(SurfaceEvents, ADoubleClickFinishesThePolygonBeingDrawn) {
    SurfaceEventsFixture f;
    f.s.g_lngEditState = 181;
    f.s.g_lngPolyCount = 3;
    // Result 0 lets the finish go through: the state goes from 181 to 182 and the count of three
    // points returns to 0, ready for the next polygon.
    f.engine.scriptResult("zevPolygonPutInfo", 0);
    f.events.PictureDraw_DblClick();
    EXPECT_EQ(f.engine.callNames().front(), "zevPolygonPutInfo");
    EXPECT_EQ(f.s.g_lngEditState, 182);
    EXPECT_EQ(f.s.g_lngPolyCount, 0);
}

// Delete and the edit characters run the Edit commands, not in report printing; other keys do
// nothing.
TEST(SurfaceEvents, DeleteAndTheEditCharactersRunTheEditCommands) {
    // Only mode 1 blocks the commands; 2 has to behave like 0.
    for (std::int32_t mode : {0, 2, 1}) {
        SCOPED_TRACE(mode);
        SurfaceEventsFixture f;
        f.s.g_lngReportPrintMode = mode;
        f.events.PictureDraw_KeyDown(kKeyDelete, 0);
        f.events.PictureDraw_KeyDown(45, 0);  // Insert
        // A character 1 and a plain v are tried as well; the log must hold just the commands, in
        // the order the keys were sent.
        for (char16_t key : {kCharCopy, kCharCut, kCharPaste, char16_t{1}, char16_t{'v'}}) f.events.PictureDraw_KeyPress(key);
        const QStringList expected = mode == 1 ? QStringList{}
                                               : QStringList{QStringLiteral("m_subCmdEditDelete()"),
                                                             QStringLiteral("m_subCmdEditCopy()"),
                                                             QStringLiteral("m_subCmdEditCut()"),
                                                             QStringLiteral("m_subCmdEditPaste()")};
        EXPECT_EQ(f.fakes.log.calls, expected);
    }
}

// A press stores the panel text row being typed first; movements and releases pass as they are.
TEST(SurfaceEvents, APressCommitsThePanelTextRowFirst) {
    SurfaceEventsFixture f;
    // -1 means a row has the focus and the next field says which, hence the argument 3. With the
    // flag at 0 the second press goes straight to the canvas.
    f.s.g_intTextRowFocus = -1;
    f.s.g_intTextRowEdit = 3;
    f.events.PictureDraw_MouseDown(1, 1, 150, 300);
    f.s.g_intTextRowFocus = 0;
    f.events.PictureDraw_MouseDown(1, 0, 15, 30);
    f.events.PictureDraw_MouseMove(1, 0, 45, 60);
    f.events.PictureDraw_MouseUp(1, 0, 45, 60);
    EXPECT_EQ(f.fakes.log.calls,
              (QStringList{QStringLiteral("g_blnfuntxtPropTextLostFocus(3)"), QStringLiteral("CanvasMouseDown(1, 1, 150, 300)"),
                           QStringLiteral("CanvasMouseDown(1, 0, 15, 30)"), QStringLiteral("CanvasMouseMove(1, 0, 45, 60)"),
                           QStringLiteral("CanvasMouseUp(1, 0, 45, 60)")}));
}

// Only the current section's surface passes its events on; a click on another section drops the
// selection, redraws and makes that section current.
TEST(SurfaceEvents, SectionSurfacesForwardOnlyForTheCurrentSection) {
    SurfaceEventsFixture f;
    f.s.g_lngStaticForm = 0;
    // Sections are numbered from 0 and pages from 1, so page 2 makes section 1 the current one and
    // 0 and 2 the others.
    f.s.g_lngCurPage = 2;
    f.s.g_lngEditState = 155;
    for (std::int32_t index : {0, 2}) {
        f.events.pictSpltWin_MouseDown(index, 1, 0, 10, 10);
        f.events.pictSpltWin_MouseMove(index, 1, 0, 10, 10);
        f.events.pictSpltWin_MouseUp(index, 1, 0, 10, 10);
        f.events.pictSpltWin_KeyDown(index, kKeyDelete, 0);
        f.events.pictSpltWin_KeyPress(index, kCharPaste);
        f.events.pictSpltWin_DblClick(index);
        f.events.pictSpltWin_DragDrop(index, 10, 10);
    }
    EXPECT_TRUE(f.fakes.log.calls.isEmpty());
    // The log alone could miss a drop, which in the scissors mode shows on a status panel, hence
    // this second check.
    EXPECT_TRUE(f.status.panels.empty());

    f.events.pictSpltWin_Click(1);  // the current one
    EXPECT_TRUE(f.fakes.log.calls.isEmpty());
    f.events.pictSpltWin_MouseDown(1, 1, 0, 10, 10);
    f.events.pictSpltWin_KeyPress(1, kCharPaste);
    f.events.pictSpltWin_DblClick(1);
    EXPECT_EQ(f.fakes.log.calls, (QStringList{QStringLiteral("CanvasMouseDown(1, 0, 10, 10)"),
                                              QStringLiteral("m_subCmdEditPaste()"), QStringLiteral("ShowPropertyDialog()")}));
    f.fakes.log.calls.clear();
    f.events.pictSpltWin_Click(2);
    // The engine's list was not cleared, so a single entry also proves that none of the earlier
    // events reached the engine.
    EXPECT_EQ(f.engine.callNames(), std::vector<std::string>{"zevObjectsUnselect"});
    EXPECT_EQ(f.fakes.log.calls, (QStringList{QStringLiteral("RedrawCanvas()"), QStringLiteral("m_subSpltActivate(2)")}));
}

// The scissors' drop cuts the selected polygon at the rounded point and leaves the mode; in
// report printing it only gives the status bar its file name back.
TEST(SurfaceEvents, TheScissorsDropCutsAtTheRoundedPoint) {
    for (std::int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        SurfaceEventsFixture f;
        f.s.g_lngReportPrintMode = mode;
        // The scissors mode is state 185 plus 1000; leaving it gives 185 back.
        f.s.g_lngEditState = 1185;
        f.s.g_strCurrentFile = QStringLiteral("/forms/a.tfm");
        f.status.panels[kFormNamePanel] = QStringLiteral("hint");
        f.engine.scriptResult("zevPolygonCut", 0);
        // Halves round to the even number: 1000.5 gives 1000 and 2001.5 gives 2002. Both values
        // are needed, as rounding up would give 1001 and cutting off would give 2001.
        f.events.PictureDraw_DragDrop(1000.5f, 2001.5f);
        EXPECT_EQ(f.status.panels[kFormNamePanel], FormNamePanelText(f.s));
        if (mode == 1) {
            EXPECT_TRUE(f.engine.calls().empty());
            EXPECT_EQ(f.s.g_lngEditState, 1185);
            continue;
        }
        ASSERT_FALSE(f.engine.calls().empty());
        EXPECT_EQ(f.engine.calls()[0].name, "zevPolygonCut");
        EXPECT_EQ(f.engine.calls()[0].numbers, (std::vector<std::int32_t>{f.engine.handle(), 1000, 2002}));
        EXPECT_EQ(f.s.g_lngEditState, 185);
    }
}

// The magnifier's drop: the zoom of the chosen step, the view redrawn, the picked point brought
// to the middle, the mode left and the zoom combo following without its own handler.
TEST(SurfaceEvents, TheMagnifierDropZoomsAroundThePickedPoint) {
    for (std::int32_t mode : {0, 1}) {  // report printing zooms too
        SCOPED_TRACE(mode);
        SurfaceEventsFixture f;
        f.s.g_lngReportPrintMode = mode;
        f.s.g_lngEditState = 2155;
        f.s.g_lngScaleIndex = 7;  // 200 %
        f.s.g_lngScrollX = 300;
        f.s.g_lngScrollY = 600;
        f.s.g_lngLoading = 1;
        // The list needs enough entries for index 6 to exist. The combo counts from 0 and
        // g_lngScaleIndex from 1, so step 7 is entry 6.
        f.tools.setComboItems(QStringLiteral("ID_Zoom"), QStringList(9, QStringLiteral("x")));
        f.events.PictureDraw_DragDrop(1500, 2400);
        EXPECT_EQ(f.s.g_lngZoom, 200);
        EXPECT_EQ(f.s.g_lngLoading, 0);
        EXPECT_EQ(f.s.g_lngRefreshEnabled, 1);
        EXPECT_EQ(f.s.g_lngEditState, 155);
        EXPECT_EQ(f.tools.tool(QStringLiteral("ID_Zoom")).comboIndex, 6);
        EXPECT_EQ(f.s.g_intToolSuppress, 0);
        // The point is taken at the zoom it was picked at (100 %): (1500 + 300, 2400 + 600).
        EXPECT_EQ(f.fakes.log.calls,
                  (QStringList{QStringLiteral("RefreshView(200)"), QStringLiteral("RedrawCanvas()"),
                               QStringLiteral("SetMainCaption()"), QStringLiteral("SetScrollSteps()"),
                               QStringLiteral("ScrollToPosition(1800, 3000, 0, 0)"), QStringLiteral("RedrawCanvas()"),
                               QStringLiteral("SetObjectKind(155)")}));
    }
}
