// QR Code: version choice, codewords, matrix, masks.
#include <algorithm>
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

void ApplyMaskAndFormat(QrModuleMatrix& m, int level, int mask) {
    QrApplyMask(m, [mask](int i, int j) { return QrMask(mask, i, j); });
    PlaceFormat(m, level, mask);
}

// The matrix as 0/1 bytes, once along rows and once along columns, so that every rule scans
// contiguous lines: the penalty is taken eight times per symbol.
struct PenaltyLines {
    int side = 0;
    std::uint8_t rows[kQrMaxSide * kQrMaxSide];     // rows[row * side + column]
    std::uint8_t columns[kQrMaxSide * kQrMaxSide];  // columns[column * side + row]

    explicit PenaltyLines(const QrModuleMatrix& m) : side(m.side) {
        for (int column = 0; column < side; ++column)
            for (int row = 0; row < side; ++row) {
                const std::uint8_t d = m.dark(column, row) ? 1 : 0;
                rows[row * side + column] = d;
                columns[column * side + row] = d;
            }
    }
};

// Runs of five or more modules of one colour: 3 for five, one more for each further module.
int RunPenalty(const std::uint8_t* line, int side) {
    int score = 0;
    int run = 1;
    for (int b = 1; b < side; ++b) {
        if (line[b] == line[b - 1]) {
            ++run;
        } else {
            if (run >= 5) score += run - 2;
            run = 1;
        }
    }
    if (run >= 5) score += run - 2;
    return score;
}

// 1:1:3:1:1 dark-light pattern with a light module on each side and three more light modules
// (or the symbol's edge) before or after it: 40 each. A window of fifteen modules slides along
// the line with four light modules of margin at each end.
int FinderLikePenalty(const std::uint8_t* line, int side) {
    constexpr unsigned kWindow = 0x7FFF;
    constexpr unsigned kCoreMask = 0x0FF8, kCore = 0x05D0;  // light, dark, light, 3 dark, light, dark, light
    constexpr unsigned kBeforeMask = 0x7000, kAfterMask = 0x0007;
    int score = 0;
    unsigned window = 0;
    // Index i of the padded line is module i - 4; the window ending at module b + 10 tests the
    // pattern starting at module b.
    for (int i = 0; i < side + 8; ++i) {
        const int module = i - 4;
        const unsigned bit = module >= 0 && module < side ? line[module] : 0;
        window = ((window << 1) | bit) & kWindow;
        const int b = module - 10;
        if (b < 0 || b + 7 > side) continue;
        if ((window & kCoreMask) == kCore && ((window & kBeforeMask) == 0 || (window & kAfterMask) == 0)) score += 40;
    }
    return score;
}

}  // namespace

int QrPenalty(const QrModuleMatrix& m) {
    const PenaltyLines lines(m);
    const int side = lines.side;
    int score = 0;
    for (int a = 0; a < side; ++a) {
        score += RunPenalty(lines.rows + a * side, side) + RunPenalty(lines.columns + a * side, side);
        score += FinderLikePenalty(lines.rows + a * side, side) + FinderLikePenalty(lines.columns + a * side, side);
    }
    for (int row = 0; row + 1 < side; ++row) {
        const std::uint8_t* top = lines.rows + row * side;
        const std::uint8_t* bottom = top + side;
        for (int column = 0; column + 1 < side; ++column) {
            const std::uint8_t d = top[column];
            if (top[column + 1] == d && bottom[column] == d && bottom[column + 1] == d) score += 3;
        }
    }
    int dark = 0;
    for (int k = 0; k < side * side; ++k) dark += lines.rows[k];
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
