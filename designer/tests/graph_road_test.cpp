// A chart written by the designer, saved in a form and printed: its series and item names reach the page.
#include <gtest/gtest.h>

#include <string>

#include "base/fileio.h"
#include "bigobj_fixture.h"
#include "designer/core/ansi_text.h"
#include "designer/core/graph_info.h"
#include "form_builder.h"
#include "rptc.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

// Adds nothing to PrintFixture; the name just groups the test in the gtest report.
class GraphRoad : public PrintFixture {};

}  // namespace

// The road has three stages: the attributes become one info string, its CP932 bytes go into a form
// file as a chart object, and the engine prints that form to a PDF whose text is searched.
TEST_F(GraphRoad, AFixedBarChartPrintsItsSeriesAndItemNames) {
    GraphAttributes a;
    a.g_lngGraphType = kGraphVerticalBar;
    a.g_lngGraphFonts = {0, 5, 0, 5, 0, 5};
    a.g_lngValueAxis = {0, 100, 20, 0};
    a.g_lngSeriesCount = 2;
    // The count has to be set before the resize, which gets nothing but the attributes to size
    // from.
    ASSERT_TRUE(ResizeGraphSeries(a));
    // Three entries for two series: an empty one follows the last name, as it does in the four
    // item names for three items.
    a.g_strSeriesName = {QStringLiteral("売上"), QStringLiteral("原価"), QString()};
    a.g_lngSeriesColor1 = {4, 2, 0};
    a.g_lngItemCount = 3;
    ASSERT_TRUE(ResizeGraphItems(a));
    a.g_strItemName = {QStringLiteral("1月"), QStringLiteral("2月"), QStringLiteral("3月"), QString()};
    // 2 series of 3 items need 6 values.
    a.g_lngGraphData = {40, 60, 80, 30, 50, 70};
    const auto info = GraphInfoToString(a, {QString(), 1, QString()});
    ASSERT_TRUE(info);
    const auto bytes = toCp932Lossless(*info);
    ASSERT_TRUE(bytes);

    rpt::model::FormBuilder b;
    b.addFont("Gothic");
    b.addPage("p1");
    b.header().colorFlag = 1;
    b.big(1440, 1440, 8640, 5760, rpt::model::kBigChart, bytes->toStdString(), 1, true);
    const std::string form = path("chart.tfm");
    ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));
    const std::string pdf = path("chart.pdf");
    const int job = tbCreate(9, 0, pdf.c_str(), nullptr);
    // The job number is positive on success, while the calls below report success as 0.
    ASSERT_GT(job, 0);
    configureFonts(job);
    ASSERT_EQ(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), 0);
    ASSERT_EQ(tbStartDoc(job, "chart"), 0);
    ASSERT_EQ(tbDrawForm(job, 1), 0);
    ASSERT_EQ(tbEndPage(job), 0);
    ASSERT_EQ(tbEndDoc(job), 0);
    ASSERT_EQ(tbClose(job), 0);
    // The dash sends the extracted text to standard output, where it can be captured.
    const std::string text = toolOutput("pdftotext " + pdf + " -");
    for (const char* name : {"売上", "原価", "1月", "2月", "3月"}) {
        EXPECT_NE(text.find(name), std::string::npos) << name << " in\n" << text;
    }
}
