// The ten chart kinds: bars, 3-D bars, pies, 3-D pies, radar, stacked area, scatter and line,
// drawn over the frame with the layout's pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "chart_draw.h"
#include "engine/render/offscreen.h"
#include "platform/gdi.h"

namespace rpt::engine::chart {

namespace gdi = platform::gdi;
using namespace render;

namespace {

using i64 = std::int64_t;

// Pi as the chart's circle arithmetic has always read it.
const double kPi = std::strtod("3.1415926535", nullptr);

// One linear piece of the value mapping: values from `base` over `range` map to `length` pixels.
struct Piece {
    bool present = false;
    i64 range = 0, length = 0, base = 0;
    // Multiplying before dividing keeps the precision: 50 in a range of 200 over 300 pixels gives
    // 75. The check for a zero range prevents a division by zero when minimum and maximum are
    // equal.
    i64 map(i64 v) const { return present && range != 0 ? (v - base) * length / range : 0; }
};
struct ValueMap {
    Piece positive, negative;
    // Bars: the positive piece above 0, the negative below 0. Areas and lines take 0 positive.
    bool zeroIsPositive = false;
    // The result is a signed distance from the origin, positive to the right or upwards. With
    // zeroIsPositive a 0 on a scale from 20 to 120 over 200 pixels gives -40, a point outside the
    // plot, while for a bar it gives 0 and the bar is skipped.
    i64 length(i64 v) const {
        if (v > 0 || (v == 0 && zeroIsPositive)) return positive.map(v);
        if (v < 0) return negative.map(v);
        return 0;
    }
};

// The mapping of an axis from `minimum` to `maximum` (scaled by `scale`, the scatter divisor)
// over the plot from `nearEdge` through `origin` to `farEdge` (distances in pixels).
ValueMap valueMap(i64 minimum, i64 maximum, i64 scale, i64 full, i64 toFar, i64 toNear, bool fullBothWays) {
    ValueMap m;
    // A scale without negative numbers measures from its minimum: from 20 to 120 over 200 pixels,
    // 70 lies at 50 * 200 / 100 = 100. The base is multiplied by the scale because scatter values
    // arrive multiplied by the divisor; the range is not, so the caller has to divide the result
    // once more.
    if (minimum >= 0) {
        m.positive = {true, maximum - minimum, full, minimum * scale};
        // Gives values of the other sign a mapping as well. In a range of 100 over 200 pixels a
        // -10 goes to -20, so a line leads out of the plot instead of stopping at the origin.
        if (fullBothWays) m.negative = {true, maximum - minimum, full, 0};
    } else if (maximum > 0) {
        // With zero inside the scale both sides are measured from the origin, each with its own
        // length. From -50 to 100, with 200 pixels above and 100 below, 25 gives 50 and -25 gives
        // -50.
        m.positive = {true, maximum, toFar, 0};
        m.negative = {true, -minimum, toNear, 0};
    } else {
        // An all-negative scale measures from its maximum, so lengths are zero or negative. From
        // -120 to -20 over 200 pixels, -70 gives -100.
        m.negative = {true, maximum - minimum, full, maximum * scale};
        if (fullBothWays) m.positive = {true, maximum - minimum, full, 0};
    }
    return m;
}

// Horizontal bars measure from left to right, the rest from top to bottom. Areas and lines pass
// true for fullBothWays, which also sends 0 through the positive piece; the bar functions pass
// false.
ValueMap valueAxis(const GraphInfo& g, const GraphLayout& l, bool fullBothWays) {
    if (g.kind == kHBar || g.kind == kHBar3D)
        return valueMap(g.minimum, g.maximum, 1, i64{l.right} - l.left, i64{l.right} - l.originX,
                        i64{l.originX} - l.left, fullBothWays);
    ValueMap m = valueMap(g.minimum, g.maximum, 1, i64{l.bottom} - l.top, i64{l.originY} - l.top,
                          i64{l.bottom} - l.originY, fullBothWays);
    m.zeroIsPositive = fullBothWays;
    return m;
}

// Bar placement along the category axis: the offset of series j in item i, and the thickness.
struct BarGeometry {
    // The pitch is the distance between neighbouring series. An item advances by step + 1, the
    // same distance as the axis ticks, so groups of bars stay between their ticks.
    i64 pitch = 0, thickness = 0, step = 0;
    i64 offset(i64 item, i64 series) const { return item * (step + 1) + series * pitch; }
};
// Two extra widths in the divisor leave one empty bar at each end of the group: with a step of 100
// and three series the bars cover 20 to 40, 40 to 60 and 60 to 80. Without items each series has a
// step to itself and its bar fills the middle third.
BarGeometry barGeometry(const GraphInfo& g, i64 step) {
    if (g.items.empty()) return {step, step / 3, step};
    const i64 b = step / (static_cast<i64>(g.series.size()) + 2);
    return {b, b, step};
}

// A chart without items still has one slot, so the bar loops read values[0] of each series.
std::size_t itemSlots(const GraphInfo& g) { return std::max<std::size_t>(g.items.size(), 1); }

Point P(i64 x, i64 y) { return {clamp32(x), clamp32(y)}; }

// Pen, brush and background of a series.
int useSeries(EngineContext& ctx, const GraphInfo& g, const GraphSeries& s) {
    // The background colour shows between the strokes of hatches and dashed pens as long as the
    // mode is opaque, which the kind functions set beforehand.
    g_intfunSetBkColor(ctx, g.dc, static_cast<ColorRef>(s.background));
    if (grpCreatePen(ctx, g.dc, s.penStyle, 0, static_cast<ColorRef>(s.color)) != 0) return -2;
    if (grpCreateBrs(ctx, g.dc, s.brushKind, static_cast<ColorRef>(s.color)) != 0) return -2;
    return 0;
}

// Sorts the corners first, because bars for negative values arrive with their ends the other way
// round.
void rectangle(EngineContext& ctx, Handle dc, i64 x1, i64 y1, i64 x2, i64 y2) {
    g_intfunRectangle(ctx, dc, clamp32(std::min(x1, x2)), clamp32(std::min(y1, y2)), clamp32(std::max(x1, x2)),
                      clamp32(std::max(y1, y2)));
}

bool isHatch(int brushKind) { return brushKind >= 6 && brushKind <= 11; }

// A face of a 3-D bar in the brush kind of its series. Where parallelogram blits are used, the
// brush is laid into an upright bitmap, outlined in the series' pen, and mapped onto the face, so
// hatches follow the face. A brush of one colour looks the same laid straight onto the face with
// the series' pen, which costs a polygon instead of a bitmap and a blit.
int paintBarFace(EngineContext& ctx, GraphInfo& g, const GraphSeries& s, const std::array<Point, 4>& face,
                 const Point corners[3], i64 width, i64 height, ColorRef shaded, ColorRef shadedBack) {
    // Parallelogram blits exist on the NT platform only, and they are also avoided for output kind
    // 2 with fast printing. In both cases the face is drawn as a plain polygon at the end of the
    // function.
    const bool blit = ctx.platformId == kPlatformIdNt && !(ctx.outputKind == 2 && ctx.fastPrint != 0);
    if (blit && !isHatch(s.brushKind)) {
        if (grpCreatePen(ctx, g.dc, s.penStyle, 0, static_cast<ColorRef>(s.color)) != 0 ||
            grpCreateBrs(ctx, g.dc, s.brushKind, shaded) != 0)
            return -2;
        g_intfunPolygon(ctx, g.dc, face);
        return 0;
    }
    // Empty or very large faces skip the bitmap, and so does a failure to get the memory DC. They
    // fall through to the polygon below, so the face is still painted.
    if (blit && width > 0 && height > 0 && width <= kMaxChartPixels && height <= kMaxChartPixels) {
        Handle bitmap = 0, replaced = 0;
        const int w = static_cast<int>(width), h = static_cast<int>(height);
        const Handle mem = CreateMemoryDC(ctx, w, h, &bitmap, &replaced);
        if (mem) {
            ClearMemoryDC(mem, w, h);
            Surface& sf = surface();
            const Handle pen = sf.createPen(s.penStyle, 0, static_cast<ColorRef>(s.color));
            const Handle brush = GetBrush(s.brushKind, shaded);
            // One of the two may exist without the other, so whichever was made is released along
            // with the memory DC.
            if (!pen || !brush) {
                if (pen) sf.deleteObject(pen);
                if (brush) sf.deleteObject(brush);
                DeleteMemoryDC(mem, bitmap, replaced);
                return -2;
            }
            const Handle oldPen = sf.selectObject(mem, pen), oldBrush = sf.selectObject(mem, brush);
            sf.setTextColor(mem, static_cast<ColorRef>(s.color));
            // The mode is opaque, so the gaps of a hatch take this shaded background and the
            // pattern darkens together with the face.
            sf.setBkColor(mem, shadedBack);
            sf.setBkMode(mem, gdi::kOpaque);
            sf.rectangle(mem, 0, 0, w, h);
            // The old pen and brush go back first, since GDI objects must not be deleted while
            // they are selected into a DC.
            sf.selectObject(mem, oldPen);
            sf.selectObject(mem, oldBrush);
            sf.deleteObject(pen);
            sf.deleteObject(brush);
            // The corners give the places of the bitmap's upper-left, upper-right and lower-left
            // corner; GDI derives the fourth. They therefore have to describe the same
            // parallelogram as the face. The zero mask means the whole bitmap is copied.
            g_intfunPlgBlt(ctx, g.dc, corners, mem, 0, 0, w, h, 0, 0, 0);
            DeleteMemoryDC(mem, bitmap, replaced);
            return 0;
        }
    }
    if (grpCreatePen(ctx, g.dc, s.penStyle, 0, shaded) != 0 || grpCreateBrs(ctx, g.dc, s.brushKind, shaded) != 0)
        return -2;
    g_intfunPolygon(ctx, g.dc, face);
    return 0;
}

// Pen and brush have the same colour, so the face shows no outline of its own.
int solidFace(EngineContext& ctx, GraphInfo& g, const std::array<Point, 4>& face, ColorRef color) {
    if (grpCreatePen(ctx, g.dc, gdi::kPenSolid, 0, color) != 0 || grpCreateBrs(ctx, g.dc, kBrushSolid, color) != 0)
        return -2;
    g_intfunPolygon(ctx, g.dc, face);
    return 0;
}

}  // namespace

// Angles run clockwise from twelve o'clock while quadrants carry their mathematical numbers, so
// the order is 1, 4, 3, 2. A boundary belongs to the quadrant before it: 90 is in 1 and 91 in 4.
int quadrantOf(int angle) {
    if (angle <= 90) return 1;
    if (angle <= 180) return 4;
    if (angle <= 270) return 3;
    return 2;
}

// The angle is turned into the mathematical one, counter-clockwise from three o'clock: 90 minus
// it, or in the last quadrant 450 minus it.
i32 grpCos(int angle, i32 radius, int quadrant) {
    // Example: 90 degrees becomes 0 and gives the full radius, to the right. 300 degrees becomes
    // 150, so a radius of 100 gives -86, because the cast cuts towards zero.
    const double a = (quadrant == 2 ? 450 - angle : 90 - angle) * kPi / 180.0;
    return clamp32(static_cast<i64>(radius * std::cos(a)));
}
i32 grpSin(int angle, i32 radius, int quadrant) {
    // The sine is negated because device y grows downwards: angle 0 gives -radius, straight up,
    // and 180 gives +radius.
    const double a = (quadrant == 2 ? 450 - angle : 90 - angle) * kPi / 180.0;
    return clamp32(static_cast<i64>(-(radius * std::sin(a))));
}

// ---- Bars ----------------------------------------------------------------------------------------

int Grp2DHBar(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    g_intfunSetBkMode(ctx, g.dc, gdi::kOpaque);
    // Values beyond the scale give bars longer than the plot, and this clip cuts them at its edge.
    clipTo(ctx, g, l.left, l.top, l.right, l.bottom);
    const ValueMap map = valueAxis(g, l, false);
    const BarGeometry bar = barGeometry(g, l.vStep);
    int result = 0;
    for (std::size_t i = 0; i < itemSlots(g) && result == 0; ++i) {
        for (std::size_t j = 0; j < g.series.size(); ++j) {
            const GraphSeries& s = g.series[j];
            const i64 length = map.length(s.values[i]);
            if (length == 0) continue;
            // An error ends this loop, and the outer condition then ends the other, so the clip is
            // taken off before the function returns.
            if ((result = useSeries(ctx, g, s)) != 0) break;
            const i64 o = bar.offset(static_cast<i64>(i), static_cast<i64>(j));
            // Bars are placed from the bottom upwards, one thickness of margin first. With bottom
            // 400, a thickness of 20 and offset 0 the bar covers 360 to 380.
            rectangle(ctx, g.dc, l.originX, i64{l.bottom} - 2 * bar.thickness - o, i64{l.originX} + length,
                      i64{l.bottom} - bar.thickness - o);
        }
    }
    clipOff(ctx, g);
    return result;
}

// Works as Grp2DHBar does with the axes exchanged: groups run from the left edge and the length is
// subtracted from the origin, so positive values rise and negative ones hang below.
int Grp2DVBar(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    g_intfunSetBkMode(ctx, g.dc, gdi::kOpaque);
    clipTo(ctx, g, l.left, l.top, l.right, l.bottom);
    const ValueMap map = valueAxis(g, l, false);
    const BarGeometry bar = barGeometry(g, l.hStep);
    int result = 0;
    for (std::size_t i = 0; i < itemSlots(g) && result == 0; ++i) {
        for (std::size_t j = 0; j < g.series.size(); ++j) {
            const GraphSeries& s = g.series[j];
            const i64 length = map.length(s.values[i]);
            if (length == 0) continue;
            if ((result = useSeries(ctx, g, s)) != 0) break;
            const i64 o = bar.offset(static_cast<i64>(i), static_cast<i64>(j));
            rectangle(ctx, g.dc, i64{l.left} + o + bar.thickness, l.originY, i64{l.left} + o + 2 * bar.thickness,
                      i64{l.originY} - length);
        }
    }
    clipOff(ctx, g);
    return result;
}

// Draws the top face, the right end and last the front, so the front covers the edges they share.
// There is no clip to the plot, which would cut off the slanted faces at its border.
int Grp3DHBar(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    g_intfunSetBkMode(ctx, g.dc, gdi::kOpaque);
    const ValueMap map = valueAxis(g, l, false);
    const BarGeometry bar = barGeometry(g, l.vStep);
    const i64 b = bar.thickness;
    for (std::size_t i = 0; i < itemSlots(g); ++i) {
        for (std::size_t j = 0; j < g.series.size(); ++j) {
            const GraphSeries& s = g.series[j];
            const i64 length = map.length(s.values[i]);
            if (length == 0) continue;
            const i64 o = bar.offset(static_cast<i64>(i), static_cast<i64>(j));
            // Places the bar so that its back edge meets the depth of the wall from wallDepth.
            // With b = 19 the wall's dx is 16 and the bar's own is 6, so the front moves by 10 and
            // the back reaches 16.
            const i64 shift = b * 16 / 19 - b * 7 / 20;
            // Ordering the two ends keeps x1 on the left for negative values too, so the same
            // faces stay in view.
            const i64 x1 = std::min<i64>(l.originX, i64{l.originX} + length) + shift;
            const i64 x2 = std::max<i64>(l.originX, i64{l.originX} + length) + shift;
            const i64 top = i64{l.bottom} - 2 * b - o, bottom = i64{l.bottom} - b - o;
            const i64 dx = (bottom - top) * 7 / 20, dy = b * -6 / 20;
            const auto color = static_cast<ColorRef>(s.color);
            g_intfunSetBkColor(ctx, g.dc, static_cast<ColorRef>(s.background));
            // Upper-left, upper-right and lower-left corner of the top face, in the order the blit
            // needs. The face itself lists the same points going round.
            const Point corners[3] = {P(x1 + dx, top + dy), P(x2 + dx, top + dy), P(x1, top)};
            if (paintBarFace(ctx, g, s, {P(x1 + dx, top + dy), P(x2 + dx, top + dy), P(x2, top), P(x1, top)}, corners,
                             x2 - x1, bottom - top, grpShadeColor(color, -15),
                             grpShadeColor(static_cast<ColorRef>(s.background), -25)) != 0)
                return -2;
            // The end face is at the right edge whatever the sign of the value. It stops at bottom
            // - 1 because GDI's rectangle leaves out its bottom row.
            if (solidFace(ctx, g, {P(x2 + dx, top + dy), P(x2, top), P(x2, bottom - 1), P(x2 + dx, bottom + dy - 1)},
                          grpShadeColor(color, -25)) != 0)
                return -2;
            // The two side faces have replaced the pen and brush, so the series' own are selected
            // again before the front is drawn.
            if (useSeries(ctx, g, s) != 0) return -2;
            rectangle(ctx, g.dc, x1, top, x2, bottom);
        }
    }
    return 0;
}

// Follows Grp3DHBar for upright bars: right side, top, then front. The top takes the shade -15 and
// the side -25, as there, while the front keeps the series' colour.
int Grp3DVBar(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    g_intfunSetBkMode(ctx, g.dc, gdi::kOpaque);
    const ValueMap map = valueAxis(g, l, false);
    const BarGeometry bar = barGeometry(g, l.hStep);
    for (std::size_t i = 0; i < itemSlots(g); ++i) {
        for (std::size_t j = 0; j < g.series.size(); ++j) {
            const GraphSeries& s = g.series[j];
            const i64 length = map.length(s.values[i]);
            if (length == 0) continue;
            const i64 o = bar.offset(static_cast<i64>(i), static_cast<i64>(j));
            const i64 xl = i64{l.left} + o + bar.thickness, xr = xl + bar.thickness;
            const i64 dx = (xr - xl) * 7 / 20, dy = -(xr - xl) * 6 / 20;
            // The front stands dy above the origin, and the side faces rise by dy once more. With
            // a thickness of 38 dy is -11, so the back edge is 22 pixels up, the same as the
            // wall's dy. Here y1 is the lower edge and y2 the upper one for either sign.
            const i64 y1 = std::max<i64>(l.originY, i64{l.originY} - length) + dy;
            const i64 y2 = std::min<i64>(l.originY, i64{l.originY} - length) + dy;
            const auto color = static_cast<ColorRef>(s.color);
            g_intfunSetBkColor(ctx, g.dc, static_cast<ColorRef>(s.background));
            // The bitmap's top edge lies along the foot of the side face and its rows run up the
            // bar. It is as wide as the bar is thick, and the blit squeezes it to the narrower dx.
            const Point corners[3] = {P(xr, y1), P(xr + dx, y1 + dy), P(xr, y2)};
            if (paintBarFace(ctx, g, s, {P(xr, y1), P(xr + dx, y1 + dy), P(xr + dx, y2 + dy), P(xr, y2)}, corners,
                             xr - xl, y1 - y2, grpShadeColor(color, -25),
                             grpShadeColor(static_cast<ColorRef>(s.background), -25)) != 0)
                return -2;
            if (solidFace(ctx, g, {P(xl, y2), P(xr, y2), P(xr + dx, y2 + dy), P(xl + dx, y2 + dy)},
                          grpShadeColor(color, -15)) != 0)
                return -2;
            if (useSeries(ctx, g, s) != 0) return -2;
            rectangle(ctx, g.dc, xl, y1, xr, y2);
        }
    }
    return 0;
}

// ---- Area and line ---------------------------------------------------------------------------------

namespace {

// The points of one line or area series: values at x = left + j x (step + 1).
std::vector<Point> seriesPoints(const GraphInfo& g, const GraphLayout& l, const ValueMap& map,
                                const std::vector<i64>& values) {
    std::vector<Point> pts;
    pts.reserve(values.size());
    // The spacing hStep + 1 is that of the axis ticks, so the points fall on the ticks.
    for (std::size_t j = 0; j < values.size(); ++j)
        pts.push_back(P(i64{l.left} + static_cast<i64>(j) * (i64{l.hStep} + 1), i64{l.originY} - map.length(values[j])));
    return pts;
}

// The values a line or area series runs through: per item, or without items the first value of
// every series.
std::vector<i64> seriesValues(const GraphInfo& g, std::size_t series) {
    std::vector<i64> v;
    // Without items the series argument has no effect: one run goes through the first values of
    // the series. That is why Grp2DMen and Grp2DOresen then draw a single shape in the style of
    // series 0.
    if (g.items.empty()) {
        for (const GraphSeries& s : g.series) v.push_back(s.values[0]);
    } else {
        for (i32 x : g.series[series].values) v.push_back(x);
    }
    return v;
}

}  // namespace

// Turns each series into a closed polygon: along the origin line from right to left, then through
// the points back to the right. There must be at least one series, since series 0 is read when
// there are no items.
int Grp2DMen(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    g_intfunSetBkMode(ctx, g.dc, gdi::kOpaque);
    clipTo(ctx, g, l.left, l.top, clamp32(i64{l.right} + 5), l.bottom);
    const ValueMap map = valueAxis(g, l, true);
    auto polygon = [&](const GraphSeries& s, const std::vector<i64>& values) {
        std::vector<Point> pts = {P(l.right, l.originY), P(l.left, l.originY)};
        const std::vector<Point> line = seriesPoints(g, l, map, values);
        pts.insert(pts.end(), line.begin(), line.end());
        // Whole-pixel steps can leave the last point short of the edge. Four points over 400
        // pixels with a step of 132 end at 3 * 133 = 399, so the last one is moved to the right
        // edge and the side is upright.
        pts.back().x = l.right;
        if (useSeries(ctx, g, s) != 0) return -2;
        g_intfunPolygon(ctx, g.dc, pts);
        return 0;
    };
    int result = 0;
    if (g.items.empty()) {
        result = polygon(g.series[0], seriesValues(g, 0));
    } else {
        // Each series stands on the ones before it; the last, highest one is drawn first.
        std::vector<std::vector<i64>> sums(g.series.size());
        // Keeps the sum per item over the series so far. Values 10, 20 and then 5, 5 give outlines
        // at 10, 20 and 15, 25. Clamping to the 32-bit range limits the running sums however many
        // series are added.
        std::vector<i64> running(g.items.size(), 0);
        for (std::size_t i = 0; i < g.series.size(); ++i) {
            for (std::size_t k = 0; k < g.items.size(); ++k)
                running[k] = std::clamp<i64>(running[k] + g.series[i].values[k], INT32_MIN, INT32_MAX);
            sums[i] = running;
        }
        // The index is tested before it is lowered, so this unsigned countdown includes 0 and then
        // stops. A failure ends it early, and the clip is still taken off.
        for (std::size_t i = g.series.size(); i-- > 0 && result == 0;) result = polygon(g.series[i], sums[i]);
    }
    clipOff(ctx, g);
    return result;
}

// Works in two passes, the lines of all series first and the marks afterwards, so a later line
// does not run across the marks of an earlier one. The points are kept between the passes.
int Grp2DOresen(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    g_intfunSetBkMode(ctx, g.dc, gdi::kOpaque);
    clipTo(ctx, g, l.left, l.top, clamp32(i64{l.right} + 5), l.bottom);
    const ValueMap map = valueAxis(g, l, true);
    const std::size_t lines = g.items.empty() ? 1 : g.series.size();
    std::vector<std::vector<Point>> points(lines);
    for (std::size_t i = 0; i < lines; ++i) {
        const GraphSeries& s = g.series[i];
        points[i] = seriesPoints(g, l, map, seriesValues(g, i));
        g_intfunSetBkColor(ctx, g.dc, static_cast<ColorRef>(s.background));
        if (grpCreatePen(ctx, g.dc, s.penStyle, 0, static_cast<ColorRef>(s.color)) != 0) {
            // The clip must come off on this early exit as well, or it would stay in force for
            // whatever is drawn next.
            clipOff(ctx, g);
            return -2;
        }
        g_intfunPolyline(ctx, g.dc, points[i]);
    }
    const i32 m = mmPixels(g, kLargeMarkMm);
    // The clip grows by the mark size on each side, so marks for points on the border of the plot
    // are drawn whole.
    clipTo(ctx, g, clamp32(i64{l.left} - m), clamp32(i64{l.top} - m), clamp32(i64{l.right} + m + 5),
           clamp32(i64{l.bottom} + m));
    for (std::size_t i = 0; i < lines; ++i) {
        const GraphSeries& s = g.series[i];
        for (const Point& p : points[i])
            grpDrawPointZukei(ctx, g.dc, p.x, p.y, m, s.markKind, static_cast<ColorRef>(s.background),
                              static_cast<ColorRef>(s.color), s.brushKind);
    }
    clipOff(ctx, g);
    return 0;
}

// ---- Scatter ---------------------------------------------------------------------------------------

int Grp2DSanpu(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    g_intfunSetBkMode(ctx, g.dc, gdi::kOpaque);
    clipTo(ctx, g, l.left, l.top, l.right, l.bottom);
    const ScatterData& sc = g.scatter;
    // Values are stored multiplied by this divisor, which must not be zero because the mapped
    // lengths are divided by it.
    const i64 d = sc.divisor;
    ValueMap xs = valueMap(g.xMinimum, g.xMaximum, d, i64{l.right} - l.left, i64{l.right} - l.originX,
                           i64{l.originX} - l.left, false);
    ValueMap ys = valueMap(g.minimum, g.maximum, d, i64{l.bottom} - l.top, i64{l.originY} - l.top,
                           i64{l.bottom} - l.originY, false);
    // A coordinate of 0 has to go through the mapping like any other. Otherwise, on a scale that
    // starts at 20, it would be drawn on the axis instead of falling outside the clip.
    xs.zeroIsPositive = ys.zeroIsPositive = true;
    const i32 size = mmPixels(g, kSmallMarkMm);
    for (i32 i = 0; i < sc.count; ++i) {
        // The array holds x and y in turn, so it needs 2 * count entries.
        const i64 x = sc.points[static_cast<std::size_t>(2 * i)], y = sc.points[static_cast<std::size_t>(2 * i + 1)];
        // Dividing after the mapping keeps the fraction. With divisor 10, a scale from 20 to 120
        // and 200 pixels, 705 gives (705 - 200) * 200 / 100 = 1010 and then 101 pixels.
        const i64 px = i64{l.originX} + xs.length(x) / d, py = i64{l.originY} - ys.length(y) / d;
        grpDrawPointZukei(ctx, g.dc, clamp32(px), clamp32(py), size, sc.markKind, static_cast<ColorRef>(sc.markColor),
                          static_cast<ColorRef>(sc.markColor), kBrushBlack);
    }
    clipOff(ctx, g);
    return 0;
}

// ---- Pies --------------------------------------------------------------------------------------------

bool pieShares(const GraphInfo& g, PieShares& out) {
    const std::size_t n = g.series.size();
    i64 total = 0;
    // Negative values count as 0. If nothing positive is left there is no pie, and the false makes
    // both pie functions return -1.
    for (const GraphSeries& s : g.series) total += std::max<i32>(s.values[0], 0);
    if (total == 0 || n == 0) return false;
    out.perMille.assign(n, 0);
    out.degrees.assign(n, 0);
    out.percent.assign(n, 0);
    i64 sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double v = std::max<i32>(g.series[k].values[0], 0);
        out.perMille[k] = static_cast<i32>(v * 1000 / static_cast<double>(total) + 0.5);
        sum += out.perMille[k];
    }
    // Rounding can miss the full 1000, and the first slice takes the difference. Three equal
    // values give 333 each, 999 together, so the first becomes 334. The percentages below are
    // evened out in the same way: 33, 33, 33 becomes 34, 33, 33.
    out.perMille[0] = clamp32(out.perMille[0] + 1000 - sum);
    i64 d = 0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        out.degrees[k] = clamp32((i64{out.perMille[k]} * 360 + 500) / 1000);
        d += out.degrees[k];
    }
    // The last slice gets whatever is left of the circle, so the rounded degrees close it exactly.
    // When the others already pass 360 it gets 0, and the excess is then taken from the largest
    // slice, where it shows least.
    out.degrees[n - 1] = d < 360 ? static_cast<i32>(360 - d) : 0;
    if (d > 360) {
        std::size_t largest = 0;
        for (std::size_t k = 1; k < n; ++k)
            if (out.degrees[k] > out.degrees[largest]) largest = k;
        out.degrees[largest] = clamp32(out.degrees[largest] - (d - 360));
    }
    i64 percentSum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        out.percent[k] = static_cast<i32>(out.perMille[k] / 10.0 + 0.5);
        percentSum += out.percent[k];
    }
    out.percent[0] = clamp32(out.percent[0] + 100 - percentSum);
    return true;
}

namespace {

// The geometry of one pie: its bounding box, centre, and the radial offsets of each slice's end
// and label (y offsets scaled by yNum / yDen for the 3-D pie's flat ellipse).
struct PieGeometry {
    i64 left = 0, top = 0, right = 0, bottom = 0, cx = 0, cy = 0;
    std::vector<Point> ends, labels;
};

// Lays the slices clockwise from twelve o'clock. The ends and labels are offsets from the centre,
// not positions, and callers add cx and cy.
PieGeometry pieGeometry(const GraphLayout& l, const PieShares& sh, i64 yNum, i64 yDen, i64 inset) {
    PieGeometry p;
    p.left = l.left;
    p.right = l.right;
    // The inset flattens the box for the 3-D pie, and yNum / yDen must match it. For a square of
    // 200 an inset of 60 leaves a height of 80, and its half, 40, is 100 * 2 / 5.
    p.top = i64{l.top} + inset;
    p.bottom = i64{l.bottom} - inset;
    p.cx = l.originX;
    p.cy = l.originY;
    const i32 r = clamp32((i64{l.right} - l.left) / 2);
    i64 angle = 0;
    for (std::size_t k = 0; k < sh.degrees.size(); ++k) {
        // The angle runs on to the slice's end, and the label sits half a slice back. Slices of 90
        // and 270 degrees end at 90 and 360 and have their labels at 45 and 225.
        angle += sh.degrees[k];
        const int a = static_cast<int>(std::clamp<i64>(angle, 0, 360));
        const int mid = static_cast<int>(std::clamp<i64>(angle - sh.degrees[k] / 2, 0, 360));
        p.ends.push_back({grpCos(a, r, quadrantOf(a)), clamp32(i64{grpSin(a, r, quadrantOf(a))} * yNum / yDen)});
        p.labels.push_back({grpCos(mid, r, quadrantOf(mid)), clamp32(i64{grpSin(mid, r, quadrantOf(mid))} * yNum / yDen)});
    }
    return p;
}

// The slice's start and end points: its own end (the last slice: the top point) and the previous
// slice's end (the first slice: the top point).
void sliceEnds(const PieGeometry& p, std::size_t k, Point& start, Point& end) {
    // Slices are laid clockwise but GDI draws the arc counter-clockwise, so a slice's own end is
    // the start of its arc. The first and last slice use the exact top point, so the circle closes
    // without a rounding gap.
    const Point top = P(p.cx, p.top);
    start = k + 1 == p.ends.size() ? top : P(p.cx + p.ends[k].x, p.cy + p.ends[k].y);
    end = k == 0 ? top : P(p.cx + p.ends[k - 1].x, p.cy + p.ends[k - 1].y);
}

void drawPieLabel(EngineContext& ctx, GraphInfo& g, const GraphLayout& l, const PieGeometry& p, std::size_t k,
                  i32 percent, i64 drop) {
    if (!l.fonts[kScaleFont]) return;
    const std::string text = std::to_string(percent) + "%";
    const Point off = p.labels[k];
    i64 x = p.cx + off.x, y = p.cy + off.y;
    const i64 w1 = l.charW[kScaleFont], h1 = l.charH[kScaleFont], len = static_cast<i64>(text.size());
    // The label is pushed away from the pie: left of the centre by its own width, above it by its
    // height. The drop applies to the lower half only, where the 3-D pie's side wall would
    // otherwise lie under the text.
    if (off.x < 0) x -= len * w1;
    else if (off.x == 0) x -= len * w1 / 2;
    if (off.y < 0) y -= h1;
    else if (off.y == 0) y -= h1 / 2;
    else y += drop;
    g_intfunSetBkMode(ctx, g.dc, gdi::kTransparent);
    g_intfunSetTextColor(ctx, g.dc, static_cast<ColorRef>(g.scaleColor));
    drawText(ctx, g, clamp32(x), clamp32(y), text);
}

// The top of slice k: a pie piece, or the whole disc when it holds all 360 degrees.
int drawSliceTop(EngineContext& ctx, GraphInfo& g, const PieGeometry& p, const PieShares& sh, std::size_t k) {
    const GraphSeries& s = g.series[k];
    g_intfunSetBkColor(ctx, g.dc, static_cast<ColorRef>(s.background));
    if (grpCreatePen(ctx, g.dc, gdi::kPenSolid, 0, static_cast<ColorRef>(s.color)) != 0 ||
        grpCreateBrs(ctx, g.dc, s.brushKind, static_cast<ColorRef>(s.color)) != 0)
        return -2;
    g_intfunSetBkMode(ctx, g.dc, gdi::kOpaque);
    if (sh.percent[k] == 0) return 0;
    const int l = clamp32(p.left), t = clamp32(p.top), r = clamp32(p.right), b = clamp32(p.bottom);
    // A full circle starts and ends at the same point, so it is drawn as an ellipse and not as a
    // pie piece.
    if (sh.degrees[k] >= 360) {
        g_intfunEllipse(ctx, g.dc, l, t, r, b);
        return 0;
    }
    Point start, end;
    sliceEnds(p, k, start, end);
    // GDI draws the whole ellipse when both radials coincide, so a slice too thin to have two
    // different points would cover the entire pie.
    if (start.x == end.x && start.y == end.y) return 0;
    g_intfunPie(ctx, g.dc, l, t, r, b, start.x, start.y, end.x, end.y);
    return 0;
}

}  // namespace

// Labels are drawn slice by slice in the scale font, selected once before the loop. The arc
// direction has to be counter-clockwise, because sliceEnds orders its points for that.
int Grp2DArc(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    PieShares sh;
    if (!pieShares(g, sh)) return -1;
    const PieGeometry p = pieGeometry(l, sh, 1, 1, 0);
    selectChartFont(ctx, g, l.fonts[kScaleFont]);
    g_intfunSetTextColor(ctx, g.dc, static_cast<ColorRef>(g.scaleColor));
    g_intfunSetArcDirection(ctx, g.dc, gdi::kCounterClockwise);
    for (std::size_t k = 0; k < g.series.size(); ++k) {
        if (sh.degrees[k] <= 0) continue;
        if (drawSliceTop(ctx, g, p, sh, k) != 0) return -2;
        drawPieLabel(ctx, g, l, p, k, sh.percent[k], 0);
    }
    return 0;
}

int Grp3DArc(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    PieShares sh;
    if (!pieShares(g, sh)) return -1;
    const i64 width = i64{l.right} - l.left;
    // An inset of 3 / 10 at top and bottom leaves 4 / 10 of the width as height, which matches the
    // 2 / 5 given to pieGeometry. A width of 210 gives an inset of 63, a height of 84 and a side
    // wall 30 pixels deep.
    const i64 inset = width * 3 / 10, depth = width / 7;
    const PieGeometry p = pieGeometry(l, sh, 2, 5, inset);
    selectChartFont(ctx, g, l.fonts[kScaleFont]);
    g_intfunSetTextColor(ctx, g.dc, static_cast<ColorRef>(g.scaleColor));
    g_intfunSetArcDirection(ctx, g.dc, gdi::kCounterClockwise);
    i64 before = 0;  // percent of the slices before this one
    for (std::size_t k = 0; k < g.series.size(); ++k) {
        const i64 c = sh.percent[k];
        if (sh.degrees[k] > 0) {
            if (drawSliceTop(ctx, g, p, sh, k) != 0) return -2;
            Point start, end;
            sliceEnds(p, k, start, end);
            // The side wall: the part of the slice between three and nine o'clock through six.
            bool hasRight = true, hasLeft = true;
            Point rightEnd, leftEnd;
            // In percent, 25 is three o'clock and 75 is nine o'clock. A slice that covers or
            // begins at three o'clock has its wall start at the rightmost point, one that begins
            // in the lower half at its own beginning. With shares of 40, 40 and 20 the first wall
            // runs from three o'clock to 40, the second from 40 to nine o'clock, and the third
            // slice has none.
            if ((before < 25 && 25 < before + c) || before == 25) rightEnd = P(p.right, p.cy);
            else if (25 < before && before < 75) rightEnd = end;
            else hasRight = false;
            // The same for the left end: nine o'clock if the slice reaches it, or the slice's own
            // end if that lies in the lower half.
            if (before < 75 && before + c > 74) leftEnd = P(p.left, p.cy);
            else if (25 < before + c && before + c < 75) leftEnd = start;
            else hasLeft = false;
            // The points are compared only once both are known to be set. Equal x values would
            // leave a wall without width.
            bool wall = hasRight && hasLeft && leftEnd.x != rightEnd.x;
            // If both points are at the height of the centre, they make a wall only as opposite
            // ends of the rim, one on each side of the centre.
            if (wall && leftEnd.y == p.cy && rightEnd.y == p.cy && (leftEnd.x >= p.cx || rightEnd.x <= p.cx))
                wall = false;
            if (wall) {
                const GraphSeries& s = g.series[k];
                const ColorRef shade = grpShadeColor(static_cast<ColorRef>(s.color), -20);
                g_intfunSetBkColor(ctx, g.dc, grpShadeColor(static_cast<ColorRef>(s.background), -20));
                if (grpCreatePen(ctx, g.dc, gdi::kPenSolid, 0, shade) != 0 ||
                    grpCreateBrs(ctx, g.dc, kBrushSolid, shade) != 0)
                    return -2;
                const int l0 = clamp32(p.left), r0 = clamp32(p.right);
                const int t0 = clamp32(p.top), b0 = clamp32(p.bottom);
                const int t1 = clamp32(p.top + depth), b1 = clamp32(p.bottom + depth);
                const Point lowLeft = P(leftEnd.x, i64{leftEnd.y} + depth), lowRight = P(rightEnd.x, i64{rightEnd.y} + depth);
                // The outline goes down the left edge, counter-clockwise along the lower rim, up
                // the right edge and clockwise back along the upper rim. Each arc starts where the
                // line before it ended, so the order of these calls and their points must stay
                // together for the path to close.
                g_intfunBeginPath(ctx, g.dc);
                g_intfunMoveToEx(ctx, g.dc, leftEnd.x, leftEnd.y);
                g_intfunLineTo(ctx, g.dc, lowLeft.x, lowLeft.y);
                g_intfunSetArcDirection(ctx, g.dc, gdi::kCounterClockwise);
                g_intfunArcTo(ctx, g.dc, l0, t1, r0, b1, lowLeft.x, lowLeft.y, lowRight.x, lowRight.y);
                g_intfunLineTo(ctx, g.dc, rightEnd.x, rightEnd.y);
                g_intfunSetArcDirection(ctx, g.dc, gdi::kClockwise);
                g_intfunArcTo(ctx, g.dc, l0, t0, r0, b0, rightEnd.x, rightEnd.y, leftEnd.x, leftEnd.y);
                g_intfunEndPath(ctx, g.dc);
                g_intfunStrokeAndFillPath(ctx, g.dc);
                // The next slice's top is drawn counter-clockwise, so the direction changed for
                // the upper rim is set back.
                g_intfunSetArcDirection(ctx, g.dc, gdi::kCounterClockwise);
            }
            drawPieLabel(ctx, g, l, p, k, sh.percent[k], depth);
        }
        // Slices that were not drawn count too, or the walls of later slices would be worked out
        // from the wrong place.
        before += c;
    }
    return 0;
}

// ---- Radar -------------------------------------------------------------------------------------------

std::vector<i32> radarAngles(i32 items) {
    if (items <= 0) return {};
    // Rounds to whole degrees by way of tenths, then spreads the difference over the first items.
    // Seven items give 51 each, 357 together, so the first three become 52. Eleven give 33 each,
    // 363 together, so the first three become 32.
    const i32 a = (3600 / items + 5) / 10;
    std::vector<i32> angles(static_cast<std::size_t>(items), a);
    const i64 total = i64{a} * items;
    const i64 n = std::min<i64>(std::llabs(total - 360), items);
    for (i64 k = 0; k < n; ++k) angles[static_cast<std::size_t>(k)] += total > 360 ? -1 : 1;
    return angles;
}

// Draws the spokes with their ticks, names and scale numbers first, and the series over them.
int Grp2DRadar(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    const Handle dc = g.dc;
    const i32 items = static_cast<i32>(g.items.size());
    const std::vector<i32> angles = radarAngles(items);
    std::vector<i32> running(angles.size());
    i64 sum = 0;
    // Holds the end angle of each sector, so running[k] is where spoke k stands and item k + 1
    // belongs.
    for (std::size_t k = 0; k < angles.size(); ++k) running[k] = clamp32(sum += angles[k]);
    const i32 r = clamp32((i64{l.right} - l.left) / 2);
    // Half the length of a tick and the unit for text gaps: 2 pixels at 96 dpi, 6 at 300.
    const i64 t = i64{g.dpi} * 2 / 96;
    const i64 cx = l.originX, cy = l.originY;
    g_intfunSetBkColor(ctx, dc, 0xFFFFFF);
    g_intfunSetTextColor(ctx, dc, 0);
    if (grpCreatePen(ctx, dc, gdi::kPenSolid, 0, 0) != 0) return -2;
    auto at = [&](i32 angle, i32 radius) {
        const int q = quadrantOf(angle);
        return P(cx + grpCos(angle, radius, q), cy + grpSin(angle, radius, q));
    };

    for (i32 k = 0; k < items; ++k) {
        // The last spoke is set to exactly 360, twelve o'clock. It stands for item 0 and carries
        // that item's name and the scale numbers.
        const i32 angle = k + 1 == items ? 360 : running[static_cast<std::size_t>(k)];
        const Point end = at(angle, r);
        g_intfunMoveToEx(ctx, dc, clamp32(cx), clamp32(cy));
        g_intfunLineTo(ctx, dc, end.x, end.y);
        const bool last = k + 1 == items;
        if (l.fonts[kItemFont]) {
            const GraphItem& item = g.items[static_cast<std::size_t>(last ? 0 : k + 1)];
            selectChartFont(ctx, g, l.fonts[kItemFont]);
            g_intfunSetBkMode(ctx, dc, gdi::kTransparent);
            g_intfunSetTextColor(ctx, dc, static_cast<ColorRef>(item.nameColor));
            const TextSize s = textExtent(ctx, item.name);
            i64 x = end.x, y = end.y;
            // Names are set outside the end of the spoke: above it at the top, below it at the
            // bottom, otherwise to the right or left depending on the half.
            if (angle == 0 || angle == 360) x -= s.cx / 2, y -= s.cy + 3 * t;
            else if (angle == 180) x -= s.cx / 2, y += t;
            else if (angle < 180) x += t;
            else x -= t + s.cx;
            drawText(ctx, g, clamp32(x), clamp32(y), item.name);
        }
        const bool numbers = last && l.fonts[kScaleFont];
        if (numbers) {
            selectChartFont(ctx, g, l.fonts[kScaleFont]);
            g_intfunSetBkMode(ctx, dc, gdi::kTransparent);
            g_intfunSetTextColor(ctx, dc, static_cast<ColorRef>(g.scaleColor));
        }
        i64 lastLeft = 0, lastY = 0;
        for (i64 n = 1; n <= l.n; ++n) {
            // Rings are spaced by vStep plus one pixel: a step of 19 gives radii of 19, 39 and 59.
            // The outermost takes the full radius, so pixels lost in the division do not leave it
            // short of the spoke's end.
            const i32 radius = n == l.n ? r : clamp32(i64{l.vStep} * n + n - 1);
            const Point p = at(angle, radius);
            Point a, b;
            // The tick crosses its spoke: level on an upright spoke, upright on a level one, and
            // otherwise along whichever diagonal runs against the spoke's quadrant.
            if (angle == 0 || angle == 180 || angle == 360) a = P(p.x - t, p.y), b = P(p.x + t, p.y);
            else if (angle == 90 || angle == 270) a = P(p.x, p.y - t), b = P(p.x, p.y + t);
            else if (quadrantOf(angle) == 2 || quadrantOf(angle) == 4) a = P(p.x - t, p.y + t), b = P(p.x + t, p.y - t);
            else a = P(p.x - t, p.y - t), b = P(p.x + t, p.y + t);
            g_intfunMoveToEx(ctx, dc, a.x, a.y);
            g_intfunLineTo(ctx, dc, b.x, b.y);
            if (numbers) {
                // The centre stands for the minimum and gets no number, so ring 1 already shows
                // minimum plus one step.
                const std::string text = std::to_string(i64{g.step} * n + g.minimum);
                const TextSize s = textExtent(ctx, text);
                lastLeft = std::min<i64>(a.x, b.x) - s.cx;
                lastY = p.y - s.cy / 2;
                drawText(ctx, g, clamp32(lastLeft), clamp32(lastY), text);
            }
        }
        if (numbers) {
            const TextSize s = textExtent(ctx, g.unit);
            drawText(ctx, g, clamp32(lastLeft - t - s.cx), clamp32(lastY), g.unit);
        }
    }

    // The series: item k at the angle of the spokes before it, item 0 at twelve o'clock.
    const i64 span = i64{g.maximum} - g.minimum;
    const i64 offset = g.maximum >= 1 ? -i64{g.minimum} : std::llabs(span);
    const i32 mark = mmPixels(g, kLargeMarkMm);
    for (const GraphSeries& s : g.series) {
        std::vector<Point> pts;
        pts.reserve(static_cast<std::size_t>(items) + 1);
        for (i32 k = 0; k < items; ++k) {
            // Item k stands at the end of the sectors before it, which puts it on the spoke that
            // carries its name.
            const i32 angle = k == 0 ? 0 : running[static_cast<std::size_t>(k - 1)];
            // A zero span puts the points at the centre instead of dividing by zero. On a scale
            // from 20 to 120 with a radius of 150, a value of 70 gives 50 * 150 / 100 = 75.
            const i32 radius = span == 0 ? 0 : clamp32((s.values[static_cast<std::size_t>(k)] + offset) * r / span);
            pts.push_back(at(angle, radius));
        }
        g_intfunSetBkColor(ctx, dc, static_cast<ColorRef>(s.background));
        if (grpCreatePen(ctx, dc, s.penStyle, 0, static_cast<ColorRef>(s.color)) != 0) return -2;
        if (!pts.empty()) {
            // GDI's polyline does not close itself, so the first point is added again for the
            // outline and then removed, or item 0 would get its mark twice.
            pts.push_back(pts.front());
            g_intfunPolyline(ctx, dc, pts);
            pts.pop_back();
        }
        for (const Point& p : pts)
            grpDrawPointZukei(ctx, dc, p.x, p.y, mark, s.markKind, static_cast<ColorRef>(s.background),
                              static_cast<ColorRef>(s.color), s.brushKind);
    }
    return 0;
}

}  // namespace rpt::engine::chart
