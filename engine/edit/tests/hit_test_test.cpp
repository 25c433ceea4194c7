// Pointer geometry: tolerances, box handles, lines, ellipses, arcs, polygons and grid dividers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/edit/hit_test.h"

namespace rpt::engine::edit {
namespace {

TEST(HitTolerance, ShrinksAboveFullSize) {
    EXPECT_EQ(hitTolerance(50), 72);
    EXPECT_EQ(hitTolerance(100), 72);
    EXPECT_EQ(hitTolerance(200), 36);
    EXPECT_EQ(hitTolerance(300), 24);
}

TEST(HitBox, CodesAroundABox) {
    const Rect r = rectOf(1000, 1000, 2000, 1000);  // right 3000, bottom 2000
    struct Case {
        i32 x, y, t;
        int code;
    } cases[] = {
        {928, 928, 72, kHitTopLeft},        // 72 twips outside the corner still counts
        {927, 928, 72, kHitNone},           // 73 outside does not
        {964, 964, 36, kHitTopLeft},        // zoom 200
        {963, 1000, 36, kHitNone},
        {1000, 2050, 72, kHitBottomLeft},
        {3000, 2000, 72, kHitBottomRight},
        {3050, 950, 72, kHitTopRight},
        {2000, 1060, 72, kHitTopEdge},
        {2000, 1940, 72, kHitBottomEdge},
        {1070, 1500, 72, kHitLeftEdge},
        {2930, 1500, 72, kHitRightEdge},
        {2000, 1500, 72, kHitInside},
        {5000, 1500, 72, kHitNone},
    };
    for (const auto& c : cases) EXPECT_EQ(hitBox(r, c.x, c.y, c.t), c.code) << c.x << "," << c.y;
}

TEST(HitLine, EndsBodyAndSteepLines) {
    struct Case {
        std::int64_t x1, y1, x2, y2;
        i32 x, y;
        int code;
    } cases[] = {
        {0, 0, 1000, 0, 40, -50, kHitLineStart},
        {0, 0, 1000, 0, 1060, 10, kHitLineEnd},
        {0, 0, 1000, 0, 500, 72, kHitLineBody},      // horizontal: the box widened by t
        {0, 0, 1000, 0, 500, 73, kHitNone},
        {0, 0, 0, 1000, -70, 500, kHitLineBody},     // vertical
        {0, 0, 1000, 500, 500, 300, kHitLineBody},   // shallow: 50 off in y
        {0, 0, 1000, 500, 500, 400, kHitNone},       // 150 off
        {1000, 0, 0, 3000, 500, 1500, kHitLineBody}, // steep, ends given right to left
        {1000, 0, 0, 3000, 620, 1500, kHitNone},     // 120 off in x
        {0, 0, 1000, 3000, 500, 3500, kHitNone},     // beyond the end in y
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitLine(c.x1, c.y1, c.x2, c.y2, c.x, c.y, 72), c.code) << c.x << "," << c.y;
}

TEST(HitEllipse, InsideRingAndOutside) {
    const Rect r = rectOf(0, 0, 2000, 1000);  // centre (1000, 500)
    EXPECT_EQ(hitEllipse(r, 1000, 500, 72), kHitEllipseInside);
    EXPECT_EQ(hitEllipse(r, 1990, 500, 72), kHitEllipseRing);  // just inside the outline
    EXPECT_EQ(hitEllipse(r, 2030, 500, 72), kHitEllipseRing);  // just outside, within t/2
    EXPECT_EQ(hitEllipse(r, 1900, 900, 72), kHitNone);         // inside the box, outside the ellipse
    EXPECT_EQ(hitEllipse(r, 2000, 1000, 72), kHitBottomRight);  // the box's handles still answer
}

TEST(PointAngle, QuadrantsAndAxes) {
    struct Case {
        std::int64_t vx, vy;
        int deg;
    };
    // pi is taken as 3.141593, a little above pi, so the diagonals truncate to 44 and its kin.
    const Case cases[] = {{0, 0, 0},    {0, 5, 90},     {0, -5, 270},    {5, 0, 0},      {-5, 0, 180},
                          {10, 10, 44}, {-10, 10, 136}, {-10, -10, 224}, {10, -10, 316}, {100, 1, 0},
                          {10, 20, 63}};
    for (const auto& c : cases) EXPECT_EQ(pointAngle(c.vx, c.vy), c.deg) << c.vx << "," << c.vy;
}

TEST(HitArc, EndsRingAndKinds) {
    const Rect r = rectOf(0, 0, 2000, 2000);  // centre (1000, 1000), radius 1000
    // Start at angle 0 (right), end at angle 90 (below, since y grows downward).
    const std::int64_t sx = 2000, sy = 1000, ex = 1000, ey = 2000;
    EXPECT_EQ(hitArc(1, r, sx, sy, ex, ey, 2010, 1010, 72), kHitArcStart);
    EXPECT_EQ(hitArc(1, r, sx, sy, ex, ey, 990, 2030, 72), kHitArcEnd);
    // On the ring: s = 0 < e = 90 gives s = 360, so angles 90..360 count.
    EXPECT_EQ(hitArc(1, r, sx, sy, ex, ey, 1000 - 707, 1000 - 707, 72), kHitEllipseInside);  // 225 degrees
    EXPECT_EQ(hitArc(1, r, sx, sy, ex, ey, 1000 + 707, 1000 + 707, 72), kHitNone);  // 45 degrees
    // Inside the inner ellipse: a pie hits on its radius, a chord on its chord; any kind then 31.
    EXPECT_EQ(hitArc(2, r, sx, sy, ex, ey, 1500, 1000, 72), kHitEllipseInside);
    EXPECT_EQ(hitArc(3, r, sx, sy, ex, ey, 1500, 1500, 72), kHitEllipseInside);
    EXPECT_EQ(hitArc(4, r, sx, sy, ex, ey, 1500, 1000, 72), kHitNone);
    // Outside the outer ellipse: the box codes without 13.
    EXPECT_EQ(hitArc(1, r, sx, sy, ex, ey, 0, 0, 72), kHitTopLeft);
    EXPECT_EQ(hitArc(1, r, sx, sy, ex, ey, 1900, 100, 72), kHitNone);
}

TEST(HitPolygon, VerticesEdgesAndInside) {
    const std::vector<std::int64_t> xs{0, 1000, 1000, 0}, ys{0, 0, 1000, 1000};
    const PolygonPoints square{xs, ys};
    struct Case {
        i32 x, y;
        bool closed;
        int code;
        i32 vertex;
    } cases[] = {
        {10, 10, true, kHitPolygonFirst, -1},  {1010, 20, true, kHitPolygonVertex, 1},
        {20, 990, true, kHitPolygonLast, 3},   {500, 30, true, kHitPolygonEdge, -1},
        {30, 500, true, kHitPolygonEdge, -1},  // the closing edge
        {30, 500, false, kHitNone, -1},        // ... which an open polygon lacks
        {500, 500, true, kHitPolygonInside, -1}, {500, 500, false, kHitNone, -1},
        {1500, 500, true, kHitNone, -1},
    };
    for (const auto& c : cases) {
        i32 vertex = 99;
        EXPECT_EQ(hitPolygon(square, c.closed, c.x, c.y, 72, vertex), c.code) << c.x << "," << c.y;
        EXPECT_EQ(vertex, c.vertex);
    }
    i32 vertex = 0;
    EXPECT_EQ(hitPolygon({}, true, 0, 0, 72, vertex), -1);
}

TEST(HitPolygon, EvenOddRuleLeavesTheInnerLoopOut) {
    // A pentagram drawn in one stroke: its centre is crossed twice, so it lies outside.
    const std::vector<std::int64_t> xs{0, 2000, 400, 1000, 1600}, ys{700, 700, 2000, 0, 2000};
    i32 vertex = 0;
    EXPECT_EQ(hitPolygon({xs, ys}, true, 1000, 1000, 10, vertex), kHitNone);
    EXPECT_EQ(hitPolygon({xs, ys}, true, 1000, 300, 10, vertex), kHitPolygonInside);
}

TEST(HitGrid, DividersByDirection) {
    // Three columns of 500, 700 and 300 twips across a grid at (1000, 1000).
    auto definition = [](int downward) {
        std::string s = "G1\t3\t0\t0";
        for (int size : {500, 700, 300}) s += "\t" + std::to_string(size) + "\t0\t0\t0\t0";
        s += "\t0\t0\t0\t0\t" + std::to_string(downward);  // item 5N + 8
        return s;
    };
    const Rect box = rectOf(1000, 1000, 1500, 900);
    const std::string across = definition(0);
    GridHit h = hitGrid(across, box, 1500, 1400, 72);
    EXPECT_EQ(h.code, 100);
    EXPECT_EQ(h.cellBefore, 500);
    EXPECT_EQ(h.cellAfter, 700);
    h = hitGrid(across, box, 2210, 1400, 72);
    EXPECT_EQ(h.code, 101);
    EXPECT_EQ(h.cellBefore, 700);
    EXPECT_EQ(h.cellAfter, 300);
    h = hitGrid(across, box, 1800, 1400, 72);  // between dividers: the box, last and first sizes
    EXPECT_EQ(h.code, kHitInside);
    EXPECT_EQ(h.cellBefore, 300);
    EXPECT_EQ(h.cellAfter, 500);

    const std::string down = definition(1);
    EXPECT_EQ(hitGrid(down, box, 1800, 1500, 72).code, 100);  // horizontal line at y 1500
    EXPECT_EQ(hitGrid(down, box, 1500, 1400, 72).code, kHitInside);

    h = hitGrid(std::string("G1\t0"), box, 1500, 1400, 72);
    EXPECT_EQ(h.code, 0);
    EXPECT_EQ(h.cellBefore, 0);
    EXPECT_EQ(hitGrid(std::string("G1\t51\t0"), box, 1500, 1400, 72).code, kHitInside);  // too many: no dividers
}

}  // namespace
}  // namespace rpt::engine::edit
