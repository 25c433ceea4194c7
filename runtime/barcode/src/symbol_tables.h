// Character sets and bar patterns of the linear symbologies, as the published symbology
// standards give them. Patterns are written as strings so that they read like the standards'
// tables: for the two-width codes '1' marks a wide element, for the module codes each digit is a
// module count.
#pragma once

#include <array>
#include <string_view>

namespace rpt::barcode {

// Code39: characters in pattern-table order, with their patterns (bar, space, ... bar).
inline constexpr std::string_view kCode39Chars = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
extern const std::array<std::string_view, 44> kCode39Patterns;
// The 43 data characters in check-value order (0 to 42).
inline constexpr std::string_view kCode39CheckChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
inline int code39CheckValue(char c) {
    auto pos = kCode39CheckChars.find(c);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// NW7: positions are also the check values; patterns are bar, space, bar, space, bar, space, bar.
inline constexpr std::string_view kNw7Chars = "0123456789-$:/.+ABCD";
extern const std::array<std::string_view, 20> kNw7Patterns;
inline int nw7Index(char c) {
    if (c == '\0') return -1;
    auto pos = kNw7Chars.find(c);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// Interleaved 2 of 5: five elements per digit.
extern const std::array<std::string_view, 10> kItfPatterns;

// EAN/UPC number sets: set A as space, bar, space, bar; set B likewise; set C is set A's counts
// as bar, space, bar, space.
extern const std::array<std::string_view, 10> kEanSetA;
extern const std::array<std::string_view, 10> kEanSetB;
// Which of the six left digits of an EAN-13 take set B, by the leading digit.
extern const std::array<std::string_view, 10> kEan13Parity;
// Which of the six UPC-E digits take set B, by the check digit (number system 0).
extern const std::array<std::string_view, 10> kUpcEParity;

// Code128: bar, space, bar, space, bar, space module counts of the values 0 to 105 and, at 106,
// the stop pattern without its final two-module bar.
extern const std::array<std::string_view, 107> kCode128Patterns;
inline constexpr int kCode128Stop = 106;

}  // namespace rpt::barcode
