// Micro QR: version choice, codewords, matrix, masks.
#include <algorithm>
#include <cstring>

#include "barcode/gf256.h"
#include "barcode/params.h"
#include "barcode/qr.h"
#include "qr_matrix.h"

namespace rpt::barcode {
namespace {

// The largest entry of kCapacityBits, so one stream size serves each version.
constexpr int kMaxStreamBits = 128;

// Per version M1 to M4: headers, capacities and codeword counts per level L, M, Q.
constexpr QrHeaderBits kHeaders[5] = {
    {},
    {0, {3, 0, 0, 0}, {0, 1, 2, 3}},
    {1, {4, 3, 0, 0}, {0, 1, 2, 3}},
    {2, {5, 4, 4, 3}, {0, 1, 2, 3}},
    {3, {6, 5, 5, 4}, {0, 1, 2, 3}},
};
// A 0 marks a level the version does not have; a stream with bits in it exceeds 0, so the version
// search passes over it. 20, 84 and 68 are not multiples of 8: there the last data codeword is
// sent with four bits only.
constexpr int kCapacityBits[5][3] = {{}, {20, 0, 0}, {40, 32, 0}, {84, 68, 0}, {128, 112, 80}};
constexpr int kDataCodewords[5][3] = {{}, {3, 0, 0}, {5, 4, 0}, {11, 9, 0}, {16, 14, 10}};
constexpr int kTotalCodewords[5] = {0, 5, 10, 17, 24};
// The -1 entries pair with the zero capacities above, so a version accepted by the search does not
// reach them.
constexpr int kSymbolNumber[5][3] = {{}, {0, -1, -1}, {1, 2, -1}, {3, 4, -1}, {5, 6, 7}};

bool MicroMask(int mask, int i, int j) {
    switch (mask) {
    case 0: return i % 2 == 0;
    case 1: return (i / 2 + j / 3) % 2 == 0;
    case 2: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// Analysis and stream for one version; false when a character class or the length does not fit.
bool BuildStream(std::string_view text, int version, QrRunTable& runs, QrBitStream& stream) {
    const QrHeaderBits& hdr = kHeaders[version];
    if (!QrBuildRuns(text, kMicroQrMaxRuns, runs)) return false;
    // A count field of zero bits means the version cannot hold that mode; M1, for instance, takes
    // mode 0 alone.
    for (int r = 0; r < runs.count; ++r)
        if (hdr.countBits[runs.runs[r].mode] == 0) return false;
    QrJoinRuns(runs, hdr);
    return QrWriteRuns(text, runs, hdr, stream);
}

void PlaceFunctionPatterns(QrModuleMatrix& m) {
    QrPlaceFinder(m, 0, 0);
    for (int k = 0; k < 8; ++k) {
        m.setFunction(7, k, false);
        m.setFunction(k, 7, false);
    }
    for (int k = 1; k <= 8; ++k) {
        m.setFunction(8, k, false);
        m.setFunction(k, 8, false);
    }
    for (int k = 8; k < m.side; ++k) {
        m.setFunction(k, 0, k % 2 == 0);
        m.setFunction(0, k, k % 2 == 0);
    }
}

void PlaceFormat(QrModuleMatrix& m, int symbolNumber, int mask) {
    const int word = QrFormatWord((symbolNumber << 2) | mask, 0x4445);
    // Bits 0 to 7 go to (8, 1) up to (8, 8), bits 8 to 14 to (7, 8) back to (1, 8), so the 15 bits
    // form one bent strip around the finder.
    for (int k = 0; k < 8; ++k) m.setFunction(8, k + 1, (word >> k) & 1);
    for (int k = 8; k < 15; ++k) m.setFunction(15 - k, 8, (word >> k) & 1);
}

}  // namespace

int MicroQrCapacityBits(int version, int level) {
    if (version < 1 || version > 4 || level < 0 || level > 2) return 0;
    return kCapacityBits[version][level];
}

int MicroQrEdgeScore(const QrModuleMatrix& m) {
    int right = 0;
    int bottom = 0;
    for (int k = 1; k < m.side; ++k) {
        right += m.dark(m.side - 1, k) ? 1 : 0;
        bottom += m.dark(k, m.side - 1) ? 1 : 0;
    }
    // The smaller edge count dominates: 8 dark modules on the right and 5 at the bottom score 16 *
    // 5 + 8 = 88. Index 0 is not counted, since it belongs to the timing lines.
    return 16 * std::min(right, bottom) + std::max(right, bottom);
}

int MicroQrPlanVersion(std::string_view text, const MicroQrOptions& options, int* bits) {
    if (text.empty() || options.version < 0 || options.version > 4) return kBarcodeTooLong;
    // Header and count widths differ per version, so the stream is rebuilt for each try. A
    // requested version that is too small is not left at once: the loop goes on, and the first
    // larger one that fits triggers the refusal.
    for (int v = options.version == 0 ? 1 : options.version; v <= 4; ++v) {
        QrRunTable runs;
        QrBitStream stream(kMaxStreamBits);
        if (!BuildStream(text, v, runs, stream)) continue;
        if (stream.bitCount > MicroQrCapacityBits(v, options.level)) continue;
        // A requested version smaller than the one the text needs is refused, not enlarged.
        if (options.version != 0 && v != options.version) return kBarcodeTooLong;
        if (bits) *bits = stream.bitCount;
        return v;
    }
    return kBarcodeTooLong;
}

int EncodeMicroQr(std::string_view text, const MicroQrOptions& options, QrModuleMatrix* matrix, int* chosenMask) {
    const int version = MicroQrPlanVersion(text, options);
    if (version < 0) return version;
    const int side = 2 * version + 9;
    // Usable as an index without a check: MicroQrCapacityBits gives 0 for a level outside 0 to 2,
    // so the planning above has refused it.
    const int level = options.level;
    const int capacity = kCapacityBits[version][level];
    const int dataCount = kDataCodewords[version][level];
    const bool halfLast = capacity % 8 != 0;  // M1 and M3

    QrRunTable runs;
    QrBitStream stream(kMaxStreamBits);
    BuildStream(text, version, runs, stream);
    // Room is counted in whole codewords, because the zero fill to a byte boundary may pass the
    // real capacity: M1 holds 20 bits but fills 24.
    stream.capacityBits = dataCount * 8;
    // The terminator is 3, 5, 7 or 9 zero bits for M1 to M4, cut short when less room remains.
    const int terminator = std::min(2 * version + 1, capacity - stream.bitCount);
    if (terminator > 0) stream.put(0, terminator);
    if (stream.bitCount % 8 != 0) stream.put(0, 8 - stream.bitCount % 8);
    std::uint8_t data[16];
    const int used = stream.bitCount / 8;
    std::memcpy(data, stream.bytes.data(), static_cast<std::size_t>(used));
    for (int k = used; k < dataCount; ++k) data[k] = (k - used) % 2 == 0 ? 0xEC : 0x11;
    if (halfLast) data[dataCount - 1] &= 0xF0;

    const int eccCount = kTotalCodewords[version] - dataCount;
    std::uint8_t ecc[14];
    Gf256Remainder(std::span<const std::uint8_t>(data, static_cast<std::size_t>(dataCount)),
                   std::span<std::uint8_t>(ecc, static_cast<std::size_t>(eccCount)));
    // Without a matrix the call only checks the text and reports the side; chosenMask stays unset.
    if (matrix == nullptr) return side;

    // The correction codewords follow the capacity's last data bit directly.
    QrBitStream all(kMaxStreamBits + 14 * 8 + 8);
    // Copied bit by bit because the data may end inside a byte. M1 sends 20 data bits and 2 * 8
    // correction bits, 36 in all.
    for (int k = 0; k < capacity; ++k) all.put((data[k / 8] >> (7 - k % 8)) & 1, 1);
    for (int k = 0; k < eccCount; ++k) all.put(ecc[k], 8);

    QrModuleMatrix& m = *matrix;
    m.clear(side);
    PlaceFunctionPatterns(m);
    QrPlaceBits(m, all.bytes.data(), all.bitCount, -1);

    const int symbolNumber = kSymbolNumber[version][level];
    int mask = options.mask;
    if (mask < 0 || mask > 3) {
        int best = -1;
        for (int candidate = 0; candidate < 4; ++candidate) {
            QrApplyMask(m, [candidate](int i, int j) { return MicroMask(candidate, i, j); });
            PlaceFormat(m, symbolNumber, candidate);
            const int score = MicroQrEdgeScore(m);
            // The highest score wins, and the strict comparison keeps the lower mask number on a
            // tie. Since best starts at -1, candidate 0 is accepted at first, so mask ends up
            // within 0 to 3.
            if (score > best) {
                best = score;
                mask = candidate;
            }
        }
    }
    // The loop ends on candidate 3, so the chosen mask and its matching format word are laid down
    // again.
    QrApplyMask(m, [mask](int i, int j) { return MicroMask(mask, i, j); });
    PlaceFormat(m, symbolNumber, mask);
    if (chosenMask) *chosenMask = mask;
    return side;
}

}  // namespace rpt::barcode
