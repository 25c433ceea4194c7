// The chart info string: the TAB-terminated text that carries a chart's type, fonts, axes, legend,
// 3-D fills, series, items and its fixed data or query; the chart attributes it is written from and
// the lists of indexes its numbers refer to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "designer/core/barcode_info.h"

namespace rpt::designer {

// Chart types; the chart dialog offers 1 to 7.
enum GraphType : std::int32_t {
    kGraphHorizontalBar = 1,
    kGraphVerticalBar = 2,
    kGraphPie = 3,
    kGraphRadar = 4,
    kGraphArea = 5,
    kGraphScatter = 6,
    kGraphLine = 7,
    kGraphHorizontalBar3D = 8,
    kGraphVerticalBar3D = 9,
    kGraphPie3D = 10,
};
inline constexpr std::int32_t kGraphFirstType = 1, kGraphLastType = 10;

// Counts the chart dialog's scroll bars allow.
inline constexpr std::int32_t kGraphMinSeries = 1, kGraphMaxSeries = 20;
inline constexpr std::int32_t kGraphMinItems = 0, kGraphMaxItems = 20;
inline constexpr std::int32_t kGraphMinPoints = 1, kGraphMaxPoints = 100;
inline constexpr std::size_t kGraphFillValues = 11;

// The chart attributes of one chart. Per-series and per-item arrays hold indexes 0 to their count.
struct GraphAttributes {
    std::int32_t g_lngGraphType = kGraphVerticalBar;
    // Value-axis name and size, series (scatter: X-axis) name and size, item name and size.
    std::array<std::int32_t, 6> g_lngGraphFonts{};
    std::array<std::int32_t, 4> g_lngValueAxis{};  // minimum, maximum, step, scale colour index
    QString g_strValueAxisUnit;
    std::int32_t g_lngLegendOff = 0;  // 1 the legend is hidden
    // Fill code, pattern fore and back colours, three texture offsets, gradient colour count,
    // shading, gradient colours 1 and 2, variant.
    std::array<std::int32_t, kGraphFillValues> g_lngWallFill{}, g_lngFloorFill{};
    std::int32_t g_lngSeriesCount = 1;
    std::vector<QString> g_strSeriesName = std::vector<QString>(2);
    // Fore, back and name colour indexes, hatching, line style and point kind indexes.
    std::vector<std::int32_t> g_lngSeriesColor1 = std::vector<std::int32_t>(2), g_lngSeriesColor2 = g_lngSeriesColor1,
                              g_lngSeriesColor3 = g_lngSeriesColor1, g_lngSeriesFill = g_lngSeriesColor1,
                              g_lngSeriesLine = g_lngSeriesColor1, g_lngSeriesPoint = g_lngSeriesColor1;
    std::int32_t g_lngItemCount = 0;
    std::vector<QString> g_strItemName = std::vector<QString>(1);
    std::vector<std::int32_t> g_lngItemColor = std::vector<std::int32_t>(1);
    // The value of item i in series j at i + j * item count (one value per series without items).
    std::vector<std::int32_t> g_lngGraphData;
    std::array<std::int32_t, 4> g_lngXAxis{};  // scatter X axis, as g_lngValueAxis
    QString g_strXAxisUnit;
    std::array<std::int32_t, 2> g_lngScatterPoint{};  // point kind index, point colour index
    std::int32_t g_lngScatterCount = 3;
    std::vector<double> g_dblScatterData;  // x of point i at 2i, y at 2i + 1
    std::int32_t g_lngCurSeries = 1, g_lngCurItem = 0;
};

// The field name, fixed flag (1 fixed data, 0 data from the field) and query travel beside the
// attributes as they do for a barcode.
using GraphSource = BarcodeSource;

// The text shown when the string cannot be written.
inline constexpr char16_t kGraphInfoErrorMessage[] = u"ｸﾞﾗﾌ情報ｴﾗｰ";

// The string of the chart, every item followed by a TAB: the common part, the "V7" block (legend
// flag, wall and floor fills), then the scatter or series part and the fixed data or the query.
// Scatter values are written times 1000 with a "." decimal point whatever the locale, with a
// fraction only when the product is not whole. nullopt (the caller shows kGraphInfoErrorMessage
// and sends nothing) when the type or a count is outside its range, an array is too small for its
// count, a scatter value is not finite, or a text item holds a TAB (it would shift every later item).
std::optional<QString> GraphInfoToString(const GraphAttributes& attr, const GraphSource& source);

// Resize the seven per-series arrays, or the two per-item arrays, to indexes 0 to the count,
// keeping their contents. A count outside its range (series 1..20, items 0..20) changes nothing and
// returns false.
bool ResizeGraphSeries(GraphAttributes& attr);
bool ResizeGraphItems(GraphAttributes& attr);

// ---- Index tables of the chart attributes, with the chart dialog's captions ----

struct GraphColor {
    const char16_t* caption;
    std::uint8_t red, green, blue;
    // As a Windows colour value: red in the low byte.
    constexpr std::uint32_t colorRef() const { return red | (green << 8u) | (std::uint32_t{blue} << 16u); }
};

inline constexpr std::array<const char16_t*, 6> kGraphFontNames{u"MS ｺﾞｼｯｸ", u"MS 明朝", u"Arial",
                                                                 u"Courier New", u"Times New Roman", u"System"};
// A font size index n is n + 5 points.
inline constexpr std::int32_t kGraphFontSizeBase = 5, kGraphFontSizeCount = 26;
constexpr std::int32_t graphFontPoints(std::int32_t index) { return index + kGraphFontSizeBase; }

inline constexpr std::array<GraphColor, 11> kGraphColors{{
    {u"黒", 0, 0, 0},
    {u"白", 255, 255, 255},
    {u"赤", 255, 0, 0},
    {u"緑", 0, 255, 0},
    {u"青", 0, 0, 255},
    {u"黄", 255, 255, 0},
    {u"紫", 255, 0, 255},
    {u"水色", 0, 255, 255},
    {u"明るい灰色", 192, 192, 192},
    {u"灰色", 128, 128, 128},
    {u"暗い灰色", 64, 64, 64},
}};
inline constexpr std::array<const char16_t*, 7> kGraphHatchings{
    u"塗り潰し", u"横線", u"縦線", u"斜線(左上→右下)", u"斜線(左下→右上)", u"クロス", u"斜線クロス"};
inline constexpr std::array<const char16_t*, 5> kGraphLineStyles{u"実線", u"点線", u"破線", u"一点鎖線", u"二点鎖線"};
inline constexpr std::array<const char16_t*, 6> kGraphSeriesPoints{u"なし", u"四角", u"円", u"三角", u"逆三角", u"菱形"};
inline constexpr std::array<const char16_t*, 5> kGraphScatterPoints{u"四角", u"円", u"三角", u"逆三角", u"菱形"};

}  // namespace rpt::designer
