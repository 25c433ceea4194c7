// The layout grid and the rulers on canvases of the platform's device, and the calls they make
// on a recording surface where positions and counts matter.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "engine/context_table.h"
#include "engine/render/grid_rulers.h"
#include "recording_surface.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr ColorRef kGridColour = 0xC0C0C0;
const QRgb kFace = qRgb(240, 240, 240);

class GridRulersTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        ctx->gridColor = static_cast<i32>(kGridColour);
        ctx->header.version = kVersionPage;
    }
    i32* settings() { return page().block.info.settings; }
    void pageForm(i32 width, i32 height, i32 pitchX, i32 pitchY, i32 indexX = 1, i32 indexY = 1) {
        settings()[kSetDrawWidth] = width, settings()[kSetDrawHeight] = height;
        settings()[kSetGridPitchX] = pitchX, settings()[kSetGridPitchY] = pitchY;
        settings()[kSetGridWidthIndex] = indexX, settings()[kSetGridHeightIndex] = indexY;
    }
    // Columns of row y whose colour is not white.
    std::vector<int> inkedColumns(int y) {
        gdi::flush(ctx->targetDc);
        std::vector<int> out;
        const QImage& img = images.back();
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) out.push_back(x);
        return out;
    }
    // Ruler DCs over images of their own.
    Handle rulerCanvas(int w, int h, QColor colour = Qt::red) {
        rulerImages.emplace_back(w, h, QImage::Format_RGB32);
        rulerImages.back().fill(colour);
        const Handle dc = gdi::createImageDC(&rulerImages.back(), 96);
        dcs.push_back(dc);
        return dc;
    }
    QImage& ruler(std::size_t i) {
        for (Handle dc : dcs) gdi::flush(dc);
        return rulerImages[i];
    }
    std::deque<QImage> rulerImages;
};

// At 1440 dpi a pixel is a twip: the lines of pitch 56693 lie at n x 56693 / 100, not at sums of
// a rounded step (566, 1132, 1698 ...), and the closing line at the form's width.
TEST_F(GridRulersTest, GridLinesLieAtWholeMultiplesOfThePitch) {
    ctx->dpi = 1440;
    canvas(2000, 300);
    ctx->pictureWidth = 2000, ctx->pictureHeight = 300;
    pageForm(1800, 200, 56693, 56693);
    ASSERT_EQ(DrawLayoutGrid(*ctx, 0), 0);
    EXPECT_EQ(inkedColumns(100), (std::vector<int>{0, 566, 1133, 1700, 1800}));
    // Horizontal lines at 0 and the closing one at 200, from X(0) to X(width) only.
    gdi::flush(ctx->targetDc);
    EXPECT_EQ(images.back().pixel(300, 0), rgbOf(kGridColour));
    EXPECT_EQ(images.back().pixel(300, 200), rgbOf(kGridColour));
    EXPECT_EQ(images.back().pixel(1850, 200) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(images.back().pixel(300, 100) & 0xFFFFFF, 0xFFFFFFu);
}

// A width that is a whole number of pitches: the loop stops before it and the closing line is
// drawn once.
TEST_F(GridRulersTest, AWidthOfWholePitchesGetsOneClosingLine) {
    RecordingSurface rec;
    SurfaceOverride use(rec);
    ctx->dpi = 1440;
    ctx->targetDc = 7;
    ctx->pictureWidth = 5000, ctx->pictureHeight = 5000;
    pageForm(1500, 1000, 50000, 50000);
    ASSERT_EQ(DrawLayoutGrid(*ctx, 0), 0);
    std::vector<std::string> starts;
    for (const std::string& c : rec.named("moveto")) starts.push_back(c.substr(c.rfind(' ') + 1));
    // Verticals at 0, 500 and 1000, the closing one at 1500; horizontals at 0 and 500, closing at 1000.
    EXPECT_EQ(starts, (std::vector<std::string>{"0,0", "500,0", "1000,0", "1500,0", "0,0", "0,500", "0,1000"}));
}

// On the canvas the lines stop at the picture and take the grid colour; printed they are black
// and run the whole form.
TEST_F(GridRulersTest, PrintedGridIsBlackAndNotHeldToTheCanvas) {
    {
        RecordingSurface rec;
        SurfaceOverride use(rec);
        ctx->dpi = 1440;
        ctx->targetDc = 7;
        ctx->pictureWidth = 400, ctx->pictureHeight = 300;
        pageForm(1000, 800, 50000, 50000);
        ASSERT_EQ(DrawLayoutGrid(*ctx, 0), 0);
        EXPECT_EQ(rec.named("lineto").front(), "lineto 7 0,300");
        EXPECT_EQ(rec.named("lineto").back(), "lineto 7 400,800");
        rec.calls.clear();
        ASSERT_EQ(DrawLayoutGrid(*ctx, kGridPrinting), 0);
        EXPECT_EQ(rec.named("lineto").front(), "lineto 7 0,800");
        EXPECT_EQ(rec.named("lineto").back(), "lineto 7 1000,800");
    }
    const Handle dc = canvas(100, 100);
    ctx->dpi = 96;
    pageForm(1200, 1200, 50000, 50000);
    ASSERT_EQ(DrawLayoutGrid(*ctx, kGridPrinting), 0);
    gdi::flush(dc);
    EXPECT_EQ(images.back().pixel(0, 50) & 0xFFFFFF, 0u);
    EXPECT_EQ(images.back().pixel(80, 50) & 0xFFFFFF, 0u);
}

// A label page outside report printing: the grid covers the label, the rulers the label and both
// margins. In report printing the form area counts.
TEST_F(GridRulersTest, LabelPagesGridTheLabelAndRuleItsMargins) {
    pageForm(3000, 3000, 50000, 50000);
    page().block.info.labelLayout = 1;
    page().block.info.labelWidth = 1000, page().block.info.labelHeight = 600;
    settings()[kSetDrawMarginX] = 200, settings()[kSetDrawMarginY] = 300;
    GridExtent g;
    ASSERT_TRUE(gridExtent(*ctx, g));
    EXPECT_EQ((std::vector<i32>{g.gridWidth, g.gridHeight, g.rulerWidth, g.rulerHeight}),
              (std::vector<i32>{1000, 600, 1400, 1200}));
    ctx->printing = 1;
    ASSERT_TRUE(gridExtent(*ctx, g));
    EXPECT_EQ((std::vector<i32>{g.gridWidth, g.gridHeight, g.rulerWidth, g.rulerHeight}),
              (std::vector<i32>{3000, 3000, 3000, 3000}));
    // A section form: the header's width and pitches, the section's height.
    ctx->header.version = kVersionSection;
    ctx->header.pageSettings[kSetDrawWidth] = 9000;
    ctx->header.pageSettings[kSetGridPitchX] = 28800;
    ASSERT_TRUE(gridExtent(*ctx, g));
    EXPECT_EQ((std::vector<i32>{g.gridWidth, g.gridHeight, g.rulerWidth, g.rulerHeight, g.pitchX}),
              (std::vector<i32>{9000, 600, 9000, 600, 28800}));

    RecordingSurface rec;
    SurfaceOverride use(rec);
    ctx->header.version = kVersionPage;
    ctx->printing = 0;
    ctx->dpi = 1440;
    ctx->targetDc = 7;
    ctx->pictureWidth = ctx->pictureHeight = 5000;
    ASSERT_EQ(DrawLayoutGrid(*ctx, 0), 0);
    EXPECT_EQ(rec.named("lineto").back(), "lineto 7 1000,600");
}

// Numbers by the grid index, zero included: every fifth millimetre step counts tens (index 1), every
// tenth character step counts characters (index 4). The vertical ruler labels likewise.
TEST_F(GridRulersTest, RulerNumbersFollowTheGridIndex) {
    struct Case {
        i32 pitch, index;
        std::vector<std::string> horizontal;
    };
    const Case cases[] = {
        {56693, 1, {"0", "50", "100", "150"}},
        {28346, 2, {"0", "25", "50", "75", "100", "125", "150", "175"}},  // 5 mm steps, every fifth labelled
        {28800, 4, {"0", "10", "20", "30"}},
    };
    for (const Case& k : cases) {
        RecordingSurface rec;
        rec.deviceExtent = 1000;  // the rulers' surfaces are longer than the picture
        SurfaceOverride use(rec);
        ctx->dpi = 96;
        ctx->hRulerDc = 11, ctx->vRulerDc = 12;
        ctx->rulerThickness = 300;
        ctx->pictureWidth = 10000, ctx->pictureHeight = 10000;  // 666 pixels
        pageForm(20000, 20000, k.pitch, k.pitch, k.index, k.index);
        ASSERT_EQ(DrawHruler(*ctx, 15), 0);
        ASSERT_EQ(DrawVruler(*ctx, 15), 0);
        std::vector<std::string> h, v;
        for (const std::string& c : rec.named("text")) {
            const std::string text = c.substr(c.rfind(' ') + 1);
            (c.rfind("text 11 ", 0) == 0 ? h : v).push_back(text);
        }
        EXPECT_EQ(h, k.horizontal) << k.index;
        EXPECT_EQ(v, k.horizontal) << k.index;
    }
    // Ten pitches of less than 22 pixels leave the horizontal numbers out; 13 pixels still show
    // the vertical ones.
    RecordingSurface rec;
    rec.deviceExtent = 1000;
    SurfaceOverride use(rec);
    ctx->zoom = 50;
    pageForm(20000, 20000, 5669, 5669, 3, 3);  // ten 1 mm steps: 18 pixels at half size
    ASSERT_EQ(DrawHruler(*ctx, 15), 0);
    EXPECT_TRUE(rec.named("text").empty());
    ASSERT_EQ(DrawVruler(*ctx, 15), 0);
    EXPECT_FALSE(rec.named("text").empty());
}

// A section far higher than the window: the vertical ruler walks its own surface, not the section
// (at 2147483647 twips it used to write millions of numbers per redraw).
TEST_F(GridRulersTest, ARulerWalksOnlyItsOwnSurface) {
    RecordingSurface rec;
    rec.deviceExtent = 400;
    SurfaceOverride use(rec);
    ctx->dpi = 96;
    ctx->hRulerDc = 11, ctx->vRulerDc = 12;
    ctx->rulerThickness = 300;
    ctx->pictureWidth = ctx->pictureHeight = 6000;  // 400 pixels
    ctx->header.version = kVersionSection;
    ctx->header.pageSettings[kSetDrawWidth] = 6000;
    ctx->header.pageSettings[kSetGridPitchX] = ctx->header.pageSettings[kSetGridPitchY] = 28346;  // 5 mm
    for (const i32 height : {10000000, std::numeric_limits<i32>::max()}) {
        page().block.info.labelHeight = height;
        rec.calls.clear();
        ASSERT_EQ(DrawVruler(*ctx, 15), 0);
        // 400 pixels hold 10.6 cm: a tick every 5 mm and a number every 5 cm, zero included.
        EXPECT_EQ(rec.named("text").size(), 3u);
        EXPECT_LE(rec.named("lineto").size(), 2u * 23 + 4);
        if (HasFailure()) break;  // no second, far longer walk
    }
    // A ruler whose context reports no size (none bound yet): the walk stops at the longest side a
    // surface can have, 32767 pixels, not at the section's 143 million.
    rec.deviceExtent = 0;
    page().block.info.labelHeight = std::numeric_limits<i32>::max();
    rec.calls.clear();
    ASSERT_EQ(DrawVruler(*ctx, 15), 0);
    const std::size_t steps = 32767 * 100 / 1890 + 1;  // 5 mm is 18.9 pixels
    EXPECT_LE(rec.named("text").size(), steps / 10 + 1);
    EXPECT_LE(rec.named("lineto").size(), 2 * steps + 8);  // both passes, the end ticks, the sunken edge
}

// A section damaged to 2147483647 twips wide on the screen: the grid walks no further than the
// longest surface there can be (32767 pixels), not the 143 million pixels of the section.
TEST_F(GridRulersTest, TheScreenGridWalksNoFurtherThanTheLongestSurface) {
    RecordingSurface rec;
    SurfaceOverride use(rec);
    ctx->dpi = 96;
    ctx->targetDc = 13;
    ctx->header.version = kVersionSection;
    ctx->header.pageSettings[kSetDrawWidth] = std::numeric_limits<i32>::max();
    ctx->header.pageSettings[kSetGridPitchX] = ctx->header.pageSettings[kSetGridPitchY] = 28346;  // 5 mm
    page().block.info.labelHeight = 1500;
    ctx->pictureWidth = std::numeric_limits<i32>::max();
    ctx->pictureHeight = 1500;
    ASSERT_EQ(DrawLayoutGrid(*ctx, 0), 0);
    const std::size_t columns = 32767 * 100 / 1890 + 2;  // 5 mm is 18.9 pixels
    EXPECT_GT(rec.named("lineto").size(), columns / 2);    // the grid is drawn
    EXPECT_LE(rec.named("lineto").size(), columns + 10);   // the rows and closing lines are few
}

// Engraved ticks: black, with white one pixel to the right (or below); long at every tenth step.
// A section's horizontal ruler has no tick at 0, its vertical one has. At zoom 20 only the
// background (and a section's sunken edge) shows.
TEST_F(GridRulersTest, RulerTicksAndBackgrounds) {
    ctx->dpi = 96;
    ctx->rulerThickness = 300;  // 20 pixels
    ctx->pictureWidth = 3000, ctx->pictureHeight = 3000;  // 200 pixels
    ctx->hRulerDc = rulerCanvas(220, 25);
    ctx->vRulerDc = rulerCanvas(25, 220);
    pageForm(3000, 3000, 56693, 56693);
    ASSERT_EQ(DrawHruler(*ctx, 15), 0);
    ASSERT_EQ(DrawVruler(*ctx, 15), 0);
    QImage& h = ruler(0);
    // Ticks at 0 (long), 1 cm = 37 pixels (short): 2/10, 7/10 of 20 pixels.
    EXPECT_EQ(h.pixel(0, 13) & 0xFFFFFF, 0u);
    EXPECT_EQ(h.pixel(1, 13) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(h.pixel(37, 3) & 0xFFFFFF, 0u);
    EXPECT_EQ(h.pixel(38, 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(h.pixel(37, 5), kFace);
    EXPECT_EQ(h.pixel(20, 15), kFace);
    EXPECT_EQ(h.pixel(210, 21) & 0xFFFFFF, 0xFF0000u);  // outside (W + 1, T + 1): untouched
    QImage& v = ruler(1);
    EXPECT_EQ(v.pixel(11, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(v.pixel(11, 1) & 0xFFFFFF, 0xFFFFFFu);

    ctx->header.version = kVersionSection;
    ctx->header.pageSettings[kSetDrawWidth] = 3000;
    ctx->header.pageSettings[kSetGridPitchX] = ctx->header.pageSettings[kSetGridPitchY] = 56693;
    page().block.info.labelHeight = 3000;
    ctx->hRulerDc = rulerCanvas(220, 25);
    ctx->vRulerDc = rulerCanvas(25, 220);
    ASSERT_EQ(DrawHruler(*ctx, 15), 0);
    ASSERT_EQ(DrawVruler(*ctx, 15), 0);
    EXPECT_EQ(ruler(2).pixel(0, 5), kFace);                  // no tick at 0
    EXPECT_EQ(ruler(2).pixel(37, 3) & 0xFFFFFF, 0u);         // the next one is there
    EXPECT_EQ(ruler(2).pixel(100, 19) & 0xFFFFFF, 0u);       // black lower edge
    EXPECT_EQ(ruler(2).pixel(100, 18), qRgb(128, 128, 128)); // grey inside it
    EXPECT_EQ(ruler(3).pixel(5, 0) & 0xFFFFFF, 0u);          // the vertical one has its tick at 0

    ctx->zoom = 20;
    ctx->hRulerDc = rulerCanvas(220, 25);
    ASSERT_EQ(DrawHruler(*ctx, 15), 0);
    for (int x = 0; x < 198; ++x)
        for (int y = 0; y < 18; ++y) ASSERT_EQ(ruler(4).pixel(x, y), kFace) << x << "," << y;
    EXPECT_EQ(ruler(4).pixel(100, 19) & 0xFFFFFF, 0u);
}

// The numbers stand on the ruler's face in whatever background mode and colour the DCs were left:
// a ruler drawn on fresh (opaque) DCs looks like one drawn after the mark made them transparent.
TEST_F(GridRulersTest, RulerNumbersNeverBoxThemselvesInTheLeftBackground) {
    ctx->dpi = 96;
    ctx->rulerThickness = 300;
    ctx->pictureWidth = ctx->pictureHeight = 3000;  // 200 pixels: numbers 0 and 50
    pageForm(3000, 3000, 56693, 56693);
    const QRgb leftBackground = qRgb(0, 0, 255);
    for (const int mode : {kOpaque, kTransparent}) {
        ctx->hRulerDc = rulerCanvas(220, 25, Qt::white);
        ctx->vRulerDc = rulerCanvas(25, 220, Qt::white);
        for (const Handle dc : {ctx->hRulerDc, ctx->vRulerDc}) {
            gdi::setBkMode(dc, mode);
            gdi::setBkColor(dc, 0xFF0000);  // blue
        }
        ASSERT_EQ(DrawHruler(*ctx, 15), 0);
        ASSERT_EQ(DrawVruler(*ctx, 15), 0);
        for (const std::size_t i : {rulerImages.size() - 2, rulerImages.size() - 1}) {
            const QImage& img = ruler(i);
            int black = 0, boxed = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    black += (img.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
                    boxed += img.pixel(x, y) == leftBackground ? 1 : 0;
                }
            EXPECT_GT(black, 40) << "mode " << mode << ", ruler " << i;  // ticks and numbers are drawn
            EXPECT_EQ(boxed, 0) << "mode " << mode << ", ruler " << i;
        }
    }
    // Both rulers of both runs alike, pixel for pixel.
    EXPECT_TRUE(ruler(0) == ruler(2));
    EXPECT_TRUE(ruler(1) == ruler(3));
}

// The mouse mark on both rulers, removed again by a second identical call.
TEST_F(GridRulersTest, RulerLineMarksBothRulersAndASecondCallRemovesIt) {
    ctx->dpi = 96;
    ctx->rulerThickness = 300;
    ctx->hRulerDc = rulerCanvas(100, 20, Qt::white);
    ctx->vRulerDc = rulerCanvas(20, 100, Qt::white);
    const QImage h0 = rulerImages[0].copy(), v0 = rulerImages[1].copy();
    const i32 handle = registerContext(std::move(ctx));
    ASSERT_NE(handle, 0);
    EXPECT_EQ(zevDrawRulerLine(handle, 750, 600, 0, 0, 1, 6, 0xFFFFFF, 0), 0);
    EXPECT_EQ(ruler(0).pixel(50, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(ruler(1).pixel(10, 40) & 0xFFFFFF, 0u);
    EXPECT_EQ(zevDrawRulerLine(handle, 750, 600, 0, 0, 1, 6, 0xFFFFFF, 0), 0);
    EXPECT_EQ(ruler(0), h0);
    EXPECT_EQ(ruler(1), v0);
    EXPECT_EQ(zevDrawRulerLine(handle, 750, 600, 0, 77, 1, 6, 0xFFFFFF, 0), 1);
    ctx = unregisterContext(handle);
}

}  // namespace
}  // namespace rpt::engine::render::testing
