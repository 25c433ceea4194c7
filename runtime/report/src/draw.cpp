// Shape drawers of both object generations. A second-generation record begins with its
// first-generation counterpart's fields, so one drawer serves both and reads the pen style, cap
// and join bytes of the second generation only where they exist.
#include "report/draw.h"

#include "device/device.h"
#include "model/line_width.h"
#include "report/units.h"

namespace rpt::report {
namespace {

using namespace rpt::model;
using device::tagPPoint;

// Outline-free pen style: setPen picks it when a closed shape has width 0, so the shape keeps its
// fill and loses its border.
constexpr int kPenNone = 5;
constexpr int kCapFlat = 2, kJoinBevel = 2;

// The stride comes from the kind, not from a C++ type, so both generations can be walked with one
// cast. The index is not checked here; it must already lie inside the table.
const u8* recordAt(const RuntimeJob& job, int kind, i32 index) {
    const auto& table = job.slot().page.records[kind];
    return table.data() + static_cast<std::size_t>(index) * GetStructureSize(kind);
}

// R may be the first-generation type even when the kind is second-generation, because the shared
// fields lie at the same offsets. The reference points into the page's table and copies nothing,
// so it holds only while that table is left unchanged.
template <typename R>
const R& rec(const RuntimeJob& job, int kind, i32 index) {
    return *reinterpret_cast<const R*>(recordAt(job, kind, index));
}

bool color(const RuntimeJob& job) { return job.header.colorFlag != 0; }
// Without the colour flag every stroke and pattern foreground becomes black, and backColor turns
// every background white, whatever the record stores.
i32 penColor(const RuntimeJob& job, i32 c) { return color(job) ? c : 0; }
i32 backColor(const RuntimeJob& job, i32 c) { return color(job) ? c : 0xFFFFFF; }

// These defaults reach the device for first-generation shapes, which have no such bytes to read.
struct PenBytes {
    int style = 0, cap = kCapFlat, join = kJoinBevel;
};

// Pen of a shape from its width, generation and style bytes.
void setPen(RuntimeJob& job, bool isLine, bool second, i32 w, PenBytes bytes, i32 colour) {
    // The stored width has three meanings. Positive is a real width, zero depends on the shape,
    // and negative carries a pen style instead: w = -2 gives style 2 with width 0.
    int style = 0, width = 0;
    if (second) {
        if (w > 0) {
            style = bytes.style;
            width = GetLineWidth(job, w);
        } else if (w == 0) {
            // A zero width still draws a line, using the scaled width of 1 and its own style byte,
            // but gives a closed shape no outline.
            style = isLine ? bytes.style : kPenNone;
            width = isLine ? GetLineWidth(job, 1) : 0;
        } else {
            // The negation is done in 64 bits because the smallest 32-bit value has no positive
            // counterpart in 32 bits.
            style = static_cast<int>(-static_cast<int64_t>(w));
        }
    } else {
        // Raising 0 to 1 here sends a first-generation line through the positive branch, so the
        // no-outline case below is reached by closed shapes only.
        if (isLine && w == 0) w = 1;
        if (w > 0) {
            width = GetLineWidth(job, w);
        } else if (w == 0) {
            style = kPenNone;
        } else {
            style = static_cast<int>(-static_cast<int64_t>(w));
        }
    }
    // A millimetre width strokes its millimetres on every device, as a grid rule does.
    if (w >= kLineWidthMetricBase) width = device::penWidthForStroke(job.device, width);
    // The device call takes the join before the cap, the reverse of their order in PenBytes.
    device::g_intfunCreatePen(job.device, style, width, penColor(job, colour), bytes.join, bytes.cap);
}

void setBackground(RuntimeJob& job, i16 mode, i32 back) {
    device::g_intfunSetBkMode(job.device, mode);
    device::g_intfunSetBkColor(job.device, backColor(job, back));
}

void setFill(RuntimeJob& job, i16 fill, i32 fore, i32 back) {
    device::g_intfunPatternSet(job.device, fill, penColor(job, fore), backColor(job, back));
}

// Background, pen and fill of a box, circle, arc or polygon. Second-generation records add their
// pen style, cap and join bytes (a circle has no join byte: round joins).
template <typename First, typename Second>
const First& prepareClosedShape(RuntimeJob& job, int secondKind, int kind, i32 index) {
    // The shared fields are read through First for both kinds, and the same reference is returned
    // so the caller can go on to the geometry. Pen, fill and background must be set before the
    // caller draws.
    const auto& r = rec<First>(job, kind, index);
    const bool second = kind == secondKind;
    setBackground(job, r.backMode, r.backColor);
    PenBytes pen;
    if (second) {
        const auto& r2 = rec<Second>(job, kind, index);
        int join = 0;
        // The member test is made at compile time, so a record type without this field still
        // compiles and keeps join 0.
        if constexpr (requires { r2.lineJoin; }) join = r2.lineJoin;
        pen = {r2.penStyle, r2.lineCap, join};
    }
    setPen(job, false, second, r.lineWidth, pen, r.foreColor);
    setFill(job, r.fill, r.foreColor, r.backColor);
    return r;
}

}  // namespace

// Maps twips, 1440 to the inch, to device units. The label offset is zoomed along with the value
// while the page offset and origin are not. With all offsets 0, v = 1440 at zoom 50 and resolution
// 600 gives 720, then 600 * 720 / 1440 = 300. The products are formed in 64 bits and both
// divisions truncate.
std::int32_t transformX(const RuntimeJob& job, std::int64_t v) {
    const std::int64_t scaled = (v + job.labelOffsetX) * job.zoom / 100;
    return static_cast<std::int32_t>(job.resolutionX * ((std::int64_t{job.offsetX} - job.originX) + scaled) / 1440);
}

std::int32_t transformY(const RuntimeJob& job, std::int64_t v) {
    const std::int64_t scaled = (v + job.labelOffsetY) * job.zoom / 100;
    return static_cast<std::int32_t>(job.resolutionX * ((std::int64_t{job.offsetY} - job.originY) + scaled) / 1440);
}

// One number holds two encodings: from kLineWidthMetricBase upwards the excess is a millimetre
// width, below it the value is a plain width scaled by zoom, so 2 at zoom 150 gives 3. The plain
// result truncates, and 1 at zoom 50 becomes 0.
std::int32_t GetLineWidth(const RuntimeJob& job, std::int32_t w) {
    if (w >= kLineWidthMetricBase) return model::millimetreLineUnits(w - kLineWidthMetricBase, job.resolutionX, job.zoom);
    return static_cast<std::int32_t>(std::int64_t{w} * job.zoom / 100);
}

int DrawLine(RuntimeJob& job, int kind, i32 index) {
    const auto& r = rec<LineRecord>(job, kind, index);
    const bool second = kind == kKindLine2;
    setBackground(job, r.backMode, r.backColor);
    PenBytes pen;
    if (second) {
        const auto& r2 = rec<Line2Record>(job, kind, index);
        pen = {r2.penStyle, r2.lineCap, 0};
    }
    setPen(job, true, second, r.lineWidth, pen, r.lineColor);
    // The end point is stored as an offset from the start. Widening before the addition keeps a
    // large x plus dx from overflowing 32 bits.
    device::g_intfunDrawLine(job.device, transformX(job, r.x), transformY(job, r.y),
                             transformX(job, int64_t{r.x} + r.dx), transformY(job, int64_t{r.y} + r.dy));
    return 0;
}

// Traces the outline from the top left down the left side, then along the bottom, up the right
// side and back along the top. The bits choose the rounded corners: 1 top left, 2 top right, 4
// bottom left, 8 bottom right. A failing step returns its own negative code at once, before
// anything is painted.
int drawRoundedBox(RuntimeJob& job, int l, int t, int r, int b, int c, int bits) {
    auto& d = job.device;
    const int h = c / 2;
    auto bezier = [&](int x1, int y1, int x2, int y2, int x3, int y3) {
        const tagPPoint pts[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
        return device::g_intfunPolyBezierTo(d, pts, 3);
    };
    if (!device::g_intfunBeginPath(d)) return -56;
    // With a rounded top-left corner the path starts below it, at t + c, which is exactly where
    // the last curve ends, so the outline closes without a stray segment.
    if (!device::g_intfunMoveToEx(d, l, (bits & 1) ? t + c : t, nullptr)) return -52;
    if (bits & 4) {
        if (!device::g_intfunLineTo(d, l, b - c)) return -53;
        // Both control points lie half a corner from the box's corner. For l = 0, b = 100, c = 20
        // the curve runs from (0,80) through controls (0,90) and (10,100) to (20,100).
        if (!bezier(l, b - h, l + h, b, l + c, b)) return -55;
    } else if (!device::g_intfunLineTo(d, l, b)) {
        return -53;
    }
    if (bits & 8) {
        if (!device::g_intfunLineTo(d, r - c, b)) return -53;
        if (!bezier(r - h, b, r, b - h, r, b - c)) return -55;
    } else if (!device::g_intfunLineTo(d, r, b)) {
        return -53;
    }
    if (bits & 2) {
        if (!device::g_intfunLineTo(d, r, t + c)) return -53;
        if (!bezier(r, t + h, r - h, t, r - c, t)) return -55;
    } else if (!device::g_intfunLineTo(d, r, t)) {
        return -53;
    }
    if (bits & 1) {
        if (!device::g_intfunLineTo(d, l + c, t)) return -53;
        if (!bezier(l + h, t, l, t + h, l, t + c)) return -55;
    } else if (!device::g_intfunLineTo(d, l, t)) {
        return -53;
    }
    if (!device::g_intfunEndPath(d)) return -57;
    if (!device::g_intfunStrokeAndFillPath(d)) return -58;
    return 0;
}

int DrawBox(RuntimeJob& job, int kind, i32 index) {
    const auto& r = prepareClosedShape<BoxRecord, Box2Record>(job, kKindBox2, kind, index);
    const int l = transformX(job, r.x), t = transformY(job, r.y);
    const int rr = transformX(job, int64_t{r.x} + r.width), b = transformY(job, int64_t{r.y} + r.height);
    if (r.cornerRadius == 0 || r.roundCorners == 0) {
        // The plain rectangle is given edges one unit past the transformed corner, while the
        // rounded path below uses the corner itself.
        device::g_intfunRectangle(job.device, l, t, rr + 1, b + 1);
        return 0;
    }
    // The radius is limited to the shorter side before conversion: 300 in a box of 1000 by 200
    // becomes 200. Zoom is applied afterwards, since mm2px is given the resolution alone.
    const i32 radius = std::min({r.cornerRadius, r.width, r.height});
    const int c = static_cast<int>(int64_t{mm2px(radius, job.resolutionX)} * job.zoom / 100);
    drawRoundedBox(job, l, t, rr, b, c, r.roundCorners);
    return 0;
}

int DrawCircle(RuntimeJob& job, int kind, i32 index) {
    const auto& r = prepareClosedShape<CircleRecord, Circle2Record>(job, kKindCircle2, kind, index);
    device::g_intfunEllipse(job.device, transformX(job, r.x), transformY(job, r.y),
                            transformX(job, int64_t{r.x} + r.width), transformY(job, int64_t{r.y} + r.height));
    return 0;
}

int DrawArc(RuntimeJob& job, int kind, i32 index) {
    const auto& r = prepareClosedShape<ArcRecord, Arc2Record>(job, kKindArc2, kind, index);
    const int l = transformX(job, r.x), t = transformY(job, r.y);
    const int rr = transformX(job, int64_t{r.x} + r.width), b = transformY(job, int64_t{r.y} + r.height);
    // The start and end points are stored relative to the box's top-left corner, so they move with
    // the shape and need the same widening as its far edges.
    const int xs = transformX(job, int64_t{r.x} + r.startX), ys = transformY(job, int64_t{r.y} + r.startY);
    const int xe = transformX(job, int64_t{r.x} + r.endX), ye = transformY(job, int64_t{r.y} + r.endY);
    switch (r.arcKind) {
        case 1: device::g_intfunArc(job.device, l, t, rr, b, xs, ys, xe, ye); break;
        case 2: device::g_intfunPie(job.device, l, t, rr, b, xs, ys, xe, ye); break;
        case 3: device::g_intfunChord(job.device, l, t, rr, b, xs, ys, xe, ye); break;
        // An unknown arc kind draws nothing and still returns 0, though the pen, fill and
        // background have been changed by then.
        default: break;
    }
    return 0;
}

namespace {

// The two forms can round differently because integer division truncates toward zero. For base and
// a at -3 and b at -2, the relative form gives -3 + 1 / 2 = -3, the absolute one -5 / 2 = -2.
Pt midpoint(const Pt& base, const Pt& a, const Pt& b, bool relative) {
    if (relative) return {base.x + ((a.x - base.x) + (b.x - base.x)) / 2, base.y + ((a.y - base.y) + (b.y - base.y)) / 2};
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

}  // namespace

// Turns n corners into a cubic Bezier list of 3k + 1 points. The corners serve as control points
// and the curve passes through midpoints of edges. Four corners give s, p1, p2, mid(p2,p3), p3,
// p0, s, which is two segments. Fewer than two corners give an empty list.
std::vector<Pt> closedCurvePoints(const std::vector<Pt>& p, bool relative) {
    const std::size_t n = p.size();
    std::vector<Pt> out;
    if (n < 2) return out;
    out.reserve(2 * n + 4);
    const Pt s = midpoint(p[0], p[0], p[1], relative);
    out.push_back(s);
    for (std::size_t j = 1; j < n; ++j) {
        if (j >= 3 && j % 2 == 1) out.push_back(midpoint(p[0], p[j - 1], p[j], relative));
        out.push_back(p[j]);
    }
    // An odd count leaves the last segment short of points, so the closing edge supplies two more
    // at its thirds: the first ends one segment, the second is a control of the next. Five corners
    // then give 10 points, or three segments.
    if (n % 2 == 1) {
        const Pt d{p[n - 1].x - p[0].x, p[n - 1].y - p[0].y};
        out.push_back({p[0].x + 2 * d.x / 3, p[0].y + 2 * d.y / 3});
        out.push_back({p[0].x + d.x / 3, p[0].y + d.y / 3});
    }
    out.push_back(p[0]);
    out.push_back(s);
    return out;
}

// Here the curve starts at the first point and ends at the last. An odd count gets an extra
// midpoint before the last point to complete the final segment: five points become p0, p1, p2,
// mid(p2,p3), p3, mid(p3,p4), p4. Two points stay two, which is no full segment, so the caller
// draws such short lists straight.
std::vector<Pt> openCurvePoints(const std::vector<Pt>& p, bool relative) {
    const std::size_t n = p.size();
    std::vector<Pt> out;
    if (n == 0) return out;
    out.reserve(2 * n);
    out.push_back(p[0]);
    for (std::size_t j = 1; j < n; ++j) {
        const bool last = j == n - 1;
        if ((last && n % 2 == 1) || (!last && j >= 3 && j % 2 == 1)) out.push_back(midpoint(p[0], p[j - 1], p[j], relative));
        out.push_back(p[j]);
    }
    return out;
}

int DrawPolygon(RuntimeJob& job, int kind, i32 index) {
    // Tested before any pen or fill is set, so an empty polygon leaves the device state untouched.
    if (rec<PolygonRecord>(job, kind, index).pointCount <= 0) return -1;
    const auto& r = prepareClosedShape<PolygonRecord, Polygon2Record>(job, kKindPolygon2, kind, index);
    const i32 n = r.pointCount;

    // Points in twips: the first absolute, the others stored relative to it.
    std::vector<Pt> pts(static_cast<std::size_t>(n));
    const int size = GetStructureSize(kind);
    const u8* first = recordAt(job, kind, index);
    for (i32 j = 0; j < n; ++j) {
        // A record holds seven points and longer polygons continue in the records that follow it
        // in the table. Point 9 is slot 2 of the second record, and it is still relative to the
        // first point of the first record.
        const auto* pr = reinterpret_cast<const PolygonRecord*>(first + static_cast<std::size_t>(j / 7) * size);
        const int at = j % 7;
        pts[static_cast<std::size_t>(j)] = j == 0 ? Pt{pr->px[0], pr->py[0]}
                                                  : Pt{int64_t{r.px[0]} + pr->px[at], int64_t{r.py[0]} + pr->py[at]};
    }
    auto toDevice = [&](const std::vector<Pt>& list) {
        std::vector<tagPPoint> out(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) out[i] = {transformX(job, list[i].x), transformY(job, list[i].y)};
        return out;
    };
    // Up to three points are drawn with straight edges even when the record asks for a curve.
    if (r.lineKind == 1 || n <= 3) {
        const auto dev = toDevice(pts);
        if (r.closed == 1) device::g_intfunPolygon(job.device, dev.data(), static_cast<int>(dev.size()));
        else device::g_intfunPolyline(job.device, dev.data(), static_cast<int>(dev.size()));
    } else if (r.closed == 1) {
        const auto dev = toDevice(closedCurvePoints(pts, true));
        // The closed curve is collected as a path so that its interior can be filled as well as
        // stroked; the open curve below is only stroked.
        device::g_intfunBeginPath(job.device);
        device::g_intfunPolyBezier(job.device, dev.data(), static_cast<int>(dev.size()));
        device::g_intfunEndPath(job.device);
        device::g_intfunStrokeAndFillPath(job.device);
    } else {
        const auto dev = toDevice(openCurvePoints(pts, true));
        device::g_intfunPolyBezier(job.device, dev.data(), static_cast<int>(dev.size()));
        device::g_intfunStroke(job.device);
    }
    return 0;
}

}  // namespace rpt::report
