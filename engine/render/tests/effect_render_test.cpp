// One object rendered alone into an off-screen bitmap at the effect resolution, the sizing of that
// bitmap, the shadow kinds that need more than a colour check, and whole pages of shadowed shapes
// on the screen, in the page bitmap and printed in bands, on the platform's device at 96 and 300 dpi.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "canvas_fixture.h"
#include "page_outputs.h"
#include "engine/render/effects.h"
#include "engine/render/offscreen.h"
#include "engine/render/page_walk.h"
#include "engine/render/render_cache.h"
#include "engine/context_table.h"
#include "engine/services.h"
#include "engine/zev_settings.h"
#include "platform/gdi.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr i32 kPx = 265;  // 0.01 mm in 10 pixels at 96 dpi (one pixel is 26.46)

class EffectRenderTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        ctx->deviceDpi = ctx->lineWidthDpi = 96;
        canvas(8, 8);
    }
    // The object drawn black on white into a w x h bitmap at 96 dpi and 100 %, its rectangle at the
    // margins.
    QImage render(EffectParams p, int w, int h, i32 mx = 0, i32 my = 0) {
        Handle bitmap = 0, replaced = 0;
        const Handle mem = CreateMemoryDC(*ctx, w, h, &bitmap, &replaced);
        EXPECT_NE(mem, 0);
        ClearMemoryDC(mem, w, h);
        p.silhouettePass = 1;
        m_intfunDrawEffectObject(*ctx, mem, p, ExtAttrBlock{}, mx, my, 96, 100);
        surface().selectObject(mem, replaced);
        const std::vector<u8> bits = surface().getDIBits24(bitmap);
        DeleteMemoryDC(mem, bitmap, 0);
        QImage out(w, h, QImage::Format_RGB32);
        const std::int64_t row = dibRowBytes(w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const u8* q = bits.data() + y * row + x * 3;
                out.setPixel(x, y, qRgb(q[2], q[1], q[0]));
            }
        return out;
    }
    static bool ink(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; }
    static int inkCount(const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += ink(img, x, y);
        return n;
    }
    static EffectParams boxOf(i32 w, i32 h) {
        EffectParams p{};
        p.shape = kEffectBox;
        p.x2 = w, p.y2 = h;
        p.outline = 1;
        return p;
    }
};

TEST_F(EffectRenderTest, ARadiusAboveHalfTheHeightRoundsWithHalfTheHeight) {
    EffectParams p = boxOf(6 * kPx, 2 * kPx);  // 60 x 20 pixels
    p.cornerRadius = 20 * kPx;
    p.cornerFlags = 15;
    const QImage img = render(p, 70, 30);
    EXPECT_FALSE(ink(img, 1, 1));    // the corner is cut
    EXPECT_TRUE(ink(img, 30, 0));    // the top edge runs straight between the corners
    EXPECT_TRUE(ink(img, 0, 10));    // half the height: the left side touches at mid-height
    EXPECT_TRUE(ink(img, 30, 10));   // filled
    EXPECT_FALSE(ink(img, 2, 17));   // the lower left corner cut too
}

TEST_F(EffectRenderTest, CornerFlagsZeroDrawASquareBox) {
    EffectParams p = boxOf(4 * kPx, 2 * kPx);
    p.cornerRadius = 5 * kPx;
    p.cornerFlags = 0;
    const QImage img = render(p, 50, 30);
    EXPECT_TRUE(ink(img, 0, 0));
    EXPECT_TRUE(ink(img, 40, 20));  // Rectangle reaches right + 1 and bottom + 1 with the pen
    // Only the corners whose bit is set are rounded.
    p.cornerFlags = 2;
    const QImage one = render(p, 50, 30);
    EXPECT_TRUE(ink(one, 0, 0));
    EXPECT_FALSE(ink(one, 39, 1));
}

TEST_F(EffectRenderTest, ALinesExtentDoesNotDependOnItsDirection) {
    EffectParams a{};
    a.shape = kEffectLine;
    a.x1 = 100, a.y1 = 700, a.x2 = 900, a.y2 = 200;
    EffectParams b = a;
    std::swap(b.x1, b.x2), std::swap(b.y1, b.y2);
    i32 l1, t1, w1, h1, l2, t2, w2, h2;
    m_subGetEffectExtent(*ctx, a, l1, t1, w1, h1);
    m_subGetEffectExtent(*ctx, b, l2, t2, w2, h2);
    EXPECT_EQ((std::array{l1, t1, w1, h1}), (std::array{100, 200, 800, 500}));
    EXPECT_EQ((std::array{l1, t1, w1, h1}), (std::array{l2, t2, w2, h2}));
}

TEST_F(EffectRenderTest, PathTextGetsABitmapHalfAgainAsLarge) {
    EffectParams p{};
    p.shape = kEffectText;
    p.fontHeight = 480;
    p.widthRatio = 100;
    i32 l, t, w, h, lp, tp, wp, hp;
    m_subGetEffectExtent(*ctx, p, l, t, w, h);
    const i32 margin = p.textMargin;
    p.pathText = 1;
    m_subGetEffectExtent(*ctx, p, lp, tp, wp, hp);
    EXPECT_EQ(wp, w * 3 / 2);
    EXPECT_EQ(hp, h * 3 / 2);
    // g = 480 x 3526 / 1000 = 1692; h = tp2mm(960) x 4 / 3 = 2257; the cell is g + 2h.
    EXPECT_EQ(margin, 2257);
    EXPECT_EQ(w, 1692 + 2 * 2257);
}

TEST_F(EffectRenderTest, MarginsMakeRoomForTheEffect) {
    struct Case {
        i32 type, escapement, softEdge, offsetX, offsetY;
        i32 width, height, mx, my;  // from a 1000 x 500 box without a pen
    };
    const Case cases[] = {
        {4, 0, 0, 300, 300, 1000, 500, 0, 0},
        {4, 0, 100, 300, 300, 1200, 700, 100, 100},      // soft edge on every side
        {6, 45, 0, 0, 0, 1600, 500, 0, 0},               // shear: 500 x tan 45 x 1.2 more width
        {5, 45, 0, 0, 0, 1600, 500, 600, 0},             // sheared left: the margin takes it
        {7, 0, 0, 200, 100, 1200, 600, 200, 100},        // inner, upper left
        {10, 0, 0, 200, 100, 1200, 600, 0, 0},           // inner, lower right
        {21, 0, 0, 200, 100, 1000, 500, 200, 100},       // 3-D extrusion
        {24, 0, 0, 200, 100, 1000, 500, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EffectParams p = boxOf(1000, 500);
        p.effectType = c.type, p.escapement = c.escapement, p.softEdge = c.softEdge;
        p.offsetX = c.offsetX, p.offsetY = c.offsetY;
        i32 w = 1000, h = 500, mx = -1, my = -1;
        m_subGetEffectMargins(*ctx, p, w, h, mx, my, 96, 100);
        EXPECT_EQ((std::array{w, h, mx, my}), (std::array{c.width, c.height, c.mx, c.my}));
    }
    // A line with an arrowhead: ten pen widths more, five on each side, besides the pen's own two
    // (a 4-pixel pen is px2mm(4, 96) = (4 x 2540 + 1270) / 96 = 119).
    EffectParams line{};
    line.shape = kEffectLine;
    line.lineWidth = 4;
    line.endArrowStyle = 1;
    i32 w = 1000, h = 0, mx = 0, my = 0;
    m_subGetEffectMargins(*ctx, line, w, h, mx, my, 96, 100);
    EXPECT_EQ((std::array{w, h, mx, my}), (std::array{1000 + 12 * 119, 12 * 119, 6 * 119, 6 * 119}));
}

TEST_F(EffectRenderTest, ArcModesOutsideOneToThreeLeaveTheBitmapWhite) {
    EffectParams p = boxOf(4 * kPx, 4 * kPx);
    p.shape = kEffectArc;
    p.radialX1 = 4 * kPx, p.radialY1 = 2 * kPx, p.radialX2 = 2 * kPx, p.radialY2 = 0;
    for (i32 mode : {0, 4, -1}) {
        p.arcMode = mode;
        EXPECT_EQ(inkCount(render(p, 50, 50)), 0) << mode;
    }
    p.arcMode = 2;  // a pie fills its quarter
    const QImage pie = render(p, 50, 50);
    EXPECT_TRUE(ink(pie, 30, 10));
    EXPECT_FALSE(ink(pie, 10, 30));
}

TEST_F(EffectRenderTest, SmoothPolygonsOfFewerThanFourPointsAreDrawnStraight) {
    const Point tri[3] = {{0, 0}, {40, 0}, {0, 40}};
    EffectParams p{};
    p.shape = kEffectPolygon;
    p.points = tri, p.pointCount = 3, p.closed = 1, p.straight = 0, p.outline = 1;
    p.x2 = 40 * 2646 / 100, p.y2 = 40 * 2646 / 100;
    EffectParams straight = p;
    straight.straight = 1;
    const QImage smooth = render(p, 50, 50), plain = render(straight, 50, 50);
    EXPECT_GT(inkCount(plain), 700);
    EXPECT_EQ(smooth, plain);
}

TEST_F(EffectRenderTest, ShadowPixelHelpers) {
    // The offsets run from a - 1 down to a - g, so the disk of radius a = g / 2 loses its points
    // beyond a - 1: diameter 3 keeps (0, 0), (0, -1), (-1, 0); diameter 9 the 49 lattice points of
    // radius 4 but (4, 0) and (0, 4).
    std::vector<Point> disk;
    EXPECT_EQ(m_intfunMakeDiskOffsets(1, disk), 0);
    EXPECT_EQ(m_intfunMakeDiskOffsets(3, disk), 3);
    EXPECT_EQ(m_intfunMakeDiskOffsets(9, disk), 47);
    // The shear keeps the lowest row and moves the rows above by their height x tan(e).
    std::vector<u8> mask(10 * 5, 0);
    for (int y = 1; y < 5; ++y) mask[static_cast<std::size_t>(y) * 10 + 2] = 1;  // a column at x 2, rows 1..4
    int margins[4];
    EXPECT_EQ(m_intfunSkewMask(0, mask, 10, 5, margins), -1);
    std::vector<u8> right = mask, left = mask;
    EXPECT_EQ(m_intfunSkewMask(45, right, 10, 5, margins), 0);
    EXPECT_EQ(right[4 * 10 + 2], 1);
    EXPECT_EQ(right[1 * 10 + 5], 1);  // three rows above: three columns right
    EXPECT_EQ((std::array{margins[0], margins[1], margins[2], margins[3]}), (std::array{2, 8, 1, 1}));
    m_intfunSkewMask(-45, left, 10, 5, margins);
    EXPECT_EQ(left[2 * 10 + 0], 1);
    EXPECT_EQ(left[1 * 10 + 0], 0);  // past the left edge: dropped
    // Text images keep a 3-pixel white border around their ink.
    std::vector<u8> image(static_cast<std::size_t>(dibRowBytes(20) * 10), 255);
    image[static_cast<std::size_t>(5 * dibRowBytes(20) + 8 * 3)] = 0;  // one pixel at 8, 5
    int l, r, t, b;
    m_subFindImageMargins(image, 20, 10, l, r, t, b);
    EXPECT_EQ((std::array{l, r, t, b}), (std::array{5, 8, 2, 1}));
    int w = 20, h = 10;
    EXPECT_EQ(m_intfunCropImage(image, w, h, l, r, t, b), g_intfunGetBitmapFileSize24(7, 7));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(image[static_cast<std::size_t>(3 * dibRowBytes(7) + 3 * 3)], 0);
}

// Shadows on the 200 x 200 canvas of boxes drawn through the walk.
class ShadowKindsTest : public EffectRenderTest {
protected:
    void SetUp() override {
        EffectRenderTest::SetUp();
        canvas(200, 200);
    }
    template <typename T>
    void put(i32 index, std::size_t offset, T v) {
        storeLE<T>(at(kKindBox2, index) + offset, v);
    }
    template <typename T>
    void fx(i32 index, std::size_t field, T v) {
        put<T>(index, offsetof(Box2Record, ext) + field, v);
    }
    i32 box(int x, int y, int w, int h, u8 type, i16 fill, i16 backMode) {
        const i32 i = record(kKindBox2);
        put<i32>(i, offsetof(Box2Record, x), x * 15);
        put<i32>(i, offsetof(Box2Record, y), y * 15);
        put<i32>(i, offsetof(Box2Record, width), w * 15);
        put<i32>(i, offsetof(Box2Record, height), h * 15);
        put<i32>(i, offsetof(Box2Record, lineWidth), 1);
        put<i16>(i, offsetof(Box2Record, backMode), backMode);
        put<i16>(i, offsetof(Box2Record, fill), fill);
        fx<u8>(i, offsetof(ExtAttrBlock, shadowOn), 1);
        fx<u8>(i, offsetof(ExtAttrBlock, shadowType), type);
        fx<u8>(i, offsetof(ExtAttrBlock, shadowSize), 100);
        fx<i32>(i, offsetof(ExtAttrBlock, shadowColor), 0x0000FF);
        fx<i16>(i, offsetof(ExtAttrBlock, shadowOffsetX), 529);  // 20 pixels
        fx<i16>(i, offsetof(ExtAttrBlock, shadowOffsetY), 529);
        seq(kKindBox2, i);
        return i;
    }
    const QImage& draw() {
        drawAllObjects(*ctx);
        gdi::flush(ctx->targetDc);
        return images.back();
    }
    QRgb px(int x, int y) { return images.back().pixel(x, y) & 0xFFFFFF; }
};

TEST_F(ShadowKindsTest, InnerShadowsDarkenTheEdgesTheyNameInsideTheObject) {
    struct Case {
        u8 type;
        int darkX, darkY, lightX, lightY;
    };
    // The box spans 50..150; the shadow enters 20 pixels along two edges.
    const Case cases[] = {{7, 55, 55, 145, 145}, {8, 145, 55, 55, 145}, {9, 55, 145, 145, 55}, {10, 145, 145, 55, 55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        canvas(200, 200);
        page().records[kKindBox2].clear();
        page().records[kKindSeq].clear();
        RenderCacheFreePage(*ctx);
        box(50, 50, 100, 100, c.type, 5, kOpaque);
        draw();
        EXPECT_EQ(px(c.darkX, c.darkY), 0xFF0000u);
        EXPECT_EQ(px(c.lightX, c.lightY), 0xFFFFFFu);
        EXPECT_EQ(px(100, 100), 0xFFFFFFu);
        EXPECT_EQ(px(20, 20), 0xFFFFFFu);  // nothing outside the object
        EXPECT_EQ(px(175, 175), 0xFFFFFFu);
        EXPECT_EQ(ctx->renderCache.size(), 1u);
        EXPECT_EQ(ctx->renderCache[0].renderKind, kRenderInnerShadow);
    }
}

TEST_F(ShadowKindsTest, CachedShadowsOfEveryKindRedrawTheSamePixels) {
    // Outer shadows stretched to a zoom, soft and sheared, and an inner shadow.
    ctx->zoom = 130;
    const i32 soft = box(10, 10, 40, 30, 3, 5, kOpaque);
    fx<i16>(soft, offsetof(ExtAttrBlock, shadowSoftEdge), 150);
    const i32 slant = box(60, 60, 30, 30, 5, 1, kOpaque);
    fx<u8>(slant, offsetof(ExtAttrBlock, shadowSlant), 40);
    box(90, 10, 50, 50, 8, 5, kOpaque);
    draw();
    const QImage once = images.back();
    ASSERT_EQ(ctx->effectRenders, 3);
    canvas(200, 200);
    for (RenderCacheEntry& e : ctx->renderCache) e.targetDc = ctx->targetDc;
    draw();
    EXPECT_EQ(ctx->effectRenders, 3);
    EXPECT_EQ(images.back(), once);
}

TEST_F(ShadowKindsTest, AHatchedTransparentObjectCastsAHatchedShadow) {
    // Only the shadow outside the box (x and y 155..167) is looked at: red and white pixels.
    auto shadowColours = [&] {
        std::pair<int, int> redWhite{0, 0};
        for (int y = 155; y < 168; ++y)
            for (int x = 155; x < 168; ++x) {
                redWhite.first += px(x, y) == 0xFF0000u;
                redWhite.second += px(x, y) == 0xFFFFFFu;
            }
        return redWhite;
    };
    const i32 b = box(50, 50, 100, 100, 4, 9, kTransparent);  // cross hatch
    draw();
    const auto hatched = shadowColours();
    EXPECT_GT(hatched.first, 10);
    EXPECT_GT(hatched.second, 10);
    // Over an opaque background the shadow is solid.
    canvas(200, 200);
    RenderCacheFreePage(*ctx);
    put<i16>(b, offsetof(Box2Record, backMode), kOpaque);
    draw();
    EXPECT_EQ(shadowColours(), (std::pair{169, 0}));
}

TEST_F(ShadowKindsTest, ObliqueShadowsLeanAwayFromTheirBase) {
    const i32 b = box(60, 60, 40, 40, 6, 5, kOpaque);
    fx<u8>(b, offsetof(ExtAttrBlock, shadowSlant), 45);
    draw();
    // Type 6 lies up and right; its bottom row stays, its top row leans right by the height.
    auto rightmostRed = [&](int y) {
        int last = -1;
        for (int x = 0; x < 200; ++x)
            if (px(x, y) == 0xFF0000u) last = x;
        return last;
    };
    const int top = rightmostRed(42), bottom = rightmostRed(78);
    ASSERT_GT(top, 0);
    ASSERT_GT(bottom, 0);
    EXPECT_NEAR(top - bottom, 36, 4);
}

TEST_F(ShadowKindsTest, ANewZoomRendersAgainAndAChangedObjectOnlyItself) {
    const i32 a = box(20, 20, 40, 40, 4, 5, kOpaque);
    box(100, 100, 40, 40, 4, 5, kOpaque);
    draw();
    EXPECT_EQ(ctx->effectRenders, 2);
    draw();
    EXPECT_EQ(ctx->effectRenders, 2);
    // Through the designer's settings call: the cache is dropped and the shadows made again.
    const Handle dc = ctx->targetDc;
    EngineContext* raw = ctx.get();
    const i32 handle = registerContext(std::move(ctx));
    struct Back {
        std::unique_ptr<EngineContext>& ctx;
        i32 handle;
        ~Back() { ctx = unregisterContext(handle); }
    } back{ctx, handle};
    ASSERT_EQ(zevPutVbInfo(handle, kOutputScreen, 0, dc, 0, 96, 150, 1, 200, 200, 0, 0, 0, 0, 0, 0, 1, 0, 0xFFFFFF, 0,
                           0, 0, 0, 0),
              0);
    EXPECT_TRUE(raw->renderCache.empty());
    drawAllObjects(*raw);
    EXPECT_EQ(raw->effectRenders, 4);
    // A changed object (or its undo) drops its entries alone.
    RenderCacheFreeObject(*raw, kKindBox2, a);
    drawAllObjects(*raw);
    EXPECT_EQ(raw->effectRenders, 5);
}

// Whole pages: the same shadowed shapes on the screen, in the page bitmap and printed in bands.
class ShadowPageTest : public ShadowKindsTest {
protected:
    void SetUp() override {
        ShadowKindsTest::SetUp();
        page().block.info.settings[kSetPaperWidth] = 1440 * 2;
        page().block.info.settings[kSetPaperHeight] = 1440 * 2;
        const i32 soft = box(20, 20, 60, 40, 1, 5, kOpaque);
        fx<i16>(soft, offsetof(ExtAttrBlock, shadowSoftEdge), 200);
        fx<u8>(soft, offsetof(ExtAttrBlock, shadowTransparency), 30);
        box(100, 30, 50, 50, 4, 9, kTransparent);
        const i32 slant = box(40, 120, 40, 40, 6, 1, kOpaque);
        fx<u8>(slant, offsetof(ExtAttrBlock, shadowSlant), 30);
        fx<u8>(slant, offsetof(ExtAttrBlock, shadowSize), 130);
        box(110, 110, 60, 60, 10, 5, kOpaque);
        dir = std::filesystem::temp_directory_path() / ("shadow_pages_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        ShadowKindsTest::TearDown();
    }
    std::string screen(int zoom) {
        ctx->zoom = zoom;
        canvas(200 * zoom / 100 + 20, 200 * zoom / 100 + 20);
        RenderCacheFreePage(*ctx);
        ctx->outputKind = kOutputScreen;
        draw();
        return save(images.back(), "screen");
    }
    QImage pageBitmap(int dpi, int zoom) { return drawPageBitmap(*ctx, dpi, zoom); }
    QImage printed(int dpi) { return printPage(*ctx, dpi, 2, 2); }
    std::string save(const QImage& img, const char* name) {
        const std::string path = (dir / (std::string(name) + ".png")).string();
        EXPECT_TRUE(img.save(QString::fromStdString(path)));
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(ShadowPageTest, TheScreenAndThePageBitmapAgreeUpToOneHundredAndFiftyPercent) {
    for (int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        const std::string shown = screen(zoom);
        const int renders = static_cast<int>(ctx->effectRenders);
        const QImage bitmap = pageBitmap(96, zoom);
        EXPECT_GT(static_cast<int>(ctx->effectRenders), renders);
        // The page bitmap is the page's size; the screen canvas a little larger: compare the page.
        const QImage screenPage = QImage(QString::fromStdString(shown)).copy(0, 0, bitmap.width(), bitmap.height());
        const std::string a = save(screenPage, "screen_page"), b = save(bitmap, "bitmap");
        EXPECT_NE(toolOutput("compare -metric AE '" + a + "' '" + b + "' null:"), "");
        EXPECT_EQ(screenPage.pixel(165 * zoom / 100, 165 * zoom / 100) & 0xFFFFFF, 0xFF0000u);  // an inner shadow
        // The shape drawers end a box's outline a pixel sooner in the page bitmap than on the
        // screen; the shadows are the same pixel for pixel, so every pixel that differs is a black
        // outline pixel in one of the two.
        int differing = 0, notOutline = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) {
                const QRgb p = screenPage.pixel(x, y) & 0xFFFFFF, q = bitmap.pixel(x, y) & 0xFFFFFF;
                if (p == q) continue;
                ++differing;
                notOutline += p != 0 && q != 0;
            }
        EXPECT_EQ(notOutline, 0) << a << " " << b << " differing " << differing;
    }
}

// Printing renders shadows at 144 dpi and stretches them to the printer, where the page bitmap
// renders them at the device's 300 dpi: soft edges and hatched shadows differ in their detail, and
// hard shadows only along their edges. Bands must not show: outside the soft and hatched shadows
// every differing pixel lies within 3 pixels of a colour change of the page bitmap.
TEST_F(ShadowPageTest, APrintedPageEqualsThePageBitmapButForShadowDetail) {
    const QImage paper = printed(300);
    const QImage whole = pageBitmap(300, 100);
    ASSERT_EQ(paper.size(), whole.size());
    auto scaled = [](int l, int t, int r, int b) { return QRect(QPoint(l * 300 / 96, t * 300 / 96), QPoint(r * 300 / 96, b * 300 / 96)); };
    const QRect soft = scaled(0, 0, 85, 65), hatched = scaled(95, 25, 180, 110);
    const int inside = differencesAwayFromEdges(paper, whole, 3, [&](int x, int y) {
        return soft.contains(x, y) || hatched.contains(x, y);
    });
    EXPECT_EQ(inside, 0) << save(paper, "paper") << " " << save(whole, "whole");
    // The inner shadow crosses the band boundary at row 512; it and the sheared one are printed.
    EXPECT_EQ(paper.pixel(165 * 300 / 96, 165 * 300 / 96) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(whole.pixel(165 * 300 / 96, 165 * 300 / 96) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(paper.pixel(100 * 300 / 96, 125 * 300 / 96) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
}  // namespace rpt::engine::render::testing
