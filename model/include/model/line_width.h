// A line width given in millimetres, in device units: the engine's pens and the runtime's PDF
// strokes take it from this one rule, so that a line is as wide on screen as on paper.
#pragma once

#include <cstdint>

namespace rpt::model {

// 0.01 mm at a resolution (dots per inch) and a zoom percentage to the nearest device unit, at
// least one for any width above 0. Truncating would take up to a whole unit off: 0.5 mm at
// 144 dpi is 2.83 units, 1 mm 5.67.
constexpr std::int32_t millimetreLineUnits(std::int32_t mm100, std::int32_t dpi, std::int32_t percent) {
    if (mm100 <= 0 || dpi <= 0 || percent <= 0) return 0;
    const std::int64_t perPercent = std::int64_t{mm100} * dpi;  // below 2^62
    if (perPercent > (INT64_MAX - 254000) / 2 / percent) return INT32_MAX;
    const std::int64_t units = (2 * perPercent * percent + 254000) / 508000;  // 254,000 to a unit
    if (units < 1) return 1;
    return units > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(units);
}

static_assert(millimetreLineUnits(100, 144, 100) == 6 && millimetreLineUnits(50, 144, 100) == 3);
static_assert(millimetreLineUnits(1, 144, 100) == 1 && millimetreLineUnits(0, 144, 100) == 0);
static_assert(millimetreLineUnits(100, 600, 100) == 24 && millimetreLineUnits(100, 144, 50) == 3);
static_assert(millimetreLineUnits(INT32_MAX, INT32_MAX, INT32_MAX) == INT32_MAX);

}  // namespace rpt::model
