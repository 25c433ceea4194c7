// Micro QR: version choice, capacities and the drawn symbols as ZXingReader decodes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barcode/qr.h"
#include "twod_render.h"

namespace rpt::barcode {
namespace {

using testing::QrCase;

TEST(MicroQrDecode, TableDecodes) {
    const std::string dir = testing::TestDirectory("microqr_table");
    // The numbers after the text are level, version and mask, in the order the next test fills
    // them. Version 0 leaves the choice to the encoder, and mask 8 asks for the automatic mask.
    const std::vector<QrCase> cases = {
        {"12345", 0, 0, 8, 0},                    // M1, exactly full
        {"123456", 0, 0, 8, 1},                   // M2
        {"AB12", 1, 0, 8, 2},                     // M2-M
        {"ab", 0, 0, 8, 3},                       // M3
        {"\x8a\xbf\x8e\x9a", 0, 0, 8, 0},         // kanji, M3
        {"MICRO QR 1234", 1, 4, 8, 0},            // M4-M
        {"QLEVEL", 2, 0, 8, 1},                   // M4-Q
        {"ab12345CD", 0, 4, 2, 2},
        {"12345678901234567890123456789012345", 0, 0, 8, 0},  // 35 digits fill M4-L
        {"1", 0, 3, 1, 3},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("case " + std::to_string(k) + " " + cases[k].data);
        const auto r = testing::RenderQrSymbol(dir, "case" + std::to_string(k), cases[k], true);
        // A refused symbol ends the whole test here, so the reader never runs on a picture that
        // was not drawn.
        ASSERT_GT(r.result, 0);
        EXPECT_EQ(testing::ZxingDecode(r.path, "MicroQRCode"), cases[k].data);
    }
}

TEST(MicroQrDecode, EveryVersionLevelAndMask) {
    const std::string dir = testing::TestDirectory("microqr_masks");
    struct VersionLevel {
        int version, level;
    };
    // M1 has a single level, M2 and M3 have two and M4 has three. With five mask settings that
    // makes 40 symbols. "123" fits each of them, since even M1 holds five digits.
    const std::vector<VersionLevel> combos = {{1, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}, {4, 1}, {4, 2}};
    for (const auto& vl : combos) {
        for (int mask : {0, 1, 2, 3, 8}) {
            const QrCase c{"123", vl.level, vl.version, mask, 0};
            SCOPED_TRACE("M" + std::to_string(vl.version) + " level " + std::to_string(vl.level) + " mask " +
                         std::to_string(mask));
            const auto r = testing::RenderQrSymbol(dir, "m", c, true);
            // The side grows by two modules per version, from 11 for M1 to 17 for M4.
            ASSERT_EQ(r.result, 2 * vl.version + 9);
            EXPECT_EQ(testing::ZxingDecode(r.path, "MicroQRCode"), c.data);
        }
    }
}

TEST(MicroQrPlan, VersionChoice) {
    struct Case {
        std::string text;
        int level, version;
        int expectVersion;  // negative: refused
        int expectBits;
    };
    // The expected bits are mode indicator, character count and data. M1 has no mode indicator, so
    // "12345" takes 3 + 17 = 20 bits, while "123456" takes 1 + 4 + 20 = 25 in M2.
    const std::vector<Case> cases = {
        {"12345", 0, 0, 1, 20},
        {"123456", 0, 0, 2, 25},
        {"AB", 0, 0, 2, 1 + 3 + 11},
        {"ab", 0, 0, 3, 2 + 4 + 16},
        {"1", 2, 0, 4, 3 + 6 + 4},
        {"1", 1, 1, kBarcodeTooLong, 0},
        {"ab", 0, 2, kBarcodeTooLong, 0},    // no bytes below M3
        {"123456", 0, 1, kBarcodeTooLong, 0},
        {"12345", 0, 3, 3, 2 + 5 + 17},       // a larger requested version is kept
        {std::string(35, '9'), 0, 0, 4, 3 + 6 + 11 * 10 + 7},
        {std::string(36, '9'), 0, 0, kBarcodeTooLong, 0},
        {std::string(15, 'a'), 0, 0, 4, 3 + 5 + 120},
        {std::string(16, 'a'), 0, 0, kBarcodeTooLong, 0},
        {"", 0, 0, kBarcodeTooLong, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " level " + std::to_string(c.level) + " version " + std::to_string(c.version));
        // Starting at -1 makes an output that was never written fail the comparison below, which
        // runs only for accepted texts.
        int bits = -1;
        EXPECT_EQ(MicroQrPlanVersion(c.text, {c.level, c.version, 0}, &bits), c.expectVersion);
        if (c.expectVersion > 0) { EXPECT_EQ(bits, c.expectBits); }
    }
    // A text whose class changes more often than the run table holds cannot be encoded.
    EXPECT_EQ(MicroQrPlanVersion("1a1a1a1a1a1a1a1a1", {0, 0, 0}), kBarcodeTooLong);
}

TEST(MicroQrDraw, MeasuringDrawsNothingAndReturnsTheSide) {
    testing::RasterCanvas canvas(100, 100);
    BarcodeContext ctx;
    ctx.canvas = &canvas;
    BarcodeDrawParams p{};
    p.height = 60;
    // The zeroed parameters leave drawFlag at 0, so this call only measures: six digits need M2,
    // whose side is 2 * 2 + 9 = 13.
    EXPECT_EQ(DrawMicroQR(ctx, p, "123456"), 13);
    EXPECT_EQ(canvas.rectCount(), 0);
    p.drawFlag = 1;
    EXPECT_EQ(DrawMicroQR(ctx, p, std::string(36, '1').c_str()), kBarcodeTooLong);
    // The count must be checked before the next call, because that one does draw on the same
    // canvas.
    EXPECT_EQ(canvas.rectCount(), 0);
    EXPECT_EQ(DrawMicroQR(ctx, p, "123456"), 13);
    EXPECT_GT(canvas.rectCount(), 0);
}

TEST(MicroQrMask, AutomaticChoiceTakesTheHighestEdgeScore) {
    const std::string text = "MQR4";
    int chosen = -1;
    QrModuleMatrix automatic;
    ASSERT_EQ(EncodeMicroQr(text, {0, 4, 8}, &automatic, &chosen), 17);
    int best = -1, bestMask = -1;
    for (int mask = 0; mask < 4; ++mask) {
        QrModuleMatrix m;
        ASSERT_EQ(EncodeMicroQr(text, {0, 4, mask}, &m), 17);
        // The edge score counts dark modules in the rightmost column and bottom row.
        int right = 0, bottom = 0;
        // Index 0 is skipped because the timing patterns along the top row and left column end
        // there, and no mask changes them.
        for (int k = 1; k < 17; ++k) {
            right += m.dark(16, k);
            bottom += m.dark(k, 16);
        }
        // The smaller sum carries the weight: sums of 5 and 9 score 16 * 5 + 9 = 89.
        const int score = 16 * std::min(right, bottom) + std::max(right, bottom);
        // The strict comparison keeps the lowest mask on a tie, so the encoder has to settle ties
        // the same way.
        if (score > best) {
            best = score;
            bestMask = mask;
        }
    }
    EXPECT_EQ(chosen, bestMask);
}

}  // namespace
}  // namespace rpt::barcode
