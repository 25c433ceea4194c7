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

int RunPenalty(const QrModuleMatrix& m, bool alongRows) {
    int score = 0;
    for (int a = 0; a < m.side; ++a) {
        int run = 0;
        bool previous = false;
        for (int b = 0; b < m.side; ++b) {
            const bool d = alongRows ? m.dark(b, a) : m.dark(a, b);
            if (b > 0 && d == previous) {
                ++run;
            } else {
                if (run >= 5) score += run - 2;
                run = 1;
            }
            previous = d;
        }
        if (run >= 5) score += run - 2;
    }
    return score;
}

int FinderLikePenalty(const QrModuleMatrix& m, bool alongRows) {
    static constexpr bool kPattern[7] = {true, false, true, true, true, false, true};
    const int side = m.side;
    int score = 0;
    for (int a = 0; a < side; ++a) {
        auto dark = [&](int b) {
            if (b < 0 || b >= side) return false;
            return alongRows ? m.dark(b, a) : m.dark(a, b);
        };
        for (int b = 0; b + 7 <= side; ++b) {
            bool match = true;
            for (int k = 0; k < 7 && match; ++k) match = dark(b + k) == kPattern[k];
            if (!match || dark(b - 1) || dark(b + 7)) continue;
            const bool lightBefore = !dark(b - 2) && !dark(b - 3) && !dark(b - 4);
            const bool lightAfter = !dark(b + 8) && !dark(b + 9) && !dark(b + 10);
            if (lightBefore || lightAfter) score += 40;
        }
    }
    return score;
}

}  // namespace

int QrPenalty(const QrModuleMatrix& m) {
    const int side = m.side;
    int score = RunPenalty(m, true) + RunPenalty(m, false);
    for (int x = 0; x + 1 < side; ++x) {
        for (int y = 0; y + 1 < side; ++y) {
            const bool d = m.dark(x, y);
            if (m.dark(x + 1, y) == d && m.dark(x, y + 1) == d && m.dark(x + 1, y + 1) == d) score += 3;
        }
    }
    score += FinderLikePenalty(m, true) + FinderLikePenalty(m, false);
    int light = 0;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) light += m.dark(x, y) ? 0 : 1;
    const int total = side * side;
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
