// Fonts in a protected document: their strings and streams are encrypted like every other, so a
// reader with the password finds the same fonts and text as in an unprotected document.
#include <gtest/gtest.h>

#include <string>

#include "pdf/tbfont.h"
#include "pdf/tbpdflib.h"
#include "support/fonttest.h"
#include "support/pdftools.h"

using namespace rpt::pdf;
using namespace rpt::pdf::test;

namespace {

// Writes the same one-page document with or without a user password and checks that encryption
// leaves its fonts, text and rendering unchanged. The page pairs a Japanese face selected by file
// with a Latin face registered by name before the page starts. The test saves both variants, has
// qpdf decrypt the protected one, then compares the extracted text and the rendered pixels of the
// two.
std::string fontsDocument(const char* userPassword) {
    CTbPdfLib w;
    if (userPassword) w.set_Info(21, userPassword);
    // The directory goes in before the face, whose entry below names only a file.
    EXPECT_EQ(w.set_Info(30, "/usr/share/fonts/truetype/liberation/"), 0);
    EXPECT_EQ(w.set_Info(29, "Liberation Sans,LiberationSans-Regular.ttf"), 0);
    startOnePage(w, 595, 842);
    w.set_FillPattern(1);
    std::uint16_t failing = 0;
    EXPECT_EQ(w.fonts().set_PdfFont("IPAGothic", kIpaGothic, 120, 0, 0, 100, 0), 0);
    // One character in two Shift-JIS bytes, hence the length of 2.
    EXPECT_EQ(w.fonts().DrawPdfText(100, 200, 0, 0, "\x8a\xbf", 2, &failing), 0);  // 漢
    EXPECT_EQ(w.fonts().set_PdfFont("Liberation Sans", "", 120, 0, 0, 100, 0), 0);
    const std::string word = "Sealed";
    // One call per letter, at x = 100, 130, up to 250.
    for (std::size_t i = 0; i < word.size(); ++i)
        EXPECT_EQ(w.fonts().DrawPdfText(int(100 + 30 * i), 300, 0, 0, word.c_str() + i, 1, &failing), 0);
    finish(w);
    return documentBytes(w);
}

// A failing command is reported without stopping the test, and its output is still returned.
std::string run_(const std::string& command) {
    std::string out;
    EXPECT_EQ(run(command, &out), 0) << command << "\n" << out;
    return out;
}

}  // namespace

TEST(PdfFontsEncrypted, ProtectedDocumentReadsLikeThePlainOne) {
    requireTool("qpdf");
    requireTool("pdftotext");
    requireTool("pdffonts");
    const std::string dir = scratchDir();
    writeFile(dir + "/plain.pdf", fontsDocument(nullptr));
    writeFile(dir + "/sealed.pdf", fontsDocument("secret"));
    run_("qpdf --check --password=secret " + dir + "/sealed.pdf");
    // The tools below read this decrypted copy, so they need no password.
    run_("qpdf --password=secret --decrypt " + dir + "/sealed.pdf " + dir + "/opened.pdf");
    const std::string plainText = run_("pdftotext -enc UTF-8 " + dir + "/plain.pdf -");
    const std::string openedText = run_("pdftotext -enc UTF-8 " + dir + "/opened.pdf -");
    EXPECT_EQ(openedText, plainText);
    EXPECT_NE(openedText.find("漢"), std::string::npos) << openedText;
    // Letters are sought singly because their wide spacing may split the word in the extracted
    // text.
    for (char c : std::string("Sealed")) EXPECT_NE(openedText.find(c), std::string::npos) << c << openedText;
    // The decrypted font program is the same TrueType subset the plain document embeds.
    const std::string fonts = run_("pdffonts " + dir + "/opened.pdf");
    EXPECT_NE(fonts.find("IPAGothic"), std::string::npos) << fonts;
    // A substring search, since an embedded subset's name starts with a tag.
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    const std::string plainPng = dir + "/plain", openedPng = dir + "/opened";
    // With -singlefile no page number is added, so the output is plain.pgm.
    run_("pdftoppm -r 72 -gray -singlefile " + dir + "/plain.pdf " + plainPng);
    run_("pdftoppm -r 72 -gray -singlefile " + dir + "/opened.pdf " + openedPng);
    EXPECT_EQ(readFile(plainPng + ".pgm"), readFile(openedPng + ".pgm"));
}
