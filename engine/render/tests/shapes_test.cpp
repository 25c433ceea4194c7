// Second-generation shapes and arrowheads on a recording device: head geometry, rounded boxes,
// smooth polygons, pens and their cache, culling, the print protocol and damaged records. Every
// expected point below is worked out by hand from the head tables and the pixel mapping.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "engine/render/arrowheads.h"
#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "engine/render/shapes.h"
#include "engine/text/text_fonts.h"
#include "page_fixture.h"
#include "recording_surface.h"

namespace rpt::engine::render::testing {
namespace {

using Calls = std::vector<std::string>;

// Logs the pens made, with their style, width and colour.
class PenRecordingSurface : public RecordingSurface {
public:
    std::vector<std::string> pens;
    Handle createPen(int style, int width, ColorRef c) override {
        pens.push_back("pen " + std::to_string(style) + "," + std::to_string(width) + "," + std::to_string(c));
        return RecordingSurface::createPen(style, width, c);
    }
    Handle extCreatePen(int style, int width, ColorRef c) override {
        pens.push_back("geometric " + std::to_string(style) + "," + std::to_string(width) + "," + std::to_string(c));
        return RecordingSurface::createPen(style & 0xFF, width, c);
    }
};

constexpr Handle kMain = 7;

class ShapesTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ctx->outputKind = kOutputScreen;
        ctx->targetDc = ctx->canvasDc = kMain;
        ctx->referenceDc = 8;
        // One device pixel per twip keeps the expected coordinates readable.
        ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 1440;
        ctx->header.colorFlag = 1;
    }
    // The drawing calls on the main DC, without state and selection lines.
    Calls drawing() const {
        Calls out;
        for (const auto& c : device.on(kMain))
            for (const char* w : {"moveto ", "lineto ", "rect ", "ellipse ", "arc ", "poly ", "path "})
                if (c.rfind(w, 0) == 0) out.push_back(c);
        return out;
    }
    template <typename T>
    void put(int kind, i32 index, std::size_t offset, T v) {
        storeLE<T>(at(kind, index) + offset, v);
    }
    i32 line(i32 x, i32 y, i32 dx, i32 dy, i32 lwidth = 1) {
        const i32 i = record(kKindLine2);
        put<i32>(kKindLine2, i, offsetof(Line2Record, x), x);
        put<i32>(kKindLine2, i, offsetof(Line2Record, y), y);
        put<i32>(kKindLine2, i, offsetof(Line2Record, dx), dx);
        put<i32>(kKindLine2, i, offsetof(Line2Record, dy), dy);
        put<i32>(kKindLine2, i, offsetof(Line2Record, lineWidth), lwidth);
        put<i16>(kKindLine2, i, offsetof(Line2Record, backMode), 1);
        return i;
    }
    void arrows(int kind, i32 i, u8 s1, u8 z1, u8 s2, u8 z2) {
        const std::size_t at = kind == kKindLine2 ? offsetof(Line2Record, startArrowStyle)
                                                  : offsetof(Polygon2Record, startArrowStyle);
        const u8 v[4] = {s1, z1, s2, z2};
        for (int k = 0; k < 4; ++k) put<u8>(kind, i, at + k, v[k]);
    }
    i32 box(i32 x, i32 y, i32 w, i32 h, i32 radius = 0, i16 corners = 0) {
        const i32 i = record(kKindBox2);
        put<i32>(kKindBox2, i, offsetof(Box2Record, x), x);
        put<i32>(kKindBox2, i, offsetof(Box2Record, y), y);
        put<i32>(kKindBox2, i, offsetof(Box2Record, width), w);
        put<i32>(kKindBox2, i, offsetof(Box2Record, height), h);
        put<i32>(kKindBox2, i, offsetof(Box2Record, cornerRadius), radius);
        put<i16>(kKindBox2, i, offsetof(Box2Record, roundCorners), corners);
        put<i32>(kKindBox2, i, offsetof(Box2Record, lineWidth), 1);
        put<i16>(kKindBox2, i, offsetof(Box2Record, backMode), 1);
        return i;
    }
    // A polygon of absolute points spread over its continuation records.
    i32 polygon(const std::vector<Point>& pts, i16 lineKind, i16 closed) {
        const i32 first = record(kKindPolygon2);
        for (std::size_t k = 1; k < (pts.size() + 6) / 7; ++k) record(kKindPolygon2);
        put<i32>(kKindPolygon2, first, offsetof(Polygon2Record, pointCount), static_cast<i32>(pts.size()));
        put<i16>(kKindPolygon2, first, offsetof(Polygon2Record, lineKind), lineKind);
        put<i16>(kKindPolygon2, first, offsetof(Polygon2Record, closed), closed);
        put<i32>(kKindPolygon2, first, offsetof(Polygon2Record, lineWidth), 1);
        put<i16>(kKindPolygon2, first, offsetof(Polygon2Record, backMode), 1);
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const i32 r = first + static_cast<i32>(k / 7);
            const i32 dx = k == 0 ? pts[0].x : pts[k].x - pts[0].x, dy = k == 0 ? pts[0].y : pts[k].y - pts[0].y;
            put<i32>(kKindPolygon2, r, offsetof(Polygon2Record, px) + 4 * (k % 7), dx);
            put<i32>(kKindPolygon2, r, offsetof(Polygon2Record, py) + 4 * (k % 7), dy);
        }
        return first;
    }

    PenRecordingSurface device;
    SurfaceOverride useDevice{device};
};

// ---- Arrowheads ---------------------------------------------------------------------------------

struct HeadCase {
    const char* what;
    std::int64_t x1, y1, x2, y2;  // device pixels
    std::int64_t w96;
    int s1, z1, s2, z2;
    Calls expected;
};

TEST_F(ShapesTest, HeadsAreDrawnAtTheirTableGeometryTurnedAlongTheLine) {
    const HeadCase cases[] = {
        // B = 10, W = 5, E = 0: the triangle (0,0) (-5,10) (5,10) (0,0) turned by 270 degrees;
        // the line starts 9 pixels from the tip.
        {"triangle, left to right", 100, 100, 300, 100, 5, 1, 1, 0, 0,
         {"moveto 7 109,100", "lineto 7 300,100", "poly 7 100,100,110,105,110,95,100,100"}},
        // The same start head on a line from right to left is turned by 90 degrees.
        {"triangle, right to left", 300, 100, 100, 100, 5, 1, 1, 0, 0,
         {"moveto 7 291,100", "lineto 7 100,100", "poly 7 300,100,290,95,290,105,300,100"}},
        // Downwards nothing turns: (0,0) (-5,10) (5,10) as they stand.
        {"triangle, downwards", 50, 50, 50, 250, 5, 1, 1, 0, 0,
         {"moveto 7 50,59", "lineto 7 50,250", "poly 7 50,50,45,60,55,60,50,50"}},
        {"no heads", 10, 20, 30, 40, 5, 0, 1, 0, 1, {"moveto 7 10,20", "lineto 7 30,40"}},
        // w96 = 2: B = 6, E = 1. The start head (0,0) (-2,5) (3,5) (1,0); the end head the same
        // less one in x, turned the other way: one pixel across the line from the start head's
        // mirror image.
        {"parity shifts the end head", 100, 100, 300, 100, 2, 1, 1, 1, 1,
         {"moveto 7 104,100", "lineto 7 296,99", "poly 7 100,100,105,102,105,97,100,99",
          "poly 7 300,99,295,97,295,102,300,100"}},
        // Diamond, size 1, B = 5: L' = 3, v = -2, u = 3, t = 2, (L + 2) odd; centred on the end.
        {"diamond", 50, 50, 50, 250, 0, 4, 1, 0, 0,
         {"moveto 7 50,50", "lineto 7 50,250", "poly 7 50,48,48,50,50,53,52,50,50,48"}},
        // Circles (not turned): S = 12 at w96 5; size 1 spans 12 pixels, size 5 1.5 times that.
        {"circle size 1", 100, 100, 300, 100, 5, 5, 1, 0, 0,
         {"moveto 7 100,100", "lineto 7 300,100", "ellipse 7 94,94,106,106"}},
        {"circle size 5", 100, 100, 300, 100, 5, 5, 5, 0, 0,
         {"moveto 7 100,100", "lineto 7 300,100", "ellipse 7 91,91,109,109"}},
        // Open head at W = 1: c = 0, so both strokes end at the tip; the tip polygon is five
        // points, the line starts one pixel in.
        {"open head meets at the tip", 50, 50, 50, 250, 1, 2, 1, 0, 0,
         {"moveto 7 50,51", "lineto 7 50,250", "moveto 7 47,58", "lineto 7 50,50", "moveto 7 54,58", "lineto 7 50,50",
          "poly 7 50,50,47,58,50,50,54,58,50,50"}},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.what);
        device.calls.clear();
        ArrowLine a;
        a.w96 = c.w96;
        a.startStyle = c.s1, a.startSize = c.z1, a.endStyle = c.s2, a.endSize = c.z2;
        EXPECT_EQ(g_intfunDrawArrowLine(*ctx, kMain, c.x1, c.y1, c.x2, c.y2, a, 0, 1, 1, nullptr, 96, 100), 0);
        EXPECT_EQ(drawing(), c.expected);
    }
}

TEST_F(ShapesTest, OvalHeadsLieAlongOrAcrossTheLineBySize) {
    // Size 4 is oval 1 with x and y swapped: longer along the line (here y) than across.
    for (int size : {2, 4}) {
        ArrowHead h;
        ASSERT_EQ(m_intfunMakeArrowHead(1, 0, kArrowOval, size, 10, 5, 0, h), 14);
        int across = 0, along = 0;
        for (int i = 0; i < 13; ++i) across = std::max(across, std::abs(h.points[i].x)), along = std::max(along, std::abs(h.points[i].y));
        // S = 12: 144 -> 8, 96 -> 5.
        EXPECT_EQ(size == 4 ? along : across, 8) << size;
        EXPECT_EQ(size == 4 ? across : along, 5) << size;
    }
}

TEST_F(ShapesTest, HeadsOutsideTheirTablesStayInBounds) {
    // A style outside 0 to 5 draws no head; a size outside 1 to 9 is drawn as size 1.
    ArrowHead h;
    EXPECT_EQ(m_intfunMakeArrowHead(1, 0, 200, 3, 10, 5, 0, h), 1);
    ArrowHead one, odd;
    for (int style = 1; style <= 5; ++style) {
        m_intfunMakeArrowHead(2, 1, style, 1, 10, 5, 0, one);
        for (int size : {0, 10, 255, -7}) {
            m_intfunMakeArrowHead(2, 1, style, size, 10, 5, 0, odd);
            ASSERT_EQ(odd.count, one.count) << style << " " << size;
            for (int i = 0; i < one.count; ++i) EXPECT_EQ(odd.points[i].x, one.points[i].x);
        }
    }
    // Enormous widths keep every point an int.
    const ArrowMetrics m = arrowMetrics(std::int64_t{1} << 40, 2400, 400);
    for (int style = 1; style <= 5; ++style)
        for (int size = 1; size <= 9; ++size) EXPECT_GT(m_intfunMakeArrowHead(1, 2, style, size, m.base, m.width, m.parity, h), 0);
}

TEST_F(ShapesTest, TheLineAngleFollowsTheQuadrants) {
    EXPECT_DOUBLE_EQ(m_dblfunGetLineAngle(0, 0, 5, 0), 0);
    EXPECT_DOUBLE_EQ(m_dblfunGetLineAngle(0, 0, -5, 0), 180);
    EXPECT_DOUBLE_EQ(m_dblfunGetLineAngle(0, 0, 0, 5), 90);
    EXPECT_DOUBLE_EQ(m_dblfunGetLineAngle(0, 0, 0, -5), 270);
    EXPECT_DOUBLE_EQ(m_dblfunGetLineAngle(0, 0, 0, 0), 0);
    EXPECT_NEAR(m_dblfunGetLineAngle(0, 0, -1, -1), 225, 1e-4);
    EXPECT_NEAR(m_dblfunGetLineAngle(0, 0, 1, -1), 315, 1e-4);
    EXPECT_EQ(m_intfunRoundHalfAway(2.5), 3);
    EXPECT_EQ(m_intfunRoundHalfAway(-2.5), -3);
    EXPECT_EQ(m_intfunRoundHalfAway(-2.4), -2);
}

// ---- Boxes ----------------------------------------------------------------------------------------

TEST_F(ShapesTest, RoundedBoxesPutTheirControlPointsAtHalfTheRadius) {
    // 1000 x 400 twips, radius 2000: r = tp2mm(200) = 352; R = 352 x 1000 / (2540000 / 1440) = 199.
    box(100, 100, 1000, 400, 2000, 15);
    ASSERT_EQ(DrawBox2(*ctx, 0), 0);
    const Calls expected = {
        "path 7 0",
        "moveto 7 100,299",
        "lineto 7 100,301", "poly 7 100,401,199,500,299,500",
        "lineto 7 901,500", "poly 7 1001,500,1100,401,1100,301",
        "lineto 7 1100,299", "poly 7 1100,199,1001,100,901,100",
        "lineto 7 299,100", "poly 7 199,100,100,199,100,299",
        "path 7 1", "path 7 2"};
    EXPECT_EQ(drawing(), expected);
}

TEST_F(ShapesTest, OnlyTheCornersWithTheirBitSetAreRounded) {
    box(100, 100, 1000, 400, 2000, 8);  // bottom right only
    ASSERT_EQ(DrawBox2(*ctx, 0), 0);
    const Calls expected = {"path 7 0", "moveto 7 100,100", "lineto 7 100,500", "lineto 7 901,500",
                            "poly 7 1001,500,1100,401,1100,301", "lineto 7 1100,100", "lineto 7 100,100",
                            "path 7 1", "path 7 2"};
    EXPECT_EQ(drawing(), expected);
}

TEST_F(ShapesTest, WithoutRadiusOrCornerBitsABoxIsARectangleOnePixelLarger) {
    box(100, 100, 1000, 400, 0, 15);
    box(100, 100, 1000, 400, 2000, 0);
    ASSERT_EQ(DrawBox2(*ctx, 0), 0);
    ASSERT_EQ(DrawBox2(*ctx, 1), 0);
    EXPECT_EQ(drawing(), (Calls{"rect 7 100,100,1101,501", "rect 7 100,100,1101,501"}));
    // On a page bitmap (drawn into its back buffer) the rectangle is not widened.
    page().block.info.settings[kSetPaperWidth] = page().block.info.settings[kSetPaperHeight] = 1440;
    device.dpi = 1440;
    ctx->outputKind = kOutputPageBitmap;
    ASSERT_EQ(startPage(*ctx), 1);
    device.calls.clear();
    ASSERT_EQ(DrawBox2(*ctx, 0), 0);
    EXPECT_EQ(device.named("rect"), (Calls{"rect " + std::to_string(ctx->backBufferDc) + " 100,100,1100,500"}));
    endPage(*ctx);
}

// ---- Polygons ---------------------------------------------------------------------------------------

TEST_F(ShapesTest, SmoothPolygonsAreBezierPathsThroughTheMidpoints) {
    const std::vector<Point> four = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<Point> five = {{0, 0}, {100, 0}, {200, 100}, {100, 200}, {0, 100}};
    struct Case {
        const char* what;
        std::vector<Point> pts;
        i16 closed;
        Calls expected;
    };
    const Case cases[] = {
        {"open 4: one cubic", four, 0, {"poly 7 0,0,100,0,100,100,0,100"}},
        // Closed 4: M = mid(P0,P1), P1, P2, mid(P2,P3), P3, P0, M.
        {"closed 4", four, 1, {"path 7 0", "poly 7 50,0,100,0,100,100,50,100,0,100,0,0,50,0", "path 7 1", "path 7 2"}},
        // Closed 5: ... P4, then P0 + 2(P4 - P0)/3 and P0 + (P4 - P0)/3, P0, M: ten points.
        {"closed 5", five, 1,
         {"path 7 0", "poly 7 50,0,100,0,200,100,150,150,100,200,0,100,0,66,0,33,0,0,50,0", "path 7 1", "path 7 2"}},
        {"open 5", five, 0, {"poly 7 0,0,100,0,200,100,150,150,100,200,50,150,0,100"}},
        // Fewer than four points are joined straight.
        {"smooth open 3 drawn straight", {{0, 0}, {100, 0}, {100, 100}}, 0, {"poly 7 0,0,100,0,100,100"}},
        {"smooth closed 1 drawn straight", {{5, 5}}, 1, {"poly 7 5,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page().records[kKindPolygon2].clear();
        device.calls.clear();
        const i32 i = polygon(c.pts, 0, c.closed);
        ASSERT_EQ(DrawPolygon2(*ctx, i), 0);
        EXPECT_EQ(drawing(), c.expected);
    }
}

TEST_F(ShapesTest, AnOpenPolylineWithArrowsRunsBetweenTheAttachmentPoints) {
    // lwidth 1 at design dpi 1440: w96 = 0, so B = 5 at 96 dpi, 75 at 1440 dpi.
    const i32 i = polygon({{100, 100}, {600, 100}, {600, 600}}, 1, 0);
    put<i32>(kKindPolygon2, i, offsetof(Polygon2Record, lineWidth), 1);
    arrows(kKindPolygon2, i, 1, 1, 1, 1);
    ASSERT_EQ(DrawPolygon2(*ctx, i), 0);
    const Calls calls = drawing();
    ASSERT_FALSE(calls.empty());
    // B = 5 x 1440 / 96 = 75, even with B / 2 odd: E = 0; attach at L - 1 = 74 from each tip.
    EXPECT_EQ(calls.back(), "poly 7 174,100,600,100,600,526");
}

TEST_F(ShapesTest, DamagedPolygonsDrawNothing) {
    const i32 none = polygon({{1, 1}}, 1, 0);
    put<i32>(kKindPolygon2, none, offsetof(Polygon2Record, pointCount), 0);
    EXPECT_EQ(DrawPolygon2(*ctx, none), -1);
    // Twelve points need two records; the array ends after the first.
    const i32 past = polygon({{1, 1}, {2, 2}}, 1, 0);
    put<i32>(kKindPolygon2, past, offsetof(Polygon2Record, pointCount), 12);
    EXPECT_EQ(DrawPolygon2(*ctx, past), -1);
    put<i32>(kKindPolygon2, past, offsetof(Polygon2Record, pointCount), INT32_MAX);
    EXPECT_EQ(DrawPolygon2(*ctx, past), -1);
    EXPECT_TRUE(drawing().empty());
}

// ---- Pens ---------------------------------------------------------------------------------------

TEST_F(ShapesTest, PensAreMadeOnlyWhenTheirValuesChange) {
    const i32 a = line(0, 0, 100, 0, 0), b = line(0, 10, 100, 0, 1);
    for (i32 i : {a, b}) put<i32>(kKindLine2, i, offsetof(Line2Record, lineColor), 0x0000FF);
    const i32 dotted = line(0, 20, 100, 0, -2);
    ASSERT_EQ(DrawLine2(*ctx, a), 0);
    ASSERT_EQ(DrawLine2(*ctx, b), 0);  // width 0 counts as 1: the red pen stays
    ASSERT_EQ(DrawLine2(*ctx, dotted), 0);
    EXPECT_EQ(device.pens, (std::vector<std::string>{"pen 0,0,255", "pen 2,0,0"}));
    // On the printer every object gets its own pen.
    device.pens.clear();
    ctx->outputKind = kOutputPrinter;
    ASSERT_EQ(DrawLine2(*ctx, a), 0);
    ASSERT_EQ(DrawLine2(*ctx, b), 0);
    EXPECT_EQ(device.pens.size(), 2u);
}

TEST_F(ShapesTest, WidePensAreGeometricWithTheirStyleCapAndJoin) {
    const i32 i = box(0, 0, 100, 100);
    put<i32>(kKindBox2, i, offsetof(Box2Record, lineWidth), 3);
    put<u8>(kKindBox2, i, offsetof(Box2Record, penStyle), 1);
    put<u8>(kKindBox2, i, offsetof(Box2Record, lineCap), 2);
    put<u8>(kKindBox2, i, offsetof(Box2Record, lineJoin), 1);
    put<i32>(kKindBox2, i, offsetof(Box2Record, foreColor), 0x00FF00);
    ASSERT_EQ(DrawBox2(*ctx, i), 0);
    // 0x10000 geometric | 0x200 flat | 0x2000 miter | 1 dash
    EXPECT_EQ(device.pens, (std::vector<std::string>{"geometric " + std::to_string(0x12201) + ",3,65280"}));
    // On another platform family a styled pen is cosmetic and one pixel wide.
    device.pens.clear();
    ctx->platformId = 1;
    ctx->attrs.penColor = -1;
    ASSERT_EQ(DrawBox2(*ctx, i), 0);
    EXPECT_EQ(device.pens, (std::vector<std::string>{"pen 1,1,65280"}));
}

TEST_F(ShapesTest, WithoutColourARedBoxIsBlackOnWhite) {
    ctx->header.colorFlag = 0;
    const i32 i = box(0, 0, 100, 100);
    put<i32>(kKindBox2, i, offsetof(Box2Record, foreColor), 0x0000FF);
    put<i32>(kKindBox2, i, offsetof(Box2Record, backColor), 0x00FFFF);
    put<i32>(kKindBox2, i, offsetof(Box2Record, lineWidth), 2);
    ASSERT_EQ(DrawBox2(*ctx, i), 0);
    EXPECT_EQ(device.pens, (std::vector<std::string>{"geometric " + std::to_string(0x10000) + ",2,0"}));
    const Calls state = device.on(kMain);
    EXPECT_NE(std::find(state.begin(), state.end(), "bkcolor 7 " + std::to_string(0xFFFFFF)), state.end());
    EXPECT_EQ(ctx->attrs.penColor, 0);
    EXPECT_EQ(ctx->attrs.bkColor, 0xFFFFFF);
}

// ---- Culling, effects and printing -----------------------------------------------------------------

TEST_F(ShapesTest, ArrowedLinesAreCulledOnlyBeyondSixPenWidths) {
    // lwidth 0x10000 + 1763: a pen of mmtotp(1763) = 1000 twips. Clip 0..1000, grown to 1100.
    ctx->clip = {0, 0, 1000, 1000};
    struct Case {
        i32 x;
        bool arrows, drawn;
    };
    const Case cases[] = {{7100, true, true}, {7101, true, false}, {2100, false, true}, {2101, false, false}};
    for (const Case& c : cases) {
        device.calls.clear();
        const i32 i = line(c.x, 500, 500, 0, 0x10000 + 1763);
        if (c.arrows) arrows(kKindLine2, i, 1, 1, 0, 0);
        ASSERT_EQ(DrawLine2(*ctx, i), 0);
        EXPECT_EQ(!drawing().empty(), c.drawn) << c.x << " " << c.arrows;
    }
    // A shadow to the left of three times the height reaches back into the clip.
    const i32 far = box(3000, 0, 100, 700);
    device.calls.clear();
    EXPECT_EQ(DrawBox2(*ctx, far), 0);
    EXPECT_TRUE(drawing().empty());
    u8* fx = at(kKindBox2, far) + offsetof(Box2Record, ext);
    fx[offsetof(ExtAttrBlock, shadowOn)] = 1;
    fx[offsetof(ExtAttrBlock, shadowType)] = 5;  // left by 3 x the height
    EXPECT_EQ(DrawBox2(*ctx, far), 0);
    EXPECT_FALSE(drawing().empty());
}

TEST_F(ShapesTest, ArcKindsOutsideOneToThreeDrawNothing) {
    for (i16 kind : {1, 2, 3, 4, 0, -1}) {
        page().records[kKindArc2].clear();
        device.calls.clear();
        const i32 i = record(kKindArc2);
        put<i16>(kKindArc2, i, offsetof(Arc2Record, arcKind), kind);
        put<i32>(kKindArc2, i, offsetof(Arc2Record, width), 200);
        put<i32>(kKindArc2, i, offsetof(Arc2Record, height), 100);
        put<i32>(kKindArc2, i, offsetof(Arc2Record, startX), 200);
        put<i32>(kKindArc2, i, offsetof(Arc2Record, startY), 50);
        put<i32>(kKindArc2, i, offsetof(Arc2Record, endY), 50);
        ASSERT_EQ(DrawArc2(*ctx, i), 0);
        EXPECT_EQ(drawing(), kind >= 1 && kind <= 3 ? Calls{"arc 7 0,0,200,100,200,50,0,50"} : Calls{}) << kind;
    }
}

TEST_F(ShapesTest, AnInnerShadowDrawsTheShapeOnlyInFastPrint) {
    const i32 i = box(0, 0, 100, 100);
    u8* fx = at(kKindBox2, i) + offsetof(Box2Record, ext);
    fx[offsetof(ExtAttrBlock, shadowOn)] = 1;
    fx[offsetof(ExtAttrBlock, shadowType)] = 8;
    ASSERT_EQ(DrawBox2(*ctx, i), 0);
    EXPECT_TRUE(drawing().empty());
    ctx->fastPrint = 1;
    ASSERT_EQ(DrawBox2(*ctx, i), 0);
    EXPECT_EQ(drawing(), (Calls{"rect 7 0,0,101,101"}));
}

TEST_F(ShapesTest, APrintedShapeThatReadsThePageBackReachesThePrinterByItsDirtyRectangle) {
    page().block.info.settings[kSetPaperWidth] = 1440;
    page().block.info.settings[kSetPaperHeight] = 1440;
    device.dpi = 1440;
    ctx->outputKind = kOutputPrinter;
    // A direct box, then one with an outer shadow, which goes through the back buffer.
    seq(kKindBox2, box(100, 100, 200, 100));
    const i32 shadowed = box(400, 500, 200, 100);
    put<i32>(kKindBox2, shadowed, offsetof(Box2Record, lineWidth), 4);
    u8* fx = at(kKindBox2, shadowed) + offsetof(Box2Record, ext);
    fx[offsetof(ExtAttrBlock, shadowOn)] = 1;
    fx[offsetof(ExtAttrBlock, shadowType)] = 4;
    seq(kKindBox2, shadowed);
    ASSERT_EQ(startPage(*ctx), 1);
    drawAllObjects(*ctx);
    ASSERT_EQ(endPage(*ctx), 1);
    // The direct box went to the printer; the other to the band, then its dirty rectangle (the
    // box, one pixel more, grown by the pen of 4 pixels, joined with the shadow's rectangle) from
    // the band to the printer.
    const Calls printer = device.on(kMain);
    EXPECT_NE(std::find(printer.begin(), printer.end(), "rect 7 100,100,301,201"), printer.end());
    EXPECT_EQ(std::find(printer.begin(), printer.end(), "rect 7 400,500,601,601"), printer.end());
    const Calls blts = device.named("blt");
    bool copied = false;
    for (const auto& b : blts) {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(b.c_str(), "blt 7 %d,%d,%d,%d,", &x, &y, &w, &h) != 4) continue;
        copied |= x <= 396 && y <= 496 && x + w >= 396 + 209 && y + h >= 496 + 109;
    }
    EXPECT_TRUE(copied) << ::testing::PrintToString(blts);
}

TEST_F(ShapesTest, ATextureOverATransparentBackgroundIsDrawnByTheFillOverPassUnderTheOutline) {
    const i32 i = box(0, 0, 100, 100);
    put<i16>(kKindBox2, i, offsetof(Box2Record, fill), 301);
    ASSERT_EQ(DrawBox2(*ctx, i), 0);
    // The outline goes over the fill-over image with the stock null brush, put back afterwards.
    const Calls calls = device.on(kMain);
    const auto rect = std::find(calls.begin(), calls.end(), "rect 7 0,0,101,101");
    ASSERT_NE(rect, calls.end());
    ASSERT_NE(rect, calls.begin());
    EXPECT_EQ(*(rect - 1), "select 7 " + std::to_string(1000 + kNullBrush));
    EXPECT_EQ(ctx->attrs.penColor, -1);  // the next object makes its pen and brush anew
    EXPECT_EQ(ctx->attrs.brushColor, -1);
    // Over an opaque background the texture's brush fills the box itself.
    device.calls.clear();
    put<i16>(kKindBox2, i, offsetof(Box2Record, backMode), 2);
    ASSERT_EQ(DrawBox2(*ctx, i), 0);
    const Calls opaque = device.on(kMain);
    EXPECT_EQ(std::find(opaque.begin(), opaque.end(), "select 7 " + std::to_string(1000 + kNullBrush)), opaque.end());
    EXPECT_EQ(ctx->attrs.brushStyle, 301);
    EXPECT_EQ(ctx->attrs.penColor, 0);
}

// The walk draws each kind through its own drawer now, in z-order.
TEST_F(ShapesTest, TheWalkDrawsEveryShapeKind) {
    seq(kKindLine2, line(0, 0, 100, 0));
    seq(kKindBox2, box(0, 0, 10, 10));
    const i32 c = record(kKindCircle2);
    put<i32>(kKindCircle2, c, offsetof(Circle2Record, width), 20);
    put<i32>(kKindCircle2, c, offsetof(Circle2Record, height), 20);
    seq(kKindCircle2, c);
    seq(kKindPolygon2, polygon({{0, 0}, {10, 0}, {10, 10}}, 1, 1));
    drawAllObjects(*ctx);
    EXPECT_EQ(drawing(), (Calls{"moveto 7 0,0", "lineto 7 100,0", "rect 7 0,0,11,11", "ellipse 7 0,0,20,20",
                                "poly 7 0,0,10,0,10,10"}));
}

// A text's outline pen follows the shapes' pen rule: black unless the form is in colour (flag 1),
// geometric with its cap and join when wider than a pixel on the NT family, else cosmetic.
TEST_F(ShapesTest, TextOutlinePensFollowTheShapesPenRule) {
    model::Text2Record r{};
    r.outline = 1;
    r.outlinePenStyle = 1;
    r.outlineWidth = 30;  // 0.3 mm: 3 pixels at 254 dpi
    r.outlineColor = 0x0000FF;
    r.outlineCap = 2;
    r.outlineJoin = 1;
    struct Case {
        i32 colorFlag, platform;
        std::string pen;
    };
    const std::string geometric = "geometric " + std::to_string(0x12201) + ",3,";
    const Case cases[] = {
        {1, kPlatformIdNt, geometric + "255"},
        {0, kPlatformIdNt, geometric + "0"},
        {2, kPlatformIdNt, geometric + "0"},
        {-1, kPlatformIdNt, geometric + "0"},
        {1, 1, "pen 1,1,255"},
        {2, 1, "pen 1,1,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen + " flag " + std::to_string(c.colorFlag));
        ctx->header.colorFlag = c.colorFlag;
        ctx->platformId = c.platform;
        device.pens.clear();
        const Handle pen = text::CreateTextPen(*ctx, r, false, 254, 100);
        EXPECT_NE(pen, 0);
        EXPECT_EQ(device.pens, std::vector<std::string>{c.pen});
    }
}

}  // namespace
}  // namespace rpt::engine::render::testing
