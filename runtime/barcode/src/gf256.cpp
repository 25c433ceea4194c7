/*
 * Multiplies in GF(256) through log and power tables and derives Reed-Solomon check bytes with
 * them. The tables are built once, on first use, by doubling from 1 and folding with 0x11D at each
 * overflow past eight bits. A product adds two logs and looks the sum up as a power; the remainder
 * routine uses such products to expand its generator and then to feed the data through a shift
 * register held in the output span.
 */
#include "barcode/gf256.h"

#include <array>
#include <cassert>

namespace rpt::barcode {
namespace {

struct Gf256Tables {
    std::array<std::uint8_t, 255> exp{};
    std::array<int, 256> log{};
    Gf256Tables() {
        int value = 1;
        for (int power = 0; power < 255; ++power) {
            exp[power] = static_cast<std::uint8_t>(value);
            log[value] = power;
            value <<= 1;
            if (value & 0x100) value ^= 0x11D;
        }
    }
};

const Gf256Tables& Tables() {
    static const Gf256Tables tables;
    return tables;
}

}  // namespace

std::uint8_t Gf256Exp(int power) { return Tables().exp[power % 255]; }

int Gf256Log(std::uint8_t value) { return Tables().log[value]; }

std::uint8_t Gf256Mul(std::uint8_t a, std::uint8_t b) {
    // Zero has no log, yet its table slot reads 0, the log of 1; without this test 0 times b would
    // come out as b.
    if (a == 0 || b == 0) return 0;
    return Gf256Exp(Gf256Log(a) + Gf256Log(b));
}

void Gf256Remainder(std::span<const std::uint8_t> data, std::span<std::uint8_t> ecc) {
    constexpr std::size_t kMaxDegree = 68;
    const std::size_t n = ecc.size();
    assert(n >= 1 && n <= kMaxDegree);
    // Generator coefficients below the leading 1, highest order first.
    std::array<std::uint8_t, kMaxDegree> gen{};
    gen[n - 1] = 1;
    for (std::size_t root = 0; root < n; ++root) {
        const std::uint8_t r = Gf256Exp(static_cast<int>(root));
        for (std::size_t j = 0; j < n; ++j) {
            // Multiplies by (x + r) in place. Going upwards, gen[j + 1] is still the old value
            // when it is added. For n = 2 the steps give {1, 1}, then {3, 2}, that is x^2 + 3x +
            // 2.
            gen[j] = Gf256Mul(gen[j], r);
            if (j + 1 < n) gen[j] ^= gen[j + 1];
        }
    }
    for (auto& e : ecc) e = 0;
    for (std::uint8_t d : data) {
        const std::uint8_t factor = d ^ ecc[0];
        for (std::size_t j = 0; j + 1 < n; ++j) ecc[j] = ecc[j + 1];
        ecc[n - 1] = 0;
        for (std::size_t j = 0; j < n; ++j) ecc[j] ^= Gf256Mul(gen[j], factor);
    }
}

}  // namespace rpt::barcode
