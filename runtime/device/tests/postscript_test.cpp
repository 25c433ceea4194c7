// The PostScript device: what the device operations write, that Ghostscript runs it, and that it
// draws what the PDF device draws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/fonts.h"
#include "device/printps.h"
#include "pdf/pdffunc.h"
#include "pdf/tbpdflib.h"
#include "rendered_page.h"
#include "tool_check.h"

using namespace rpt::device;
namespace fs = std::filesystem;

namespace {

constexpr int kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// Offset of the PostScript page content against the PDF's, in pixels at 144 dpi: the A4 set-up
// origin lies 18 points right of and 23 points below the paper's top left corner.
constexpr int kPsShiftX = 36, kPsShiftY = 46;

class PostScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rptps_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ps_ = path("out.ps");
        d_.deviceKind = kDevicePostScript;
        d_.postScriptOutput = std::fopen(ps_.c_str(), "w+b");
        ASSERT_NE(d_.postScriptOutput, nullptr);
        errors_ = path("errors.txt");
        d_.errorFile = std::fopen(errors_.c_str(), "w+");
        m_subInitFontInfo(d_);
    }
    void TearDown() override {
        g_intfunCloseFontInfo(&d_.metricsFile);
        if (d_.errorFile) std::fclose(d_.errorFile);
        if (d_.postScriptOutput) std::fclose(d_.postScriptOutput);
        fs::remove_all(dir_);
    }

    std::string path(const std::string& n) const { return (dir_ / n).string(); }

    // A fresh PostScript device writing to an emptied output, keeping the error file.
    void resetDevice() {
        std::FILE* errors = d_.errorFile;
        std::fclose(d_.postScriptOutput);
        d_ = DeviceState{};
        d_.deviceKind = kDevicePostScript;
        d_.errorFile = errors;
        d_.postScriptOutput = std::fopen(ps_.c_str(), "w+b");
        ASSERT_NE(d_.postScriptOutput, nullptr);
    }

    std::string output() {
        std::fflush(d_.postScriptOutput);
        std::ifstream in(ps_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // What `op` appends to the PostScript output.
    std::string written(const std::function<void()>& op) {
        const std::size_t before = output().size();
        op();
        return output().substr(before);
    }

    void startDocument() {
        d_.docOpen = 1;
        ASSERT_EQ(g_intfunStartDoc(d_, "doc"), 0);
        ASSERT_EQ(g_intfunStartPage(d_), 0);
    }
    void endDocument() {
        ASSERT_EQ(g_intfunEndPage(d_), 0);
        d_.docOpen = 0;
        ASSERT_EQ(g_intfunEndDoc(d_), 0);
    }

    // Runs the output through Ghostscript; any error message fails the test.
    void expectGhostscriptAccepts() {
        std::string out;
        const int status = runTool("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + ps_, &out);
        EXPECT_NE(status, 127) << "Ghostscript missing";
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    }

    std::string toPdf() {
        const std::string pdf = path("out.pdf");
        std::fflush(d_.postScriptOutput);
        EXPECT_TOOL_OK("ps2pdf " + ps_ + " " + pdf);
        return pdf;
    }

    // A configuration with one face and a metrics file of the built-in layout.
    void configureFace(const std::string& face, const std::string& family) {
        FontInfoHeader h{};
        m_subInitFontInfo(d_);
        h = d_.metrics;
        std::ofstream(path("font.fnt"), std::ios::binary).write(reinterpret_cast<const char*>(&h), sizeof h);
        std::ofstream(path("rpt.conf"), std::ios::binary) << face << ",font.fnt," << family << "\n";
        d_.configPath = path("rpt.conf");
        d_.fontInfoFolder = dir_.string() + "/";
        d_.configCache.checkedThisPage = false;  // as at a page start: the file is looked at again
    }

    int chooseFont(const char* face, int height, int weight = 400, int italic = 0, int escapement = 0,
                   int pitch = 100) {
        return g_intfunCreateFont(d_, height, height / 2, escapement, 0, weight, italic, 0, 0, 128, 0, 0, 0, 0, face,
                                  pitch, height * 5);
    }

    fs::path dir_;
    std::string ps_, errors_;
    DeviceState d_;
};

// The four shapes that both devices draw for the comparison, in device pixels.
void drawShapes(DeviceState& d) {
    g_intfunCreatePen(d, 0, 4, 0, 0, 0);
    g_intfunPatternSet(d, 1, kRed, 0xFFFFFF);
    g_intfunRectangle(d, 100, 100, 300, 250);
    g_intfunPatternSet(d, 1, kBlue, 0xFFFFFF);
    g_intfunEllipse(d, 400, 100, 700, 300);
    g_intfunCreatePen(d, 0, 6, 0, 0, 0);
    g_intfunDrawLine(d, 100, 400, 700, 400);
    g_intfunCreatePen(d, 0, 2, 0, 0, 0);
    g_intfunPatternSet(d, 1, kGreen, 0xFFFFFF);
    const tagPPoint triangle[] = {{100, 500}, {400, 500}, {250, 800}};
    g_intfunPolygon(d, triangle, 3);
}

// The first page without anti-aliasing, so that edge pixels are either inked or not.
RenderedPage renderCrisp(const std::string& pdf) { return renderPage(pdf, 1, 144, "-aa no -aaVector no"); }

bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(x - y) > 40) return false;
    }
    return true;
}

}  // namespace

TEST(PostScriptFormat, NumbersColoursAndAngles) {
    const struct {
        long long value;
        const char* text;
    } numbers[] = {{0, "0"}, {100, "1"}, {255, " 2.55"}, {5, " .05"}, {-50, "-.50"}, {57, " .57"},
                   {12345, " 123.45"}, {-100, "-1.00"}, {-7200, "-72.00"}};
    for (const auto& n : numbers) EXPECT_EQ(nDiv100(n.value), n.text) << n.value;

    EXPECT_EQ(psColorTriple(kRed), "1 0 0");
    EXPECT_EQ(psColorTriple(0x80FF00), "0 1  .50");

    // Points seen from the centre (100, 100) of the box 0, 0, 200, 200, y downwards.
    const struct {
        int x, y, degrees;
    } angles[] = {{200, 100, 0}, {100, 0, 270}, {100, 200, 90}, {0, 100, 180}, {100, 100, 0},
                  {200, 0, 315},  {0, 200, 135}, {200, 200, 44}, {0, 0, 224}};  // pi as 3.141593, truncated
    for (const auto& a : angles) EXPECT_EQ(m_subGetRadian(0, 0, 200, 200, a.x, a.y), a.degrees) << a.x << "," << a.y;

    EXPECT_DOUBLE_EQ(g_dblfunGetRadian(180), 3.14159);
    const double a[9] = {1, 2, 0, 0, 1, 0, 3, 4, 1}, b[9] = {2, 0, 0, 0, 3, 0, 0, 0, 1};
    double r[9];
    EXPECT_EQ(g_subVectCal3(a, b, r), b);
    const double expected[9] = {2, 6, 0, 0, 3, 0, 6, 12, 1};
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(r[i], expected[i]) << i;
}

TEST_F(PostScript, SettersPassChangesOnlyWhileTheDocumentIsOpenAndAgainOnEveryPage) {
    EXPECT_EQ(written([&] { g_intfunSetTextColor(d_, kRed); }), "") << "no document yet";
    startDocument();
    EXPECT_EQ(written([&] { g_intfunSetTextColor(d_, kGreen); }), "0 1 0 setrgbcolor\n");
    EXPECT_EQ(written([&] { g_intfunSetTextColor(d_, kGreen); }), "");
    // The text colour does not take the pen's place on this device.
    int style = -1, width = -1, colour = -1, join = -1, cap = -1;
    g_intfunGetPen(d_, &style, &width, &colour, &join, &cap);
    EXPECT_EQ(colour, 0);

    EXPECT_EQ(written([&] {
                  g_intfunSetBkMode(d_, 2);
                  g_intfunSetBkColor(d_, kBlue);
                  g_intfunPatternSet(d_, 3, kRed, kBlue);
              }),
              "");
    EXPECT_EQ(written([&] { g_intfunCreatePen(d_, 0, 3, kBlue, 0, 0); }),
              "0 0 1 setrgbcolor\n1 Lj\n1 Lc\n[] 0 setdash\n3 LW\n");
    EXPECT_EQ(written([&] { g_intfunCreatePen(d_, 0, 3, kBlue, 0, 0); }), "");
    const std::string dashed = written([&] { g_intfunCreatePen(d_, 1, 1, 0, 2, 2); });
    EXPECT_EQ(dashed, "0 0 0 setrgbcolor\n2 Lj\n0 Lc\n[ 24  12 ] 0 setdash\n1 LW\n");
    EXPECT_EQ(written([&] { g_intfunCreatePen(d_, 5, 1, 0, 1, 1); }), "0 0 0 setrgbcolor\n0 Lj\n2 Lc\n")
        << "a pen without line sets no dash and no width";

    // A page restores the PostScript state it started with, so the next page sets everything again.
    g_intfunEndPage(d_);
    g_intfunStartPage(d_);
    EXPECT_EQ(written([&] { g_intfunSetTextColor(d_, kGreen); }), "0 1 0 setrgbcolor\n");
    EXPECT_NE(written([&] { g_intfunCreatePen(d_, 5, 1, 0, 1, 1); }), "");
}

TEST_F(PostScript, ShapesWriteTheirPathsFillsAndStrokes) {
    startDocument();
    g_intfunCreatePen(d_, 0, 2, 0, 0, 0);
    g_intfunPatternSet(d_, 1, kRed, 0xFFFFFF);
    EXPECT_EQ(written([&] { EXPECT_EQ(g_intfunRectangle(d_, 10, 20, 110, 220), 1); }),
              "N 10 20 M 110 20 I 110 220 I 10 220 I C : 1 0 0  sco O ;  2 LW \n solid 1 0 0 sco K \n");

    // An arc from the point right of the centre to the point above it: angles 0 and 270.
    EXPECT_EQ(written([&] { g_intfunArc(d_, 0, 0, 200, 100, 300, 50, 100, -40); }),
              "N 100 50 100 50 270 0 ellipse \n 2 LW \n solid 1 0 0 sco K \n");
    EXPECT_EQ(written([&] { g_intfunPie(d_, 0, 0, 200, 100, 300, 50, 100, -40); }),
              "N 100 50 100 50 270 0 ellipse 100 50 I C : 1 0 0  sco O ;  2 LW \n solid 1 0 0 sco K \n");

    // Grey fills, hatches with and without the opaque background, and a dashed stroke.
    g_intfunPatternSet(d_, 2, kRed, 0xFFFFFF);
    EXPECT_NE(written([&] { g_intfunEllipse(d_, 0, 0, 10, 10); }).find(" : 0.251 0.251 0.251 sco O ; "),
              std::string::npos);
    g_intfunPatternSet(d_, 7, kRed, kBlue);
    EXPECT_NE(written([&] { g_intfunEllipse(d_, 0, 0, 10, 10); }).find(" : 1 0 0  h2 F hf O ; "), std::string::npos);
    g_intfunSetBkMode(d_, 2);
    g_intfunCreatePen(d_, 1, 2, kGreen, 0, 0);
    g_intfunPatternSet(d_, 6, kRed, kBlue);
    const std::string hatched = written([&] { g_intfunChord(d_, 0, 0, 10, 10, 10, 5, 5, 0); });
    EXPECT_NE(hatched.find("ellipse C  : : 0 0 1  sco O ; 1 0 0 h3 F hf O ; "), std::string::npos) << hatched;
    // The pattern's fore colour is the pen's too.
    EXPECT_NE(hatched.find(" [ 17 12 ] setdsh 1 0 0 sco K "), std::string::npos) << hatched;
    // A styled pen on an opaque background underlays its gaps with white.
    EXPECT_EQ(written([&] { g_intfunDrawLine(d_, 1, 2, 3, 4); }),
              "N 1 2 M 3 4 I  : 1.000 1.000 1.000 sco solid K ;  K\n");

    // The current point: moved by LineTo, not by DrawLine.
    g_intfunMoveToEx(d_, 5, 6, nullptr);
    g_intfunDrawLine(d_, 50, 60, 70, 80);
    EXPECT_EQ(d_.currentX, 5);
    g_intfunMoveToEx(d_, 5, 6, nullptr);
    EXPECT_EQ(written([&] { g_intfunLineTo(d_, 7, 8); }), "7 8 I ");
    EXPECT_EQ(d_.currentY, 8);
    g_intfunStroke(d_);

    // Curves: only complete groups of three points become curves.
    const tagPPoint p[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
    EXPECT_EQ(written([&] { g_intfunPolyBezier(d_, p, 6); }), "0 0 M 1 1 2 2 3 3 curveto \n");
    EXPECT_EQ(written([&] { g_intfunPolyBezierTo(d_, p, 7); }),
              "0 0 1 1 2 2 curveto \n3 3 4 4 5 5 curveto \n");
    EXPECT_EQ(written([&] { g_intfunPolygon(d_, p, 0); }), "");
    endDocument();
    expectGhostscriptAccepts();
}

TEST_F(PostScript, TextEscapesShowsBoldAndSwitchesFontsForVerticalFaces) {
    configureFace("Gothic", "GothicBBB-Medium-90ms-RKSJ-H");
    startDocument();
    EXPECT_EQ(written([&] { EXPECT_EQ(chooseFont("Gothic", 20), 0); }),
              "/kfont {/GothicBBB-Medium-90ms-RKSJ-H findfont{ 20.00 0 0 -20.00 0  20.00} makefont setfont } def\n"
              "kfont\n");

    EXPECT_EQ(written([&] { g_intfunTextOut(d_, 144, 10, 20, 0, 0, " ", 1); }), "") << "a lone blank";
    // The cell top moves up by a fifth of the height; parentheses and backslashes are escaped,
    // double-byte characters written as octal.
    EXPECT_EQ(written([&] { g_intfunTextOut(d_, 144, 10, 20, 0, 0, "(a)\\\x82\xa0", 6); }),
              "10 16 M (\\()S (a)S (\\))S (\\\\)S (\\202\\240)S \n");

    // Bold: the first bold text of the job defines the offset of the simulated bold.
    ASSERT_EQ(chooseFont("Gothic", 20, 700), 0);
    EXPECT_EQ(written([&] { g_intfunTextOut(d_, 144, 0, 5, 0, 0, "AB", 2); }),
              "0 1 M (A)[42 42 42 42 42 0]/sBdx 600 300 div def xsB (B)[42 42 42 42 42 0] xsB \n");

    // Italic shears the font matrix.
    EXPECT_NE(written([&] { chooseFont("Gothic", 20, 400, 1); }).find("{ 20.00 0  6.60 -20.00 0  20.00}"),
              std::string::npos);

    // A vertical face: afont for single bytes, kfont for double bytes, kfont again at the end.
    configureFace("@Gothic", "GothicBBB-Medium-90ms-RKSJ-V");
    const std::string fonts = written([&] { ASSERT_EQ(chooseFont("@Gothic", 20, 400, 0, 2700), 0); });
    EXPECT_EQ(d_.escapement, 0) << "the face is set upright and the font turned instead";
    EXPECT_NE(fonts.find("/kfont {/GothicBBB-Medium-90ms-RKSJ-V findfont"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("/afont {/GothicBBB-Medium-90ms-RKSJ-V findfont{0  20.00  20.00 0 0  20.00}"),
              std::string::npos)
        << fonts;
    EXPECT_EQ(written([&] { g_intfunTextOut(d_, 144, 50, 54, 0, 0, "\x82\xa0" "A1\x82\xa2", 6); }),
              "50 50 M (\\202\\240)S afont\n(A)S (1)S kfont\n(\\202\\242)S \n");
    EXPECT_EQ(written([&] { g_intfunTextOut(d_, 144, 50, 54, 0, 0, "AB", 2); }),
              "50 50 M afont\n(A)S (B)S \nkfont\n");
    EXPECT_EQ(written([&] { g_intfunTextOut(d_, 144, 50, 54, 0, 0, "C", 1); }), "50 50 M afont\n(C)S \nkfont\n")
        << "each text starts from the double-byte font";
    endDocument();
    expectGhostscriptAccepts();
}

// Every paper code, both orientations and more than one copy: Ghostscript runs the document and
// makes the paper the table names.
TEST_F(PostScript, PaperSizesAndOrientations) {
    const struct {
        int code, orientation, copies;
        int width, height;          // points of the PDF page Ghostscript makes
        int pageWidth, pageHeight;  // the page size the document start works out
    } cases[] = {
        {9, 1, 1, 595, 842, 595, 842},     {9, 2, 1, 595, 842, 842, 595},    {1, 1, 2, 612, 792, 612, 792},
        {8, 1, 1, 842, 1191, 842, 1190},   {12, 2, 1, 728, 1031, 1032, 729}, {43, 1, 1, 298, 421, 283, 421},
        {13, 1, 1, 516, 729, 516, 729},    {4, 1, 1, 1224, 792, 1224, 792},  {256, 1, 1, 283, 425, 283, 425},
        {256, 2, 1, 283, 425, 425, 283},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("paper " + std::to_string(c.code) + " orientation " + std::to_string(c.orientation));
        resetDevice();
        d_.paperCode = c.code;
        d_.orientation = c.orientation;
        d_.copies = c.copies;
        d_.paperWidth = 1000;   // 100 mm
        d_.paperLength = 1500;  // 150 mm
        startDocument();
        g_intfunCreatePen(d_, 0, 2, 0, 0, 0);
        g_intfunRectangle(d_, 10, 10, 100, 100);
        endDocument();
        expectGhostscriptAccepts();
        const std::string info = toolOutput("pdfinfo " + toPdf());
        const std::string expected = std::to_string(c.width) + " x " + std::to_string(c.height) + " pts";
        EXPECT_NE(info.find(expected), std::string::npos) << info;
        EXPECT_EQ(d_.pageWidth, c.pageWidth);
        EXPECT_EQ(d_.pageHeight, c.pageHeight);
    }
    // Papers without a stored set-up still get one that places the page.
    for (int code : {2, 45, 100}) {
        resetDevice();
        d_.paperCode = code;
        startDocument();
        g_intfunRectangle(d_, 10, 10, 100, 100);
        endDocument();
        SCOPED_TRACE("paper " + std::to_string(code));
        expectGhostscriptAccepts();
    }
}

TEST_F(PostScript, PagesCountAndKeepTheirStateApart) {
    configureFace("Gothic", "GothicBBB-Medium-90ms-RKSJ-H");
    startDocument();
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) {
            const std::string setup = written([&] { ASSERT_EQ(g_intfunStartPage(d_), 0); });
            EXPECT_NE(setup.find("%%Page: " + std::to_string(page) + " " + std::to_string(page) + "\n"),
                      std::string::npos);
            EXPECT_NE(setup.find(" 0 0 1189 1683 rf ; \n"), std::string::npos) << setup;
        }
        // The same font and pen on every page: they must reach each page, which starts afresh.
        ASSERT_EQ(chooseFont("Gothic", 24, 700), 0);
        g_intfunCreatePen(d_, 0, 2, kRed, 0, 0);
        g_intfunTextOut(d_, 144, 100, 100, 0, 0, "Page\x82\xa0", 6);
        g_intfunRectangle(d_, 100, 200, 300, 300);
        ASSERT_EQ(g_intfunEndPage(d_), 0);
    }
    d_.docOpen = 0;
    g_intfunEndDoc(d_);
    const std::string ps = output();
    EXPECT_NE(ps.find("%%Pages: 3\n%%EOF\n"), std::string::npos);
    expectGhostscriptAccepts();
    const std::string pdf = toPdf();
    const std::string info = toolOutput("pdfinfo " + pdf);
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 3) << info;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::string n = std::to_string(page);
        EXPECT_NE(toolOutput("pdftotext -f " + n + " -l " + n + " " + pdf + " -").find("P"), std::string::npos);
        const RenderedPage r = renderPage(pdf, page);
        EXPECT_TRUE(near(r.at(100 + kPsShiftX, 250 + kPsShiftY), kRed)) << std::hex << r.at(100 + kPsShiftX, 250 + kPsShiftY);
        EXPECT_TRUE(r.white(200 + kPsShiftX, 250 + kPsShiftY)) << "no fill was chosen";
    }
}

TEST_F(PostScript, RendersTheSameShapesAsThePdfDevice) {
    // PDF device
    DeviceState pdf;
    rpt::pdf::PdfStart(&pdf.writer);
    rpt::pdf::PdfLib_set_Dpi(pdf.writer, 144);
    rpt::pdf::PdfLib_SetFormSize(pdf.writer, 595, 842, 0, 0, 595, 842);
    pdf.docOpen = 1;
    g_intfunStartDoc(pdf, "doc");
    ASSERT_EQ(g_intfunStartPage(pdf), 0);
    drawShapes(pdf);
    g_intfunEndPage(pdf);
    pdf.docOpen = 0;
    g_intfunEndDoc(pdf);
    const int size = rpt::pdf::PdfLib_GetPdfData(pdf.writer, nullptr);
    ASSERT_GT(size, 0);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    rpt::pdf::PdfLib_GetPdfData(pdf.writer, bytes.data());
    rpt::pdf::PdfEnd(pdf.writer);
    const std::string pdfPath = path("device.pdf");
    std::ofstream(pdfPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);

    // PostScript device
    startDocument();
    drawShapes(d_);
    endDocument();
    expectGhostscriptAccepts();

    const RenderedPage a = renderCrisp(pdfPath);
    const RenderedPage b = renderCrisp(toPdf());
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    const auto ps = [&](int x, int y) { return b.at(x + kPsShiftX, y + kPsShiftY); };

    // Outlines take the fill's fore colour, which the pen shares; the line keeps the black pen.
    const struct {
        const char* what;
        int x, y;
        std::uint32_t colour;
    } probes[] = {
        {"box inside", 200, 175, kRed},         {"box edge", 100, 175, kRed},
        {"box outside", 90, 175, 0xFFFFFF},     {"ellipse centre", 550, 200, kBlue},
        {"ellipse left", 401, 200, kBlue},      {"ellipse corner", 410, 110, 0xFFFFFF},
        {"line", 400, 400, 0},                  {"above line", 400, 394, 0xFFFFFF},
        {"line end", 699, 400, 0},              {"beyond line end", 710, 400, 0xFFFFFF},
        {"triangle", 250, 600, kGreen},         {"beside triangle", 150, 700, 0xFFFFFF},
        {"triangle tip", 250, 798, kGreen},     {"below triangle", 250, 806, 0xFFFFFF},
    };
    for (const auto& p : probes) {
        EXPECT_TRUE(near(a.at(p.x, p.y), p.colour)) << "PDF " << p.what << " " << std::hex << a.at(p.x, p.y);
        EXPECT_TRUE(near(ps(p.x, p.y), p.colour)) << "PostScript " << p.what << " " << std::hex << ps(p.x, p.y);
    }

    // Over the whole drawing every PDF pixel has its like within a pixel on the PostScript page:
    // the PostScript pen is a pixel wider (the PDF writer strokes width - 1), and the curves are
    // approximated differently.
    const auto nearAround = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (near(a.at(x, y), ps(x + dx, y + dy))) return true;
        return false;
    };
    int differing = 0, inked = 0;
    for (int y = 80; y < 820; ++y)
        for (int x = 80; x < 720; ++x) {
            if (a.at(x, y) != 0xFFFFFF) ++inked;
            if (!nearAround(x, y)) ++differing;
        }
    EXPECT_GT(inked, 100000);
    EXPECT_LT(differing, inked / 1000) << differing << " of " << inked;
}

TEST_F(PostScript, JapaneseTextReachesGhostscriptsCidFonts) {
    configureFace("Mincho", "Ryumin-Light-90ms-RKSJ-H");
    startDocument();
    ASSERT_EQ(chooseFont("Mincho", 40), 0);
    g_intfunTextOut(d_, 144, 100, 100, 0, 0, "\x93\xfa\x96\x7b\x8c\xea ABC", 10);  // 日本語 ABC
    endDocument();
    expectGhostscriptAccepts();
    const std::string pdf = toPdf();
    EXPECT_NE(toolOutput("pdffonts " + pdf).find("CID TrueType"), std::string::npos);
    EXPECT_NE(toolOutput("pdftotext " + pdf + " -").find("日本語 ABC"), std::string::npos);
    // The glyphs lie below the cell top, within the font height.
    const RenderedPage r = renderPage(pdf);
    int dark = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 100; x < 220; ++x) dark += r.dark(x + kPsShiftX, y + kPsShiftY - 8);
    EXPECT_GT(dark, 200);
}

TEST_F(PostScript, PicturesKeepTheirColoursAndRowOrder) {
    startDocument();
    // Two rows of two pixels, bottom row first, blue-green-red: bottom red, green; top blue, white.
    const unsigned char colour[] = {0, 0, 255, 0, 255, 0, 0, 0,    // bottom row, padded to 8 bytes
                                    255, 0, 0, 255, 255, 255, 0, 0};
    EXPECT_EQ(g_intfunDrawImage(d_, 0, 100, 100, 200, 200, 2, 2, 8, colour), 0);
    // One bit per pixel, 8 x 2, as a mask in the current colour: bottom row all set, top row clear.
    const unsigned char mono[] = {0xFF, 0, 0, 0, 0x00, 0, 0, 0};
    g_intfunSetTextColor(d_, kBlue);
    EXPECT_EQ(g_intfunDrawImage(d_, 1, 400, 100, 160, 200, 8, 2, 4, mono), 0);
    // Sizes that cannot describe the data write nothing.
    EXPECT_EQ(written([&] { EXPECT_EQ(g_intfunDrawImage(d_, 0, 0, 0, 10, 10, 4, 2, 8, colour), -2); }), "");
    EXPECT_EQ(written([&] { EXPECT_EQ(g_intfunDrawImage(d_, 1, 0, 0, 10, 10, 0, 2, 8, mono), -2); }), "");
    EXPECT_EQ(written([&] { EXPECT_EQ(g_intfunDrawImage(d_, 1, 0, 0, 10, 10, 8, 2, 4, nullptr), -2); }), "");
    endDocument();
    expectGhostscriptAccepts();

    const RenderedPage r = renderPage(toPdf());
    const auto at = [&](int x, int y) { return r.at(x + kPsShiftX, y + kPsShiftY); };
    EXPECT_TRUE(near(at(150, 250), kRed)) << std::hex << at(150, 250);
    EXPECT_TRUE(near(at(250, 250), kGreen)) << std::hex << at(250, 250);
    EXPECT_TRUE(near(at(150, 150), kBlue)) << std::hex << at(150, 150);
    EXPECT_TRUE(near(at(250, 150), 0xFFFFFF)) << std::hex << at(250, 150);
    EXPECT_TRUE(near(at(480, 250), 0xFFFFFF)) << "set bits of a mask leave the page";
    EXPECT_TRUE(near(at(480, 150), kBlue)) << std::hex << at(480, 150);

    // On the PDF device the operation draws nothing.
    DeviceState pdf;
    EXPECT_EQ(g_intfunDrawImage(pdf, 0, 100, 100, 200, 200, 2, 2, 8, colour), 0);
}

TEST_F(PostScript, GreysAndHatchesFillWithTheirColours) {
    startDocument();
    g_intfunCreatePen(d_, 5, 1, 0, 0, 0);
    g_intfunSetBkMode(d_, 2);
    for (int code = 2; code <= 11; ++code) {
        g_intfunPatternSet(d_, code, kRed, kGreen);
        g_intfunRectangle(d_, 100 + (code - 2) * 80, 100, 160 + (code - 2) * 80, 200);
    }
    endDocument();
    expectGhostscriptAccepts();
    const RenderedPage r = renderPage(toPdf());
    const auto at = [&](int x, int y) { return r.at(x + kPsShiftX, y + kPsShiftY); };
    EXPECT_TRUE(near(at(130, 150), 0x404040));
    EXPECT_TRUE(near(at(210, 150), 0x808080));
    EXPECT_TRUE(near(at(290, 150), 0xC0C0C0));
    // A hatch on an opaque background shows both the fore and the back colour.
    for (int code = 6; code <= 11; ++code) {
        int red = 0, green = 0;
        const int left = 100 + (code - 2) * 80;
        for (int y = 110; y < 190; ++y)
            for (int x = left + 5; x < left + 55; ++x) {
                red += near(at(x, y), kRed);
                green += near(at(x, y), kGreen);
            }
        EXPECT_GT(red, 100) << "code " << code;
        EXPECT_GT(green, 1000) << "code " << code;
    }
}

// Family names come from the configuration file and texts from the form: neither may end a string
// or a name early, or put raw control bytes into the program.
TEST_F(PostScript, NamesAndTextsCannotBreakTheProgram) {
    configureFace("Odd", "\"Odd (Face)/x\"");
    startDocument();
    const std::string font = written([&] { ASSERT_EQ(chooseFont("Odd", 20), 0); });
    EXPECT_NE(font.find("/kfont {(Odd \\(Face\\)/x) cvn findfont{"), std::string::npos) << font;
    EXPECT_EQ(written([&] { g_intfunTextOut(d_, 144, 0, 4, 0, 0, "a\n\r\xb1)", 5); }),
              "0 0 M (a)S (\\012)S (\\015)S (\\261)S (\\))S \n");
    // A lead byte at the end of the text is shown as a byte of its own.
    EXPECT_EQ(written([&] { g_intfunTextOut(d_, 144, 0, 4, 0, 0, "b\x82", 2); }), "0 0 M (b)S (\\202)S \n");
    endDocument();
    expectGhostscriptAccepts();
}
