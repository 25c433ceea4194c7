// Geometry of the pointer tests: which part of a shape a point in twips lies on, within a
// tolerance that shrinks as the view is zoomed in.
#pragma once

#include <cstdint>
#include <span>

#include "base/bytes.h"

namespace rpt::engine::edit {

using rpt::i32;

// Results of the hit tests.
enum HitCode : int {
    kHitNone = 0,
    kHitTopLeft = 1,
    kHitBottomLeft = 2,
    kHitBottomRight = 3,
    kHitTopRight = 4,
    kHitTopEdge = 9,
    kHitBottomEdge = 10,
    kHitLeftEdge = 11,
    kHitRightEdge = 12,
    kHitInside = 13,
    kHitLineStart = 21,
    kHitLineEnd = 22,
    kHitLineBody = 23,
    kHitEllipseInside = 31,
    kHitEllipseRing = 32,
    kHitArcStart = 41,
    kHitArcEnd = 42,
    kHitPolygonFirst = 51,
    kHitPolygonVertex = 52,
    kHitPolygonLast = 53,
    kHitPolygonEdge = 54,
    kHitPolygonInside = 55,
    kHitGridDivider = 100,  // + divider number
};

// 72 twips up to 100 %, then 7200 / zoom.
i32 hitTolerance(i32 zoomPercent);

struct Rect {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};
inline Rect rectOf(i32 x, i32 y, i32 width, i32 height) {
    return {x, y, std::int64_t{x} + width, std::int64_t{y} + height};
}

bool hitInRect(const Rect& r, i32 px, i32 py);
// Corners 1 to 4, edges 9 to 12, inside 13, else 0.
int hitBox(const Rect& r, i32 px, i32 py, i32 t);
// 21 start, 22 end, 23 on the line, else 0.
int hitLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, i32 px, i32 py, i32 t);
// 31 inside, 32 on the outline, else the box codes without 13.
int hitEllipse(const Rect& r, i32 px, i32 py, i32 t);
// Whole degrees of a vector, 0 to 359.
int pointAngle(std::int64_t vx, std::int64_t vy);
// Arc kinds 1 arc, 2 pie, 3 chord; start and end points absolute.
int hitArc(int arcKind, const Rect& r, std::int64_t sx, std::int64_t sy, std::int64_t ex, std::int64_t ey, i32 px,
           i32 py, i32 t);

// A polygon's points, absolute.
struct PolygonPoints {
    std::span<const std::int64_t> xs, ys;
};
// -1 without points; 51 first point, 52 a later point (53 the last), 54 an edge, 55 inside a
// closed polygon (even-odd rule), else 0. vertex receives the point hit (52, 53), else -1.
int hitPolygon(const PolygonPoints& pts, bool closed, i32 px, i32 py, i32 t, i32& vertex);

// A grid's dividers: cell sizes from its definition text, laid out across or down the grid.
struct GridHit {
    int code = 0;
    i32 cellBefore = 0, cellAfter = 0;
};
GridHit hitGrid(std::span<const char> definition, const Rect& box, i32 px, i32 py, i32 t);

}  // namespace rpt::engine::edit
