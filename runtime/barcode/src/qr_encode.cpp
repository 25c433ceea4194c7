// QR Code: version choice, codewords, matrix, masks.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "barcode/gf256.h"
#include "barcode/params.h"
#include "barcode/qr.h"
#include "qr_matrix.h"
#include "qr_tables.h"

namespace rpt::barcode {
namespace {

constexpr int kMaxStreamBits = 23648;

// Header sizes of the three version groups 1-9, 10-26, 27-40.
constexpr QrHeaderBits kGroupHeaders[3] = {
    {4, {10, 9, 8, 8}, {1, 2, 4, 8}},
    {4, {12, 11, 16, 10}, {1, 2, 4, 8}},
    {4, {14, 13, 16, 12}, {1, 2, 4, 8}},
};
constexpr int kGroupFirst[3] = {1, 10, 27};
constexpr int kGroupLast[3] = {9, 26, 40};

int GroupOf(int version) { return version <= 9 ? 0 : version <= 26 ? 1 : 2; }

bool QrMask(int mask, int i, int j) {
    switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

void PlaceAlignment(QrModuleMatrix& m, int cx, int cy) {
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            const int ring = std::max(std::abs(dx), std::abs(dy));
            m.setFunction(cx + dx, cy + dy, ring != 1);
        }
    }
}

void PlaceFunctionPatterns(QrModuleMatrix& m, int version) {
    const int side = m.side;
    QrPlaceFinder(m, 0, 0);
    QrPlaceFinder(m, side - 7, 0);
    QrPlaceFinder(m, 0, side - 7);
    for (int k = 0; k < 8; ++k) {  // separators
        m.setFunction(7, k, false);
        m.setFunction(k, 7, false);
        m.setFunction(side - 8, k, false);
        m.setFunction(side - 1 - k, 7, false);
        m.setFunction(7, side - 1 - k, false);
        m.setFunction(k, side - 8, false);
    }
    for (int k = 0; k <= 8; ++k) {  // format areas
        m.setFunction(8, k, false);
        m.setFunction(k, 8, false);
    }
    for (int k = 0; k < 8; ++k) {
        m.setFunction(8, side - 1 - k, false);
        m.setFunction(side - 1 - k, 8, false);
    }
    if (version >= 7) {
        int rem = version;
        for (int i = 0; i < 12; ++i) rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
        const int bits = (version << 12) | (rem & 0xFFF);
        for (int k = 0; k < 18; ++k) {
            const bool bit = (bits >> k) & 1;
            m.setFunction(k / 3, side - 11 + k % 3, bit);
            m.setFunction(side - 11 + k % 3, k / 3, bit);
        }
    }
    int centres[7];
    const int count = QrAlignmentCentres(version, centres);
    for (int a = 0; a < count; ++a) {
        for (int b = 0; b < count; ++b) {
            if (m.isFunction(centres[a], centres[b])) continue;
            PlaceAlignment(m, centres[a], centres[b]);
        }
    }
    for (int k = 8; k <= side - 9; ++k) {
        m.setFunction(k, 6, k % 2 == 0);
        m.setFunction(6, k, k % 2 == 0);
    }
}

void PlaceFormat(QrModuleMatrix& m, int level, int mask) {
    constexpr int kLevelBits[4] = {1, 0, 3, 2};
    const int word = QrFormatWord((kLevelBits[level] << 3) | mask, 0x5412);
    const int side = m.side;
    auto bit = [&](int k) { return ((word >> k) & 1) != 0; };
    for (int k = 0; k <= 5; ++k) m.setFunction(8, k, bit(k));
    m.setFunction(8, 7, bit(6));
    m.setFunction(8, 8, bit(7));
    m.setFunction(7, 8, bit(8));
    for (int k = 9; k < 15; ++k) m.setFunction(14 - k, 8, bit(k));
    for (int k = 0; k < 8; ++k) m.setFunction(side - 1 - k, 8, bit(k));
    for (int k = 8; k < 15; ++k) m.setFunction(8, side - 15 + k, bit(k));
    m.setFunction(8, side - 8, true);
}

// One instance per mask, so that the condition is fixed inside the loop over the modules.
template <int Mask>
void ApplyMaskNumber(QrModuleMatrix& m) {
    QrApplyMask(m, [](int i, int j) { return QrMask(Mask, i, j); });
}

void ApplyMaskAndFormat(QrModuleMatrix& m, int level, int mask) {
    static constexpr void (*kApply[8])(QrModuleMatrix&) = {
        ApplyMaskNumber<0>, ApplyMaskNumber<1>, ApplyMaskNumber<2>, ApplyMaskNumber<3>,
        ApplyMaskNumber<4>, ApplyMaskNumber<5>, ApplyMaskNumber<6>, ApplyMaskNumber<7>,
    };
    kApply[mask & 7](m);
    PlaceFormat(m, level, mask);
}

// A row or column of the matrix as bits (bit k: module k is dark), wide enough for the largest
// symbol with four light modules of margin on either side. The penalty is taken eight times
// per symbol, so its rules work on whole words.
struct Line {
    static constexpr int kWords = 3;
    std::uint64_t w[kWords] = {};

    void set(int k) { w[k / 64] |= std::uint64_t{1} << (k % 64); }
    // Bit k of the result is bit k + n of this line (0 ≤ n < 64).
    Line shiftedDown(int n) const {
        if (n == 0) return *this;
        Line out;
        for (int i = 0; i < kWords; ++i)
            out.w[i] = (w[i] >> n) | (i + 1 < kWords ? w[i + 1] << (64 - n) : 0);
        return out;
    }
    // Bit k + n of the result is bit k of this line (0 ≤ n < 64).
    Line shiftedUp(int n) const {
        if (n == 0) return *this;
        Line out;
        for (int i = 0; i < kWords; ++i) out.w[i] = (w[i] << n) | (i > 0 ? w[i - 1] >> (64 - n) : 0);
        return out;
    }
    Line operator&(const Line& o) const { return combine(o, [](auto a, auto b) { return a & b; }); }
    Line operator|(const Line& o) const { return combine(o, [](auto a, auto b) { return a | b; }); }
    Line operator^(const Line& o) const { return combine(o, [](auto a, auto b) { return a ^ b; }); }
    Line operator~() const {
        Line out;
        for (int i = 0; i < kWords; ++i) out.w[i] = ~w[i];
        return out;
    }
    // Set bits among the first n.
    int countBelow(int n) const {
        int count = 0;
        for (int i = 0; i < kWords && n > 0; ++i, n -= 64) {
            const std::uint64_t mask = n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
            count += std::popcount(w[i] & mask);
        }
        return count;
    }

private:
    template <typename Op>
    Line combine(const Line& o, Op op) const {
        Line out;
        for (int i = 0; i < kWords; ++i) out.w[i] = op(w[i], o.w[i]);
        return out;
    }
};
static_assert(Line::kWords * 64 >= kQrMaxSide + 8);

// Runs of five or more modules of one colour: 3 for five, one more for each further module.
// A run ends where a module differs from the next one.
int RunPenalty(const Line& line, int side) {
    const Line changes = line ^ line.shiftedDown(1);
    int score = 0;
    int runStart = 0;
    for (int i = 0; i < Line::kWords; ++i) {
        std::uint64_t bits = changes.w[i];
        while (bits) {
            const int k = 64 * i + std::countr_zero(bits);
            bits &= bits - 1;
            if (k >= side - 1) break;
            const int run = k + 1 - runStart;
            if (run >= 5) score += run - 2;
            runStart = k + 1;
        }
    }
    const int last = side - runStart;
    if (last >= 5) score += last - 2;
    return score;
}

// 1:1:3:1:1 dark-light pattern with a light module on each side and three more light modules
// (or the symbol's edge) before or after it: 40 each. The line is taken with four light
// modules of margin at its start; bit b of `at[k]` is the module at margin position b + k.
int FinderLikePenalty(const Line& line, int side) {
    static constexpr bool kCore[9] = {false, true, false, true, true, true, false, true, false};
    const Line padded = line.shiftedUp(4);
    Line at[15];
    for (int k = 0; k < 15; ++k) at[k] = padded.shiftedDown(k);
    Line match = ~Line{};
    for (int k = 0; k < 9; ++k) match = match & (kCore[k] ? at[3 + k] : ~at[3 + k]);
    const Line lightBefore = ~(at[0] | at[1] | at[2]);
    const Line lightAfter = ~(at[12] | at[13] | at[14]);
    // The pattern starts at module b = margin position b; it must end inside the line.
    return 40 * (match & (lightBefore | lightAfter)).countBelow(side - 6);
}

}  // namespace

int QrPenalty(const QrModuleMatrix& m) {
    const int side = m.side;
    Line rows[kQrMaxSide], columns[kQrMaxSide];
    for (int column = 0; column < side; ++column)
        for (int row = 0; row < side; ++row)
            if (m.dark(column, row)) {
                rows[row].set(column);
                columns[column].set(row);
            }
    int score = 0;
    int dark = 0;
    for (int a = 0; a < side; ++a) {
        score += RunPenalty(rows[a], side) + RunPenalty(columns[a], side);
        score += FinderLikePenalty(rows[a], side) + FinderLikePenalty(columns[a], side);
        dark += rows[a].countBelow(side);
    }
    // 2 x 2 blocks of one colour: a module equal to its right neighbour and to the two below.
    for (int row = 0; row + 1 < side; ++row) {
        const Line& top = rows[row];
        const Line& bottom = rows[row + 1];
        const Line sameBelow = ~(top ^ bottom);
        const Line sameRight = ~(top ^ top.shiftedDown(1));
        score += 3 * (sameBelow & sameBelow.shiftedDown(1) & sameRight).countBelow(side - 1);
    }
    const int total = side * side;
    const int light = total - dark;
    score += 10 * (std::abs(50 - 100 * light / total) / 5);
    return score;
}

int QrPlanSymbol(std::string_view text, const QrOptions& options, QrPlan& plan) {
    if (text.empty() || options.level < 0 || options.level > 3 || options.version < 0 || options.version > 40)
        return kBarcodeTooLong;
    for (int group = options.version == 0 ? 0 : GroupOf(options.version); group < 3; ++group) {
        const QrHeaderBits& hdr = kGroupHeaders[group];
        plan.stream = QrBitStream(kMaxStreamBits);
        if (!QrBuildRuns(text, kQrMaxRuns, plan.runs)) return kBarcodeTooLong;
        QrJoinRuns(plan.runs, hdr);
        if (!QrWriteRuns(text, plan.runs, hdr, plan.stream)) continue;
        const int needed = (plan.stream.bitCount + 7) / 8;
        for (int v = kGroupFirst[group]; v <= kGroupLast[group]; ++v) {
            if (QrDataCodewords(v, options.level) < needed) continue;
            if (options.version != 0 && options.version < v) return kBarcodeTooLong;
            plan.version = options.version != 0 ? options.version : v;
            plan.dataBits = plan.stream.bitCount;
            return plan.version;
        }
    }
    return kBarcodeTooLong;
}

int QrFinalCodewords(const QrPlan& plan, int level, std::span<std::uint8_t> out) {
    const int version = plan.version;
    const int dataCount = QrDataCodewords(version, level);
    const int capacity = dataCount * 8;
    QrBitStream s = plan.stream;
    s.capacityBits = capacity;
    const int terminator = std::min(4, capacity - s.bitCount);
    if (terminator > 0) s.put(0, terminator);
    std::uint8_t data[2956];
    const int used = (s.bitCount + 7) / 8;
    std::memcpy(data, s.bytes.data(), static_cast<std::size_t>(used));
    for (int k = used; k < dataCount; ++k) data[k] = (k - used) % 2 == 0 ? 0xEC : 0x11;

    const QrBlockLayout b = QrBlocks(version, level);
    const int total = QrTotalCodewords(version);
    if (static_cast<int>(out.size()) < total) return 0;
    std::uint8_t ecc[81][30];
    int start[81];
    int length[81];
    for (int blk = 0, pos = 0; blk < b.blocks; ++blk) {
        length[blk] = b.shortData + (blk >= b.shortBlocks ? 1 : 0);
        start[blk] = pos;
        Gf256Remainder(std::span<const std::uint8_t>(data + pos, static_cast<std::size_t>(length[blk])),
                       std::span<std::uint8_t>(ecc[blk], static_cast<std::size_t>(b.eccPerBlock)));
        pos += length[blk];
    }
    int n = 0;
    for (int k = 0; k <= b.shortData; ++k)
        for (int blk = 0; blk < b.blocks; ++blk)
            if (k < length[blk]) out[n++] = data[start[blk] + k];
    for (int k = 0; k < b.eccPerBlock; ++k)
        for (int blk = 0; blk < b.blocks; ++blk) out[n++] = ecc[blk][k];
    return n;
}

int EncodeQr(std::string_view text, const QrOptions& options, QrModuleMatrix* matrix, int* chosenMask) {
    QrPlan plan;
    const int version = QrPlanSymbol(text, options, plan);
    if (version < 0) return version;
    const int side = 4 * version + 17;
    if (matrix == nullptr) return side;

    std::uint8_t codewords[3706];
    const int count = QrFinalCodewords(plan, options.level, codewords);
    QrModuleMatrix& m = *matrix;
    m.clear(side);
    PlaceFunctionPatterns(m, version);
    QrPlaceBits(m, codewords, count * 8, 6);

    int mask = options.mask;
    if (mask < 0 || mask > 7) {
        int best = -1;
        for (int candidate = 0; candidate < 8; ++candidate) {
            ApplyMaskAndFormat(m, options.level, candidate);
            const int score = QrPenalty(m);
            if (best < 0 || score < best) {
                best = score;
                mask = candidate;
            }
        }
    }
    ApplyMaskAndFormat(m, options.level, mask);
    if (chosenMask) *chosenMask = mask;
    return side;
}

}  // namespace rpt::barcode
