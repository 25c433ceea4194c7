// The polygon finish and cut and the arc snap on the real engine: a refused finish leaves no
// polygon and an empty work buffer, an accepted one a selected polygon; a scissors drop on an edge
// adds one point with one undo step, beside every edge it changes nothing; a snapped arc point
// lies on the ellipse of the snapped box, at a multiple of 15 degrees when snapping.
#include <gtest/gtest.h>

#include <cmath>

#include "designer/core/canvas/rubber_bands.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "engine/zev_settings.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

// The engine's undo of the last step (not reached through EngineApi yet).
extern "C" std::int32_t zevSousaUndo(std::int32_t ctx, std::int32_t* kind);

namespace {

constexpr std::int32_t kUndoEntries = 0;

class PolygonThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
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

#ifdef RPT_RPTC_PATH
// Whether any of the 5 x 5 pixels around (x, y) of a rendered page is dark.
static bool darkAround(const std::string& png, int x, int y) {
    const std::string pixels = toolOutput("convert '" + png + "' -crop 5x5+" + std::to_string(x - 2) + "+" +
                                          std::to_string(y - 2) + " -depth 8 txt:-");
    std::size_t at = 0;
    while ((at = pixels.find(": (", at)) != std::string::npos) {
        int r = 255, g = 255, b = 255;
        if (std::sscanf(pixels.c_str() + at, ": (%d,%d,%d", &r, &g, &b) == 3 && r < 100 && g < 100 && b < 100)
            return true;
        ++at;
    }
    return false;
}

TEST_F(PolygonThroughEngine, AFinishedAndCutPolygonPrintsThroughTheRuntime) {
    s.g_lngForeColor = {0x000000, 0xFFFFFF};
    s.Lwidth = s.gLineWidth = 65536 + 100;  // 1 mm outline
    enter({{2880, 2880}, {8640, 2880}, {5760, 8640}});
    FinishPolygon(s, engine, services);
    ASSERT_EQ(s.g_lngEditState, 182);
    ASSERT_EQ(selectedPolygonPoints(), 3);
    s.g_lngEditState = 1182;
    CutPolygonEdge(s, engine, services, 5760.0f, 2880.0f);
    ASSERT_EQ(s.g_lngPolygonPointCount, 4);

    const QString form = testRoot() + QStringLiteral("/polygon.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    const std::string pdf = testRootStd() + "/polygon.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    std::string report;
    EXPECT_TRUE(print_road::qpdfCheck(pdf, &report)) << report;

    // At 72 dpi a pixel is 20 twips. Every vertex, the cut one included, is inked; the page is not.
    const std::string png = print_road::renderPng(pdf, 1, 72, testRootStd() + "/polygon");
    for (const auto& v : {std::array{2880, 2880}, std::array{5760, 2880}, std::array{8640, 2880}, std::array{5760, 8640}})
        EXPECT_TRUE(darkAround(png, v[0] / 20, v[1] / 20)) << v[0] << "," << v[1];
    EXPECT_FALSE(darkAround(png, 8640 / 20, 8640 / 20));
}
#endif
