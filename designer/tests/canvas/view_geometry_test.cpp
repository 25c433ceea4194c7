// The zoom and pitch lookups, canvas-to-form conversion and grid snapping, against worked values.
#include <gtest/gtest.h>

#include <limits>

#include "designer/core/canvas/view_geometry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"

using namespace rpt::designer;

namespace {

constexpr std::int32_t kPitch10mm = 56693, kPitch5mm = 28346, kPitch10Cpi = 14400;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

DesignerState view(std::int32_t zoom, std::int32_t pitch, std::int32_t snapMode, bool pageForm) {
    DesignerState s;
    s.g_lngZoom = zoom;
    s.g_lngGridPitchX = s.g_lngGridPitchY = pitch;
    s.g_lngGridAttachMode = snapMode;
    s.g_lngStaticForm = pageForm ? 1 : 0;
    s.g_lngPaperAttr.DrawMarginX = s.g_lngPaperAttr.DrawMarginY = 283;
    return s;
}

}  // namespace

TEST(ViewGeometry, ZoomLookupSetsThePixelAllowanceByStep) {
    // t = 15 (96 dpi): t - 1 for steps 1..5, 1.5 t = 22.5 rounds to the even 22 for steps 6 and 7,
    // steps 8, 9 and invalid steps leave the allowance alone.
    struct { std::int16_t step; std::int32_t percent, allowance; } cases[] = {
        {1, 10, 14}, {5, 100, 14}, {6, 150, 22}, {7, 200, 22}, {8, 300, 99}, {9, 400, 99},
        {0, 0, 99},  {10, 0, 99},  {-1, 0, 99},
    };
    for (const auto& c : cases) {
        DesignerState s;
        s.g_lngPixelAllowance = 99;
        EXPECT_EQ(GetZoomPercent(s, c.step, 15.0f), c.percent) << c.step;
        EXPECT_EQ(s.g_lngPixelAllowance, c.allowance) << c.step;
    }
    DesignerState s;
    GetZoomPercent(s, 6, 12.0f);  // 120 dpi: 18, no tie
    EXPECT_EQ(s.g_lngPixelAllowance, 18);
}

TEST(ViewGeometry, GridPitchTableEdges) {
    struct { std::int32_t step, pitch; } cases[] = {{1, 56693}, {2, 28346}, {3, 5669}, {4, 28800}, {9, 14400},
                                                    {14, 4800}, {0, 0},     {15, 0},    {-3, 0},    {kMax, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetGridPitch(c.step), c.pitch) << c.step;
}

TEST(ViewGeometry, SnapGridRoundsToTheNearestLineAndNegativesTowardZero) {
    struct { std::int32_t pitch, x, snapped; } cases[] = {
        {kPitch5mm, 300, 283},   {kPitch5mm, 141, 0},      {kPitch5mm, 142, 283},  {kPitch10Cpi, 75, 144},
        {kPitch10mm, -400, 0},   // within 1.5 pitches of zero
        {kPitch10mm, -900, -567},  // one line closer to zero than the nearest line, -1134
        {kPitch5mm, 0, 0},
        {0, 300, 0},             // no pitch: 0 for every input
        {0, -300, 0},
        {kPitch5mm, 21474000, 21474079},  // near the top of the 32-bit range
        {kPitch5mm, 21474836, 0},         // x × 100 fits, plus half a pitch does not
        {kPitch5mm, 21474837, 0},         // x × 100 overflows
        {kPitch5mm, kMax, 0},    {kPitch5mm, kMin, 0},
    };
    for (const auto& c : cases) {
        DesignerState s = view(100, c.pitch, 2, true);
        EXPECT_EQ(SnapGridX(s, c.x), c.snapped) << c.pitch << " " << c.x;
        EXPECT_EQ(SnapGridY(s, c.x), c.snapped) << c.pitch << " " << c.x;
    }
    // Each axis reads its own pitch.
    DesignerState s = view(100, kPitch5mm, 2, true);
    s.g_lngGridPitchY = kPitch10Cpi;
    EXPECT_EQ(SnapGridX(s, 75), 0);
    EXPECT_EQ(SnapGridY(s, 75), 144);
}

TEST(ViewGeometry, CanvasToFormWithAndWithoutSnapping) {
    struct {
        const char* what;
        std::int32_t zoom, scroll, pitch, mode;
        bool pageForm;
        float canvas;
        std::optional<std::int32_t> noSnap, snapped;
    } cases[] = {
        {"page form at 100 %, left margin 283", 100, 0, kPitch5mm, 2, true, 0.0f, -283, 0},
        {"section form at 200 %", 200, 0, kPitch5mm, 2, false, 1000.0f, 500, 567},
        {"scroll added before the zoom", 200, 1000, kPitch5mm, 3, false, 0.0f, 500, 567},
        {"snap mode 1 does not snap", 200, 0, kPitch5mm, 1, false, 1000.0f, 500, 500},
        {"snap mode 4 snaps like 2", 100, 0, kPitch10Cpi, 4, false, 75.0f, 75, 144},
        {"a half twip rounds to even", 200, 0, kPitch5mm, 1, false, 1.0f, 0, 0},
        {"three halves round to even", 200, 0, kPitch5mm, 1, false, 3.0f, 2, 2},
        {"zoom 0 fails", 0, 0, kPitch5mm, 2, true, 100.0f, std::nullopt, std::nullopt},
        {"pitch 0 fails only when snapping", 100, 0, 0, 2, false, 100.0f, 100, std::nullopt},
        {"pitch 0 without snapping", 100, 0, 0, 1, false, 100.0f, 100, 100},
        {"a result past 32 bits fails", 10, kMax, kPitch5mm, 1, false, 0.0f, std::nullopt, std::nullopt},
        {"v × 100 past 32 bits fails the snap", 100, 30000000, kPitch5mm, 2, false, 0.0f, 30000000, std::nullopt},
    };
    for (const auto& c : cases) {
        DesignerState s = view(c.zoom, c.pitch, c.mode, c.pageForm);
        s.g_lngScrollX = s.g_lngScrollY = c.scroll;
        EXPECT_EQ(ScreenToFormXNoSnap(s, c.canvas), c.noSnap) << c.what;
        EXPECT_EQ(ScreenToFormX(s, c.canvas), c.snapped) << c.what;
        EXPECT_EQ(ScreenToFormYNoSnap(s, c.canvas), c.noSnap) << c.what;
        EXPECT_EQ(ScreenToFormY(s, c.canvas), c.snapped) << c.what;
    }
}

TEST(ViewGeometry, EachAxisReadsItsOwnScrollMarginAndPitch) {
    DesignerState s = view(100, kPitch5mm, 2, true);
    s.g_lngScrollX = 1000;
    s.g_lngScrollY = 2000;
    s.g_lngPaperAttr.DrawMarginX = 100;
    s.g_lngPaperAttr.DrawMarginY = 300;
    s.g_lngGridPitchY = kPitch10Cpi;
    EXPECT_EQ(ScreenToFormXNoSnap(s, 50.0f), 950);
    EXPECT_EQ(ScreenToFormYNoSnap(s, 50.0f), 1750);
    EXPECT_EQ(ScreenToFormX(s, 50.0f), 850);   // 3 lines of 283.46
    EXPECT_EQ(ScreenToFormY(s, 50.0f), 1728);  // 12 lines of 144
}

TEST(ViewGeometry, SnapRectBySnapMode) {
    struct { std::int32_t mode, x, y, w, h; SnappedRect r; } cases[] = {
        {1, 300, 142, 500, 400, {300, 142, 800, 542}},
        {2, 300, 142, 500, 400, {283, 283, 783, 683}},
        {3, 300, 142, 500, 400, {283, 283, 783, 683}},  // the size is kept
        {4, 300, 142, 500, 400, {283, 283, 850, 567}},  // the far corner snaps too
        {4, 300, 142, -200, 0, {283, 283, 0, 283}},
        {1, kMax, kMin, 10, -10, {kMax, kMin, kMax, kMin}},  // sums saturate
        {4, 300, 300, kMax, 0, {283, 283, 0, 283}},  // a far corner past 32 bits snaps to 0
    };
    for (const auto& c : cases) {
        DesignerState s = view(100, kPitch5mm, c.mode, true);
        EXPECT_EQ(SnapRectToGrid(s, c.x, c.y, c.w, c.h), c.r) << c.mode << " " << c.x << " " << c.w;
    }
}

TEST(ViewGeometry, PushScrollFrameSendsTheVisibleFrameRounded) {
    FakeEngineApi engine;
    engine.create();
    DesignerState s;
    s.g_lngViewLeft = 1500;
    s.g_lngViewTop = -30;
    PushScrollFrame(s, engine, 9000.5, 6001.5);
    engine.scriptResult("zevPutFramePoint", -1);  // the engine's answer is not used
    PushScrollFrame(s, engine, 1e12, -1.0);
    ASSERT_EQ(engine.calls().size(), 3u);
    EXPECT_EQ(engine.calls()[1].name, "zevPutFramePoint");
    EXPECT_EQ(engine.calls()[1].numbers, (std::vector<std::int32_t>{engine.handle(), 1500, -30, 9000, 6002}));
    EXPECT_EQ(engine.calls()[2].numbers, (std::vector<std::int32_t>{engine.handle(), 1500, -30, 0, -1}));
}

TEST(ViewGeometry, SnappedAndUnsnappedPairsAcrossZoomsAndPitches) {
    struct { std::int32_t zoom, pitch; bool pageForm; std::int32_t scroll; float canvas; std::int32_t noSnap, snapped; } cases[] = {
        {10, kPitch10Cpi, true, 0, 100.0f, 717, 720},
        {100, kPitch5mm, true, 0, 1000.0f, 717, 850},
        {400, kPitch10Cpi, true, 0, 4000.0f, 717, 720},
        {400, kPitch5mm, true, 0, 1001.0f, -33, 0},     // left of the margin: toward zero
        {100, kPitch10Cpi, true, 0, 0.0f, -283, -144},  // the nearest line is -288; toward zero -144
        {400, kPitch10Cpi, false, 0, 576.0f, 144, 144},
    };
    for (const auto& c : cases) {
        DesignerState s = view(c.zoom, c.pitch, 2, c.pageForm);
        s.g_lngScrollX = s.g_lngScrollY = c.scroll;
        EXPECT_EQ(ScreenToFormXNoSnap(s, c.canvas), c.noSnap) << c.zoom << " " << c.canvas;
        EXPECT_EQ(ScreenToFormYNoSnap(s, c.canvas), c.noSnap) << c.zoom << " " << c.canvas;
        EXPECT_EQ(ScreenToFormX(s, c.canvas), c.snapped) << c.zoom << " " << c.canvas;
        EXPECT_EQ(ScreenToFormY(s, c.canvas), c.snapped) << c.zoom << " " << c.canvas;
    }
    // The snapping conversion holds its value in single precision, the other in double: far down a
    // page at 400 % they part by a twip (4194305.3 is 4194305.5 as a float, which rounds to even).
    DesignerState s = view(400, kPitch10Cpi, 1, false);
    s.g_lngScrollY = 16777200;
    EXPECT_EQ(ScreenToFormYNoSnap(s, 21.2f), 4194305);
    EXPECT_EQ(ScreenToFormY(s, 21.2f), 4194306);
}

TEST(ViewGeometry, OffsetsSnapToWholePitchesAlikeOnBothSides) {
    struct { std::int32_t pitch, d, snapped; } cases[] = {
        {kPitch10Cpi, -144, -144}, {kPitch10Cpi, 144, 144},    // one step either way
        {kPitch10Cpi, -72, -144},  {kPitch10Cpi, 72, 144},     // halves away from zero
        {kPitch10Cpi, -71, 0},     {kPitch10Cpi, 71, 0},
        {kPitch10Cpi, -216, -288}, {kPitch10Cpi, -215, -144},
        {kPitch5mm, -142, -283},   {kPitch5mm, -141, 0},       // 283.46 twips
        {kPitch10Cpi, 0, 0},
        {0, 500, 0},                                           // no pitch
        {kPitch10Cpi, 21474837, 0}, {kPitch10Cpi, kMin, 0},    // d × 100 past 32 bits
    };
    for (const auto& c : cases) {
        DesignerState s = view(100, c.pitch, 2, true);
        EXPECT_EQ(SnapOffsetX(s, c.d), c.snapped) << c.pitch << " " << c.d;
        EXPECT_EQ(SnapOffsetY(s, c.d), c.snapped) << c.pitch << " " << c.d;
    }
    // A position snaps negative values toward zero; an offset does not.
    DesignerState s = view(100, kPitch10Cpi, 2, true);
    EXPECT_EQ(SnapGridX(s, -144), 0);
    EXPECT_EQ(SnapOffsetX(s, -144), -144);
}
