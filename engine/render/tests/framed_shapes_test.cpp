// Framed boxes and circles drawn through the page walk onto a DC over an image at 96 dpi (15
// twips a pixel): which shade each part of the frame takes, the rounded outlines, and the cache.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "canvas_fixture.h"
#include "engine/render/colour.h"
#include "engine/render/effect_params.h"
#include "engine/render/page_walk.h"
#include "engine/render/render_cache.h"
#include "engine/render/shade.h"
#include "engine/services.h"
#include "platform/gdi.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;

constexpr ColorRef kFill = 0x4080C0;  // red 0xC0, green 0x80, blue 0x40
constexpr int kDepth = 20;
constexpr i16 k20Px = 530, k30Px = 795;  // frame widths: mmtopx gives 20 and 30 pixels at 96 dpi

// The fill colour with its lightness replaced, as the frame shades it.
QRgb relit(int lightness) {
    int h = 0, l = 0, s = 0, r = 0, g = 0, b = 0;
    RGBtoHLS(0xC0, 0x80, 0x40, h, l, s);
    HLStoRGB(h, std::clamp(lightness, 0, 255), s, r, g, b);
    return qRgb(std::min(r, 255), std::min(g, 255), std::min(b, 255)) & 0xFFFFFF;
}
const int kLevel = m_intfunGetLuminance(0xC0, 0x80, 0x40);
// A surface facing `angle` (0 up, 90 right) lit from the upper left.
QRgb lit(int angle, int depth = kDepth) { return relit(m_intfunShadeLit(-6, angle, kLevel, depth)); }
QRgb flat() { return relit(m_intfunShadeFlat(kLevel)); }

class FramedShapesTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        ctx->deviceDpi = ctx->lineWidthDpi = 96;
        canvas(200, 200);
    }
    // A solid framed shape at (20, 20) pixels, w x h.
    template <typename Record>
    i32 shape(int kind, int w, int h, u8 style, i16 frame, i16 flatWidth = 0, int corners = 0, u8 depth = kDepth) {
        const i32 i = record(kind);
        Record& r = *reinterpret_cast<Record*>(at(kind, i));
        r.x = r.y = 300;
        r.width = w * 15, r.height = h * 15;
        r.lineWidth = 1;
        r.fill = 1;
        r.backMode = kOpaque;
        r.foreColor = static_cast<i32>(kFill);
        r.ext.frameStyle = style;
        r.ext.frameSize1 = frame;
        r.ext.frameSize2 = flatWidth;
        r.ext.depth3d = depth;
        if constexpr (std::is_same_v<Record, Box2Record>) r.roundCorners = static_cast<i16>(corners);
        seq(kind, i);
        return i;
    }
    i32 box(int w, int h, u8 style, i16 frame, i16 flatWidth = 0, int corners = 0, u8 depth = kDepth) {
        return shape<Box2Record>(kKindBox2, w, h, style, frame, flatWidth, corners, depth);
    }
    const QImage& draw() {
        drawAllObjects(*ctx);
        gdi::flush(ctx->targetDc);
        return images.back();
    }
    void fresh() {
        page().records[kKindBox2].clear();
        page().records[kKindCircle2].clear();
        page().records[kKindSeq].clear();
        RenderCacheFreePage(*ctx);
        canvas(200, 200);
    }
    // A pixel of the shape's image, from its top-left corner.
    QRgb px(int x, int y) { return images.back().pixel(20 + x, 20 + y) & 0xFFFFFF; }
};

TEST_F(FramedShapesTest, RaisedAndSunkenFramesShadeTheirEdgesOppositeWays) {
    struct Case {
        u8 style;
        QRgb top, bottom, left, right;
    };
    const Case cases[] = {{1, lit(0), lit(180), lit(270), lit(90)}, {2, lit(180), lit(0), lit(90), lit(270)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        fresh();
        box(120, 100, c.style, k20Px);
        draw();
        EXPECT_EQ(px(60, 5), c.top);
        EXPECT_EQ(px(60, 95), c.bottom);
        EXPECT_EQ(px(5, 50), c.left);
        EXPECT_EQ(px(115, 50), c.right);
        EXPECT_EQ(px(60, 50), flat());
        EXPECT_EQ(images.back().pixel(15, 60) & 0xFFFFFF, 0xFFFFFFu);  // outside the box
        // A plain rectangle is put without a mask.
        ASSERT_EQ(ctx->renderCache.size(), 1u);
        EXPECT_EQ(ctx->renderCache[0].renderKind, kRenderShapeImage);
        EXPECT_TRUE(ctx->renderCache[0].mask.empty());
    }
    EXPECT_NE(lit(0), lit(180));
}

TEST_F(FramedShapesTest, SplitFramesDivideAtHalfOrAroundTheirFlatBand) {
    struct Case {
        u8 style;
        i16 flatWidth;
        int y;  // from the top edge, in the top band
        QRgb expected;
    };
    const Case cases[] = {
        // Without a flat band the parts meet at B / 2 = 10.
        {3, 0, 3, lit(0)}, {3, 0, 10, lit(0)}, {3, 0, 11, lit(180)}, {3, 0, 18, lit(180)},
        {4, 0, 3, lit(180)}, {4, 0, 15, lit(0)},
        // A flat band wider than B - 2 is held to 18: outer up to 1, flat to 18, inner from 19.
        {3, 2000, 1, lit(0)}, {3, 2000, 2, flat()}, {3, 2000, 18, flat()}, {3, 2000, 19, lit(180)},
        {4, 2000, 1, lit(180)}, {4, 2000, 10, flat()}, {4, 2000, 20, lit(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.style} << " flat " << c.flatWidth << " y " << c.y);
        fresh();
        box(120, 100, c.style, k20Px, c.flatWidth);
        draw();
        EXPECT_EQ(px(60, c.y), c.expected);
    }
}

TEST_F(FramedShapesTest, ARoundedCornerIsAQuarterCurveOfTheFrameWidthPutThroughAMask) {
    box(120, 100, 1, k20Px, 0, 1);
    draw();
    EXPECT_EQ(px(1, 1), 0xFFFFFFu);   // outside the curve from (0, 20) to (20, 0)
    EXPECT_EQ(px(3, 3), 0xFFFFFFu);
    EXPECT_NE(px(9, 9), 0xFFFFFFu);   // inside it
    EXPECT_EQ(px(10, 20), lit(264));  // the corner's own shade: straight left of its centre, 270 - 6
    EXPECT_EQ(px(118, 1), lit(0));    // the other corners stay square
    ASSERT_EQ(ctx->renderCache.size(), 1u);
    EXPECT_EQ(ctx->renderCache[0].renderKind, kRenderMasked);
    EXPECT_FALSE(ctx->renderCache[0].mask.empty());
}

TEST_F(FramedShapesTest, AFrameWiderThanHalfTheBoxLimitsTheCurveButNotTheShading) {
    box(100, 40, 1, k30Px, 0, 1);
    draw();
    // The curve's radius is half the height (19 pixels): (7, 7) lies inside it, which a radius of
    // 30 would have cut away.
    EXPECT_NE(px(7, 7), 0xFFFFFFu);
    EXPECT_EQ(px(2, 2), 0xFFFFFFu);
    // With B = 30, (50, 25) is in the top band; a frame of 20 would have put it in the bottom one.
    EXPECT_EQ(px(50, 25), lit(0));
}

TEST_F(FramedShapesTest, ACircleShadesItsRimAroundAFlatFace) {
    struct Case {
        u8 style;
        QRgb left, right;
    };
    // Straight left of the centre the rim faces 270 degrees, right 90; style 2 turns the light by 174.
    const Case cases[] = {{1, lit(264), lit(84)}, {2, lit(84), lit(264)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        fresh();
        shape<Circle2Record>(kKindCircle2, 120, 100, c.style, k20Px);
        draw();
        const int cy = 101 / 2;  // the image is one pixel taller than the record's box
        EXPECT_EQ(px(3, cy), c.left);
        EXPECT_EQ(px(117, cy), c.right);
        EXPECT_EQ(px(60, 50), flat());
        EXPECT_EQ(px(2, 2), 0xFFFFFFu);  // outside the ellipse
        ASSERT_EQ(ctx->renderCache.size(), 1u);
        EXPECT_EQ(ctx->renderCache[0].renderKind, kRenderMasked);
    }
}

TEST_F(FramedShapesTest, FormFileValuesOutsideTheDialogsRangesAreBounded) {
    // A style above 4 draws the filled shape without a frame.
    box(120, 100, 9, k20Px);
    draw();
    for (int y : {2, 50, 97}) EXPECT_EQ(px(60, y), rgbOf(kFill) & 0xFFFFFF) << y;
    // A depth above 50 shades as 50.
    fresh();
    box(120, 100, 1, k20Px, 0, 0, 200);
    draw();
    EXPECT_EQ(px(60, 5), lit(0, 50));
    EXPECT_EQ(px(60, 95), lit(180, 50));
    // A negative frame width or a huge one draws without a fault.
    for (i16 frame : {i16{-500}, i16{32767}}) {
        fresh();
        box(120, 100, 3, frame, 32767, 15);
        draw();
    }
}

TEST_F(FramedShapesTest, TheSecondDrawComesFromTheCacheAndFastPrintDrawsThePlainShape) {
    box(120, 100, 3, k20Px, 100, 9);
    shape<Circle2Record>(kKindCircle2, 60, 60, 4, k20Px);
    const QImage once = draw().copy();
    EXPECT_EQ(ctx->effectRenders, 2);
    canvas(200, 200);
    for (RenderCacheEntry& e : ctx->renderCache) e.targetDc = ctx->targetDc;
    EXPECT_EQ(draw(), once);
    EXPECT_EQ(ctx->effectRenders, 2);

    canvas(200, 200);
    ctx->fastPrint = 1;
    RenderCacheFreePage(*ctx);
    draw();
    EXPECT_EQ(ctx->effectRenders, 2);
    EXPECT_EQ(px(60, 5), rgbOf(kFill) & 0xFFFFFF);  // the plain fill, no frame
}

}  // namespace
}  // namespace rpt::engine::render::testing
