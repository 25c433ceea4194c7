// Bevelled characters drawn through the page walk onto a DC over an image at 96 dpi, and the
// per-character bitmap drawer of texts on lines and arcs, against the plain text output of the same
// characters.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>

#include "canvas_fixture.h"
#include "engine/render/colour.h"
#include "engine/render/effects.h"
#include "engine/render/offscreen.h"
#include "engine/render/page_walk.h"
#include "engine/render/render_cache.h"
#include "engine/render/shade.h"
#include "engine/services.h"
#include "platform/gdi.h"
#include "temp_dir.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr QRgb kBackground = 0x30A060;  // a canvas colour no glyph pixel takes by chance

class BevelTextTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        ctx->deviceDpi = ctx->lineWidthDpi = 96;
        canvas(240, 160, QColor(kBackground));
    }
    void font(const char* face) { addFont(face); }
    // A 48-point text at (20, 20) pixels, with a bevel when style and size are set.
    Text2Record& text(const std::string& sjis, u8 style, i16 size, i16 fill = 1, i32 colour = 0x204080) {
        i32 i = 0;
        Text2Record& r = plainText(300, 300, 3000, 1500, 480, sjis, &i);
        r.fill = fill;
        r.textColor = colour;
        r.backColor = 0xFFFFFF;
        r.ext.frameStyle = style;
        r.ext.frameSize1 = size;
        r.ext.depth3d = 20;
        seq(kKindText2, i);
        return r;
    }
    const QImage& draw() {
        drawAllObjects(*ctx);
        gdi::flush(ctx->targetDc);
        return images.back();
    }
    // A fresh canvas; the render cache draws on the DC its images were made for.
    void freshCanvas() {
        canvas(240, 160, QColor(kBackground));
        for (RenderCacheEntry& e : ctx->renderCache) e.targetDc = ctx->targetDc;
    }
};

bool changed(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFF) != kBackground;
}
bool inked(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }

// Every pixel the plain text inks has a changed pixel of the bevelled one within one pixel, and
// no bevelled pixel lies more than two pixels from the plain ink (the outline and the smoothing
// ring may add one).
void expectSameGlyphPlace(const QImage& plain, const QImage& bevelled) {
    int plainInk = 0, missed = 0, stray = 0;
    auto near = [](const QImage& img, int x, int y, int r, auto&& test) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int u = x + dx, v = y + dy;
                if (u >= 0 && v >= 0 && u < img.width() && v < img.height() && test(img, u, v)) return true;
            }
        return false;
    };
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            if (inked(plain, x, y)) {
                ++plainInk;
                if (!near(bevelled, x, y, 1, changed)) ++missed;
            }
            if (changed(bevelled, x, y) && !near(plain, x, y, 2, changed)) ++stray;
        }
    EXPECT_GT(plainInk, 100);
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(stray, 0);
}

TEST_F(BevelTextTest, TheBevelledCharacterCoversThePlainOneInLiberationSansAndIpaGothic) {
    struct Case {
        const char* face;
        std::string sjis;
    };
    const Case cases[] = {{"Liberation Sans", "A"}, {"IPAGothic", "\x8A\xBF"}};  // "漢"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        ctx->fonts.clear();
        font(c.face);
        page().records[kKindText2].clear();
        page().records[kKindSeq].clear();
        RenderCacheFreePage(*ctx);
        canvas(240, 160, QColor(kBackground));
        Text2Record& r = text(c.sjis, 0, 0, 1, 0x000000);
        const QImage plain = draw();
        r.ext.frameStyle = 1, r.ext.frameSize1 = 100;
        canvas(240, 160, QColor(kBackground));
        const int before = ctx->effectRenders;
        const QImage bevelled = draw();
        EXPECT_EQ(ctx->effectRenders, before + 1);
        expectSameGlyphPlace(plain, bevelled);
    }
}

TEST_F(BevelTextTest, AGradientIsShadedInsideTheGlyphAndLeavesTheCanvasAroundIt) {
    font("Liberation Sans");
    Text2Record& r = text("W", 0, 0, 1, 0x000000);
    const QImage plain = draw();
    r.fill = 101;  // a two-colour gradient
    r.ext.gradientColorCount = 2;
    r.ext.gradientColor1 = 0x0000FF;
    r.ext.gradientColor2 = 0xFF0000;
    r.ext.frameStyle = 1, r.ext.frameSize1 = 100;
    freshCanvas();
    const QImage bevelled = draw();

    // Outside the plain glyph grown by two pixels (outline, smoothing) the canvas is untouched:
    // the expected image is the canvas there and the drawn pixels elsewhere.
    QImage expected = bevelled.convertToFormat(QImage::Format_RGB32);
    int inside = 0;
    QRgb first = 0;
    bool varied = false;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    near = u >= 0 && v >= 0 && u < plain.width() && v < plain.height() && changed(plain, u, v);
                }
            if (!near) expected.setPixel(x, y, kBackground);
            if (inked(plain, x, y)) {
                const QRgb c = bevelled.pixel(x, y) & 0xFFFFFF;
                if (inside++ == 0) first = c;
                varied = varied || c != first;
            }
        }
    TempDir dir("bevel");
    ASSERT_TRUE(bevelled.save(QString::fromStdString(dir / "drawn.png")));
    ASSERT_TRUE(expected.save(QString::fromStdString(dir / "expected.png")));
    EXPECT_EQ(toolOutput("compare -metric AE '" + dir / "drawn.png" + "' '" + dir / "expected.png" + "' null:"), "0");
    EXPECT_GT(inside, 100);
    EXPECT_TRUE(varied);  // the gradient and the lighting show inside
}

TEST_F(BevelTextTest, SearchRadiusOneGivesTheFlatShadeEverywhere) {
    font("Liberation Sans");
    const ColorRef colour = 0x4080C0;  // COLORREF: red 0xC0, green 0x80, blue 0x40
    Text2Record& r = text("H", 1, 1, 1, static_cast<i32>(colour));  // 1 % of the stroke: radius 1
    draw();
    const QImage& image = images.back();
    // The flat shade of the fill colour: its lightness through the shade curve, hue and
    // saturation kept.
    int h = 0, l = 0, s = 0, red = 0, green = 0, blue = 0;
    RGBtoHLS(0xC0, 0x80, 0x40, h, l, s);
    HLStoRGB(h, m_intfunShadeFlat(m_intfunGetLuminance(0xC0, 0x80, 0x40)), s, red, green, blue);
    const QRgb flat = qRgb(std::min(red, 255), std::min(green, 255), std::min(blue, 255)) & 0xFFFFFF;
    ASSERT_NE(flat, rgbOf(colour) & 0xFFFFFF);
    // The stems of the H, away from their edges, all take it.
    int stem = 0, flatCount = 0;
    for (int y = 40; y < 70; ++y)
        for (int x = 0; x < image.width(); ++x) {
            bool solid = true;
            for (int d = -2; d <= 2 && solid; ++d)
                solid = x + d >= 0 && x + d < image.width() && changed(image, x + d, y) && changed(image, x, y + d);
            if (!solid) continue;
            ++stem;
            flatCount += (image.pixel(x, y) & 0xFFFFFF) == flat;
        }
    EXPECT_GT(stem, 20);
    EXPECT_EQ(flatCount, stem);
    (void)r;
}

TEST_F(BevelTextTest, ASpaceCompositesNothingAndASecondDrawComesFromTheCache) {
    font("Liberation Sans");
    text(" ", 1, 100);
    const QImage blank = images.back().copy();
    EXPECT_EQ(draw(), blank);

    page().records[kKindText2].clear();
    page().records[kKindSeq].clear();
    RenderCacheFreePage(*ctx);
    text("AB", 1, 100);
    const QImage once = draw().copy();
    EXPECT_EQ(ctx->renderCache.size(), 2u);  // one entry per character
    const int renders = ctx->effectRenders;
    freshCanvas();
    EXPECT_EQ(draw(), once);
    EXPECT_EQ(ctx->effectRenders, renders);
}

// ---- The character bitmaps of texts on lines and arcs ------------------------------------------

class CharBitmapTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        ctx->deviceDpi = ctx->lineWidthDpi = 96;
    }
    Handle makeFont(const char* face, int escapement) {
        gdi::LogFont f;
        f.height = -48;
        f.escapement = f.orientation = escapement;
        std::strcpy(f.faceName, face);
        return gdi::createFontIndirect(f);
    }
};

TEST_F(CharBitmapTest, TheBitmapLandsWhereTheCharacterIsDrawnUprightAndTurned) {
    struct Case {
        const char* face;
        std::u16string text;
        int escapement;  // tenths of a degree
        int offsetX, offsetY;
    };
    const Case cases[] = {
        {"Liberation Sans", u"A", 0, 0, 0},
        {"IPAGothic", u"漢", 0, 0, 0},
        {"Liberation Sans", u"A", 300, 14, 26},   // turned on an arc: the offsets centre the glyph
        {"IPAGothic", u"漢", 3150, -20, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escapement);
        const Handle font = makeFont(c.face, c.escapement);
        ASSERT_NE(font, 0);
        const int x = 100, y = 70;
        const Handle plainDc = canvas(240, 160, QColor(kBackground));
        const Handle old = gdi::selectObject(plainDc, font);
        gdi::setBkMode(plainDc, gdi::kTransparent);
        gdi::setTextColor(plainDc, 0);
        gdi::textOutW(plainDc, x - c.offsetX, y - c.offsetY, c.text);
        gdi::selectObject(plainDc, old);
        gdi::flush(plainDc);
        const QImage plain = images.back();

        const Handle dc = canvas(240, 160, QColor(kBackground));
        Text2Record rec{};
        rec.ext.frameStyle = 1, rec.ext.frameSize1 = 100, rec.ext.depth3d = 20;
        EffectParams p{};
        p.targetDc = dc;
        p.objectKind = kKindText2;
        p.subKey = 1;
        const Handle brush = gdi::createSolidBrush(0x0000C0);
        const Handle pen = gdi::getStockObject(gdi::kNullPen);
        RenderCacheFreePage(*ctx);
        m_intfunDrawCharBitmap(*ctx, p, font, brush, pen, 48, 48, rec, x, y, c.offsetX, c.offsetY, nullptr,
                               c.text.data(), static_cast<i32>(c.text.size()));
        gdi::flush(dc);
        expectSameGlyphPlace(plain, images.back());
        gdi::deleteObject(brush);
        gdi::deleteObject(font);
    }
}

TEST_F(CharBitmapTest, BlackenMaskTurnsEveryNonWhitePixelBlack) {
    // Two rows of two pixels, rows padded to 8 bytes.
    std::vector<u8> image = {255, 255, 255, 254, 255, 255, 0, 0, 10, 20, 30, 255, 255, 255, 0, 0};
    m_subBlackenMask(image, 2, 2);
    const std::vector<u8> expected = {255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0};
    EXPECT_EQ(image, expected);
}

}  // namespace
}  // namespace rpt::engine::render::testing

namespace rpt::engine::render::testing {
namespace {

TEST_F(CharBitmapTest, ABevelSizeAboveOneHundredPercentShadesAsOneHundred) {
    // A 30 x 30 square inside a 40 x 40 image; the stroke measured at 20 pixels.
    const int w = 40, h = 40;
    const auto row = static_cast<std::size_t>(dibRowBytes(w));
    std::vector<u8> mask(row * h, 255), pixels(row * h, 255);
    for (int y = 5; y < 35; ++y)
        for (int x = 5; x < 35; ++x) {
            u8* m = mask.data() + row * y + 3 * x;
            m[0] = m[1] = m[2] = 0;
            u8* p = pixels.data() + row * y + 3 * x;
            p[0] = 0x40, p[1] = 0x80, p[2] = 0xC0;
        }
    ctx->strokeWidth = 20;
    std::vector<u8> hundred = pixels, huge = pixels;
    ProcessPixelColours(*ctx, 100, 1, 20, w, h, mask, hundred);
    ProcessPixelColours(*ctx, 32767, 1, 20, w, h, mask, huge);
    EXPECT_NE(hundred, pixels);
    EXPECT_EQ(huge, hundred);
}

}  // namespace
}  // namespace rpt::engine::render::testing
