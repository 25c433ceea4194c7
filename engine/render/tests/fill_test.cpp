// Fill codes made into brushes and painted on the platform's device (DCs over images): the pattern
// tiles, colour roles, black-on-white mode, fast print simplification and the brush cache.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/fill.h"
#include "canvas_fixture.h"
#include "platform/gdi.h"
#include "recording_surface.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr ColorRef kRed = 0x0000FF, kYellow = 0x00FFFF, kWhite = 0xFFFFFF, kBlack = 0x000000;

class FillTest : public CanvasFixture {
protected:
    std::array<u8, kExtBlockBytes> ext{};
};

TEST_F(FillTest, PatternTilesReadBackAsTheirRowsInForeAndBackColour) {
    for (int fill = kFirstPatternFill; fill <= kFillLastPattern; ++fill) {
        const Handle dc = canvas(16, 16);
        const Handle brush = m_intfunCreateFillBrush(*ctx, dc, ext.data(), fill, kRed, kYellow, 0, 0, 15, 15, 0, 96, 100);
        const QImage& img = paint(dc, brush, 0, 0, 15, 15);
        const PatternBitmap* rows = patternBitmapData(fill);
        ASSERT_NE(rows, nullptr);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool one = (rows->rows[2 * (y % 8)] >> (7 - x % 8)) & 1;
                ASSERT_EQ(img.pixel(x, y), rgbOf(one ? kYellow : kRed)) << fill << " at " << x << "," << y;
            }
    }
    // The rows themselves, as the fill table gives them.
    EXPECT_EQ(patternBitmapData(12)->rows[0], 0xC0);
    EXPECT_EQ(patternBitmapData(37)->rows[2], 0xAA);
    EXPECT_EQ(patternBitmapData(39)->rows[14], 0xFF);
    EXPECT_EQ(patternBitmapData(12)->rows[1], 0);  // pad byte
    EXPECT_EQ(patternBitmapData(11), nullptr);
    EXPECT_EQ(patternBitmapData(40), nullptr);
}

TEST_F(FillTest, PatternsStartAtTheObjectsCorner) {
    const Handle dc = canvas(24, 24);
    const Handle brush = m_intfunCreateFillBrush(*ctx, dc, ext.data(), 17, kBlack, kWhite, 5, 3, 20, 20, 0, 96, 100);
    const QImage& img = paint(dc, brush, 5, 3, 20, 20);
    // Fill 17's top row is 00: black from the object's top-left; its second row FE ends in white.
    EXPECT_EQ(img.pixel(5, 3), rgbOf(kBlack));
    EXPECT_EQ(img.pixel(12, 3), rgbOf(kBlack));
    EXPECT_EQ(img.pixel(11, 4), rgbOf(kWhite));
    EXPECT_EQ(img.pixel(12, 4), rgbOf(kBlack));
    EXPECT_EQ(img.pixel(5, 11), rgbOf(kBlack));
}

TEST_F(FillTest, PlainCodesPaintTheirColours) {
    struct Case {
        int fill;
        QRgb at00;
    } cases[] = {
        {1, rgbOf(kRed)}, {2, qRgb(64, 64, 64)}, {3, qRgb(128, 128, 128)}, {4, qRgb(192, 192, 192)}, {5, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        const Handle dc = canvas(8, 8);
        images.back().fill(Qt::blue);
        const QImage& img = paint(dc, CreateFillBrush(*ctx, dc, c.fill, kRed, kYellow), 0, 0, 7, 7);
        EXPECT_EQ(img.pixel(3, 3), c.at00) << c.fill;
    }
    // Fill 0 is the null brush: nothing is painted.
    const Handle dc = canvas(8, 8);
    images.back().fill(Qt::blue);
    EXPECT_EQ(paint(dc, CreateFillBrush(*ctx, dc, 0, kRed, kYellow), 0, 0, 7, 7).pixel(3, 3), qRgb(0, 0, 255));
}

TEST_F(FillTest, WhiteFillLeavesTheTextColourWhiteAndOthersTheForeColour) {
    struct Case {
        int fill;
        ColorRef text;
        bool brush;
    } cases[] = {{5, kWhite, true}, {1, kRed, true}, {7, kRed, true}, {40, kRed, false}, {100, kRed, false}, {-3, kRed, false}};
    for (const Case& c : cases) {
        const Handle dc = canvas(4, 4);
        gdi::setTextColor(dc, 0x123456);
        const Handle brush = CreateFillBrush(*ctx, dc, c.fill, kRed, kYellow);
        EXPECT_EQ(brush != 0, c.brush) << c.fill;
        EXPECT_EQ(gdi::setTextColor(dc, 0), c.text) << c.fill;
        if (brush) gdi::deleteObject(brush);
    }
}

TEST_F(FillTest, BlackOnWhiteBlackensAHatchNotAGradient) {
    ctx->header.colorFlag = 0;
    ext[kExtGradientCount] = 2;
    ext[kExtVariant] = 1;
    storeLE<i32>(ext.data() + kExtGradientColor1, static_cast<i32>(kRed));
    storeLE<i32>(ext.data() + kExtGradientColor2, static_cast<i32>(kYellow));
    // Hatch 8, horizontal lines every 8 rows from the origin: red on yellow drawn black on white.
    Handle dc = canvas(16, 16);
    const QImage& hatch = paint(dc, m_intfunCreateFillBrush(*ctx, dc, ext.data(), 8, kRed, kYellow, 0, 0, 15, 15, 0, 96, 100), 0, 0, 15, 15);
    int black = 0, white = 0, other = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = hatch.pixel(x, y);
            (p == rgbOf(kBlack) ? black : p == rgbOf(kWhite) ? white : other)++;
        }
    EXPECT_EQ(other, 0);
    EXPECT_EQ(black, 32);  // two lines of 16
    EXPECT_EQ(white, 16 * 14);
    // Gradient 101 variant 1 of the same record: red at the top, yellow at the bottom.
    dc = canvas(16, 16);
    const QImage& grad = paint(dc, m_intfunCreateFillBrush(*ctx, dc, ext.data(), 101, kRed, kYellow, 0, 0, 15, 15, 0, 96, 100), 0, 0, 15, 15);
    EXPECT_EQ(grad.pixel(7, 0), rgbOf(kRed));
    EXPECT_EQ(grad.pixel(7, 15), rgbOf(kYellow));
}

TEST_F(FillTest, FastPrintDrawsTheSimplifiedFill) {
    struct Case {
        int fill, simple;
    } table[] = {{0, 0}, {40, 40}, {100, 100}, {101, 11}, {107, 11}, {150, 11}, {201, 11}, {213, 7}, {215, 7},
                 {217, 7}, {214, 6}, {216, 6}, {218, 6}, {219, 9}, {221, 9}, {223, 9}, {220, 8}, {222, 8},
                 {224, 8}, {236, 10}, {238, 10}, {243, 10}, {244, 10}, {237, 11}, {301, 11}, {400, 11}, {-7, -7}};
    for (const auto& c : table) EXPECT_EQ(m_intfunSimplifyPattern(c.fill), c.simple) << c.fill;

    // Code 215 in fast print paints exactly what hatch 7 paints; a gradient what hatch 11 paints.
    auto draw = [&](int fill) {
        const Handle dc = canvas(16, 16);
        return paint(dc, m_intfunCreateFillBrush(*ctx, dc, ext.data(), fill, kRed, kYellow, 0, 0, 15, 15, 0, 96, 100), 0, 0, 15, 15).copy();
    };
    const QImage hatch7 = draw(7), hatch11 = draw(11);
    ctx->fastPrint = 1;
    EXPECT_EQ(draw(215), hatch7);
    EXPECT_EQ(draw(103), hatch11);
    EXPECT_NE(hatch7, hatch11);
    const Handle dc = canvas(4, 4);
    EXPECT_EQ(m_intfunCreateFillBrush(*ctx, dc, ext.data(), 40, kRed, kYellow, 0, 0, 3, 3, 0, 96, 100), 0);
}

TEST_F(FillTest, CodesWithoutAFillGiveNoBrush) {
    const Handle dc = canvas(4, 4);
    ext[kExtGradientCount] = 1;
    ext[kExtShade] = 50;
    ext[kExtVariant] = 1;
    for (int fill : {40, 77, 100, 108, 150, 200, 249, 275, 300, 341, 1000, 32767, -1, -32768}) {
        EXPECT_EQ(m_intfunCreateFillBrush(*ctx, dc, ext.data(), fill, kRed, kYellow, 0, 0, 3, 3, 0, 96, 100), 0) << fill;
        EXPECT_EQ(m_intfunCreateFillBrush(*ctx, dc, ext.data(), fill, kRed, kYellow, 0, 0, 3, 3, 1, 96, 100), 0) << fill;
    }
}

// The cache on a recording surface: brushes made are counted, not painted.
class FillCacheTest : public PageFixture {
protected:
    RecordingSurface device;
    SurfaceOverride use{device};
    std::array<u8, kExtBlockBytes> ext{};

    void SetUp() override {
        PageFixture::SetUp();
        ctx->outputKind = kOutputScreen;
        ctx->targetDc = ctx->canvasDc = 7;
        ctx->header.colorFlag = 1;
        ctx->attrs = DrawAttrCache{};  // as at the start of a page draw
        ctx->fillCache = FillBrushCache{};
    }
    Handle brush(int fill, ColorRef fore, ColorRef back, int useCache = 1) {
        return m_intfunCreateFillBrush(*ctx, 7, ext.data(), fill, fore, back, 0, 0, 9, 9, useCache, 96, 100);
    }
    // What a drawer records after drawing with the brush.
    void drawn(ColorRef fore) { ctx->attrs.textColor = static_cast<i32>(fore); }
    std::size_t made() const { return device.named("createBrush").size(); }
};

TEST_F(FillCacheTest, AnUnchangedPlainFillMakesNoNewBrush) {
    // Right after the page's reset only fill 0 in black on white hits.
    EXPECT_EQ(brush(0, 0x000000, 0xFFFFFF), 0);
    EXPECT_TRUE(device.named("textcolor").empty());
    EXPECT_NE(brush(1, 0x0000FF, 0xFFFFFF), 0);  // miss
    drawn(0x0000FF);
    const std::size_t before = made();
    EXPECT_EQ(brush(1, 0x0000FF, 0xFFFFFF), 0);  // hit: the DC keeps the brush
    EXPECT_EQ(made(), before);

    // Each differing value misses.
    EXPECT_NE(brush(1, 0x0000FF, 0x00FF00), 0);  // back colour
    drawn(0x0000FF);
    EXPECT_NE(brush(6, 0x0000FF, 0x00FF00), 0);  // fill code
    drawn(0x0000FF);
    EXPECT_EQ(brush(6, 0x0000FF, 0x00FF00), 0);
    ctx->attrs.textColor = 0;                    // the text colour changed since
    EXPECT_NE(brush(6, 0x0000FF, 0x00FF00), 0);
    drawn(0x0000FF);
    for (int byte : {kExtGradientCount, kExtShade, kExtVariant, kExtTextureHue, kExtTextureLightness,
                     kExtTextureSaturation, kExtGradientColor1 + 1, kExtGradientColor2 + 3}) {
        ext[static_cast<std::size_t>(byte)] ^= 0x11;
        EXPECT_NE(brush(6, 0x0000FF, 0x00FF00), 0) << byte;
        EXPECT_EQ(brush(6, 0x0000FF, 0x00FF00), 0) << byte;
    }
    // Bytes the fill does not read leave the cache alone.
    ext[3] = 1;
    ext[30] = 9;
    EXPECT_EQ(brush(6, 0x0000FF, 0x00FF00), 0);
    // Without the cache flag a brush is always made.
    EXPECT_NE(brush(6, 0x0000FF, 0x00FF00, 0), 0);
}

TEST_F(FillCacheTest, ThePrinterGetsANewBrushEveryTime) {
    ctx->outputKind = kOutputPrinter;
    ctx->fastPrint = 1;  // the printer itself, no back buffer
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(brush(1, 0x0000FF, 0xFFFFFF), 0);
        drawn(0x0000FF);
    }
    EXPECT_EQ(made(), 3u);
}

TEST_F(FillCacheTest, TheCacheComparesTheRecordsColoursNotTheDrawnOnes) {
    // Black on white: a red fill is drawn black, but the cache keeps red.
    ctx->header.colorFlag = 0;
    EXPECT_NE(brush(1, 0x0000FF, 0x00FFFF), 0);
    EXPECT_EQ(ctx->attrs.brushColor, 0x0000FF);
    EXPECT_EQ(ctx->attrs.bkColor, 0x00FFFF);
    EXPECT_EQ(device.named("bkcolor").back(), "bkcolor 7 16777215");
    drawn(0x0000FF);
    EXPECT_EQ(brush(1, 0x0000FF, 0x00FFFF), 0);
}

}  // namespace
}  // namespace rpt::engine::render::testing
