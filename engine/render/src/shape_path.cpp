// The smooth curve of a polygon: the given points are the control points, the curve runs through
// the midpoints between them.
#include "engine/render/shapes.h"

#include "engine/render/backend.h"

namespace rpt::engine::render {

namespace {

// Integer division cuts toward zero, so the midpoint of 3 and 6 is 4.
TwipPoint halfway(const TwipPoint& a, const TwipPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

// Returns a start point followed by groups of three (two controls and an end point), the layout a
// poly-Bezier call expects, so the size is 3k + 1. A closed path of 4 points gives 7, an open one
// of 5 also gives 7. Fewer than 4 points give an empty list.
std::vector<Point> smoothPathPoints(const std::vector<TwipPoint>& p, bool closed,
                                    const std::function<Point(const TwipPoint&)>& toDevice) {
    const std::size_t n = p.size();
    std::vector<Point> out;
    if (n < 4) return out;
    out.reserve(2 * n);
    auto add = [&](const TwipPoint& t) { out.push_back(toDevice(t)); };
    const bool odd = n % 2 == 1;
    if (closed) {
        // The closed curve starts and ends at the middle of the first side, so p[0] serves as a
        // control point like the others.
        const TwipPoint m{p[0].x + (p[1].x - p[0].x) / 2, p[0].y + (p[1].y - p[0].y) / 2};
        add(m);
        for (std::size_t i = 1; i < n; ++i) {
            if (i >= 3 && i % 2 == 1) add(halfway(p[i - 1], p[i]));
            add(p[i]);
        }
        if (odd) {
            const TwipPoint& last = p[n - 1];
            // An odd count leaves the last groups two points short. Points at two thirds and one
            // third of the closing side fill them: with p[0].x = 0 and last.x = 90 they lie at 60
            // and 30.
            add({p[0].x + 2 * (last.x - p[0].x) / 3, p[0].y + 2 * (last.y - p[0].y) / 3});
            add({p[0].x + (last.x - p[0].x) / 3, p[0].y + (last.y - p[0].y) / 3});
        }
        add(p[0]);
        add(m);
        return out;
    }
    add(p[0]);
    for (std::size_t i = 1; i < n; ++i) {
        // In an open path the last point needs a midpoint before it only when the count is odd;
        // with an even count it already completes a group.
        const bool mid = (i == n - 1 && odd) || (i < n - 1 && i >= 3 && i % 2 == 1);
        if (mid) add(halfway(p[i - 1], p[i]));
        add(p[i]);
    }
    return out;
}

// Bits 1, 2, 4 and 8 of corners round the top left, top right, bottom left and bottom right. The
// path runs down the left side, along the bottom, up the right side and back to its start.
void DrawRoundedBoxPath(EngineContext& ctx, Handle dc, int left, int top, int right, int bottom, int R, int corners) {
    g_intfunBeginPath(ctx, dc);
    g_intfunMoveToEx(ctx, dc, left, (corners & 1) ? top + R : top);
    auto corner = [&](int bit, Point lineEnd, Point c1, Point c2, Point to, Point square) {
        if (corners & bit) {
            g_intfunLineTo(ctx, dc, lineEnd.x, lineEnd.y);
            const Point bezier[3] = {c1, c2, to};
            g_intfunPolyBezierTo(ctx, dc, bezier);
        } else {
            g_intfunLineTo(ctx, dc, square.x, square.y);
        }
    };
    // With left 0, bottom 100 and R 20 the line stops at (0,80) and the curve runs through
    // controls (0,90) and (10,100) to (20,100).
    corner(4, {left, bottom - R}, {left, bottom - R / 2}, {left + R / 2, bottom}, {left + R, bottom}, {left, bottom});
    corner(8, {right - R, bottom}, {right - R / 2, bottom}, {right, bottom - R / 2}, {right, bottom - R},
           {right, bottom});
    corner(2, {right, top + R}, {right, top + R / 2}, {right - R / 2, top}, {right - R, top}, {right, top});
    corner(1, {left + R, top}, {left + R / 2, top}, {left, top + R / 2}, {left, top + R}, {left, top});
    g_intfunEndPath(ctx, dc);
    g_intfunStrokeAndFillPath(ctx, dc);
}

}  // namespace rpt::engine::render
