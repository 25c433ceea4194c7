// Conversions between twips and millimetres or inches. Products that could pass 32 bits are taken
// in 64 bits, so every 32-bit input gives the mathematically intended result.
#pragma once

#include <cstdint>

namespace rpt::designer {

// Inches cut toward zero to two decimals: (x × 100 / 1440 as integers) / 100.
double TwipsToInch(std::int32_t twips);
// x × 25.4 / 1440, halves to the even neighbour.
std::int32_t TwipsToMm(std::int32_t twips);
// (x × 254) / 1440, halves to the even neighbour.
std::int32_t TwipsToTenthMm(std::int32_t twips);
// x × 1440 / 2540 rounded half up, as a whole-numbered floating-point value.
double HundredthMmToTwips(std::int32_t hundredthMm);

}  // namespace rpt::designer
