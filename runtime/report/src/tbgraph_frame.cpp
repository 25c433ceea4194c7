// The chart frame: scales, the plot layouts, axes with ticks, scale numbers, item names and the
// legend, and DrawGraph, which validates a chart and draws its frame before its kind.
#include <algorithm>
#include <cstdio>
#include <string>

#include "device/device.h"
#include "report/tbgraph.h"

namespace rpt::report {
namespace {

using i64 = std::int64_t;

bool valueAxisVertical(int type) {
    return type == kGraphVBar || type == kGraphArea || type == kGraphScatter || type == kGraphLine;
}
bool hasItemAxis(int type) { return type == kGraphHBar || type == kGraphVBar || type == kGraphArea || type == kGraphLine; }

std::string number(i64 v) { return std::to_string(v); }

// The first scale number: the lowest whole step at or above the minimum, counted from zero.
i64 firstScaleValue(i64 min, i64 max, i64 step) {
    // Scales from -25 to 100 in tens start at -25 + 5 = -20, so that zero is one of the numbers.
    // If the maximum is zero or less, steps are counted back from the maximum: -25 to -3 starts at
    // -25 + 2 = -23 and ends at -3. computeScale divides the range in the same way.
    if (min >= 0) return min;
    return max <= 0 ? min + (max - min) % step : min + (-min) % step;
}

}  // namespace

// ---- Scales and layouts ------------------------------------------------------------------------------

int computeScale(i64 min, i64 max, i64 step, GraphScale& s) {
    s = GraphScale{};
    if (step < 1) return -1;
    s.range = max >= min ? max - min : min - max;
    // With no negative part the steps start at the minimum and the incomplete step is left at the
    // top: 0 to 105 in tens gives 10 steps and a remainder of 5.
    if (min >= 0) {
        s.steps = s.range / step;
        s.topRemainder = s.range % step;
    } else if (max < 0) {
        // When the whole range is below zero, each step is a negative one and the incomplete step
        // lies at the bottom.
        s.steps = s.negativeSteps = s.range / step;
        s.bottomRemainder = s.range % step;
        s.hasNegatives = 1;
    } else {
        // Each side of zero is divided separately so that zero falls on a step. From -25 to 100 in
        // tens there are 2 negative steps out of 12, with 5 left at the bottom and nothing at the
        // top.
        s.negativeSteps = (-min) / step;
        s.steps = s.negativeSteps + max / step;
        s.topRemainder = max % step;
        s.bottomRemainder = (-min) % step;
        s.hasNegatives = 1;
    }
    // A range without one whole step is refused. Callers may therefore divide by steps and range
    // after a result of 0.
    return s.steps == 0 ? -1 : 0;
}

GraphMeasures graphMeasures(const GraphInfo& g) {
    GraphMeasures m;
    // Zoom is a percentage, so dpi * zoom / 2540 is one zoomed millimetre in device units. At 600
    // dpi and 100 percent, m3 is 180000 / 2540 = 70. The 64-bit type keeps these products from
    // overflowing.
    const i64 d = g.dpi, z = g.zoom;
    m.m3 = d * z * 3 / 2540;
    m.m2 = d * z * 2 / 2540;
    // Position and label offset are zoomed while still in twips. The job's offset and origin are
    // applied after that, unzoomed, and the sum is then converted to device units at 1440 twips to
    // the inch.
    m.x0 = ((i64{g.labelX} + g.x) * z / 100 + g.offsetX - g.originX) * d / 1440;
    m.y0 = ((i64{g.labelY} + g.y) * z / 100 + g.offsetY - g.originY) * d / 1440;
    m.w = (i64{g.width} * z / 100) * d / 1440;
    m.h = (i64{g.height} * z / 100) * d / 1440;
    m.w14 = m.w * 14 / 100;
    m.h10 = m.h / 10;
    return m;
}

namespace {

int layoutPieRadar(GraphInfo& g, GraphLayout& L, const GraphMeasures& m) {
    const i64 S = g.seriesCount();
    if (g.type == kGraphPie) {
        // The side margins depend on character widths, from the scale font for a pie and the name
        // font for a radar. The fonts must therefore have been measured before the layout.
        L.left = m.x0 + m.m3 + 4 * L.scaleMarkW;
        L.right = L.left + m.w - 4 * m.m3 - 3 * L.scaleMarkW - m.w14;
        L.top = m.y0 + m.m3 + L.scaleMarkH;
    } else {
        L.left = m.x0 + m.m3 + 4 * L.nameW;
        L.right = L.left + m.w - 4 * m.m3 - 10 * L.nameW - m.w14;
        L.top = m.y0 + m.m3 + L.nameH;
    }
    L.bottom = L.top + m.h - m.m3 - m.h10;
    // The longer side is shortened to make the plot square: 900 by 600 becomes 600 by 600, with
    // the top left corner kept.
    if (L.right - L.left <= L.bottom - L.top)
        L.bottom = L.top + (L.right - L.left);
    else
        L.right = L.left + (L.bottom - L.top);
    L.zeroX = L.left + (L.right - L.left) / 2;
    L.zeroY = L.top + (L.bottom - L.top) / 2;
    L.tickSpan = m.m2;
    L.itemsPresent = g.type == kGraphPie ? 1 : (g.itemCount() >= 1 ? 1 : 0);

    if (g.type == kGraphRadar) {
        // A radar needs a whole step between minimum and maximum to space its rings.
        if (g.step < 1 || g.max <= g.min) return -1;
        // The maximum is raised to the next whole step so that the outer ring is a full one: 0 to
        // 95 in tens becomes 0 to 100. The new value is written back to the chart record for the
        // code that runs after the layout.
        i64 max = g.max;
        const i64 rest = (max - g.min) % g.step;
        if (rest != 0) max += g.step - rest;
        // Rounding up can pass the 32-bit range, so this test has to come before the value is
        // narrowed.
        if (max > INT32_MAX) return -1;
        g.max = static_cast<std::int32_t>(max);
        const i64 steps = (max - g.min) / g.step;
        // Each ring takes yUnit + 1 device units of the radius. The factor of 10 and the added 5
        // round to the nearest unit: a side of 400 with 5 steps gives (196 * 10 / 5 + 5) / 10 =
        // 39.
        const i64 yUnit = (((L.right - L.left) / 2 + 1 - steps) * 10 / steps + 5) / 10;
        if (yUnit < 0) return -1;  // more rings than the plot has device units
        L.steps = steps;
        L.yUnit = yUnit;
        // The right edge is moved to fit the whole rings. In the same example the width becomes 2
        // * (5 * 40 - 1) = 398.
        L.right = L.left + 2 * (steps * (yUnit + 1) - 1);
    }

    // One text line for each series, with a gap of one zoomed millimetre above, below and between
    // them. Three series with 40-unit text and a 23-unit gap need 23 * 4 + 120 = 212.
    // grpDrawHanrei places its rows by the same sums.
    L.legendHeight = (i64{g.dpi} * g.zoom / 2540) * (S + 1) + S * L.legendH;
    if (g.type == kGraphPie) {
        L.legendX = L.right + m.m3 + 3 * L.scaleMarkW;
        L.legendY = m.y0 + (m.h - L.legendHeight) / 2;
    } else {
        L.legendX = L.right + m.m3 + 5 * L.nameW;
        L.legendY = L.top + (L.bottom - L.top - L.legendHeight) / 2;
    }
    return 0;
}

}  // namespace

// Turns the chart's box into plot edges, step sizes and text positions. It reads the character
// sizes that measureFonts left in the layout, so that must run first. A result of -1 means that
// the chart cannot be fitted.
int computeLayout(GraphInfo& g, GraphLayout& L) {
    const GraphMeasures m = graphMeasures(g);
    if (g.type == kGraphPie || g.type == kGraphRadar) return layoutPieRadar(g, L, m);

    GraphScale ys, xs;
    if (computeScale(g.min, g.max, g.step, ys) != 0) return -1;
    if (g.type == kGraphScatter && computeScale(g.xMin, g.xMax, g.xStep, xs) != 0) return -1;
    L.steps = ys.steps;
    L.negativeSteps = ys.negativeSteps;
    L.hasNegatives = ys.hasNegatives;
    L.xSteps = xs.steps;
    L.xNegativeSteps = xs.negativeSteps;
    L.xHasNegatives = xs.hasNegatives;
    L.tickSpan = m.m2;

    const i64 S = g.seriesCount(), I = g.itemCount();
    // A bar fills a slot, so there are as many slots as items. Area and line points sit on the
    // ticks, so five items leave four intervals. Without items the series take their place.
    if (g.type == kGraphHBar || g.type == kGraphVBar)
        L.slots = I > 0 ? I : S;
    else if (g.type == kGraphArea || g.type == kGraphLine)
        L.slots = I > 0 ? I - 1 : S - 1;
    // An item axis without a slot (one series and no items) has no interval to divide.
    if (hasItemAxis(g.type) && L.slots <= 0) return -1;
    const i64 N = L.slots;
    L.itemsPresent = (I >= 1 && g.type != kGraphScatter) ? 1 : 0;
    // Room kept free on the right for the legend, which is 20 mm wide with a 3 mm gap before it.
    // Charts without items draw no legend and give the space to the plot.
    const i64 R = (L.itemsPresent && hasItemAxis(g.type)) ? i64{g.zoom} * g.dpi * 20 / 2540 + m.m3 : 0;

    if (g.type == kGraphScatter) {
        const i64 availV = m.h - 2 * m.m3 - ys.steps - m.h10;
        // An incomplete step gets its proportional share of the length: a remainder of 5 in a
        // range of 105 takes 50 of 1050 units.
        L.topRemPx = ys.topRemainder * availV / ys.range;
        L.bottomRemPx = ys.bottomRemainder * availV / ys.range;
        // The unit is the gap between two tick lines, so one step covers yUnit + 1. Code that
        // places something on a step multiplies by that sum.
        L.yUnit = (availV - ys.steps - L.bottomRemPx - L.topRemPx) / ys.steps;
        const i64 availH = m.w - 2 * m.m3 - xs.steps - m.w14;
        L.rightRemPx = xs.topRemainder * availH / xs.range;
        L.leftRemPx = xs.bottomRemainder * availH / xs.range;
        L.xUnit = (availH - xs.steps - L.rightRemPx - L.leftRemPx) / xs.steps;
        L.left = m.x0 + m.w14 + m.m3;
        L.top = m.y0 + m.m3;
        // The far edges are rebuilt from the whole units instead of taken from the box, so that
        // the axis length agrees with its ticks after the integer divisions.
        L.right = L.left + xs.steps + L.rightRemPx + L.leftRemPx + L.xUnit * xs.steps;
        L.bottom = L.top + ys.steps + L.topRemPx + L.bottomRemPx + L.yUnit * ys.steps;
        L.zeroX = xs.hasNegatives ? L.left + (L.xUnit + 1) * xs.negativeSteps + L.leftRemPx : L.left;
        L.zeroY = ys.hasNegatives ? L.bottom - L.bottomRemPx - (L.yUnit + 1) * ys.negativeSteps : L.bottom;
        L.nameX = L.left + L.leftRemPx;
        L.nameY = L.bottom + m.m2 / 2;
        L.scaleX = L.left - m.m2 / 2;
        L.scaleY = L.bottom - L.bottomRemPx;
    } else if (g.type == kGraphHBar) {
        // Values run sideways here, so the value scale sets xUnit and the slots set yUnit. The
        // bottom remainder therefore lies at the left end and the top remainder at the right.
        const i64 avail = m.w - 2 * m.m3 - ys.steps - m.w14 - R;
        L.topRemPx = ys.topRemainder * avail / ys.range;
        L.bottomRemPx = ys.bottomRemainder * avail / ys.range;
        L.xUnit = (avail - ys.steps - L.bottomRemPx - L.topRemPx) / ys.steps;
        L.yUnit = (m.h - 2 * m.m3 - m.h10 - N) / N;
        L.left = m.x0 + m.w14 + m.m3;
        L.top = m.y0 + m.m3;
        L.right = L.left + ys.steps + L.bottomRemPx + L.topRemPx + L.xUnit * ys.steps;
        L.bottom = m.y0 + m.h - m.m3 - m.h10;
        L.zeroY = L.bottom;
        L.zeroX = ys.hasNegatives ? L.left + (L.xUnit + 1) * ys.negativeSteps + L.bottomRemPx : L.left;
        L.nameX = m.x0 + m.m3;
        // The text is centred in the lowest slot, and the slots above follow by subtraction. Its
        // height comes from the font that will draw it: the name font for items, the legend font
        // for series names.
        const i64 textH = L.itemsPresent ? L.nameH : L.legendH;
        L.nameY = L.bottom - (textH + L.yUnit) / 2;
        L.scaleX = L.left + L.bottomRemPx;
        L.scaleY = L.bottom + m.m2 / 2;
    } else {
        const i64 avail = m.h - 2 * m.m3 - ys.steps - m.h10;
        L.topRemPx = ys.topRemainder * avail / ys.range;
        L.bottomRemPx = ys.bottomRemainder * avail / ys.range;
        L.yUnit = (avail - ys.steps - L.topRemPx - L.bottomRemPx) / ys.steps;
        L.xUnit = (m.w - m.w14 - 2 * m.m3 - R - N) / N;
        L.left = m.x0 + m.w14 + m.m3;
        // The plot starts two lines of scale text lower, which leaves room for the top number and
        // the axis label that drawScaleNumbers puts above it.
        L.top = m.y0 + m.m3 + 2 * L.scaleMarkH;
        // The N slots of xUnit + 1 units include the left edge itself, hence the 1 taken off: 4
        // slots with xUnit 49 end 199 units to the right of it.
        L.right = L.left - 1 + N + L.xUnit * N;
        L.bottom = L.top + ys.steps + L.topRemPx + L.bottomRemPx + L.yUnit * ys.steps;
        L.zeroX = L.left;
        L.zeroY = ys.hasNegatives ? L.bottom - (L.yUnit + 1) * ys.negativeSteps - L.bottomRemPx : L.bottom;
        L.nameX = L.left;
        L.nameY = L.bottom + m.m2 / 2;
        L.scaleX = L.left - m.m2 / 2;
        L.scaleY = L.bottom - L.bottomRemPx;
    }
    // A box too small for its steps or slots would give negative unit sizes: nothing can be drawn.
    if (L.xUnit < 0 || L.yUnit < 0) return -1;

    if (L.itemsPresent) {
        L.legendHeight = (i64{g.dpi} * g.zoom / 2540) * (S + 1) + S * L.legendH;
        // The legend goes into the space reserved at the right and is centred on the height of the
        // whole box, not of the plot.
        L.legendX = L.right + m.m3;
        L.legendY = m.y0 + (m.h - L.legendHeight) / 2;
    }
    return 0;
}

// ---- Frame drawing ---------------------------------------------------------------------------------

namespace {

int grpDrawHVAxis(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    auto& d = job.device;
    device::g_intfunSetBkMode(d, 2);
    device::g_intfunSetBkColor(d, 0xFFFFFF);
    device::g_intfunSetTextColor(d, 0);
    grpCreatePen(job, 0, 0);
    const i64 tick = L.tickSpan / 2;
    grpLine(job, L.left, L.top, L.left, L.bottom);

    // With negative values the ticks are counted outwards from the zero line, which puts them on
    // whole steps and leaves the remainders at the ends. For 12 steps with 2 negative ones, 10
    // ticks go up and 2 go down.
    if (valueAxisVertical(g.type) && L.hasNegatives) {
        grpLine(job, L.left, L.zeroY, L.right, L.zeroY);
        for (i64 i = 1; i <= L.steps - L.negativeSteps; ++i) {
            const i64 y = L.zeroY - (L.yUnit + 1) * i;
            grpLine(job, L.left, y, L.left + tick, y);
        }
        for (i64 j = 1; j <= L.negativeSteps; ++j) {
            const i64 y = L.zeroY + (L.yUnit + 1) * j;
            grpLine(job, L.left, y, L.left + tick, y);
        }
    } else {
        // Without a zero line the ticks start at the bottom corner, which is included as tick 0.
        // On a horizontal bar chart this side is the item axis, so slots are counted instead of
        // steps.
        const i64 n = g.type == kGraphHBar ? L.slots : L.steps;
        for (i64 i = 0; i <= n; ++i) {
            const i64 y = L.bottom - (L.yUnit + 1) * i;
            grpLine(job, L.left, y, L.left + tick, y);
        }
    }
    grpLine(job, L.left, L.bottom, L.right, L.bottom);

    auto ticksAroundZero = [&](i64 up, i64 down) {
        for (i64 i = 1; i <= up; ++i) {
            const i64 x = L.zeroX + (L.xUnit + 1) * i;
            grpLine(job, x, L.bottom - tick, x, L.bottom);
        }
        for (i64 j = 1; j <= down; ++j) {
            const i64 x = L.zeroX - (L.xUnit + 1) * j;
            // Ticks left of the plot are dropped, and the later ones would lie still further out.
            if (x < L.left) break;
            grpLine(job, x, L.bottom - tick, x, L.bottom);
        }
    };
    if (g.type == kGraphHBar && L.hasNegatives) {
        grpLine(job, L.zeroX, L.bottom, L.zeroX, L.top);
        ticksAroundZero(L.steps - L.negativeSteps, L.negativeSteps);
    } else if (g.type == kGraphScatter && L.xHasNegatives) {
        grpLine(job, L.zeroX, L.top, L.zeroX, L.bottom);
        ticksAroundZero(L.xSteps - L.xNegativeSteps, L.xNegativeSteps);
    } else {
        // The bottom axis carries the values of a horizontal bar chart, the second scale of a
        // scatter chart and the slots of the remaining types.
        const i64 count = g.type == kGraphHBar ? L.steps : g.type == kGraphScatter ? L.xSteps : L.slots;
        for (i64 i = 0; i <= count; ++i) {
            const i64 x = L.left + (L.xUnit + 1) * i;
            grpLine(job, x, L.bottom - tick, x, L.bottom);
        }
    }
    return 0;
}

void drawScaleNumbers(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    auto& d = job.device;
    device::g_intfunSetBkMode(d, 1);
    device::g_intfunSetTextColor(d, g.axisColor);
    grpCreateFont(job, kGraphScaleFont, g, L);
    // The first number belongs to the first whole step, and scaleX and scaleY already include the
    // bottom remainder. Number k and tick position k therefore agree.
    const i64 start = firstScaleValue(g.min, g.max, g.step);
    const bool vertical = g.type != kGraphHBar;
    // The position and width of the last number outlive the loop because the axis label is placed
    // against them: above the number on a vertical scale, to its right on a horizontal one.
    i64 lastX = 0, lastY = 0, lastW = 0;
    for (i64 k = 0; k <= L.steps; ++k) {
        const std::string t = number(start + k * g.step);
        const GraphTextSize s = grpMeasure(job, t);
        // Numbers on a vertical scale end at the same right edge, whatever their width, and are
        // centred on their tick in height.
        if (vertical) {
            lastX = L.scaleX - s.w;
            lastY = L.scaleY - s.h / 2 - (L.yUnit + 1) * k;
        } else {
            lastX = L.scaleX - s.w / 2 + (L.xUnit + 1) * k;
            lastY = L.scaleY;
        }
        lastW = s.w;
        grpTextOut(job, lastX, lastY, t);
    }
    const GraphTextSize label = grpMeasure(job, g.axisLabel);
    if (vertical)
        grpTextOut(job, L.scaleX - lastW, lastY - label.h, g.axisLabel);
    else
        grpTextOut(job, lastX + lastW + 4, L.scaleY, g.axisLabel);
}

// Item names under or beside their slots, or the scatter chart's horizontal scale.
int grpDrawKoumokuName(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    auto& d = job.device;
    device::g_intfunSetBkMode(d, 1);
    grpCreateFont(job, kGraphNameFont, g, L);
    if (g.type == kGraphScatter) {
        device::g_intfunSetTextColor(d, g.xAxisColor);
        // The horizontal scale follows the same rule as the vertical one, with nameX already moved
        // past the left remainder.
        const i64 start = firstScaleValue(g.xMin, g.xMax, g.xStep);
        i64 lastW = 0;
        for (i64 k = 0; k <= L.xSteps; ++k) {
            const std::string t = number(start + k * g.xStep);
            const GraphTextSize s = grpMeasure(job, t);
            grpTextOut(job, L.nameX - s.w / 2 + (L.xUnit + 1) * k, L.nameY, t);
            lastW = s.w;
        }
        grpTextOut(job, L.nameX + (L.xUnit + 1) * L.xSteps + lastW / 2 + 5, L.nameY, g.xAxisLabel);
        return 0;
    }
    if (!hasItemAxis(g.type)) return -1;
    for (int j = 0; j < g.itemCount(); ++j) {
        const GraphItem& item = g.items[static_cast<std::size_t>(j)];
        device::g_intfunSetTextColor(d, item.color);
        // The width is needed for centring: in the middle of the slot for vertical bars, on the
        // tick itself for area and line charts. Horizontal bar names start at a fixed left edge
        // and go upwards.
        const i64 w = grpMeasure(job, item.name).w;
        if (g.type == kGraphHBar)
            grpTextOut(job, L.nameX, L.nameY - (L.yUnit + 1) * j, item.name);
        else if (g.type == kGraphVBar)
            grpTextOut(job, L.nameX + (L.xUnit - w) / 2 + (L.xUnit + 1) * j, L.nameY, item.name);
        else
            grpTextOut(job, L.nameX - w / 2 + (L.xUnit + 1) * j, L.nameY, item.name);
    }
    return 0;
}

// Series names along the item axis of a chart without items.
void drawSeriesNames(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    auto& d = job.device;
    device::g_intfunSetBkMode(d, 1);
    grpCreateFont(job, kGraphLegendFont, g, L);
    for (int s = 0; s < g.seriesCount(); ++s) {
        const GraphSeries& gs = g.series[static_cast<std::size_t>(s)];
        device::g_intfunSetTextColor(d, gs.textColor);
        // The width is limited to the slot so that the centring offset for vertical bars cannot go
        // negative. A long name then starts at the slot's left edge and is still drawn in full.
        const i64 w = std::min(grpMeasure(job, gs.name).w, L.xUnit);
        if (g.type == kGraphVBar)
            grpTextOut(job, L.nameX + (L.xUnit - w) / 2 + (L.xUnit + 1) * s, L.nameY, gs.name);
        else if (g.type == kGraphHBar)
            grpTextOut(job, L.nameX, L.nameY - (L.yUnit + 1) * s, gs.name);
        else
            grpTextOut(job, L.nameX - w / 2 + (L.xUnit + 1) * s, L.nameY, gs.name);
    }
}

int grpDrawHanrei(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    auto& d = job.device;
    // The box is as wide as the 20 mm that computeLayout reserved, so the two figures must change
    // together.
    const i64 mm20 = i64{g.zoom} * g.dpi * 20 / 2540;
    device::g_intfunSetBkMode(d, 2);
    device::g_intfunSetBkColor(d, 0xFFFFFF);
    // The brush shares the writer's colour with the pen: the black pen follows it, or the
    // frame would be stroked in the brush's white.
    grpCreateBrs(job, 0, 0xFFFFFF);
    grpCreatePen(job, 0, 0);
    grpRectangle(job, L.legendX, L.legendY, L.legendX + mm20, L.legendY + L.legendHeight);
    grpCreateFont(job, kGraphLegendFont, g, L);
    const i64 t = L.legendH;
    const i64 mm1 = i64{g.dpi} * g.zoom / 2540;
    // The mark size is 1.2 zoomed millimetres: at 600 dpi and 100 percent, 120 * 600 / 2540 = 28.
    const i64 markSize = i64{g.zoom} * 120 / 100 * g.dpi / 2540;
    for (int s = 0; s < g.seriesCount(); ++s) {
        const GraphSeries& gs = g.series[static_cast<std::size_t>(s)];
        device::g_intfunSetBkMode(d, 2);
        device::g_intfunSetBkColor(d, gs.backColor);
        if (g.type == kGraphLine || g.type == kGraphRadar) {
            // The centre of row s lies below s full rows and s + 1 gaps. The sample line is two
            // text heights long, with the mark at its middle.
            const i64 yc = L.legendY + t / 2 + s * t + mm1 * (s + 1);
            grpCreatePen(job, gs.lineStyle, gs.foreColor);
            grpLine(job, L.legendX + mm1, yc, L.legendX + mm1 + 2 * t, yc);
            if (gs.markKind != 0)
                grpDrawPointZukei(job, L.legendX + mm1 + t, yc, markSize, gs.markKind, gs.backColor, gs.foreColor,
                                  gs.fillCode);
            device::g_intfunSetBkMode(d, 1);
            device::g_intfunSetTextColor(d, gs.textColor);
            grpTextOut(job, L.legendX + mm1 + 2 * t + mm1, yc - t / 2, gs.name);
        } else {
            // The other types show a filled square with sides of one text height, with the name
            // one gap to its right.
            const i64 xs = L.legendX + mm1;
            const i64 ys = L.legendY + s * t + mm1 * (s + 1);
            grpCreatePen(job, 0, gs.foreColor);
            grpCreateBrs(job, gs.fillCode, gs.foreColor);
            grpRectangle(job, xs, ys, xs + t, ys + t);
            device::g_intfunSetBkMode(d, 1);
            device::g_intfunSetTextColor(d, gs.textColor);
            grpTextOut(job, xs + t + mm1, ys, gs.name);
        }
    }
    return 0;
}

// A chart that cannot be drawn: -1 before anything is drawn.
bool validGraph(const GraphInfo& g) {
    if (g.type < kGraphHBar || g.type > kGraphLine) return false;
    if (g.zoom <= 0 || g.dpi <= 0 || g.width <= 0 || g.height <= 0) return false;
    // A pie uses no scale, and a radar's limits are checked in layoutPieRadar, so the two are left
    // out here.
    if (g.type != kGraphPie && g.type != kGraphRadar && (g.max <= g.min || g.step < 1)) return false;
    if ((g.legendFaceGiven && g.legendFace.empty()) || (g.nameFaceGiven && g.nameFace.empty()) ||
        (g.scaleFaceGiven && g.scaleFace.empty()))
        return false;
    if (g.type == kGraphScatter)
        return g.xMax > g.xMin && g.xStep >= 1 && g.scatter && !g.scatter->points.empty();
    if (g.series.empty()) return false;
    // There must be a value for each item, or one value when there are no items, so that the
    // values can be indexed by item.
    for (const GraphSeries& s : g.series)
        if (s.values.empty() || s.values.size() < static_cast<std::size_t>(std::max(g.itemCount(), 1))) return false;
    return g.type != kGraphRadar || g.itemCount() >= 2;
}

// Selects the pen the device had before the chart again, on every way out.
class PenRestorer {
public:
    // The pen is read on construction, so the object must exist before the chart selects its first
    // one. The destructor also runs when a drawer throws std::bad_alloc, before tbDrawGraph
    // catches it.
    explicit PenRestorer(RuntimeJob& job) : job_(job) {
        device::g_intfunGetPen(job.device, &style_, &width_, &color_, &join_, &cap_);
    }
    ~PenRestorer() { device::g_intfunCreatePen(job_.device, style_, width_, color_, join_, cap_); }
    // A copy would select the saved pen a second time when it is destroyed, so copying is ruled
    // out.
    PenRestorer(const PenRestorer&) = delete;
    PenRestorer& operator=(const PenRestorer&) = delete;

private:
    RuntimeJob& job_;
    int style_ = 0, width_ = 0, color_ = 0, join_ = 0, cap_ = 0;
};

void measureFonts(RuntimeJob& job, const GraphInfo& g, GraphLayout& L) {
    // A single digit stands for the character size of each font. A font that is switched off is
    // not measured and its sizes keep their initial values. Scatter charts skip the legend font
    // because their font list has none.
    if (L.legendFontOn && g.type != kGraphScatter) {
        grpCreateFont(job, kGraphLegendFont, g, L);
        const GraphTextSize s = grpMeasure(job, "0");
        L.legendW = s.w;
        L.legendH = s.h;
    }
    if (L.scaleFontOn) {
        grpCreateFont(job, kGraphScaleFont, g, L);
        const GraphTextSize s = grpMeasure(job, (g.type == kGraphPie || g.type == kGraphRadar) ? "0" : "1");
        L.scaleMarkW = s.w;
        L.scaleMarkH = s.h;
    }
    if (L.nameFontOn) {
        grpCreateFont(job, kGraphNameFont, g, L);
        const GraphTextSize s = grpMeasure(job, "0");
        L.nameW = s.w;
        L.nameH = s.h;
    }
}

int drawKind(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    switch (g.type) {
        case kGraphHBar: return Grp2DHBar(job, g, L);
        case kGraphVBar: return Grp2DVBar(job, g, L);
        case kGraphPie: return Grp2DArc(job, g, L);
        case kGraphRadar: return Grp2DRadar(job, g, L);
        case kGraphArea: return Grp2DMen(job, g, L);
        case kGraphScatter: return Grp2DSanpu(job, g, L);
        case kGraphLine: return Grp2DOresen(job, g, L);
        default: return -1;
    }
}

}  // namespace

int DrawGraph(RuntimeJob& job, GraphInfo& g) {
    // A chart refused here leaves the device untouched, as the pen is first read and changed
    // below.
    if (!validGraph(g)) return -1;
    PenRestorer pen(job);
    device::g_intfunCreatePen(job.device, 0, 1, 0, 2, 2);
    GetBrush(job, 1, 0);

    GraphLayout L;
    // The legend and name fonts need both a face and a positive size. The scale font is switched
    // on by its face alone.
    L.legendFontOn = g.legendFaceGiven && g.legendSize > 0;
    L.nameFontOn = g.nameFaceGiven && g.nameSize > 0;
    L.scaleFontOn = g.scaleFaceGiven;
    measureFonts(job, g, L);

    // The layout may raise a radar's maximum, so the chart record is passed on for drawing only
    // after this call. A failure returns before the frame or the chart is drawn.
    if (computeLayout(g, L) != 0) return -1;
    // Pie and radar charts have no straight axes, so at most a legend comes before the chart
    // itself.
    if (g.type == kGraphPie || g.type == kGraphRadar) {
        if (L.itemsPresent && L.legendFontOn) grpDrawHanrei(job, g, L);
        return drawKind(job, g, L);
    }
    if (grpDrawHVAxis(job, g, L) != 0) return -2;
    if (L.scaleFontOn) drawScaleNumbers(job, g, L);
    if (g.type == kGraphScatter) {
        if (L.nameFontOn) grpDrawKoumokuName(job, g, L);
    } else if (L.itemsPresent) {
        // With items, their names label the axis and the legend explains the series. Without items
        // the series names take the axis and no legend is drawn.
        if (L.nameFontOn) grpDrawKoumokuName(job, g, L);
        if (L.legendFontOn) grpDrawHanrei(job, g, L);
    } else if (L.legendFontOn) {
        drawSeriesNames(job, g, L);
    }
    // The chart comes last, on top of the frame, and its result becomes the result of the whole
    // call.
    return drawKind(job, g, L);
}

}  // namespace rpt::report
