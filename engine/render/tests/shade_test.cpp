// Bevel shading: the lighting tables against their telling rows and their generator, the shade
// curves, rings and angles, the edge search on drawn shapes, and ProcessPixelColours on images.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "canvas_fixture.h"
#include "engine/render/colour.h"
#include "engine/render/offscreen.h"
#include "engine/render/shade.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

using Row = std::array<std::uint8_t, 11>;

TEST(ShadeTables, GivenRowsStandAndEveryRowRisesWithLightness) {
    const Row curve = {0, 22, 33, 43, 52, 60, 67, 74, 80, 86, 92};
    struct Given {
        int table;
        Row r0, r16, r32;
    } given[] = {
        {0, curve, curve, curve},
        {4, {55, 64, 72, 77, 87, 96, 100, 100, 100, 100, 100}, {0, 20, 32, 40, 50, 57, 64, 71, 77, 83, 88}, {0, 16, 25, 31, 40, 45, 52, 56, 62, 66, 71}},
        {7, {75, 86, 87, 95, 100, 100, 100, 100, 100, 100, 100}, {0, 30, 31, 41, 49, 56, 63, 70, 76, 82, 87}, {0, 22, 23, 30, 36, 42, 47, 52, 56, 61, 65}},
        {10, {28, 32, 44, 56, 66, 75, 83, 91, 98, 100, 100}, {0, 20, 31, 40, 48, 55, 62, 67, 74, 79, 85}, {0, 13, 20, 27, 32, 37, 42, 45, 50, 54, 57}},
        {14, {0, 26, 41, 53, 63, 73, 82, 90, 98, 100, 100}, {0, 18, 28, 37, 44, 51, 57, 63, 69, 74, 79}, {0, 10, 17, 22, 26, 30, 34, 37, 41, 44, 47}},
    };
    // The first index is the table, the second the direction from 0 degrees in row 0 to 180 in row
    // 32, and the third the lightness from 0 in column 0 to 255 in column 10.
    for (const Given& g : given) {
        EXPECT_EQ(ShadeTables[g.table][0], g.r0) << g.table;
        EXPECT_EQ(ShadeTables[g.table][16], g.r16) << g.table;
        EXPECT_EQ(ShadeTables[g.table][32], g.r32) << g.table;
    }
    // Table 0 repeats one curve in all 33 rows, which is why a shade at depth 0 cannot depend on
    // the angle.
    for (const ShadeTable& row : std::array<ShadeTable, 1>{ShadeTables[0]})
        for (const Row& r : row) EXPECT_EQ(r, curve);
    // Equal neighbours are allowed, since bright rows stay at 100 once they reach it. The column
    // loop stops at 9 because it looks one ahead.
    for (int t = 0; t < 15; ++t)
        for (int r = 0; r < 33; ++r)
            for (int c = 0; c < 10; ++c) ASSERT_LE(ShadeTables[t][r][c], ShadeTables[t][r][c + 1]) << t << " " << r;
    // Between two given tables a table lies between them.
    for (int r = 0; r < 33; ++r)
        for (int c = 0; c < 11; ++c) {
            // Neither table is the larger throughout: row 0 starts with 55 against 75, but column
            // 2 of row 16 has 32 against 31. The bounds are therefore sorted for each cell.
            const int lo = std::min(ShadeTables[4][r][c], ShadeTables[7][r][c]), hi = std::max(ShadeTables[4][r][c], ShadeTables[7][r][c]);
            ASSERT_GE(ShadeTables[5][r][c], lo);
            ASSERT_LE(ShadeTables[5][r][c], hi);
        }
}

// Runs the Python script into a temporary file and compares the whole text with the committed
// include. A change to the tables has to be made in the script and the include regenerated, as
// even a difference in spacing fails here. It needs python3 on the path.
TEST(ShadeTables, CommittedSourceMatchesItsGenerator) {
    const std::string out = ::testing::TempDir() + "shade_tables.inc";
    EXPECT_TOOL_OK(std::string("python3 ") + RPT_SOURCE_DIR + "/engine/render/tools/shade_tables.py " + out);
    std::ifstream a(out), b(std::string(RPT_SOURCE_DIR) + "/engine/render/src/shade_tables.inc");
    std::stringstream sa, sb;
    sa << a.rdbuf(), sb << b.rdbuf();
    EXPECT_EQ(sa.str(), sb.str());
    std::remove(out.c_str());
}

TEST(Shade, CurvesAndTablesGiveTheStatedLightness) {
    // Depth 0 is table 0, the curve in every direction: 255 becomes 92 % stretched, 243.
    EXPECT_EQ(m_intfunShadeFlat(255), 243);
    for (int angle : {0, 45, 129, 180, 270, 359}) EXPECT_EQ(m_intfunShadeLit(-6, angle, 255, 0), 243) << angle;
    EXPECT_EQ(m_intfunShadeFlat(0), std::lround(m_dblfunStretchContrast(0) * 2.55) < 0 ? 0 : 0);
    EXPECT_DOUBLE_EQ(m_dblfunStretchContrast(75), 75);
    EXPECT_DOUBLE_EQ(m_dblfunStretchContrast(100), 105);
    // Facing the light is lighter than facing away, at every depth with lighting.
    for (int depth : {5, 10, 21, 22, 23, 24, 25, 26, 27, 28, 29, 33, 45, 50})
        EXPECT_GT(m_intfunShadeLit(-6, 6 - 45, 128, depth), m_intfunShadeLit(-6, 186 - 45, 128, depth)) << depth;
    // Depths past the tables are taken as 50.
    EXPECT_EQ(m_intfunShadeLit(-6, 30, 200, 255), m_intfunShadeLit(-6, 30, 200, 50));
    // Table value by hand: table 4, angle 0, lightness 255 (column 10): 100 stretched, 105 x 2.55.
    EXPECT_DOUBLE_EQ(m_dblfunShadeFromTable(0, 255, 4), 105 * 2.55);
    // Angle 180 and lightness 0 pick the last row and first column, which hold 0 in table 14. This
    // function returns the raw product, neither rounded nor limited: the check above expects
    // 267.75, which is more than 255.
    EXPECT_DOUBLE_EQ(m_dblfunShadeFromTable(180, 0, 14), m_dblfunStretchContrast(0) * 2.55);
    // Greys keep their value, but the colours do not follow one weighted sum: red alone gives 89,
    // while white less cyan leaves 83. Swapping in fixed channel weights would fail here.
    struct Lum {
        int r, g, b, want;
    } lums[] = {{255, 255, 255, 255}, {255, 0, 0, 89}, {0, 255, 255, 172}, {255, 255, 0, 99}, {0, 0, 0, 0}, {0, 0, 200, 110}, {100, 100, 100, 100}};
    for (const Lum& l : lums) EXPECT_EQ(m_intfunGetLuminance(l.r, l.g, l.b), l.want) << l.r << "," << l.g << "," << l.b;
}

TEST(ShadeRings, BuiltInRingsGoRoundCounterclockwiseFromTheRight) {
    // Points in the rings of radius 1 to 10, in that order.
    const int sizes[] = {8, 12, 24, 24, 28, 40, 40, 44, 72, 56};
    for (int r = 1; r <= 10; ++r) {
        std::span<const RingPoint> ring;
        ASSERT_EQ(m_intfunGetRingOffsets(r, &ring), sizes[r - 1]) << r;
        EXPECT_EQ(ring[0].dx, r);
        EXPECT_EQ(ring[0].dy, 0);
        // Starts below 0 so that the first point, at angle 0, passes. Strictly rising angles then
        // rule out duplicates and a second turn.
        double last = -1;
        for (const RingPoint& p : ring) {
            const double a = m_dblfunVectorAngle(p.dx, p.dy);
            EXPECT_GT(a, last) << r;
            last = a;
            // Whole-pixel offsets cannot sit exactly on the circle: in the ring of radius 1 the
            // diagonal neighbours are 1.41 away.
            EXPECT_NEAR(std::hypot(p.dx, p.dy), r, 0.75) << r;
        }
    }
    // A radius outside 1 to 10 gives 0 and must not write through the pointer, which is null here.
    EXPECT_EQ(m_intfunGetRingOffsets(0, nullptr), 0);
    EXPECT_EQ(m_intfunGetRingOffsets(11, nullptr), 0);
    const auto ctx = createContext();
    const auto big = ringPoints(*ctx, 12);
    EXPECT_EQ(big.front().dx, 12);
    // An upper bound and not an exact count, since steps that round to the same pixel as the one
    // before are dropped.
    EXPECT_LE(big.size(), 72u);
    for (std::size_t i = 1; i < big.size(); ++i)
        EXPECT_FALSE(big[i].dx == big[i - 1].dx && big[i].dy == big[i - 1].dy);
    EXPECT_EQ(ringPoints(*ctx, 100).size() <= 360u, true);
}

TEST(ShadeAngles, VectorsAnglesAndSpreads) {
    // The zero vector has no direction and is defined as 0. Angles run counterclockwise with y
    // pointing up, so a positive dy gives 90.
    EXPECT_EQ(m_dblfunVectorAngle(0, 0), 0);
    EXPECT_EQ(m_dblfunVectorAngle(0, 3), 90);
    EXPECT_EQ(m_dblfunVectorAngle(0, -3), 270);
    EXPECT_EQ(m_dblfunVectorAngle(-2, 0), 180);
    const double downRight = m_dblfunVectorAngle(1, -1);
    EXPECT_GT(downRight, 270);
    EXPECT_LT(downRight, 360);
    EXPECT_NEAR(m_dblfunVectorAngle(-1, 1), 135, 0.01);
    const double a[2] = {1, 0}, b[2] = {0, -1};
    // Measured counterclockwise from the first vector to the second, so the order matters: from 0
    // to 270 degrees is 270, and the way back is the remaining 90.
    EXPECT_EQ(m_intfunAngleBetween(a, b), 270);
    EXPECT_EQ(m_intfunAngleBetween(b, a), 90);
    const double xs[] = {1, -1, 0}, ys[] = {0, 0, 1};
    EXPECT_EQ(m_intfunArcSpread(1, xs, ys), 0);
    // The vectors point to 0, 180 and 90 degrees. The third lies inside the half circle the first
    // two span, so it does not widen the spread.
    EXPECT_EQ(m_intfunArcSpread(2, xs, ys), 180);
    EXPECT_EQ(m_intfunArcSpread(3, xs, ys), 180);
    // The arrays hold three entries, so with a count of 11 the function must answer with the full
    // circle before it reads them.
    EXPECT_EQ(m_intfunArcSpread(11, xs, ys), 360);
}

// A 24-bit image of w x h, white, with the rectangle (l, t)..(r, b) inclusive in `colour` (BGR).
std::vector<std::uint8_t> imageWith(int w, int h, int l, int t, int r, int b, std::array<std::uint8_t, 3> colour) {
    // The row length includes the DIB's padding, so pixels are addressed by row x y + 3 x x.
    // Nothing checks the rectangle: it must lie inside the image.
    const auto row = static_cast<std::size_t>(dibRowBytes(w));
    std::vector<std::uint8_t> img(row * static_cast<std::size_t>(h), 0xFF);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) std::copy(colour.begin(), colour.end(), img.begin() + static_cast<std::ptrdiff_t>(row * y + 3 * x));
    return img;
}
// Turns an image into the form the edge search takes: one byte a pixel, rows without padding, 1
// inside the shape. Only blue and red are looked at, so a shape colour with both at 255 would
// count as outside.
std::vector<std::uint8_t> maskOf(const std::vector<std::uint8_t>& img, int w, int h) {
    const auto row = static_cast<std::size_t>(dibRowBytes(w));
    std::vector<std::uint8_t> m(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m[static_cast<std::size_t>(y * w + x)] = img[row * y + 3 * x] != 0xFF || img[row * y + 3 * x + 2] != 0xFF;
    return m;
}

TEST(ShadeEdges, TheSearchFindsTheDirectionOfTheNearestEdge) {
    const auto ctx = createContext();
    const int w = 40, h = 40;
    const auto mask = maskOf(imageWith(w, h, 5, 5, 34, 34, {0, 0, 200}), w, h);
    // Each point lies three pixels from the outside on one side and far from the others. Row 0 is
    // the top of the image while angles count upwards, so the top edge is at 90.
    struct Case {
        int x, y, near;
    } cases[] = {{20, 7, 90}, {7, 20, 180}, {20, 32, 270}, {32, 20, 0}};
    for (const Case& c : cases) {
        int angle = -1;
        std::vector<int> ambiguous;
        ASSERT_EQ(m_intfunFindEdgeAngle(*ctx, c.x, c.y, w, h, mask, 8, angle, ambiguous), 1) << c.x << "," << c.y;
        // Angles wrap round: 355 against an expected 0 differs by 355 one way but by 5 the other,
        // and the shorter way counts.
        const int d = std::abs(angle - c.near);
        EXPECT_LE(std::min(d, 360 - d), 10) << c.x << "," << c.y << " gave " << angle;
        EXPECT_TRUE(ambiguous.empty());
    }
    // Deep inside: no outside within the radius.
    int angle = -1;
    std::vector<int> ambiguous;
    // The nearest outside pixel is 15 away, beyond the search radius of 8.
    EXPECT_EQ(m_intfunFindEdgeAngle(*ctx, 20, 20, w, h, mask, 8, angle, ambiguous), 0);
    // A one-pixel-wide stroke has outside runs on two opposite sides: listed for smoothing.
    const auto line = maskOf(imageWith(w, h, 20, 5, 20, 34, {0, 0, 0}), w, h);
    EXPECT_EQ(m_intfunFindEdgeAngle(*ctx, 20, 20, w, h, line, 8, angle, ambiguous), 1);
    // Ambiguous pixels are listed by their index in the mask, y x w + x, here 820. The search
    // still reports an edge for them.
    EXPECT_EQ(ambiguous, std::vector<int>{20 * w + 20});
}

TEST(ShadePixels, ProcessPixelColoursLightsTheGlyphAndLeavesTheRest) {
    auto ctx = createContext();
    const int w = 40, h = 40;
    const std::array<std::uint8_t, 3> red = {30, 40, 220};
    const auto mask = imageWith(w, h, 5, 5, 34, 34, {0, 0, 0});
    // Search radius 1: no ring is scanned and every glyph pixel takes the flat shade.
    ctx->strokeWidth = 2;
    auto flat = imageWith(w, h, 5, 5, 34, 34, red);
    // The image is changed in place. The mask here is a 24-bit image, black on white, and not the
    // byte mask the edge search takes.
    ProcessPixelColours(*ctx, 100, 1, 20, w, h, mask, flat);
    int H = 0, L = 0, S = 0, r = 0, g = 0, b = 0;
    RGBtoHLS(red[2], red[1], red[0], H, L, S);
    // Only the lightness is replaced: hue and saturation come from the original colour, and the
    // flat shade starts from m_intfunGetLuminance, not from the L that RGBtoHLS returned.
    HLStoRGB(H, m_intfunShadeFlat(m_intfunGetLuminance(red[2], red[1], red[0])), S, r, g, b);
    const auto row = static_cast<std::size_t>(dibRowBytes(w));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = flat.data() + row * y + 3 * x;
            const bool glyph = x >= 5 && x <= 34 && y >= 5 && y <= 34;
            // Pixels are stored blue first. The expected channels are capped at 255 to fit a byte.
            ASSERT_EQ(p[0], glyph ? std::min(b, 255) : 255) << x << "," << y;
            ASSERT_EQ(p[1], glyph ? std::min(g, 255) : 255);
            ASSERT_EQ(p[2], glyph ? std::min(r, 255) : 255);
        }
    // A wide search: the upper-left edge is lit for style 1, the lower-right for style 2.
    ctx->strokeWidth = 24;  // radius 12 x 100 / 100
    // Both copies start from the same unshaded image, as each call overwrites the one it is given.
    auto one = imageWith(w, h, 5, 5, 34, 34, red), two = one;
    ProcessPixelColours(*ctx, 100, 1, 25, w, h, mask, one);
    ProcessPixelColours(*ctx, 100, 2, 25, w, h, mask, two);
    auto light = [&](const std::vector<std::uint8_t>& img, int x, int y) {
        const std::uint8_t* p = img.data() + row * y + 3 * x;
        int hh = 0, ll = 0, ss = 0;
        RGBtoHLS(p[2], p[1], p[0], hh, ll, ss);
        return ll;
    };
    // Both points are one pixel in from opposite corners of the square, so they differ only in the
    // direction of their nearest edges.
    EXPECT_GT(light(one, 6, 6), light(one, 33, 33));
    EXPECT_LT(light(two, 6, 6), light(two, 33, 33));
    EXPECT_GT(light(one, 20, 6), light(one, 20, 33));
    EXPECT_EQ(light(one, 0, 0), 255);  // outside untouched
    // Images smaller than their size are left alone.
    std::vector<std::uint8_t> tiny(10, 7);
    // A 40 x 40 image needs 120 x 40 = 4800 bytes. With only 10 the call must return before it
    // writes anything.
    ProcessPixelColours(*ctx, 100, 1, 25, w, h, mask, tiny);
    EXPECT_EQ(tiny, std::vector<std::uint8_t>(10, 7));
}

class StrokeWidthTest : public CanvasFixture {};

TEST_F(StrokeWidthTest, TheFontsStrokeIsMeasuredFromAW) {
    canvas(8, 8);
    LogFont lf;
    // A negative height asks GDI for the em height, not the cell height, so this is a 40-pixel em.
    lf.height = -40;
    lf.weight = 700;
    std::strcpy(lf.faceName, "Arial");
    const Handle font = surface().createFontIndirect(lf);
    ASSERT_NE(font, 0);
    // A value no measurement gives, so that an untouched field can be told from a measured one.
    ctx->strokeWidth = -5;
    m_subMeasureStrokeWidth(*ctx, 0, 100, 300, font, 96, 100);
    EXPECT_EQ(ctx->strokeWidth, -5);  // no bevel: nothing measured
    m_subMeasureStrokeWidth(*ctx, 1, 100, 300, font, 96, 100);  // 30 pt at 96 dpi: a 40-pixel em
    // The bounds are loose because the stroke depends on the font installed for Arial; it must
    // only be a plausible part of the 40-pixel em.
    EXPECT_GT(ctx->strokeWidth, 2);
    EXPECT_LT(ctx->strokeWidth, 40);
    const int at96 = ctx->strokeWidth;
    m_subMeasureStrokeWidth(*ctx, 1, 100, 0, font, 96, 100);  // an empty em leaves it
    EXPECT_EQ(ctx->strokeWidth, at96);
    surface().deleteObject(font);
}

}  // namespace
}  // namespace rpt::engine::render::testing
