// Character classes, run analysis and the bit stream shared by QR Code and Micro QR.
#include <cstring>

#include "barcode/qr.h"

namespace rpt::barcode {
namespace {

constexpr int kUnavailable = 1 << 20;  // cost of a mode the version does not offer
constexpr char kAlphanumericSet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

int AlphanumericValue(unsigned char c) {
    const char* p = std::strchr(kAlphanumericSet, c);
    return (c != 0 && p != nullptr) ? static_cast<int>(p - kAlphanumericSet) : -1;
}

bool IsKanjiPair(std::string_view text, std::size_t pos) {
    if (pos + 1 >= text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[pos]);
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEB))) return false;
    if (trail < 0x40) return false;
    if (lead == 0x9F && trail > 0xFC) return false;
    if (lead == 0xEB && trail > 0xBF) return false;
    return true;
}

int DataBits(QrMode mode, int length) {
    switch (mode) {
    case kQrNumeric: return length / 3 * 10 + (length % 3 == 1 ? 4 : length % 3 == 2 ? 7 : 0);
    case kQrAlphanumeric: return length / 2 * 11 + (length % 2) * 6;
    case kQrByte: return length * 8;
    case kQrKanji: return length / 2 * 13;
    }
    return kUnavailable;
}

// Joins runs [first, last] into one run of `mode` at `first`.
void Join(QrRunTable& t, int first, int last, QrMode mode) {
    int length = 0;
    for (int k = first; k <= last; ++k) length += t.runs[k].length;
    t.runs[first] = {mode, length};
    const int removed = last - first;
    for (int k = last + 1; k < t.count; ++k) t.runs[k - removed] = t.runs[k];
    t.count -= removed;
}

bool IsByteRun(const QrRunTable& t, int i) { return i >= 0 && i < t.count && t.runs[i].mode == kQrByte; }

// Numeric and alphanumeric neighbours: one alphanumeric segment, or either run given to a
// neighbouring byte run, whichever is shorter.
void JoinNumericAlphanumeric(QrRunTable& t, const QrHeaderBits& hdr) {
    auto bits = [&](int i) { return QrSegmentBits(t.runs[i].mode, t.runs[i].length, hdr); };
    int i = 0;
    while (i + 1 < t.count) {
        const QrMode a = t.runs[i].mode;
        const QrMode b = t.runs[i + 1].mode;
        const bool pair = (a == kQrNumeric && b == kQrAlphanumeric) || (a == kQrAlphanumeric && b == kQrNumeric);
        if (!pair) {
            ++i;
            continue;
        }
        const int s = bits(i) + bits(i + 1);
        const int alnum = QrSegmentBits(kQrAlphanumeric, t.runs[i].length + t.runs[i + 1].length, hdr);
        if (alnum >= s) {
            ++i;
            continue;
        }
        int p = 0;
        if (IsByteRun(t, i - 1)) {
            p = QrSegmentBits(kQrByte, t.runs[i - 1].length + t.runs[i].length, hdr) + bits(i + 1);
            if (QrSegmentBits(kQrByte, t.runs[i - 1].length, hdr) + alnum < p) p = 0;
        }
        int q = 0;
        if (IsByteRun(t, i + 2)) {
            q = bits(i) + QrSegmentBits(kQrByte, t.runs[i + 1].length + t.runs[i + 2].length, hdr);
            if (QrSegmentBits(kQrByte, t.runs[i + 2].length, hdr) + alnum < q) q = 0;
        }
        if (p == 0 && q == 0) {
            const int last = (i + 2 < t.count && t.runs[i + 2].mode == kQrAlphanumeric) ? i + 2 : i + 1;
            Join(t, i, last, kQrAlphanumeric);
            if (i > 0 && t.runs[i - 1].mode == kQrAlphanumeric) Join(t, i - 1, i, kQrAlphanumeric);
        } else if (p != 0 && (q == 0 || p < q)) {
            Join(t, i - 1, i, kQrByte);
        } else {
            Join(t, i + 1, i + 2, kQrByte);
        }
    }
}

// Neighbouring runs become one byte segment where that is shorter; a byte run on either side
// saves its own header.
void JoinIntoBytes(QrRunTable& t, const QrHeaderBits& hdr) {
    const int byteHeader = hdr.modeBits + hdr.countBits[kQrByte];
    int i = 0;
    while (i + 1 < t.count) {
        const int s = QrSegmentBits(t.runs[i].mode, t.runs[i].length, hdr) +
                      QrSegmentBits(t.runs[i + 1].mode, t.runs[i + 1].length, hdr);
        int b = QrSegmentBits(kQrByte, t.runs[i].length + t.runs[i + 1].length, hdr);
        const bool before = IsByteRun(t, i - 1);
        const bool after = IsByteRun(t, i + 2);
        if (before) b -= byteHeader;
        if (after) b -= byteHeader;
        if (b < s) {
            const int first = before ? i - 1 : i;
            Join(t, first, after ? i + 2 : i + 1, kQrByte);
            i = first > 0 ? first - 1 : 0;
        } else {
            ++i;
        }
    }
}

}  // namespace

void QrModuleMatrix::clear(int newSide) {
    std::memset(cell, 0, sizeof cell);
    side = newSide;
}

QrMode QrCharClass(std::string_view text, std::size_t pos, int* charBytes) {
    if (IsKanjiPair(text, pos)) {
        *charBytes = 2;
        return kQrKanji;
    }
    *charBytes = 1;
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c >= '0' && c <= '9') return kQrNumeric;
    if (AlphanumericValue(c) >= 0) return kQrAlphanumeric;
    return kQrByte;
}

int QrSegmentBits(QrMode mode, int length, const QrHeaderBits& hdr) {
    if (hdr.countBits[mode] == 0) return kUnavailable;
    return hdr.modeBits + hdr.countBits[mode] + DataBits(mode, length);
}

bool QrBuildRuns(std::string_view text, int maxRuns, QrRunTable& table) {
    table.count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        int bytes = 1;
        const QrMode mode = QrCharClass(text, pos, &bytes);
        if (table.count > 0 && table.runs[table.count - 1].mode == mode) {
            table.runs[table.count - 1].length += bytes;
        } else {
            if (table.count >= maxRuns) return false;
            table.runs[table.count++] = {mode, bytes};
        }
        pos += static_cast<std::size_t>(bytes);
    }
    return true;
}

void QrJoinRuns(QrRunTable& table, const QrHeaderBits& hdr) {
    JoinNumericAlphanumeric(table, hdr);
    JoinIntoBytes(table, hdr);
}

bool QrBitStream::put(std::uint32_t value, int bits) {
    if (bitCount < 0) return false;
    if (bits < 0 || bits > 16 || (bits < 16 && (value >> bits) != 0) || bitCount + bits > capacityBits) {
        bitCount = -1;
        return false;
    }
    for (int k = bits - 1; k >= 0; --k) {
        if ((value >> k) & 1U) bytes[bitCount / 8] |= static_cast<std::uint8_t>(0x80U >> (bitCount % 8));
        ++bitCount;
    }
    return true;
}

bool QrWriteRuns(std::string_view text, const QrRunTable& table, const QrHeaderBits& hdr, QrBitStream& stream) {
    std::size_t pos = 0;
    for (int r = 0; r < table.count; ++r) {
        const QrRun run = table.runs[r];
        if (hdr.countBits[run.mode] == 0) return false;
        const auto* s = reinterpret_cast<const unsigned char*>(text.data()) + pos;
        const int n = run.length;
        const int count = run.mode == kQrKanji ? n / 2 : n;
        if (hdr.modeBits > 0) stream.put(static_cast<std::uint32_t>(hdr.modeValue[run.mode]), hdr.modeBits);
        stream.put(static_cast<std::uint32_t>(count), hdr.countBits[run.mode]);
        switch (run.mode) {
        case kQrNumeric:
            for (int k = 0; k < n; k += 3) {
                const int digits = n - k < 3 ? n - k : 3;
                std::uint32_t v = 0;
                for (int d = 0; d < digits; ++d) v = v * 10 + (s[k + d] - '0');
                stream.put(v, digits == 3 ? 10 : digits == 2 ? 7 : 4);
            }
            break;
        case kQrAlphanumeric:
            for (int k = 0; k < n; k += 2) {
                if (k + 1 < n) {
                    stream.put(static_cast<std::uint32_t>(AlphanumericValue(s[k]) * 45 + AlphanumericValue(s[k + 1])), 11);
                } else {
                    stream.put(static_cast<std::uint32_t>(AlphanumericValue(s[k])), 6);
                }
            }
            break;
        case kQrByte:
            for (int k = 0; k < n; ++k) stream.put(s[k], 8);
            break;
        case kQrKanji:
            for (int k = 0; k + 1 < n; k += 2) {
                std::uint32_t w = (static_cast<std::uint32_t>(s[k]) << 8) | s[k + 1];
                w -= w < 0x9FFD ? 0x8140 : 0xC140;
                stream.put((w >> 8) * 0xC0 + (w & 0xFF), 13);
            }
            break;
        }
        if (!stream.ok()) return false;
        pos += static_cast<std::size_t>(n);
    }
    return stream.ok();
}

}  // namespace rpt::barcode
