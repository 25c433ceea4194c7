// The chart's frame: the dispatcher, the axes with their ticks and the 3-D walls and floor, the
// scale numbers, the category and series names and the legend.
#include <cstdio>
#include <string>

#include "chart_draw.h"
#include "platform/gdi.h"

namespace rpt::engine::chart {

namespace gdi = platform::gdi;
using namespace render;

namespace {

using i64 = std::int64_t;

std::string numberText(i64 v) { return std::to_string(v); }

// Coordinates stay 64-bit through the frame's arithmetic and pass through clamp32 here, the last
// step before GDI. The line-to leaves the current position at the second point, and axisLine and
// polyline3 carry on from there without another move.
void line(EngineContext& ctx, Handle dc, i64 x1, i64 y1, i64 x2, i64 y2) {
    g_intfunMoveToEx(ctx, dc, clamp32(x1), clamp32(y1));
    g_intfunLineTo(ctx, dc, clamp32(x2), clamp32(y2));
}
// A line with its last pixel, which a line-to leaves out.
void axisLine(EngineContext& ctx, Handle dc, i64 x1, i64 y1, i64 x2, i64 y2) {
    line(ctx, dc, x1, y1, x2, y2);
    // Runs one pixel further in the line's own direction, and that extra pixel is the one left
    // out. From (10, 0) to (10, 50) the second target is (10, 51), so the pixel at 50 is painted.
    g_intfunLineTo(ctx, dc, clamp32(x2 + (x2 > x1) - (x2 < x1)), clamp32(y2 + (y2 > y1) - (y2 < y1)));
}
void polyline3(EngineContext& ctx, Handle dc, i64 x1, i64 y1, i64 x2, i64 y2, i64 x3, i64 y3) {
    line(ctx, dc, x1, y1, x2, y2);
    g_intfunLineTo(ctx, dc, clamp32(x3), clamp32(y3));
}

bool isHorizontalBar(i32 kind) { return kind == kHBar || kind == kHBar3D; }
// Scatter counts here because its vertical axis carries numbers too; grpDrawKoumokuName writes its
// horizontal ones. Round kinds fit neither this test nor isHorizontalBar, which is how
// grpDrawScaleValue turns them away.
bool isVerticalScale(i32 kind) {
    return kind == kVBar || kind == kArea || kind == kScatter || kind == kLine || kind == kVBar3D;
}

// The 3-D depth of the bar charts' walls and floor.
struct Depth {
    i64 dx = 0, dy = 0;
};
// The bar thickness follows the same formula as barGeometry in chart_kinds.cpp; change one without
// the other and the 3-D bars no longer fit the walls. With a step of 95 and three series the bar
// is 95 / 5 = 19, giving dx = 16 and dy = -11, which is up. Flat kinds get zero for both.
Depth wallDepth(const GraphInfo& g, const GraphLayout& l) {
    if (g.kind != kHBar3D && g.kind != kVBar3D) return {};
    const i64 step = g.kind == kHBar3D ? l.vStep : l.hStep;
    const i64 bar = g.items.empty() ? step / 3 : step / (static_cast<i64>(g.series.size()) + 2);
    return {bar * 16 / 19, bar * 11 / -19};
}

void paintFace(EngineContext& ctx, GraphInfo& g, const std::array<i32, kFillTableSize>& table, bool floor,
               const std::array<Point, 4>& face, i64 l, i64 t, i64 r, i64 b) {
    const Handle brush = chartFillBrush(ctx, g, table, floor, clamp32(l), clamp32(t), clamp32(r), clamp32(b));
    if (!brush) {  // a code without a brush of its own: the face keeps the brush selected
        g_intfunPolygon(ctx, g.dc, face);
        return;
    }
    // The two saved handles belong together: what the save call writes must go to the matching
    // restore call, so that the former brush is back in the DC before the next face is painted.
    Handle old1 = 0, old2 = 0;
    g_intfunSelectObjectSave(ctx, g.dc, brush, &old1, &old2);
    g_intfunPolygon(ctx, g.dc, face);
    g_intfunRestoreObjectDelete(ctx, g.dc, old1, old2);
}

// The floor fill goes to the face the bars grow from: the bottom for vertical bars, the left side
// for horizontal ones. The other two faces take the wall fill. The else branch stands for kHBar3D,
// so the caller must keep flat kinds out.
void paintWalls(EngineContext& ctx, GraphInfo& g, const GraphLayout& l, const Depth& d) {
    auto P = [](i64 x, i64 y) { return Point{clamp32(x), clamp32(y)}; };
    const i64 left = l.left, top = l.top, right = l.right, bottom = l.bottom, dx = d.dx, dy = d.dy;
    if (g.kind == kVBar3D) {
        paintFace(ctx, g, g.floor, true,
                  {P(left, bottom), P(right, bottom), P(right + dx, bottom + dy), P(left + dx, bottom + dy)}, left,
                  bottom, right + dx, bottom + dy);
        paintFace(ctx, g, g.wall, false,
                  {P(left, bottom), P(left + dx, bottom + dy), P(left + dx, top + dy), P(left, top)}, left, top + dy,
                  left + dx, bottom);
        paintFace(ctx, g, g.wall, false,
                  {P(left + dx, bottom + dy), P(left + dx, top + dy), P(right + dx, top + dy), P(right + dx, bottom + dy)},
                  left + dx, top + dy, right + dx, bottom + dy);
    } else {
        paintFace(ctx, g, g.floor, true,
                  {P(left, top), P(left + dx, top + dy), P(left + dx, bottom + dy), P(left, bottom)}, left, top + dx,
                  left + dx, bottom);
        paintFace(ctx, g, g.wall, false,
                  {P(left + dx, bottom + dy), P(right + dx, bottom + dy), P(right + dx, top + dy), P(left + dx, top + dy)},
                  left + dx, top + dy, right + dx, bottom + dy);
        paintFace(ctx, g, g.wall, false,
                  {P(left, bottom), P(right, bottom), P(right + dx, bottom + dy), P(left + dx, bottom + dy)}, left,
                  top + dy, right + dx, bottom);
    }
}

}  // namespace

// Works from back to front: walls first, then axis lines and ticks on top of them. Tick i lies at
// step * i + i, since each interval is the step plus one pixel for the tick itself. With bottom
// 400 and a step of 40 the ticks fall at 400, 359 and 318. Bars, points and names use the same
// spacing and must change along with it.
int grpDrawHVAxis(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    const Handle dc = g.dc;
    if (grpCreatePen(ctx, dc, gdi::kPenSolid, 0, 0) != 0) return -1;
    g_intfunSetBkMode(ctx, dc, gdi::kOpaque);
    g_intfunSetBkColor(ctx, dc, 0xFFFFFF);
    g_intfunSetTextColor(ctx, dc, 0);
    const Depth d = wallDepth(g, l);
    if (g.kind == kHBar3D || g.kind == kVBar3D) paintWalls(ctx, g, l, d);

    const i64 left = l.left, top = l.top, right = l.right, bottom = l.bottom;
    const i64 ox = l.originX, oy = l.originY, half = l.tick / 2;
    const i64 hs = l.hStep, vs = l.vStep;
    // The 3-D kinds continue their ticks as gridlines across the walls, at right angles to the
    // direction in which the bars grow.
    const bool grid9 = g.kind == kVBar3D, grid8 = g.kind == kHBar3D;

    // The vertical axis.
    axisLine(ctx, dc, left, top, left, bottom);
    auto vTick = [&](i64 y, bool grid) {
        line(ctx, dc, left, y, left + half, y);
        if (grid) polyline3(ctx, dc, left, y, left + d.dx, y + d.dy, right + d.dx, y + d.dy);
    };
    // With a zero line inside the plot, ticks are counted outwards from it, not from the bottom.
    // For n = 5, nNeg = 2, a step of 40 and oy = 300, the ticks above are at 259, 218 and 177 and
    // those below at 341 and 382.
    if (!isHorizontalBar(g.kind) && l.negFlag == 1) {
        if (grid9) polyline3(ctx, dc, left, oy, left + d.dx, oy + d.dy, right + d.dx, oy + d.dy);
        else line(ctx, dc, left, oy, right, oy);
        for (i64 i = 1; i <= i64{l.n} - l.nNeg; ++i) vTick(oy - vs * i - i, grid9);
        for (i64 i = 1; i <= l.nNeg; ++i) vTick(oy + vs * i + i, false);
    } else {
        // For horizontal bars the vertical axis holds the categories, otherwise the value steps.
        // Starting at 0 gives k + 1 ticks for k intervals.
        const i64 k = isHorizontalBar(g.kind) ? l.categories : l.n;
        for (i64 i = 0; i <= k; ++i) vTick(bottom - vs * i - i, grid9);
    }

    // The horizontal axis.
    axisLine(ctx, dc, left, bottom, right, bottom);
    // The mark points into the plot. The gridline first runs back along the bottom face, then up
    // the back wall.
    auto hTick = [&](i64 x) {
        line(ctx, dc, x, bottom - half, x, bottom);
        if (grid8) polyline3(ctx, dc, x, bottom, x + d.dx, bottom + d.dy, x + d.dx, top + d.dy);
    };
    if (isHorizontalBar(g.kind) && l.negFlag == 1) {
        if (grid8) polyline3(ctx, dc, ox, bottom, ox + d.dx, bottom + d.dy, ox + d.dx, top + d.dy);
        else line(ctx, dc, ox, bottom, ox, top);
        for (i64 i = 1; i <= i64{l.n} - l.nNeg; ++i) hTick(ox + hs * i + i);
        for (i64 i = 1; i <= l.nNeg; ++i) {
            const i64 x = ox - hs * i - i;
            // Ticks that would fall left of the axis are dropped. With ox = 140, left = 100 and a
            // step of 19, those at 120 and 100 stay and one at 80 would go.
            if (x >= left) hTick(x);
        }
    } else if (g.kind == kScatter && l.xNegFlag == 1) {
        line(ctx, dc, ox, top, ox, bottom);
        for (i64 i = 1; i <= i64{l.nx} - l.nxNeg; ++i) hTick(ox + hs * i + i);
        for (i64 i = 1; i <= l.nxNeg; ++i) {
            const i64 x = ox - hs * i - i;
            if (x >= left) hTick(x);
        }
    } else {
        // Scatter has numbers on this axis as well, with their own step count nx, so it must not
        // use the category count.
        const i64 k = isHorizontalBar(g.kind) ? l.n : g.kind == kScatter ? l.nx : l.categories;
        for (i64 i = 0; i <= k; ++i) hTick(left + hs * i + i);
    }
    return 0;
}

// Returns -1 for kinds without a value scale. A missing font is no error: the numbers are simply
// left out.
int grpDrawScaleValue(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    if (!isHorizontalBar(g.kind) && !isVerticalScale(g.kind)) return -1;
    const Handle font = l.fonts[kScaleFont];
    if (!font) return 0;
    selectChartFont(ctx, g, font);
    g_intfunSetBkMode(ctx, g.dc, gdi::kTransparent);
    g_intfunSetTextColor(ctx, g.dc, static_cast<ColorRef>(g.scaleColor));
    // Number i is this first one plus i steps. From -40 with a step of 20 the axis reads -40, -20,
    // 0 and so on. The product is taken in 64 bits, so large steps do not overflow.
    const i64 first = firstScaleNumber(g.minimum, g.maximum, g.step);
    i64 lastX = 0, lastY = 0, lastW = 0, lastH = 0;
    for (i64 i = 0; i <= l.n; ++i) {
        const std::string text = numberText(i64{g.step} * i + first);
        const TextSize s = textExtent(ctx, text);
        if (isHorizontalBar(g.kind)) {
            // Centred on the tick, hence the same step * i + i as in grpDrawHVAxis. The vertical
            // scale below is right-aligned at valX instead and centred in height.
            lastX = l.valX + i64{l.hStep} * i + i - s.cx / 2;
            lastY = l.valY;
        } else {
            lastX = l.valX - i64{s.cx};
            lastY = l.valY - i64{l.vStep} * i - i - s.cy / 2;
        }
        lastW = s.cx;
        lastH = s.cy;
        drawText(ctx, g, clamp32(lastX), clamp32(lastY), text);
    }
    // The unit follows the highest number, which is why its place is kept from the loop: 4 pixels
    // to its right, or one text height above it.
    if (isHorizontalBar(g.kind)) drawText(ctx, g, clamp32(lastX + lastW + 4), clamp32(lastY), g.unit);
    else drawText(ctx, g, clamp32(lastX), clamp32(lastY - lastH), g.unit);
    return 0;
}

namespace {

// Names along the category axis: item names (with items) or series names (without).
void drawCategoryName(EngineContext& ctx, GraphInfo& g, GraphLayout& l, i64 i, const char* name, ColorRef color,
                      int slot, bool capWidth) {
    g_intfunSetTextColor(ctx, g.dc, color);
    const std::string_view text(name);
    if (isHorizontalBar(g.kind)) {
        // Category 0 is the lowest row, and later ones go upwards, as the horizontal bars do.
        const i64 x = l.catX, y = l.catY - i64{l.vStep} * i - i;
        // The clip ends at the axis, so a long name is cut there and does not run into the plot.
        // It must come off again before anything else is drawn.
        clipTo(ctx, g, clamp32(x), clamp32(y), l.left, clamp32(y + l.charH[static_cast<std::size_t>(slot)]));
        drawText(ctx, g, clamp32(x), clamp32(y), text);
        clipOff(ctx, g);
        return;
    }
    i64 width = textExtent(ctx, text).cx;
    // Capping the width makes an overlong name start at the left edge of its slot. With a step of
    // 60 and a text of 80 pixels a bar chart's name would otherwise start 10 pixels before the
    // slot.
    if (capWidth && width > l.hStep) width = l.hStep;
    i64 x = l.left + i64{l.hStep} * i + i;
    // Bars fill the space between two ticks, so their names are centred in it. Area and line
    // points sit on the ticks, so there the name is centred on the tick.
    if (g.kind == kVBar || g.kind == kVBar3D) x += (l.hStep - width) / 2;
    else x -= width / 2;
    drawText(ctx, g, clamp32(x), l.catY, text);
}

}  // namespace

// Scatter has no items to name; it writes the numbers and the unit of its horizontal scale here,
// in the item font and with the x fields.
int grpDrawKoumokuName(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    const bool named = isHorizontalBar(g.kind) || g.kind == kVBar || g.kind == kVBar3D || g.kind == kArea ||
                       g.kind == kLine;
    if (!named && g.kind != kScatter) return -1;
    const Handle font = l.fonts[kItemFont];
    if (!font) return 0;
    selectChartFont(ctx, g, font);
    g_intfunSetBkMode(ctx, g.dc, gdi::kTransparent);
    if (g.kind == kScatter) {
        g_intfunSetTextColor(ctx, g.dc, static_cast<ColorRef>(g.xScaleColor));
        const i64 first = firstScaleNumber(g.xMinimum, g.xMaximum, g.xStep);
        i64 lastRight = 0, lastY = l.catY;
        for (i64 i = 0; i <= l.nx; ++i) {
            const std::string text = numberText(i64{g.xStep} * i + first);
            const TextSize s = textExtent(ctx, text);
            const i64 x = l.catX + i64{l.hStep} * i + i - s.cx / 2;
            drawText(ctx, g, clamp32(x), l.catY, text);
            lastRight = x + s.cx;
        }
        drawText(ctx, g, clamp32(lastRight + 5), clamp32(lastY), g.xUnit);
        return 0;
    }
    for (std::size_t i = 0; i < g.items.size(); ++i)
        drawCategoryName(ctx, g, l, static_cast<i64>(i), g.items[i].name, static_cast<ColorRef>(g.items[i].nameColor),
                         kItemFont, false);
    return 0;
}

// DrawGraph calls this in place of the item names when the layout's legendFlag is not 1, so the
// series themselves are the categories and their names are capped to one step.
int grpDrawKeiretsuName(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    const bool named = isHorizontalBar(g.kind) || g.kind == kVBar || g.kind == kVBar3D || g.kind == kArea ||
                       g.kind == kLine;
    if (!named) return -1;
    const Handle font = l.fonts[kSeriesFont];
    if (!font) return 0;
    selectChartFont(ctx, g, font);
    g_intfunSetBkMode(ctx, g.dc, gdi::kTransparent);
    for (std::size_t j = 0; j < g.series.size(); ++j)
        drawCategoryName(ctx, g, l, static_cast<i64>(j), g.series[j].name,
                         static_cast<ColorRef>(g.series[j].nameColor), kSeriesFont, true);
    return 0;
}

// Row n starts at gap * (n + 1) + height * n below the top of the box. With a gap of 6 and a text
// height of 12 the rows start at 6, 24 and 42.
int grpDrawHanrei(EngineContext& ctx, GraphInfo& g, GraphLayout& l) {
    const Handle font = l.fonts[kSeriesFont];
    if (!font) return 0;
    const Handle dc = g.dc;
    selectChartFont(ctx, g, font);
    const i64 gap = mmPixels(g, kLegendGapMm), h2 = l.charH[kSeriesFont];
    if (grpCreatePen(ctx, dc, gdi::kPenSolid, 0, 0) != 0 || grpCreateBrs(ctx, dc, kBrushSolid, 0xFFFFFF) != 0) return -1;
    g_intfunRectangle(ctx, dc, l.legendLeft, l.legendTop, clamp32(i64{l.legendLeft} + mmPixels(g, kLegendWidthMm)),
                      clamp32(i64{l.legendTop} + l.legendHeight));
    const bool lines = g.kind == kLine || g.kind == kRadar;
    const i64 x = l.legendLeft + gap;
    for (std::size_t i = 0; i < g.series.size(); ++i) {
        const GraphSeries& s = g.series[i];
        const i64 n = static_cast<i64>(i);
        const auto color = static_cast<ColorRef>(s.color);
        if (lines) {
            // Here y is the middle of the row, where the sample line runs; the name is moved back
            // up by half the text height.
            const i64 y = l.legendTop + gap * (n + 1) + h2 * n + h2 / 2;
            // Opaque mode fills the gaps of a dashed pen with the series' background. It is
            // switched to transparent before the name, or the text would get a box in that colour.
            g_intfunSetBkMode(ctx, dc, gdi::kOpaque);
            g_intfunSetBkColor(ctx, dc, static_cast<ColorRef>(s.background));
            if (grpCreatePen(ctx, dc, s.penStyle, 0, color) != 0) return -1;
            line(ctx, dc, x, y, x + 2 * h2, y);
            if (s.markKind != 0)
                grpDrawPointZukei(ctx, dc, clamp32(x + h2), clamp32(y), mmPixels(g, kSmallMarkMm), s.markKind,
                                  static_cast<ColorRef>(s.background), color, s.brushKind);
            g_intfunSetBkMode(ctx, dc, gdi::kTransparent);
            g_intfunSetTextColor(ctx, dc, static_cast<ColorRef>(s.nameColor));
            drawText(ctx, g, clamp32(x + 2 * h2 + gap), clamp32(y - h2 / 2), s.name);
        } else {
            const i64 y = l.legendTop + gap * (n + 1) + h2 * n;
            g_intfunSetBkMode(ctx, dc, gdi::kOpaque);
            g_intfunSetBkColor(ctx, dc, static_cast<ColorRef>(s.background));
            if (grpCreatePen(ctx, dc, gdi::kPenSolid, 0, color) != 0 || grpCreateBrs(ctx, dc, s.brushKind, color) != 0)
                return -1;
            g_intfunRectangle(ctx, dc, clamp32(x), clamp32(y), clamp32(x + h2), clamp32(y + h2));
            g_intfunSetBkMode(ctx, dc, gdi::kTransparent);
            g_intfunSetTextColor(ctx, dc, static_cast<ColorRef>(s.nameColor));
            drawText(ctx, g, clamp32(x + h2 + gap), clamp32(y), s.name);
        }
    }
    return 0;
}

// Returns -1 for bad input, a failed layout or an unknown kind, and -2 when a pen, a brush, the
// fonts or the axes fail. The frame must come before the data, because the kind functions draw
// over it with the layout computed here.
int DrawGraph(EngineContext& ctx, GraphInfo* info) {
    if (!info || grpCheckGraphInfo(info) != 0) return -1;
    GraphInfo& g = *info;
    const Handle dc = g.dc;
    Surface& s = surface();
    GraphLayout l;
    Handle oldPen1 = 0, oldPen2 = 0, oldBrush1 = 0, oldBrush2 = 0, savedFont = 0;
    int savedFonts = 0;
    bool penSelected = false, brushSelected = false;
    // Undoes only the steps whose flags are set, so it can serve the early exits as well as the
    // normal end. The saved font goes back first, because GDI does not delete a font that is still
    // selected.
    auto cleanUp = [&] {
        if (savedFonts > 0) g_intfunSelectObject(ctx, dc, savedFont);
        for (Handle f : l.fonts)
            if (f) DeleteGdiObject(ctx, f);
        if (penSelected) g_intfunRestoreObjectDelete(ctx, dc, oldPen1, oldPen2);
        if (brushSelected) g_intfunRestoreObjectDelete(ctx, dc, oldBrush1, oldBrush2);
    };

    // The caller's pen and brush are saved before grpCreatePen and grpCreateBrs start replacing
    // them during the drawing, so that the cleanup can put them back.
    const Handle pen = s.createPen(gdi::kPenSolid, 1, 0);
    if (!pen) return -2;
    g_intfunSelectObjectSave(ctx, dc, pen, &oldPen1, &oldPen2);
    penSelected = true;
    const Handle brush = s.createSolidBrush(0);
    if (!brush) {
        cleanUp();
        return -2;
    }
    g_intfunSelectObjectSave(ctx, dc, brush, &oldBrush1, &oldBrush2);
    brushSelected = true;
    if (grpCreateFont(ctx, g, l, &savedFont, &savedFonts) != 0) {
        cleanUp();
        return -2;
    }

    int result = 0;
    // Round kinds have no axes, so they take their own layout and at most a legend.
    if (isRoundKind(g.kind)) {
        if (grpCalcRoundLayout(ctx, g, l) != 0) result = -1;
        else if (l.legendFlag == 1 && g.legend == 1) grpDrawHanrei(ctx, g, l);
    } else if (grpCalcLayout(ctx, g, l) != 0) {
        result = -1;
    } else if (grpDrawHVAxis(ctx, g, l) != 0) {
        result = -2;
    } else {
        grpDrawScaleValue(ctx, g, l);
        // Scatter names no series. For the others legendFlag decides what stands along the axis:
        // item names, with the series in the legend if one is wanted, or else the series names.
        if (g.kind == kScatter) {
            grpDrawKoumokuName(ctx, g, l);
        } else if (l.legendFlag == 1) {
            grpDrawKoumokuName(ctx, g, l);
            if (g.legend == 1) grpDrawHanrei(ctx, g, l);
        } else {
            grpDrawKeiretsuName(ctx, g, l);
        }
    }
    if (result == 0) {
        switch (g.kind) {
            case kHBar: result = Grp2DHBar(ctx, g, l); break;
            case kVBar: result = Grp2DVBar(ctx, g, l); break;
            case kPie: result = Grp2DArc(ctx, g, l); break;
            case kRadar: result = Grp2DRadar(ctx, g, l); break;
            case kArea: result = Grp2DMen(ctx, g, l); break;
            case kScatter: result = Grp2DSanpu(ctx, g, l); break;
            case kLine: result = Grp2DOresen(ctx, g, l); break;
            case kHBar3D: result = Grp3DHBar(ctx, g, l); break;
            case kVBar3D: result = Grp3DVBar(ctx, g, l); break;
            case kPie3D: result = Grp3DArc(ctx, g, l); break;
            default: result = -1; break;
        }
    }
    cleanUp();
    return result;
}

}  // namespace rpt::engine::chart
