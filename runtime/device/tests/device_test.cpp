// Device operations: what the cached state lets through to the content stream, the
// configuration file, font lookup and the metrics-based measurement.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/fonts.h"
#include "device/words.h"
#include "pdf/pdffunc.h"
#include "pdf/tbpdflib.h"

using namespace rpt::device;
namespace fs = std::filesystem;

namespace {

// Gives a test its own writer, device state and temporary folder. The folder name joins the
// process id and the test name, so tests running side by side in separate processes do not share
// files.
class Device : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rptdev_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // The writer has to exist before its resolution and form size can be set, and openPage
        // relies on both being in place.
        rpt::pdf::PdfStart(&d_.writer);
        rpt::pdf::PdfLib_set_Dpi(d_.writer, 144);
        rpt::pdf::PdfLib_SetFormSize(d_.writer, 595, 842, 0, 0, 595, 842);
        errors_ = path("errors.txt");
        d_.errorFile = std::fopen(errors_.c_str(), "w+");
        m_subInitFontInfo(d_);
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT. The metrics and error files are closed before
        // the folder that holds them is removed.
        g_intfunCloseFontInfo(&d_.metricsFile);
        if (d_.errorFile) std::fclose(d_.errorFile);
        rpt::pdf::PdfEnd(d_.writer);
        fs::remove_all(dir_);
    }

    std::string path(const std::string& n) const { return (dir_ / n).string(); }

    void openPage() {
        d_.docOpen = 1;
        g_intfunStartDoc(d_, "doc");
        ASSERT_EQ(g_intfunStartPage(d_), 0);
    }

    // What `op` appends to the page's content stream.
    std::string written(const std::function<void()>& op) {
        // Compares by length, so op may append but not shorten the content: substr throws once the
        // start lies past the end.
        const std::size_t before = d_.writer->content().size();
        op();
        return d_.writer->content().substr(before);
    }

    std::string errors() {
        // The text is read back through a second stream, which sees what has reached the file and
        // not what is still in the FILE buffer.
        std::fflush(d_.errorFile);
        std::ifstream in(errors_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void writeConfig(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the new page looks for it.
        std::ofstream(path("rpt.conf"), std::ios::binary) << text;
        d_.configPath = path("rpt.conf");
        g_intfunStartPage(d_);  // the file is looked at again on a new page
    }

    fs::path dir_;
    std::string errors_;
    DeviceState d_;
};

}  // namespace

TEST_F(Device, RepeatedSettersEmitNothingAndNewPagesEmitAgain) {
    openPage();
    const std::string first = written([&] { g_intfunCreatePen(d_, 1, 4, 0x0000FF, 1, 1); });
    EXPECT_FALSE(first.empty());
    // Identical arguments match the cached pen and leave the stream alone; the next call differs
    // in a single argument, 4 against 6, and that is enough to write again.
    EXPECT_EQ(written([&] { g_intfunCreatePen(d_, 1, 4, 0x0000FF, 1, 1); }), "");
    EXPECT_FALSE(written([&] { g_intfunCreatePen(d_, 1, 6, 0x0000FF, 1, 1); }).empty());

    g_intfunEndPage(d_);
    ASSERT_EQ(g_intfunStartPage(d_), 0);
    // The writer starts the page with its defaults; the same pen must reach it again.
    EXPECT_FALSE(written([&] { g_intfunCreatePen(d_, 1, 6, 0x0000FF, 1, 1); }).empty());
}

TEST_F(Device, SolidBlackFillCodeAndSharedForeColour) {
    openPage();
    g_intfunPatternSet(d_, 12, 0x0000FF, 0xFFFFFF);
    int code = 0, fore = 0, back = 0;
    g_intfunGetPattern(d_, &code, &fore, &back);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(fore, 0);
    // Red was asked for first and green now, in whichever byte order, but code 12 comes down to
    // code 1 with fore colour 0 both times. The cached fill therefore matches and nothing is
    // written.
    EXPECT_EQ(written([&] { g_intfunPatternSet(d_, 12, 0x00FF00, 0xFFFFFF); }), "");

    g_intfunCreatePen(d_, 0, 2, 0x123456, 0, 0);
    g_intfunSetTextColor(d_, 0x00FF00);  // also moves the shared fore colour
    // The pen's own arguments are unchanged. It is written again because the text colour replaced
    // 0x123456 in the fore colour that both share.
    EXPECT_FALSE(written([&] { g_intfunCreatePen(d_, 0, 2, 0x123456, 0, 0); }).empty());
}

TEST_F(Device, SettersBeforeTheDocumentOnlyCache) {
    // No document or page has been started here, so the colour must be readable from the state
    // while the content stays empty.
    EXPECT_EQ(g_intfunSetBkColor(d_, 0x00FF00), 0);
    EXPECT_EQ(g_intfunGetBkColor(d_), 0x00FF00);
    EXPECT_TRUE(d_.writer->content().empty());
}

TEST_F(Device, LinesAndTheCurrentPoint) {
    openPage();
    g_intfunMoveToEx(d_, 10, 20, nullptr);
    // A line with both end points given leaves the current point at (10, 20), whereas LineTo and
    // Polyline move it to where they end.
    g_intfunDrawLine(d_, 100, 100, 200, 200);
    EXPECT_EQ(d_.currentX, 10);
    EXPECT_EQ(d_.currentY, 20);
    g_intfunLineTo(d_, 30, 40);
    EXPECT_EQ(d_.currentX, 30);
    EXPECT_EQ(d_.currentY, 40);
    const tagPPoint pts[3] = {{1, 1}, {5, 5}, {9, 2}};
    g_intfunPolyline(d_, pts, 3);
    EXPECT_EQ(d_.currentX, 9);
    EXPECT_EQ(d_.currentY, 2);
}

TEST_F(Device, ConfigurationSettingLines) {
    std::vector<std::pair<int, std::string>> settings;
    d_.applySetting = [&](int item, const char* v) {
        settings.emplace_back(item, v);
        return 0;
    };
    // Mixes CRLF and LF endings, a comment, a blank line, a quoted comma, keys in different case
    // and a font line, which must not be passed on as a setting.
    writeConfig("# comment\r\nFontInfoPath,/metrics\r\n\r\nFormPath,\"/forms,a\"\nttfontpath,/ttf/\nDEFAULT,x.fif,F\n");
    EXPECT_EQ(g_intfunReadFontInfo(d_), 0);
    // The metrics folder gains the slash it lacks, "/metrics" becoming "/metrics/", while "/ttf/"
    // does not get a second one. The form path keeps its quoted comma and gets no slash.
    const std::vector<std::pair<int, std::string>> expected = {{17, "/metrics/"}, {1, "/forms,a"}, {30, "/ttf/"}};
    EXPECT_EQ(settings, expected);

    // A code returned by the callback must come back unchanged from the read.
    d_.applySetting = [](int, const char*) { return -777; };
    EXPECT_EQ(g_intfunReadFontInfo(d_), -777);
    d_.configPath = path("missing.conf");
    EXPECT_EQ(g_intfunReadFontInfo(d_), -1002);
    // This compares the whole log, so it also shows that the refused setting above wrote no error
    // line.
    EXPECT_EQ(errors(), "Error : config file is not found. " + path("missing.conf") + "\r\n");
}

// An embedding line is asked of the writer until it accepts it, and again once the TrueType
// folder changes; a face the writer took is not asked for at every later font change.
TEST_F(Device, EmbeddingRequestsOfAFaceGoAgainOnlyAfterARefusalOrAFolderChange) {
    std::vector<std::string> requests;
    bool refuse = true;
    d_.applySetting = [&](int item, const char* v) {
        EXPECT_EQ(item, 29);
        requests.emplace_back(v);
        return refuse ? -5 : 0;
    };
    // The fifth field is what makes Gothic an embedding line. Plain names a TrueType file too but
    // has no such field, so looking it up must send no request.
    writeConfig("Gothic,goth.fif,GothicFamily,ipag.ttf,Embed\nPlain,p.fif,PlainFamily,p.ttf\n");
    std::string metrics, family, ttf;
    auto lookUp = [&](const char* face) { return g_intfunGetFontInfo(d_, face, metrics, family, ttf); };
    EXPECT_NE(lookUp("Gothic"), 0);
    EXPECT_NE(lookUp("Gothic"), 0);
    refuse = false;
    EXPECT_EQ(lookUp("Gothic"), 0);
    EXPECT_EQ(lookUp("Gothic"), 0);
    EXPECT_EQ(lookUp("Plain"), 0);
    // Two refused lookups and the first accepted one make three requests. The repeated Gothic
    // lookup and the Plain lookup add none.
    EXPECT_EQ(requests.size(), 3u);
    d_.trueTypeFolder = "/other/";
    EXPECT_EQ(lookUp("Gothic"), 0);
    EXPECT_EQ(lookUp("Gothic"), 0);
    EXPECT_EQ(ttf, "ipag.ttf");
    // The folder change brings the fourth request, and the lookup after it adds none. The value
    // sent is the family and the TrueType file, without the face name or the metrics file.
    const std::vector<std::string> expected(4, "GothicFamily,ipag.ttf");
    EXPECT_EQ(requests, expected);
}

TEST_F(Device, FontLookupAndFallbacks) {
    writeConfig("Gothic,goth.fif,GothicFamily,ipag.ttf\nBroken,,Family\nDefault,d.fif,D\nDEFAULT,def.fif,DefFamily,never.ttf\n");
    std::string metrics, family, ttf;
    EXPECT_EQ(g_intfunGetFontInfo(d_, "Gothic", metrics, family, ttf), 0);
    EXPECT_EQ(metrics, "goth.fif");
    EXPECT_EQ(family, "GothicFamily");
    EXPECT_EQ(ttf, "ipag.ttf");
    // An empty metrics field is an error of its own: the lookup returns -3 and does not turn to
    // the DEFAULT line, although the file has one.
    EXPECT_EQ(g_intfunGetFontInfo(d_, "Broken", metrics, family, ttf), -3);
    // "Default" in mixed case is an ordinary face, not the fallback.
    EXPECT_EQ(g_intfunGetFontInfo(d_, "Unknown", metrics, family, ttf), 0);
    EXPECT_EQ(metrics, "def.fif");
    EXPECT_EQ(ttf, "");  // a fallback never brings its TrueType file
    EXPECT_EQ(errors(), "Error : Font Broken : SubFontName is not defined.\r\n"
                        "Error : Font Unknown : SubFontName is not defined.Use default font.\r\n");
    // A rewritten file is read again, with the faces it names now.
    writeConfig("Gothic,goth.fif,GothicFamily\n");
    // The new file has no fallback line, so a face it does not name fails with -4. Had the old
    // DEFAULT line survived the rewrite, this would have succeeded.
    EXPECT_EQ(g_intfunGetFontInfo(d_, "Mincho", metrics, family, ttf), -4);
    EXPECT_EQ(g_intfunGetFontInfo(d_, "Gothic", metrics, family, ttf), 0);
    EXPECT_EQ(ttf, "");
    // Of the two spellings of the fallback, the earlier line wins.
    writeConfig("default,low.fif,Low\nDEFAULT,up.fif,Up\n");
    EXPECT_EQ(g_intfunGetFontInfo(d_, "Unknown", metrics, family, ttf), 0);
    EXPECT_EQ(metrics, "low.fif");
    // These are the same two fallback lines in swapped order, so the different answer can come
    // only from which one stands first.
    writeConfig("# upper case first\nDEFAULT,up.fif,Up\ndefault,low.fif,Low\n");
    EXPECT_EQ(g_intfunGetFontInfo(d_, "Unknown", metrics, family, ttf), 0);
    EXPECT_EQ(metrics, "up.fif");
}

TEST_F(Device, FontSelectionIsCachedEvenAfterAFailure) {
    writeConfig("Gothic,missing.fif,GothicFamily\n");
    // The face has a line but its metrics file does not exist, which gives -2. The selection is
    // remembered all the same, so the identical second request returns 0 without reporting the
    // failure again.
    EXPECT_EQ(g_intfunCreateFont(d_, 20, 10, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "Gothic", 100, 100), -2);
    EXPECT_EQ(g_intfunCreateFont(d_, 20, 10, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "Gothic", 100, 100), 0);
    // A face without any line is not cached: the next request tries again.
    EXPECT_EQ(g_intfunCreateFont(d_, 20, 10, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "None", 100, 100), -1);
    EXPECT_EQ(g_intfunCreateFont(d_, 20, 10, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "None", 100, 100), -1);
}

TEST_F(Device, ExtentsWithTheBuiltInMetrics) {
    d_.size = 100;
    d_.pitch = 100;
    TextSize s;
    // The kana takes two Shift-JIS bytes, so the length passed below is 3 bytes for two
    // characters.
    const char text[] = "A\x82\xa0";  // A and あ
    g_intfunGetTextExtentPoint32(d_, text, 3, &s);
    // Size 100 is 10 points and extents are in 1/320 point, so a full-width cell is 3200. The
    // half-width A adds 1600, giving 4800.
    EXPECT_EQ(s.cx, 4800);
    EXPECT_EQ(s.cy, 3200);
    g_intfunGetTextExtentPoint32Dpi(d_, 144, text, 3, &s);
    // The same extent in device units: 4800 / 320 is 15 points, and 144 dpi has two units to the
    // point, giving 30. The height goes from 10 points to 20 in the same way.
    EXPECT_EQ(s.cx, 30);
    EXPECT_EQ(s.cy, 20);
    d_.styleIndex = 2;  // bold: two units wider per character before scaling
    EXPECT_EQ(g_intfunGetFontSize("A", 1, 2, &d_.metricsFile, d_.metrics), 8002u);
    // Empty text has no height either, not the 3200 of a line in this font.
    g_intfunGetTextExtentPoint32(d_, "", 0, &s);
    EXPECT_EQ(s.cx, 0);
    EXPECT_EQ(s.cy, 0);
}

TEST_F(Device, ProportionalMetricsFile) {
    // A single-byte proportional font with own bold widths: two columns per character.
    FontInfoHeader h{};
    h.cellHeight = 1000;
    // This is the width that comes back for a character the body does not cover, as the kanji
    // below shows.
    h.advance[0][1] = 900;
    h.boldOwn = 1;
    h.proportional = 1;
    h.doubleByte = 0;
    // The body has 190 slots of two columns, regular then bold. A slot is the character code minus
    // 1, so A (65) takes slot 64 and its widths lie at indexes 128 and 129. Half-width katakana
    // follow from slot 127.
    std::vector<std::uint16_t> body(190 * 2, 0);
    body[2 * ('A' - 1) + 0] = 611;  // regular
    body[2 * ('A' - 1) + 1] = 722;  // bold
    body[2 * 127 + 0] = 500;        // U+FF61, the first half-width katakana
    {
        // The inner block closes the stream, so the file is complete when it is opened for reading
        // below.
        std::ofstream out(path("p.fif"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size() * 2));
    }
    std::FILE* f = nullptr;
    FontInfoHeader read{};
    ASSERT_EQ(g_intfunOpenFontInfo(d_, path("p.fif"), &f, &read), 0);
    const char16_t a = u'A', kana = 0xFF61, kanji = 0x4E00;
    EXPECT_EQ(g_intfunGetFontSizeW(&a, 0, &f, read), 611u);
    EXPECT_EQ(g_intfunGetFontSizeW(&a, 2, &f, read), 722u);
    EXPECT_EQ(g_intfunGetFontSizeW(&a, 1, &f, read), 611u);  // italic has no widths of its own
    EXPECT_EQ(g_intfunGetFontSizeW(&kana, 0, &f, read), 500u);
    EXPECT_EQ(g_intfunGetFontSizeW(&kanji, 0, &f, read), 900u);  // outside a single-byte body
    g_intfunCloseFontInfo(&f);

    // A file shorter than its header is refused.
    std::ofstream(path("short.fif"), std::ios::binary) << "abc";
    EXPECT_EQ(g_intfunOpenFontInfo(d_, path("short.fif"), &f, &read), -1);
    // A refused open leaves the handle null, so the test has nothing to close here.
    EXPECT_EQ(f, nullptr);
}

TEST_F(Device, TrueTypeSearchSurvivesLinkLoops) {
    fs::create_directories(path("fonts/a/b"));
    std::ofstream(path("fonts/a/b/x.ttf")) << "x";
    // The link points back to the root of the search, so a walk that followed it without keeping
    // track would never end.
    fs::create_directory_symlink(path("fonts"), path("fonts/a/loop"));
    std::string found;
    EXPECT_EQ(searchFileSub(path("fonts"), "x.ttf", found), 1);
    // Guards the next line: with a shorter path, the unsigned subtraction would wrap and substr
    // would throw.
    ASSERT_GE(found.size(), 10u);
    EXPECT_EQ(found.substr(found.size() - 10), "/a/b/x.ttf");
    EXPECT_EQ(searchFileSub(path("fonts"), "y.ttf", found), 0);
    // A root that does not exist counts as nothing found, not as an exception.
    EXPECT_EQ(searchFileSub(path("nofolder"), "x.ttf", found), 0);
}

// Two links to the folder itself made the walk branch at every level: 2^33 folders.
TEST_F(Device, TrueTypeSearchEntersEachFolderOnceAndStaysInTheTree) {
    fs::create_directories(path("fonts/sub"));
    // Relative targets are resolved from the folder that holds the link, so a and b both lead to
    // fonts itself, and sub/up leads back to it as well.
    fs::create_directory_symlink(".", path("fonts/a"));
    fs::create_directory_symlink(".", path("fonts/b"));
    fs::create_directory_symlink("..", path("fonts/sub/up"));
    fs::create_directories(path("outside"));
    std::ofstream(path("outside/y.ttf")) << "y";
    fs::create_directory_symlink(path("outside"), path("fonts/sub/out"));
    std::ofstream(path("fonts/sub/x.ttf")) << "x";
    std::string found;
    // A name that exists nowhere forces the search through the whole tree, which is where repeated
    // visits would show.
    EXPECT_EQ(searchFileSub(path("fonts"), "missing.ttf", found), 0);
    EXPECT_EQ(searchFileSub(path("fonts"), "y.ttf", found), 0);  // only through a link leaving the tree
    ASSERT_EQ(searchFileSub(path("fonts"), "x.ttf", found), 1);
    // The path found may run through one of the links, such as a/sub/x.ttf, so the test compares
    // the file reached and not the spelling.
    EXPECT_TRUE(fs::equivalent(found, path("fonts/sub/x.ttf"))) << found;
    EXPECT_EQ(searchFileSub(path("fonts/sub/x.ttf"), "x.ttf", found), 0);  // not a folder
}

TEST(Words, QuotedCommasAndLowering) {
    std::string out;
    // The comma inside the quotes does not count, so field 1 is b,c with its quotes removed, and
    // its length is 3.
    EXPECT_EQ(getWord(1, 0, 9, "a,\"b,c\",d", out), 3);
    EXPECT_EQ(out, "b,c");
    EXPECT_EQ(getWord(-1, 0, 9, "a,b", out), -1);
    // The end is exclusive: 8 stops just before the comma at index 8, leaving the eight letters of
    // the key.
    EXPECT_EQ(getLowWord(0, 0, 8, "FormPath,x", out), 8);
    EXPECT_EQ(out, "formpath");
    int pos = 0;
    EXPECT_EQ(getNextWordLength(pos, 7, "12,345,", 10, out), 2);
    // The position now stands past the comma at index 2, so the next call starts at the 3 and
    // needs no adjustment by the caller.
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(getNextWordLength(pos, 7, "12,345,", 10, out), 3);
    EXPECT_EQ(out, "345");
}
