// The entries of the chart dialog's working fill tables of the 3-D wall and floor, and the table the
// fill effect dialog edits. The chart dialog fills them from the chart's stored fills when it opens
// and stores them back on its own apply.
#pragma once

#include <array>
#include <cstdint>

#include "designer/core/charts/graph_attributes.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

// Entries of a working fill table.
enum ChartFillEntry : int {
    kChartFillCode = 0,
    kChartFillFore = 1,
    kChartFillBack = 2,
    kChartFillHue = 3,         // -50..50, not offset
    kChartFillLightness = 4,
    kChartFillSaturation = 5,
    kChartFillColorCount = 6,
    kChartFillShade = 7,
    kChartFillColor1 = 8,
    kChartFillColor2 = 9,
    kChartFillVariant = 10,
    kChartFillEntries = 11,
};

static_assert(kChartFillEntries == kGraphFillValues, "a working fill table holds one chart fill");
using ChartFillTable = std::array<std::int32_t, kGraphFillValues>;

// The table g_intGraphFillTarget names: 0 the wall, any other value the floor.
inline ChartFillTable& TargetChartFill(DesignerState& s) {
    return s.g_intGraphFillTarget == 0 ? s.g_lngGraphWallFill : s.g_lngGraphFloorFill;
}

}  // namespace rpt::designer
