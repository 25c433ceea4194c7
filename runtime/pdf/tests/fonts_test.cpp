// Font resources and character drawing of the writer, checked with poppler, qpdf and fontTools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/tbfont.h"
#include "pdf/tbpdflib.h"
#include "support/fonttest.h"
#include "support/pdftools.h"

using namespace rpt::pdf;
using namespace rpt::pdf::test;

namespace {

const char* kIpaMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

// pdffonts rows as "name type... encoding emb" with the columns joined by single blanks.
std::vector<std::string> pdffontsRows(const std::string& pdf) {
    requireTool("pdffonts");
    std::string out;
    EXPECT_EQ(run("pdffonts '" + pdf + "'", &out), 0) << out;
    std::vector<std::string> rows;
    std::istringstream in(out);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (n++ < 2) continue;  // header and rule
        std::istringstream cols(line);
        std::string word, row;
        while (cols >> word) row += (row.empty() ? "" : " ") + word;
        rows.push_back(row);
    }
    return rows;
}

bool hasRowStarting(const std::vector<std::string>& rows, const std::string& prefix) {
    for (const auto& r : rows)
        if (r.rfind(prefix, 0) == 0) return true;
    return false;
}

std::string saved(CTbPdfLib& w, const std::string& name) {
    std::string path = scratchDir() + "/" + name;
    writeFile(path, documentBytes(w));
    std::string check;
    EXPECT_EQ(qpdfCheck(path, &check), 0) << check;
    return path;
}

std::string pdftotext(const std::string& pdf) {
    requireTool("pdftotext");
    std::string out;
    EXPECT_EQ(run("pdftotext -enc UTF-8 '" + pdf + "' -", &out), 0) << out;
    return out;
}

int drawSjis(CTbPdfLib& w, int x, int y, const std::string& ch, std::uint16_t* failing = nullptr) {
    std::uint16_t dummy = 0;
    return w.fonts().DrawPdfText(x, y, 0, 0, ch.data(), int(ch.size()), failing ? failing : &dummy);
}

int drawUnit(CTbPdfLib& w, int x, int y, char16_t u, std::uint16_t* failing = nullptr) {
    std::uint16_t dummy = 0;
    return w.fonts().DrawPdfTextW(x, y, &u, 1, failing ? failing : &dummy);
}

// Every embedded font program opens in fontTools with matching checksums and consistent
// glyph counts.
const char* kProgramCheck = R"PY(
import sys
from fontTools.ttLib import TTFont
for p in sys.argv[1:]:
    f = TTFont(p, checkChecksums=2)
    for t in list(f.keys()):
        if t != 'GlyphOrder': f[t]
    n = f['maxp'].numGlyphs
    assert len(f.getGlyphOrder()) == n == len(f['hmtx'].metrics) == len(f['loca']) - 1, p
    assert f['hhea'].numberOfHMetrics == n, p
print('OK')
)PY";

TEST(PdfFonts, StandardCidAndEmbeddedFontsInOneDocument) {
    CTbPdfLib w;
    // Registered before the document: completed by the document start.
    ASSERT_EQ(w.set_Info(30, "/usr/share/fonts/truetype/liberation/"), 0);
    ASSERT_EQ(w.set_Info(29, "Liberation Sans,LiberationSans-Regular.ttf"), 0);
    ASSERT_EQ(w.set_Info(29, "Liberation Sans,LiberationSans-Regular.ttf"), 0);  // once only
    EXPECT_EQ(w.set_Info(29, "No comma here"), -1);
    EXPECT_EQ(w.set_Info(29, "Nobody,LiberationSans-Regular.ttf"), -1);
    startOnePage(w, 595, 842);
    EXPECT_EQ(w.fonts().embeddedFaceCount(), 1);
    // Registered during the document: made at once.
    ASSERT_EQ(w.fonts().put_EmbedFont("IPAMincho", kIpaMincho, nullptr), 0);
    w.set_FillPattern(1);

    EXPECT_EQ(w.fonts().set_PdfFont("Courier-Bold", "", 120, 0, 0, 100, 0), 0);
    drawSjis(w, 100, 100, "C");
    EXPECT_EQ(w.fonts().set_PdfFont("Symbol", "", 120, 0, 0, 100, 0), 0);
    drawSjis(w, 160, 100, "a");
    EXPECT_EQ(w.fonts().set_PdfFont("IPAGothic", kIpaGothic, 120, 0, 0, 100, 0), 0);
    EXPECT_EQ(drawSjis(w, 100, 200, "\x8a\xbf"), 0);  // 漢 in Shift-JIS
    EXPECT_EQ(drawUnit(w, 140, 200, u'\u5B57'), 0);   // 字 through the UTF-16 form
    EXPECT_EQ(w.fonts().set_PdfFont("@IPAGothic", kIpaGothic, 120, 0, 0, 100, 270), 0);
    EXPECT_EQ(drawSjis(w, 300, 200, "\x8f\x63"), 0);  // 縦
    EXPECT_EQ(w.fonts().set_PdfFont("Liberation Sans", "", 120, 0, 0, 100, 0), 0);
    EXPECT_EQ(w.fonts().get_FontEmbedFlag(), 1);
    const std::string word = "Embedded";
    for (std::size_t i = 0; i < word.size(); ++i) drawSjis(w, int(100 + 30 * i), 300, word.substr(i, 1));
    EXPECT_EQ(w.fonts().set_PdfFont("IPAMincho", kIpaMincho, 120, 0, 0, 100, 0), 0);
    EXPECT_EQ(drawUnit(w, 100, 400, u'\u660E'), 0);  // 明
    finish(w);
    std::string pdf = saved(w, "fonts.pdf");

    auto rows = pdffontsRows(pdf);
    EXPECT_TRUE(hasRowStarting(rows, "Courier-Bold Type 1 WinAnsi no")) << ::testing::PrintToString(rows);
    EXPECT_TRUE(hasRowStarting(rows, "Symbol Type 1 Symbol no")) << ::testing::PrintToString(rows);
    EXPECT_TRUE(hasRowStarting(rows, "IPAGothic CID TrueType 90ms-RKSJ-H no")) << ::testing::PrintToString(rows);
    EXPECT_TRUE(hasRowStarting(rows, "IPAGothic CID TrueType UniJIS-UCS2-H no")) << ::testing::PrintToString(rows);
    EXPECT_TRUE(hasRowStarting(rows, "IPAGothic CID TrueType 90ms-RKSJ-V no")) << ::testing::PrintToString(rows);
    // Embedded faces are subsets, named apart by their tags.
    const auto taggedSubset = [&rows](const std::string& face) {
        const std::regex row("([A-Z]{6})\\+" + face + " TrueType WinAnsi yes yes yes .*");
        std::smatch m;
        for (const std::string& r : rows)
            if (std::regex_match(r, m, row)) return m[1].str();
        return std::string();
    };
    const std::string sansTag = taggedSubset("LiberationSans"), minchoTag = taggedSubset("IPAMincho");
    EXPECT_FALSE(sansTag.empty()) << ::testing::PrintToString(rows);
    EXPECT_FALSE(minchoTag.empty()) << ::testing::PrintToString(rows);
    EXPECT_NE(sansTag, minchoTag);

    std::string text = pdftotext(pdf);
    for (const char* want : {"漢", "字", "縦", "明"}) EXPECT_NE(text.find(want), std::string::npos) << want << text;
    for (char c : std::string("Embedded")) EXPECT_NE(text.find(c), std::string::npos) << c << text;

    std::vector<std::string> programs;
    for (int f = 0; f < w.fonts().embeddedFaceCount(); ++f) {
        auto& face = w.fonts().embeddedFace(f);
        for (int i = 0; i < face.get_FontEmbedCount(); ++i) {
            std::string path = scratchDir() + "/program.ttf";
            writeFile(path, streamOf(pdf, face.get_ObjNo(i) + 3));
            programs.push_back(path);
        }
    }
    ASSERT_EQ(programs.size(), 2u);
    int rc = 0;
    std::string out = runPython(kProgramCheck, programs, rc);
    EXPECT_EQ(out, "OK\n");
}

TEST(PdfFonts, UnreadableFacesFallBackToHelveticaAndReportIt) {
    std::string dir = rpt::pdf::test::scratchDir("otto");
    std::vector<std::uint8_t> otto = readBytes(kLiberationSans);
    otto[0] = 'O', otto[1] = 'T', otto[2] = 'T', otto[3] = 'O';
    writeBytes(dir + "/otto.ttf", otto);
    struct {
        const char* face;
        std::string file;
    } cases[] = {{"Missing Face", "/nonexistent/font.ttf"}, {"Liberation Sans", dir + "/otto.ttf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CTbPdfLib w;
        startOnePage(w, 595, 842);
        EXPECT_EQ(w.fonts().set_PdfFont(c.face, c.file.c_str(), 100, 0, 0, 100, 0), -1);
        EXPECT_EQ(w.currentFontName, "Helvetica");
        // Helvetica cannot carry UTF-16 text: the unit is refused and reported.
        std::uint16_t failing = 0;
        EXPECT_EQ(drawUnit(w, 10, 10, u'\u3042', &failing), -1);
        EXPECT_EQ(failing, 0x3042);
        finish(w);
        std::string pdf = saved(w, "fallback.pdf");
        auto rows = pdffontsRows(pdf);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(hasRowStarting(rows, "Helvetica Type 1 WinAnsi no")) << rows[0];
    }
}

// A face registered for embedding after its name was selected (the job registers faces as it
// meets them) is not yet in the content stream: its first character, Shift-JIS or UTF-16,
// selects the subset that holds it, and that subset is what the viewer reads.
TEST(PdfText, AFaceRegisteredAfterItsNameWasSelectedIsSelectedByItsFirstCharacter) {
    for (bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16);
        CTbPdfLib w;
        startOnePage(w, 595, 842);
        w.set_FillPattern(1);
        ASSERT_EQ(w.fonts().set_PdfFont("IPAGothic", kIpaGothic, 120, 0, 0, 100, 0), 0);   // the CID font
        ASSERT_EQ(w.fonts().put_EmbedFont("IPAGothic", kIpaGothic, nullptr), 0);
        const std::size_t from = w.content().size();
        if (utf16) drawUnit(w, 100, 100, u'A');
        else drawSjis(w, 100, 100, "A");
        const int subset = w.fonts().embeddedFace(0).get_ObjNo(0);
        EXPECT_NE(w.content().find("/F" + std::to_string(subset) + " ", from), std::string::npos) << w.content().substr(from);
        finish(w);
        const std::string pdf = saved(w, "registered_late.pdf");
        EXPECT_NE(pdftotext(pdf).find('A'), std::string::npos);
        const auto rows = pdffontsRows(pdf);
        bool embedded = false;
        for (const auto& r : rows) embedded |= r.find(" yes yes yes ") != std::string::npos;
        EXPECT_TRUE(embedded) << ::testing::PrintToString(rows);
    }
}

// A writer reused for a second document registers there again the faces registered in the first
// (a caller that registered a face never asks again): the second document's text draws with the
// face, as a face of that document, and the document embeds it.
TEST(PdfText, ASecondDocumentRegistersAgainTheFacesOfTheFirst) {
    CTbPdfLib w;
    startOnePage(w, 595, 842);
    w.set_FillPattern(1);
    ASSERT_EQ(w.fonts().put_EmbedFont("IPAGothic", kIpaGothic, nullptr), 0);
    ASSERT_EQ(w.fonts().set_PdfFont("IPAGothic", kIpaGothic, 120, 0, 0, 100, 0), 0);
    EXPECT_EQ(drawUnit(w, 100, 100, u'A'), 0);
    EXPECT_NE(w.fonts().selectedFace(), nullptr);
    finish(w);
    startOnePage(w, 595, 842);
    w.set_FillPattern(1);
    const std::size_t from = w.content().size();
    ASSERT_EQ(w.fonts().set_PdfFont("IPAGothic", kIpaGothic, 140, 0, 0, 100, 0), 0);
    EXPECT_EQ(drawUnit(w, 100, 100, u'B'), 0);
    ASSERT_NE(w.fonts().selectedFace(), nullptr);
    const int subset = w.fonts().embeddedFace(0).get_ObjNo(0);
    EXPECT_NE(w.content().find("/F" + std::to_string(subset) + " ", from), std::string::npos) << w.content().substr(from);
    finish(w);
    const std::string pdf = saved(w, "second_document.pdf");
    EXPECT_EQ(pdftotext(pdf).find('B'), 0u);
    const auto rows = pdffontsRows(pdf);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("IPAGothic TrueType WinAnsi yes yes yes"), std::string::npos) << rows[0];
}

TEST(PdfText, TextMatrixBaselineScaleAndSlant) {
    CTbPdfLib w;
    w.setTextObjectsJoined(false);   // each character's own text object, as checked here
    startOnePage(w, 595, 842);
    w.set_FillPattern(1);
    // Helvetica: text ascent and font ascent 1000, descent 0; size 105 puts the baseline 21
    // device units below y.
    w.fonts().set_PdfFont("Helvetica", "", 105, 0, 0, 100, 0);
    std::size_t from = w.content().size();
    drawSjis(w, 200, 300, "A");
    EXPECT_EQ(w.content().substr(from), "BT\r\n0 0 0 rg\r\n1 0 0 1 100 681.5 Tm\r\n<41>Tj\r\nET\r\n");

    w.fonts().set_PdfFont("Helvetica", "", 105, 1, 0, 80, 0);
    from = w.content().size();
    drawSjis(w, 200, 300, "A");
    EXPECT_NE(w.content().find("0.8 0 0.264 1 100 681.5 Tm\r\n<41>Tj\r\n", from), std::string::npos)
        << w.content().substr(from);

    // Grey fill and bold at size 100: a fill in 0.5 grey, then a stroke of 0.133 point.
    w.set_FillPattern(3);
    w.fonts().set_PdfFont("Helvetica", "", 100, 0, 1, 100, 0);
    from = w.content().size();
    drawSjis(w, 200, 300, "B");
    std::string part = w.content().substr(from);
    EXPECT_NE(part.find("BT\r\n0.5 0.5 0.5 rg\r\n"), std::string::npos) << part;
    EXPECT_NE(part.find("q\r\nBT\r\n[] 0 d\r\n0.133 w\r\n1 Tr\r\n0 0 0 RG\r\n"), std::string::npos) << part;

    // Fill pattern 0 without outline or bold writes nothing for the character.
    w.set_FillPattern(0);
    w.fonts().set_PdfFont("Helvetica", "", 100, 0, 0, 100, 0);
    from = w.content().size();
    drawSjis(w, 200, 300, "C");
    EXPECT_EQ(w.content().substr(from), "");
    finish(w);
}

TEST(PdfText, VerticalFacesTurnHalfWidthCharactersOnly) {
    CTbPdfLib w;
    w.setTextObjectsJoined(false);   // each character's own text object, as checked here
    startOnePage(w, 595, 842);
    w.set_FillPattern(1);
    w.fonts().set_PdfFont("@IPAGothic", kIpaGothic, 100, 0, 0, 100, 270);
    std::size_t from = w.content().size();
    drawSjis(w, 200, 300, "\x82\xa0");  // full width: upright
    std::string full = w.content().substr(from);
    EXPECT_NE(full.find("1 0 0 1 "), std::string::npos) << full;
    from = w.content().size();
    drawSjis(w, 200, 300, "A");  // half width: turned with the line
    std::string half = w.content().substr(from);
    EXPECT_NE(half.find("0 -1 1 0 "), std::string::npos) << half;
    finish(w);
}

TEST(PdfText, EmbeddedCodesSubsetSwitchesAndFailingUnits) {
    CTbPdfLib w;
    w.setTextObjectsJoined(false);   // each character's own text object, as checked here
    startOnePage(w, 595, 842);
    ASSERT_EQ(w.fonts().put_EmbedFont("Liberation Sans", kLiberationSans, nullptr), 0);
    w.set_FillPattern(1);
    w.fonts().set_PdfFont("Liberation Sans", "", 100, 0, 0, 100, 0);
    const int first = w.fonts().embeddedFace(0).get_ObjNo(0);
    std::size_t from = w.content().size();
    drawSjis(w, 10, 10, "A");
    EXPECT_NE(w.content().find("(\\))Tj"), std::string::npos);  // code 41, escaped
    // The first subset holds the blank and then every character up to its size; the next opens
    // a second subset font.
    std::string rest = "BCDEFGHI";
    for (char c = 'a'; c <= 'z'; ++c) rest += c;
    for (char c = '0'; c <= '9'; ++c) rest += c;
    rest += "KLMNOPQRSTUVWXYZ!#$%&()*+,-./:;<=>?@[]^_`{|}";
    const std::size_t room = CTbFontEmbed::kMaxChars - 2;  // less the blank and "A"
    ASSERT_GE(rest.size(), room);
    rest.resize(room);
    for (std::size_t i = 0; i < rest.size(); ++i) drawSjis(w, int(30 + 5 * i), 10, rest.substr(i, 1));
    EXPECT_EQ(w.fonts().embeddedFace(0).get_FontEmbedCount(), 1);
    int before = w.objectCount();
    from = w.content().size();
    drawSjis(w, 190, 10, "J");  // one character more than the first subset holds
    EXPECT_EQ(w.objectCount(), before + 4);
    EXPECT_EQ(w.fonts().embeddedFace(0).get_FontEmbedCount(), 2);
    std::string tf = "/F" + std::to_string(before + 1) + " ";
    EXPECT_NE(w.content().find(tf, from), std::string::npos) << w.content().substr(from);
    EXPECT_LT(w.content().find(tf, from), w.content().find("(\\()Tj", from));
    EXPECT_EQ(w.fonts().embeddedFace(0).get_ObjNo(0), first);

    // A character the face lacks is refused and reported as its UTF-16 unit.
    std::uint16_t failing = 0;
    EXPECT_EQ(drawSjis(w, 10, 10, "\x82\xa0", &failing), -1);
    EXPECT_EQ(failing, 0x3042);
    failing = 0;
    EXPECT_EQ(drawUnit(w, 10, 10, u'\u4E00', &failing), -1);
    EXPECT_EQ(failing, 0x4E00);
    finish(w);
    std::string pdf = saved(w, "codes.pdf");
    std::string text = pdftotext(pdf);
    std::erase_if(text, [](char c) { return c == ' '; });
    // The characters overlap, so pdftotext may break them into lines anywhere: each is read back.
    for (char c : "A" + rest + "J") EXPECT_NE(text.find(c), std::string::npos) << c << " in " << text;
}

TEST(PdfText, CompositeGlyphOfAnEmbeddedSubsetRenders) {
    CTbPdfLib w;
    startOnePage(w, 300, 200);
    ASSERT_EQ(w.fonts().put_EmbedFont("DejaVu Sans", kDejaVuSans, nullptr), 0);
    w.set_FillPattern(1);
    w.fonts().set_PdfFont("DejaVu Sans", "", 600, 0, 0, 100, 0);
    // é is built from e and an acute accent; e alone is drawn beside it.
    drawUnit(w, 40, 60, u'\u00E9');
    drawUnit(w, 240, 60, u'e');
    finish(w);
    std::string pdf = saved(w, "composite.pdf");
    Raster r = renderPage(pdf);
    ASSERT_GT(r.width, 400);
    auto dark = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (r.pixel(x, y) & 0xFF) < 128;
        return n;
    };
    // Both letters have their bowl; only é has ink in the accent band above the x-height. The
    // baseline lies 1901 / (1901 + 483) of the 60-point em below the top: at 155 pixels.
    int accentE = dark(40, 200, 33, 83), accentPlain = dark(240, 400, 33, 83);
    int bowlE = dark(40, 200, 88, 173), bowlPlain = dark(240, 400, 88, 173);
    EXPECT_GT(bowlE, 500);
    EXPECT_GT(bowlPlain, 500);
    EXPECT_GT(accentE, 200);
    EXPECT_LT(accentPlain, 20);
}

TEST(PdfText, PositionedStringsUseOneTextObjectPerPass) {
    CTbPdfLib w;
    startOnePage(w, 595, 842);
    w.set_FillPattern(1);
    // A proportional face named with full-width "ＭＳ" is widened by 1.2.
    w.fonts().set_PdfFont("\x82\x6c\x82\x72 \x96\xbe\x92\xa9", kIpaMincho, 100, 0, 0, 100, 0);
    int xs[12], ys[12];
    for (int i = 0; i < 12; ++i) xs[i] = 100 + 20 * i, ys[i] = 300;
    std::uint16_t failing = 0;
    std::size_t from = w.content().size();
    ASSERT_EQ(w.fonts().DrawPdfText2(xs, ys, nullptr, nullptr, "A B", 3, &failing), 0);
    std::string s = w.content().substr(from);
    EXPECT_EQ(s.find("BT "), s.rfind("BT "));  // one text object for the fill pass
    EXPECT_NE(s.find("1.2 0 0 1 50 "), std::string::npos) << s;
    EXPECT_NE(s.find("(A)Tj "), std::string::npos) << s;
    EXPECT_EQ(s.find("( )Tj"), std::string::npos) << s;  // the blank gets a matrix only

    // UTF-16: units 2 to 8 move with Td, the ninth gets a full matrix again.
    char16_t units[10];
    for (int i = 0; i < 10; ++i) units[i] = char16_t(u'\u3042' + i);
    from = w.content().size();
    ASSERT_EQ(w.fonts().DrawPdfTextW2(xs, ys, units, 10, &failing), 0);
    s = w.content().substr(from);
    std::size_t tds = 0, tms = 0;
    for (std::size_t p = s.find(" Td "); p != std::string::npos; p = s.find(" Td ", p + 1)) ++tds;
    for (std::size_t p = s.find(" Tm "); p != std::string::npos; p = s.find(" Tm ", p + 1)) ++tms;
    EXPECT_EQ(tds, 8u);
    EXPECT_EQ(tms, 2u);
    EXPECT_NE(s.find("10 0 Td <3043> Tj "), std::string::npos) << s;
    finish(w);
    std::string pdf = saved(w, "positioned.pdf");
    EXPECT_NE(pdftotext(pdf).find("あぃいぅうぇえぉおか"), std::string::npos);
}

TEST(PdfFonts, FamilyNameListsAndSearch) {
    CTbPdfLib w;
    int need = w.fonts().getAllFontFamilyName(kLiberationSans, 0, nullptr, nullptr);
    ASSERT_GT(need, 1);
    std::vector<char> buf(std::size_t(need), 'x');
    EXPECT_EQ(w.fonts().getAllFontFamilyName(kLiberationSans, need, buf.data(), nullptr), 0);
    EXPECT_EQ(std::string(buf.data()).find("Liberation Sans"), 0u);
    EXPECT_EQ(int(std::strlen(buf.data())) + 1, need);
    EXPECT_EQ(w.fonts().getAllFontFamilyName(kLiberationSans, need - 1, buf.data(), nullptr), need);
    EXPECT_EQ(w.fonts().getAllFontFamilyName(kLiberationSans, 0, nullptr, "@Liberation Sans"), 0);
    EXPECT_EQ(w.fonts().getAllFontFamilyName(kLiberationSans, 0, nullptr, "Other"), -1);
    EXPECT_EQ(w.fonts().getAllFontFamilyName("/nonexistent.ttf", 0, nullptr, nullptr), -1);
    // IPA names its family in Japanese too; the list gives it in Shift-JIS.
    need = w.fonts().getAllFontFamilyName(kIpaGothic, 0, nullptr, nullptr);
    buf.assign(std::size_t(need), 0);
    w.fonts().getAllFontFamilyName(kIpaGothic, need, buf.data(), nullptr);
    EXPECT_NE(std::string(buf.data()).find("IPA\x83\x53\x83\x56\x83\x62\x83\x4e"), std::string::npos) << buf.data();

    EXPECT_EQ(CTbPdfFonts::m_subGetOrgFontName("Arial CYR"), "Arial");
    EXPECT_EQ(CTbPdfFonts::m_subGetOrgFontName("Courier New TUR"), "Courier New");
    EXPECT_EQ(CTbPdfFonts::m_subGetOrgFontName("Arial Black"), "Arial Black");
}

}  // namespace

namespace {

// pdftotext -bbox words: text and box.
struct BoxWord {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

std::vector<BoxWord> boxWords(const std::string& pdf) {
    requireTool("pdftotext");
    std::string out;
    EXPECT_EQ(run("pdftotext -bbox -enc UTF-8 '" + pdf + "' -", &out), 0) << out;
    static const std::regex kWord(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<BoxWord> words;
    for (std::sregex_iterator it(out.begin(), out.end(), kWord), end; it != end; ++it)
        words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return words;
}

std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A page of characters in runs: embedded subsets that switch every few characters, a Japanese
// face, colour changes, bold, a hatch fill, grey, and a line drawn between characters. Returns
// the content stream as written.
std::string writeTextPage(CTbPdfLib& w) {
    startOnePage(w, 595, 842);
    EXPECT_EQ(w.fonts().put_EmbedFont("Liberation Sans", kLiberationSans, nullptr), 0);
    EXPECT_EQ(w.fonts().put_EmbedFont("IPAGothic", kIpaGothic, nullptr), 0);
    w.set_FillPattern(1);
    auto run = [&](int x, int y, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) drawSjis(w, x + 40 * static_cast<int>(i), y, text.substr(i, 1));
    };
    w.fonts().set_PdfFont("Liberation Sans", "", 120, 0, 0, 100, 0);
    run(40, 40, "Quartz");
    run(40, 100, "glyphs0123456789");
    // A run long enough to fill one subset font and go on in the next, in three sizes and a
    // narrowed pitch, then two characters on one baseline too far apart for one string.
    std::string many;
    for (char c = '!'; c <= '~'; ++c)
        if (c != '\\') many += c;
    for (std::size_t i = 0; i < many.size(); ++i)
        drawSjis(w, 40 + 12 * static_cast<int>(i % 80), 640 + 30 * static_cast<int>(i / 80), many.substr(i, 1));
    w.fonts().set_PdfFont("Liberation Sans", "", 90, 0, 0, 60, 0);
    for (std::size_t i = 0; i < 40; ++i) drawSjis(w, 40 + 9 * static_cast<int>(i), 720, many.substr(i, 1));
    w.fonts().set_PdfFont("Liberation Sans", "", 240, 0, 0, 100, 0);
    drawSjis(w, 40, 800, "W");
    drawSjis(w, 1100, 800, "w");
    w.fonts().set_PdfFont("Liberation Sans", "", 120, 0, 0, 100, 0);
    w.set_TextColor(0x0000FF);   // red
    run(40, 160, "Vexed");
    w.set_TextColor(0);
    w.DrawLine(40, 230, 800, 230);
    run(40, 260, "nymph");
    w.fonts().set_PdfFont("Liberation Sans", "", 160, 0, 1, 100, 0);   // bold
    run(40, 320, "Bold");
    w.fonts().set_PdfFont("Liberation Sans", "", 160, 0, 0, 100, 0);
    w.set_FillPattern(3);   // grey
    run(40, 400, "Grey");
    w.set_FillPattern(kHatchCross);
    run(40, 480, "Hatch");
    w.set_FillPattern(1);
    w.fonts().set_PdfFont("IPAGothic", "", 140, 0, 0, 100, 0);
    const std::string kana = "\x82\xa0\x82\xa2\x82\xa4\x93\xfa\x96\x7b";   // あいう日本 in Shift-JIS
    for (std::size_t i = 0; i < kana.size(); i += 2) drawSjis(w, 40 + 40 * static_cast<int>(i / 2), 560, kana.substr(i, 2));
    const std::string content = w.content();
    finish(w);
    return content;
}

TEST(PdfText, RunsOfCharactersShareTextObjectsAndRenderAsOneObjectPerCharacter) {
    CTbPdfLib joined, reference;
    reference.setTextObjectsJoined(false);
    const std::string joinedContent = writeTextPage(joined);
    const std::string referenceContent = writeTextPage(reference);
    EXPECT_LT(countOf(joinedContent, "BT") * 2, countOf(referenceContent, "BT"));
    // A font is selected only when the text changes to it: never twice in a row, in either layout.
    EXPECT_LE(countOf(joinedContent, "Tf"), countOf(referenceContent, "Tf"));
    EXPECT_EQ(countOf(joinedContent, "Tf /F"), 0u);
    EXPECT_EQ(countOf(referenceContent, "Tf /F"), 0u);
    EXPECT_LT(joinedContent.size() * 10, referenceContent.size() * 8);
    // Characters of one font and baseline form positioned strings, so most need no matrix.
    EXPECT_LT(countOf(joinedContent, "Tm") * 3, countOf(referenceContent, "Tm"));
    EXPECT_NE(joinedContent.find("]TJ"), std::string::npos);
    const std::string joinedPdf = saved(joined, "joined.pdf");
    const std::string referencePdf = saved(reference, "reference.pdf");

    // The same pixels: at most 0.05 % differ by more than 10 %.
    const Raster a = renderPage(joinedPdf), b = renderPage(referencePdf);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    std::size_t differing = 0, inked = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
        if (worst > 25) ++differing;
        if (a.rgb[i] != 255 || a.rgb[i + 1] != 255 || a.rgb[i + 2] != 255) ++inked;
    }
    EXPECT_GT(inked, 5000u) << "the page carries its text";
    EXPECT_LE(differing * 2000, a.rgb.size() / 3) << differing << " pixels differ";

    // The same words in the same boxes.
    const std::vector<BoxWord> wa = boxWords(joinedPdf), wb = boxWords(referencePdf);
    ASSERT_EQ(wa.size(), wb.size());
    EXPECT_GE(wa.size(), 8u);
    for (std::size_t i = 0; i < wa.size(); ++i) {
        EXPECT_EQ(wa[i].text, wb[i].text);
        for (auto [p, q] : {std::pair{wa[i].xMin, wb[i].xMin}, {wa[i].yMin, wb[i].yMin}, {wa[i].xMax, wb[i].xMax},
                            {wa[i].yMax, wb[i].yMax}})
            EXPECT_NEAR(p, q, 0.01) << wa[i].text;
    }
}

}  // namespace
