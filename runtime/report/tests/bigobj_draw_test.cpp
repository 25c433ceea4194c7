// Big objects printed through tbDrawForm: barcodes decode, pictures show their pixels, chart bars
// stand on one base line in proportion to their values, and a missing image file is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "bigobj_fixture.h"
#include "form_builder.h"
#include "rendered_page.h"
#include "report/bigobj.h"
#include "report/fieldvalues.h"
#include "rptc.h"
#include "tool_check.h"

using namespace rpt::model;
using namespace rpt::report;

namespace {

std::string tabs(const std::vector<std::string>& words) {
    std::string s;
    for (std::size_t i = 0; i < words.size(); ++i) s += (i ? "\t" : "") + words[i];
    return s;
}

bool isBlue(std::uint32_t c) { return (c & 0xFF) < 60 && ((c >> 8) & 0xFF) < 60 && ((c >> 16) & 0xFF) > 190; }
bool isRed(std::uint32_t c) { return (c & 0xFF) > 190 && ((c >> 8) & 0xFF) < 60 && ((c >> 16) & 0xFF) < 60; }
bool isGreen(std::uint32_t c) { return (c & 0xFF) < 60 && ((c >> 8) & 0xFF) > 100 && ((c >> 16) & 0xFF) < 60; }
bool isYellow(std::uint32_t c) { return (c & 0xFF) > 190 && ((c >> 8) & 0xFF) > 190 && ((c >> 16) & 0xFF) < 60; }

std::vector<std::uint8_t> readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class BigObjects : public PrintFixture {
protected:
    // Saves the form and opens a job on it with the fixture's fonts and folder as the image
    // folder, its document started; 0 when any step fails.
    int startJob(const FormBuilder& b, const std::string& name) {
        const std::string form = path(name + ".tfm");
        if (!rpt::writeFileAtomically(form, b.bytes())) return 0;
        const int job = tbCreate(9, 0, path(name + ".pdf").c_str(), path("errors.txt").c_str());
        if (job <= 0) return 0;
        configureFonts(job);
        const bool ready = tbSetString(job, 2, dir_.string().c_str()) == 0 &&
                           tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0) == 0 &&
                           tbStartDoc(job, name.c_str()) == 0;
        return ready ? job : 0;
    }

    std::string errorLog() const {
        std::ifstream in(path("errors.txt"));
        std::stringstream log;
        log << in.rdbuf();
        return log.str();
    }
};

// Twips of the boxes; at 144 dpi one pixel is ten twips.
constexpr i32 kQrX = 1440, kQrY = 1440;
constexpr i32 kImgX = 5760, kImgY = 1440, kImgSide = 1440;
constexpr i32 kData1X = 7560, kData2X = 9360;
constexpr i32 kChartX = 1440, kChartY = 5760, kChartW = 5760, kChartH = 4320;

TEST_F(BigObjects, BarcodeImageAndChartOnThePrintedPage) {
    // Pictures: top half red, bottom half blue; and two plain ones given as bytes.
    EXPECT_TOOL_OK("convert -size 40x40 xc:red -fill blue -draw 'rectangle 0,20 39,39' " + path("halves.png"));
    EXPECT_TOOL_OK("convert -size 16x16 xc:'#00A000' " + path("green.png"));
    EXPECT_TOOL_OK("convert -size 16x16 xc:yellow -type TrueColor BMP3:" + path("yellow.bmp"));

    FormBuilder b;
    b.addFont("Gothic");
    b.addPage("p");
    b.header().colorFlag = 1;
    b.big(kQrX, kQrY, 2880, 2880, kBigBarcode, tabs({"QR", "11", "2", "0", "0", "250", "BIGOBJ-QR-42", ""}), 1, true);
    b.big(kImgX, kImgY, kImgSide, kImgSide, kBigImage, tabs({"IMG", "0", "0", "C:\\pics\\halves.png"}), 2, true);
    b.big(kData1X, kImgY, kImgSide, kImgSide, kBigImage, tabs({"IMGD1", "0", "0", ""}), 3, false);
    b.big(kData2X, kImgY, kImgSide, kImgSide, kBigImage, tabs({"IMGD2", "0", "0", ""}), 4, false);
    // A data-driven EAN-13 whose bar and space widths (0.01 mm) are one to four modules of two
    // device units each, as the designer writes them.
    b.big(1440, 13000, 4320, 1500, kBigBarcode,
          tabs({"EAN", "1", "0", "150", "36", "72", "108", "144", "36", "72", "108", "144", "0", "0", ""}), 5, false);
    // Vertical bars: axis 0 to 100 by 10, one blue series with solid fill, two items 50 and 100.
    b.big(kChartX, kChartY, kChartW, kChartH, kBigChart,
          tabs({"CHART", "2", "Gothic", "5", "Gothic", "5", "Gothic", "5", "0", "100", "10", "0", "", "1", "S1", "4",
                "1", "0", "0", "0", "0", "2", "I1", "0", "I2", "0", "50,100"}),
          6, true);
    // Not drawn: a data-driven chart and barcode without values, a missing file.
    b.big(kChartX, 11000, 1440, 1440, kBigChart, tabs({"CHART2", "2"}), 7, false);
    b.big(8640, 5760, 1440, 1440, kBigImage, tabs({"MISSING", "0", "0", "nothere.png"}), 8, true);
    const std::string pdf = path("big.pdf");
    const int job = startJob(b, "big");
    ASSERT_GT(job, 0);
    const auto green = readBytes(path("green.png")), yellow = readBytes(path("yellow.bmp"));
    ASSERT_EQ(tbSetFieldImageData(job, "IMGD1", static_cast<int>(green.size()), reinterpret_cast<const char*>(green.data())), 0);
    ASSERT_EQ(tbSetFieldImageData(job, "IMGD2", static_cast<int>(yellow.size()), reinterpret_cast<const char*>(yellow.data())), 0);
    char checked[200] = {};
    ASSERT_EQ(tbSetFieldBarcode(job, "EAN", "490123456789", checked), 0);
    EXPECT_EQ(tbDrawForm(job, 1), 0);
    ASSERT_EQ(tbEndPage(job), 0);
    ASSERT_EQ(tbEndDoc(job), 0);
    ASSERT_EQ(tbClose(job), 0);
    EXPECT_PDF_VALID(pdf);

    // Both barcodes decode.
    EXPECT_TOOL_OK("pdftoppm -r 300 -gray -png -singlefile " + pdf + " " + path("codes"));
    const std::string zbar = toolOutput("zbarimg --quiet " + path("codes.png"));
    EXPECT_NE(zbar.find("QR-Code:BIGOBJ-QR-42"), std::string::npos) << zbar;
    EXPECT_NE(zbar.find("EAN-13:4901234567894"), std::string::npos) << zbar;

    const RenderedPage page = renderPage(pdf);
    // The fixed picture fills its box, top row at the top; the two pictures given as bytes keep
    // their own pixels although drawn on one page.
    const int ix = kImgX / 10, iy = kImgY / 10, side = kImgSide / 10;
    EXPECT_TRUE(isRed(page.at(ix + side / 2, iy + side / 4)));
    EXPECT_TRUE(isBlue(page.at(ix + side / 2, iy + 3 * side / 4)));
    EXPECT_TRUE(isRed(page.at(ix + 3, iy + 3)));
    EXPECT_TRUE(isBlue(page.at(ix + side - 3, iy + side - 3)));
    EXPECT_TRUE(page.white(ix + side + 5, iy + side / 2));
    EXPECT_TRUE(isGreen(page.at(kData1X / 10 + side / 2, iy + side / 2)));
    EXPECT_TRUE(isYellow(page.at(kData2X / 10 + side / 2, iy + side / 2)));

    // The bars: blue runs along a line just above the chart's base, measured upwards.
    const int cx = kChartX / 10, cy = kChartY / 10, cw = kChartW / 10, ch = kChartH / 10;
    int baseY = -1;
    for (int y = cy + ch; y > cy && baseY < 0; --y)
        for (int x = cx; x < cx + cw; ++x)
            if (isBlue(page.at(x, y))) {
                baseY = y;
                break;
            }
    ASSERT_GT(baseY, 0) << "no bar in the chart box";
    struct Bar {
        int left, right, top;
    };
    std::vector<Bar> bars;
    for (int x = cx; x < cx + cw; ++x) {
        if (!isBlue(page.at(x, baseY))) continue;
        if (bars.empty() || x > bars.back().right + 1) bars.push_back({x, x, baseY});
        bars.back().right = x;
    }
    ASSERT_EQ(bars.size(), 2u);
    for (Bar& bar : bars) {
        const int mid = (bar.left + bar.right) / 2;
        int y = baseY;
        while (y > cy && isBlue(page.at(mid, y - 1))) --y;
        bar.top = y;
        EXPECT_GT(bar.top, cy);
        EXPECT_LT(bar.right, cx + cw);
    }
    const double h1 = baseY - bars[0].top, h2 = baseY - bars[1].top;
    EXPECT_GT(h1, 20);
    EXPECT_NEAR(h2 / h1, 2.0, 0.08) << h1 << " " << h2;
    EXPECT_NEAR(bars[1].right - bars[1].left, bars[0].right - bars[0].left, 2);

    // Nothing blue or drawn where the chart without a value would be.
    for (int y = 1100; y < 1244; y += 8)
        for (int x = cx; x < cx + 144; x += 8) EXPECT_TRUE(page.white(x, y)) << x << "," << y;

    EXPECT_NE(errorLog().find("Error : " + dir_.string() + "/nothere.png : Image File is not fined."), std::string::npos)
        << errorLog();
}

// A picture file is kept for the job only while it stays as it is: the document holds one picture
// per name (the first drawn), and a file removed between pages is reported instead of being drawn
// from what was read before.
TEST_F(BigObjects, PictureFileRemovedBetweenPagesIsReported) {
    const std::string picture = path("logo.png");
    EXPECT_TOOL_OK("convert -size 16x16 xc:red " + picture);
    FormBuilder b;
    b.addFont("Gothic");
    b.addPage("p");
    b.header().colorFlag = 1;
    b.big(kImgX, kImgY, kImgSide, kImgSide, kBigImage, tabs({"IMG", "0", "0", "logo.png"}), 1, true);
    const std::string pdf = path("logo.pdf");
    const int job = startJob(b, "logo");
    ASSERT_GT(job, 0);
    auto printPage = [job] {
        tbDrawForm(job, 1);
        ASSERT_EQ(tbEndPage(job), 0);
    };
    printPage();  // red
    printPage();  // red again, from the file read before
    EXPECT_TOOL_OK("convert -size 16x16 xc:blue " + picture);
    printPage();  // the document's picture of that name
    std::filesystem::remove(picture);
    printPage();
    ASSERT_EQ(tbEndDoc(job), 0);
    ASSERT_EQ(tbClose(job), 0);
    EXPECT_PDF_VALID(pdf);

    const int cx = kImgX / 10 + kImgSide / 20, cy = kImgY / 10 + kImgSide / 20;
    EXPECT_TRUE(isRed(renderPage(pdf, 1).at(cx, cy)));
    EXPECT_TRUE(isRed(renderPage(pdf, 2).at(cx, cy)));
    EXPECT_TRUE(isRed(renderPage(pdf, 3).at(cx, cy)));
    EXPECT_TRUE(renderPage(pdf, 4).white(cx, cy));
    EXPECT_NE(errorLog().find("logo.png : Image File is not fined."), std::string::npos) << errorLog();
}

struct WordCase {
    std::string text;
    int n;
    const char* word;
    int result;
};

TEST(BigObjectWords, SplitsAtTabsButNotInsideDoubleByteCharacters) {
    const std::string leadTab = "X\x81\tY";  // a lead byte followed by a TAB is one character
    const WordCase cases[] = {
        {"A\tB\tC", 1, "B", 4},
        {"A\tB\tC", 2, "C", 6},
        {"A\tB\tC", 3, "", 6},
        {"A\tB\tC", -1, "", -1},
        {"", 0, "", 1},
        {leadTab + "\tZ", 0, "X\x81\tY", 5},
        {leadTab + "\tZ", 1, "Z", 7},
    };
    for (const WordCase& c : cases) {
        std::string out = "junk";
        EXPECT_EQ(getWordByCode(c.n, static_cast<int>(c.text.size()), c.text.c_str(), out, '\t'), c.result) << c.n;
        EXPECT_EQ(out, c.word) << c.n;
        if (c.n >= 0) { EXPECT_EQ(wordAt(c.text, static_cast<std::size_t>(c.n), '\t'), c.word) << c.n; }
    }
}

TEST_F(BigObjects, LongDefinitionTextsAreReadWholeFromTheirChain) {
    // 3,000 bytes over 43 records, followed by an object whose text must not run into it.
    std::string text = "LONG\t11";
    for (int i = 0; text.size() < 3000; ++i) text += "\t" + std::to_string(i % 10);
    text.resize(3000);
    FormBuilder b;
    b.addPage("p");
    const ObjectRef longRef = b.big(0, 0, 100, 100, kBigBarcode, text, 1, true);
    const ObjectRef next = b.big(0, 0, 100, 100, kBigBarcode, "NEXT\t11", 2, true);
    const std::string form = path("long.tfm");
    ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));
    const int job = tbCreate(9, 0, nullptr, nullptr);
    ASSERT_EQ(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), 0);
    RuntimeJob& j = *findJob(job);
    EXPECT_EQ(GetBigText(j, longRef.index), text);
    EXPECT_EQ(GetBigText(j, next.index), "NEXT\t11");
    EXPECT_EQ(GetBigText(j, next.index + 1), "");  // past the table
    EXPECT_EQ(tbClose(job), 0);
}

}  // namespace
