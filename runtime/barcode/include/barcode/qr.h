// QR Code and Micro QR encoders: text -> module matrix. Pure functions, no drawing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace rpt::barcode {

inline constexpr int kQrMaxSide = 177;

// The module square of both symbologies, indexed [column][row]. Function modules carry
// kFunction (and kFunctionDark when dark); data modules carry the data bit and the masked bit.
struct QrModuleMatrix {
    static constexpr std::uint8_t kFunction = 0x20;
    static constexpr std::uint8_t kFunctionDark = 0x10;
    static constexpr std::uint8_t kDataBit = 0x02;
    static constexpr std::uint8_t kMaskedBit = 0x01;

    std::uint8_t cell[kQrMaxSide][kQrMaxSide];
    int side = 0;

    bool dark(int column, int row) const { return (cell[column][row] & (kFunctionDark | kMaskedBit)) != 0; }
    bool isFunction(int column, int row) const { return (cell[column][row] & kFunction) != 0; }
    void setFunction(int column, int row, bool isDark) {
        cell[column][row] = isDark ? (kFunction | kFunctionDark) : kFunction;
    }
    void clear(int newSide);
};

// ---- Segments shared by both symbologies ----------------------------------------------------

enum QrMode : std::uint8_t { kQrNumeric = 0, kQrAlphanumeric = 1, kQrByte = 2, kQrKanji = 3 };

struct QrRun {
    QrMode mode;
    int length;  // bytes; a kanji character counts 2
};

inline constexpr int kQrMaxRuns = 2956;
inline constexpr int kMicroQrMaxRuns = 16;

struct QrRunTable {
    std::array<QrRun, kQrMaxRuns> runs;
    int count = 0;
};

// Header sizes of one version (group): mode indicator bits, count indicator bits per mode
// (0 where the version has no such mode), and the mode indicator values.
struct QrHeaderBits {
    int modeBits;
    int countBits[4];
    int modeValue[4];
};

// Class of the character at `pos`; `charBytes` receives 1, or 2 for a kanji pair.
QrMode QrCharClass(std::string_view text, std::size_t pos, int* charBytes);

// Bits of one segment of `length` bytes in `mode` under `hdr`; a mode the version lacks costs
// more than any symbol holds.
int QrSegmentBits(QrMode mode, int length, const QrHeaderBits& hdr);

// Splits the text into runs of one class (false when more than `maxRuns`), then joins
// neighbouring runs where one segment is shorter than two.
bool QrBuildRuns(std::string_view text, int maxRuns, QrRunTable& table);
void QrJoinRuns(QrRunTable& table, const QrHeaderBits& hdr);

// A stream of bits filled from the most significant bit of the first byte.
struct QrBitStream {
    std::array<std::uint8_t, 2956> bytes{};
    int capacityBits = 0;
    int bitCount = 0;  // -1 once something did not fit

    explicit QrBitStream(int capacity) : capacityBits(capacity) {}
    bool put(std::uint32_t value, int bits);  // up to 16 bits; fails when over capacity or value too wide
    bool ok() const { return bitCount >= 0; }
};

// Writes every run as mode indicator, count and data. False when anything does not fit.
bool QrWriteRuns(std::string_view text, const QrRunTable& table, const QrHeaderBits& hdr, QrBitStream& stream);

// ---- QR Code ---------------------------------------------------------------------------------

enum QrLevel : int { kQrLevelL = 0, kQrLevelM = 1, kQrLevelQ = 2, kQrLevelH = 3 };

struct QrOptions {
    int level = 0;    // 0 L, 1 M, 2 Q, 3 H
    int version = 0;  // 0 automatic, else 1 to 40
    int mask = 0;     // 0 to 7, 8 automatic
};

// Result of settling the version: the data stream before terminator and padding.
struct QrPlan {
    int version = 0;
    int dataBits = 0;
    QrRunTable runs;
    QrBitStream stream{23648};
};

int QrTotalCodewords(int version);
int QrDataCodewords(int version, int level);

// Settles the version and writes the stream; returns the version or kBarcodeTooLong.
int QrPlanSymbol(std::string_view text, const QrOptions& options, QrPlan& plan);

// Full encoding into `matrix` (side = 4 x version + 17); returns the side or kBarcodeTooLong.
// `chosenMask` (optional) receives the mask used.
int EncodeQr(std::string_view text, const QrOptions& options, QrModuleMatrix* matrix, int* chosenMask = nullptr);

// The final codeword sequence (data and error correction, interleaved) of a settled plan.
int QrFinalCodewords(const QrPlan& plan, int level, std::span<std::uint8_t> out);

int QrPenalty(const QrModuleMatrix& matrix);

// ---- Micro QR --------------------------------------------------------------------------------

struct MicroQrOptions {
    int level = 0;    // 0 L (M1: detection only), 1 M, 2 Q
    int version = 0;  // 0 automatic, else 1 to 4 for M1 to M4
    int mask = 0;     // 0 to 3, 8 automatic
};

// Capacity in bits of a version and level; 0 where the combination does not exist.
int MicroQrCapacityBits(int version, int level);

// Settles the version; returns it (1 to 4) or kBarcodeTooLong. `bits` receives the stream length.
int MicroQrPlanVersion(std::string_view text, const MicroQrOptions& options, int* bits = nullptr);

// Full encoding; returns the side (11 to 17) or kBarcodeTooLong.
int EncodeMicroQr(std::string_view text, const MicroQrOptions& options, QrModuleMatrix* matrix,
                  int* chosenMask = nullptr);

int MicroQrEdgeScore(const QrModuleMatrix& matrix);

// Turns a side x side matrix by quarter turns counter-clockwise (1 to 3); 0 leaves it.
void QrRotate(QrModuleMatrix& matrix, int rotation);

}  // namespace rpt::barcode
