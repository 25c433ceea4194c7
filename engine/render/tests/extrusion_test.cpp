// 3-D extrusions and soft edges of second-generation shapes drawn through the page walk onto a DC
// over an image at 96 dpi (15 twips a pixel), and the extrusion's colouring on hand-made masks.
#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <vector>

#include "canvas_fixture.h"
#include "engine/render/effects.h"
#include "engine/render/gradient.h"
#include "engine/render/backend.h"
#include "engine/render/offscreen.h"
#include "engine/render/page_walk.h"
#include "engine/render/render_cache.h"
#include "engine/services.h"
#include "platform/gdi.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr ColorRef kRed = 0x0000FF, kBlue = 0xFF0000;
constexpr i16 k20Px = 529;  // 0.01 mm: 300 twips, 20 pixels at 96 dpi

// ---- The extrusion's colours on a hand-made mask ------------------------------------------------

struct Image {
    std::vector<u8> bytes;
    int w, h;
    QRgb at(int x, int y) const {
        const u8* p = bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(dibRowBytes(w)) +
                      static_cast<std::size_t>(x) * 3;
        return qRgb(p[2], p[1], p[0]) & 0xFFFFFF;
    }
};

// A w x h mask with the square [from, to) set.
std::vector<u8> squareMask(int w, int h, int from, int to) {
    std::vector<u8> m(static_cast<std::size_t>(w) * h, 0);
    for (int y = from; y < to; ++y)
        for (int x = from; x < to; ++x) m[static_cast<std::size_t>(y) * w + x] = 1;
    return m;
}

Image extrude(i32 mode, i32 offset, int count, ColorRef c1, ColorRef c2, const std::vector<u8>& mask, int w, int h) {
    EffectParams p{};
    p.effectType = mode;
    p.offsetX = p.offsetY = offset;
    p.colorCount = count;
    p.effectColor1 = c1, p.effectColor2 = c2;
    Image out{{}, w, h};
    m_subColour3DExtrusion(p, mask, w, h, out.bytes, 96, 100);
    return out;
}

QRgb blend(ColorRef c2, ColorRef c1, int r, int n) {
    auto ch = [&](int shift) {
        return m_intfunBlendComponent(static_cast<int>((c2 >> shift) & 0xFF), static_cast<int>((c1 >> shift) & 0xFF), r, n);
    };
    return qRgb(ch(0), ch(8), ch(16)) & 0xFFFFFF;
}

TEST(Extrusion, OffsetsOfAtMostOnePixelGiveTheObjectAloneInColourOne) {
    const std::vector<u8> mask = squareMask(20, 20, 5, 15);
    for (i32 offset : {0, 26}) {  // 26: 0.98 pixels at 96 dpi
        SCOPED_TRACE(offset);
        const Image img = extrude(24, offset, 2, kRed, kBlue, mask, 20, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool in = x >= 5 && x < 15 && y >= 5 && y < 15;
                ASSERT_EQ(img.at(x, y), in ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
            }
    }
}

TEST(Extrusion, TheColourRunsFromColourOneAtTheObjectToColourTwoAlongTheCurve) {
    // Offsets of 10 pixels (265 x 96 / 2540 = 10.0); the object 10 x 10 at (20, 20).
    const std::vector<u8> mask = squareMask(60, 60, 20, 30);
    struct Case {
        i32 mode;
        int dx, dy;  // the way the extrusion grows from the object
    };
    const Case cases[] = {{21, -1, -1}, {22, 1, -1}, {23, -1, 1}, {24, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const Image img = extrude(c.mode, 265, 2, kRed, kBlue, mask, 60, 60);
        const int cx = c.dx < 0 ? 20 : 29, cy = c.dy < 0 ? 20 : 29;  // the object's corner on that side
        EXPECT_EQ(img.at(25, 25), 0xFF0000u);
        // j pixels beyond the corner diagonally, the first step reaching the object is the j-th:
        // rank 10 - (j - 1).
        for (int j = 1; j <= 10; ++j)
            EXPECT_EQ(img.at(cx + c.dx * j, cy + c.dy * j), blend(kBlue, kRed, 11 - j, 10)) << j;
        EXPECT_EQ(img.at(cx + c.dx * 11, cy + c.dy * 11), 0xFFFFFFu);
        EXPECT_EQ(img.at(cx - c.dx * 12, cy - c.dy * 12), 0xFFFFFFu);  // nothing on the other side
    }
    // The far end is close to colour 2 and the middle follows the curve, not a straight line.
    const Image img = extrude(24, 265, 2, kRed, kBlue, mask, 60, 60);
    EXPECT_EQ(img.at(39, 39), blend(kBlue, kRed, 1, 10));
    EXPECT_GT(qBlue(img.at(39, 39)), 200);
    // One colour: colour 2 is not used even when it differs.
    const Image one = extrude(24, 265, 1, kRed, kBlue, mask, 60, 60);
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(one.at(29 + j, 29 + j), 0xFF0000u) << j;
}

TEST(Extrusion, StepsFollowTheLargerOffsetAndModesOutsideTheExtrusionHaveNone) {
    EffectParams p{};
    p.effectType = 22;
    std::vector<Point> steps;
    ASSERT_EQ(m_intfunMake3DSteps(p, 4, 2, steps), 4);
    const std::vector<Point> expected = {{-1, 1}, {-2, 1}, {-3, 1}, {-4, 2}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(steps[i].x, expected[i].x) << i;
        EXPECT_EQ(steps[i].y, expected[i].y) << i;
    }
    p.effectType = 23;
    ASSERT_EQ(m_intfunMake3DSteps(p, 1, 3, steps), 3);
    EXPECT_EQ(steps[2].x, 1);
    EXPECT_EQ(steps[2].y, -3);
    p.effectType = 25;
    EXPECT_EQ(m_intfunMake3DSteps(p, 4, 4, steps), 0);
    EXPECT_DOUBLE_EQ(m_dblfunMmToTwips(1763.888888888889), 1000.0);
    EXPECT_DOUBLE_EQ(m_dblfunTwipsToPixels(1440, 96), 96.0);
}

// ---- Through the page walk ------------------------------------------------------------------------

class ExtrusionTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        ctx->deviceDpi = ctx->lineWidthDpi = 96;
        canvas(200, 200);
    }
    template <typename T>
    void put(i32 index, std::size_t offset, T v) {
        storeLE<T>(at(kKindBox2, index) + offset, v);
    }
    template <typename T>
    void effect(i32 index, std::size_t field, T v) {
        put<T>(index, offsetof(Box2Record, ext) + field, v);
    }
    // A white box at (x, y) pixels, w x h, with a one-pixel black frame and a 3-D effect.
    i32 box(int x, int y, int w, int h, u8 mode, i16 offset = k20Px, u8 count = 2) {
        const i32 i = record(kKindBox2);
        put<i32>(i, offsetof(Box2Record, x), x * 15);
        put<i32>(i, offsetof(Box2Record, y), y * 15);
        put<i32>(i, offsetof(Box2Record, width), w * 15);
        put<i32>(i, offsetof(Box2Record, height), h * 15);
        put<i32>(i, offsetof(Box2Record, lineWidth), 1);
        put<i16>(i, offsetof(Box2Record, backMode), kOpaque);
        put<i16>(i, offsetof(Box2Record, fill), 5);  // white
        effect<u8>(i, offsetof(ExtAttrBlock, effect3dOn), 1);
        effect<u8>(i, offsetof(ExtAttrBlock, mode3d), mode);
        effect<u8>(i, offsetof(ExtAttrBlock, colorCount3d), count);
        effect<i16>(i, offsetof(ExtAttrBlock, offset3dX), offset);
        effect<i16>(i, offsetof(ExtAttrBlock, offset3dY), offset);
        effect<i32>(i, offsetof(ExtAttrBlock, color3d1), static_cast<i32>(kRed));
        effect<i32>(i, offsetof(ExtAttrBlock, color3d2), static_cast<i32>(kBlue));
        seq(kKindBox2, i);
        return i;
    }
    const QImage& draw() {
        drawAllObjects(*ctx);
        gdi::flush(ctx->targetDc);
        return images.back();
    }
    void clearPage() {
        page().records[kKindBox2].clear();
        page().records[kKindSeq].clear();
        RenderCacheFreePage(*ctx);
    }
    QRgb px(int x, int y) { return images.back().pixel(x, y) & 0xFFFFFF; }
};

TEST_F(ExtrusionTest, ModeZeroAndModesOutsideTheRangeDrawNothing) {
    box(80, 80, 40, 40, 0);
    const QImage plain = draw().copy();
    for (u8 mode : {0, 20, 26, 255}) {
        SCOPED_TRACE(static_cast<int>(mode));
        clearPage();
        canvas(200, 200);
        box(80, 80, 40, 40, mode);
        EXPECT_EQ(draw(), plain);
        EXPECT_EQ(ctx->effectRenders, 0);
    }
}

TEST_F(ExtrusionTest, EachDirectionExtrudesTowardsItsCorner) {
    struct Case {
        u8 mode;
        int inX, inY;      // inside the extrusion, outside the box
        int clearX, clearY;  // beyond the opposite corner
    };
    const Case cases[] = {{21, 70, 70, 130, 130}, {22, 130, 70, 70, 130}, {23, 70, 130, 130, 70}, {24, 130, 130, 70, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        clearPage();
        canvas(200, 200);
        box(80, 80, 40, 40, c.mode);
        draw();
        const QRgb in = px(c.inX, c.inY);
        EXPECT_NE(in, 0xFFFFFFu);
        EXPECT_EQ(qGreen(in), 0);  // between red and blue
        EXPECT_EQ(px(c.clearX, c.clearY), 0xFFFFFFu);
        EXPECT_EQ(px(100, 100), 0xFFFFFFu);  // the box lies over its extrusion
        // Past the extrusion's far end (20 pixels and the nudge) the page is white.
        EXPECT_EQ(px(c.inX < 100 ? 55 : 145, c.inY < 100 ? 55 : 145), 0xFFFFFFu);
    }
}

TEST_F(ExtrusionTest, ASoftEdgeOfZeroIsTheHardSilhouetteInTheForeColour) {
    const i32 b = box(80, 80, 40, 40, 25);
    put<i32>(b, offsetof(Box2Record, foreColor), static_cast<i32>(0x00A000));
    const QImage& image = draw();
    std::set<QRgb> colours;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(colours, (std::set<QRgb>{0xFFFFFF, 0x00A000}));
    EXPECT_EQ(px(100, 100), 0x00A000u);  // the soft edge stands for the whole box
    EXPECT_EQ(px(90, 110), 0x00A000u);
    EXPECT_EQ(px(76, 100), 0xFFFFFFu);
    EXPECT_EQ(px(124, 100), 0xFFFFFFu);
}

TEST_F(ExtrusionTest, AtZoom200TheEffectIsRenderedAt150AndStretched) {
    // The extrusion's lower-left edge is a 45-degree staircase of one pixel a row when it is
    // rendered at the device's zoom; stretched by 4/3 from 150 %, every third row repeats.
    auto repeatedRows = [&](int zoom) {
        clearPage();
        canvas(400, 400);
        ctx->zoom = zoom;
        box(40, 40, 40, 40, 24, k20Px, 1);
        const QImage& image = draw();
        const int bottom = 80 * zoom / 100, depth = 20 * zoom / 100;
        int repeats = 0, previous = -1;
        for (int y = bottom + 4; y < bottom + depth - 4; ++y) {
            int left = 0;
            while (left < 400 && (image.pixel(left, y) & 0xFFFFFF) != (rgbOf(kRed) & 0xFFFFFF)) ++left;
            repeats += left == previous;
            previous = left;
        }
        return repeats;
    };
    EXPECT_EQ(repeatedRows(150), 0);
    EXPECT_EQ(GetEffectZoom(*ctx), 150);
    EXPECT_GE(repeatedRows(200), 8);
}

TEST_F(ExtrusionTest, TheSecondDrawComesFromTheCacheWithTheSamePixels) {
    box(20, 20, 40, 40, 24);
    box(110, 110, 40, 40, 21);
    const QImage once = draw().copy();
    ASSERT_EQ(ctx->effectRenders, 2);
    canvas(200, 200);
    for (RenderCacheEntry& e : ctx->renderCache) e.targetDc = ctx->targetDc;
    EXPECT_EQ(draw(), once);
    EXPECT_EQ(ctx->effectRenders, 2);
    EXPECT_EQ(ctx->renderCache[0].renderKind, kRender3D);
}

}  // namespace
}  // namespace rpt::engine::render::testing

namespace rpt::engine::render::testing {
namespace {

TEST_F(ExtrusionTest, AGradientOverATransparentBackgroundIsLaidOverThePageUnderTheOutline) {
    canvas(200, 200, QColor(0xC0, 0xC0, 0xC0));
    const i32 b = box(80, 80, 40, 40, 0);
    effect<u8>(b, offsetof(ExtAttrBlock, effect3dOn), 0);
    put<i16>(b, offsetof(Box2Record, backMode), kTransparent);
    put<i16>(b, offsetof(Box2Record, fill), 102);  // left to right
    effect<u8>(b, offsetof(ExtAttrBlock, gradientColorCount), 2);
    effect<i32>(b, offsetof(ExtAttrBlock, gradientColor1), static_cast<i32>(0x000000));
    effect<i32>(b, offsetof(ExtAttrBlock, gradientColor2), static_cast<i32>(0xFFFFFF));
    const QImage& image = draw();
    // Each channel the darker of gradient and page: near black at the left, rising steeply and
    // then capped by the grey page.
    EXPECT_LT(qGray(image.pixel(81, 100)), 40);
    for (int x = 82; x < 120; ++x) EXPECT_GE(qGray(image.pixel(x, 100)), qGray(image.pixel(x - 1, 100))) << x;
    EXPECT_LT(qGray(image.pixel(90, 100)), 0xC0);
    EXPECT_EQ(image.pixel(115, 100) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(image.pixel(70, 100) & 0xFFFFFF, 0xC0C0C0u);  // outside the box
    EXPECT_EQ(qGray(image.pixel(120, 100)), 0);              // the outline on top
    ASSERT_EQ(ctx->renderCache.size(), 1u);
    EXPECT_EQ(ctx->renderCache[0].renderKind, kRenderFillOver);
}

TEST_F(ExtrusionTest, AHitOverAnyBackgroundGivesWhatAFreshRenderGives) {
    const i32 over = box(20, 20, 60, 50, 0);
    effect<u8>(over, offsetof(ExtAttrBlock, effect3dOn), 0);
    put<i16>(over, offsetof(Box2Record, backMode), kTransparent);
    put<i16>(over, offsetof(Box2Record, fill), 102);
    effect<u8>(over, offsetof(ExtAttrBlock, gradientColorCount), 2);
    effect<i32>(over, offsetof(ExtAttrBlock, gradientColor1), static_cast<i32>(0x103050));
    effect<i32>(over, offsetof(ExtAttrBlock, gradientColor2), static_cast<i32>(0xF0E0D0));
    box(110, 40, 40, 40, 22);
    box(60, 120, 40, 40, 24, k20Px, 1);
    const OverNoise drawn = drawnOverNoise(200, 200);
    EXPECT_EQ(drawn.cached, drawn.uncached);
    EXPECT_EQ(drawn.stored, drawn.uncached);
}

}  // namespace
}  // namespace rpt::engine::render::testing

namespace rpt::engine::render::testing {
namespace {

TEST_F(ExtrusionTest, EachCharacterOfATextIsExtrudedFromItsGlyph) {
    addFont("Liberation Sans");
    i32 i = 0;
    Text2Record& r = plainText(300, 300, 2400, 1200, 360, "HI", &i);
    r.ext.effect3dOn = 1;
    r.ext.mode3d = 24;
    r.ext.colorCount3d = 1;
    r.ext.color3d1 = static_cast<i32>(kRed);
    r.ext.offset3dX = r.ext.offset3dY = 212;  // 8 pixels
    seq(kKindText2, i);
    const QImage& image = draw();
    EXPECT_EQ(ctx->effectRenders, 2);  // one image per character
    QRect black, red;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60) black |= QRect(x, y, 1, 1);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) red |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(black.isEmpty());
    ASSERT_FALSE(red.isEmpty());
    // The extrusion runs 8 pixels down and right of the glyphs (and the nudge of a pixel right).
    EXPECT_NEAR(red.right() - black.right(), 9, 1);
    EXPECT_NEAR(red.bottom() - black.bottom(), 8, 1);
    // Beside the glyphs it shows from one step diagonally off their outline (and the nudge).
    EXPECT_NEAR(red.left() - black.left(), 2, 1);
    EXPECT_NEAR(red.top() - black.top(), 1, 1);
}

}  // namespace
}  // namespace rpt::engine::render::testing
