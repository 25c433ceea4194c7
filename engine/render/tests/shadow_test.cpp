// Shadows of second-generation shapes drawn through the page walk onto a DC over an image at 96
// dpi (15 twips a pixel), read back pixel by pixel, and the render cache that keeps them.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

#include "canvas_fixture.h"
#include "engine/render/effects.h"
#include "engine/render/page_walk.h"
#include "engine/render/render_cache.h"
#include "engine/services.h"
#include "platform/gdi.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr ColorRef kRed = 0x0000FF;
constexpr i16 k20Px = 529;  // 0.01 mm: 300 twips, 20 pixels

class ShadowTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        ctx->deviceDpi = ctx->lineWidthDpi = 96;
        dc = canvas(200, 200);
    }
    template <typename T>
    void put(int kind, i32 index, std::size_t offset, T v) {
        storeLE<T>(at(kind, index) + offset, v);
    }
    // A white box at (x, y) pixels, w x h, with a one-pixel black frame and a shadow.
    i32 box(int x, int y, int w, int h, u8 type, i16 offsetX = k20Px, i16 offsetY = k20Px) {
        const i32 i = record(kKindBox2);
        put<i32>(kKindBox2, i, offsetof(Box2Record, x), x * 15);
        put<i32>(kKindBox2, i, offsetof(Box2Record, y), y * 15);
        put<i32>(kKindBox2, i, offsetof(Box2Record, width), w * 15);
        put<i32>(kKindBox2, i, offsetof(Box2Record, height), h * 15);
        put<i32>(kKindBox2, i, offsetof(Box2Record, lineWidth), 1);
        put<i16>(kKindBox2, i, offsetof(Box2Record, backMode), kOpaque);
        put<i16>(kKindBox2, i, offsetof(Box2Record, fill), 5);  // white
        const std::size_t fx = offsetof(Box2Record, ext);
        put<u8>(kKindBox2, i, fx + offsetof(ExtAttrBlock, shadowOn), 1);
        put<u8>(kKindBox2, i, fx + offsetof(ExtAttrBlock, shadowType), type);
        put<u8>(kKindBox2, i, fx + offsetof(ExtAttrBlock, shadowSize), 100);
        put<i32>(kKindBox2, i, fx + offsetof(ExtAttrBlock, shadowColor), static_cast<i32>(kRed));
        put<i16>(kKindBox2, i, fx + offsetof(ExtAttrBlock, shadowOffsetX), offsetX);
        put<i16>(kKindBox2, i, fx + offsetof(ExtAttrBlock, shadowOffsetY), offsetY);
        seq(kKindBox2, i);
        return i;
    }
    template <typename T>
    void effect(i32 index, std::size_t field, T v) {
        put<T>(kKindBox2, index, offsetof(Box2Record, ext) + field, v);
    }
    const QImage& draw() {
        drawAllObjects(*ctx);
        gdi::flush(dc);
        return images.back();
    }
    QRgb px(int x, int y) { return images.back().pixel(x, y) & 0xFFFFFF; }

    Handle dc = 0;
};

TEST_F(ShadowTest, AnOpaqueHardShadowLiesOnItsSideInTheExactColour) {
    // type: where a pixel beyond the box's far corner on the shadow's side should be red, and
    // the opposite corner's outside white.
    struct Case {
        u8 type;
        int shadowX, shadowY;  // inside the shadow, outside the box
        int clearX, clearY;    // outside both on the other side
    };
    const Case cases[] = {
        {1, 65, 65, 145, 145}, {2, 135, 65, 65, 145}, {3, 65, 135, 145, 65}, {4, 135, 135, 65, 65},
        {5, 65, 65, 145, 145}, {6, 135, 65, 65, 145},  // escapement 0: not sheared
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        canvas(200, 200);
        dc = ctx->targetDc;
        page().records[kKindBox2].clear();
        page().records[kKindSeq].clear();
        RenderCacheFreePage(*ctx);
        box(80, 80, 40, 40, c.type);
        draw();
        EXPECT_EQ(px(c.shadowX, c.shadowY), 0xFF0000u);
        EXPECT_EQ(px(c.clearX, c.clearY), 0xFFFFFFu);
        EXPECT_EQ(px(100, 100), 0xFFFFFFu);  // the box lies over its shadow
    }
}

TEST_F(ShadowTest, TypeZeroAndTypesAboveTenDrawNoShadow) {
    for (u8 type : {0, 11, 255}) {
        canvas(200, 200);
        dc = ctx->targetDc;
        page().records[kKindBox2].clear();
        page().records[kKindSeq].clear();
        box(80, 80, 40, 40, type);
        draw();
        EXPECT_EQ(px(135, 135), 0xFFFFFFu) << static_cast<int>(type);
        EXPECT_EQ(ctx->effectRenders, 0);
    }
}

TEST_F(ShadowTest, TransparencyLightensTheShadowAndNinetyNineHidesIt) {
    const i32 b = box(80, 80, 40, 40, 4);
    effect<u8>(b, offsetof(ExtAttrBlock, shadowTransparency), 99);
    draw();
    EXPECT_EQ(px(135, 135), 0xFFFFFFu);
    canvas(200, 200);
    dc = ctx->targetDc;
    RenderCacheFreePage(*ctx);
    effect<u8>(b, offsetof(ExtAttrBlock, shadowTransparency), 50);
    draw();
    // Red lightened by half: green and blue 255 x 50 / 99.
    EXPECT_EQ(px(135, 135), 0xFF8080u);
}

TEST_F(ShadowTest, OverADarkerBackgroundTheDarkerChannelWins) {
    canvas(200, 200, QColor(0, 200, 100));
    dc = ctx->targetDc;
    box(80, 80, 40, 40, 4);
    draw();
    // Red (255, 0, 0) over (0, 200, 100): each channel the smaller.
    EXPECT_EQ(px(135, 135), 0x000000u);
    canvas(200, 200, QColor(128, 200, 100));
    dc = ctx->targetDc;
    RenderCacheFreePage(*ctx);
    draw();
    EXPECT_EQ(px(135, 135), 0x800000u);
}

TEST_F(ShadowTest, ANegativeOffsetFlipsTheSide) {
    box(80, 80, 40, 40, 4, -500, -500);  // about 19 pixels up and left
    draw();
    EXPECT_EQ(px(65, 65), 0xFF0000u);
    EXPECT_EQ(px(135, 135), 0xFFFFFFu);
}

TEST_F(ShadowTest, SizeGrowsTheShadowAwayFromItsSideKeepingTheNearCorner) {
    const i32 b = box(40, 40, 40, 40, 4);
    draw();
    const QImage same = images.back();
    canvas(200, 200);
    dc = ctx->targetDc;
    RenderCacheFreePage(*ctx);
    effect<u8>(b, offsetof(ExtAttrBlock, shadowSize), 150);
    draw();
    // At 100 the shadow ends near 100 + pen; at 150 it runs about 20 pixels further right and down.
    EXPECT_EQ(same.pixel(110, 110) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(px(110, 110), 0xFF0000u);
    EXPECT_EQ(px(125, 90), 0xFFFFFFu);  // past the far edge grown by half the 40 + pen pixels
    // The near corner stays: the pixel just inside it is red in both.
    EXPECT_EQ(same.pixel(62, 62) & 0xFFFFFF, px(62, 62));
}

TEST_F(ShadowTest, ASoftEdgeFadesOutwards) {
    const i32 b = box(80, 80, 40, 40, 4);
    effect<i16>(b, offsetof(ExtAttrBlock, shadowSoftEdge), 300);  // about 11 pixels
    draw();
    // Deep inside the shadow the colour is full; near its edge it is lighter; far out white.
    EXPECT_EQ(px(130, 130), 0xFF0000u);
    const QRgb edge = px(141, 130);
    EXPECT_NE(edge, 0xFF0000u);
    EXPECT_NE(edge, 0xFFFFFFu);
    EXPECT_EQ(px(160, 130), 0xFFFFFFu);
}

TEST_F(ShadowTest, TheSecondDrawComesFromTheCacheWithTheSamePixels) {
    const i32 first = box(20, 20, 40, 40, 4);
    box(110, 110, 40, 40, 4);
    draw();
    ASSERT_EQ(ctx->effectRenders, 2);
    const QImage once = images.back();
    canvas(200, 200);
    dc = ctx->targetDc;
    // The cache draws on the DC the image was made for: point it at the new canvas.
    for (RenderCacheEntry& e : ctx->renderCache) e.targetDc = dc;
    draw();
    EXPECT_EQ(ctx->effectRenders, 2);
    EXPECT_EQ(images.back(), once);

    // Dropping one object re-renders it alone, and its slot is the one taken again.
    RenderCacheFreeObject(*ctx, kKindBox2, first);
    EXPECT_EQ(ctx->renderCache[0].renderKind, 0);
    EXPECT_EQ(ctx->renderCache[1].renderKind, kRenderOuterShadow);
    canvas(200, 200);
    dc = ctx->targetDc;
    for (RenderCacheEntry& e : ctx->renderCache) e.targetDc = dc;
    draw();
    EXPECT_EQ(ctx->effectRenders, 3);
    EXPECT_EQ(ctx->renderCache.size(), 2u);
    EXPECT_EQ(ctx->renderCache[0].objectIndex, first);
    EXPECT_EQ(images.back(), once);
}

TEST_F(ShadowTest, AHitOverAnyBackgroundGivesWhatAFreshRenderGives) {
    // Every type on boxes and circles, with soft and hard edges, transparencies, shears and sizes;
    // the last shadows run off the canvas's right and bottom edges.
    for (int i = 0; i < 24; ++i) {
        const u8 type = static_cast<u8>(1 + i % 10);
        const int x = 12 + i % 6 * 52, y = 14 + i / 6 * 48;
        ExtAttrBlock* fx = nullptr;
        if (i % 2 == 0) {
            fx = &reinterpret_cast<Box2Record*>(at(kKindBox2, box(x, y, 30, 28, type)))->ext;
        } else {
            const i32 c = record(kKindCircle2);
            Circle2Record& r = *reinterpret_cast<Circle2Record*>(at(kKindCircle2, c));
            r.x = x * 15, r.y = y * 15, r.width = 30 * 15, r.height = 26 * 15;
            r.lineWidth = 1, r.backMode = kOpaque, r.fill = 5;
            r.ext.shadowOn = 1, r.ext.shadowType = type, r.ext.shadowColor = 0x206040;
            r.ext.shadowOffsetX = r.ext.shadowOffsetY = 200;
            seq(kKindCircle2, c);
            fx = &r.ext;
        }
        fx->shadowSize = static_cast<u8>(80 + i % 3 * 20);
        fx->shadowSoftEdge = static_cast<i16>(i % 3 * 100);
        fx->shadowTransparency = static_cast<u8>(i % 4 * 30);
        fx->shadowSlant = static_cast<u8>(i % 5 * 10);
    }
    const OverNoise drawn = drawnOverNoise(320, 200);
    EXPECT_EQ(drawn.cached, drawn.uncached);
    EXPECT_EQ(drawn.stored, drawn.uncached);
    // Every shadow is made ready for its hits: none is left to the 24-bit composite.
    drawAllObjects(*ctx);
    ASSERT_EQ(ctx->renderCache.size(), 24u);
    for (const RenderCacheEntry& e : ctx->renderCache) EXPECT_NE(e.composite, nullptr) << e.objectIndex;
}

// An output kind that reads back from a page buffer (here none set), drawn with no page started,
// has nothing to read under an effect: its images are composited over white, and a stored image
// must be drawn that way too, not lost.
TEST_F(ShadowTest, WithNothingToReadBackTheCacheStillDrawsWhatAFreshRenderDraws) {
    ctx->outputKind = 0;
    ASSERT_EQ(ctx->backBufferDc, 0);
    box(20, 20, 40, 40, 4);     // outer
    box(110, 100, 50, 40, 8);   // inner
    const OverNoise drawn = drawnOverNoise(200, 200);
    EXPECT_EQ(drawn.cached, drawn.uncached);
    EXPECT_EQ(drawn.stored, drawn.uncached);
    EXPECT_EQ(drawn.uncached.pixel(70, 70) & 0xFFFFFF, 0xFF0000u);  // the outer shadow is there
}

// Cache hits read and put back pixels through the surface's own calls; a device without them
// goes through a memory DC and a 24-bit DIB, which must give the same pixels.
TEST_F(ShadowTest, PixelCallsAndTheirFallbacksGiveTheSamePixels) {
    Surface& s = surface();
    const Handle noisy = noiseCanvas(40, 30, 5);
    gdi::flush(noisy);
    std::vector<std::uint32_t> picture;
    for (const QRect r : {QRect(5, 4, 20, 12), QRect(-6, -3, 15, 10), QRect(30, 22, 20, 15)}) {
        std::vector<std::uint32_t> own(static_cast<std::size_t>(r.width() * r.height()), 0), fallback = own;
        ASSERT_TRUE(s.readPixels(noisy, r.x(), r.y(), r.width(), r.height(), own));
        ASSERT_TRUE(s.Surface::readPixels(noisy, r.x(), r.y(), r.width(), r.height(), fallback));
        EXPECT_EQ(own, fallback) << r.x() << "," << r.y();
        if (picture.empty()) picture = own;
    }
    const Rect clip{2, 3, 30, 25};
    for (const QPoint at : {QPoint(4, 6), QPoint(-7, 20)}) {
        const Handle own = noiseCanvas(40, 30, 6), fallback = noiseCanvas(40, 30, 6);
        s.selectClipRect(own, &clip);
        s.selectClipRect(fallback, &clip);
        ASSERT_TRUE(s.drawPixels(own, at.x(), at.y(), 20, 12, picture));
        ASSERT_TRUE(s.Surface::drawPixels(fallback, at.x(), at.y(), 20, 12, picture));
        gdi::flush(own);
        gdi::flush(fallback);
        EXPECT_EQ(images[images.size() - 2], images.back()) << at.x() << "," << at.y();
        EXPECT_EQ(images.back().pixel(at.x() + 19, at.y() + 2), 0xFF000000u | picture[2 * 20 + 19]);  // inside the clip
    }
}

TEST_F(ShadowTest, WithTheCacheOffNothingIsStoredOrTaken) {
    box(80, 80, 40, 40, 4);
    ctx->renderCacheSwitch = 0;
    draw();
    draw();
    EXPECT_EQ(ctx->effectRenders, 2);
    EXPECT_TRUE(ctx->renderCache.empty());
    EXPECT_EQ(RenderCacheDraw(*ctx, 0, 0, {kRenderOuterShadow, kKindBox2, 0, 0}), 0);
}

TEST_F(ShadowTest, AnUnknownRenderKindUnderAKeyIsAHitThatDrawsNothing) {
    RenderCacheAdd(*ctx, dc, {99, kKindBox2, 3, 0}, std::vector<u8>(12, 0), {}, 2, 2, 0, 0, 2, 2, 0);
    const QImage before = images.back();
    EXPECT_EQ(RenderCacheDraw(*ctx, 10, 10, {99, kKindBox2, 3, 0}), 1);
    gdi::flush(dc);
    EXPECT_EQ(images.back(), before);
    EXPECT_EQ(RenderCacheDraw(*ctx, 10, 10, {99, kKindBox2, 3, 1}), 0);  // another sub-key
}

}  // namespace
}  // namespace rpt::engine::render::testing

namespace rpt::engine::render::testing {
namespace {

class TextShadowTest : public ShadowTest {};

TEST_F(TextShadowTest, EachCharacterCastsItsShadowByTheOffset) {
    addFont("DejaVu Sans");
    i32 i = 0;
    Text2Record& r = plainText(300, 300, 2400, 1200, 360, "AB", &i);
    r.ext.shadowOn = 1;
    r.ext.shadowType = 4;
    r.ext.shadowSize = 100;
    r.ext.shadowColor = 0x0000FF;
    r.ext.shadowOffsetX = r.ext.shadowOffsetY = 106;  // 4 pixels
    seq(kKindText2, i);
    const QImage& image = draw();
    EXPECT_EQ(ctx->effectRenders, 2);  // one image per character
    // The red shadow's outline lies 4 pixels right of and below the black glyphs'.
    QRect black, red;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60) black |= QRect(x, y, 1, 1);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) red |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(black.isEmpty());
    ASSERT_FALSE(red.isEmpty());
    EXPECT_NEAR(red.right() - black.right(), 4, 1);
    EXPECT_NEAR(red.bottom() - black.bottom(), 4, 1);
}

}  // namespace
}  // namespace rpt::engine::render::testing
