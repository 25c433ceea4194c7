// The seven chart kinds, drawn into the plot that the frame laid out: bars, pie, radar, stacked
// area, scatter and line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "device/device.h"
#include "report/tbgraph.h"

namespace rpt::report {
namespace {

using i64 = std::int64_t;

// a x b / c truncated toward zero without overflow, saturated to 62 bits.
i64 mulDiv(i64 a, i64 b, i64 c) {
    // An axis whose minimum equals its maximum arrives here as c = 0 and gives length 0. The cap
    // below leaves callers room to add a coordinate to the result before grpClamp narrows it.
    if (c == 0) return 0;
    const __int128 q = static_cast<__int128>(a) * b / c;
    constexpr i64 kMax = i64{1} << 62;
    return q > kMax ? kMax : q < -kMax ? -kMax : static_cast<i64>(q);
}

// Length of a bar from the zero line: `length` is the plot along the value axis, `positive` its
// part from the zero point to the maximum end.
i64 barLength(i64 v, i64 min, i64 max, i64 length, i64 positive) {
    // The sign of the result is the direction from the zero line. With min -50, max 100, length
    // 300 and positive 200, a value of 50 gives 100 and -25 gives -50. An axis wholly on one side
    // of zero scales over the whole length, measured from the end nearest zero.
    if (min >= 0) return v > 0 ? mulDiv(v - min, length, max - min) : 0;
    if (max > 0) {
        if (v > 0) return mulDiv(v, positive, max);
        if (v < 0) return mulDiv(v, length - positive, -min);
        return 0;
    }
    return v < 0 ? mulDiv(v - max, length, max - min) : 0;
}

// Height of an area or line point above the zero line.
i64 lineHeight(i64 v, const GraphInfo& g, const GraphLayout& L) {
    const i64 min = g.min, max = g.max, pt = L.bottom - L.top;
    if (min >= 0) return v >= 0 ? mulDiv(v - min, pt, max - min) : mulDiv(v, pt, max - min);
    if (max > 0) return v >= 0 ? mulDiv(v, L.zeroY - L.top, max) : mulDiv(v, L.bottom - L.zeroY, -min);
    return v >= 0 ? mulDiv(v, pt, max - min) : mulDiv(v - max, pt, max - min);
}

// Offset of a scatter coordinate (in 1/scale units) along one axis, before the division by scale.
i64 scatterOffset(i64 t, i64 min, i64 max, i64 scale, i64 length, i64 positive, i64 negative) {
    // min and max are whole units, so they are multiplied by scale before being subtracted from t.
    // With scale 10, t = 55, min 0, max 10 and length 400 the result is 2200, and the caller's
    // division by 10 gives 220; dividing last keeps the fraction of the coordinate.
    if (min >= 0) return t >= 0 ? mulDiv(t - min * scale, length, max - min) : 0;
    if (max > 0) return t >= 0 ? mulDiv(t, positive, max) : mulDiv(t, negative, -min);
    return t < 0 ? mulDiv(t - max * scale, length, max - min) : 0;
}

// Dividing by 2540 makes the unit a hundredth of a millimetre: 150 is 1.5 mm, which at zoom 100
// and 600 dpi gives 35 device units. Both divisions truncate.
i64 markSize(const GraphInfo& g, i64 tenthsMm) { return i64{g.zoom} * tenthsMm / 100 * g.dpi / 2540; }

void polygon(RuntimeJob& job, const std::vector<device::tagPPoint>& pts) {
    device::g_intfunPolygon(job.device, pts.data(), static_cast<int>(pts.size()));
}

device::tagPPoint point(i64 x, i64 y) { return {grpClamp(x), grpClamp(y)}; }

std::string percentText(i64 c) { return std::to_string(c) + "%"; }

}  // namespace

// ---- Bars ----------------------------------------------------------------------------------------------

namespace {

// Bars side by side in each item's slot of `unit` along the category axis: `place(series, i, s,
// b, offset)` draws series s of item i, b wide and `offset` further than series s - 1.
template <typename Place>
void forEachBar(RuntimeJob& job, const GraphInfo& g, i64 unit, Place&& place) {
    const i64 S = g.seriesCount();
    const bool items = g.itemCount() > 0;
    // A slot is split into S + 2 parts, leaving one bar's width free at both ends: a unit of 100
    // with 3 series gives bars 20 wide at 20, 40 and 60. Without items each series gets a slot of
    // its own, and its bar takes the middle third.
    const i64 b = items ? unit / (S + 2) : unit / 3;
    const i64 groups = items ? g.itemCount() : 1;
    const i64 offset = items ? b : unit;
    device::g_intfunSetBkMode(job.device, 2);
    for (i64 i = 0; i < groups; ++i) {
        for (i64 s = 0; s < S; ++s) {
            const GraphSeries& gs = g.series[static_cast<std::size_t>(s)];
            device::g_intfunSetBkColor(job.device, gs.backColor);
            place(gs, i, s, b, offset);
        }
    }
}

}  // namespace

int Grp2DVBar(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    forEachBar(job, g, L.xUnit, [&](const GraphSeries& gs, i64 i, i64 s, i64 b, i64 offset) {
        const i64 h = barLength(gs.values[static_cast<std::size_t>(i)], g.min, g.max, L.bottom - L.top,
                                L.zeroY - L.top);
        // Slots are xUnit + 1 apart. With left 100, xUnit 100 and b 20, series 2 of item 1 starts
        // at 100 + 20 + 101 + 40 = 261. A negative h puts the bar below the zero line.
        const i64 xl = L.left + b + (L.xUnit + 1) * i + s * offset;
        grpFilledShape(job, gs.fillCode, gs.lineStyle, gs.foreColor,
                       [&] { grpRectangle(job, xl, L.zeroY, xl + b, L.zeroY - h); });
    });
    return 0;
}

int Grp2DHBar(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    forEachBar(job, g, L.yUnit, [&](const GraphSeries& gs, i64 i, i64 s, i64 b, i64 offset) {
        const i64 w = barLength(gs.values[static_cast<std::size_t>(i)], g.min, g.max, L.right - L.left,
                                L.right - L.zeroX);
        // Items and series go upward from the bottom, and yt is the bar's upper edge, hence 2 * b:
        // one for the gap and one for the bar itself. With bottom 500 and b 20 the first bar spans
        // 460 to 480.
        const i64 yt = L.bottom - 2 * b - (L.yUnit + 1) * i - s * offset;
        grpFilledShape(job, gs.fillCode, gs.lineStyle, gs.foreColor,
                       [&] { grpRectangle(job, L.zeroX, yt, L.zeroX + w, yt + b); });
    });
    return 0;
}

// ---- Stacked area ----------------------------------------------------------------------------------------

int Grp2DMen(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    const int S = g.seriesCount(), I = g.itemCount();
    std::vector<device::tagPPoint> pts(static_cast<std::size_t>((I > 0 ? I : S) + 2));
    device::g_intfunSetBkMode(job.device, 2);
    // Points 0 and 1 are the right and left ends of the baseline; the rest form the upper edge
    // from left to right, so the polygon closes down the right side.
    pts[0] = point(L.right, L.zeroY);
    pts[1] = point(L.left, L.zeroY);
    if (I > 0) {
        std::vector<i64> sums(static_cast<std::size_t>(I), 0);
        for (int s = 0; s < S; ++s)  // the stack's top is series S - 1: sum all series first
            for (int j = 0; j < I; ++j) sums[j] += g.series[s].values[j];
        // The full stack is painted first and each lower series then covers its own part, so the
        // order must stay top to bottom. Values 10, 20 and 30 of one item are drawn at the heights
        // for 60, 30 and 10.
        for (int s = S - 1; s >= 0; --s) {
            const GraphSeries& gs = g.series[static_cast<std::size_t>(s)];
            for (int j = 0; j < I; ++j)
                pts[2 + j] = point(L.nameX + (L.xUnit + 1) * j, L.zeroY - lineHeight(sums[j], g, L));
            // The last point is moved to the right edge, because the slots need not add up to it
            // exactly and the closing side would then slant.
            pts[1 + I].x = grpClamp(L.right);
            device::g_intfunSetBkColor(job.device, gs.backColor);
            grpFilledShape(job, gs.fillCode, gs.lineStyle, gs.foreColor, [&] { polygon(job, pts); });
            for (int j = 0; j < I; ++j) sums[j] -= gs.values[j];
        }
    } else {
        const GraphSeries& first = g.series[0];
        for (int s = 0; s < S; ++s)
            pts[2 + s] = point(L.nameX + (L.xUnit + 1) * s, L.zeroY - lineHeight(g.series[s].values[0], g, L));
        pts[1 + S].x = grpClamp(L.right);
        device::g_intfunSetBkColor(job.device, first.backColor);
        grpFilledShape(job, first.fillCode, first.lineStyle, first.foreColor, [&] { polygon(job, pts); });
    }
    return 0;
}

// ---- Line ---------------------------------------------------------------------------------------------------

int Grp2DOresen(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    const int S = g.seriesCount(), I = g.itemCount();
    auto& d = job.device;
    device::g_intfunSetBkMode(d, 2);
    auto at = [&](int k, std::int32_t v) {
        return std::pair<i64, i64>{L.nameX + (L.xUnit + 1) * k, L.zeroY - lineHeight(v, g, L)};
    };
    const i64 size = markSize(g, 150);
    if (I > 0) {
        for (const GraphSeries& gs : g.series) {
            device::g_intfunSetBkColor(d, gs.backColor);
            grpCreatePen(job, gs.lineStyle, gs.foreColor);
            for (int j = 1; j < I; ++j) {
                const auto [x1, y1] = at(j - 1, gs.values[j - 1]);
                const auto [x2, y2] = at(j, gs.values[j]);
                grpLine(job, x1, y1, x2, y2);
            }
        }
        // Marks wait until the lines of all series are drawn, so no line is drawn over a mark. A
        // single item gives a mark and no line.
        for (const GraphSeries& gs : g.series)
            for (int j = 0; j < I; ++j) {
                const auto [x, y] = at(j, gs.values[j]);
                grpDrawPointZukei(job, x, y, size, gs.markKind, gs.backColor, gs.foreColor, gs.fillCode);
            }
    } else {
        const GraphSeries& first = g.series[0];
        device::g_intfunSetBkColor(d, first.backColor);
        grpCreatePen(job, first.lineStyle, first.foreColor);
        for (int s = 1; s < S; ++s) {
            const auto [x1, y1] = at(s - 1, g.series[s - 1].values[0]);
            const auto [x2, y2] = at(s, g.series[s].values[0]);
            grpLine(job, x1, y1, x2, y2);
        }
        for (int s = 0; s < S; ++s) {
            const auto [x, y] = at(s, g.series[s].values[0]);
            grpDrawPointZukei(job, x, y, size, first.markKind, first.backColor, first.foreColor, first.fillCode);
        }
    }
    return 0;
}

// ---- Scatter ------------------------------------------------------------------------------------------------

int Grp2DSanpu(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    device::g_intfunSetBkMode(job.device, 2);
    const GraphScatter& sc = *g.scatter;
    const i64 K = sc.scale;
    const i64 size = markSize(g, 120);
    for (const GraphPoint& p : sc.points) {
        const i64 v = scatterOffset(p.y, g.min, g.max, K, L.bottom - L.top, L.zeroY - L.top, L.bottom - L.zeroY);
        const i64 h = scatterOffset(p.x, g.xMin, g.xMax, K, L.right - L.left, L.right - L.zeroX, L.zeroX - L.left);
        grpDrawPointZukei(job, L.zeroX + h / K, L.zeroY - v / K, size, sc.markKind, sc.markColor, sc.markColor, 12);
    }
    return 0;
}

// ---- Pie ----------------------------------------------------------------------------------------------------

bool computePieSlices(const std::vector<i64>& values, PieSlices& out) {
    const std::size_t n = values.size();
    // An empty list, a negative value or a zero sum returns false before `out` is changed, and
    // Grp2DArc then draws nothing and returns -1.
    if (n == 0) return false;
    i64 sum = 0;
    for (i64 v : values) {
        if (v < 0) return false;  // a slice cannot be smaller than nothing
        sum += v;
    }
    if (sum == 0) return false;
    out.perMille.assign(n, 0);
    out.angles.assign(n, 0);
    out.percent.assign(n, 0);
    i64 total = 0;
    for (std::size_t s = 0; s < n; ++s) {
        // Rounds each share to the nearest thousandth. Three equal values give 333 each, and the
        // missing 1 is then added to the first slice, making 334, so that the total is exactly
        // 1000.
        out.perMille[s] = static_cast<i64>(std::trunc(static_cast<long double>(values[s]) * 1000.0L / sum + 0.5L));
        total += out.perMille[s];
    }
    out.perMille[0] += 1000 - total;
    i64 a = 0;
    for (std::size_t s = 0; s + 1 < n; ++s) {
        // Rounds to whole degrees: 334 gives 120740 / 1000 = 120. The last slice is left out and
        // takes what remains of 360 below.
        out.angles[s] = (out.perMille[s] * 360 + 500) / 1000;
        a += out.angles[s];
    }
    out.angles[n - 1] = a <= 359 ? 360 - a : 0;
    // Many small slices can each round up, as 7 does from 2.52 degrees to 3, and together pass
    // 360. The last slice is then 0 and the excess comes off the largest one.
    if (a > 360) {
        std::size_t largest = 0;
        for (std::size_t s = 1; s < n; ++s)
            if (out.angles[s] > out.angles[largest]) largest = s;
        out.angles[largest] += 360 - a;
    }
    total = 0;
    for (std::size_t s = 0; s < n; ++s) {
        out.percent[s] = static_cast<i64>(std::trunc(static_cast<double>(out.perMille[s]) / 10.0 + 0.5));
        total += out.percent[s];
    }
    // With shares 334, 333 and 333 the rounded percentages are 33 each, so the first label becomes
    // 34 and the labels add up to 100.
    out.percent[0] += 100 - total;
    return true;
}

int Grp2DArc(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    const int S = g.seriesCount();
    std::vector<i64> values(static_cast<std::size_t>(S));
    for (int s = 0; s < S; ++s) values[s] = g.series[s].values[0];
    PieSlices p;
    if (!computePieSlices(values, p)) return -1;

    const i64 r = (L.right - L.left) / 2;
    const i64 cx = L.zeroX, cy = L.zeroY;
    std::vector<std::pair<i64, i64>> endOff(static_cast<std::size_t>(S)), midOff(static_cast<std::size_t>(S));
    i64 e = 0;
    int q = 1;
    // e is the slice's end and m its middle, both clockwise from the top. Three slices of 120 give
    // ends 120, 240 and 360 and middles 60, 180 and 300. The end offsets are stored because the
    // next slice starts where this one ends.
    for (int s = 0; s < S; ++s) {
        e += p.angles[s];
        q = grpQuadrant(e, q);
        endOff[s] = {grpCos(e, r, q), grpSin(e, r, q)};
        const i64 m = e - p.angles[s] / 2;
        q = grpQuadrant(m, q);
        midOff[s] = {grpCos(m, r, q), grpSin(m, r, q)};
    }

    auto& d = job.device;
    grpCreateFont(job, kGraphScaleFont, g, L);
    device::g_intfunSetTextColor(d, g.axisColor);
    for (int s = 0; s < S; ++s) {
        if (p.angles[s] <= 0) continue;
        const GraphSeries& gs = g.series[static_cast<std::size_t>(s)];
        device::g_intfunSetBkColor(d, gs.backColor);
        grpCreatePen(job, 0, gs.foreColor);
        grpCreateBrs(job, gs.fillCode, gs.foreColor);
        device::g_intfunSetBkMode(d, 2);
        i64 x1, y1, x2, y2;
        // The first point is the slice's end and the second its start. The first slice starts, and
        // the last one ends, at the exact top of the plot instead of a computed offset, so the two
        // meet there.
        if (s == 0) {
            x1 = cx + endOff[0].first, y1 = cy + endOff[0].second, x2 = cx, y2 = L.top;
        } else if (s == S - 1) {
            x1 = cx, y1 = L.top, x2 = cx + endOff[s - 1].first, y2 = cy + endOff[s - 1].second;
        } else {
            x1 = cx + endOff[s].first, y1 = cy + endOff[s].second;
            x2 = cx + endOff[s - 1].first, y2 = cy + endOff[s - 1].second;
        }
        device::g_intfunPie(d, grpClamp(L.left), grpClamp(L.top), grpClamp(L.right), grpClamp(L.bottom), grpClamp(x1),
                            grpClamp(y1), grpClamp(x2), grpClamp(y2));

        if (!L.scaleFontOn) continue;
        device::g_intfunSetBkMode(d, 1);
        const std::string label = percentText(p.percent[s]);
        const i64 n = static_cast<i64>(label.size());
        i64 x = cx + midOff[s].first, y = cy + midOff[s].second;
        // Labels are pushed away from the centre: by their full width on the left, by half of it
        // when exactly above or below, and by their height in the upper half. With scaleMarkW 10,
        // "33%" moves 30 to the left.
        if (x < cx) x -= n * L.scaleMarkW;
        if (x == cx) x -= n * L.scaleMarkW / 2;
        if (y < cy) y -= L.scaleMarkH;
        if (y == cy) y -= L.scaleMarkH / 2;
        device::g_intfunSetTextColor(d, g.axisColor);
        grpTextOut(job, x, y, label);
    }
    return 0;
}

// ---- Radar --------------------------------------------------------------------------------------------------

std::vector<i64> radarAngles(int items) {
    std::vector<i64> a(static_cast<std::size_t>(std::max(items, 0)));
    if (items <= 0) return a;
    // Works in tenths to round to the nearest degree; the difference from 360 is then spread, one
    // degree each, over the first items. Seven items give 51 each, 357 in all, so the first three
    // become 52; sixteen give 23 each, 368 in all, so the first eight become 22.
    const i64 each = (3600 / items + 5) / 10;
    std::fill(a.begin(), a.end(), each);
    const i64 total = each * items;
    const i64 fix = std::min<i64>(std::llabs(360 - total), items);
    if (total <= 359)
        for (i64 i = 0; i < fix; ++i) ++a[i];
    else if (total > 360)
        for (i64 i = 0; i < fix; ++i) --a[i];
    return a;
}

int Grp2DRadar(RuntimeJob& job, const GraphInfo& g, const GraphLayout& L) {
    const int I = g.itemCount();
    const std::vector<i64> a = radarAngles(I);
    auto& d = job.device;
    device::g_intfunSetBkColor(d, 0xFFFFFF);
    device::g_intfunSetTextColor(d, 0);
    grpCreatePen(job, 0, 0);
    const i64 r = (L.right - L.left) / 2;
    const i64 cx = L.zeroX, cy = L.zeroY;

    i64 c = 0;
    int q = 1;
    for (int i = 0; i < I; ++i) {
        c += a[i];
        q = grpQuadrant(c, q);
        // Selects a tick that crosses the spoke: 0 is a horizontal tick on a vertical spoke, 5 a
        // vertical tick on a horizontal one, and the quadrant numbers pick a diagonal.
        const int form = (c == 0 || c == 180 || c == 360) ? 0 : (c == 90 || c == 270) ? 5 : q;
        const i64 dx = grpCos(c, r, q), dy = grpSin(c, r, q);
        device::g_intfunSetBkMode(d, 2);
        grpLine(job, cx, cy, cx + dx, cy + dy);

        if (L.nameFontOn) {
            grpCreateFont(job, kGraphNameFont, g, L);
            // Spoke i stands at the end of step i, so it belongs to item i + 1, and the last one,
            // at the top, to item 0. With four items the spokes at 90, 180, 270 and 360 degrees
            // carry items 1, 2, 3 and 0.
            const GraphItem& item = g.items[static_cast<std::size_t>(i + 1 < I ? i + 1 : 0)];
            device::g_intfunSetBkMode(d, 1);
            const GraphTextSize s = grpMeasure(job, item.name);
            i64 x, y;
            if (c >= 181 && c <= 359) {
                x = cx + dx - s.w - 2, y = cy + dy;
            } else if (c >= 1 && c <= 179) {
                x = cx + dx + 2, y = cy + dy;
            } else if (c == 180) {
                x = cx - s.w / 2, y = cy + dy + 2;
            } else {
                x = cx - s.w / 2, y = cy + dy - s.h - 6;
            }
            device::g_intfunSetTextColor(d, g.items[0].color);
            grpTextOut(job, x, y, item.name);
        }

        // The numbers are written along the last spoke only, which points straight up. Their font
        // replaces the name font, so this has to follow the measuring and drawing of the name.
        const bool numbers = i == I - 1 && L.scaleFontOn;
        if (numbers) grpCreateFont(job, kGraphScaleFont, g, L);
        // These outlive the step loop: the values left by the last step place the axis label to
        // the left of the outermost number.
        i64 x1 = 0, y1 = 0, wn = 0;
        for (i64 j = 1; j <= L.steps; ++j) {
            // The outermost step is set to r so that it meets the end of the spoke: yUnit 49, r
            // 200 and four steps give 49, 99, 149 and 200.
            const i64 dist = j == L.steps ? r : j * (L.yUnit + 1) - 1;
            const i64 px = cx + grpCos(c, dist, q), py = cy + grpSin(c, dist, q);
            i64 x2, y2;
            switch (form) {
                case 0: x1 = px - 2, y1 = py, x2 = px + 2, y2 = py; break;
                case 1:
                case 3: x1 = px - 2, y1 = py - 2, x2 = px + 2, y2 = py + 2; break;
                case 2:
                case 4: x1 = px - 2, y1 = py + 2, x2 = px + 2, y2 = py - 2; break;
                default: x1 = px, y1 = py - 2, x2 = px, y2 = py + 2; break;
            }
            device::g_intfunSetBkMode(d, 2);
            grpLine(job, x1, y1, x2, y2);
            if (!numbers) continue;
            device::g_intfunSetBkMode(d, 1);
            const std::string t = std::to_string(j * g.step + g.min);
            const GraphTextSize s = grpMeasure(job, t);
            wn = s.w;
            device::g_intfunSetTextColor(d, g.axisColor);
            grpTextOut(job, x1 - wn, y1 - s.h / 2, t);
            device::g_intfunSetBkMode(d, 2);
        }
        if (numbers) {
            const GraphTextSize s = grpMeasure(job, g.axisLabel);
            device::g_intfunSetTextColor(d, g.axisColor);
            grpTextOut(job, x1 - wn - 2 - s.w, y1 - s.h / 2, g.axisLabel);
        }
    }

    const i64 size = markSize(g, 150);
    const i64 span = i64{g.max} - g.min;
    std::vector<std::pair<i64, i64>> pts(static_cast<std::size_t>(I));
    for (const GraphSeries& gs : g.series) {
        device::g_intfunSetBkColor(d, gs.backColor);
        grpCreatePen(job, gs.lineStyle, gs.foreColor);
        i64 t = 0;
        int tq = 1;
        for (int k = 0; k < I; ++k) {
            if (k > 0) t += a[k - 1];
            tq = k == 0 ? 1 : grpQuadrant(t, tq);
            // The minimum lies at the centre and the maximum at r: with min 0, max 50 and r 200, a
            // value of 30 is 120 out. If max equals min, mulDiv returns 0 and the points fall on
            // the centre.
            const i64 dist = mulDiv(i64{gs.values[k]} - g.min, r, span);
            pts[k] = {cx + grpCos(t, dist, tq), cy + grpSin(t, dist, tq)};
        }
        for (int k = 1; k < I; ++k) grpLine(job, pts[k - 1].first, pts[k - 1].second, pts[k].first, pts[k].second);
        grpLine(job, pts[I - 1].first, pts[I - 1].second, pts[0].first, pts[0].second);
        for (int k = 0; k < I; ++k)
            grpDrawPointZukei(job, pts[k].first, pts[k].second, size, gs.markKind, gs.backColor, gs.foreColor,
                              gs.fillCode);
    }
    return 0;
}

}  // namespace rpt::report
