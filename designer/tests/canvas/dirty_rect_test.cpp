// The dirty rectangle with its effect room, the widened clip and the order of a clipped redraw.
#include <gtest/gtest.h>

#include <limits>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// The largest coordinate and size a rectangle can hold. Sums past it have to be cut to this value,
// since signed overflow is undefined in C++.
constexpr std::int32_t kDirtyRectMax = std::numeric_limits<std::int32_t>::max();
using Rect = std::array<std::int32_t, 4>;

// No shadow room, 3-D off, offsets of 1 mm (57 twips) for both effects.
DesignerState plain() {
    // Both effects start switched off but with offsets set, so a test that turns one on gets room
    // of 57 twips at once. The offset of 100 is in hundredths of a millimetre.
    DesignerState s;
    s.g_lngEffectAttr.ShadowType = 0;
    s.g_lngEffectAttr.ShadowOffsetX = s.g_lngEffectAttr.ShadowOffsetY = 100;
    s.g_lngEffectAttr.Effect3DOn = 0;
    s.g_lngEffectAttr.Effect3DOffsetX = s.g_lngEffectAttr.Effect3DOffsetY = 100;
    return s;
}

std::vector<std::vector<std::int32_t>> clipCalls(const FakeEngineApi& engine) {
    // The first number of each call is the engine handle and is dropped, which leaves left, top,
    // width and height. The calls keep their order, so setting and removing a clip can be told
    // apart.
    std::vector<std::vector<std::int32_t>> out;
    for (const auto& c : engine.calls())
        if (c.name == "zevPutClipInfo") out.emplace_back(c.numbers.begin() + 1, c.numbers.end());
    return out;
}

}  // namespace

TEST(DirtyRect, AddNormalisesGrowsByTheEffectsAndClamps) {
    // Rectangles are left, top, width and height. In the first case the height of -200 from 100
    // spans -100 to 100, and cutting the top at 0 leaves a height of 100. With a shadow and 3-D
    // together, the 3-D adds 57 on every side and the shadow 57 more at the right and bottom: 100
    // + 114 + 57 = 271.
    struct {
        const char* what;
        std::int32_t shadowType, effect3d;
        Rect before, added, after;
    } cases[] = {
        {"negative height, clamped at the top", 0, 0, {}, {100, 100, 500, -200}, {100, 0, 500, 100}},
        {"1 upper left", 1, 0, {}, {1000, 1000, 500, 200}, {943, 943, 557, 257}},
        {"2 upper right", 2, 0, {}, {1000, 1000, 500, 200}, {1000, 943, 557, 257}},
        {"3 lower left", 3, 0, {}, {1000, 1000, 500, 200}, {943, 1000, 557, 257}},
        {"4 lower right", 4, 0, {}, {100, 100, 500, 200}, {100, 100, 557, 257}},
        {"5 oblique left: 57 up, 57 + 3 × 1057 left", 5, 0, {}, {5000, 2000, 1000, 1000}, {1772, 1943, 4228, 1057}},
        {"5 oblique left clamped at 0", 5, 0, {}, {1000, 2000, 1000, 1000}, {0, 1943, 2000, 1057}},
        {"6 oblique right", 6, 0, {}, {0, 100, 1000, 1000}, {0, 43, 4228, 1057}},
        {"inner shadows take no room", 7, 0, {}, {100, 100, 500, 200}, {100, 100, 500, 200}},
        {"3-D widens every side", 0, 1, {}, {1000, 1000, 100, 100}, {943, 943, 214, 214}},
        {"shadow and 3-D together", 4, 1, {}, {1000, 1000, 100, 100}, {943, 943, 271, 271}},
        {"union with the rectangle so far", 0, 0, {100, 100, 100, 100}, {500, 400, 100, 100}, {100, 100, 500, 400}},
        {"a zero-width rectangle so far still counts", 0, 0, {50, 60, 0, 10}, {500, 400, 100, 100}, {50, 60, 550, 440}},
        {"room past 32 bits is clamped", 6, 0, {}, {0, 0, 100, kDirtyRectMax}, {0, 0, kDirtyRectMax, kDirtyRectMax}},
        {"a far corner past 32 bits keeps the size", 0, 0, {}, {10, 10, kDirtyRectMax, kDirtyRectMax}, {10, 10, kDirtyRectMax, kDirtyRectMax}},
    };
    for (const auto& c : cases) {
        // A fresh state for each case keeps the rectangle of one case from being joined to the
        // next.
        DesignerState s = plain();
        s.g_lngEffectAttr.ShadowType = c.shadowType;
        s.g_lngEffectAttr.Effect3DOn = c.effect3d;
        s.g_lngDirtyRect = c.before;
        AddDirtyRect(s, c.added[0], c.added[1], c.added[2], c.added[3]);
        EXPECT_EQ(s.g_lngDirtyRect, c.after) << c.what;
    }
}

TEST(DirtyRect, TheShadowTypeAloneDecidesTheRoom) {
    DesignerState s = plain();
    s.g_lngEffectAttr.ShadowType = 4;
    // The shadow is switched off here, yet its room is still added, 100 + 57 = 157. Callers that
    // want no room have to set the type to 0.
    s.g_lngEffectAttr.ShadowOn = 0;
    AddDirtyRect(s, 0, 0, 100, 100);
    EXPECT_EQ(s.g_lngDirtyRect, (Rect{0, 0, 157, 157}));
}

TEST(DirtyRect, ClipIsTheRectangleWidenedBySeventyScreenPixels) {
    // Seventy pixels at 15 twips are 1050, so left and top move by -1050 and the sizes grow by
    // 2100: 100 becomes 2200. At 12 twips the margin is 840. A rectangle counts as empty when
    // width and height are both 0, whatever its position.
    struct { const char* what; std::int32_t twipsPerPixel; Rect dirty; std::vector<std::int32_t> clip; } cases[] = {
        {"96 dpi at the origin", 15, {0, 0, 100, 200}, {-1050, -1050, 2200, 2300}},
        {"120 dpi", 12, {500, 600, 100, 200}, {-340, -240, 1780, 1880}},
        {"zero width still clips", 15, {500, 600, 0, 10}, {-550, -450, 2100, 2110}},
        {"empty removes the clip", 15, {500, 600, 0, 0}, {0, 0, 0, 0}},
        {"widened past 32 bits is clamped", 15, {kDirtyRectMax - 5, 0, kDirtyRectMax, 5}, {kDirtyRectMax - 1055, -1050, kDirtyRectMax, 2105}},
        {"a margin that cannot be converted is 0", kDirtyRectMax, {500, 600, 100, 200}, {500, 600, 100, 200}},
    };
    for (const auto& c : cases) {
        FakeEngineApi engine;
        engine.create();
        FakeScreen screen({28800, 17280, c.twipsPerPixel, c.twipsPerPixel});
        DesignerState s;
        s.g_lngDirtyRect = c.dirty;
        PutDirtyClip(s, engine, screen);
        EXPECT_EQ(clipCalls(engine), (std::vector<std::vector<std::int32_t>>{c.clip})) << c.what;
        EXPECT_EQ(engine.calls().back().numbers.front(), engine.handle());
    }
}

TEST(DirtyRect, RedrawDrawsInsideTheClipThenRemovesItAndEmptiesTheRectangle) {
    FakeEngineApi engine;
    engine.create();
    FakeScreen screen;
    FakeNeighbours fakes;
    DesignerState s;
    std::vector<std::vector<std::int32_t>> clipsAtRedraw;
    // The callback copies the clip calls made up to the redraw, which shows that the clip was in
    // place before drawing began and not merely set at some point.
    fakes.canvas.onRedrawCanvas = [&] { clipsAtRedraw = clipCalls(engine); };

    s.g_lngDirtyRect = {2000, 3000, 400, 500};
    RedrawDirtyRect(s, engine, screen, fakes.canvas);
    // The margin of 1050 gives 2000 - 1050 = 950 and 400 + 2100 = 2500. The second list below ends
    // in zeros, so the clip does not stay on for later redraws.
    EXPECT_EQ(clipsAtRedraw, (std::vector<std::vector<std::int32_t>>{{950, 1950, 2500, 2600}}));
    EXPECT_EQ(clipCalls(engine), (std::vector<std::vector<std::int32_t>>{{950, 1950, 2500, 2600}, {0, 0, 0, 0}}));
    EXPECT_EQ(fakes.log.calls, QStringList{QStringLiteral("RedrawCanvas()")});
    EXPECT_EQ(s.g_lngDirtyRect, (Rect{}));

    // After the canvas scrolled by itself during a drag the whole canvas is redrawn.
    engine.clearCalls();
    s.g_lngDirtyRect = {2000, 3000, 400, 500};
    s.g_lngDragScrolled = 1;
    RedrawDirtyRect(s, engine, screen, fakes.canvas);
    EXPECT_EQ(clipsAtRedraw, (std::vector<std::vector<std::int32_t>>{{0, 0, 0, 0}}));
    // The dirty rectangle is ignored here: the clip is removed once before the redraw and needs no
    // removal after it. The scroll flag is taken back as well, so the next redraw is clipped
    // again.
    EXPECT_EQ(clipCalls(engine).size(), 1u);
    EXPECT_EQ(s.g_lngDirtyRect, (Rect{}));
    EXPECT_EQ(s.g_lngDragScrolled, 0);
}

TEST(DirtyRect, ClearingEmptiesTheRectangleAndTheEngineClip) {
    FakeEngineApi engine;
    engine.create();
    DesignerState s;
    s.g_lngDirtyRect = {1, 2, 3, 4};
    // The two calls are independent: the first empties the rectangle in the state and has no
    // engine to call, while the second resets the engine's clip and leaves the state alone.
    ClearDirtyRect(s);
    ClearEngineClip(engine);
    EXPECT_EQ(s.g_lngDirtyRect, (Rect{}));
    EXPECT_EQ(clipCalls(engine), (std::vector<std::vector<std::int32_t>>{{0, 0, 0, 0}}));
}
