// Decimal numbers of fourteen digits in eight bytes, for the designer's calculated fields: reading
// them from text, writing them through an edit mask, and the four operations, digit for digit with
// no floating point and no allocation.
//
// Byte 0 holds the scale (fraction digits, 0 to 13) in its high nibble and the sign (0 positive,
// 15 negative) in its low nibble; bytes 1 to 7 hold the fourteen digits, most significant first and
// high nibble first. A failing operation writes the error value (byte 0 0xE0, or 0xF0 after a
// negative overflow, all digits 0) and returns -1; the error value is invalid, so it propagates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rpt::engine::text {

struct PackedDecimal {
    std::array<std::uint8_t, 8> bytes{};

    int scale() const { return bytes[0] >> 4; }
    bool negative() const { return (bytes[0] & 0x0F) == 0x0F; }
    int digit(int i) const;  // i = 0 (most significant) to 13
};
static_assert(sizeof(PackedDecimal) == 8);

inline constexpr int kDecDigits = 14;
inline constexpr int kDecMaxScale = 13;
inline constexpr std::uint8_t kDecError = 0xE0;
inline constexpr std::uint8_t kDecErrorNegative = 0xF0;

// The mask of the calculated fields: the integer part without leading zeros but with one digit at
// least, the point, and the fraction without trailing zeros but with one digit at least.
inline constexpr const char* kDecCalcMask = "zzzzzzzzzzzzz9.9zzzzzzzzzzzz";
// Room for any formatted text the operations themselves produce, with its NUL.
inline constexpr std::size_t kDecTextSize = 50;

// The working form of an operand: one digit per position. Positions 0 to 14 are the integer part
// (14 the units, 0 the place of 10^14, which a valid value never reaches), 15 to 29 the fraction
// (10^-1 to 10^-15).
struct DecDigitArray {
    static constexpr int kSize = 30;
    static constexpr int kUnits = 14;
    std::array<std::uint8_t, kSize> d{};
};

// Whether the value is a proper operand: scale at most 13, sign nibble 0 or 15, every digit 0-9.
bool DecIsValid(const PackedDecimal& v);
// Writes the error value; 0xF0 when `negative`.
void DecSetError(PackedDecimal& v, bool negative = false);
// Loads a value's digits so that its point falls between positions 14 and 15.
void DecAlign(const PackedDecimal& v, DecDigitArray& out);
// Packs the fourteen digits that follow positions 0 to `scale` (which the caller found zero).
void DecTakeDigits(const DecDigitArray& a, int scale, bool negative, PackedDecimal& out);
// 1 when a > b, 2 when b > a, 0 when equal, compared from position 0.
int DecCompare(const DecDigitArray& a, const DecDigitArray& b);
// out = a + b; false on a carry into position 0 (out of the range).
bool DecAddDigits(const DecDigitArray& a, const DecDigitArray& b, DecDigitArray& out);
// out = |a - b|; returns true when a < b (the difference is negative).
bool DecSubDigits(const DecDigitArray& a, const DecDigitArray& b, DecDigitArray& out);
// out = a x b cut after the fifteenth fraction digit; false when the product is 10^14 or more.
bool DecMulDigits(const DecDigitArray& a, const DecDigitArray& b, DecDigitArray& out);

// Reads a number from right to left: digits, one "-" and one "."; other characters are skipped.
// 0, or -1 with a cleared (zero) output for a malformed number or one of more than fourteen digits.
int DecParse(const char* text, PackedDecimal& out);
// Writes `v` through an edit mask of "9", "z"/"Z", "," and "."; 0, or -1 and an empty text for an
// invalid value or a text that does not fit `outSize`.
int DecFormat(const PackedDecimal& v, const char* mask, char* out, std::size_t outSize);

int DecAdd(const PackedDecimal& a, const PackedDecimal& b, PackedDecimal& result);
int DecSub(const PackedDecimal& a, const PackedDecimal& b, PackedDecimal& result);
// A product with 14 or 15 fraction digits is returned when it fits below 1 (below 0.1 for 15): it
// formats through the fraction positions of a mask and every other operation refuses it.
int DecMul(const PackedDecimal& a, const PackedDecimal& b, PackedDecimal& result);
// q = a / b cut to `fractionDigits` (0 to 13) fraction digits, fewer when b x q would not fit;
// r = a - b x q.
int DecDiv(const PackedDecimal& a, const PackedDecimal& b, PackedDecimal& q, PackedDecimal& r,
           int fractionDigits);

}  // namespace rpt::engine::text
