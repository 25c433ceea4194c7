// Decimal values of texts from outside: clip text values and grid definition items.
#pragma once

#include <cstdint>
#include <string_view>

namespace rpt::engine::edit {

// Optional leading blanks, an optional sign, then digits up to the first other character; no
// digits give 0. Double quotes are skipped wherever they stand. The result keeps the low 32 bits
// of the number, as a field of that width would.
inline std::int32_t decimalValue(std::string_view text) {
    std::uint64_t value = 0;
    bool negative = false, started = false;
    for (char c : text) {
        if (c == '"') continue;
        if (!started && (c == ' ' || c == '\t')) continue;
        if (!started && (c == '-' || c == '+')) {
            negative = c == '-';
            started = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        started = true;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');  // wraps, as the low bits do
    }
    if (negative) value = ~value + 1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace rpt::engine::edit
