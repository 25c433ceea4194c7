// The chart info string: the TAB-terminated text that carries a chart's type, fonts, axes, legend,
// 3-D fills, series, items and its fixed data or query; the chart attributes it is written from and
// the lists of indexes its numbers refer to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

#include "designer/core/charts/graph_attributes.h"
#include "designer/core/object_dialogs/barcode_info.h"

namespace rpt::designer {

// The field name, fixed flag (1 fixed data, 0 data from the field) and query travel beside the
// attributes as they do for a barcode.
using GraphSource = BarcodeSource;

// The text shown when a stored chart cannot be shown in the chart dialog.
inline constexpr char16_t kGraphInvalidMessage[] = u"ｸﾞﾗﾌのﾌﾟﾛﾊﾟﾃｨが不正です。";
// The text shown when the string cannot be written.
inline constexpr char16_t kGraphInfoErrorMessage[] = u"ｸﾞﾗﾌ情報ｴﾗｰ";

// The string of the chart, every item followed by a TAB: the common part, the "V7" block (legend
// flag, wall and floor fills), then the scatter or series part and the fixed data or the query.
// Scatter values are written times 1000 with a "." decimal point whatever the locale, with a
// fraction only when the product is not whole. nullopt (the caller shows kGraphInfoErrorMessage
// and sends nothing) when the type or a count is outside its range, an array is too small for its
// count, a scatter value is not finite, or a text item holds a TAB (it would shift every later item).
std::optional<QString> GraphInfoToString(const GraphAttributes& attr, const GraphSource& source);

// Reads a chart string into the attributes and the source: the field name (emptied for a fixed chart,
// source.g_lngBigFlag 1, which the caller sets from the big record) and, for a chart fed by its field,
// the query. Without the "V7" block the legend is shown, both fills are 0 and the item after the
// value-axis unit starts the type's part. Numbers take the leading-number reading; the legend flags
// and the counts must be whole numbers. A scatter point count of 0 reads as 3. A trailing number
// after the data or query replaces the legend flag. A number beyond 32 bits ends the reading, and
// what was read stays. A count that is not a number or is outside its range (series 1..20, items
// 0..20, points 1..100) ends the reading before any array is sized: false, and the caller that
// would show the chart dialog shows kGraphInvalidMessage instead.
bool StringToGraphInfo(const QString& info, GraphAttributes& attr, GraphSource& source);

// Resize the seven per-series arrays, or the two per-item arrays, to indexes 0 to the count,
// keeping their contents. A count outside its range (series 1..20, items 0..20) changes nothing and
// returns false.
bool ResizeGraphSeries(GraphAttributes& attr);
bool ResizeGraphItems(GraphAttributes& attr);

// The fixed values of one series: the item count, or 1 without items. The value of item i in series
// j is at j * GraphValuesPerSeries + i.
std::size_t GraphValuesPerSeries(const GraphAttributes& attr);
// Resizes the fixed values to every series' values and one spare, keeping the values at their
// positions in the series-after-series sequence; new values are 0.
void ResizeGraphData(GraphAttributes& attr);
// Resizes the fixed values for the current counts after the counts were `oldSeries` and `oldItems`,
// keeping each value at its series and item; new values are 0.
void ReshapeGraphData(GraphAttributes& attr, std::int32_t oldSeries, std::int32_t oldItems);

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
