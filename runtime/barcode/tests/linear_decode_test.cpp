// Every linear symbology drawn on a PDF page, rendered by pdftoppm and read back by two
// independent readers, in all four rotations.
#include <gtest/gtest.h>

#include <barcode/barcode.h>

#include "support/page_render.h"

#include <filesystem>

namespace rpt::barcode {
namespace {

using page_testing::RecordingCanvas;

struct DecodeCase {
    const char* name;
    int type;
    const char* data;
    int checkDigit;
    const char* handedBack;   // the text the call returns
    const char* zbar;         // zbarimg's "SYMBOLOGY:data" (UPC-E as its EAN-13 expansion); nullptr
                              // where zbarimg reads no such symbol (UPC-E of number system 1)
    const char* zxingFormat;
    const char* zxing;        // ZXingReader's text (Codabar without start and stop)
    const char* options = "";  // bar and space widths in 0.01 mm; empty: the defaults
};

// Check-digit cases: computed digits for EAN/UPC, the optional check characters of Code39 and
// Code128 (readers verify them), ITF completed to an even length.
const DecodeCase kCases[] = {
    {"Ean13", kEan13, "490123456789", 0, "4901234567894", "EAN-13:4901234567894", "EAN-13", "4901234567894"},
    {"Ean13Given", kEan13, "9780201379624", 0, "9780201379624", "EAN-13:9780201379624", "EAN-13", "9780201379624"},
    {"Ean8", kEan8, "9638507", 0, "96385074", "EAN-8:96385074", "EAN-8", "96385074"},
    {"UpcA", kUpc, "03600029145", 0, "036000291452", "EAN-13:0036000291452", "UPC-A", "036000291452"},
    {"UpcE", kUpc, "0123456", 0, "01234565", "EAN-13:0012345000065", "UPC-E", "01234565"},
    {"UpcESystem1", kUpc, "1234567", 0, "12345670", nullptr, "UPC-E", "12345670"},
    {"UpcELowD6", kUpc, "0654321", 0, "06543217", "EAN-13:0065100004327", "UPC-E", "06543217"},
    {"Code39", kCode39, "CODE-39 $/+%.", 0, "*CODE-39 $/+%.*", "CODE-39:CODE-39 $/+%.", "Code39", "CODE-39 $/+%."},
    {"Code39Check", kCode39, "A1", 1, "*A1B*", "CODE-39:A1B", "Code39", "A1B"},
    {"Code39Digits", kCode39, "0123456789KLMNOPQRSTUVWXYZ", 0, "*0123456789KLMNOPQRSTUVWXYZ*",
     "CODE-39:0123456789KLMNOPQRSTUVWXYZ", "Code39", "0123456789KLMNOPQRSTUVWXYZ"},
    {"Nw7", kNw7, "A0123456789B", 0, "A0123456789B", "Codabar:A0123456789B", "Codabar", "0123456789"},
    {"Nw7Symbols", kNw7, "C-$:/.+D", 0, "C-$:/.+D", "Codabar:C-$:/.+D", "Codabar", "-$:/.+"},
    {"Nw7Check", kNw7, "A12B", 1, "A12:B", "Codabar:A12:B", "Codabar", "12:"},
    {"ItfOdd", kItf, "12345", 0, "123457", "I2/5:123457", "ITF", "123457"},
    {"ItfEven", kItf, "00112233445566778899", 1, "00112233445566778899", "I2/5:00112233445566778899", "ITF",
     "00112233445566778899"},
    // Start B "Code128!" ; start C with digit pairs; start A with control values and a shift.
    {"Code128B", kCode128, "104,35,79,68,69,17,18,24,1", 1, "13", "CODE-128:Code128!", "Code128", "Code128!"},
    {"Code128C", kCode128, "105,12,34,56,78,90,0,99", 1, "57", "CODE-128:12345678900099", "Code128",
     "12345678900099"},
    // The designer's default widths, which do not fall on whole device units.
    {"Ean13DesignerWidths", kEan13, "490123456789", 0, "4901234567894", "EAN-13:4901234567894", "EAN-13",
     "4901234567894", "33,66,99,132,33,66,99,132"},
    {"UpcEDesignerWidths", kUpc, "0123456", 0, "01234565", "EAN-13:0012345000065", "UPC-E", "01234565",
     "33,66,99,132,33,66,99,132"},
    {"Code128DesignerWidths", kCode128, "104,35,79,68,69,17,18,24,1", 1, "13", "CODE-128:Code128!", "Code128",
     "Code128!", "33,66,99,132,33,66,99,132"},
};

class LinearDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(LinearDecode, ReadersDecodeEveryRotation) {
    const DecodeCase& c = GetParam();
    for (int rotation = 0; rotation < 4; ++rotation) {
        SCOPED_TRACE(rotation);
        RecordingCanvas canvas;
        BarcodeContext ctx;
        ctx.canvas = &canvas;
        std::string text;
        int width = 0;
        int result = zevDrawBarcode(&ctx, 1000, 1000, 1500, c.options, 0, c.type, c.checkDigit, rotation, c.data, &text,
                                    &width, 1);
        ASSERT_GT(result, 0);
        EXPECT_EQ(text, c.handedBack);
        EXPECT_EQ(width, result * 1440 / 144);
        std::string dir = page_testing::scratchDirectory(c.name);
        std::string png = page_testing::renderPage(canvas.rects, dir, "r" + std::to_string(rotation));
        if (c.zbar) { EXPECT_EQ(page_testing::zbarRead(png), c.zbar); }
        EXPECT_EQ(page_testing::zxingRead(png, c.zxingFormat), c.zxing);
        if (!HasFailure()) std::filesystem::remove_all(dir);   // kept for inspection otherwise
    }
}

INSTANTIATE_TEST_SUITE_P(Symbologies, LinearDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rpt::barcode
