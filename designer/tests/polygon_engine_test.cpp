// The polygon finish and cut and the arc snap on the real engine: a refused finish leaves no
// polygon and an empty work buffer, an accepted one a selected polygon; a scissors drop on an edge
// adds one point with one undo step, beside every edge it changes nothing; a snapped arc point
// lies on the ellipse of the snapped box, at a multiple of 15 degrees when snapping.
#include <gtest/gtest.h>

#include <cmath>

#include "designer/core/designer_state.h"
#include "designer/core/drawing_attributes.h"
#include "designer/core/rubber_bands.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "engine/zev_settings.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "test_paths.h"

using namespace rpt::designer;

// The engine's undo of the last step (not reached through EngineApi yet).
extern "C" std::int32_t zevSousaUndo(std::int32_t ctx, std::int32_t* kind);

namespace {

constexpr std::int32_t kUndoEntries = 0;

class PolygonThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(engine.create(), 0);
        GlobalInfo global;
        global.workFile = testRoot() + QStringLiteral("/w.work");
        global.tempFile = testRoot() + QStringLiteral("/t.temp");
        ASSERT_EQ(engine.putGlbInfo(global), 0);
        ASSERT_EQ(engine.putFormInfo(a4FormInfo(QStringLiteral("P1"))), 0);
        ResetV7Attributes(s);
        s.g_lngEffectAttr.ShadowType = 0;
        s.g_lngEffectAttr.Effect3DOn = 0;
        s.g_lngZoom = 100;
        s.g_lngStaticForm = 0;  // canvas and form positions coincide
        s.g_lngPolygonKind = 1;
        s.g_lngPolygonClosed = 1;
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code < 0 ? 0 : code; };
    }
    void TearDown() override { engine.release(); }

    // Enters the points as the polygon tool does: a new buffer, then each point 1-based.
    void enter(const std::vector<std::array<std::int32_t, 2>>& points) {
        ASSERT_EQ(engine.pushPolygonPoint(0, 0, 0, s.g_lngPolygonKind, s.g_lngPolygonClosed), 0);
        std::int32_t k = 0;
        for (const auto& p : points) ASSERT_EQ(engine.pushPolygonPoint(p[0], p[1], ++k, s.g_lngPolygonKind, s.g_lngPolygonClosed), 0);
        s.g_lngPolyCount = k;
        s.g_lngEditState = 181;
    }
    std::int32_t undoEntries() { return zevDbgUndoGet(engine.handle(), kUndoEntries); }
    std::int32_t selectedPolygonPoints() {
        TwipsBox box;
        std::int32_t points = 0;
        PolygonInfo info{};
        ExtAttrBlock ext{};
        return engine.polygonGet(box, points, info, ext) == 0 ? points : -1;
    }

    LinkedEngineApi engine;
    DesignerState s;
    FakeNeighbours fakes;
    FakeScreen screen;
    PolygonEditServices services{&screen, &fakes.canvas, &fakes.panels};
};

}  // namespace

TEST_F(PolygonThroughEngine, TwoPointsMakeNoPolygonAndReArmTheTool) {
    enter({{1000, 1000}, {3000, 1000}});
    FinishPolygon(s, engine, services);
    EXPECT_EQ(s.g_lngEditState, 180);
    EXPECT_EQ(s.g_lngPolyCount, 0);
    TwipsBox box;
    EXPECT_EQ(engine.polygonGetBoxSize(box), -1) << "the work buffer still holds points";
    EXPECT_EQ(selectedPolygonPoints(), -1) << "a polygon was made";
    EXPECT_TRUE(fakes.log.calls.contains(QStringLiteral("RedrawCanvas()")));
}

TEST_F(PolygonThroughEngine, ThreePointsMakeASelectedPolygonThatTheScissorsCut) {
    enter({{1000, 1000}, {3000, 1000}, {2000, 3000}});
    FinishPolygon(s, engine, services);
    EXPECT_EQ(s.g_lngEditState, 182);
    EXPECT_EQ(s.g_lngPolygonPointCount, 3);
    EXPECT_EQ(s.g_lngPolyCount, 0);
    EXPECT_EQ(s.g_lngSelX, (std::array<std::int32_t, 4>{1000, 1000, 2000, 2000}));
    ASSERT_EQ(selectedPolygonPoints(), 3);  // also loads the polygon into the work buffer

    // Beside every edge: only the scissors mode ends.
    const std::int32_t before = undoEntries();
    s.g_lngEditState = 1185;
    CutPolygonEdge(s, engine, services, 2000.0f, 2000.0f);
    EXPECT_EQ(s.g_lngEditState, 185);
    EXPECT_EQ(s.g_lngPolygonPointCount, 3);
    EXPECT_EQ(undoEntries(), before);
    EXPECT_EQ(selectedPolygonPoints(), 3);

    // On the top edge: one point more, recorded as one undo step: a single undo gives the
    // three-point polygon back.
    s.g_lngEditState = 1185;
    CutPolygonEdge(s, engine, services, 2000.0f, 1000.0f);
    EXPECT_EQ(s.g_lngEditState, 185);
    EXPECT_EQ(s.g_lngPolygonPointCount, 4);
    EXPECT_GT(undoEntries(), before);
    EXPECT_EQ(selectedPolygonPoints(), 4);
    std::int32_t kind = 0;
    ASSERT_EQ(zevSousaUndo(engine.handle(), &kind), 1);  // one object restored and selected
    EXPECT_EQ(selectedPolygonPoints(), 3);
}

TEST_F(PolygonThroughEngine, ArcPointsFollowTheEllipseOfTheSnappedBox) {
    // 1 cm grid; box (1000, 300) 2000 × 1000, start (1900, 150) and end (300, 900) in it.
    s.g_lngGridPitchX = s.g_lngGridPitchY = 56700;
    struct { std::int32_t mode, hitCode; bool startMoves, endMoves; } cases[] = {
        {1, 13, true, true}, {2, 13, true, true}, {4, 13, true, true}, {4, 41, true, false}, {4, 42, false, true},
    };
    for (const auto& c : cases) {
        s.g_lngGridAttachMode = c.mode;
        s.g_lngHitCode = c.hitCode;
        const ArcSnap r = SnapArcToGrid(s, engine, 1000, 300, 2000, 1000, 1900, 150, 300, 900);
        const double a = (r.right - r.x) / 2.0, b = (r.bottom - r.y) / 2.0;
        const double cx = r.x + a, cy = r.y + b;
        auto check = [&](const char* which, std::int32_t px, std::int32_t py, std::int32_t gx, std::int32_t gy,
                         bool moves) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " hit " << c.hitCode << " " << which);
            if (!moves) {
                // Only scaled to the new size.
                EXPECT_EQ(px, r.x + static_cast<std::int32_t>(std::nearbyint(gx * (r.right - r.x) / 2000.0)));
                EXPECT_EQ(py, r.y + static_cast<std::int32_t>(std::nearbyint(gy * (r.bottom - r.y) / 1000.0)));
                return;
            }
            const double u = (px - cx) / a, v = (py - cy) / b;
            // On the ellipse within one twip along either axis.
            EXPECT_NEAR(std::hypot(u, v), 1.0, 1.5 / std::min(a, b));
            if (c.mode != 1) {
                const double degrees = std::atan2(std::fabs(v), std::fabs(u)) * 180.0 / M_PI;
                EXPECT_NEAR(std::remainder(degrees, 15.0), 0.0, 0.2) << degrees;
            }
        };
        check("start", r.startX, r.startY, 1900, 150, c.startMoves);
        check("end", r.endX, r.endY, 300, 900, c.endMoves);
    }
}
