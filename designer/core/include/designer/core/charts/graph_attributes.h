// The chart attributes: what one chart's info string carries, decoded, and the counts its arrays
// are sized by.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QString>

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

}  // namespace rpt::designer
