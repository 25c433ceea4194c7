// Unit conversions of the runtime, in the integer order of operations the layout depends on.
#pragma once

#include <cstdint>

namespace rpt::report {

// No page reaches ten metres: a position, size or offset beyond it is refused rather than
// carried into the int arithmetic of the layout, where it would wrap.
inline constexpr std::int64_t kMaxPageExtentMm100 = 1000000;
inline constexpr std::int64_t kMaxPageExtentTwips = kMaxPageExtentMm100 * 1000 / 1763;
constexpr bool onPageMm100(std::int64_t v) { return v >= -kMaxPageExtentMm100 && v <= kMaxPageExtentMm100; }
constexpr bool onPageTwips(std::int64_t v) { return v >= -kMaxPageExtentTwips && v <= kMaxPageExtentTwips; }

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

static_assert(mmtotp(1763) == 1000);
static_assert(rftp2mm10(1440) == 254);

}  // namespace rpt::report
