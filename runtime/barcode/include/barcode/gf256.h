// Reed-Solomon arithmetic over GF(256) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1, as
// QR Code and Micro QR use it.
#pragma once

#include <cstdint>
#include <span>

namespace rpt::barcode {

std::uint8_t Gf256Exp(int power);         // alpha^power, any power >= 0
int Gf256Log(std::uint8_t value);         // value must not be 0
std::uint8_t Gf256Mul(std::uint8_t a, std::uint8_t b);

// Error correction codewords of one block: the remainder of data(x) * x^n divided by the
// generator (x - alpha^0)(x - alpha^1)...(x - alpha^(n-1)); `ecc` receives n bytes, highest
// order first. n is 1 to 68.
void Gf256Remainder(std::span<const std::uint8_t> data, std::span<std::uint8_t> ecc);

}  // namespace rpt::barcode
