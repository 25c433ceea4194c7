// Inside the chart drawing: the pixel layout, the frame drawers, the kind drawers and the small
// helpers they share. Only the chart sources include it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/render/backend.h"
#include "engine/text/chart.h"

namespace rpt::engine::chart {

using render::ColorRef;
using render::Handle;
using render::Point;

// Fixed lengths, hundredths of a millimetre.
inline constexpr i32 kMarginMm = 300;
inline constexpr i32 kTickMm = 200;
inline constexpr i32 kLegendWidthMm = 2000;
inline constexpr i32 kLegendGapMm = 100;
inline constexpr i32 kSmallMarkMm = 120;  // legend and scatter marks
inline constexpr i32 kLargeMarkMm = 150;  // line and radar marks

// Limits that keep drawing bounded whatever the lists say: a chart box of more device pixels a
// side, an axis of more steps, or a radar of more ticks than these cannot be drawn.
inline constexpr std::int64_t kMaxChartPixels = 100000;
inline constexpr std::int64_t kMaxAxisSteps = 5000;
inline constexpr std::int64_t kMaxRadarTicks = 200000;

// Brush kinds of series and marks.
inline constexpr int kBrushHollow = 0;
inline constexpr int kBrushSolid = 1;
inline constexpr int kBrushBlack = 12;

struct GraphLayout {
    i32 originX = 0, originY = 0;
    i32 left = 0, top = 0, right = 0, bottom = 0;
    i32 hStep = 0, vStep = 0;
    i32 posRem = 0, negRem = 0, xPosRem = 0, xNegRem = 0;
    i32 tick = 0;
    i32 n = 0, nNeg = 0, negFlag = 0;
    i32 nx = 0, nxNeg = 0, xNegFlag = 0;
    i32 categories = 0;
    i32 catX = 0, catY = 0, valX = 0, valY = 0;
    i32 legendFlag = 0, legendLeft = 0, legendTop = 0, legendHeight = 0;
    std::array<Handle, 3> fonts{};  // by slot; 0 when absent
    std::array<i32, 3> charW{}, charH{};
};

// ---- Units and arithmetic --------------------------------------------------------------------

// A 64-bit intermediate held to the 32-bit range.
i32 clamp32(std::int64_t v);
// Hundredths of a millimetre as device pixels at the chart's zoom and dpi.
i32 mmPixels(const GraphInfo& g, i32 hundredthsMm);
// The chart box in device pixels.
struct PixelBox {
    i32 x0 = 0, y0 = 0, w = 0, h = 0;
};
PixelBox chartBox(const GraphInfo& g);

// ---- Device helpers ----------------------------------------------------------------------------

// A pen made, selected and the replaced one deleted: 0, or -1 when the pen cannot be made.
int grpCreatePen(EngineContext& ctx, Handle dc, int style, int width, ColorRef color);
// The brush of a brush kind (0 for kinds without one).
Handle GetBrush(int kind, ColorRef color);
int grpCreateBrs(EngineContext& ctx, Handle dc, int kind, ColorRef color);
int grpDrawPointZukei(EngineContext& ctx, Handle dc, int x, int y, int size, int kind, ColorRef background,
                      ColorRef line, int brushKind);
// Fonts of the three slots made, the first one selected: 0 or -1. `saved` receives the font it
// replaced.
int grpCreateFont(EngineContext& ctx, GraphInfo& g, GraphLayout& l, Handle* saved, int* savedCount);
void selectChartFont(EngineContext& ctx, const GraphInfo& g, Handle font);
// Width and height of a text in the font selected for drawing.
struct TextSize {
    i32 cx = 0, cy = 0;
};
TextSize textExtent(EngineContext& ctx, std::string_view sjis);
void drawText(EngineContext& ctx, const GraphInfo& g, int x, int y, std::string_view sjis);
// A rectangular clip on the chart's DC (0 removes it).
void clipTo(EngineContext& ctx, const GraphInfo& g, int left, int top, int right, int bottom);
void clipOff(EngineContext& ctx, const GraphInfo& g);
// The brush of a wall or floor fill table; stock grey when the table is not given.
Handle chartFillBrush(EngineContext& ctx, const GraphInfo& g, const std::array<i32, kFillTableSize>& table,
                      bool floor, int left, int top, int right, int bottom);
// A colour's lightness moved by percent of the full scale (negative darkens), held to 0..255.
ColorRef grpShadeColor(ColorRef color, int percent);

// ---- Layout and frame ----------------------------------------------------------------------------

int grpCalcLayout(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int grpCalcRoundLayout(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int grpDrawHVAxis(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int grpDrawScaleValue(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int grpDrawKoumokuName(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int grpDrawKeiretsuName(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int grpDrawHanrei(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
// The first number of a scale: the minimum, or for a negative minimum the number on the first tick.
std::int64_t firstScaleNumber(i32 minimum, i32 maximum, i32 step);

// ---- Kinds ---------------------------------------------------------------------------------------

// Quadrant code of an angle (degrees from twelve o'clock, clockwise): 1 up to 90, 4 up to 180,
// 3 up to 270, 2 above.
int quadrantOf(int angle);
// Offsets of the point at `angle` on a circle of `radius`: x = r sin a, y = -r cos a, truncated.
i32 grpCos(int angle, i32 radius, int quadrant);
i32 grpSin(int angle, i32 radius, int quadrant);

// Pie shares: per mille, degrees and percent of each first value; false when they sum to 0.
struct PieShares {
    std::vector<i32> perMille, degrees, percent;
};
bool pieShares(const GraphInfo& g, PieShares& out);
// Spoke angles of a radar of `items` spokes.
std::vector<i32> radarAngles(i32 items);

int Grp2DHBar(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int Grp2DVBar(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int Grp2DArc(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int Grp2DRadar(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int Grp2DMen(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int Grp2DSanpu(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int Grp2DOresen(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int Grp3DHBar(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int Grp3DVBar(EngineContext& ctx, GraphInfo& g, GraphLayout& l);
int Grp3DArc(EngineContext& ctx, GraphInfo& g, GraphLayout& l);

}  // namespace rpt::engine::chart
