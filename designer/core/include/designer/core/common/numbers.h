// Numbers as the designer reads and writes them in texts: the lenient leading-number parse, rounding
// with ties to even, the number patterns of the dialogs, the shortest decimal and colour texts.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringView>

namespace rpt::designer {

// The leading number of a text: blanks and tabs before it are skipped, then an optional sign, digits
// with at most one decimal point and an optional exponent (E or D). 0 when the text does not begin
// with a number.
double Val(QStringView text);

// Nearest integer, a half going to the even neighbour; nullopt when the value is not finite or the
// result does not fit 32 bits.
std::optional<std::int32_t> roundHalfEven(double value);
// The same, with `fallback` for a value that does not fit.
std::int32_t roundHalfEvenOr(double value, std::int32_t fallback);

// The nearest 32-bit value: sums and products taken in 64 bits saturate at the limits.
std::int32_t clampToInt32(std::int64_t value);

// Writes the value through a number pattern such as "##0.#", "0.00" or "##0.00mm": "0" is a digit
// always written, "#" a digit written only when significant; the value is rounded at the pattern's
// last decimal place, halves away from zero; the decimal point is always written (50 with "##0.#"
// gives "50."); characters after the digits are copied. No grouping.
QString Format(double value, QStringView pattern);

// The shortest decimal form of a floating-point value with at most 15 significant digits: no trailing
// zeros, no blank in front, "-" for negative values ("0.1", "12", "1E+20").
QString ShortestDecimal(double value);

// A colour as text: "&H", eight upper-case hexadecimal digits and "&" (red reads "&H000000FF&").
QString ColorText(std::uint32_t color);

}  // namespace rpt::designer
