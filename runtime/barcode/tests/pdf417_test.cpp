// PDF417 and MicroPDF417: codewords, sizes, the drawn pictures, ZXingReader on PDF417, and for
// MicroPDF417 (which no reader here decodes) the codewords read back from the picture.
#include <gtest/gtest.h>

#include <barcode/context.h>
#include <barcode/params.h>

#include <map>
#include <string>
#include <vector>

#include "../src/pdf417_patterns.h"
#include "barcode/pdf417.h"
#include "barcode/rs_929.h"
#include "barcode/twod.h"
#include "support/twod_raster.h"

namespace rpt::barcode {
namespace {

using testing::RasterCanvas;

// Cuts the storage down to the codewords in use. Trailing entries would shift every power in the
// syndrome sums and make a good symbol look damaged.
std::vector<int> Codewords(const Pdf417Symbol& s) { return {s.codewords.begin(), s.codewords.begin() + s.count}; }

struct PdfCase {
    std::string data;
    // Level 9 lets the encoder pick the error level; zero columns and rows leave the size to it.
    int level = 9, columns = 0, rows = 0, rotation = 0;
};

// 2-pixel modules, rows 4 modules high, 10-pixel quiet zone; returns the PGM path.
std::string RenderPdf417(const std::string& dir, const std::string& file, const PdfCase& c) {
    // This first encoding only supplies the row count and width that size the canvas; DrawPDF417
    // gets the same options and must arrive at the same symbol. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    Pdf417Symbol s;
    EXPECT_EQ(EncodePdf417(c.data, {c.level, c.columns, c.rows}, s), 0);
    BarcodeDrawParams p{};
    p.drawFlag = 1;
    p.x = 20;
    p.y = 20;
    p.height = s.rows * 8;
    // The module width is a percentage of the row height: 25 percent of 8 pixels gives the 2-pixel
    // module.
    p.moduleWidth = 25;
    p.rotation = c.rotation;
    p.pdfLevel = c.level;
    p.pdfColumns = c.columns;
    p.pdfRows = c.rows;
    const bool turned = c.rotation % 2 == 1;
    // The extra 40 leaves 20 pixels on either side of the symbol, matching p.x and p.y. Odd
    // rotations exchange the two extents.
    const int across = s.width * 2 + 40, along = p.height + 40;
    RasterCanvas canvas(turned ? along : across, turned ? across : along);
    BarcodeContext ctx;
    ctx.canvas = &canvas;
    EXPECT_EQ(DrawPDF417(ctx, p, c.data.c_str()), 0);
    const std::string path = dir + "/" + file + ".pgm";
    canvas.writePgm(path);
    return path;
}

TEST(Pdf417Decode, TableDecodes) {
    const std::string dir = testing::TestDirectory("pdf417_table");
    const std::vector<PdfCase> cases = {
        {"12345"},
        {"ABC"},
        {"Invoice No. 2024-0815, total: $1,234.56 (tax incl.)", 9, 0, 0, 1},
        {"mixed Case text; with @punctuation! and ~{braces}|", 5, 6, 30, 2},
        {"\x8a\xbf\x8e\x9a\x82\xcc\x83\x65\x83\x58\x83\x67", 3, 0, 0, 3},
        {"abc\xff\x01\x02\x03", 2},  // 7 bytes, latch 901
        {"\x80\x81\x82\x83\x84\x85", 2},  // 6 bytes, latch 924
        {std::string(300, '7') + "123", 9, 10, 40, 0},
        {std::string(500, 'Q'), 0, 30, 90, 0},  // becomes 29 columns by 32 rows
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("case " + std::to_string(k));
        const std::string path = RenderPdf417(dir, "case" + std::to_string(k), cases[k]);
        EXPECT_EQ(testing::ZxingDecode(path, "PDF417"), cases[k].data);
    }
}

TEST(Pdf417Decode, EveryErrorLevel) {
    const std::string dir = testing::TestDirectory("pdf417_levels");
    // Level n adds 2^(n + 1) correction codewords, so the loop runs from 2 of them up to 512.
    for (int level = 0; level <= 8; ++level) {
        SCOPED_TRACE(level);
        const PdfCase c{"LEVEL TEST 0123456789 level", level};
        EXPECT_EQ(testing::ZxingDecode(RenderPdf417(dir, "l" + std::to_string(level), c), "PDF417"), c.data);
    }
}

TEST(Pdf417Codewords, CompactionVectors) {
    struct Case {
        std::string text;
        std::vector<int> codewords;  // from the latch on
    };
    // Numeric mode puts a 1 before the digits and writes the number in base 900: 112345 = 124 *
    // 900 + 745. Text mode packs two sub-mode codes as 30 * first + second and fills an odd end
    // with 29, so "ABC" gives 0 * 30 + 1 = 1 and 2 * 30 + 29 = 89. Byte mode turns six bytes into
    // five codewords and latches with 924 when the length is a multiple of six, otherwise with 901
    // and one codeword for each leftover byte.
    const std::vector<Case> cases = {
        {"12345", {902, 124, 745}},
        {"ABC", {900, 1, 89}},
        {"Ab", {900, 27, 59}},
        {"aB c", {900, 810, 811, 782}},
        {"1.5", {900, 841, 515}},
        {"a;b", {900, 810, 870, 59}},
        {"A!?@B", {900, 28, 760, 753, 871}},
        {"\x80\x81\x82\x83\x84\x85", {924, 215, 318, 502, 193, 33}},
        {"\x80\x81\x82\x83\x84\x85\x86", {901, 215, 318, 502, 193, 33, 0x86}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int cw[928];
        // Compaction starts at index 1, which leaves the first place for the length descriptor,
        // and returns the index just past the last codeword written.
        const int end = Pdf417Compact(c.text, cw, 1);
        EXPECT_EQ(std::vector<int>(cw + 1, cw + end), c.codewords);
    }
}

TEST(Pdf417Codewords, SmallNumericSymbol) {
    Pdf417Symbol s;
    ASSERT_EQ(EncodePdf417("12345", {9, 0, 0}, s), 0);
    EXPECT_EQ(s.columns, 1);
    EXPECT_EQ(s.rows, 13);
    EXPECT_EQ(s.errorLevel, 2);
    // The 13 places hold five data codewords and the eight correction codewords of level 2. The
    // descriptor 5 counts itself and the padding 900 as well as the numeric data.
    EXPECT_EQ(s.count, 13);
    EXPECT_EQ(std::vector<int>(s.codewords.begin(), s.codewords.begin() + 5), (std::vector<int>{5, 902, 124, 745, 900}));
    // The correction codewords make the whole sequence divisible by the generator polynomial, so
    // there is one zero syndrome for each of the eight.
    for (int power = 1; power <= 8; ++power) EXPECT_EQ(Gf929Syndrome(Codewords(s), power), 0) << power;
}

TEST(Pdf417Size, OptionsAndLimits) {
    Pdf417Symbol s;
    // A symbol has at most 928 codewords, so 30 by 90 cannot be kept. Both reduced sizes use that
    // limit in full: 29 * 32 = 928 and 16 * 58 = 928.
    ASSERT_EQ(EncodePdf417("SIZE", {2, 30, 90}, s), 0);
    EXPECT_EQ(s.columns, 29);
    EXPECT_EQ(s.rows, 32);
    EXPECT_EQ(EncodePdf417(std::string(600, 'Q'), {0, 16, 90}, s), 0);
    EXPECT_EQ(s.columns, 16);
    EXPECT_EQ(s.rows, 58);
    EXPECT_EQ(EncodePdf417("SIZE", {2, 10, 100}, s), kBarcodeBadArgument);
    // Rows without columns are refused, although both may be left at 0 together.
    EXPECT_EQ(EncodePdf417("SIZE", {2, 0, 10}, s), kBarcodeBadArgument);
    EXPECT_EQ(EncodePdf417("SIZE", {2, 31, 10}, s), kBarcodeBadArgument);
    EXPECT_EQ(EncodePdf417("SIZE", {-1, 0, 0}, s), kBarcodeBadArgument);
    EXPECT_EQ(EncodePdf417("SIZE", {8, 2, 3}, s), kBarcodeTooLong);  // 6 places for 16 + 3 codewords

    // Level 8 needs 512 correction codewords: 416 codewords with the length descriptor fit, 417 do
    // not. 496 bytes compact to 901 and 82 x 5 + 4 codewords.
    EXPECT_EQ(EncodePdf417(std::string(496, '\x01'), {8, 0, 0}, s), 0);
    // The requested level is kept even when the symbol is full: 416 + 512 = 928.
    EXPECT_EQ(s.errorLevel, 8);
    EXPECT_EQ(EncodePdf417(std::string(497, '\x01'), {8, 0, 0}, s), kBarcodeTooLong);

    // Alternating letters and digits cost two sub-mode codes each: 999 characters pass 926.
    std::string alternating;
    for (int k = 0; k < 499; ++k) alternating += "A1";
    // The 999 characters pass the length limit, so the refusal comes from the codewords: about
    // 1998 sub-mode codes make some 999 of them.
    EXPECT_EQ(EncodePdf417(alternating + "A", {0, 0, 0}, s), kBarcodeTooLong);
    EXPECT_EQ(EncodePdf417(std::string(1000, '1'), {0, 0, 0}, s), kBarcodeTooLong);  // text too long
    // 22 groups of 44 digits give 22 * 15 = 330 codewords, and the remaining 31 digits give 31 / 3
    // + 1 = 11.
    EXPECT_EQ(EncodePdf417(std::string(999, '1'), {0, 0, 0}, s), 0);               // 341 numeric codewords
}

TEST(Pdf417Draw, PictureGeometryNamesAndMeasuring) {
    RasterCanvas canvas(2000, 2000);
    BarcodeContext ctx;
    ctx.canvas = &canvas;
    ctx.imageCount = 6;
    BarcodeDrawParams p{};
    p.x = 10;
    p.y = 20;
    p.height = 130;  // 13 rows
    p.moduleWidth = 30;
    p.pdfLevel = 9;
    // "12345": 1 column, width 86 modules, 13 rows: 86 x 130 / 13 x 30 / 100 = 258.
    EXPECT_EQ(DrawPDF417(ctx, p, "12345"), 258);
    // Measuring returns the width but adds no picture, and it leaves the image counter alone: the
    // first drawn picture below is still number 7.
    EXPECT_TRUE(canvas.pictures().empty());
    p.drawFlag = 1;
    for (int rotation = 0; rotation < 4; ++rotation) {
        p.rotation = rotation;
        ASSERT_EQ(DrawPDF417(ctx, p, "12345"), 0);
    }
    ASSERT_EQ(canvas.pictures().size(), 4u);
    // The counter goes up before it is used in a name, so four pictures starting from 6 are named
    // 7 to 10.
    EXPECT_EQ(ctx.imageCount, 10);
    const auto& pics = canvas.pictures();
    EXPECT_EQ(pics[0].name, "@$7");
    EXPECT_EQ(pics[3].name, "@$10");
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const bool turned = r % 2 == 1;
        EXPECT_EQ(pics[r].width, turned ? 130 : 258);
        EXPECT_EQ(pics[r].height, turned ? 258 : 130);
        // One data column takes 17 modules besides the start pattern, two row indicators and the
        // stop pattern: 17 + 17 + 17 + 17 + 18 = 86.
        EXPECT_EQ(pics[r].columns, turned ? 13 : 86);
        EXPECT_EQ(pics[r].rowCount, turned ? 86 : 13);
    }
    // Counter-clockwise turns: module (x, y) of the upright picture.
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 86; ++x) {
            const bool m = pics[0].module(x, y);
            // The top left module (0, 0) lands at the bottom left (0, 85) here, at (85, 12) after
            // the half turn and at (12, 0) after three quarter turns.
            ASSERT_EQ(pics[1].module(y, 85 - x), m);
            ASSERT_EQ(pics[2].module(85 - x, 12 - y), m);
            ASSERT_EQ(pics[3].module(12 - y, x), m);
        }
    }
    // Without option text the module width is 0: a picture of no width, still drawn and named.
    p.rotation = 0;
    p.moduleWidth = 0;
    EXPECT_EQ(DrawPDF417(ctx, p, "12345"), 0);
    EXPECT_EQ(canvas.pictures().back().width, 0);
    EXPECT_EQ(canvas.pictures().back().name, "@$11");
    // Refusals draw nothing and keep the counter.
    p.pdfColumns = 0;
    p.pdfRows = 5;
    EXPECT_EQ(DrawPDF417(ctx, p, "12345"), kBarcodeBadArgument);
    // The options are refused before the counter moves, so a failed call uses up no picture name.
    EXPECT_EQ(ctx.imageCount, 11);
}

// ---- MicroPDF417 -------------------------------------------------------------------------------

TEST(MicroPdf417Table, EveryVersionRow) {
    // Version: columns, rows, correction codewords, data limit, first left, centre, right row
    // address pattern, first cluster.
    const int table[34][8] = {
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
    for (int v = 1; v <= 34; ++v) {
        SCOPED_TRACE(v);
        const auto& info = MicroPdf417VersionInfo(v);
        // Versions count from 1, table rows from 0.
        const int* row = table[v - 1];
        EXPECT_EQ(info.columns, row[0]);
        EXPECT_EQ(info.rows, row[1]);
        EXPECT_EQ(info.ecCount, row[2]);
        EXPECT_EQ(info.dataLimit, row[3]);
        // The limit stays one codeword below what the places allow: version 1 has 11 - 7 - 1 = 3
        // and version 34 has 176 - 50 - 1 = 125.
        EXPECT_EQ(info.dataLimit, info.columns * info.rows - info.ecCount - 1);
        EXPECT_EQ(info.leftRap, row[4]);
        EXPECT_EQ(info.centreRap, row[5]);
        EXPECT_EQ(info.rightRap, row[6]);
        EXPECT_EQ(info.cluster, row[7]);
    }
}

// Reads the codewords back from a drawn MicroPDF417 picture through the cluster patterns, with
// the row address patterns checked at their places.
std::vector<int> ReadMicroPicture(const RasterCanvas::Picture& pic, int version) {
    // One map per cluster leads from a 17-module pattern back to its value. Keeping them apart
    // means that a row drawn in the wrong cluster is not silently accepted.
    std::map<std::uint32_t, int> inverse[3];
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 929; ++v) inverse[c][kPdf417Clusters[c][v]] = v;
    const auto& info = MicroPdf417VersionInfo(version);
    // Reads modules from left to right into a number, the leftmost in the highest bit, as the
    // pattern tables are compared.
    auto bits = [&](int row, int from, int count) {
        std::uint32_t v = 0;
        for (int k = 0; k < count; ++k) v = (v << 1) | (pic.module(from + k, row) ? 1U : 0U);
        return v;
    };
    std::vector<int> words;
    for (int r = 0; r < pic.rowCount; ++r) {
        // The table gives the first cluster as 0, 3 or 6; dividing by 3 makes it an index that
        // advances with each row. Version 2 starts at 3 and so uses 1, 2, 0, 1 and so on.
        const int cluster = (info.cluster / 3 + r) % 3;
        // Row address numbers count from 1 and wrap after 52. The right side of version 34 starts
        // at 49, so row 3 uses index 51 and row 4 returns to index 0.
        EXPECT_EQ(bits(r, 0, 10), kMicroPdf417SideRap[(info.leftRap - 1 + r) % 52]) << "row " << r;
        int pos = 10;
        for (int j = 0; j < info.columns; ++j) {
            const auto it = inverse[cluster].find(bits(r, pos, 17));
            EXPECT_NE(it, inverse[cluster].end()) << "row " << r << " column " << j;
            // An unknown pattern is stored as -1, which keeps the later codewords at their places
            // and the total count right.
            words.push_back(it == inverse[cluster].end() ? -1 : it->second);
            pos += 17;
            // The centre pattern follows the first of three columns or the second of four.
            // Narrower versions have none, and their centre number 0 must not reach the lookup,
            // where it would give index -1.
            if ((info.columns == 3 && j == 0) || (info.columns == 4 && j == 1)) {
                EXPECT_EQ(bits(r, pos, 10), kMicroPdf417CentreRap[(info.centreRap - 1 + r) % 52]) << "row " << r;
                pos += 10;
            }
        }
        EXPECT_EQ(bits(r, pos, 10), kMicroPdf417SideRap[(info.rightRap - 1 + r) % 52]) << "row " << r;
        EXPECT_EQ(bits(r, pos + 10, 1), 1U);
        // After the right address pattern comes a single closing bar, so the width is 38, 55, 82
        // or 99 modules for one to four columns.
        EXPECT_EQ(pos + 11, pic.columns);
    }
    return words;
}

TEST(MicroPdf417Draw, EveryVersionReadsBackWithZeroSyndromes) {
    for (int version = 1; version <= 34; ++version) {
        SCOPED_TRACE(version);
        const auto& info = MicroPdf417VersionInfo(version);
        // As many digits as the version's data limit holds after the numeric latch.
        auto numericCodewords = [](int d) { return 1 + 15 * (d / 44) + (d % 44 ? d % 44 / 3 + 1 : 0); };
        // Finds the longest digit string that fits. Version 1 allows 3 codewords: five digits take
        // 1 + 5 / 3 + 1 = 3, while six would take 4.
        int count = 1;
        while (numericCodewords(count + 1) <= info.dataLimit) ++count;
        const std::string digits(static_cast<std::size_t>(count), '5');
        // A tiny canvas is enough, because the codewords are read from the recorded picture and
        // not from its pixels.
        RasterCanvas canvas(10, 10);
        BarcodeContext ctx;
        ctx.canvas = &canvas;
        BarcodeDrawParams p{};
        p.drawFlag = 1;
        p.height = info.rows * 3;
        p.moduleWidth = 33;
        p.microPdfVersion = version;
        ASSERT_EQ(DrawMicroPDF417(ctx, p, digits.c_str()), 0);
        ASSERT_EQ(canvas.pictures().size(), 1u);
        const auto words = ReadMicroPicture(canvas.pictures()[0], version);
        ASSERT_EQ(static_cast<int>(words.size()), info.columns * info.rows);
        // MicroPDF417 has no length descriptor, so the numeric latch comes first.
        EXPECT_EQ(words[0], 902);
        // The sums run over data, padding and correction codewords together, so a misplaced
        // codeword in any of these groups shows up.
        for (int power = 1; power <= info.ecCount; ++power) EXPECT_EQ(Gf929Syndrome(words, power), 0) << power;
    }
}

TEST(MicroPdf417Size, VersionChoice) {
    Pdf417Symbol s;
    // Version 1 holds 3 codewords: the latch and 2 text codewords.
    ASSERT_EQ(EncodeMicroPdf417("ABCD", 0, s), 0);
    EXPECT_EQ(s.version, 1);
    // One codeword more than version 1 holds (its full capacity) takes version 2.
    ASSERT_EQ(EncodeMicroPdf417("ABCDEF", 0, s), 0);
    EXPECT_EQ(s.version, 2);
    // A requested version is not enlarged: the four codewords of this text exceed the limit of 3.
    EXPECT_EQ(EncodeMicroPdf417("ABCDEF", 1, s), kBarcodeTooLong);
    EXPECT_EQ(EncodeMicroPdf417("ABCDEF", 35, s), kBarcodeBadArgument);
    // 248 capitals make 125 codewords with the latch, the most version 34 takes; one more
    // codeword fits no version.
    ASSERT_EQ(EncodeMicroPdf417(std::string(248, 'Q'), 0, s), 0);
    EXPECT_EQ(s.version, 34);
    // The extra letter needs a codeword of its own, padded to a pair, which makes 1 + 125 = 126.
    EXPECT_EQ(EncodeMicroPdf417(std::string(249, 'Q'), 0, s), kBarcodeBadArgument);
    // Overlong text has a different result from text that merely fits no version. These 367 digits
    // would take 1 + 120 + 6 = 127 codewords, yet the answer is kBarcodeTooLong.
    EXPECT_EQ(EncodeMicroPdf417(std::string(367, '1'), 0, s), kBarcodeTooLong);
}

}  // namespace
}  // namespace rpt::barcode
