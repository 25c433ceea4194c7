// Texts and data fields drawn through the C interface: the characters the layout hands to the
// device (watched), the words poppler finds on the page (pdftotext -bbox) and rendered pixels.
// The fonts: the IPA fonts, embedded or not, with a fixed-pitch metrics file (a full-width
// character is as wide as its 10-point size: 20 device units at 144 dpi; a half-width one 10).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "model/fontinfo.h"
#include "fixed_metrics.h"
#include "form_builder.h"
#include "gaiji_fixture.h"
#include "pdf_words.h"
#include "rendered_page.h"
#include "report/drawtext.h"
#include "report/drawtext2w.h"
#include "report/fieldvalues.h"
#include "rptc.h"
#include "tool_check.h"

using namespace rpt::model;
using namespace rpt::report;
namespace fs = std::filesystem;

namespace {

const std::string A = "\x82\xa0";     // あ
const std::string MARU = "\x81\x42";  // 。

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class TextDraw : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rpttext_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        writeFixedMetrics(path("fixed.fmi"));
        std::ofstream cfg(path("fonts.cfg"));
        cfg << "Gothic,fixed.fmi,IPAGothic,ipag.ttf,embed\n"
            << "Mincho,fixed.fmi,IPAMincho,/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf\n"
            << "DEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
        setPlacedCharObserver([this](const PlacedChar& c) { placed_.push_back(c); });
        setDrawnUnitObserver16([this](const DrawnUnit16& u) { units_.push_back(u); });
    }
    void TearDown() override {
        setPlacedCharObserver(nullptr);
        setDrawnUnitObserver16(nullptr);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& n) const { return (dir_ / n).string(); }


    FormBuilder form() {
        FormBuilder b;
        b.addFont("Gothic");
        b.addFont("Mincho");
        b.addPage("p");
        return b;
    }

    // Fonts of the job: the configuration file, the metrics and TrueType folders, IPA Gothic
    // embedded (registered by the job itself, else only by the configuration file's line).
    void configure(int job, bool registerGothic = true) {
        ASSERT_EQ(tbSetString(job, 16, path("fonts.cfg").c_str()), 0);
        ASSERT_EQ(tbSetString(job, 17, (dir_.string() + "/").c_str()), 0);
        ASSERT_EQ(tbSetString(job, 30, "/usr/share/fonts/opentype/ipafont-gothic/"), 0);
        if (registerGothic) {
            ASSERT_EQ(tbSetString(job, 29, "IPAGothic,ipag.ttf"), 0);
        }
    }

    // Prints the form's first page; `fill` may set field values on the job before drawing.
    void print(FormBuilder& b, const std::function<void(int job)>& fill = {}, int expectedDraw = 0) {
        b.header().colorFlag = 1;
        const std::string formFile = path("form.tfm");
        ASSERT_TRUE(rpt::writeFileAtomically(formFile, b.bytes()));
        pdf_ = path("out.pdf");
        const int job = tbCreate(9, 0, pdf_.c_str(), nullptr);
        ASSERT_GT(job, 0);
        configure(job);
        ASSERT_EQ(tbSetForm(job, formFile.c_str(), 1, nullptr, 100, 0, 0), 0);
        ASSERT_EQ(tbStartDoc(job, "text"), 0);
        if (fill) fill(job);
        EXPECT_EQ(tbDrawForm(job, 1), expectedDraw);
        EXPECT_EQ(tbEndPage(job), 0);
        EXPECT_EQ(tbEndDoc(job), 0);
        EXPECT_EQ(tbClose(job), 0);
        EXPECT_PDF_VALID(pdf_);
    }

    // The watched characters grouped into lines by their y (or x for vertical text).
    std::vector<std::string> lines(bool vertical = false) const {
        std::map<int, std::string> byLine;
        for (const PlacedChar& c : placed_) byLine[vertical ? -c.x : c.y] += c.bytes;
        std::vector<std::string> out;
        for (auto& [k, v] : byLine) out.push_back(v);
        return out;
    }

    std::vector<Word> words() const { return pdfWords(pdf_); }

    Text2Record& text2(FormBuilder& b, const ObjectRef& r) { return *b.page().record<Text2Record>(r.kind, r.index); }

    fs::path dir_;
    std::string pdf_;
    std::vector<PlacedChar> placed_;
    std::vector<DrawnUnit16> units_;
};

// Box of 1 inch: 144 device units, room for 7 full-width or 14 half-width characters.
constexpr i32 kInch = 1440;

TEST_F(TextDraw, JapaneseLinesBreakAtTheBoxEdgeAndReachThePage) {
    FormBuilder b = form();
    b.text(kInch, kInch, kInch, kInch, repeat(A, 10), 0, 100);
    print(b);
    EXPECT_EQ(lines(), (std::vector<std::string>{repeat(A, 7), repeat(A, 3)}));
    ASSERT_EQ(placed_.size(), 10u);
    EXPECT_EQ(placed_[1].x - placed_[0].x, 20);
    EXPECT_EQ(placed_[7].x, placed_[0].x);
    EXPECT_EQ(placed_[7].y - placed_[0].y, 20) << "lines are one 10-point size apart";

    // poppler finds both lines at the box's left edge (1 inch = 72 points from the form origin).
    const std::vector<Word> found = words();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82");
    EXPECT_NEAR(found[0].xMin, found[1].xMin, 0.5);
    EXPECT_NEAR(found[1].yMin - found[0].yMin, 10.0, 0.5);
    EXPECT_NEAR(found[0].xMax - found[0].xMin, 70.0, 1.5) << "seven 10-point characters";
    EXPECT_TOOL_OK("pdffonts " + pdf_ + " | grep -q 'IPAGothic.*yes'");
}

TEST_F(TextDraw, AlignmentAndAFontThatIsNotEmbedded) {
    FormBuilder b = form();
    const i32 top[] = {kInch, 2 * kInch, 3 * kInch};
    for (int align = 0; align < 3; ++align) {
        const ObjectRef r = b.text(kInch, top[align], kInch, kInch / 2, "abcd", 1, 100);
        text2(b, r).align = static_cast<i16>(align);
    }
    print(b);
    ASSERT_EQ(placed_.size(), 12u);
    const int left = placed_[0].x;
    // Right: the last character ends at the box's right edge (144 units on); centre: half the rest.
    EXPECT_EQ(placed_[7].x + 10 - left, 144);
    EXPECT_EQ(placed_[8].x - left, (144 - 40) / 2);
    const std::vector<Word> found = words();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_NEAR(found[1].xMin - found[0].xMin, 52.0, 0.5) << "104 units: the box less four characters";
    EXPECT_NEAR(found[2].xMin - found[0].xMin, 26.0, 0.5);
    EXPECT_TOOL_OK("pdffonts " + pdf_ + " | grep -q 'IPAMincho.*no'");
}

// Circled one and the parenthesised "kabushiki" sign from code page 932's NEC row 13, in the
// embedded face (the glyphs go into its subset) and in one that is not (the PDF shows them from
// their Shift-JIS bytes): they read as those characters and take a full-width cell, like the same
// text in UTF-16.
TEST_F(TextDraw, Cp932ExtensionsShowAndAdvanceAFullWidthCell) {
    const struct {
        u8 font;
        const char* face;
        const char* embedded;
    } cases[] = {{0, "IPAGothic", "yes"}, {1, "IPAMincho", "no"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        placed_.clear();
        units_.clear();
        FormBuilder b = form();
        b.text(kInch, kInch, kInch, kInch / 2, "\x87\x40\x87\x8a", c.font, 100);
        b.textUtf16(kInch, 2 * kInch, kInch, kInch / 2, u"\u2460\u3231", c.font, 100);
        print(b);
        ASSERT_EQ(placed_.size(), 2u);
        EXPECT_EQ(placed_[1].x - placed_[0].x, 20);
        EXPECT_EQ(units_.size(), 2u);

        const std::vector<Word> found = words();
        ASSERT_EQ(found.size(), 2u);
        // Both glyphs are 10 points wide: the second starts 10 points on when the word is 20 wide.
        EXPECT_EQ(found[0].text, "\xe2\x91\xa0\xe3\x88\xb1");
        EXPECT_EQ(found[1].text, found[0].text);
        EXPECT_NEAR(found[0].xMax - found[0].xMin, 20.0, 0.5);
        EXPECT_NEAR(found[1].xMax - found[1].xMin, found[0].xMax - found[0].xMin, 0.5);
        EXPECT_NEAR(found[1].xMin, found[0].xMin, 0.5);
        EXPECT_TOOL_OK("pdffonts " + pdf_ + " | grep -Eq '" + c.face + ".* " + c.embedded + " +" + c.embedded + " '");
    }
}

// A face the configuration file asks to embed is registered while the first document is open.
// A job that prints a second document embeds it there too, though the job and its writer met the
// face before (the output file holds the last document).
TEST_F(TextDraw, AFaceTheConfigurationEmbedsIsEmbeddedInEachDocumentOfAJob) {
    FormBuilder b = form();
    b.text(kInch, kInch, kInch, kInch / 2, A + "A", 0, 100);
    const std::string formFile = path("form.tfm");
    ASSERT_TRUE(rpt::writeFileAtomically(formFile, b.bytes()));
    pdf_ = path("out.pdf");
    const int job = tbCreate(9, 0, pdf_.c_str(), nullptr);
    ASSERT_GT(job, 0);
    configure(job, false);
    ASSERT_EQ(tbSetForm(job, formFile.c_str(), 1, nullptr, 100, 0, 0), 0);
    for (const char* document : {"first", "second"}) {
        SCOPED_TRACE(document);
        ASSERT_EQ(tbStartDoc(job, document), 0);
        EXPECT_EQ(tbDrawForm(job, 1), 0);
        EXPECT_EQ(tbEndPage(job), 0);
        EXPECT_EQ(tbEndDoc(job), 0);
    }
    EXPECT_EQ(tbClose(job), 0);
    EXPECT_PDF_VALID(pdf_);
    EXPECT_TOOL_OK("pdffonts " + pdf_ + " | grep -Eq 'IPAGothic.* yes +yes '");
    const std::vector<Word> found = words();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "\xe3\x81\x82" "A");
}

TEST_F(TextDraw, WordWrapSpreadsEveryLineButTheLastOfAParagraph) {
    FormBuilder b = form();
    const ObjectRef r = b.text(kInch, kInch, kInch, kInch, "The quick brown fox jumps over", 0, 100);
    text2(b, r).wordWrap = 1;
    print(b);
    EXPECT_EQ(lines(), (std::vector<std::string>{"The quick", "brown fox", "jumps over"}));
    // "The quick": nine characters spread over the line, the last ending at the right edge.
    EXPECT_EQ(placed_[8].x + 10 - placed_[0].x, 144);
    EXPECT_EQ(placed_.back().x + 10 - placed_[18].x, 100) << "the last line keeps its own width";
}

TEST_F(TextDraw, LineStartCharactersHangAtTheLineEnd) {
    FormBuilder b = form();
    std::memcpy(b.header().kinsokuLineStart, MARU.data(), MARU.size());
    const ObjectRef r = b.text(kInch, kInch, kInch, kInch, repeat(A, 7) + MARU + A, 0, 100);
    text2(b, r).kinsoku = 1;
    print(b);
    EXPECT_EQ(lines(), (std::vector<std::string>{repeat(A, 7) + MARU, A}));
}

TEST_F(TextDraw, LinesBelowTheBoxAndAfterALoneLineFeedAreLeftOut) {
    FormBuilder b = form();
    b.text(kInch, kInch, kInch, 400, "a\r\nb\r\nc\r\nd", 0, 100);  // two 10-point lines high
    b.text(3 * kInch, kInch, kInch, kInch, "ab\ncd", 0, 100);
    print(b);
    EXPECT_EQ(lines(), (std::vector<std::string>{"aab", "b"})) << "c and d start below the box; cd follows a lone LF";
}

TEST_F(TextDraw, SingleLineModesPlaceTheLineAcrossTheBox) {
    FormBuilder b = form();
    for (int mode = 2; mode <= 4; ++mode) {
        const ObjectRef r = b.text(mode * kInch, kInch, kInch, kInch, "ab\r\ncd", 0, 100);
        text2(b, r).lineFeed = static_cast<u8>(mode);
    }
    print(b);
    ASSERT_EQ(placed_.size(), 12u) << "the line breaks are dropped: one line of four characters";
    const int top = placed_[0].y;
    EXPECT_EQ(placed_[4].y - top, (144 - 20) / 2);
    EXPECT_EQ(placed_[8].y - top, 144 - 20);
}

TEST_F(TextDraw, DataFieldsDrawTheirValueWithThePageOverrides) {
    FormBuilder b = form();
    b.dataField(kInch, kInch, 2 * kInch, kInch, "name\t\t", 1, 0, 100);
    b.dataField(kInch, 3 * kInch, 2 * kInch, kInch, "empty\t\t", 2, 0, 100);
    print(b, [](int handle) {
        RuntimeJob* job = findJob(handle);
        ASSERT_NE(job, nullptr);
        FieldDataRecord& v = job->slot().fields.data2.at(0);
        const std::string value = "key\tvalue";
        v.length = static_cast<i16>(value.size());
        std::memcpy(v.chunk, value.data(), value.size());
        ASSERT_EQ(m_intfunInsertFieldLongData(*job, 1, 200, kKindData2, 0, 0, 0), 0);
    });
    EXPECT_EQ(lines(), (std::vector<std::string>{"value"})) << "the part after the first TAB; no value, no text";
    ASSERT_EQ(placed_.size(), 5u);
    EXPECT_EQ(placed_[1].x - placed_[0].x, 20) << "size 200 from the override";
}

TEST_F(TextDraw, DoubleUnderlineIsTwoLinesFourUnitsApart) {
    FormBuilder b = form();
    const ObjectRef r = b.text(kInch, kInch, kInch, kInch, "     ", 0, 100);
    text2(b, r).underline = 6;
    print(b);
    ASSERT_EQ(placed_.size(), 5u);
    const RenderedPage page = renderPage(pdf_);
    ASSERT_GT(page.width, 0);
    // The two lines: the first at the line box's bottom (20 units below the line's top), the
    // second 4 units further down, with white between them.
    const int x = placed_[2].x, bottom = kInch / 10 + 20;  // the box's top at 144 units, one line down
    std::vector<int> darkRows;
    for (int y = bottom - 3; y <= bottom + 9; ++y)
        if (page.dark(x, y)) darkRows.push_back(y);
    ASSERT_GE(darkRows.size(), 2u);
    EXPECT_NEAR(darkRows.front(), bottom, 1);
    EXPECT_EQ(darkRows.back() - darkRows.front(), 4);
    EXPECT_TRUE(page.white(x, darkRows.front() + 2));
}

// A listed gaiji of a static text is drawn as its glyph picture, an "あ" cell large, in the text's
// colour with white left transparent; an unlisted one goes to the text call as any character.
TEST_F(TextDraw, ListedGaijiAreDrawnAsGlyphPicturesInTheTextColour) {
    writeHalfSetGaijiFile(path("user.gai"));
    constexpr i32 kRed = 0x0000FF;
    FormBuilder b = form();
    const ObjectRef r = b.text(kInch, kInch, 3 * kInch, kInch, "A\xF0\x40" "B\xF0\x40\xF0\x41", 0, 100);
    text2(b, r).textColor = kRed;
    // F041 is not in the file: it goes to the text call, which the embedded font cannot show.
    print(b, [&](int job) { ASSERT_EQ(tbSetString(job, 31, path("user.gai").c_str()), 0); }, -125);

    std::vector<PlacedChar> glyphs;
    std::vector<std::string> asText;
    for (const PlacedChar& c : placed_) {
        if (c.bytes == "\xF0\x40") glyphs.push_back(c);
        else asText.push_back(c.bytes);
    }
    EXPECT_EQ(asText, (std::vector<std::string>{"A", "B", "\xF0\x41"}));
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].width, 20) << "sized as a full-width character of 10 points";
    const std::string list = toolOutput("pdfimages -list " + pdf_);
    EXPECT_NE(list.find("   24    24  rgb"), std::string::npos) << list;
    const RenderedPage page = renderPage(pdf_);
    ASSERT_GT(page.width, 0);
    for (const PlacedChar& g : glyphs) {
        const int midY = g.y + g.height / 2;
        EXPECT_EQ(page.at(g.x + 2, midY), static_cast<std::uint32_t>(kRed)) << "the set half in the text's colour";
        EXPECT_TRUE(page.white(g.x + g.width - 3, midY)) << "the glyph's white is transparent";
    }
}

// A face that cannot be set up left the form's texts as "BT ... Tj ET" with no font selected,
// which viewers refuse to draw, and tbDrawForm returned 0.
TEST_F(TextDraw, TextsWhoseFaceCannotBeSetUpAreNotWrittenAndReported) {
    std::ofstream(path("short.fmi"), std::ios::binary) << "abc";
    std::ofstream(path("broken.ttf"), std::ios::binary) << std::string(2000, 'x');
    const struct {
        const char* what;
        std::string config;
    } cases[] = {
        {"neither the face nor DEFAULT", "Other,fixed.fmi,IPAGothic,ipag.ttf,embed\n"},
        {"metrics shorter than their header", "Gothic,short.fmi,IPAGothic,ipag.ttf,embed\nDEFAULT,short.fmi,IPAGothic,ipag.ttf\n"},
        {"a TrueType file that cannot be embedded",
         "Gothic,fixed.fmi,Broken,broken.ttf,embed\nDEFAULT,fixed.fmi,Broken,broken.ttf,embed\n"},
    };
    FormBuilder b = form();
    b.text(kInch, kInch, 3 * kInch, kInch, "abcd", 0, 100);
    const std::string formFile = path("form.tfm");
    ASSERT_TRUE(rpt::writeFileAtomically(formFile, b.bytes()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path("bad.cfg")) << c.config;
        const std::string pdf = path("nofont.pdf");
        const int job = tbCreate(9, 0, pdf.c_str(), path("errors.txt").c_str());
        ASSERT_GT(job, 0);
        ASSERT_EQ(tbSetString(job, 16, path("bad.cfg").c_str()), 0);
        ASSERT_EQ(tbSetString(job, 17, (dir_.string() + "/").c_str()), 0);
        ASSERT_EQ(tbSetString(job, 30, (dir_.string() + "/").c_str()), 0);
        ASSERT_EQ(tbSetForm(job, formFile.c_str(), 1, nullptr, 100, 0, 0), 0);
        ASSERT_EQ(tbStartDoc(job, "text"), 0);
        EXPECT_EQ(tbDrawForm(job, 1), -124);
        EXPECT_EQ(tbEndPage(job), 0);
        EXPECT_EQ(tbEndDoc(job), 0);
        EXPECT_EQ(tbClose(job), 0);
        EXPECT_PDF_VALID(pdf);
        EXPECT_EQ(toolOutput("pdftotext " + pdf + " - | tr -d ' \\n\\f'"), "");
    }
}

TEST_F(TextDraw, DirectTextUsesTheRememberedFontAndChecksItsArguments) {
    const std::string pdf = path("direct.pdf");
    const int job = tbCreate(9, 2, pdf.c_str(), nullptr);
    ASSERT_GT(job, 0);
    configure(job);
    EXPECT_EQ(tbDrawText(job, 0, 0, 1000, 1000, 0, 0, 0, 0, 0, 0, 0, "x"), -32);
    EXPECT_EQ(tbSetFont(job, "Gothic", 100, 0, 0, 100, 0), -32);
    ASSERT_EQ(tbStartDoc(job, "direct"), 0);
    EXPECT_EQ(tbSetFont(job, std::string(300, 'F').c_str(), 100, 0, 0, 100, 0), 0) << "a long face is cut, not refused";
    EXPECT_EQ(tbSetFont(job, "Gothic", 100, 0, 0, 100, 0), 0);
    struct Bad {
        int align, direction, lines, kinsoku, wrap;
    } bad[] = {{4, 0, 0, 0, 0}, {0, 4, 0, 0, 0}, {0, 0, 3, 0, 0}, {0, 0, 0, 2, 0}, {0, 0, 0, 0, 2}, {-1, 0, 0, 0, 0}};
    for (const Bad& c : bad)
        EXPECT_EQ(tbDrawText(job, 0, 0, 1000, 1000, 0, 0, c.align, c.direction, c.lines, c.kinsoku, c.wrap, "x"), -2);
    EXPECT_TRUE(placed_.empty());
    // UTF-8 text goes through the UTF-16 layout: あ and "bc" in a 2.54 cm box (144 units).
    EXPECT_TRUE(units_.empty());
    EXPECT_EQ(tbDrawText(job, 2540, 2540, 5080, 5080, 0, 0, 0, 0, 0, 0, 0, "\xe3\x81\x82" "bc"), 0);
    ASSERT_EQ(units_.size(), 3u);
    EXPECT_EQ(units_[0].unit, u'\u3042');
    EXPECT_EQ(units_[1].x - units_[0].x, 20);
    EXPECT_EQ(units_[2].x - units_[1].x, 10);
    EXPECT_EQ(tbEndPage(job), 0);
    // The next page keeps the font without a new tbSetFont.
    units_.clear();
    EXPECT_EQ(tbDrawText(job, 2540, 2540, 5080, 5080, 0, 0, 0, 0, 0, 0, 0, "bc"), 0);
    ASSERT_EQ(units_.size(), 2u);
    EXPECT_EQ(units_[1].x - units_[0].x, 10);
    EXPECT_EQ(tbEndPage(job), 0);
    EXPECT_EQ(tbEndDoc(job), 0);
    EXPECT_EQ(tbClose(job), 0);
    EXPECT_PDF_VALID(pdf);
    EXPECT_TOOL_OK("pdffonts " + pdf + " | grep -q 'IPAGothic.*yes'");
}

}  // namespace
