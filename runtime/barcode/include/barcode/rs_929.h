// Reed-Solomon error correction over the integers modulo 929, as PDF417 and MicroPDF417 use it.
#pragma once

#include <span>

namespace rpt::barcode {

inline constexpr int kGf929 = 929;

// Coefficients a0 .. a(k-1), lowest order first, of (x - 3)(x - 3^2)...(x - 3^k) mod 929.
// `coef` receives k values; k is 1 to 512.
void Gf929Generator(std::span<int> coef);

// Error correction codewords for `data` (each 0 to 928): `ecc` receives k codewords in the
// order they follow the data.
void Gf929Ecc(std::span<const int> data, std::span<int> ecc);

// Value of the polynomial c0 x^(n-1) + ... + c(n-1) at 3^power, modulo 929: zero for every power
// 1 to k when the codewords form a valid symbol with k correction codewords.
int Gf929Syndrome(std::span<const int> codewords, int power);

}  // namespace rpt::barcode
