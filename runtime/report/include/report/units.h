// Unit conversions of the runtime, in the integer order of operations the layout depends on.
#pragma once

#include <cstdint>

namespace rpt::report {

// 0.01 mm to twips.
constexpr std::int32_t mmtotp(std::int32_t v) { return static_cast<std::int32_t>(std::int64_t{v} * 1000 / 1763); }
// Twips to 0.1 mm, rounded up from .xx3.
constexpr std::int32_t rftp2mm10(std::int32_t twips) {
    return static_cast<std::int32_t>((std::int64_t{twips} * 254 + 253) / 1440);
}
// Twips to 0.01 mm.
constexpr std::int32_t tp2mm(std::int32_t twips) { return static_cast<std::int32_t>(std::int64_t{twips} * 1764 / 1000); }
// 0.01 mm to device units at a resolution.
constexpr std::int32_t mmtopx(std::int32_t v, std::int32_t dpi) {
    return dpi <= 0 ? 0 : static_cast<std::int32_t>(std::int64_t{v} * 1000 / (2540000 / dpi));
}
constexpr std::int32_t mm2px(std::int32_t v, std::int32_t dpi) { return mmtopx(v, dpi); }
// Device units to 0.01 mm.
constexpr std::int32_t pxtomm(std::int32_t v, std::int32_t dpi) {
    return dpi == 0 ? 0 : static_cast<std::int32_t>((std::int64_t{v} * 2540 + 1270) / dpi);
}
constexpr std::int32_t mmtopx2(std::int32_t v, std::int32_t dpi) {
    return dpi <= 0 ? 0 : static_cast<std::int32_t>(std::int64_t{v} * 100 / (254000 / dpi));
}

// The inner length of a text box, in layout units: its edges mapped to device units (low, high),
// less the margin (device units) on both sides, never below 0. Text starts one margin inside the
// box and must end one margin before its far edge. Layout units map to 1/1000 device unit as
// v / 100 * dpi / 23040 * zoom; this is the inverse, cut toward zero so text never grows past it.
constexpr std::int64_t innerLayoutLength(std::int64_t low, std::int64_t high, std::int64_t margin, std::int64_t dpi,
                                         std::int64_t zoom) {
    const std::int64_t inner = high - low - 2 * margin;
    if (inner <= 0 || dpi <= 0 || zoom <= 0) return 0;
    return inner * 1000 * 2304000 / (dpi * zoom);
}
// The same length in 1/1000 device unit.
constexpr std::int64_t innerMilli(std::int64_t low, std::int64_t high, std::int64_t margin) {
    const std::int64_t inner = high - low - 2 * margin;
    return inner > 0 ? inner * 1000 : 0;
}

static_assert(mmtotp(1763) == 1000);
static_assert(rftp2mm10(1440) == 254);
static_assert(innerLayoutLength(0, 10, 1, 144, 100) / 100 * 144 / 23040 * 100 == 8000);

}  // namespace rpt::report
