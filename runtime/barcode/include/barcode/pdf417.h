// PDF417 and MicroPDF417 encoders: text -> codewords -> rows of modules. No drawing here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rpt::barcode {

inline constexpr int kPdf417MaxCodewords = 928;
inline constexpr int kPdf417MaxText = 999;       // bytes; 1000 or more are refused
inline constexpr int kMicroPdf417MaxText = 366;

struct Pdf417Options {
    int level = 9;    // 0 to 8, 9 automatic
    int columns = 0;  // 0 automatic, else 1 to 30
    int rows = 0;     // 0 automatic, else 3 to 90
};

struct Pdf417Symbol {
    bool micro = false;
    int version = 0;     // MicroPDF417 1 to 34
    int columns = 0;     // data columns
    int rows = 0;
    int width = 0;       // modules per row
    int errorLevel = 0;  // PDF417
    int ecCount = 0;     // correction codewords
    int count = 0;       // codewords in use
    std::array<int, kPdf417MaxCodewords> codewords{};
    std::vector<std::uint8_t> bitmap;  // rows of (width + 7) / 8 bytes, bit 7 leftmost, 1 dark

    int rowBytes() const { return (width + 7) / 8; }
    bool module(int column, int row) const {
        return (bitmap[static_cast<std::size_t>(row) * rowBytes() + column / 8] >> (7 - column % 8)) & 1;
    }
};

// One MicroPDF417 version: size, correction codewords, data limit (codewords the data may use,
// mode latch included), first row address pattern numbers (0: none) and the first cluster.
struct MicroPdf417Version {
    int columns, rows, ecCount, dataLimit, leftRap, centreRap, rightRap, cluster;
};
const MicroPdf417Version& MicroPdf417VersionInfo(int version);  // 1 to 34

// Compacts the whole text in one mode after its latch, from codeword `position` on. Returns the
// next position, or -1 when the codewords would pass 926.
int Pdf417Compact(std::string_view text, int* codewords, int position);

// Full encodings: 0, kBarcodeTooLong when the data does not fit, kBarcodeBadArgument when
// the size options are unusable.
int EncodePdf417(std::string_view text, const Pdf417Options& options, Pdf417Symbol& symbol);
int EncodeMicroPdf417(std::string_view text, int version, Pdf417Symbol& symbol);

// Largest level whose 2^(level + 1) correction codewords fit `available` places.
int Pdf417MaxErrorLevel(int available);

}  // namespace rpt::barcode
