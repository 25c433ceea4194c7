// The press and the drag on the canvas, on the engine fake with scripted hit results.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer/core/canvas/auto_scroll.h"
#include "designer/core/canvas/canvas_pointer.h"
#include "designer/core/canvas/drawing_tools.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

using CanvasPointerNumbers = std::vector<std::int32_t>;
using Band = std::array<std::int32_t, 4>;

// The pitch is held in hundredths of a twip. With snapping on, points move to the nearest multiple
// of 144, so 1000 becomes 1008 (7 steps) and 2000 becomes 2016 (14 steps).
constexpr std::int32_t kCanvasPitch10Cpi = 14400;  // 144 twips

// Stands in for the scrolled view. A scroll is recorded and kept as the bar's new value, but the
// frame and section sizes don't react, so a pointer outside the view is still outside after a
// scroll.
class FakeScrollView final : public CanvasScrollView {
public:
    double width = 9000, height = 6000, sectionW = 7000, sectionH = 3000;
    // Indexed by the axis, with the vertical bar at 1. The 400 is the unit of a scroll: one drag
    // step moves the bar by three of them.
    ScrollBarValues bars[2] = {{0, 20000, 400}, {0, 20000, 400}};
    std::vector<std::pair<ScrollAxis, std::int32_t>> sets;
    double frameWidth() const override { return width; }
    double frameHeight() const override { return height; }
    double sectionWidth() const override { return sectionW; }
    double sectionHeight() const override { return sectionH; }
    ScrollBarValues scrollBar(ScrollAxis a) const override { return bars[static_cast<int>(a)]; }
    void setScrollValue(ScrollAxis a, std::int32_t v) override {
        sets.emplace_back(a, v);
        bars[static_cast<int>(a)].value = v;
    }
};

// A page form at 100 % without margins, unscrolled, on a 15-twips-per-pixel screen; snapping off.
struct Canvas {
    // The order of the members is the order of their construction. The log comes before the fakes
    // that are given it, and the state, engine and tools come before the drawing tools built on
    // them.
    DesignerState s;
    FakeEngineApi engine;
    CallLog log;
    FakeCanvasServices canvas{log};
    FakeSidePanelServices panels{log};
    RecordingMessages messages;
    FakeScreen screen{ScreenMetrics{28800, 17280, 15, 15}};
    FakeScrollView view;
    ToolRegistry tools;
    RecordingCursor cursor;
    // Reports to the same recorder as the pointer's own cursor callback, so a test sees the shapes
    // from both in one list.
    DrawingTools drawing{s, engine, tools, {&panels, [this](PointerShape p) { cursor.setPointer(p); }}};
    bool textEntryShown = false;
    int refreshes = 0, popups = 0;
    std::vector<CanvasPointerNumbers> hitPointers, positions;
    // Comes after the members whose addresses services() hands out, because services() runs right
    // here during construction. The callbacks hold this, so a Canvas has to stay where it was
    // built and must not be copied.
    CanvasPointer pointer{s, engine, services()};

    // With 100 % zoom and no margins, a press in twips has the same numbers as its position on the
    // form. The extent of 16270 by 11338 is the limit that presses are clamped to. Attach mode 1
    // switches snapping off, and tests that need it set 2.
    Canvas() {
        s.g_lngZoom = 100;
        s.g_lngDrawExtent = {16270, 11338};
        s.g_lngGridPitchX = s.g_lngGridPitchY = kCanvasPitch10Cpi;
        s.g_lngGridAttachMode = 1;
        s.g_lngPaperAttr.DrawMarginX = s.g_lngPaperAttr.DrawMarginY = 0;
        // Writes the state as the real panels would be expected to, turning a negative code into
        // 0. Without it a press that selects an object would leave the state unchanged.
        panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = std::max(code, 0); };
    }

    // Routes each callback to a fake or a counter. The commit of a field name cell is left unset,
    // and the test that needs it adds it to a copy.
    CanvasPointerServices services() {
        CanvasPointerServices sv;
        sv.screen = &screen;
        sv.messages = &messages;
        sv.commitTextInput = [this] { return canvas.CommitTextInput(); };
        sv.redrawCanvas = [this] { canvas.RedrawCanvas(); };
        sv.panels = &panels;
        sv.view = &view;
        sv.selectStateFromType = [this](std::int32_t t) { return drawing.SelectStateFromType(t) != 0; };
        sv.setHitPointer = [this](std::int32_t x, std::int32_t y) { hitPointers.push_back({x, y}); };
        sv.setCanvasPointer = [this](PointerShape p) { cursor.setPointer(p); };
        sv.textEntryVisible = [this](std::int16_t) { return textEntryShown; };
        sv.showPopupMenu = [this] { ++popups; };
        sv.refreshCanvas = [this] { ++refreshes; };
        sv.showPointerPosition = [this](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
            positions.push_back({a, b, c, d});
        };
        return sv;
    }

    void state(std::int32_t code) { s.g_lngEditState = code; }
    void select(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) { s.g_lngSelX = {x, y, w, h}; }
    Band band() const { return {s.g_lngBandX1, s.g_lngBandY1, s.g_lngBandX2, s.g_lngBandY2}; }
    void setBand(Band b) {
        s.g_lngBandX1 = b[0];
        s.g_lngBandY1 = b[1];
        s.g_lngBandX2 = b[2];
        s.g_lngBandY2 = b[3];
    }
    // Takes the point first and the rarely changed arguments last, so the order differs from the
    // handler's own, which starts with the button and the shift mask.
    void down(float x, float y, std::int16_t shift = 0, std::int16_t button = kLeftButton) {
        pointer.CanvasMouseDown(button, shift, x, y);
    }
    // The left button counts as held unless a test says otherwise. A hover passes 0.
    void move(float x, float y, std::int16_t shift = 0, std::int16_t button = kLeftButton) {
        pointer.CanvasMouseMove(button, shift, x, y);
    }
    bool called(const std::string& name) const {
        for (const auto& c : engine.calls())
            if (c.name == name) return true;
        return false;
    }
    // Gives the numbers of each matching call in the order of the calls, so comparing the whole
    // list also checks how often the engine was called.
    std::vector<CanvasPointerNumbers> callsOf(const std::string& name) const {
        std::vector<CanvasPointerNumbers> out;
        for (const auto& c : engine.calls())
            if (c.name == name) out.push_back(c.numbers);
        return out;
    }
    // The band draws in order: name and the two corners.
    std::vector<std::pair<std::string, Band>> draws() const {
        std::vector<std::pair<std::string, Band>> out;
        for (const auto& c : engine.calls()) {
            // Matches by prefix, so boxes, arcs and polygons all count as draws and their relative
            // order is kept.
            if (c.name.rfind("zevDrawSingle", 0) != 0) continue;
            Band b{};
            // The corners are the second to fifth numbers. A draw with fewer than five numbers
            // keeps a band of zeros, so it still counts and shows its name.
            if (c.numbers.size() >= 5) b = {c.numbers[1], c.numbers[2], c.numbers[3], c.numbers[4]};
            out.emplace_back(c.name, b);
        }
        return out;
    }
    bool logged(const QString& call) const { return log.calls.contains(call); }
};

}  // namespace

// ---- Press: one case per row of the transition table --------------------------------------------

TEST(CanvasMouseDown, SelectToolOnAnEmptySpotStartsTheSelectionBandAtTheUnsnappedPoint) {
    // Runs once without a modifier and once with Ctrl, whose mask is 2. Both start the band, but
    // only the plain press drops the old selection.
    for (std::int16_t shift : {0, 2}) {
        Canvas c;
        c.s.g_lngGridAttachMode = 2;  // snapping on: the band still starts at the unsnapped point
        // Gives the dropped selection a real rectangle, so that the dirty rectangle checked below
        // has a width to register.
        c.select(100, 200, 300, 400);
        c.down(1000, 2000, shift);
        EXPECT_EQ(c.s.g_lngEditState, 1) << shift;
        EXPECT_EQ(c.band(), (Band{1000, 2000, 1000, 2000})) << shift;
        EXPECT_EQ(c.s.g_lngDownSnapX, 1008) << shift;  // 7 steps of 144
        EXPECT_EQ(c.s.g_lngSelectDownX, 1000) << shift;
        // Without a modifier the selection is dropped: its rectangle is registered, not repainted.
        EXPECT_EQ(c.called("zevObjectsUnselect"), shift == 0) << shift;
        EXPECT_EQ(c.s.g_lngDirtyRect[2] > 0, shift == 0) << shift;
        EXPECT_FALSE(c.called("zevPutClipInfo")) << shift;
        EXPECT_FALSE(c.logged("RedrawCanvas()")) << shift;
        EXPECT_EQ(c.refreshes, 0) << shift;
        // Phase 1 means that no band is on the canvas, so the next movement has nothing to erase.
        // Phase 2 means that the press left one drawn.
        EXPECT_EQ(c.s.g_lngBandPhase, 1) << shift;
        // The hit test asks for the topmost object.
        EXPECT_EQ(c.callsOf("zevCursorGetObjectInfo"), (std::vector<CanvasPointerNumbers>{{0, 1000, 2000, 0}})) << shift;
    }
}

TEST(CanvasMouseDown, SelectToolOnAnUnselectedBoxSelectsItAndStartsItsMoveInTheSamePress) {
    Canvas c;
    // The first result is the type of the object found, and 15 leads to state 155 and then 156
    // once the drag starts. The second is the grip under the pointer.
    c.engine.scriptResult("zevCursorGetObjectInfo", 15);
    c.engine.scriptResult("zevCursorCheckSelectObject", 11);  // the left edge: still a move
    c.select(900, 1900, 400, 300);
    c.down(1000, 2000);
    EXPECT_EQ(c.s.g_lngEditState, 156);
    // Grip 11 would resize, but an object selected by this same press can only be moved, so the
    // code is replaced by 13.
    EXPECT_EQ(c.s.g_lngHitCode, 13);
    // The band comes from the selection rectangle, with its size turned into a far corner: 900 +
    // 400 = 1300 and 1900 + 300 = 2200.
    EXPECT_EQ(c.band(), (Band{900, 1900, 1300, 2200}));
    EXPECT_EQ(c.hitPointers, (std::vector<CanvasPointerNumbers>{{1000, 2000}}));
    // The new selection's rectangle is repainted; the band is not left drawn.
    EXPECT_TRUE(c.logged("RedrawCanvas()"));
    EXPECT_EQ(c.s.g_lngBandPhase, 1);
    EXPECT_TRUE(c.logged("ShowObjectProperties(15)"));
}

TEST(CanvasMouseDown, ShiftPressOnSeveralSelectedObjectsAddsTheObjectAndDragsTheArea) {
    Canvas c;
    c.state(210);
    c.engine.hitSeveral = 1;
    // Two results are queued because the grip test is expected to run twice: once for the press on
    // the old selection, and once more after the object has been added.
    c.engine.scriptResult("zevCursorCheckSelectObject", 13);
    c.engine.scriptResult("zevCursorCheckSelectObject", 13);
    c.engine.scriptResult("zevCursorGetObjectInfo", 21);
    c.engine.areaBox = {500, 600, 2000, 1000};
    c.down(1000, 1000, kShiftMask);
    EXPECT_EQ(c.s.g_lngEditState, 211);
    // Dropping the selection would lose the objects that Shift is meant to add to.
    EXPECT_FALSE(c.called("zevObjectsUnselect"));
    // The band is the box around all selected objects, not the pressed one: 500 + 2000 = 2500 and
    // 600 + 1000 = 1600.
    EXPECT_EQ(c.band(), (Band{500, 600, 2500, 1600}));
    // The area's dotted band is drawn at the press and repainted away with the dirty rectangle.
    ASSERT_EQ(c.draws().size(), 1u);
    EXPECT_EQ(c.callsOf("zevDrawSingleBox")[0][6], 2);  // dotted pen
    EXPECT_TRUE(c.hitPointers.empty());  // the area drag keeps its pointer
}

TEST(CanvasMouseDown, MissBesideAJustCreatedObjectStartsTheNextOneThere) {
    Canvas c;
    // State 152 is a box just drawn and still selected. A press beside it goes back to drawing,
    // which is state 151, and not to the select tool as it does from 155.
    c.state(152);
    c.s.g_lngGridAttachMode = 2;
    c.down(1000, 2000, kCtrlMask);  // a modifier drops a new object too
    EXPECT_EQ(c.s.g_lngEditState, 151);
    EXPECT_TRUE(c.called("zevObjectsUnselect"));
    // A new object starts at the snapped point, unlike the selection band, which starts at the
    // unsnapped one.
    EXPECT_EQ(c.band(), (Band{1008, 2016, 1008, 2016}));
}

TEST(CanvasMouseDown, MissBesideANewPolygonRestartsThePolygonAtThePress) {
    Canvas c;
    c.state(182);
    // The closed flag and the state are left over from the finished polygon, while the count is 0.
    // The press must therefore begin a new point list and not add to the old one.
    c.s.g_lngPolyCount = 0;
    c.s.g_lngPolygonKind = 0;
    c.s.g_lngPolygonClosed = 1;
    c.down(1000, 2000);
    EXPECT_EQ(c.s.g_lngEditState, 181);
    // Two pushes are needed: the first, at index 0, carries no point, and the second stores the
    // press as point 1.
    EXPECT_EQ(c.callsOf("zevPushPolygonPoint"), (std::vector<CanvasPointerNumbers>{{0, 0, 0, 0, 0, 1}, {0, 1000, 2000, 1, 0, 0}}));
    EXPECT_EQ(c.s.g_lngPolyCount, 1);
}

TEST(CanvasMouseDown, PolygonToolPushesTheFirstPointOnlyForANewPolygon) {
    struct { std::int32_t count, pushResult; CanvasPointerNumbers pushes; std::int32_t countAfter; } cases[] = {
        {0, 0, {0, 1}, 1},
        {0, -1, {0, 1}, 0},  // a failed push leaves the count at 0
        {3, 0, {}, 3},       // a polygon in progress goes on
    };
    for (const auto& k : cases) {
        Canvas c;
        c.state(180);
        c.s.g_lngPolyCount = k.count;
        // Results are used up in order, one per call: the opening push succeeds and the row
        // decides how the push of the first point ends. The row that starts with three points
        // makes no push, so both results stay unused.
        c.engine.scriptResult("zevPushPolygonPoint", 0);
        c.engine.scriptResult("zevPushPolygonPoint", k.pushResult);
        c.down(700, 800);
        EXPECT_EQ(c.s.g_lngEditState, 181);
        CanvasPointerNumbers pushes;
        // The fourth number is the index of the point, which is enough to tell the opening push
        // from the one that stores a point.
        for (const auto& call : c.callsOf("zevPushPolygonPoint")) pushes.push_back(call[3]);
        EXPECT_EQ(pushes, k.pushes) << k.count;
        EXPECT_EQ(c.s.g_lngPolyCount, k.countAfter) << k.count;
    }
}

// Code 13 is a move, so a row whose code becomes 13 shows a grip that cannot resize. Images lose
// their grips only when both values are set: fixed 1 with 120 dpi becomes 13, while fixed 1 with 0
// dpi, or 0 with 120, keeps corner 3. In each row the state goes up by one as the drag starts.
TEST(CanvasMouseDown, GripsThatOnlyMoveTheirObject) {
    struct { const char* what; std::int32_t state, hit, fixed, dpi, hitAfter, stateAfter; } cases[] = {
        {"barcode corner", 115, 1, 0, 0, 13, 116},
        {"new barcode edge", 112, 10, 0, 0, 13, 113},
        {"image with a picture at 120 dpi", 125, 3, 1, 120, 13, 126},
        {"image sized freely", 125, 3, 1, 0, 3, 126},
        {"image from a field", 125, 3, 0, 120, 3, 126},
        {"box corner", 155, 3, 0, 0, 3, 156},
    };
    for (const auto& k : cases) {
        Canvas c;
        c.state(k.state);
        c.s.g_lngBigFixed = k.fixed;
        c.s.g_lngImageDpi = k.dpi;
        c.engine.scriptResult("zevCursorCheckSelectObject", k.hit);
        c.down(1000, 1000);
        EXPECT_EQ(c.s.g_lngHitCode, k.hitAfter) << k.what;
        EXPECT_EQ(c.s.g_lngEditState, k.stateAfter) << k.what;
    }
}

TEST(CanvasMouseDown, BandsDrawnAtThePressStayForTheFirstMovementWhenNothingIsRepainted) {
    Canvas c;
    c.state(195);
    c.select(1000, 1000, 2000, 500);
    c.engine.scriptResult("zevCursorCheckSelectObject", 13);
    c.down(1500, 1200);
    EXPECT_EQ(c.s.g_lngEditState, 196);
    EXPECT_EQ(c.draws(), (std::vector<std::pair<std::string, Band>>{{"zevDrawSingleBox", {1000, 1000, 3000, 1500}}}));
    EXPECT_EQ(c.refreshes, 1);
    // Nothing was repainted, so the band from the press is still on the canvas. Phase 2 tells the
    // first movement to erase it; otherwise a copy would stay behind at the old place.
    EXPECT_EQ(c.s.g_lngBandPhase, 2);
    EXPECT_EQ(c.hitPointers, (std::vector<CanvasPointerNumbers>{{1500, 1200}}));
}

TEST(CanvasMouseDown, GridBorderPressPutsTheBandEdgeOnThePressPoint) {
    // The attribute swaps the axis in which the cells follow each other. At 0 the press sets the
    // band's right edge to x 1800, and at 1 its bottom edge to y 1700. The other edges stay on the
    // selection.
    for (std::int32_t vertical : {0, 1}) {
        Canvas c;
        c.state(95);
        c.s.g_lngGridAttr.Vertical = vertical;
        c.select(1000, 1000, 3000, 2000);
        c.engine.hitCellBefore = 400;
        c.engine.hitCellAfter = 600;
        // The code packs two values: 100 says that an inner border was hit, and the remaining 3 is
        // the number of that border.
        c.engine.scriptResult("zevCursorCheckSelectObject", 103);
        c.down(1800, 1700);
        EXPECT_EQ(c.s.g_lngEditState, 96);
        EXPECT_EQ(c.s.g_lngHitCode, 100);
        EXPECT_EQ(c.s.g_lngGridBorder, 3);
        EXPECT_EQ(c.band(), vertical ? (Band{1000, 1000, 4000, 1700}) : (Band{1000, 1000, 1800, 3000}));
        // The size of the cell behind the border goes into the field of the matching axis, where
        // the movement uses it as a limit.
        EXPECT_EQ(vertical ? c.s.g_lngGridSizeAfterV : c.s.g_lngGridSizeAfter, 600);
    }
}

TEST(CanvasMouseDown, MissOnASelectedObjectFallsBackToASelectToolPress) {
    Canvas c;
    c.state(155);
    c.down(1000, 1000);  // nothing under the press
    EXPECT_EQ(c.s.g_lngEditState, 1);
    // Each of the two hit tests runs exactly once: the grip test finds nothing on the selection,
    // then the search for an object finds nothing either, and the press ends as a selection band.
    EXPECT_EQ(c.callsOf("zevCursorCheckSelectObject").size(), 1u);
    EXPECT_EQ(c.callsOf("zevCursorGetObjectInfo").size(), 1u);
}

TEST(CanvasMouseDown, ArcPressSnapsItsBandAndPoints) {
    Canvas c;
    c.state(175);
    c.select(1000, 1000, 2000, 1000);
    // The arc's points are kept relative to the selection's corner and become positions at the
    // press: 1000 + 2000 = 3000 and 1000 + 500 = 1500 for the start, 1000 + 1000 = 2000 and 1000 +
    // 0 = 1000 for the end.
    c.s.g_lngArcRelX1 = 2000;
    c.s.g_lngArcRelY1 = 500;
    c.s.g_lngArcRelX2 = 1000;
    c.s.g_lngArcRelY2 = 0;
    c.engine.scriptResult("zevCursorCheckSelectObject", 41);
    c.down(3000, 1500);
    EXPECT_EQ(c.s.g_lngEditState, 176);
    EXPECT_EQ(c.band(), (Band{1000, 1000, 3000, 2000}));
    EXPECT_EQ((CanvasPointerNumbers{c.s.g_lngArcX1, c.s.g_lngArcY1, c.s.g_lngArcX2, c.s.g_lngArcY2}),
              (CanvasPointerNumbers{3000, 1500, 2000, 1000}));
}

TEST(CanvasMouseDown, RightButtonShowsThePopUpOnly) {
    Canvas c;
    c.state(155);
    // Both fractions are exactly representable as float, so the two presses really hit the halfway
    // case, once below an even number and once above.
    c.down(1000.5f, 2001.5f, 0, kRightButton);
    EXPECT_EQ(c.popups, 1);
    EXPECT_EQ(c.s.g_lngClickX, 1000);  // halves to even
    EXPECT_EQ(c.s.g_lngClickY, 2002);
    EXPECT_EQ(c.s.g_lngEditState, 155);
    EXPECT_TRUE(c.engine.calls().empty());
    EXPECT_EQ(c.cursor.shapes, std::vector<PointerShape>{PointerShape::Default});
}

TEST(CanvasMouseDown, PressesThatDoNothing) {
    // Each row sets up one reason to ignore a press. In report print mode the left button still
    // sets the scroll hold, which is the only trace that any of these presses leaves among the
    // values checked.
    struct { const char* what; std::function<void(Canvas&)> setUp; std::int16_t button; bool scrollHeld; } cases[] = {
        {"read-only form", [](Canvas& c) { c.s.g_lngReadOnly = 1; }, kLeftButton, false},
        {"read-only form, right button", [](Canvas& c) { c.s.g_lngReadOnly = 1; }, kRightButton, false},
        {"refused rename", [](Canvas& c) { c.s.g_intNameRefused = -1; }, kLeftButton, false},
        {"refused number row", [](Canvas& c) { c.panels.checkAnswer = false; }, kLeftButton, false},
        {"report print mode, left button", [](Canvas& c) { c.s.g_lngReportPrintMode = 1; }, kLeftButton, true},
    };
    for (const auto& k : cases) {
        Canvas c;
        k.setUp(c);
        c.down(1000, 1000, 0, k.button);
        // An empty call list shows that the check comes before the first hit test and not merely
        // before the drawing.
        EXPECT_TRUE(c.engine.calls().empty()) << k.what;
        EXPECT_EQ(c.s.g_lngEditState, 0) << k.what;
        EXPECT_EQ(c.popups, 0) << k.what;
        EXPECT_EQ(c.s.g_lngBandPhase, 0) << k.what;
        EXPECT_EQ(c.s.g_lngScrollHold, k.scrollHeld ? 1 : 0) << k.what;
    }
    // The refused rename is forgotten after the press it swallowed.
    Canvas c;
    c.s.g_intNameRefused = -1;
    c.down(1000, 1000);
    EXPECT_EQ(c.s.g_intNameRefused, 0);
    // Report print mode still has its pop-up menu.
    c.s.g_lngReportPrintMode = 1;
    c.down(1000, 1000, 0, kRightButton);
    EXPECT_EQ(c.popups, 1);
}

TEST(CanvasMouseDown, PendingPanelEditsAreCommittedFirst) {
    Canvas c;
    // An entry of -1 means that the row has no open edit. Two entries, 2 and 5, are pending, which
    // is why two commits are expected below.
    c.s.g_intPropNumPending = {-1, 2, -1, -1, 5, -1, -1, -1, -1};
    c.s.g_intSpreadNameEdit = -1;
    bool spreadCommitted = false;
    // The copy gets the one callback that the fixture leaves out, and a second pointer on the same
    // state and engine uses it. The callback returns false to refuse the name.
    CanvasPointerServices sv = c.services();
    sv.commitFieldSpreadEdit = [&] { spreadCommitted = true; return false; };
    CanvasPointer pointer(c.s, c.engine, sv);
    pointer.CanvasMouseDown(kLeftButton, 0, 1000, 1000);
    // One commit per pending row; a refused name cell swallows the press.
    EXPECT_EQ(c.log.calls.count(QStringLiteral("g_blnfunCheckTxtProp()")), 2);
    EXPECT_TRUE(spreadCommitted);
    // The flag is cleared even though the name was refused, so the next press doesn't try the same
    // commit again.
    EXPECT_EQ(c.s.g_intSpreadNameEdit, 0);
    EXPECT_TRUE(c.engine.calls().empty());
}

TEST(CanvasMouseDown, ScissorsAndMagnifierOnlyCommitTheTextAndRefresh) {
    // State 156 is included as a drag that is already running: a press during it must not begin
    // another one or ask the engine for a hit.
    for (std::int32_t mode : {1185, 2000, 156}) {
        Canvas c;
        c.state(mode);
        c.textEntryShown = true;
        c.down(1000, 1000);
        EXPECT_EQ(c.s.g_lngEditState, mode);
        EXPECT_TRUE(c.logged("CommitTextInput()")) << mode;
        EXPECT_TRUE(c.engine.calls().empty()) << mode;
        EXPECT_EQ(c.refreshes, 1) << mode;
        EXPECT_EQ(c.s.g_lngBandPhase, 2) << mode;
    }
}

TEST(CanvasMouseDown, PressPointsAreClampedToTheDrawingArea) {
    Canvas c;
    c.state(150);
    // The point lies past the right edge and above the top. It is pulled to 16270 and 0 before
    // anything uses it, so the band and the stored press agree.
    c.down(20000, -50);
    EXPECT_EQ(c.s.g_lngDownX, 16270);
    EXPECT_EQ(c.s.g_lngDownY, 0);
    EXPECT_EQ(c.band(), (Band{16270, 0, 16270, 0}));
}

TEST(CanvasMouseDown, APointThatHasNoFormPositionEndsWithTheErrorBox) {
    Canvas c;
    c.state(150);
    // The value is a valid float but far beyond the range of a 32-bit integer, so it can't be
    // turned into a form position.
    c.down(3.0e38f, 1000);
    ASSERT_EQ(c.messages.shown.size(), 1u);
    EXPECT_EQ(c.messages.shown[0], (MessageRequest{kMouseDownError, kMessageTitle, MessageIcon::Critical}));
    // The state stays at 150, so the tool is still armed after the error.
    EXPECT_EQ(c.s.g_lngEditState, 150);
    EXPECT_EQ(c.s.g_lngBandPhase, 1);  // what was done before the error remains
}

// ---- Movement ---------------------------------------------------------------------------------

TEST(CanvasMouseMove, TheFirstMovementErasesOnlyABandThePressLeftDrawn) {
    Canvas c;
    c.state(151);
    c.setBand({1000, 1000, 1000, 1000});
    // With phase 1 the first movement only draws. The second erases that band and draws its own,
    // which makes three draws for two movements.
    c.s.g_lngBandPhase = 1;  // the press repainted the canvas
    c.move(2000, 1500);
    c.move(2500, 1800);
    EXPECT_EQ(c.draws(), (std::vector<std::pair<std::string, Band>>{
                             {"zevDrawSingleBox", {1000, 1000, 2000, 1500}},
                             {"zevDrawSingleBox", {1000, 1000, 2000, 1500}},
                             {"zevDrawSingleBox", {1000, 1000, 2500, 1800}}}));
    EXPECT_EQ(c.refreshes, 2);

    // The opposite case: with phase 2 the very first movement begins with the erase, drawn at the
    // band's old corners before they change.
    Canvas d;
    d.state(156);
    d.s.g_lngHitCode = 3;
    d.setBand({1000, 1000, 2000, 2000});
    d.s.g_lngBandPhase = 2;  // the press left its band drawn
    d.move(2500, 2600);
    EXPECT_EQ(d.draws(), (std::vector<std::pair<std::string, Band>>{{"zevDrawSingleBox", {1000, 1000, 2000, 2000}},
                                                                   {"zevDrawSingleBox", {1000, 1000, 2500, 2600}}}));
}

TEST(CanvasMouseMove, EachGripMovesItsEdges) {
    // The codes name the edges they move: 1 to 4 are the corners top left, bottom left, bottom
    // right and top right, and 9 to 12 are top, bottom, left and right. Code 100, a grid border,
    // acts here like the right edge.
    struct { std::int32_t hit; Band band; } cases[] = {
        {1, {500, 400, 3000, 2000}},  {2, {500, 1000, 3000, 400}},  {3, {1000, 1000, 500, 400}},
        {4, {1000, 400, 500, 2000}},  {9, {1000, 400, 3000, 2000}}, {10, {1000, 1000, 3000, 400}},
        {11, {500, 1000, 3000, 2000}}, {12, {1000, 1000, 500, 2000}},
        {13, {1500, 1400, 3500, 2400}},  // moved by the pointer's offset from the press
        {100, {1000, 1000, 500, 2000}},
        {32, {1000, 1000, 3000, 2000}},  // no grip: unchanged
    };
    for (const auto& k : cases) {
        Canvas c;
        c.state(156);
        c.s.g_lngHitCode = k.hit;
        c.select(1000, 1000, 2000, 1000);
        c.setBand({1000, 1000, 3000, 2000});
        // With the press at the origin, the pointer's position is also its offset. For a move the
        // band shifts by 500 and 400, so 1000 becomes 1500 and 1400.
        c.s.g_lngDownX = 0;
        c.s.g_lngDownY = 0;
        c.s.g_lngBandPhase = 1;
        c.move(500, 400);
        EXPECT_EQ(c.band(), k.band) << k.hit;
        // The band is drawn as it stands: a corner dragged past the opposite one is not normalised.
        ASSERT_FALSE(c.draws().empty()) << k.hit;
        EXPECT_EQ(c.draws().back().second, k.band) << k.hit;
        // The drag offset is kept only for a whole move. A resize shows up in the band's corners,
        // and its offset stays 0.
        EXPECT_EQ(c.s.g_lngDragDX, k.hit == 13 ? 500 : 0) << k.hit;
        EXPECT_EQ(c.s.g_lngDownSnapX, 500) << k.hit;
    }
}

TEST(CanvasMouseMove, ShiftDrawsStraightLines) {
    // The longer of the two distances decides the direction, and a tie goes to horizontal. For
    // grip 21 the pointer is 1000 across and 100 down from the fixed end, so its y becomes the
    // end's 3000. For grip 22 it is 100 across and 1000 down, so x becomes 1000.
    struct { std::int32_t state, hit; float x, y; Band band; } cases[] = {
        {141, 0, 2000, 2000, {1000, 1000, 2000, 1000}},  // 45 degrees: horizontal
        {141, 0, 1500, 2000, {1000, 1000, 1000, 2000}},  // steeper: vertical
        {146, 21, 3000, 2900, {3000, 3000, 4000, 3000}},  // start point held level with the end
        {146, 22, 1100, 2000, {1000, 1000, 1000, 2000}},  // end point held under the start
    };
    for (const auto& k : cases) {
        Canvas c;
        c.state(k.state);
        c.s.g_lngHitCode = k.hit;
        // A new line starts as a point at the press, while a grip drag needs an existing line with
        // two distinct ends.
        c.setBand(k.state == 141 ? Band{1000, 1000, 1000, 1000} : Band{1000, 1000, 4000, 3000});
        c.s.g_lngDownX = c.s.g_lngDownSnapX = 1000;
        c.s.g_lngDownY = c.s.g_lngDownSnapY = 1000;
        c.s.g_lngBandPhase = 1;
        c.move(k.x, k.y, kShiftMask);
        if (k.state == 141) {
            ASSERT_FALSE(c.draws().empty());
            // The new line is judged by what was last drawn, the grip drags by the band kept in
            // the state.
            const Band drawn = c.draws().back().second;
            EXPECT_EQ(drawn, k.band) << k.x << "," << k.y;
        } else {
            EXPECT_EQ(c.band(), k.band) << k.hit;
        }
    }
}

TEST(CanvasMouseMove, ShiftHoldsABoxDragAndTheSelectionBand) {
    for (std::int32_t state : {156, 1}) {
        Canvas c;
        c.state(state);
        c.s.g_lngHitCode = 13;
        c.setBand({1000, 1000, 2000, 2000});
        // A band counts as drawn here, so a handler that went on despite Shift would show at least
        // an erase.
        c.s.g_lngBandPhase = 2;
        c.move(3000, 3000, kShiftMask);
        EXPECT_TRUE(c.draws().empty()) << state;
        EXPECT_EQ(c.band(), (Band{1000, 1000, 2000, 2000})) << state;
        EXPECT_EQ(c.positions.size(), 1u) << state;  // the rulers still follow
    }
}

TEST(CanvasMouseMove, AGridBorderCannotReachItsNeighbour) {
    // Rows come in pairs around a limit, one twip apart. A coordinate of 0 marks the axis that the
    // row doesn't test.
    struct { std::int32_t vertical, hit; float x, y; bool accepted; } cases[] = {
        {0, 100, 2499, 0, true}, {0, 100, 2500, 0, false},    // 500 to the right: the next border
        {0, 100, 1701, 0, true}, {0, 100, 1700, 0, false},    // 300 to the left: the previous one
        {0, 11, 2500, 0, false}, {0, 11, 1200, 0, true},      // left edge: only rightwards limited
        {0, 12, 1700, 0, false}, {0, 12, 3000, 0, true},
        {1, 100, 0, 2500, false}, {1, 100, 0, 2499, true},
        {1, 9, 0, 2500, false}, {1, 10, 0, 1700, false}, {1, 10, 0, 2500, true},
    };
    for (const auto& k : cases) {
        Canvas c;
        c.state(96);
        c.s.g_lngGridAttr.Vertical = k.vertical;
        c.s.g_lngHitCode = k.hit;
        c.setBand({1000, 1000, 2000, 2000});
        c.s.g_lngGridDownX = c.s.g_lngGridDownY = 2000;
        // The cells beside the border are 300 before and 500 after, so from a press at 2000 the
        // pointer may go from 1701 to 2499. Reaching 1700 or 2500 would leave a cell with no size.
        // An outer edge has a neighbour on one side only and is limited only there.
        c.s.g_lngGridSizeBefore = c.s.g_lngGridSizeBeforeV = 300;
        c.s.g_lngGridSizeAfter = c.s.g_lngGridSizeAfterV = 500;
        c.s.g_lngBandPhase = 2;
        // The axis not under test gets 1500, a position inside the drawing area, so that a refusal
        // can only come from the tested limit.
        c.move(k.x == 0 ? 1500 : k.x, k.y == 0 ? 1500 : k.y);
        const bool moved = c.band() != Band{1000, 1000, 2000, 2000};
        EXPECT_EQ(moved, k.accepted) << k.vertical << " " << k.hit << " " << k.x << " " << k.y;
        if (!k.accepted) {
            // Refused: the band is drawn back where it was, so the next movement erases it.
            ASSERT_EQ(c.draws().size(), 2u);
            EXPECT_EQ(c.draws()[0], c.draws()[1]);
            EXPECT_EQ(c.refreshes, 0);
        }
    }
}

TEST(CanvasMouseMove, OutsideTheDrawingAreaTheBandStays) {
    Canvas c;
    c.state(151);
    c.setBand({1000, 1000, 2000, 2000});
    c.s.g_lngBandPhase = 3;
    // A press outside is clamped, but a movement outside is dropped before any draw. The second
    // one fails on y, where 20000 is more than the extent of 11338.
    c.move(-10, 500);
    c.move(500, 20000);
    EXPECT_TRUE(c.draws().empty());
    EXPECT_EQ(c.band(), (Band{1000, 1000, 2000, 2000}));
    // A whole move that would push the box over the edge is refused and keeps the band.
    Canvas d;
    d.state(156);
    d.s.g_lngHitCode = 13;
    d.select(1000, 1000, 1000, 1000);
    d.setBand({1000, 1000, 2000, 2000});
    d.s.g_lngDownX = d.s.g_lngDownY = 1500;
    d.s.g_lngBandPhase = 2;
    d.move(100, 1500);  // left by 1400: the box would start at -400
    EXPECT_EQ(d.band(), (Band{1000, 1000, 2000, 2000}));
}

TEST(CanvasMouseMove, APolygonDraggedOnePitchLeftMovesOnePitch) {
    // The start is 1440, ten pitches of 144. A drag to 1296 is nine pitches and gives -144, and
    // 1152 gives -288, so offsets to the left have to keep their sign and full size.
    struct { float x; std::int32_t dx; } cases[] = {
        {1296, -144}, {1152, -288}, {1584, 144}, {1440, 0},
    };
    for (const auto& k : cases) {
        Canvas c;
        c.state(186);
        c.s.g_lngGridAttachMode = 2;
        c.s.g_lngHitCode = 55;
        c.setBand({1440, 1440, 1440, 1440});
        c.s.g_lngDownX = c.s.g_lngDownY = 1440;
        c.s.g_lngBandPhase = 2;
        c.move(k.x, 1440);
        // The polygon's points live in the engine, so a move is passed on as an offset for all of
        // them. The call is made even when the offset is 0.
        EXPECT_EQ(c.callsOf("zevPolygonChangeStartPtr"), (std::vector<CanvasPointerNumbers>{{0, k.dx, 0}})) << k.x;
        EXPECT_EQ(c.s.g_lngDragDX, k.dx) << k.x;
        // Erase the old buffer, draw the moved one, then the band's box.
        std::vector<std::string> names;
        for (const auto& d : c.draws()) names.push_back(d.first);
        EXPECT_EQ(names, (std::vector<std::string>{"zevDrawSinglePolygon", "zevDrawSinglePolygon", "zevDrawSingleBox"}));
    }
}

TEST(CanvasMouseMove, PolygonVertexFollowsTheSnappedPointer) {
    Canvas c;
    c.state(183);
    c.s.g_lngHitCode = 52;
    c.s.g_lngBandPhase = 1;
    c.move(700, 900);
    // One vertex is replaced by a position and not by an offset. Snapping is off in this fixture,
    // so the pointer's numbers arrive unchanged.
    EXPECT_EQ(c.callsOf("zevPolygonChangeMidPtr"), (std::vector<CanvasPointerNumbers>{{0, 700, 900}}));
}

TEST(CanvasMouseMove, ArcGripsMoveTheArcPoints) {
    // For the move the box's corner goes to 1700, 1400, which gives 1700 + 700 = 2400 and 1400 +
    // 500 = 1900 for the start. For the resize the width falls from 2000 to 1000, so the relative
    // x values are halved: 700 to 350 and 350 to 175.
    struct { std::int32_t hit; CanvasPointerNumbers points; } cases[] = {
        {41, {700, 800, 2000, 1000}},   // start point to the pointer, unsnapped
        {42, {3000, 1500, 700, 800}},
        {31, {2400, 1900, 2050, 1400}},  // whole move: origin plus the relative points
        {12, {1350, 1500, 1175, 1000}},  // resized to half the width: the points scale
    };
    for (const auto& k : cases) {
        Canvas c;
        c.state(176);
        c.s.g_lngHitCode = k.hit;
        c.select(1000, 1000, 2000, 1000);
        c.s.g_lngArcRelX1 = 700;
        c.s.g_lngArcRelY1 = 500;
        c.s.g_lngArcRelX2 = 350;
        c.s.g_lngArcRelY2 = 0;
        // The current points differ from the corner plus the relative points, so a result shows
        // which of the two it was worked out from.
        c.s.g_lngArcX1 = 3000;
        c.s.g_lngArcY1 = 1500;
        c.s.g_lngArcX2 = 2000;
        c.s.g_lngArcY2 = 1000;
        c.setBand({1000, 1000, 3000, 2000});
        c.s.g_lngDownX = 0;
        c.s.g_lngDownY = 0;
        c.s.g_lngBandPhase = 2;
        c.engine.setFallback(-1);  // the arc snap leaves the points where they are
        // The pointer fits the grip: 2000, 1500 puts the right edge at half the width, 700, 400
        // moves the whole arc, and 700, 800 is the new place of a single point.
        c.move(k.hit == 12 ? 2000 : 700, k.hit == 12 ? 1500 : (k.hit == 31 ? 400 : 800));
        EXPECT_EQ((CanvasPointerNumbers{c.s.g_lngArcX1, c.s.g_lngArcY1, c.s.g_lngArcX2, c.s.g_lngArcY2}), k.points) << k.hit;
        const auto arcs = c.callsOf("zevDrawSingleArc");
        ASSERT_FALSE(arcs.empty()) << k.hit;
        // The four numbers after the band's corners are the arc's points, so this checks that the
        // drawn arc agrees with the state.
        EXPECT_EQ(CanvasPointerNumbers(arcs.back().begin() + 5, arcs.back().begin() + 9), k.points) << k.hit;
    }
}

TEST(CanvasMouseMove, ArcWithoutWidthIsNotScaled) {
    Canvas c;
    c.state(176);
    c.s.g_lngHitCode = 3;
    // The points scale by the new width over the old one. With an old width of 0 there is no such
    // ratio, so the movement is refused and the band kept.
    c.select(1000, 1000, 0, 1000);
    c.setBand({1000, 1000, 1000, 2000});
    c.s.g_lngBandPhase = 2;
    c.move(2000, 2500);
    EXPECT_EQ(c.band(), (Band{1000, 1000, 1000, 2000}));
    EXPECT_EQ(c.refreshes, 0);
}

TEST(CanvasMouseMove, HoverOverASelectionShowsTheGripPointerOnly) {
    Canvas c;
    c.state(155);
    // State 155 is a selection that isn't being dragged. The pointer shape is updated with and
    // without a button held, and neither movement draws a band.
    c.move(1200, 1300, 0, 0);
    c.move(1200, 1300, 0, kLeftButton);
    EXPECT_EQ(c.hitPointers, (std::vector<CanvasPointerNumbers>{{1200, 1300}, {1200, 1300}}));
    EXPECT_TRUE(c.draws().empty());
}

TEST(CanvasMouseMove, ReadOnlyAndReportPrintOnlyFollowThePointer) {
    // Runs once in each of the two modes. The state and phase are those of a running drag, so the
    // empty draw list shows that the mode is checked before the erase.
    for (int which : {0, 1}) {
        Canvas c;
        c.state(151);
        (which ? c.s.g_lngReadOnly : c.s.g_lngReportPrintMode) = 1;
        c.s.g_lngBandPhase = 2;
        c.move(2000, 1500);
        EXPECT_EQ(c.positions, (std::vector<CanvasPointerNumbers>{{2000, 1500, 2000, 1500}}));
        EXPECT_TRUE(c.draws().empty());
    }
}

TEST(CanvasMouseMove, ADragHeldBelowTheViewScrollsOneStepPerMovement) {
    Canvas c;
    c.state(151);
    c.setBand({1000, 1000, 1000, 1000});
    c.s.g_lngBandPhase = 1;
    c.view.bars[1] = {0, 20000, 400};
    // The view ends at 6000; the pointer is tested 500 twips inside itself.
    c.move(2000, 6600);
    EXPECT_EQ(c.view.sets, (std::vector<std::pair<ScrollAxis, std::int32_t>>{{ScrollAxis::Vertical, 1200}}));
    EXPECT_EQ(c.s.g_lngDragScrolled, 1);
    // Two passes: draw, erase, scroll, draw (the fake's scroll does not move the view).
    EXPECT_EQ(c.draws().size(), 3u);
    // The same position again scrolls once more, to 2400: the step belongs to the movement event
    // and not to a change of place.
    c.move(2000, 6600);
    EXPECT_EQ(c.view.sets.size(), 2u);
    EXPECT_EQ(c.view.bars[1].value, 2400);
    // Inside the view nothing scrolls.
    c.move(2000, 3000);
    EXPECT_EQ(c.view.sets.size(), 2u);
}

TEST(CanvasMouseMove, ADragThatStartsOutsideTheViewScrollsOnlyAfterItHasBeenInside) {
    Canvas c;
    c.state(156);
    c.s.g_lngHitCode = 13;
    c.select(1000, 5000, 1000, 1000);  // reaches below the view's bottom at 6000
    c.setBand({1000, 5000, 2000, 6000});
    c.s.g_lngDownX = 0;
    c.s.g_lngDownY = 3000;
    // The hold is set by hand, as for a drag whose object already reaches the edge of the view. It
    // suspends scrolling until a movement finds the box inside.
    c.s.g_lngScrollHold = 1;
    c.s.g_lngBandPhase = 2;
    // For a whole move the box is tested and not the pointer, which at 3600 is well inside the
    // view.
    c.move(0, 3600);  // the box at 5600..6600: below, but held
    EXPECT_TRUE(c.view.sets.empty());
    EXPECT_EQ(c.s.g_lngScrollHold, 1);
    c.move(0, 1000);  // the box at 3000..4000, inside: the hold ends
    EXPECT_EQ(c.s.g_lngScrollHold, 0);
    EXPECT_TRUE(c.view.sets.empty());
    // The same movement as the first one now scrolls, so the hold was the only thing that stopped
    // it before.
    c.move(0, 3600);
    EXPECT_EQ(c.view.sets.size(), 1u);
}
