// Grids printed to PDF: rule lines and cells rendered at 144 dpi (one pixel per device unit),
// UTF-16 cell text placed where pdftotext -bbox finds it, gaiji glyphs as pictures in the cell's
// colour, and the older layout that draws Shift-JIS rows only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "fixed_metrics.h"
#include "form_builder.h"
#include "gaiji_fixture.h"
#include "pdf_words.h"
#include "rendered_page.h"
#include "report/drawtext.h"
#include "report/drawtext2w.h"
#include "report/job.h"
#include "rptc.h"

using namespace rpt::model;
using namespace rpt::report;
namespace fs = std::filesystem;

namespace {

// Grid box: 1440, 1440 twips, 3 columns of 960, 5 rows of 360: pixels 144..432 by 144..324.
constexpr int kX = 1440, kY = 1440, kColumn = 960, kRowHeight = 360, kRows = 5;
constexpr int kPx = 144, kPy = 144, kColPx = 96, kRowPx = 36;

struct GridOptions {
    int frame = 3, rowLines = 1, columnLines = 1;
    int filledOnly = 1;
    bool vertical = false;
    bool older = false;
};

// The definition text of a 3-column, 5-row grid named T1 with 10-point cells in font 0.
std::string definition(const GridOptions& o) {
    std::vector<std::string> items = {"T1", "3", std::to_string(kRows)};
    for (int k = 0; k < 3; ++k)
        for (const std::string& s : {std::string(""), std::to_string(kColumn), std::string("0"), std::string("0"),
                                     std::string("0")})
            items.push_back(s);
    items.insert(items.end(), {std::to_string(o.frame), std::to_string(o.rowLines), std::to_string(o.columnLines), "",
                               std::to_string(o.filledOnly), o.vertical ? "1" : "0"});
    for (int k = 0; k < 3; ++k)
        items.insert(items.end(), {"C" + std::to_string(k), "0", "100", "100", "0", "0", "0", "128", "128", ""});
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "\t" : "") + items[i];
    return text;
}

class GridDraw : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rptgrid_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        writeFixedMetrics(path("fixed.fmi"));
        std::ofstream cfg(path("fonts.cfg"));
        cfg << "fontinfopath," << dir_.string() << "/\n"
            << "ttfontpath,/usr/share/fonts/opentype/\n"
            << "Gothic,fixed.fmi,IPAGothic,ipag.ttf,embed\n"
            << "DEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
        setDrawnUnitObserver16([this](const DrawnUnit16& u) { drawn_.push_back(u); });
        setPlacedCharObserver([this](const PlacedChar& c) { placedShiftJis_ += c.bytes; });
    }
    void TearDown() override {
        setDrawnUnitObserver16(nullptr);
        setPlacedCharObserver(nullptr);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& n) const { return (dir_ / n).string(); }

    // Prints one grid; `fill` sets rows and overrides on the job before the page is drawn. The PDF
    // is checked and rendered unless `render` is false.
    void print(const GridOptions& o, const std::function<void(RuntimeJob&, int handle)>& fill, bool render = true) {
        FormBuilder b;
        b.addFont("Gothic");
        b.addPage("p");
        const ObjectRef ref =
            b.grid(kX, kY, 3 * kColumn, kRows * kRowHeight, definition(o), 1, static_cast<i16>(o.older ? 0 : -1));
        GridRecord& g = *b.page().record<GridRecord>(ref.kind, ref.index);
        g.fontSize = 100;  // the older layout's one font
        g.widthRatio = 100;
        g.charPitch = 128;
        b.header().colorFlag = 1;
        const std::string form = path("form.tfm");
        ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));
        pdf_ = path("out.pdf");
        const int handle = tbCreate(9, 0, pdf_.c_str(), nullptr);
        ASSERT_GT(handle, 0);
        ASSERT_EQ(tbSetString(handle, 16, path("fonts.cfg").c_str()), 0);
        ASSERT_EQ(tbSetString(handle, 17, (dir_.string() + "/").c_str()), 0);
        ASSERT_EQ(tbSetString(handle, 30, "/usr/share/fonts/opentype/ipafont-gothic/"), 0);
        ASSERT_EQ(tbSetString(handle, 29, "IPAGothic,ipag.ttf"), 0);
        ASSERT_EQ(tbSetForm(handle, form.c_str(), 1, nullptr, 100, 0, 0), 0);
        ASSERT_EQ(tbStartDoc(handle, "grid"), 0);
        RuntimeJob* job = findJob(handle);
        ASSERT_NE(job, nullptr);
        ASSERT_GE(job->slot().fields.grids.size(), 1u);
        fill(*job, handle);
        EXPECT_EQ(tbDrawForm(handle, 1), expectedDraw_) << "undrawable unit " << job->device.failingChar;
        EXPECT_EQ(tbEndPage(handle), 0);
        EXPECT_EQ(tbEndDoc(handle), 0);
        EXPECT_EQ(tbClose(handle), 0);
        if (!render) return;
        EXPECT_PDF_VALID(pdf_);
        page_ = renderPage(pdf_);
    }

    static void setRow16(RuntimeJob& job, int row, const std::u16string& text) {
        job.slot().fields.grids[0].rows16[static_cast<std::size_t>(row - 1)] = std::make_unique<std::u16string>(text);
    }
    static void setRow(RuntimeJob& job, int row, const std::string& text) {
        job.slot().fields.grids[0].rows[static_cast<std::size_t>(row - 1)] = std::make_unique<std::string>(text);
    }

    // Whether any pixel within `reach` of (x, y) is dark: rule lines are a few pixels wide.
    bool darkNear(int x, int y, int reach = 2) const {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (page_.dark(x + dx, y + dy)) return true;
        return false;
    }

    std::vector<Word> words() const { return pdfWords(pdf_); }

    fs::path dir_;
    std::string pdf_;
    RenderedPage page_;
    int expectedDraw_ = 0;
    std::string placedShiftJis_;  // characters of the Shift-JIS layouts
    std::vector<DrawnUnit16> drawn_;
};

const std::u16string kRowA = u"AB\x07" u"CD\x07" u"EF";

TEST_F(GridDraw, FrameAroundFilledRowsOnly) {
    print({}, [](RuntimeJob& job, int) {
        setRow16(job, 1, kRowA);
        setRow16(job, 2, kRowA);
    });
    // Left edge along rows 1 and 2, the frame's bottom below row 2, nothing below it.
    EXPECT_TRUE(darkNear(kPx, kPy + kRowPx / 2));
    EXPECT_TRUE(darkNear(kPx + 60, kPy + 2 * kRowPx));
    EXPECT_TRUE(darkNear(kPx + 60, kPy + kRowPx));  // the line between rows 1 and 2
    EXPECT_FALSE(darkNear(kPx, kPy + 4 * kRowPx));
    EXPECT_FALSE(darkNear(kPx + 60, kPy + 5 * kRowPx));
    // Column lines across the filled rows only.
    EXPECT_TRUE(darkNear(kPx + kColPx, kPy + kRowPx / 2));
    EXPECT_FALSE(darkNear(kPx + kColPx, kPy + 4 * kRowPx));
}

TEST_F(GridDraw, FrameAroundAllRowsWithoutTheFlag) {
    GridOptions o;
    o.filledOnly = 0;
    o.rowLines = 0;  // frame and column lines, no lines between rows
    print(o, [](RuntimeJob& job, int) { setRow16(job, 1, kRowA); });
    EXPECT_TRUE(darkNear(kPx, kPy + 4 * kRowPx));
    EXPECT_TRUE(darkNear(kPx + 60, kPy + 5 * kRowPx));
    EXPECT_TRUE(darkNear(kPx + 2 * kColPx, kPy + 4 * kRowPx));
    EXPECT_FALSE(darkNear(kPx + 60, kPy + 2 * kRowPx, 1));
}

TEST_F(GridDraw, NoFilledRowDrawsNoLines) {
    print({}, [](RuntimeJob& job, int) { setRow16(job, 1, u" \x07 \x07"); });  // only spaces and separators
    for (int y = kPy - 3; y <= kPy + kRows * kRowPx + 3; y += 3) EXPECT_FALSE(darkNear(kPx, y)) << y;
    EXPECT_TRUE(drawn_.empty());
}

TEST_F(GridDraw, Utf16CellsWhereTheirCellsAre) {
    print({}, [](RuntimeJob& job, int) {
        setRow16(job, 1, kRowA);
        setRow16(job, 3, u"\x7B2C\x4E00\x07\x07XY");
    });
    const std::vector<Word> w = words();
    // Cell (row, column) spans x 144 + 96c .. and y 144 + 36(r - 1) .. in pixels; pdftotext gives points.
    auto inCell = [&](const std::string& text, int row, int column) {
        for (const Word& word : w)
            if (word.text == text) {
                const double x = word.xMin * 2, y = (word.yMin + word.yMax);  // centre height in pixels
                return x >= kPx + kColPx * column - 1 && x < kPx + kColPx * (column + 1) &&
                       y >= kPy + kRowPx * (row - 1) && y < kPy + kRowPx * row;
            }
        return false;
    };
    EXPECT_TRUE(inCell("AB", 1, 0));
    EXPECT_TRUE(inCell("CD", 1, 1));
    EXPECT_TRUE(inCell("EF", 1, 2));
    EXPECT_TRUE(inCell("XY", 3, 2));
    EXPECT_TRUE(inCell("\xE7\xAC\xAC\xE4\xB8\x80", 3, 0));  // the two kanji, as UTF-8
}

TEST_F(GridDraw, VerticalGridPutsRowOneAtTheRight) {
    GridOptions o;
    o.vertical = true;
    print(o, [](RuntimeJob& job, int) {
        setRow16(job, 1, u"A\x07" u"B\x07" u"C");
        setRow16(job, 2, u"D");
    });
    // Rows are columns of 288 / 5 pixels from the right; the frame starts left of row 2.
    const int rowW = 3 * kColPx / kRows;
    const int right = kPx + 3 * kColPx, frameLeft = kPx + (kRows - 2) * (3 * kColumn / kRows) / 10;
    EXPECT_TRUE(darkNear(right, kPy + 20));
    EXPECT_TRUE(darkNear(frameLeft, kPy + 20));
    EXPECT_FALSE(darkNear(kPx, kPy + 20));
    // Row 1's cells lie in the rightmost strip, each column below the one before.
    std::vector<DrawnUnit16> rowOne;
    for (const DrawnUnit16& u : drawn_)
        if (u.unit == u'A' || u.unit == u'B' || u.unit == u'C') rowOne.push_back(u);
    ASSERT_EQ(rowOne.size(), 3u);
    for (const DrawnUnit16& u : rowOne) {
        EXPECT_GE(u.x, right - rowW - 30);
        EXPECT_LE(u.x, right + 30);
    }
    EXPECT_LT(rowOne[0].y, rowOne[1].y);
    EXPECT_LT(rowOne[1].y, rowOne[2].y);
}

TEST_F(GridDraw, OlderLayoutDrawsShiftJisRowsOnly) {
    GridOptions o;
    o.older = true;
    print(o, [](RuntimeJob& job, int) {
        setRow(job, 1, "AB\x07" "CD");
        setRow16(job, 2, u"EF");
    });
    EXPECT_EQ(placedShiftJis_, "ABCD");
    EXPECT_TRUE(drawn_.empty());  // the UTF-16 row is not drawn
    // Every row counts in the older layout.
    EXPECT_TRUE(darkNear(kPx + 60, kPy + 5 * kRowPx));
}

// The widths the PDF gives the frame of each rule-line code, in points: the line-width operands
// of the page, uncompressed by qpdf.
TEST_F(GridDraw, EveryRuleLineCodePrintsItsWidth) {
    struct Code {
        int code;
        double mm;  // 0: the code's number of device units (1/144 inch)
    };
    const Code codes[] = {{1, 0},    {2, 0},    {3, 0},    {4, 0},    {5, 0},    {6, 0.2},  {7, 0.4},
                          {8, 0.6},  {9, 0.8},  {10, 1.0}, {11, 0.1}, {12, 0.1}, {13, 0.1}, {14, 0.1},
                          {15, 0.1}, {16, 0.3}, {17, 0.5}, {18, 0.7}, {19, 0.9}};
    for (const Code& c : codes) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        GridOptions o;
        o.frame = c.code;
        o.rowLines = o.columnLines = 0;
        o.filledOnly = 0;
        print(o, [](RuntimeJob& job, int) { setRow16(job, 1, kRowA); }, false);
        std::string page = toolOutput("qpdf --qdf --object-streams=disable " + pdf_ + " -");
        std::erase(page, '\r');
        // The width set last before the frame's first stroke.
        const std::size_t stroke = page.find(" l  S\n");
        ASSERT_NE(stroke, std::string::npos);
        const std::size_t at = page.rfind(" w\n", stroke);
        ASSERT_NE(at, std::string::npos);
        const std::size_t from = page.find_last_of(" \n", at - 1) + 1;
        const double width = std::stod(page.substr(from, at - from));
        const double expected = c.mm > 0 ? c.mm * 72 / 25.4 : c.code * 0.5;
        // The device grid is 1/144 inch: a width within half a unit (0.25 pt) of its millimetres.
        EXPECT_LE(std::abs(width - expected), 0.25 + 1e-9) << width << " pt for " << expected;
    }
}

TEST_F(GridDraw, GaijiPictureInTheCellColour) {
    writeHalfSetGaijiFile(path("user.gai"));
    constexpr int kRed = 0x0000FF;
    expectedDraw_ = -125;  // U+E001 is not in the file: drawn as text, which the embedded font lacks
    print({}, [&](RuntimeJob& job, int handle) {
        job.gaijiFile = path("user.gai");
        setRow16(job, 1, u"\xE000\x07\xE000\x07\xE001");
        EXPECT_EQ(tbSetFieldLong(handle, "T1@R1C1", 7, kRed), 0);
    });
    std::vector<DrawnUnit16> pictures;
    for (const DrawnUnit16& u : drawn_)
        if (u.gaijiImage) pictures.push_back(u);
    ASSERT_EQ(pictures.size(), 2u);  // U+E001 is not in the file: drawn as text
    const std::string list = toolOutput("pdfimages -list " + pdf_);
    EXPECT_NE(list.find("   24    24  rgb"), std::string::npos) << list;
    // The first cell's glyph in the override colour, the second in the grid's black.
    const DrawnUnit16& first = pictures[0];
    const DrawnUnit16& second = pictures[1];
    // Sampled clear of the frame, whose 3-unit line reaches a unit into the cell.
    EXPECT_EQ(page_.at(first.x + 3, first.y + first.height / 2) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(page_.dark(second.x + 1, second.y + second.height / 2));
    EXPECT_TRUE(page_.white(second.x + second.width - 2, second.y + second.height / 2));
}

}  // namespace
