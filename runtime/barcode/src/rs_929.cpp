/*
 * Computes Reed-Solomon check codewords in the integers modulo 929, with roots that are successive
 * powers of 3. Gf929Ecc takes its divisor from Gf929Generator and divides the data by it in a
 * shift register. Gf929Syndrome evaluates a sequence, highest order first, at one power of 3; data
 * followed by its k check codewords gives 0 for the powers 1 to k.
 */
#include "barcode/rs_929.h"

#include <cassert>
#include <vector>

namespace rpt::barcode {
namespace {

int Mod929(long long v) {
    long long r = v % kGf929;
    return static_cast<int>(r < 0 ? r + kGf929 : r);
}

int Pow3(int power) {
    int r = 1;
    for (int i = 0; i < power; ++i) r = r * 3 % kGf929;
    return r;
}

}  // namespace

void Gf929Generator(std::span<int> coef) {
    const std::size_t k = coef.size();
    assert(k >= 1 && k <= 512);
    // Full polynomial, lowest order first, with the leading 1 at index k.
    std::vector<int> poly(k + 1, 0);
    poly[0] = 1;
    std::size_t degree = 0;
    int root = 1;
    for (std::size_t i = 0; i < k; ++i) {
        root = root * 3 % kGf929;
        // poly *= (x - root)
        for (std::size_t j = degree + 1; j > 0; --j) poly[j] = Mod929(poly[j - 1] - 1LL * root * poly[j]);
        poly[0] = Mod929(-1LL * root * poly[0]);
        ++degree;
    }
    for (std::size_t i = 0; i < k; ++i) coef[i] = poly[i];
}

void Gf929Ecc(std::span<const int> data, std::span<int> ecc) {
    const std::size_t k = ecc.size();
    std::vector<int> a(k);
    Gf929Generator(a);
    std::vector<int> c(k, 0);
    for (int d : data) {
        const int t = Mod929(d + c[k - 1]);
        for (std::size_t j = k - 1; j > 0; --j) c[j] = Mod929(c[j - 1] - 1LL * t * a[j]);
        c[0] = Mod929(-1LL * t * a[0]);
    }
    // Negating the remainder makes the whole sequence divisible by the generator; the outer modulo
    // turns 929 into 0 when the register holds 0.
    for (std::size_t i = 0; i < k; ++i) ecc[i] = (kGf929 - c[k - 1 - i]) % kGf929;
}

int Gf929Syndrome(std::span<const int> codewords, int power) {
    const int x = Pow3(power);
    long long acc = 0;
    for (int c : codewords) acc = (acc * x + c) % kGf929;
    return static_cast<int>(acc);
}

}  // namespace rpt::barcode
