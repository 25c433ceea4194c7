// Every symbology printed through tbDrawBarcode, in the four rotations, at the shortest and a long
// data length, rendered by pdftoppm at 150 and 300 dpi and read back by zbarimg and ZXingReader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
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

    // Where each page's symbol lies, from one rendering of the top left 200 mm square of every page
    // at 50 dpi. The readers then get the symbol with a margin wider than any quiet zone instead of
    // the whole square: the same pixels of the symbol at a twentieth of the image.
    constexpr int kFindDpi = 50;
    const std::string findPrefix = (dir / "find").string();
    const std::string findSide = std::to_string(200 * kFindDpi * 10 / 254);
    EXPECT_TOOL_OK("pdftoppm -r " + std::to_string(kFindDpi) + " -x 0 -y 0 -W " + findSide + " -H " + findSide +
                   " -gray " + pdf + " " + findPrefix);
    struct Page {
        const Symbol* symbol;
        int rotation;
        InkBox box;  // pixels at kFindDpi
    };
    std::vector<Page> pages;
    for (const Symbol& s : all) {
        for (int rotation = 0; rotation < 4; ++rotation) {
            char number[32];
            std::snprintf(number, sizeof number, "-%02d.pgm", static_cast<int>(pages.size()) + 1);
            const InkBox box = inkBoxOfPgm(findPrefix + number);
            EXPECT_FALSE(box.empty()) << s.name << " rotation " << rotation << ": no ink on its page";
            pages.push_back({&s, rotation, box});
        }
    }

    // Each page and resolution is rendered and read on its own, so the reads run side by side.
    const auto readPage = [&](std::size_t index, int dpi) {
        const Page& p = pages[index];
        SCOPED_TRACE(std::string(p.symbol->name) + " rotation " + std::to_string(p.rotation) + " at " +
                     std::to_string(dpi) + " dpi");
        if (p.box.empty()) return;
        constexpr int kMarginMm = 10;
        const auto toDpi = [&](int findPixels) { return findPixels * dpi / kFindDpi; };
        const int margin = kMarginMm * dpi * 10 / 254;
        const int x = std::max(0, toDpi(p.box.left) - margin), y = std::max(0, toDpi(p.box.top) - margin);
        const int w = toDpi(p.box.right + 1) + margin - x, h = toDpi(p.box.bottom + 1) + margin - y;
        const std::string page = std::to_string(index + 1);
        const std::string png = (dir / ("p" + std::to_string(dpi) + "-" + page)).string();
        EXPECT_TOOL_OK("pdftoppm -r " + std::to_string(dpi) + " -f " + page + " -l " + page + " -x " +
                       std::to_string(x) + " -y " + std::to_string(y) + " -W " + std::to_string(w) + " -H " +
                       std::to_string(h) + " -gray -png -singlefile " + pdf + " " + png);
        expectBarcodeReads(png + ".png", p.symbol->zbar, p.symbol->zxingFormat, p.symbol->zxing);
    };
    std::vector<std::pair<std::size_t, int>> work;
    for (int dpi : {150, 300})
        for (std::size_t i = 0; i < pages.size(); ++i) work.emplace_back(i, dpi);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> readers;
    for (unsigned t = 0; t < std::max(2u, std::thread::hardware_concurrency()); ++t) {
        readers.emplace_back([&] {
            for (std::size_t i; (i = next++) < work.size();) readPage(work[i].first, work[i].second);
        });
    }
    for (std::thread& t : readers) t.join();
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
