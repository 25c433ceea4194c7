// Arrowheads: head shapes by style and size, turned along the line and drawn with the line.
#include "engine/render/arrowheads.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/backend.h"

namespace rpt::engine::render {

namespace {

constexpr double kPi = 3.141593;  // the value the head geometry was laid out with
// Heads larger than this many pixels are drawn at this size, so that every point stays an int.
constexpr std::int64_t kMaxHeadPixels = std::int64_t{1} << 22;

// Clamps instead of wrapping, so a coordinate far outside the int range keeps its sign and stays
// at the edge.
int toInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The open and stealth heads index nine-entry tables with size - 1, so m_intfunMakeArrowHead
// passes every size through here before it builds a shape.
int validSize(int size) { return size >= kArrowSizeMin && size <= kArrowSizeMax ? size : kArrowSizeMin; }

// 1, 1.5 or 2.5 times the base size by class 0, 1, 2.
std::int64_t classSize(std::int64_t b, int sizeClass) {
    switch (sizeClass) {
        // Multiplies before dividing, so small bases lose little: a base of 5 gives 240 / 32 = 7
        // for class 1 and 400 / 32 = 12 for class 2.
        case 1: return b * 48 / 32;
        case 2: return b * 80 / 32;
        default: return b;
    }
}

// Full width V and length L of styles 1, 3 and 4.
void widthAndLength(std::int64_t b, int size, std::int64_t& v, std::int64_t& l) {
    // The size is a 3 x 3 grid counted from 1: the remainder picks the width class, the quotient
    // the length class. Size 6 with base 10 has width class 2 (25) and length class 1 (15).
    v = classSize(b, (size - 1) % 3);
    l = classSize(b, (size - 1) / 3);
}

// Collects a head in its own frame: the line's end is the origin, +y runs back along the line and
// x goes across it. The last point added is where the line attaches; it is not part of the
// outline, so each shape must add it last. Points beyond the room are dropped.
struct HeadBuilder {
    ArrowHead& head;
    void add(std::int64_t x, std::int64_t y) {
        if (head.count < kArrowHeadRoom) head.points[static_cast<std::size_t>(head.count++)] = {toInt(x), toInt(y)};
    }
};

// Open head: length X, barb span M, stroke inset H per size, in 32nds (H partly 64ths) of B.
struct OpenHeadSize {
    int x, m, h, hDenominator;
};
constexpr OpenHeadSize kOpenHead[9] = {{55, 56, 31, 64}, {52, 72, 12, 32}, {50, 96, 10, 32},
                                       {76, 56, 41, 64}, {72, 72, 16, 32}, {68, 96, 12, 32},
                                       {110, 56, 30, 32}, {102, 72, 43, 64}, {96, 96, 16, 32}};
// Notch depth of the stealth head per size, in 32nds of B.
constexpr int kStealthNotch[9] = {25, 22, 20, 41, 38, 36, 66, 60, 55};

// The closed ovals of style 5 as 13 Bezier points; each value v stands for S x v / 216.
using Oval = std::array<std::array<int, 2>, 13>;
// Four cubic curves sharing their ends need 3 x 4 + 1 = 13 points, the last repeating the first.
// The parameters are named after the values of kOval1: a144 and a96 are the half extents, a88 and
// a40 the control points' distances from the axes.
constexpr Oval ovalOf(int a88, int a144, int a40, int a96) {
    return {{{0, -a96}, {a88, -a96}, {a144, -a40}, {a144, 0}, {a144, a40}, {a88, a96}, {0, a96},
             {-a88, a96}, {-a144, a40}, {-a144, 0}, {-a144, -a40}, {-a88, -a96}, {0, -a96}}};
}
constexpr Oval kOval1 = ovalOf(88, 144, 40, 96);
constexpr Oval kOval2 = ovalOf(106, 240, 56, 96);
constexpr Oval kOval3 = ovalOf(106, 240, 88, 144);

// Sizes 1, 5 and 9 are those whose width and length classes are equal. Such an oval is kept as two
// corners of its bounding box, not as an outline, so it is drawn with an ellipse call and must not
// be rotated.
bool isCircleHead(int style, int size) {
    const int s = validSize(size);
    return style == kArrowOval && (s == 1 || s == 5 || s == 9);
}

// With e = 0 the head is symmetric about one centre column; with e = 1 it has two, x = 0 and x =
// 1, to sit on a line of even width. For v = 10 the base runs from -5 to 5 or from -4 to 5. The
// line attaches one pixel inside the base, so that it meets the fill without a gap.
void triangle(HeadBuilder& b, std::int64_t v, std::int64_t l, int e) {
    const std::int64_t h = v / 2;
    if (e == 0) {
        b.add(0, 0), b.add(-h, l), b.add(h, l), b.add(0, 0);
        b.add(0, l - 1);
    } else {
        b.add(0, 0), b.add(1 - h, l - 1), b.add(h, l - 1), b.add(1, 0);
        b.add(0, l - 2);
    }
}

// Adds ten points whose positions other functions rely on: 0 to 4 are the filled tip, 5 to 8 the
// inner and outer ends of the two barb strokes, 9 the attachment. With size 1, base 20 and w = 10,
// x is 34, m 35 and y 5, so the barbs end at -11 and 12 across and 29 along.
void openHead(HeadBuilder& b, int size, int cap, std::int64_t base, std::int64_t w, int e) {
    const OpenHeadSize& s = kOpenHead[size - 1];
    const std::int64_t x = base * s.x / 32, m = base * s.m / 32, hInset = base * s.h / s.hDenominator;
    const std::int64_t y = w / 2;
    // The strokes are as wide as the line, so their ends are drawn in by half that width to keep
    // the head near its nominal span and length.
    const std::int64_t edge = y - m / 2 + 1, length = x - y;
    // The strokes start this far behind the tip. Lines up to 3 pixels wide take a fixed inset of 0
    // or 1, as the table's share of the base would be too coarse for them.
    const std::int64_t c = w <= 1 ? 0 : w <= 3 ? 1 : hInset;
    const std::int64_t far = m / 2 - y;
    b.add(0, 0), b.add(edge, length - c), b.add(0, c), b.add(far, length - c), b.add(e, 0);
    b.add(0, c), b.add(edge, length), b.add(e, c), b.add(far, length);
    b.add(0, cap == 1 ? c / 2 + c + 1 : c + 1);
}

// The back of the head is cut in to a flat edge as wide as the line (from -y to y), where the line
// joins it.
void stealth(HeadBuilder& b, int size, int cap, std::int64_t base, std::int64_t v, std::int64_t l, std::int64_t w,
             int e) {
    const std::int64_t h = v / 2, y = w / 2;
    const std::int64_t notch = base * kStealthNotch[size - 1] / 32, o = notch - 1;
    std::int64_t attach = 0;
    if (e == 0) {
        b.add(0, 0), b.add(-h, l), b.add(-y, o), b.add(y, o), b.add(h, l), b.add(0, 0);
        attach = notch;
    } else {
        b.add(0, 0), b.add(1 - h, l - 1), b.add(1 - y, o), b.add(y, o), b.add(h, l - 1), b.add(1, 0);
        attach = o;
    }
    // Cap 2 moves the line's end a quarter of the notch depth towards the tip. With size 1, base
    // 20 and e = 1, notch is 15 and the attachment goes from 14 to 11.
    if (cap == 2) attach -= notch / 4;
    b.add(0, attach);
}

// Centred on the line's end instead of having its tip there, so the line attaches at the origin.
// An even length doubles the side corners into two rows, and e = 1 doubles the top and bottom
// corners into two columns.
void diamond(HeadBuilder& b, std::int64_t v, std::int64_t l, int e) {
    const std::int64_t half = (l + 2) / 2, top = 1 - half;
    const bool odd = (l + 2) % 2 != 0;
    const std::int64_t u = (v + 2) / 2, t = u - 1;
    if (e == 0 && odd) {
        b.add(0, top), b.add(-t, 0), b.add(0, half), b.add(t, 0), b.add(0, top);
    } else if (e == 0) {
        b.add(0, top), b.add(-t, 0), b.add(-t, 1), b.add(0, half), b.add(t, 1), b.add(t, 0), b.add(0, top);
    } else if (odd) {
        b.add(0, top), b.add(-t, 0), b.add(0, half), b.add(1, half), b.add(u, 0), b.add(1, top);
    } else {
        b.add(0, top), b.add(-t, 0), b.add(-t, 1), b.add(0, half), b.add(1, half), b.add(u, 1), b.add(u, 0),
            b.add(1, top);
    }
    b.add(0, 0);
}

void oval(HeadBuilder& b, int size, std::int64_t base) {
    const std::int64_t s = base + 2;
    if (size == 1 || size == 5 || size == 9) {
        const std::int64_t z = size == 1 ? 100 : size == 5 ? 150 : 250;
        // Division truncates towards zero, so both corners lie equally far from the centre: base
        // 20 at size 5 gives s = 22 and corners at -16 and 16.
        const std::int64_t k = (s / -2) * z / 100, big = z * (s / 2) / 100;
        b.add(k, k), b.add(big, big);
    } else {
        const Oval& o = (size == 2 || size == 4) ? kOval1 : (size == 3 || size == 7) ? kOval2 : kOval3;
        // Sizes mirrored in the grid (2 and 4, 3 and 7, 6 and 8) share one outline; swapping x and
        // y turns it along the line.
        const bool along = size == 4 || size == 7 || size == 8;  // longer along the line than across
        for (const auto& p : o) {
            const std::int64_t x = s * p[0] / 216, y = s * p[1] / 216;
            along ? b.add(y, x) : b.add(x, y);
        }
    }
    b.add(0, 0);
}

// Device position of a coordinate as g_intfunDrawArrowLine takes it.
std::int64_t devicePosition(const EngineContext& ctx, std::int64_t v, bool xAxis, int mapping, int device, int dpi,
                            int zoom) {
    // With device 1 the value is already in pixels. Otherwise it is in twips, 1440 to the inch:
    // 1440 at zoom 200 and 96 dpi becomes 2880, then 192 pixels. The view offsets are added after
    // the zoom, so they are not scaled by it.
    if (device == 1) return v;
    std::int64_t zoomed = v * zoom / 100;
    if (mapping == 1)
        zoomed += xAxis ? std::int64_t{ctx.viewDisplacementX} - ctx.viewOriginX
                        : std::int64_t{ctx.viewDisplacementY} - ctx.viewOriginY;
    return dpi * zoomed / 1440;
}

void moveBy(ArrowHead& h, std::int64_t x, std::int64_t y) {
    for (int i = 0; i < h.count; ++i) {
        Point& p = h.points[static_cast<std::size_t>(i)];
        p = {toInt(p.x + x), toInt(p.y + y)};
    }
}

void drawHead(EngineContext& ctx, Handle dc, const ArrowHead& h, int style, int size) {
    if (style == kArrowOval) {
        if (isCircleHead(style, size)) {
            g_intfunEllipse(ctx, dc, h.points[0].x, h.points[0].y, h.points[1].x, h.points[1].y);
        } else {
            g_intfunBeginPath(ctx, dc);
            g_intfunPolyBezier(ctx, dc, std::span<const Point>(h.points.data(), 13));
            g_intfunEndPath(ctx, dc);
            g_intfunStrokeAndFillPath(ctx, dc);
        }
        return;
    }
    // An open head's strokes are drawn already; its polygon is the five tip points.
    const int count = style == kArrowOpen ? 6 : h.count;
    // Leaves out the attachment point. An unknown style holds only that point, so nothing is drawn
    // for it.
    if (count > 1) g_intfunPolygon(ctx, dc, std::span<const Point>(h.points.data(), static_cast<std::size_t>(count - 1)));
}

void drawOpenStrokes(EngineContext& ctx, Handle dc, const ArrowHead& h) {
    const auto& p = h.points;
    g_intfunMoveToEx(ctx, dc, p[6].x, p[6].y);
    g_intfunLineTo(ctx, dc, p[5].x, p[5].y);
    g_intfunMoveToEx(ctx, dc, p[8].x, p[8].y);
    g_intfunLineTo(ctx, dc, p[7].x, p[7].y);
}

}  // namespace

ArrowMetrics arrowMetrics(std::int64_t w96, int dpi, int zoom) {
    w96 = std::clamp<std::int64_t>(w96, 0, kMaxHeadPixels);
    ArrowMetrics m;
    // Lines up to 3 pixels wide get a minimum head of 5, 6 or 7 pixels; from 4 on the base is
    // twice the width.
    std::int64_t b = w96 <= 1 ? 5 : w96 == 2 ? 6 : w96 == 3 ? 7 : 2 * w96;
    if (dpi != 96) b = b * dpi / 96;
    b = b * zoom / 100;
    m.base = std::clamp<std::int64_t>(b, -kMaxHeadPixels, kMaxHeadPixels);
    m.width = std::clamp<std::int64_t>(zoom * (w96 * dpi / 96) / 100, -kMaxHeadPixels, kMaxHeadPixels);
    // Parity 1 asks for a head with two centre columns: for a width of 2, or a base divisible by
    // 4. A base of 20 gives 1, a base of 10 gives 0.
    m.parity = (w96 == 2 || (m.base % 2 == 0 && (m.base / 2) % 2 == 0)) ? 1 : 0;
    return m;
}

int m_intfunMakeArrowHead(int end, int cap, int style, int size, std::int64_t base, std::int64_t width, int parity,
                          ArrowHead& head) {
    head = ArrowHead{};
    HeadBuilder b{head};
    size = validSize(size);
    std::int64_t v = 0, l = 0;
    widthAndLength(base, size, v, l);
    switch (style) {
        case kArrowTriangle: triangle(b, v, l, parity); break;
        case kArrowOpen: openHead(b, size, cap, base, width, parity); break;
        case kArrowStealth: stealth(b, size, cap, base, v, l, width, parity); break;
        case kArrowDiamond: diamond(b, v, l, parity); break;
        case kArrowOval: oval(b, size, base); break;
        default: b.add(0, 0); break;
    }
    // The end head is turned half a circle from the start head, which would put its second centre
    // column on the other side of the line. Moving it by one before the turn lines both heads up.
    if (parity == 1 && end == 2)
        for (int i = 0; i < head.count; ++i) head.points[static_cast<std::size_t>(i)].x -= 1;
    return head.count;
}

double m_dblfunGetLineAngle(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx != 0 && dy != 0) {
        double theta = std::atan(dy / dx) * 180 / kPi;
        // atan only covers -90 to 90 degrees, so the quadrant comes from the signs: a step of (-1,
        // 1) gives -45 + 180 = 135. Equal points fall through to the dy == 0 case and give 0.
        if (dx < 0) theta += 180;
        else if (dy < 0) theta += 360;
        return theta;
    }
    if (dy == 0) return dx < 0 ? 180 : 0;
    return dy < 0 ? 270 : 90;
}

double m_dblfunDegToRad(double degrees) { return degrees * kPi / 180; }

int m_intfunRoundHalfAway(double v) {
    const double r = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
    // The negated comparison also catches NaN, which would be undefined to convert to int.
    if (!(r >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(r <= std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

void m_subRotatePoints(int count, Point* points, double x1, double y1, double x2, double y2) {
    // Heads are built with their body along +y, which is 90 degrees, hence the subtraction. For a
    // line going right the turn is 270 and (0, 10) becomes (10, 0), so the body lies over the
    // line.
    double turn = m_dblfunGetLineAngle(x1, y1, x2, y2) - 90;
    if (turn < 0) turn += 360;
    const double a = m_dblfunDegToRad(turn), c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < count; ++i) {
        const double x = points[i].x, y = points[i].y;
        points[i] = {m_intfunRoundHalfAway(c * x - s * y), m_intfunRoundHalfAway(x * s + y * c)};
    }
}

int g_intfunDrawArrowLine(EngineContext& ctx, Handle dc, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                          std::int64_t y2, const ArrowLine& a, int mapping, int line, int device, ArrowAttach* attach,
                          int dpi, int zoom) {
    const bool startCircle = isCircleHead(a.startStyle, a.startSize);
    const bool endCircle = isCircleHead(a.endStyle, a.endSize);
    const std::int64_t p1x = devicePosition(ctx, x1, true, mapping, device, dpi, zoom);
    const std::int64_t p1y = devicePosition(ctx, y1, false, mapping, device, dpi, zoom);
    const std::int64_t p2x = devicePosition(ctx, x2, true, mapping, device, dpi, zoom);
    const std::int64_t p2y = devicePosition(ctx, y2, false, mapping, device, dpi, zoom);
    const ArrowMetrics m = arrowMetrics(a.w96, dpi, zoom);

    ArrowHead start, end;
    m_intfunMakeArrowHead(1, a.cap, a.startStyle, a.startSize, m.base, m.width, m.parity, start);
    m_intfunMakeArrowHead(2, a.cap, a.endStyle, a.endSize, m.base, m.width, m.parity, end);
    const double fx1 = static_cast<double>(x1), fy1 = static_cast<double>(y1);
    const double fx2 = static_cast<double>(x2), fy2 = static_cast<double>(y2);
    // The angle comes from the coordinates as passed, not from the rounded pixels, so a short line
    // at a small zoom keeps its direction. The end head gets the points swapped, so that its body
    // runs back towards the start. Turning must come before moving, as it is about the origin.
    if (!startCircle) m_subRotatePoints(start.count, start.points.data(), fx1, fy1, fx2, fy2);
    if (!endCircle) m_subRotatePoints(end.count, end.points.data(), fx2, fy2, fx1, fy1);
    moveBy(start, p1x, p1y);
    moveBy(end, p2x, p2y);

    // Drawn with the pen already in the DC, and before the heads, so that they cover its ends. For
    // other values the caller can take the attachment points and draw the line itself.
    if (line == 1) {
        g_intfunMoveToEx(ctx, dc, start.attach().x, start.attach().y);
        g_intfunLineTo(ctx, dc, end.attach().x, end.attach().y);
    } else if (attach) {
        attach->start = start.attach();
        attach->end = end.attach();
    }

    Surface& s = surface();
    if (a.startStyle == kArrowOpen || a.endStyle == kArrowOpen) {
        // Strokes in the line's own style and width, as a plain pen.
        if (const Handle strokes = s.createPen(a.penStyle, a.penWidth, a.color)) {
            Handle old1 = 0, old2 = 0;
            g_intfunSelectObjectSave(ctx, dc, strokes, &old1, &old2);
            if (a.startStyle == kArrowOpen) drawOpenStrokes(ctx, dc, start);
            if (a.endStyle == kArrowOpen) drawOpenStrokes(ctx, dc, end);
            g_intfunRestoreObjectDelete(ctx, dc, old1, old2);
        }
    }
    // A solid pen of width 0 is one pixel wide at any scale, so the outline does not thicken the
    // head as the line's own pen would.
    const Handle pen = s.createPen(0, 0, a.color);
    const Handle brush = s.createSolidBrush(a.color);
    Handle oldPen1 = 0, oldPen2 = 0, oldBrush1 = 0, oldBrush2 = 0;
    if (pen) g_intfunSelectObjectSave(ctx, dc, pen, &oldPen1, &oldPen2);
    if (brush) g_intfunSelectObjectSave(ctx, dc, brush, &oldBrush1, &oldBrush2);
    drawHead(ctx, dc, start, a.startStyle, a.startSize);
    drawHead(ctx, dc, end, a.endStyle, a.endSize);
    if (brush) g_intfunRestoreObjectDelete(ctx, dc, oldBrush1, oldBrush2);
    if (pen) g_intfunRestoreObjectDelete(ctx, dc, oldPen1, oldPen2);
    return 0;
}

}  // namespace rpt::engine::render
