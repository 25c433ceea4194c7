/*
 * Tests whether text consists of ASCII digits; empty text passes.
 */
#pragma once

#include <algorithm>
#include <string_view>

namespace rpt::barcode {

inline bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace rpt::barcode
