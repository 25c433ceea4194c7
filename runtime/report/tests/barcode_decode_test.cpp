// Every symbology printed through tbDrawBarcode, in the four rotations, at the shortest and a long
// data length, rendered by pdftoppm at 150 and 300 dpi and read back by zbarimg and ZXingReader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "form_builder.h"
#include "rptc.h"
#include "barcode_read.h"
#include "tool_check.h"

using namespace rpt::model;
namespace fs = std::filesystem;

namespace {

struct Symbol {
    const char* name;
    int type;
    const char* options;
    int height;         // 0.01 mm; the symbol's size for QR Code and Micro QR
    int checkDigit;
    std::string data;
    std::string zbar;   // zbarimg's "SYMBOLOGY:text"; empty where zbarimg reads no such symbol
    const char* zxingFormat;  // nullptr: zbarimg alone reads it
    std::string zxing;        // ZXingReader's text
};

std::string digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + (i * 7 + 3) % 10);
    return s;
}

const std::string kLongQr = [] {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "INVOICE-2026-" + std::to_string(1000 + i) + "/";
    return s;
}();

std::vector<Symbol> symbols() {
    const char* designer = "33,66,99,132,33,66,99,132";
    // zbarimg reads the linear codes and QR Code; ZXingReader reads Micro QR and PDF417, which
    // zbarimg does not know, and UPC-E of number system 1, which zbarimg refuses. QR Code version 40
    // is 100 mm wide, so that a module spans more than three pixels at 150 dpi.
    return {
        {"Ean13", 1, "", 1500, 0, "490123456789", "EAN-13:4901234567894", nullptr, ""},
        {"Ean13Designer", 1, designer, 1500, 0, "490123456789", "EAN-13:4901234567894", nullptr, ""},
        {"Ean8", 2, "", 1500, 0, "9638507", "EAN-8:96385074", nullptr, ""},
        {"UpcA", 9, "", 1500, 0, "03600029145", "EAN-13:0036000291452", nullptr, ""},
        {"UpcE", 9, "", 1500, 0, "0123456", "EAN-13:0012345000065", nullptr, ""},
        {"UpcESystem1", 9, "", 1500, 0, "1234567", "", "UPC-E", "12345670"},
        {"Code39Short", 3, "", 1500, 0, "A", "CODE-39:A", nullptr, ""},
        {"Code39Long", 3, "", 1500, 0, "INVOICE-2026-0001", "CODE-39:INVOICE-2026-0001", nullptr, ""},
        {"Code39Designer", 3, designer, 1500, 1, "A1", "CODE-39:A1B", nullptr, ""},
        {"Nw7", 4, "", 1500, 0, "A0123456789B", "Codabar:A0123456789B", nullptr, ""},
        {"ItfShort", 5, "", 1500, 0, "12", "I2/5:12", nullptr, ""},
        {"ItfLong", 5, "", 1500, 0, digits(30), "I2/5:" + digits(30), nullptr, ""},
        {"Code128Short", 7, "", 1500, 1, "104,33", "CODE-128:A", nullptr, ""},
        {"Code128Long", 7, "", 1500, 1, "105,12,34,56,78,90,12,34,56,78,90", "CODE-128:12345678901234567890",
         nullptr, ""},
        {"Code128Designer", 7, designer, 1500, 1, "104,35,79,68,69", "CODE-128:Code", nullptr, ""},
        {"QrShort", 11, "2,0,0", 2500, 0, "1", "QR-Code:1", nullptr, ""},
        {"QrVersion40", 11, "0,40,0", 10000, 0, kLongQr, "QR-Code:" + kLongQr, nullptr, ""},
        {"MicroQr", 12, "0,0,8", 1500, 0, "12345", "", "MicroQRCode", "12345"},
        {"Pdf417", 13, "2,0,0,30", 1500, 0, "PDF417 INVOICE 42", "", "PDF417", "PDF417 INVOICE 42"},
    };
}

TEST(BarcodeDecode, EverySymbologyReadsInEveryRotationAt150And300Dpi) {
    const fs::path dir = fs::temp_directory_path() / ("rptbcd_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string form = (dir / "blank.tfm").string(), pdf = (dir / "codes.pdf").string();
    FormBuilder b;
    b.addPage("blank");
    ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));

    // One page per symbol and rotation, so that each reading names one symbol.
    const std::vector<Symbol> all = symbols();
    const int job = tbCreate(9, 0, pdf.c_str(), nullptr);
    ASSERT_GT(job, 0);
    ASSERT_EQ(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), 0);
    ASSERT_EQ(tbStartDoc(job, "codes"), 0);
    for (const Symbol& s : all) {
        for (int rotation = 0; rotation < 4; ++rotation) {
            char out[200] = "";
            EXPECT_EQ(tbDrawBarcode(job, 3000, 3000, s.height, s.options, 0, s.type, s.checkDigit, rotation,
                                    s.data.c_str(), out),
                      0)
                << s.name << " rotation " << rotation;
            ASSERT_EQ(tbEndPage(job), 0);
        }
    }
    ASSERT_EQ(tbEndDoc(job), 0);
    ASSERT_EQ(tbClose(job), 0);
    EXPECT_TOOL_OK("qpdf --check " + pdf);

    for (int dpi : {150, 300}) {
        // The top left 200 mm square, which holds the symbol in every rotation.
        const std::string prefix = (dir / ("p" + std::to_string(dpi))).string();
        const std::string side = std::to_string(200 * dpi * 10 / 254);
        EXPECT_TOOL_OK("pdftoppm -r " + std::to_string(dpi) + " -x 0 -y 0 -W " + side + " -H " + side +
                       " -gray -png " + pdf + " " + prefix);
        int page = 0;
        for (const Symbol& s : all) {
            for (int rotation = 0; rotation < 4; ++rotation) {
                ++page;
                SCOPED_TRACE(std::string(s.name) + " rotation " + std::to_string(rotation) + " at " +
                             std::to_string(dpi) + " dpi");
                char number[32];
                std::snprintf(number, sizeof number, "-%02d.png", page);
                const std::string png = prefix + number;
                expectBarcodeReads(png, s.zbar, s.zxingFormat, s.zxing);
            }
        }
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
