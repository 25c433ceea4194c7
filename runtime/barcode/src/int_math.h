// Integer helpers for the unit conversions: 64-bit intermediate products, truncation toward
// zero at each division, results clamped into 32 bits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rpt::barcode {

inline std::int32_t clampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// a * b / c in 64 bits; 0 when c is 0.
inline std::int64_t mulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c == 0) return 0;
    // Operands here stay far below 2^31, so the product cannot leave 64 bits.
    return a * b / c;
}

// a * b / c rounded half away from zero, for non-negative operands; 0 when c is 0.
inline std::int64_t roundedMulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c == 0) return 0;
    return (a * b * 2 + c) / (2 * c);
}

// value (0.01 mm) * zoom / 100 * dpi / 2540: a length on the device.
inline std::int32_t mm100ToDevice(std::int64_t value, std::int64_t zoom, std::int64_t dpi) {
    return clampToInt32(mulDiv(mulDiv(value, zoom, 100), dpi, 2540));
}

}  // namespace rpt::barcode
