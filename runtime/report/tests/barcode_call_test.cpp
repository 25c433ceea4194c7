// tbDrawBarcode through the C interface: the symbols on the printed page decode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/fileio.h"
#include "form_builder.h"
#include "rptc.h"
#include "tool_check.h"

using namespace rpt::model;
namespace fs = std::filesystem;

// Prints one page of barcodes into a PDF under a per-process temporary folder, then reads it back
// with external tools. A blank one-page form is saved first, since the job needs a form and a
// started document before it draws. Accepted and refused calls share that page, and the checks on
// the file come after tbClose.
TEST(BarcodeCall, PrintedSymbolsDecode) {
    const fs::path dir = fs::temp_directory_path() / ("rptbc_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string form = (dir / "blank.tfm").string(), pdf = (dir / "codes.pdf").string();
    FormBuilder b;
    b.addPage("blank");
    ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));

    const int job = tbCreate(9, 0, pdf.c_str(), nullptr);
    char out[200] = "unchanged";
    // The same data is accepted once the form is set and the document started; at this point the
    // call returns -32.
    EXPECT_EQ(tbDrawBarcode(job, 1000, 1000, 1500, "", 0, 1, 0, 0, "490123456789", out), -32);
    ASSERT_EQ(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), 0);
    ASSERT_EQ(tbStartDoc(job, "codes"), 0);
    EXPECT_EQ(tbDrawBarcode(job, 2000, 2000, 1500, "", 0, 1, 0, 0, "490123456789", out), 0);
    // The thirteenth digit is computed: 24 + 3 * 34 = 126, and 4 more reaches 130.
    EXPECT_STREQ(out, "4901234567894");
    // Code 128 symbol values, not text: 104 starts set B, then 33, 34, 35 stand for A, B, C.
    EXPECT_EQ(tbDrawBarcode(job, 2000, 6000, 1500, "", 0, 7, 1, 0, "104,33,34,35", out), 0);
    EXPECT_EQ(tbDrawBarcode(job, 2000, 10000, 3000, "2,0,0", 0, 11, 0, 0, "https://example.org/invoice/42", out), 0);
    EXPECT_EQ(tbDrawBarcode(job, 2000, 16000, 1500, "2,0,0,30", 0, 13, 0, 0, "PDF417 INVOICE 42", out), 0);
    EXPECT_EQ(tbDrawBarcode(job, -1, 0, 1500, "", 0, 1, 0, 0, "490123456789", out), -2);
    EXPECT_EQ(tbDrawBarcode(job, 0, 0, 1500, "", 0, 1, 0, 0, "49012345678A", out), -65);
    EXPECT_EQ(tbDrawBarcode(0, 0, 0, 1500, "", 0, 1, 0, 0, "1", out), -3);
    tbEndPage(job);
    tbEndDoc(job);
    ASSERT_EQ(tbClose(job), 0);
    EXPECT_PDF_VALID(pdf);
    // Bars and modules are filled, never outlined: an outline draws every bar wider than it is.
    std::string page = toolOutput("qpdf --qdf --object-streams=disable " + pdf + " -");
    // Without carriage returns the patterns below need to match only plain newlines.
    std::erase(page, '\r');
    EXPECT_NE(page.find(" re\nf\n"), std::string::npos);
    EXPECT_EQ(page.find(" re\nB\n"), std::string::npos);
    const std::string png = (dir / "codes").string();
    // With -singlefile no page number is appended, so the picture is exactly png plus ".png".
    EXPECT_TOOL_OK("pdftoppm -r 300 -gray -png -singlefile " + pdf + " " + png);
    const std::string zbar = toolOutput("zbarimg --quiet " + png + ".png");
    EXPECT_NE(zbar.find("EAN-13:4901234567894"), std::string::npos) << zbar;
    EXPECT_NE(zbar.find("QR-Code:https://example.org/invoice/42"), std::string::npos) << zbar;
    const std::string zxing = toolOutput("ZXingReader -fast " + png + ".png");
    EXPECT_NE(zxing.find("PDF417 INVOICE 42"), std::string::npos) << zxing;
    // The PDF417 symbol is a picture of the document, named after the job's picture counter.
    EXPECT_NE(toolOutput("pdfimages -list " + pdf).find("image"), std::string::npos);
    // A failed ASSERT returns earlier and leaves the folder behind; a failed EXPECT does not.
    fs::remove_all(dir);
}
