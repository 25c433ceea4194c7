// PDF417 and MicroPDF417: symbol size, error correction and the rows of modules.
#include <span>

#include "barcode/params.h"
#include "barcode/pdf417.h"
#include "barcode/rs_929.h"
#include "pdf417_patterns.h"

namespace rpt::barcode {
namespace {

constexpr int kPad = 900;

// Row order is the version number less one. In each row the fourth number is one below columns
// times rows less the correction count: version 1 has 11 - 7 = 4 data places and a limit of 3.
constexpr MicroPdf417Version kMicroVersions[34] = {
    {1, 11, 7, 3, 1, 0, 9, 0},       {1, 14, 7, 6, 8, 0, 8, 3},       {1, 17, 7, 9, 36, 0, 36, 6},
    {1, 20, 8, 11, 19, 0, 19, 0},    {1, 24, 8, 15, 9, 0, 17, 6},     {1, 28, 8, 19, 25, 0, 33, 0},
    {2, 8, 8, 7, 1, 0, 1, 0},        {2, 11, 9, 12, 1, 0, 9, 0},      {2, 14, 9, 18, 8, 0, 8, 3},
    {2, 17, 10, 23, 36, 0, 36, 6},   {2, 20, 11, 28, 19, 0, 19, 0},   {2, 23, 13, 32, 9, 0, 17, 6},
    {2, 26, 15, 36, 27, 0, 35, 6},   {3, 6, 12, 5, 1, 1, 1, 0},       {3, 8, 14, 9, 7, 7, 7, 0},
    {3, 10, 16, 13, 15, 15, 15, 6},  {3, 12, 18, 17, 25, 25, 25, 0},  {3, 15, 21, 23, 37, 37, 37, 0},
    {3, 20, 26, 33, 1, 17, 33, 0},   {3, 26, 32, 45, 1, 9, 17, 0},    {3, 32, 38, 57, 21, 29, 37, 6},
    {3, 38, 44, 69, 15, 31, 47, 6},  {3, 44, 50, 81, 1, 25, 49, 0},   {4, 4, 8, 7, 47, 19, 43, 3},
    {4, 6, 12, 11, 1, 1, 1, 0},      {4, 8, 14, 17, 7, 7, 7, 0},      {4, 10, 16, 23, 15, 15, 15, 6},
    {4, 12, 18, 29, 25, 25, 25, 0},  {4, 15, 21, 38, 37, 37, 37, 0},  {4, 20, 26, 53, 1, 17, 33, 0},
    {4, 26, 32, 71, 1, 9, 17, 0},    {4, 32, 38, 89, 21, 29, 37, 6},  {4, 38, 44, 107, 15, 31, 47, 6},
    {4, 44, 50, 125, 1, 25, 49, 0},
};

// Automatic PDF417 sizes: columns k + 1 by rows 3k + 13.
int AutoColumns(int need) {
    // Takes the first size that holds need: for 100, 4 x 22 = 88 is too small and 5 x 25 = 125
    // fits. The last step, 16 x 58, gives 928.
    for (int k = 0; k < 16; ++k)
        if ((k + 1) * (3 * k + 13) >= need) return k + 1;
    return 16;
}

// Appends `bits` modules of `pattern`, leftmost first, at module `pos` of `row`.
void Put(std::uint8_t* row, int& pos, std::uint32_t pattern, int bits) {
    // Only sets bits, so the row must start zeroed; pos moves on by bits for the next call.
    for (int k = bits - 1; k >= 0; --k, ++pos)
        if ((pattern >> k) & 1U) row[pos / 8] |= static_cast<std::uint8_t>(0x80U >> (pos % 8));
}

void AppendEcc(Pdf417Symbol& s, int dataCount, int eccCount) {
    // The correction codewords land directly behind the data, so padding and the length codeword
    // must be in place before this call.
    Gf929Ecc(std::span<const int>(s.codewords.data(), static_cast<std::size_t>(dataCount)),
             std::span<int>(s.codewords.data() + dataCount, static_cast<std::size_t>(eccCount)));
    s.ecCount = eccCount;
    s.count = dataCount + eccCount;
}

void DrawPdf417Rows(Pdf417Symbol& s) {
    // Start, two row indicators and the columns take 17 modules each, the stop pattern 18: 17 * 3
    // + 18 = 69 besides the columns.
    s.width = 17 * s.columns + 69;
    s.bitmap.assign(static_cast<std::size_t>(s.rowBytes()) * s.rows, 0);
    const int r = s.rows, c = s.columns, level = s.errorLevel;
    for (int i = 0; i < r; ++i) {
        std::uint8_t* row = s.bitmap.data() + static_cast<std::size_t>(i) * s.rowBytes();
        const int cluster = i % 3;
        const int d = 30 * (i / 3);
        // Row count, error level and column count are spread over three successive rows, in a
        // different order on each side. With 25 rows, 5 columns and level 2, row 4 has d = 30,
        // left 30 + 6 + 0 = 36 and right 30 + 8 = 38.
        const int left[3] = {d + (r - 1) / 3, d + 3 * level + (r - 1) % 3, d + c - 1};
        const int right[3] = {d + c - 1, d + (r - 1) / 3, d + 3 * level + (r - 1) % 3};
        const std::uint32_t* patterns = kPdf417Clusters[cluster];
        int pos = 0;
        Put(row, pos, kPdf417Start, 17);
        Put(row, pos, patterns[left[cluster]], 17);
        for (int j = 0; j < c; ++j) Put(row, pos, patterns[s.codewords[static_cast<std::size_t>(i * c + j)]], 17);
        Put(row, pos, patterns[right[cluster]], 17);
        Put(row, pos, kPdf417Stop, 18);
    }
}

void DrawMicroRows(Pdf417Symbol& s) {
    const MicroPdf417Version& v = kMicroVersions[s.version - 1];
    const int c = s.columns;
    // Two side patterns of 10 and a closing module make 21; symbols with three or four columns add
    // a centre pattern of 10.
    s.width = 17 * c + 21 + (c >= 3 ? 10 : 0);
    s.bitmap.assign(static_cast<std::size_t>(s.rowBytes()) * s.rows, 0);
    // The table's starting numbers count from 1, and the sequence wraps after 52: from 49, row 3
    // uses index 51 and row 4 index 0.
    auto rap = [](int first, int i) { return (first - 1 + i) % 52; };
    for (int i = 0; i < s.rows; ++i) {
        std::uint8_t* row = s.bitmap.data() + static_cast<std::size_t>(i) * s.rowBytes();
        // The stored cluster is 0, 3 or 6; divided by 3 it picks the first row's pattern table,
        // and the following rows rotate through all three.
        const std::uint32_t* patterns = kPdf417Clusters[(v.cluster / 3 + i) % 3];
        int pos = 0;
        Put(row, pos, kMicroPdf417SideRap[rap(v.leftRap, i)], 10);
        for (int j = 0; j < c; ++j) {
            Put(row, pos, patterns[s.codewords[static_cast<std::size_t>(i * c + j)]], 17);
            // The centre index is worked out only inside this test, since one- and two-column
            // versions store 0 there, which would give -1 in row 0.
            if ((c == 3 && j == 0) || (c == 4 && j == 1)) Put(row, pos, kMicroPdf417CentreRap[rap(v.centreRap, i)], 10);
        }
        Put(row, pos, kMicroPdf417SideRap[rap(v.rightRap, i)], 10);
        Put(row, pos, 1, 1);
    }
}

}  // namespace

// The caller must pass 1 to 34; no check is made here.
const MicroPdf417Version& MicroPdf417VersionInfo(int version) { return kMicroVersions[version - 1]; }

int Pdf417MaxErrorLevel(int available) {
    if (available >= 512) return 8;
    int level = 0;
    // Level l costs 2 << l codewords. With 100 available, 64 fit and 128 do not, giving level 5.
    // Fewer than 2 still gives 0, so callers have to check the room themselves.
    for (int l = 0; l <= 7; ++l)
        if ((2 << l) <= available) level = l;
    return level;
}

int EncodePdf417(std::string_view text, const Pdf417Options& options, Pdf417Symbol& s) {
    s = Pdf417Symbol{};
    if (text.size() > static_cast<std::size_t>(kPdf417MaxText)) return kBarcodeTooLong;
    // Codeword 0 is kept for the length, so compaction starts at 1 and n includes that place.
    const int n = Pdf417Compact(text, s.codewords.data(), 1);
    if (n < 0) return kBarcodeTooLong;

    int level = options.level;
    // Level 9 asks for a choice by data length. Any other value above 8 fails the test against the
    // maximum level below.
    if (level == 9) level = n <= 40 ? 2 : n <= 160 ? 3 : n <= 320 ? 4 : 5;
    if (level < 0) return kBarcodeBadArgument;
    if (level > Pdf417MaxErrorLevel(kPdf417MaxCodewords - n)) return kBarcodeTooLong;
    int need = n + (2 << level);
    if (need > kPdf417MaxCodewords) need = kPdf417MaxCodewords;

    int columns = options.columns, rows = options.rows;
    if (columns == 0 && rows == 0) {
        columns = AutoColumns(need);
        rows = 3 * (columns - 1) + 13;
    } else if (columns == 0 || columns < 1 || columns > 30 || rows < 3 || rows > 90) {
        return kBarcodeBadArgument;
    }
    int total = columns * rows;
    if (total > kPdf417MaxCodewords) {
        // An oversized request is replaced by a fixed shape, not scaled: 29 x 32 for wide symbols,
        // 16 x 58 for others, both exactly 928 codewords.
        if (columns > 22) {
            columns = 29;
            rows = 32;
        } else {
            columns = 16;
            rows = 58;
        }
        total = kPdf417MaxCodewords;
    }
    if (total < need) return kBarcodeTooLong;

    // Spare room raises the level before it is padded. With n = 50 and level 3, need is 66 and the
    // size 4 x 22 = 88; the 38 left allow level 4 with 32 correction codewords, leaving 6 pads.
    level = Pdf417MaxErrorLevel(total - n);
    const int eccCount = 2 << level;
    const int dataCount = total - eccCount;
    for (int k = n; k < dataCount; ++k) s.codewords[static_cast<std::size_t>(k)] = kPad;
    // The length counts itself, the data and the padding, but not the correction codewords.
    s.codewords[0] = dataCount;
    s.errorLevel = level;
    s.columns = columns;
    s.rows = rows;
    AppendEcc(s, dataCount, eccCount);
    DrawPdf417Rows(s);
    return 0;
}

int EncodeMicroPdf417(std::string_view text, int version, Pdf417Symbol& s) {
    s = Pdf417Symbol{};
    s.micro = true;
    if (text.size() > static_cast<std::size_t>(kMicroPdf417MaxText)) return kBarcodeTooLong;
    // Starts at 0, as this symbol carries no length codeword.
    const int n = Pdf417Compact(text, s.codewords.data(), 0);
    if (n < 0) return kBarcodeTooLong;
    if (version == 0) {
        // Takes the first fit in table order, so fewer columns win over fewer rows: 10 codewords
        // get version 4, one column by 20 rows.
        for (int v = 1; v <= 34 && version == 0; ++v)
            if (kMicroVersions[v - 1].dataLimit >= n) version = v;
        if (version == 0) return kBarcodeBadArgument;
    } else if (version < 1 || version > 34) {
        return kBarcodeBadArgument;
    } else if (kMicroVersions[version - 1].dataLimit < n) {
        return kBarcodeTooLong;
    }
    const MicroPdf417Version& v = kMicroVersions[version - 1];
    const int total = v.columns * v.rows;
    const int dataCount = total - v.ecCount;
    for (int k = n; k < dataCount; ++k) s.codewords[static_cast<std::size_t>(k)] = kPad;
    s.version = version;
    s.columns = v.columns;
    s.rows = v.rows;
    AppendEcc(s, dataCount, v.ecCount);
    DrawMicroRows(s);
    return 0;
}

}  // namespace rpt::barcode
