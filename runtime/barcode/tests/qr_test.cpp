// QR Code: the encoder's decisions and the drawn symbols as external readers decode them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "barcode/qr.h"
#include "twod_render.h"

namespace rpt::barcode {
namespace {

using testing::QrCase;
using testing::RasterCanvas;

// Six Shift JIS characters of two bytes each, 12 bytes in all. The run lengths checked in
// RunJoining count these bytes, not characters.
const std::string kKanji = "\x8a\xbf\x8e\x9a\x82\xcc\x83\x65\x83\x58\x83\x67";  // kanji, hiragana, katakana

std::string Repeat(const std::string& unit, std::size_t count) {
    std::string s;
    for (std::size_t k = 0; k < count; ++k) s += unit;
    return s;
}

TEST(QrDecode, TableDecodesWithBothReaders) {
    const std::string dir = testing::TestDirectory("qr_table");
    // Each row starts with text, level, version and mask, in that order. Version 0 leaves the size
    // to the encoder, while 5, 12 and 40 force one. The texts cover digits, alphanumerics, bytes
    // and kanji, alone and mixed.
    const std::vector<QrCase> cases = {
        {"0123456789012345678901234567890123456789", 0, 0, 8, 0},
        {"HELLO WORLD $%*+-./:", 1, 0, 8, 1},
        {"lower case is byte data", 2, 0, 8, 2},
        {kKanji, 3, 0, 8, 3},
        {"ABC123abc" + kKanji + "0123456789XYZ", 1, 0, 8, 0},
        {"https://example.com/invoice?id=00012345&total=9800", 0, 5, 3, 0},
        {"MIXED 123 with some 4567890 digits and TEXT", 3, 12, 8, 2},
        {Repeat("0123456789ABCDEFabcdef", 40), 2, 0, 8, 1},
        {"1", 0, 40, 8, 0},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("case " + std::to_string(k));
        const auto r = testing::RenderQrSymbol(dir, "case" + std::to_string(k), cases[k], false);
        ASSERT_GT(r.result, 0);
        EXPECT_EQ(testing::ZxingDecode(r.path, "QRCode"), cases[k].data);
        EXPECT_EQ(testing::ZbarDecode(r.path), cases[k].data);
    }
}

TEST(QrDecode, EveryMaskAndLevelDecodes) {
    const std::string dir = testing::TestDirectory("qr_masks");
    // QR itself defines masks 0 to 7, so 8 is an extra value of the encoder. The 20 characters are
    // exactly the alphanumeric limit of version 2 at level H, so the same text fits at all four
    // levels.
    for (int mask = 0; mask <= 8; ++mask) {
        for (int level = 0; level <= 3; ++level) {
            const QrCase c{"MASK TEST 0123456789", level, 2, mask, 0};
            SCOPED_TRACE("mask " + std::to_string(mask) + " level " + std::to_string(level));
            const auto r = testing::RenderQrSymbol(dir, "m", c, false);
            ASSERT_EQ(r.result, 25);
            EXPECT_EQ(testing::ZxingDecode(r.path, "QRCode"), c.data);
        }
    }
}

// Byte capacity of every version at one level (cycling through the levels), checked by
// decoding the full symbol; one byte more in the same version is refused.
TEST(QrCapacity, FullSymbolOfEveryVersionDecodesAndOneByteMoreIsRefused) {
    const std::string dir = testing::TestDirectory("qr_capacity");
    for (int version = 1; version <= 40; ++version) {
        const int level = version % 4;
        // The byte-mode character count field is 8 bits wide up to version 9 and 16 bits from
        // version 10 on.
        const int countBits = version <= 9 ? 8 : 16;
        // Takes the 4-bit mode indicator and the count field off the data bits and rounds down to
        // whole bytes. Version 1 at level 1 has 16 codewords: (128 - 4 - 8) / 8 = 14 bytes.
        const int capacity = (QrDataCodewords(version, level) * 8 - 4 - countBits) / 8;
        SCOPED_TRACE("version " + std::to_string(version) + " level " + std::to_string(level));
        std::string data;
        // Lower-case letters exist only in byte mode, so no denser mode can shorten the text and
        // upset the computed capacity.
        for (int k = 0; k < capacity; ++k) data += static_cast<char>('a' + k % 26);
        const auto r = testing::RenderQrSymbol(dir, "v" + std::to_string(version), {data, level, version, 8, 0}, false);
        ASSERT_EQ(r.result, 4 * version + 17);
        EXPECT_EQ(testing::ZxingDecode(r.path, "QRCode"), data);
        QrModuleMatrix m;
        // The version is fixed, so the encoder cannot escape to a larger symbol and has to refuse
        // the extra byte.
        EXPECT_EQ(EncodeQr(data + "z", {level, version, 8}, &m), kBarcodeTooLong);
    }
}

TEST(QrCapacity, PublishedLimitsPerMode) {
    struct Limit {
        // Counts below are in units, not bytes: the kanji unit is two bytes long, so 1817 of them
        // make 3634 bytes.
        std::string unit;
        int count;
        int level;
        int version;
    };
    const std::vector<Limit> limits = {
        {"7", 41, 0, 1},   {"7", 7089, 0, 40}, {"A", 4296, 0, 40}, {"a", 2953, 0, 40},
        {"a", 2331, 1, 40}, {"a", 1663, 2, 40}, {"a", 1273, 3, 40}, {"\x88\x9f", 1817, 0, 40},
        {"a", 17, 0, 1},   {"a", 7, 3, 1},     {"a", 213, 1, 10},
    };
    // The first call leaves the version open and must pick the listed one; the second fixes that
    // version and adds one unit. For 41 digits in version 1-L: 4 + 10 + 13 * 10 + 7 = 151 of 152
    // bits, while 42 digits need 154. A null matrix still yields the side length or the refusal.
    for (const auto& l : limits) {
        SCOPED_TRACE(l.unit + " x " + std::to_string(l.count));
        const std::string data = Repeat(l.unit, static_cast<std::size_t>(l.count));
        EXPECT_EQ(EncodeQr(data, {l.level, 0, 0}, nullptr), 4 * l.version + 17);
        EXPECT_EQ(EncodeQr(data + l.unit, {l.level, l.version, 0}, nullptr), kBarcodeTooLong);
    }
    QrModuleMatrix m;
    // With the version left open, 2954 bytes are one more than version 40-L holds, and there is no
    // larger version to move to.
    EXPECT_EQ(EncodeQr(Repeat("a", 2954), {0, 0, 8}, &m), kBarcodeTooLong);
}

TEST(QrPlan, StreamLengthsAndVersions) {
    QrPlan plan;
    EXPECT_EQ(QrPlanSymbol("01234567", {1, 0, 0}, plan), 1);
    // 4 mode bits, 10 count bits, then digits in groups of 3, 3 and 2 taking 10 + 10 + 7 bits.
    EXPECT_EQ(plan.dataBits, 41);
    EXPECT_EQ(QrDataCodewords(1, 1), 16);
    EXPECT_EQ(EncodeQr("01234567", {1, 0, 0}, nullptr), 21);

    // Needs version 2 at level H: a requested version 1 is refused, 3 is kept.
    const std::string twoNeeded(10, 'a');
    // Ten bytes need 4 + 8 + 80 = 92 bits. Version 1-H offers 9 codewords, 72 bits; version 2-H
    // offers 16, 128 bits.
    EXPECT_EQ(QrPlanSymbol(twoNeeded, {3, 0, 0}, plan), 2);
    EXPECT_EQ(QrPlanSymbol(twoNeeded, {3, 1, 0}, plan), kBarcodeTooLong);
    EXPECT_EQ(QrPlanSymbol(twoNeeded, {3, 3, 0}, plan), 3);
    // Empty text is refused with the same code as text that is too long.
    EXPECT_EQ(QrPlanSymbol("", {0, 0, 0}, plan), kBarcodeTooLong);
}

TEST(QrPlan, PaddingOfAnAlmostEmptyVersion40) {
    QrPlan plan;
    ASSERT_EQ(QrPlanSymbol("1", {0, 40, 0}, plan), 40);
    // 3706 is the total codeword count of version 40, data and error correction together.
    std::array<std::uint8_t, 3706> codewords{};
    ASSERT_EQ(QrFinalCodewords(plan, 0, codewords), 3706);
    // 4 + 14 + 4 bits of data and 4 terminator bits fill 4 bytes; block 0's data continues with
    // the pad bytes. Blocks interleave, 25 at version 40-L.
    const int blocks = 25;
    EXPECT_EQ(codewords[0], 0x10);  // 0001 then the count 00000000000001 ...
    // Interleaving takes one codeword from each block in turn, so index k * 25 is codeword k of
    // block 0. Codewords 0 to 3 hold the data and terminator, which makes 4 the first pad byte;
    // from there 0xEC and 0x11 alternate.
    EXPECT_EQ(codewords[4 * blocks], 0xEC);
    EXPECT_EQ(codewords[5 * blocks], 0x11);
    EXPECT_EQ(codewords[6 * blocks], 0xEC);
}

TEST(QrPlan, RunJoining) {
    struct Case {
        std::string text;
        std::vector<std::pair<QrMode, int>> runs;
    };
    // Runs join when a new header costs more than the denser mode saves. "A1" takes 13 + 11 = 24
    // bits as one alphanumeric run, against 19 + 18 = 37 as two. Twenty digits before "abc" stay
    // apart: 81 + 36 = 117 bits, against 196 as bytes only.
    const std::vector<Case> cases = {
        {"A1", {{kQrAlphanumeric, 2}}},
        {"a1b", {{kQrByte, 3}}},
        {"12345678901234567890abc", {{kQrNumeric, 20}, {kQrByte, 3}}},
        {"abc", {{kQrByte, 3}}},
        {kKanji, {{kQrKanji, 12}}},
        {"ABCDEFGH12345678901234567890", {{kQrAlphanumeric, 8}, {kQrNumeric, 20}}},
    };
    // Header sizes of versions 1 to 9: a 4-bit mode indicator, the count widths for numeric,
    // alphanumeric, byte and kanji, and the indicator values in the same order.
    const QrHeaderBits group1{4, {10, 9, 8, 8}, {1, 2, 4, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QrRunTable table;
        ASSERT_TRUE(QrBuildRuns(c.text, kQrMaxRuns, table));
        QrJoinRuns(table, group1);
        std::vector<std::pair<QrMode, int>> got;
        for (int k = 0; k < table.count; ++k) got.emplace_back(table.runs[k].mode, table.runs[k].length);
        EXPECT_EQ(got, c.runs);
    }
}

// Scores worked out by hand from the four penalty rules.
TEST(QrPenaltyScore, HandWorkedMatrices) {
    QrModuleMatrix m;
    m.clear(21);
    // All light: 42 lines of 21 score 19 each, 400 squares score 3, balance 100 % light scores 100.
    EXPECT_EQ(QrPenalty(m), 42 * 19 + 400 * 3 + 100);

    // One finder-like row segment dark-light-dark-dark-dark-light-dark at columns 5 to 11 of row 10.
    for (int column : {5, 7, 8, 9, 11}) m.cell[column][10] = QrModuleMatrix::kMaskedBit;
    // The 20 other rows stay whole. Row 10 keeps light runs of 5 and 9 modules, scoring 3 and 7.
    // Each of the five columns with a dark module splits into two light runs of 10, scoring 8 + 8;
    // the other 16 columns stay whole.
    const int runs = 20 * 19 + (3 + 7) + 5 * 16 + 16 * 19;
    // The dark modules touch eight neighbouring column pairs, 4-5 to 11-12, in both row pairs that
    // include row 10, which breaks 16 of the 400 squares.
    const int squares = (400 - 16) * 3;
    // The segment has light modules on both sides but scores 40 only once.
    const int finderLike = 40;
    // 436 of 441 modules are light, 98 % after truncation; integer division makes 48 / 5 = 9
    // steps, hence 90.
    const int balance = 10 * ((98 - 50) / 5);
    EXPECT_EQ(QrPenalty(m), runs + squares + finderLike + balance);
}

TEST(QrDraw, RotationsTurnTheSymbolCounterClockwise) {
    const std::string dir = testing::TestDirectory("qr_rotation");
    const std::string data = "ROTATE 0123";
    std::array<RasterCanvas*, 4> canvases{};
    std::vector<RasterCanvas> store;
    // The canvases are kept by pointer, so the vector must not reallocate while it grows.
    store.reserve(4);
    // Three pixels a module divide the square evenly, so rounding cannot make the turned images
    // differ.
    const int side = 21, size = side * 3;
    for (int rotation = 0; rotation < 4; ++rotation) {
        store.emplace_back(size, size);
        BarcodeContext ctx;
        ctx.canvas = &store.back();
        BarcodeDrawParams p{};
        p.drawFlag = 1;
        p.height = size;
        p.rotation = rotation;
        p.qrLevel = 1;
        p.qrMask = 8;
        ASSERT_EQ(DrawQR(ctx, p, data.c_str()), side);
        canvases[rotation] = &store.back();
    }
    const RasterCanvas& r0 = *canvases[0];
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Counter-clockwise on a page whose y runs down: (x, y) goes to (y, size - 1 - x).
            ASSERT_EQ(r0.dark(x, y), canvases[1]->dark(y, size - 1 - x));
            ASSERT_EQ(r0.dark(x, y), canvases[2]->dark(size - 1 - x, size - 1 - y));
            ASSERT_EQ(r0.dark(x, y), canvases[3]->dark(size - 1 - y, x));
        }
    }
}

TEST(QrDraw, ModulesTileTheSquareAtAnySize) {
    const std::string data = "TILE";
    // The sizes include 0, where nothing is visible, and 7, where three modules share a pixel. The
    // expected rectangle count is the same for all of them, because RasterCanvas also counts empty
    // rectangles.
    for (int size : {0, 7, 21, 50, 101}) {
        SCOPED_TRACE(size);
        RasterCanvas canvas(120, 120);
        BarcodeContext ctx;
        ctx.canvas = &canvas;
        BarcodeDrawParams p{};
        p.drawFlag = 1;
        p.x = 5;
        p.y = 6;
        p.height = size;
        QrModuleMatrix m;
        // The options must match the zeroed ones in p; otherwise m would describe another symbol
        // than the one DrawQR paints.
        ASSERT_EQ(EncodeQr(data, {0, 0, 0}, &m), 21);
        ASSERT_EQ(DrawQR(ctx, p, data.c_str()), 21);
        // One rectangle per run of dark modules down a column, but for runs that the column
        // before holds exactly (same first and last row): those widen its rectangle. None overlap.
        auto runAt = [&](int i, int j) { return m.dark(i, j) && (j == 0 || !m.dark(i, j - 1)); };
        // Returns the row just past the run, so two runs with equal start and equal end cover the
        // same rows.
        auto runEnd = [&](int i, int j) {
            while (j < 21 && m.dark(i, j)) ++j;
            return j;
        };
        // Counts run starts that do not continue an identical run of the previous column. The top
        // left finder pattern gives five: left bar, top strip, bottom strip, centre and right bar.
        int rectangles = 0;
        for (int i = 0; i < 21; ++i)
            for (int j = 0; j < 21; ++j)
                rectangles += runAt(i, j) && !(i > 0 && runAt(i - 1, j) && runEnd(i - 1, j) == runEnd(i, j));
        EXPECT_EQ(canvas.rectCount(), rectangles);
        EXPECT_EQ(canvas.overpaintedPixels(), 0);
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 120; ++x) {
                const bool inside = x >= 5 && y >= 6 && x < 5 + size && y < 6 + size;
                if (!inside) {
                    ASSERT_FALSE(canvas.dark(x, y)) << x << "," << y;
                } else {
                    // The pixel belongs to module (i, j) with i * size / 21 <= x - 5 < (i + 1) * size / 21.
                    int i = 0, j = 0;
                    while ((i + 1) * size / 21 <= x - 5) ++i;
                    while ((j + 1) * size / 21 <= y - 6) ++j;
                    // With size 7, pixel 0 belongs to module 2, since modules 0 and 1 end at 7 /
                    // 21 = 0 and 14 / 21 = 0 and so have no width.
                    ASSERT_EQ(canvas.dark(x, y), m.dark(i, j)) << x << "," << y;
                }
            }
        }
    }
}

TEST(QrDraw, MeasuringAndRefusalsDrawNothing) {
    RasterCanvas canvas(200, 200);
    BarcodeContext ctx;
    ctx.canvas = &canvas;
    BarcodeDrawParams p{};
    p.height = 100;
    p.drawFlag = 0;
    // Measuring returns the side in modules, not the height of 100 asked for.
    EXPECT_EQ(DrawQR(ctx, p, "MEASURE ONLY"), 21);
    p.drawFlag = 1;
    EXPECT_EQ(DrawQR(ctx, p, ""), kBarcodeTooLong);
    p.qrVersion = 1;
    EXPECT_EQ(DrawQR(ctx, p, std::string(30, 'x').c_str()), kBarcodeTooLong);
    // One check covers all three calls: the counter rises on each fillRect, even for an empty
    // rectangle.
    EXPECT_EQ(canvas.rectCount(), 0);
}

TEST(QrDraw, NoOptionsMeansLevelLAndMaskZero) {
    // Starts at -1 so that a 0 afterwards must have been written by the encoder.
    int mask = -1;
    QrModuleMatrix withDefaults;
    ASSERT_EQ(EncodeQr("DEFAULTS", {0, 0, 0}, &withDefaults, &mask), 21);
    EXPECT_EQ(mask, 0);
    // Format information of L with mask 0: 111011111000100 read from bit 14 down.
    const int expected = 0x77C4;
    int word = 0;
    // Collects the format bits around the top left finder, column 8 downwards and then row 8
    // leftwards. Row 6 and column 6 are skipped because they carry the timing patterns.
    for (int k = 0; k <= 5; ++k) word |= withDefaults.dark(8, k) << k;
    word |= withDefaults.dark(8, 7) << 6;
    word |= withDefaults.dark(8, 8) << 7;
    word |= withDefaults.dark(7, 8) << 8;
    for (int k = 9; k < 15; ++k) word |= withDefaults.dark(14 - k, 8) << k;
    EXPECT_EQ(word, expected);
}

}  // namespace
}  // namespace rpt::barcode
