// The form's shapes and the direct shape calls, drawn through the C interface and probed on
// pages that poppler renders at 144 dpi, where one pixel is one device unit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "form_builder.h"
#include "rendered_page.h"
#include "rptc.h"
#include "tool_check.h"

using namespace rpt::model;
namespace fs = std::filesystem;

namespace {

constexpr rpt::i32 kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

class Shapes : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rptshapes_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& n) const { return (dir_ / n).string(); }

    // Writes the form, prints its first page with the draw mode and returns the rendered page.
    RenderedPage print(FormBuilder& b, int mode, int colorFlag = 1) {
        b.header().colorFlag = colorFlag;
        const std::string form = path("form.tfm"), pdf = path("out.pdf");
        EXPECT_TRUE(rpt::writeFileAtomically(form, b.bytes()));
        const int job = tbCreate(9, 0, pdf.c_str(), nullptr);
        EXPECT_EQ(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), 0);
        EXPECT_EQ(tbStartDoc(job, "shapes"), 0);
        EXPECT_EQ(tbDrawForm(job, mode), 0);
        EXPECT_EQ(tbEndPage(job), 0);
        EXPECT_EQ(tbEndDoc(job), 0);
        EXPECT_EQ(tbClose(job), 0);
        EXPECT_PDF_VALID(pdf);
        return renderPage(pdf);
    }

    fs::path dir_;
};

Box2Record& lastBox(FormBuilder& b) {
    return *b.page().record<Box2Record>(kKindBox2, b.page().count(kKindBox2) - 1);
}

void fillSolid(Box2Record& r, rpt::i32 colour) {
    r.fill = 1;
    r.foreColor = colour;
}

// The line width in force at each stroke of a PDF, in points: the content uncompressed by qpdf,
// read operator by operator (a width stays until the next "w").
std::vector<double> strokeWidths(const std::string& pdf) {
    std::istringstream page(toolOutput("qpdf --qdf --object-streams=disable '" + pdf + "' -"));
    static const std::set<std::string> kStrokes = {"S", "s", "B", "B*", "b", "b*"};
    std::vector<double> widths;
    double width = 1, last = 0;
    for (std::string token; page >> token;) {
        if (token == "w") width = last;
        else if (kStrokes.count(token)) widths.push_back(width);
        char* end = nullptr;
        const double v = std::strtod(token.c_str(), &end);
        if (end && *end == 0 && end != token.c_str()) last = v;
    }
    return widths;
}

}  // namespace

TEST_F(Shapes, FormShapesLandWhereTheTransformPutsThem) {
    FormBuilder b;
    b.addPage("p");
    b.box(1440, 1440, 1440, 720);  // device (144,144)-(289,217)
    fillSolid(lastBox(b), kRed);
    b.circle(4320, 1440, 1440, 1440, 1);
    b.page().record<Circle2Record>(kKindCircle2, 0)->foreColor = kBlue;
    b.line(1440, 4320, 5760, 0, 65536 + 100);  // 1 mm: 5 device units
    b.polygon({{1440, 5760}, {4320, 5760}, {2880, 7200}}, true);
    auto* poly = b.page().record<Polygon2Record>(kKindPolygon2, 0);
    poly->fill = 1;
    poly->foreColor = kGreen;
    const RenderedPage page = print(b, 1);
    ASSERT_GT(page.width, 0);
    EXPECT_EQ(page.at(216, 180), static_cast<std::uint32_t>(kRed));
    EXPECT_TRUE(page.white(216, 225));      // below the box
    EXPECT_EQ(page.at(504, 216), static_cast<std::uint32_t>(kBlue));
    EXPECT_TRUE(page.white(436, 148));      // the circle's bounding-box corner stays white
    EXPECT_TRUE(page.dark(400, 432));
    EXPECT_TRUE(page.white(400, 440));
    EXPECT_EQ(page.at(288, 600), static_cast<std::uint32_t>(kGreen));
    EXPECT_TRUE(page.white(160, 700));      // outside the triangle
}

TEST_F(Shapes, DrawModesAndGroups) {
    FormBuilder b;
    b.addPage("p");
    auto l = b.line(1440, 1440, 2880, 0, 65536 + 100);
    b.box(1440, 2880, 1440, 1440);
    fillSolid(lastBox(b), kRed);
    auto grouped = b.box(4320, 2880, 1440, 1440);
    fillSolid(lastBox(b), kBlue);
    b.group({l, grouped});
    // All objects are shapes: mode 3 (data fields only) leaves the page empty, mode 2 draws them,
    // the grouped ones through their group.
    RenderedPage page = print(b, 3);
    EXPECT_TRUE(page.white(216, 360));
    EXPECT_TRUE(page.white(200, 144));
    page = print(b, 2);
    EXPECT_EQ(page.at(216, 360), static_cast<std::uint32_t>(kRed));
    EXPECT_EQ(page.at(504, 360), static_cast<std::uint32_t>(kBlue));
    EXPECT_TRUE(page.dark(200, 144));
}

TEST_F(Shapes, BlackAndWhiteFormsDropTheColours) {
    FormBuilder b;
    b.addPage("p");
    b.box(1440, 1440, 1440, 720);
    fillSolid(lastBox(b), kRed);
    const RenderedPage page = print(b, 1, 0);
    EXPECT_TRUE(page.dark(216, 180));
}

TEST_F(Shapes, InvalidEntryEndsTheWalk) {
    FormBuilder b;
    b.addPage("p");
    b.box(1440, 1440, 1440, 720);
    fillSolid(lastBox(b), kRed);
    b.box(4320, 1440, 1440, 720);
    fillSolid(lastBox(b), kBlue);
    b.page().record<SeqEntry>(kKindSeq, 1)->valid = 0;
    const RenderedPage page = print(b, 1);
    EXPECT_EQ(page.at(216, 180), static_cast<std::uint32_t>(kRed));
    EXPECT_TRUE(page.white(504, 180));
}

TEST_F(Shapes, RoundedBoxCorners) {
    FormBuilder b;
    b.addPage("p");
    b.box(1440, 1440, 2880, 2880);  // device (144,144)-(432,432)
    Box2Record& r = lastBox(b);
    fillSolid(r, kRed);
    r.cornerRadius = 500;  // 5 mm: 28 device units
    r.roundCorners = 1;    // top left only
    const RenderedPage page = print(b, 1);
    EXPECT_TRUE(page.white(147, 147));                            // rounded away
    EXPECT_EQ(page.at(429, 147), static_cast<std::uint32_t>(kRed));  // square corner kept
    EXPECT_EQ(page.at(288, 288), static_cast<std::uint32_t>(kRed));
}

TEST_F(Shapes, DirectShapeCalls) {
    const std::string pdf = path("direct.pdf"), form = path("blank.tfm");
    FormBuilder b;
    b.addPage("blank");
    ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));
    const int job = tbCreate(9, 0, pdf.c_str(), nullptr);
    ASSERT_EQ(tbDrawBox(job, 0, 0, 100, 100, 0, 0), -32);
    ASSERT_EQ(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), 0);
    ASSERT_EQ(tbStartDoc(job, "direct"), 0);
    EXPECT_EQ(tbSetLong(job, 3, 1), 3);
    EXPECT_EQ(tbSetLong(job, 7, kGreen), 7);
    // 2540 = 1 inch = 144 device units (the blank form has no print offset)
    EXPECT_EQ(tbDrawBox(job, 2540, 2540, 5080, 5080, 0, 0), 0);
    EXPECT_EQ(tbSetLong(job, 7, kBlue), 7);
    EXPECT_EQ(tbDrawEllipse(job, 7620, 2540, 10160, 5080), 0);
    EXPECT_EQ(tbDrawArc(job, 0, 0, 10, 10, 0, 0, 5, 5, 4), -2);
    EXPECT_EQ(tbDrawPolygon(job, 1, 1, "100,100,200,200"), -2);
    EXPECT_EQ(tbSetLong(job, 7, kRed), 7);
    EXPECT_EQ(tbDrawPolygon(job, 1, 1, "2540,7620,7620,7620,5080,10160"), 0);
    EXPECT_EQ(tbDrawPolygon(job, 1, 0, "2540,12700,7620,12700,7620,15240,2540,15240"), 0);
    EXPECT_EQ(tbDrawForm(job, 0), -2);
    EXPECT_EQ(tbDrawForm(job, 4), -2);
    tbEndPage(job);
    tbEndDoc(job);
    ASSERT_EQ(tbClose(job), 0);
    EXPECT_PDF_VALID(pdf);
    const RenderedPage page = renderPage(pdf);
    EXPECT_EQ(page.at(216, 216), static_cast<std::uint32_t>(kGreen));
    EXPECT_EQ(page.at(504, 216), static_cast<std::uint32_t>(kBlue));
    EXPECT_EQ(page.at(288, 470), static_cast<std::uint32_t>(kRed));   // inside the triangle
    EXPECT_EQ(page.at(288, 790), static_cast<std::uint32_t>(kRed));   // inside the smooth closed curve
}

// A line, a box and a circle of a millimetre width stroke that width in the PDF, within half a
// device unit (1/144 inch, 0.25 pt).
TEST_F(Shapes, MillimetreLineWidthsPrintTheirMillimetres) {
    for (const int mm100 : {10, 25, 50, 100, 200, 300}) {
        SCOPED_TRACE(std::to_string(mm100) + " hundredths of a millimetre");
        const rpt::i32 width = kLineWidthMetricBase + mm100;
        FormBuilder b;
        b.addPage("p");
        b.line(1440, 1440, 2880, 0, width);
        b.box(1440, 2880, 1440, 1440, 0, width);
        b.circle(4320, 2880, 1440, 1440);
        b.page().record<Circle2Record>(kKindCircle2, 0)->lineWidth = width;
        const RenderedPage page = print(b, 1);
        EXPECT_TRUE(page.dark(216, 144));
        const std::vector<double> widths = strokeWidths(path("out.pdf"));
        ASSERT_GE(widths.size(), 3u);
        const double expected = mm100 / 100.0 * 72 / 25.4;
        for (const double w : widths) EXPECT_LE(std::abs(w - expected), 0.25 + 1e-9) << w << " pt for " << expected;
    }
}
