/*
 * Decides which part of a shape a point touches, working only on the coordinates passed in and
 * keeping no state. The tests for boxes and lines are the building blocks; ellipses, arcs,
 * polygons and grids combine them with their own geometry. Each test returns its first match, so
 * the order of the checks is the precedence: small targets such as corners, ends and vertices come
 * before edges, and edges before the interior. The tolerance t widens the targets and must be in
 * the same units as the coordinates.
 */
#include "engine/edit/hit_test.h"

#include "engine/edit/decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace rpt::engine::edit {

namespace {

using i64 = std::int64_t;

// The reach is a square with its border included: with t = 72 an offset of (72, -72) hits and (73,
// 0) does not.
bool near(i64 ax, i64 ay, i64 px, i64 py, i64 t) { return std::llabs(px - ax) <= t && std::llabs(py - ay) <= t; }

// The ellipse test value dx²/ax² + dy²/ay² for semi-axes that are at least 1.
double ellipseValue(double dx, double dy, i64 ax, i64 ay) {
    // An axis reduced by the tolerance can drop to zero or below in a small shape: width 50 with t
    // = 72 gives -11. Raising it to 1 avoids a division by zero.
    const double a = static_cast<double>(std::max<i64>(ax, 1));
    const double b = static_cast<double>(std::max<i64>(ay, 1));
    return dx * dx / (a * a) + dy * dy / (b * b);
}

// inner and outer are ellipse test values, not radii: below 1 the point lies inside that ellipse,
// above 1 outside it.
struct Rings {
    double inner, outer;
    i64 cx, cy;
};

// Shrinks and grows the semi-axes by half of t, giving a band about t wide around the outline. For
// width 1000 and t = 72 they are 464 and 536; a point 500 right of the centre gives about 1.16 and
// 0.87, so it is on the ring.
Rings ringsOf(const Rect& r, i32 px, i32 py, i64 t) {
    const i64 w = r.right - r.left, h = r.bottom - r.top;
    Rings g;
    g.cx = r.left + w / 2;
    g.cy = r.top + h / 2;
    const double dx = static_cast<double>(px - g.cx), dy = static_cast<double>(py - g.cy);
    g.inner = ellipseValue(dx, dy, (w - t) / 2, (h - t) / 2);
    g.outer = ellipseValue(dx, dy, (w + t) / 2, (h + t) / 2);
    return g;
}

// For points already found to be outside the ellipse: the corners and edges of its box still
// count, the empty space between box and ellipse does not.
int boxOutside(const Rect& r, i32 px, i32 py, i32 t) {
    const int code = hitBox(r, px, py, t);
    return code == kHitInside ? kHitNone : code;
}

}  // namespace

// Above 100 percent the tolerance shrinks as the zoom grows: 200 gives 36, 400 gives 18. Zero and
// negative zooms take the first branch, so the division never sees them.
i32 hitTolerance(i32 zoomPercent) { return zoomPercent <= 100 ? 72 : 7200 / zoomPercent; }

bool hitInRect(const Rect& r, i32 px, i32 py) {
    return r.left <= px && px <= r.right && r.top <= py && py <= r.bottom;
}

int hitBox(const Rect& r, i32 px, i32 py, i32 t) {
    // Corners come first because the edge bands below also cover them. In a box of 1000 by 500 at
    // the origin with t = 72, (50, 40) is the top left corner, (500, 40) the top edge and (500,
    // 250) the inside.
    if (near(r.left, r.top, px, py, t)) return kHitTopLeft;
    if (near(r.left, r.bottom, px, py, t)) return kHitBottomLeft;
    if (near(r.right, r.bottom, px, py, t)) return kHitBottomRight;
    if (near(r.right, r.top, px, py, t)) return kHitTopRight;
    const bool acrossX = r.left - t <= px && px <= r.right + t;
    const bool acrossY = r.top - t <= py && py <= r.bottom + t;
    if (acrossX && std::llabs(py - r.top) <= t) return kHitTopEdge;
    if (acrossX && std::llabs(py - r.bottom) <= t) return kHitBottomEdge;
    if (acrossY && std::llabs(px - r.left) <= t) return kHitLeftEdge;
    if (acrossY && std::llabs(px - r.right) <= t) return kHitRightEdge;
    if (hitInRect(r, px, py)) return kHitInside;
    return kHitNone;
}

int hitLine(i64 x1, i64 y1, i64 x2, i64 y2, i32 px, i32 py, i32 t) {
    if (near(x1, y1, px, py, t)) return kHitLineStart;
    if (near(x2, y2, px, py, t)) return kHitLineEnd;
    // Handled apart because a vertical line has no finite slope; here the tolerance widens the
    // line on all sides.
    if (x1 == x2 || y1 == y2) {
        const bool in = std::min(x1, x2) - t <= px && px <= std::max(x1, x2) + t && std::min(y1, y2) - t <= py &&
                        py <= std::max(y1, y2) + t;
        return in ? kHitLineBody : kHitNone;
    }
    // The range test for flat lines needs x1 below x2; the ends were told apart above, so swapping
    // them loses nothing.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double k = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
    const double c = static_cast<double>(y1) - k * static_cast<double>(x1);
    bool on;
    // The distance is measured along one axis, across for steep lines and up or down for flat
    // ones, which keeps the divisor k at 1 or more. On the line (0, 0) to (100, 200), k is 2; the
    // point (60, 100) is compared with x = 50 and is 10 away.
    if (std::fabs(k) >= 1.0) {
        on = std::min(y1, y2) <= py && py <= std::max(y1, y2) && std::fabs(px - (py - c) / k) <= t;
    } else {
        on = x1 <= px && px <= x2 && std::fabs(py - (c + k * px)) <= t;
    }
    return on ? kHitLineBody : kHitNone;
}

int hitEllipse(const Rect& r, i32 px, i32 py, i32 t) {
    const Rings g = ringsOf(r, px, py, t);
    if (g.inner < 1.0) return kHitEllipseInside;
    if (g.outer <= 1.0) return kHitEllipseRing;
    return boxOutside(r, px, py, t);
}

int pointAngle(i64 vx, i64 vy) {
    if (vx == 0 && vy == 0) return 0;
    if (vx == 0) return vy > 0 ? 90 : 270;
    if (vy == 0) return vx > 0 ? 0 : 180;
    constexpr double kPi = 3.141593;
    // Whole degrees, cut toward zero before the quadrant is corrected: (100, -173) gives -59 and
    // then 301, (-100, 173) gives -59 and then 121.
    int a = static_cast<int>(std::atan(static_cast<double>(vy) / static_cast<double>(vx)) * 180.0 / kPi);
    if (vx < 0) a += 180;
    else if (vy < 0) a += 360;
    return a;
}

int hitArc(int arcKind, const Rect& r, i64 sx, i64 sy, i64 ex, i64 ey, i32 px, i32 py, i32 t) {
    if (near(sx, sy, px, py, t)) return kHitArcStart;
    if (near(ex, ey, px, py, t)) return kHitArcEnd;
    const Rings g = ringsOf(r, px, py, t);
    const bool insideInner = g.inner < 1.0;
    const bool outsideOuter = g.outer > 1.0;
    if (insideInner || outsideOuter) {
        // Off the ring, kind 2 can still be hit on the lines from the centre to both ends, and
        // kind 3 on the line joining the ends.
        if (arcKind == 2 &&
            (hitLine(sx, sy, g.cx, g.cy, px, py, t) != kHitNone || hitLine(ex, ey, g.cx, g.cy, px, py, t) != kHitNone))
            return kHitEllipseInside;
        if (arcKind == 3 && hitLine(sx, sy, ex, ey, px, py, t) != kHitNone) return kHitEllipseInside;
        // Other kinds have nothing to hit off the ring, neither an interior nor the box around
        // them.
        if (arcKind < 1 || arcKind > 3) return kHitNone;
        return outsideOuter ? boxOutside(r, px, py, t) : kHitEllipseInside;
    }
    if (px == g.cx || py == g.cy) return kHitNone;
    const int a = pointAngle(px - g.cx, py - g.cy);
    int s = pointAngle(sx - g.cx, sy - g.cy);
    const int e = pointAngle(ex - g.cx, ey - g.cy);
    if (s < e) s += 360;
    return (s == e || (e <= a && a <= s)) ? kHitEllipseInside : kHitNone;
}

// vertex is the index only for a hit on a point after the first; otherwise it stays -1, also for
// kHitPolygonFirst. Without points the result is -1.
int hitPolygon(const PolygonPoints& pts, bool closed, i32 px, i32 py, i32 t, i32& vertex) {
    const std::size_t n = std::min(pts.xs.size(), pts.ys.size());
    vertex = -1;
    if (n == 0) return -1;
    if (near(pts.xs[0], pts.ys[0], px, py, t)) return kHitPolygonFirst;
    for (std::size_t j = 1; j < n; ++j) {
        if (near(pts.xs[j], pts.ys[j], px, py, t)) {
            vertex = static_cast<i32>(j);
            return j + 1 == n ? kHitPolygonLast : kHitPolygonVertex;
        }
    }
    for (std::size_t j = 1; j < n; ++j)
        if (hitLine(pts.xs[j - 1], pts.ys[j - 1], pts.xs[j], pts.ys[j], px, py, t) != kHitNone) return kHitPolygonEdge;
    if (!closed) return kHitNone;
    if (hitLine(pts.xs[n - 1], pts.ys[n - 1], pts.xs[0], pts.ys[0], px, py, t) != kHitNone) return kHitPolygonEdge;
    // Even-odd rule: count the edges that a ray to the right of the point crosses.
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const i64 yi = pts.ys[i], yj = pts.ys[j];
        // Skips edges that do not cross the height of the point, including horizontal ones, so yj
        // - yi below is never zero. The one-sided comparison counts a corner lying exactly on the
        // ray consistently for the two edges that share it.
        if ((yi > py) == (yj > py)) continue;
        const double xCross = static_cast<double>(pts.xs[j] - pts.xs[i]) * static_cast<double>(py - yi) /
                                  static_cast<double>(yj - yi) +
                              static_cast<double>(pts.xs[i]);
        if (px < xCross) inside = !inside;
    }
    return inside ? kHitPolygonInside : kHitNone;
}

GridHit hitGrid(std::span<const char> definition, const Rect& box, i32 px, i32 py, i32 t) {
    constexpr i64 kMaxCells = 50;
    // Items of the definition are TAB-separated; item 1 is the cell count, item 4 + 5i the size of
    // cell i and item 5N + 8 the direction (nonzero: cells run downward).
    std::vector<i64> items;
    {
        std::size_t length = 0;
        while (length < definition.size() && definition[length] != '\0') ++length;
        std::string_view text(definition.data(), length);
        // The highest item needed is the direction of a 50-cell grid, 5 * 50 + 8 = 258, so 259
        // items are enough.
        const std::size_t wanted = static_cast<std::size_t>(5 * kMaxCells + 9);
        while (items.size() < wanted) {
            const std::size_t tab = text.find('\t');
            items.push_back(decimalValue(text.substr(0, tab)));
            if (tab == std::string_view::npos) break;
            text.remove_prefix(tab + 1);
        }
    }
    // Items absent from a short definition read as 0.
    auto itemValue = [&](std::size_t n) -> i64 { return n < items.size() ? items[n] : 0; };
    GridHit hit;
    const i64 n = itemValue(1);
    if (n <= 0) return hit;
    if (n > kMaxCells) {
        hit.code = hitBox(box, px, py, t);
        return hit;
    }
    std::vector<i64> sizes(static_cast<std::size_t>(n));
    for (i64 i = 0; i < n; ++i) sizes[static_cast<std::size_t>(i)] = itemValue(static_cast<std::size_t>(4 + 5 * i));
    const bool downward = itemValue(static_cast<std::size_t>(5 * n + 8)) != 0;
    i64 along = downward ? box.top : box.left;
    // Only the dividers between cells are tested, before the box. Sizes 300, 200, 500 from left
    // 1000 put them at 1300 and 1500; a hit on the second gives kHitGridDivider + 1 with 200
    // before and 500 after.
    for (i64 i = 0; i + 1 < n; ++i) {
        along += sizes[static_cast<std::size_t>(i)];
        const int code = downward ? hitLine(box.left, along, box.right, along, px, py, t)
                                  : hitLine(along, box.top, along, box.bottom, px, py, t);
        if (code != kHitNone) {
            hit.code = kHitGridDivider + static_cast<int>(i);
            hit.cellBefore = static_cast<i32>(sizes[static_cast<std::size_t>(i)]);
            hit.cellAfter = static_cast<i32>(sizes[static_cast<std::size_t>(i + 1)]);
            return hit;
        }
    }
    hit.code = hitBox(box, px, py, t);
    // Without a divider hit, the pair holds the last and the first cell's sizes, whatever code
    // hitBox gave.
    hit.cellBefore = static_cast<i32>(sizes.back());
    hit.cellAfter = static_cast<i32>(sizes.front());
    return hit;
}

}  // namespace rpt::engine::edit
