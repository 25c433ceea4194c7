// Line ends of second-generation lines and open polygons: the head shapes, their rotation along
// the line and the drawing of a line with its heads.
#pragma once

#include <array>
#include <cstdint>

#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// The head at one end of a line (a u8 in the records).
enum ArrowStyle : int {
    kArrowNone = 0,
    kArrowTriangle = 1,  // filled triangle
    kArrowOpen = 2,      // two strokes in the line's pen with a small filled tip
    kArrowStealth = 3,   // triangle notched at the back down to the line's width
    kArrowDiamond = 4,   // centred on the end point
    kArrowOval = 5,      // circle or oval centred on the end point
};
// 1 to 9: width class (size - 1) % 3 and length class (size - 1) / 3, each 1, 1.5 or 2.5 times the
// base size. Sizes outside 1 to 9 are drawn as size 1.
using ArrowSize = int;
inline constexpr int kArrowSizeMin = 1, kArrowSizeMax = 9;

// The base size B, line width W and parity flag E of the heads of a line, in device pixels.
struct ArrowMetrics {
    std::int64_t base = 0;   // B
    std::int64_t width = 0;  // W
    int parity = 0;          // E: 1 selects the heads shifted by a pixel
};
ArrowMetrics arrowMetrics(std::int64_t w96, int dpi, int zoom);

// A head in local coordinates: tip (or centre) at 0, 0, +y along the line into its body. The last
// point is where the line attaches.
inline constexpr int kArrowHeadRoom = 15;
struct ArrowHead {
    std::array<Point, kArrowHeadRoom> points{};
    int count = 0;
    const Point& attach() const { return points[static_cast<std::size_t>(count - 1)]; }
};

// end: 1 start, 2 end. The number of points.
int m_intfunMakeArrowHead(int end, int cap, int style, int size, std::int64_t base, std::int64_t width, int parity,
                          ArrowHead& head);
// Direction of the line in degrees, 0 to below 360.
double m_dblfunGetLineAngle(double x1, double y1, double x2, double y2);
double m_dblfunDegToRad(double degrees);
// Turns the points so that +y runs from (x1, y1) towards (x2, y2).
void m_subRotatePoints(int count, Point* points, double x1, double y1, double x2, double y2);
int m_intfunRoundHalfAway(double v);

// Where a line without its drawn body attaches to its heads.
struct ArrowAttach {
    Point start, end;
};

// What a line with heads is drawn with.
struct ArrowLine {
    std::int64_t w96 = 0;  // line width in pixels of a 96-dpi screen
    int cap = 0;
    int penStyle = 0;
    int penWidth = 0;      // device pixels of the line's own pen (the open heads' strokes)
    ColorRef color = 0;
    int startStyle = 0, startSize = 0, endStyle = 0, endSize = 0;
};

// Draws the heads of the line from (x1, y1) to (x2, y2) and, with `line` 1, the line between
// their attachment points in the pen the caller selected; otherwise the attachment points go to
// `attach`. Coordinates are device pixels with `device` 1, else twips through the page mapping
// (`mapping` 1) or scaled only (twips of an off-screen image). 0.
int g_intfunDrawArrowLine(EngineContext& ctx, Handle dc, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                          std::int64_t y2, const ArrowLine& arrows, int mapping, int line, int device,
                          ArrowAttach* attach, int dpi, int zoom);

}  // namespace rpt::engine::render
