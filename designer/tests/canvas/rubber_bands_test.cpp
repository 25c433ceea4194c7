// Rubber bands, the form-area test, the arc snap and the polygon cut and finish, on fakes.
#include <gtest/gtest.h>

#include <functional>

#include "designer/core/canvas/rubber_bands.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

using RubberBandsNumbers = std::vector<std::int32_t>;
using Box = std::array<std::int32_t, 4>;

// Checks the rubber band drawers, the form-area test, the arc snap and the polygon cut and finish
// by the exact numbers they send to a fake engine. The two helpers here pick recorded calls by
// name: one for a single call, the other for the full sequence. The arc tests compare both the
// returned geometry and the attach calls that led to it. The polygon tests run on a shared fixture
// whose fake panel writes the edit state back, so they can follow the tool from one state to the
// next.
const FakeEngineApi::Call* findCall(const FakeEngineApi& engine, const std::string& name) {
    for (const auto& c : engine.calls())
        if (c.name == name) return &c;
    // Tells a test that the call was not made; the pointer otherwise refers to the first match in
    // the engine's own list.
    return nullptr;
}

// Copies the numbers of the matching calls in the order they were made; the result is empty if
// there were none, so it can be compared directly with an expected sequence.
std::vector<RubberBandsNumbers> callsOf(const FakeEngineApi& engine, const std::string& name) {
    std::vector<RubberBandsNumbers> out;
    for (const auto& c : engine.calls())
        if (c.name == name) out.push_back(c.numbers);
    return out;
}

}  // namespace

// The mix inverts what lies below, so drawing the same band twice restores the picture; a drawer
// that made two calls would leave nothing visible. The first number is the engine context,
// followed by the coordinates and the six pen values. The polygon passes no coordinates, only the
// context and the pen, because its points are already in the engine's work buffer.
TEST(RubberBands, EachDrawerMakesOneInvertingCallWithTheBandPen) {
    // Pen: width 0, style, transparent background (1), inverting mix (6), black on black.
    struct {
        const char* what;
        std::function<void(EngineApi&)> draw;
        std::string call;
        RubberBandsNumbers numbers;
    } cases[] = {
        {"line", [](EngineApi& e) { DrawRubberLine(e, 10, 20, 30, 40); }, "zevDrawSingleLine",
         {0, 10, 20, 30, 40, 0, 0, 1, 6, 0, 0}},
        {"box", [](EngineApi& e) { DrawRubberBox(e, 10, 20, 30, 40); }, "zevDrawSingleBox",
         {0, 10, 20, 30, 40, 0, 0, 1, 6, 0, 0}},
        {"marquee: dotted", [](EngineApi& e) { DrawRubberMarquee(e, 10, 20, 30, 40); }, "zevDrawSingleBox",
         {0, 10, 20, 30, 40, 0, 2, 1, 6, 0, 0}},
        {"ellipse", [](EngineApi& e) { DrawRubberEllipse(e, 10, 20, 30, 40); }, "zevDrawSingleCircle",
         {0, 10, 20, 30, 40, 0, 0, 1, 6, 0, 0}},
        {"arc", [](EngineApi& e) { DrawRubberArc(e, 10, 20, 30, 40, 1, 2, 3, 4); }, "zevDrawSingleArc",
         {0, 10, 20, 30, 40, 1, 2, 3, 4, 0, 0, 1, 6, 0, 0}},
        {"polygon", [](EngineApi& e) { DrawRubberPolygon(e); }, "zevDrawSinglePolygon", {0, 0, 0, 1, 6, 0, 0}},
    };
    for (const auto& c : cases) {
        // A new engine for each case, so that the count of one belongs to this drawer alone.
        FakeEngineApi engine;
        c.draw(engine);
        ASSERT_EQ(engine.calls().size(), 1u) << c.what;
        EXPECT_EQ(engine.calls()[0].name, c.call) << c.what;
        EXPECT_EQ(engine.calls()[0].numbers, c.numbers) << c.what;
    }
}

TEST(RubberBands, FormAreaIncludesItsBordersOnly) {
    DesignerState s;
    // Valid positions run from 0 to 10000 and from 0 to 8000, both ends included. Each failing row
    // puts a single coordinate outside, and between them the rows cover x1, y1, x2 and y2, so a
    // check that skipped one of them would show.
    s.g_lngDrawExtent = {10000, 8000};
    struct { const char* what; Box corners; std::int32_t result; } cases[] = {
        {"inside", {100, 100, 9000, 7000}, 0},
        {"on the right and bottom borders", {0, 0, 10000, 8000}, 0},
        {"reversed corners on the borders", {10000, 8000, 0, 0}, 0},
        {"x2 one twip beyond the width", {0, 0, 10001, 8000}, -1},
        {"y1 one twip beyond the height", {0, 8001, 100, 100}, -1},
        {"negative x1", {-1, 0, 100, 100}, -1},
        {"negative y2", {0, 0, 100, -1}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInsideFormArea(s, c.corners[0], c.corners[1], c.corners[2], c.corners[3]), c.result) << c.what;
}

// The corner (1000, 300) goes to the nearest grid lines, (1134, 567). In mode 4 the far edge is
// snapped after that move: 1134 + 2000 = 3134 gives 3402, whereas the original edge at 3000 would
// have given 2835. The start then scales to x 2000 * 2268 / 2000 = 2268 and y 500 * 1134 / 1000 =
// 567, relative to the box. Hit code 41 attaches the start alone, 42 the end alone, and 13 both.
TEST(RubberBands, ArcSnapByModeAndDraggedPoint) {
    // 1 cm grid (567 twips). Box at (1000, 300), 2000 × 1000; start (2000, 500) and end (0, 1000) in it.
    // The fake engine moves each point it attaches by (+7, -3), so the attached points show.
    struct {
        const char* what;
        std::int32_t mode, hitCode;
        ArcSnap result;
        std::vector<RubberBandsNumbers> attached;  // snap, box, point as given
    } cases[] = {
        {"mode 1: box kept, no scaling, both points attached without rounding", 1, 13,
         {1000, 300, 3000, 1300, 3007, 797, 1007, 1297},
         {{0, 1000, 300, 2000, 1000, 2000, 500}, {0, 1000, 300, 2000, 1000, 0, 1000}}},
        {"mode 2: the corner snaps, the size stays", 2, 13,
         {1134, 567, 3134, 1567, 3141, 1064, 1141, 1564},
         {{1, 1134, 567, 2000, 1000, 2000, 500}, {1, 1134, 567, 2000, 1000, 0, 1000}}},
        {"mode 4: far edges snap, points scale to 2268 × 1134", 4, 13,
         {1134, 567, 3402, 1701, 3409, 1131, 1141, 1698},
         {{1, 1134, 567, 2268, 1134, 2268, 567}, {1, 1134, 567, 2268, 1134, 0, 1134}}},
        {"end point dragged: the start is only scaled", 4, 42,
         {1134, 567, 3402, 1701, 3402, 1134, 1141, 1698}, {{1, 1134, 567, 2268, 1134, 0, 1134}}},
        {"start point dragged: the end is only scaled", 4, 41,
         {1134, 567, 3402, 1701, 3409, 1131, 1134, 1701}, {{1, 1134, 567, 2268, 1134, 2268, 567}}},
    };
    for (const auto& c : cases) {
        DesignerState s;
        // The pitch is held in hundredths of a twip, so 56700 stands for 567.
        s.g_lngGridPitchX = s.g_lngGridPitchY = 56700;
        s.g_lngGridAttachMode = c.mode;
        s.g_lngHitCode = c.hitCode;
        FakeEngineApi engine;
        // Makes the attach visible in the result: in mode 4 an attached start ends at 1134 + 2268
        // + 7 = 3409, one that is only scaled at 3402.
        engine.arcAttachMove = {7, -3};
        EXPECT_EQ(SnapArcToGrid(s, engine, 1000, 300, 2000, 1000, 2000, 500, 0, 1000), c.result) << c.what;
        EXPECT_EQ(callsOf(engine, "zevArcGridAttach"), c.attached) << c.what;
    }
}

// A width of 0 gives no ratio to scale by, so the x offsets 40 and 10 are added to the left edge
// unchanged: 1174 and 1144. The y offsets still scale, 500 to 567 and 1000 to 1134, which gives
// 1134 and 1701.
TEST(RubberBands, ArcSnapOfAFlatBoxKeepsThePointsOfThatAxis) {
    DesignerState s;
    s.g_lngGridPitchX = s.g_lngGridPitchY = 56700;
    s.g_lngGridAttachMode = 4;
    FakeEngineApi engine;
    // Width 0: x stays as given; the height 1000 snaps to 1134 and scales y.
    const ArcSnap r = SnapArcToGrid(s, engine, 1134, 567, 0, 1000, 40, 500, 10, 1000);
    EXPECT_EQ(r, (ArcSnap{1134, 567, 1134, 1701, 1174, 1134, 1144, 1701}));

    // A refused attach leaves the scaled point.
    FakeEngineApi refusing;
    refusing.arcAttachMove = {7, -3};
    // The refusal must win over the move set above: had the attach been taken, the start would be
    // (57, -3) instead of (50, 0).
    refusing.scriptResult("zevArcGridAttach", -2);
    s.g_lngGridAttachMode = 1;
    s.g_lngHitCode = 41;
    EXPECT_EQ(SnapArcToGrid(s, refusing, 0, 0, 100, 100, 50, 0, 0, 50), (ArcSnap{0, 0, 100, 100, 50, 0, 0, 50}));
}

namespace {

// State, fake engine and services for the polygon tests. The services and the panel callback point
// into the object itself, so it has to stay where it was built and must not be copied.
struct PolygonFixture {
    DesignerState s;
    FakeEngineApi engine;
    FakeNeighbours fakes;
    FakeScreen screen;
    PolygonEditServices services{&screen, &fakes.canvas, &fakes.panels};
    PolygonFixture() {
        // At 200 percent a drop at canvas (3000, 1000) is form position (1500, 500), so a missing
        // conversion shows in the numbers of the cut.
        s.g_lngZoom = 200;
        s.g_lngStaticForm = 0;
        s.g_lngEffectAttr.ShadowType = 0;
        s.g_lngEffectAttr.Effect3DOn = 0;
        // Stands in for the panel, through which the polygon code changes the edit state; without
        // it the state would stay as the test set it. A negative code means nothing is selected
        // and becomes 0.
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code < 0 ? 0 : code; };
    }
};

}  // namespace

TEST(PolygonCut, ADropOnAnEdgeAddsAPointWithOneChange) {
    PolygonFixture f;
    f.s.g_lngEditState = 1185;
    f.s.g_lngPolygonPointCount = 4;
    // The box must be readable after the cut, because the new selection is taken from what the
    // engine reports.
    f.engine.scriptResult("zevPolygonGetBoxSize", 0);
    f.engine.polygonBox = {1000, 1200, 3000, 2000};
    CutPolygonEdge(f.s, f.engine, f.services, 3000.0f, 1000.0f);
    EXPECT_EQ(f.s.g_lngEditState, 185);
    EXPECT_EQ(findCall(f.engine, "zevPolygonCut")->numbers, (RubberBandsNumbers{0, 1500, 500}));
    // The state's own count follows the cut, 4 + 1, without asking the engine for it.
    EXPECT_EQ(f.s.g_lngPolygonPointCount, 5);
    EXPECT_EQ(f.s.g_lngSelX, (Box{1000, 1200, 3000, 2000}));
    ASSERT_NE(findCall(f.engine, "zevPolygonChangeInfo2"), nullptr);
    // The redraw is clipped to the polygon's box widened by the margin; the rectangle is emptied after it.
    EXPECT_TRUE(f.fakes.log.calls.contains(QStringLiteral("RedrawCanvas()")));
    const auto clips = callsOf(f.engine, "zevPutClipInfo");
    ASSERT_FALSE(clips.empty());
    // All zeros would mean an unclipped redraw, so the first clip has to differ from that.
    EXPECT_NE(clips.front(), (RubberBandsNumbers{0, 0, 0, 0, 0}));
    EXPECT_EQ(f.s.g_lngDirtyRect, (Box{}));
}

TEST(PolygonCut, ADropBesideEveryEdgeOnlyEndsScissorsMode) {
    struct { std::int32_t state, after; std::int32_t zoom; RubberBandsNumbers cutAt; } cases[] = {
        {1185, 185, 200, {0, 1500, 500}},
        {185, 185, 200, {0, 1500, 500}},  // not in scissors mode: the state stays
        {1185, 185, 0, {0, 0, 0}},        // a failed conversion cuts at 0, 0
    };
    for (const auto& c : cases) {
        PolygonFixture f;
        f.s.g_lngZoom = c.zoom;
        f.s.g_lngEditState = c.state;
        f.s.g_lngPolygonPointCount = 4;
        // Filled beforehand so that the check for an empty rectangle proves it was cleared.
        f.s.g_lngDirtyRect = {1, 2, 3, 4};
        f.engine.scriptResult("zevPolygonCut", -1);
        CutPolygonEdge(f.s, f.engine, f.services, 3000.0f, 1000.0f);
        EXPECT_EQ(f.s.g_lngEditState, c.after) << c.state;
        EXPECT_EQ(f.s.g_lngPolygonPointCount, 4);
        EXPECT_EQ(f.s.g_lngDirtyRect, (Box{}));
        // The refused cut must be the only call: no box is read and no change is sent, so no undo
        // step can arise from a missed drop.
        EXPECT_EQ(f.engine.callNames(), (std::vector<std::string>{"zevPolygonCut"}));
        EXPECT_EQ(findCall(f.engine, "zevPolygonCut")->numbers, c.cutAt);
        EXPECT_FALSE(f.fakes.log.calls.contains(QStringLiteral("RedrawCanvas()")));
    }
}

// With a point count of 0 the finish stops early: the selection's box is added to the dirty
// rectangle, which was empty and so becomes equal to it, and the tool stays in state 181.
TEST(PolygonFinish, WithoutPointsOnlyTheDirtyRectangleGrows) {
    PolygonFixture f;
    f.s.g_lngEditState = 181;
    f.s.g_lngSelX = {100, 200, 300, 400};
    FinishPolygon(f.s, f.engine, f.services);
    EXPECT_EQ(f.s.g_lngDirtyRect, (Box{100, 200, 300, 400}));
    EXPECT_TRUE(f.engine.calls().empty());
    EXPECT_EQ(f.s.g_lngEditState, 181);
}

TEST(PolygonFinish, ARefusedPolygonDropsThePointsAndArmsTheToolAgain) {
    PolygonFixture f;
    f.s.g_lngEditState = 181;
    f.s.g_lngPolyCount = 2;
    f.s.g_lngPolygonKind = 0;
    f.s.g_lngPolygonClosed = 1;
    f.s.g_lngSelX = {100, 200, 300, 400};
    f.engine.scriptResult("zevPolygonPutInfo", -1);
    FinishPolygon(f.s, f.engine, f.services);
    // Point number 0 begins a new work buffer, which discards the two refused points. The last two
    // numbers are the polygon's kind and closed flag, passed on from the state.
    EXPECT_EQ(callsOf(f.engine, "zevPushPolygonPoint"), (std::vector<RubberBandsNumbers>{{0, 0, 0, 0, 0, 1}}));
    // From entering points (181) back to the armed tool (180), so the next polygon can be started
    // at once.
    EXPECT_EQ(f.s.g_lngEditState, 180);
    EXPECT_EQ(f.s.g_lngPolyCount, 0);
    EXPECT_EQ(f.s.g_lngDirtyRect, (Box{}));
    // An empty clip makes the redraw cover the whole canvas, which also removes what was drawn for
    // the dropped points.
    EXPECT_EQ(callsOf(f.engine, "zevPutClipInfo"), (std::vector<RubberBandsNumbers>{{0, 0, 0, 0, 0}}));
    EXPECT_TRUE(f.fakes.log.calls.contains(QStringLiteral("RedrawCanvas()")));
    // Nothing was selected, so the parameter window is not refreshed; the accepted case below ends
    // with that call.
    EXPECT_FALSE(f.fakes.log.calls.contains(QStringLiteral("g_subSetParamWindow()")));
}

TEST(PolygonFinish, AnAcceptedPolygonIsSelectedWithItsPointCount) {
    PolygonFixture f;
    f.s.g_lngEditState = 181;
    f.s.g_lngPolyCount = 3;
    // A leftover from an earlier polygon; the finish has to replace it with the 3 points just
    // entered.
    f.s.g_lngPolygonPointCount = 9;
    f.engine.scriptResult("zevPolygonGetBoxSize", 0);
    f.engine.polygonBox = {500, 600, 2000, 1000};
    FinishPolygon(f.s, f.engine, f.services);
    EXPECT_EQ(f.s.g_lngEditState, 182);
    EXPECT_EQ(f.s.g_lngPolygonPointCount, 3);
    // The entry count goes back to 0 here as well, while the finished polygon's count is kept in
    // its own field.
    EXPECT_EQ(f.s.g_lngPolyCount, 0);
    EXPECT_EQ(f.s.g_lngSelX, (Box{500, 600, 2000, 1000}));
    // The buffer is emptied by a push only after a refusal; here no such call is made.
    EXPECT_TRUE(callsOf(f.engine, "zevPushPolygonPoint").empty());
    // Redrawn clipped, then the rectangle holds the box again for the next redraw.
    EXPECT_TRUE(f.fakes.log.calls.contains(QStringLiteral("RedrawCanvas()")));
    // Unlike after a cut, where the rectangle is left empty.
    EXPECT_EQ(f.s.g_lngDirtyRect, (Box{500, 600, 2000, 1000}));
    EXPECT_EQ(f.fakes.log.calls.last(), QStringLiteral("g_subSetParamWindow()"));
}
