// The chart's pixel layout: the plot rectangle, the steps of the axes, the origin, the label
// anchors and the legend box, for the axis charts and for pie and radar charts.
#include <cstdlib>

#include "chart_draw.h"

namespace rpt::engine::chart {

namespace {

using i64 = std::int64_t;

// Widens a to 64 bits before subtracting, so a difference between the two ends of the i32 range
// cannot overflow.
i64 absDiff(i32 a, i32 b) { return std::llabs(i64{a} - b); }

// Whole steps of a scale and what is left beyond them on either side.
struct Steps {
    // n counts all whole steps and nNeg those below zero. The remainders stay in value units until
    // the layout scales them to pixels by range.
    i64 n = 0, nNeg = 0, posRemValue = 0, negRemValue = 0, range = 0;
    i32 negFlag = 0;
};

Steps scaleSteps(i32 minimum, i32 maximum, i32 step) {
    Steps s;
    s.range = absDiff(maximum, minimum);
    // Leaves n at 0, which stepsDrawable refuses, so no caller divides by a step count of zero.
    if (step < 1) return s;
    if (minimum < 0 && maximum < 0) {
        // With both ends negative the steps are counted down from the maximum: -10 to -3 by 3 has
        // range 7, giving two steps and a remainder of 1 at the low end.
        s.n = s.nNeg = s.range / step;
        s.negRemValue = s.range % step;
    } else if (minimum < 0) {
        // Zero must fall on a step line, so each side is divided on its own. For -25 to 47 by 10,
        // nNeg is 2, n is 4 + 2 = 6, and 7 above and 5 below are left over.
        s.nNeg = -i64{minimum} / step;
        s.n = maximum / step + s.nNeg;
        s.posRemValue = maximum % step;
        s.negRemValue = -i64{minimum} % step;
    } else {
        // Steps start at the minimum, not at zero: 5 to 32 by 10 gives two steps and 7 left at the
        // top.
        s.n = s.range / step;
        s.posRemValue = s.range % step;
    }
    s.negFlag = minimum < 0 ? 1 : 0;
    return s;
}

// Both layouts of the axis charts divide by n and range, so this check has to come before them.
bool stepsDrawable(const Steps& s) { return s.n >= 1 && s.n <= kMaxAxisSteps && s.range > 0; }

void measureSlot(EngineContext& ctx, const GraphInfo& g, GraphLayout& l, int slot, const char* reference) {
    const Handle font = l.fonts[static_cast<std::size_t>(slot)];
    if (!font) return;
    selectChartFont(ctx, g, font);
    const TextSize size = textExtent(ctx, reference);
    l.charW[static_cast<std::size_t>(slot)] = size.cx;
    l.charH[static_cast<std::size_t>(slot)] = size.cy;
}

bool boxDrawable(const PixelBox& b) { return b.w <= kMaxChartPixels && b.h <= kMaxChartPixels; }

}  // namespace

// Fills l for the axis charts and returns 0, or -1 when the box or a scale cannot be drawn or no
// category slot remains. After -1, l may already hold some values, such as tick and n, and is not
// a complete layout.
int grpCalcLayout(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    const i64 m = mmPixels(g, kMarginMm);
    l.tick = mmPixels(g, kTickMm);
    const PixelBox box = chartBox(g);
    if (!boxDrawable(box)) return -1;
    const i64 x0 = box.x0, y0 = box.y0, w = box.w, h = box.h;

    const Steps v = scaleSteps(g.minimum, g.maximum, g.step);
    if (!stepsDrawable(v)) return -1;
    l.n = static_cast<i32>(v.n);
    l.nNeg = static_cast<i32>(v.nNeg);
    l.negFlag = v.negFlag;
    Steps x;
    if (g.kind == kScatter) {
        x = scaleSteps(g.xMinimum, g.xMaximum, g.xStep);
        if (!stepsDrawable(x)) return -1;
        l.nx = static_cast<i32>(x.n);
        l.nxNeg = static_cast<i32>(x.nNeg);
        l.xNegFlag = x.negFlag;
    }

    // A scatter chart gets no legend, and its label anchors do not use the series font's height,
    // so that font is not measured.
    if (g.kind != kScatter) measureSlot(ctx, g, l, kSeriesFont, "0");
    measureSlot(ctx, g, l, kScaleFont, "1");
    measureSlot(ctx, g, l, kItemFont, "0");

    const bool hasItems = !g.items.empty();
    i64 legendRoom = 0;
    l.legendFlag = 0;
    if (hasItems && g.kind != kScatter) {
        l.legendFlag = 1;
        legendRoom = mmPixels(g, kLegendWidthMm) + m;
    }

    // Without items the series themselves become the categories, which is also why no legend is
    // laid out then.
    i64 nc = hasItems ? static_cast<i64>(g.items.size()) : static_cast<i64>(g.series.size());
    // Area and line charts span the gaps between points: five items make four slots, and a single
    // one makes none and is refused below.
    if (g.kind == kArea || g.kind == kLine) nc -= 1;
    // Scatter charts pass with any count because their branch divides by the steps of the x scale
    // instead of nc.
    if (g.kind != kScatter && nc <= 0) return -1;
    l.categories = static_cast<i32>(nc);

    const i64 n = v.n, nNeg = v.nNeg;
    const i64 left = x0 + m + w * 14 / 100;
    i64 top = y0 + m, right = 0, bottom = 0, originX = left, originY = 0;
    i64 hStep = 0, vStep = 0, posRem = 0, negRem = 0;
    if (g.kind == kHBar || g.kind == kHBar3D) {
        // What remains for the value axis after the label strip, both margins, one pixel per step
        // and the legend. The remainders take their share of it in proportion to range.
        const i64 a = w - (w * 14 / 100 + 2 * m + n + legendRoom);
        negRem = a * v.negRemValue / v.range;
        posRem = a * v.posRemValue / v.range;
        vStep = (h - (nc + h * 10 / 100 + 2 * m)) / nc;
        hStep = (a - (posRem + negRem + n)) / n;
        // Each step takes hStep pixels plus one for its line, so the rounding down in hStep keeps
        // right at or below left + a.
        right = left + hStep * n + n + posRem + negRem;
        bottom = y0 + h - (m + h * 10 / 100);
        originY = bottom;
        // Zero lies past the low remainder and the negative steps. On an all-negative scale nNeg
        // equals n and the origin falls on the right edge.
        if (g.minimum < 0) originX = left + negRem + hStep * nNeg + nNeg;
    } else if (g.kind == kScatter) {
        const i64 a = h - (h * 10 / 100 + 2 * m + n);
        posRem = a * v.posRemValue / v.range;
        negRem = a * v.negRemValue / v.range;
        vStep = (a - (posRem + negRem + n)) / n;
        const i64 ax = w - (w * 14 / 100 + 2 * m + x.n + legendRoom);
        const i64 xPosRem = ax * x.posRemValue / x.range, xNegRem = ax * x.negRemValue / x.range;
        hStep = (ax - (xPosRem + xNegRem + x.n)) / x.n;
        right = left + hStep * x.n + x.n + xPosRem + xNegRem;
        bottom = top + vStep * n + n + posRem + negRem;
        if (g.xMinimum < 0) originX = left + xNegRem + hStep * x.nNeg + x.nNeg;
        // Pixel rows grow downwards, so the distance to zero is taken off bottom here, where the x
        // origin adds it to left.
        originY = g.minimum < 0 ? bottom - negRem - (vStep * nNeg + nNeg) : bottom;
        l.xPosRem = clamp32(xPosRem);
        l.xNegRem = clamp32(xNegRem);
    } else {
        const i64 a = h - (h * 10 / 100 + 2 * m + n);
        posRem = a * v.posRemValue / v.range;
        negRem = a * v.negRemValue / v.range;
        // With h = 1000, m = 20, n = 5 and no remainders, a is 855 and vStep is 170. The plot is
        // then 5 * 170 + 5 = 855 pixels high.
        vStep = (a - (posRem + negRem + n)) / n;
        hStep = (w - (nc + w * 14 / 100 + 2 * m + legendRoom)) / nc;
        top = y0 + m + 2 * i64{l.charH[kScaleFont]};  // room for the unit text above the scale
        // The nc columns have nc - 1 single-pixel lines between them.
        right = left + hStep * nc + nc - 1;
        bottom = top + vStep * n + n + posRem + negRem;
        originY = g.minimum < 0 ? bottom - negRem - (vStep * nNeg + nNeg) : bottom;
    }
    // The sums above stay in 64 bits and are narrowed only when stored.
    l.left = clamp32(left);
    l.top = clamp32(top);
    l.right = clamp32(right);
    l.bottom = clamp32(bottom);
    l.originX = clamp32(originX);
    l.originY = clamp32(originY);
    l.hStep = clamp32(hStep);
    l.vStep = clamp32(vStep);
    l.posRem = clamp32(posRem);
    l.negRem = clamp32(negRem);

    if (g.kind == kHBar || g.kind == kHBar3D) {
        l.catX = clamp32(x0 + m);
        // Centres the label in the lowest row: a row of 40 with text 12 high starts it 26 above
        // bottom, leaving 14 pixels on either side.
        l.catY = clamp32(bottom - (vStep + (hasItems ? l.charH[kItemFont] : l.charH[kSeriesFont])) / 2);
        // The first number stands at the first whole step, not at the plot's edge. This must agree
        // with firstScaleNumber, which skips the same remainder in value units.
        l.valX = clamp32(left + negRem);
        l.valY = clamp32(bottom + l.tick / 2);
    } else {
        l.catX = g.kind == kScatter ? clamp32(left + l.xNegRem) : l.left;
        l.catY = clamp32(bottom + l.tick / 2);
        l.valX = clamp32(left - l.tick / 2);
        l.valY = clamp32(bottom - negRem);
    }
    if (l.legendFlag == 1) {
        const i64 s = static_cast<i64>(g.series.size());
        // One gap above each entry and one below the last: three series with gaps of 4 and text 10
        // high need 4 * 4 + 30 = 46 pixels.
        const i64 height = mmPixels(g, kLegendGapMm) * (s + 1) + i64{l.charH[kSeriesFont]} * s;
        l.legendLeft = clamp32(right + m);
        l.legendHeight = clamp32(height);
        l.legendTop = clamp32((h - height) / 2 + y0);
    }
    return 0;
}

// Lays out a square plot for pie and radar charts. For a radar chart it may also raise g.maximum,
// so code that reads the scale afterwards sees the rounded value.
int grpCalcRoundLayout(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    const i64 m = mmPixels(g, kMarginMm);
    l.tick = mmPixels(g, kTickMm);
    const PixelBox box = chartBox(g);
    if (!boxDrawable(box)) return -1;
    measureSlot(ctx, g, l, kSeriesFont, "0");
    measureSlot(ctx, g, l, kItemFont, "0");
    measureSlot(ctx, g, l, kScaleFont, "0");
    const bool radar = g.kind == kRadar;
    l.legendFlag = radar && g.items.empty() ? 0 : 1;

    const i64 refW = radar ? l.charW[kItemFont] : l.charW[kScaleFont];
    const i64 refH = radar ? l.charH[kItemFont] : l.charH[kScaleFont];
    const i64 factor = radar ? 10 : 3;
    const i64 left = box.x0 + m + 4 * refW;
    const i64 top = box.y0 + m + refH;
    i64 right = left + box.w - i64{box.w} * 14 / 100 - 4 * m - factor * refW;
    i64 bottom = top + box.h - i64{box.h} * 10 / 100 - m;
    // The shorter side sets both, so a space of 500 by 300 becomes a square of 300 with the origin
    // at its centre.
    if (bottom - top < right - left) right = left + (bottom - top);
    else bottom = top + (right - left);
    l.left = clamp32(left);
    l.top = clamp32(top);
    l.right = clamp32(right);
    l.bottom = clamp32(bottom);
    l.originX = clamp32(left + (right - left) / 2);
    l.originY = clamp32(top + (bottom - top) / 2);

    if (radar) {
        if (g.step < 1) return -1;
        const i64 r = (right - left) / 2;
        const i64 rem = (i64{g.maximum} - g.minimum) % g.step;
        // Rounds the maximum up to a whole step, so the outermost ring lies on the scale: 0 to 47
        // by 10 becomes 0 to 50 with five rings.
        if (rem != 0) g.maximum = clamp32(i64{g.maximum} + g.step - rem);
        const i64 n = absDiff(g.maximum, g.minimum) / g.step;
        if (n == 0 || n > kMaxAxisSteps || n * static_cast<i64>(g.items.size()) > kMaxRadarTicks) return -1;
        l.n = static_cast<i32>(n);
        // Works in tenths to round to the nearest pixel: with r = 100 and n = 3, 980 / 3 is 326,
        // and (326 + 5) / 10 gives 33. The right edge is then recomputed from the rounded spacing.
        const i64 spacing = ((r - n + 1) * 10 / n + 5) / 10;
        l.vStep = clamp32(spacing);
        right = left + (spacing * n + n - 1) * 2;
        l.right = clamp32(right);
    }
    if (l.legendFlag == 1) {
        const i64 s = static_cast<i64>(g.series.size());
        const i64 height = mmPixels(g, kLegendGapMm) * (s + 1) + i64{l.charH[kSeriesFont]} * s;
        l.legendHeight = clamp32(height);
        if (radar) {
            l.legendLeft = clamp32(right + m + 5 * i64{l.charW[kItemFont]});
            l.legendTop = clamp32((bottom - top - height) / 2 + top);
        } else {
            l.legendLeft = clamp32(right + m + 3 * i64{l.charW[kScaleFont]});
            l.legendTop = clamp32((box.h - height) / 2 + box.y0);
        }
    }
    return 0;
}

// The value printed at the first step line. From -25 to 47 by 10 it is -20. With a maximum of zero
// or less it counts from the maximum, so -10 to -3 by 3 starts at -9.
std::int64_t firstScaleNumber(i32 minimum, i32 maximum, i32 step) {
    if (minimum >= 0 || step < 1) return minimum;
    const i64 rem = maximum <= 0 ? absDiff(maximum, minimum) % step : -i64{minimum} % step;
    return rem + minimum;
}

}  // namespace rpt::engine::chart
