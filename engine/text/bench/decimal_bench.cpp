// Throughput of the packed-decimal operations: a million operand pairs through DecAdd, DecMul and
// DecDiv (thirteen fraction digits, the calculation's setting). Prints operations per second and
// fails when division runs below a million a second.
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/text/packed_decimal.h"

using namespace rpt::engine::text;

namespace {

PackedDecimal randomOperand(std::mt19937_64& rng) {
    // Amounts as a calculated field sees them: up to six whole digits and two to four decimals.
    PackedDecimal v;
    const int scale = static_cast<int>(rng() % 3) + 2;
    const int digits = static_cast<int>(rng() % 6) + 1 + scale;
    v.bytes[0] = static_cast<std::uint8_t>((scale << 4) | (rng() % 4 == 0 ? 0x0F : 0));
    for (int i = kDecDigits - digits; i < kDecDigits; ++i) {
        const auto d = static_cast<std::uint8_t>(rng() % 10);
        v.bytes[1 + i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? d << 4 : d);
    }
    if (v.digit(kDecDigits - 1) == 0) v.bytes[7] |= 1;  // no zero divisors
    return v;
}

template <typename Op>
double opsPerSecond(const std::vector<PackedDecimal>& a, const std::vector<PackedDecimal>& b, Op op,
                    int& failures) {
    PackedDecimal result;
    failures = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < a.size(); ++i) failures += op(a[i], b[i], result) != 0;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return static_cast<double>(a.size()) / took.count();
}

}  // namespace

int main() {
    constexpr std::size_t kPairs = 1000000;
    std::mt19937_64 rng(17);
    std::vector<PackedDecimal> a(kPairs), b(kPairs);
    for (std::size_t i = 0; i < kPairs; ++i) {
        a[i] = randomOperand(rng);
        b[i] = randomOperand(rng);
    }
    PackedDecimal remainder;
    int failed = 0;
    std::printf("packed decimals: %zu operand pairs per operation\n", kPairs);
    const double add = opsPerSecond(a, b, [](auto& x, auto& y, auto& r) { return DecAdd(x, y, r); }, failed);
    std::printf("  DecAdd  %12.0f /s  (%d refused)\n", add, failed);
    const double mul = opsPerSecond(a, b, [](auto& x, auto& y, auto& r) { return DecMul(x, y, r); }, failed);
    std::printf("  DecMul  %12.0f /s  (%d refused)\n", mul, failed);
    const double div = opsPerSecond(
        a, b, [&](auto& x, auto& y, auto& r) { return DecDiv(x, y, r, remainder, kDecMaxScale); }, failed);
    std::printf("  DecDiv  %12.0f /s  (%d refused)\n", div, failed);
    if (div < 1e6) {
        std::printf("  division below one million a second\n");
        return 1;
    }
    return 0;
}
