// The postal customer barcode: the address normalisation (Shift-JIS text in, bar characters
// out) and its four-state drawer.
#pragma once

#include <barcode/params.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rpt::barcode {

// Longest data the conversion takes, in bytes.
inline constexpr std::size_t kCustomerDataLimit = 499;
inline constexpr std::size_t kCustomerColumns = 13;

// Bar-character alphabet: digits, "-", CC1..CC8 as ! # $ % & + * @, start "<" and stop ">".
inline constexpr char kCc1 = '!', kCc2 = '#', kCc3 = '$', kCc4 = '%';

// Bar types.
enum CustomerBar : std::uint8_t { kLongBar = 1, kAscender = 2, kDescender = 3, kTimingBar = 4 };

// Converts `data` into the bar-character string and the readable address part. Returns 0,
// -1 when the postal code cannot be read, kBarcodeTooLong when the data passes
// kCustomerDataLimit; on failure neither output is written.
int csBarcode(std::string& barString, std::string& address, std::string_view data);

// The conversion steps, in the order csBarcode runs them.
int m_intfunGetYubinNo(std::string_view data, std::string& postalCode, std::string& address);
std::string m_subKansujiToSingle(std::string_view address);
std::string m_subDbtoSingle(std::string_view text);
std::string m_subCutKanji(std::string_view text);
std::string m_subCutHifun(std::string_view text);
std::string m_subCutF(std::string_view text);
std::string dropTrailingHyphen(std::string_view text);
std::string m_subCutAlphaF(std::string_view text);
std::string m_sub13Col(std::string_view text);
std::string m_subCheckDigit(std::string_view postalCode, std::string_view columns);

// Bar types of a bar-character string; false when a character is not in the alphabet (the bars
// before it are still given).
bool customerBars(std::string_view barString, std::vector<CustomerBar>& bars);

// The drawer: sizes from the block in 0.01 mm (barWidth[0..3] = long-bar height, timing-bar
// height, bar width, space), `out` gets the address part. Each height and the bar width are
// rounded to the nearest device unit on their own, and every bar starts at its own multiple of
// the pitch (bar + space), so the symbol keeps its millimetre sizes at any resolution. Returns
// the total width in device units or -1 / kBarcodeTooLong.
int drawCustomerBarcode(BarcodeCanvas* canvas, BarcodeDrawParams& params, std::string_view data, std::string* out);

}  // namespace rpt::barcode
