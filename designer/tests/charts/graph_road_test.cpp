// A chart made in the chart dialog's model, its values typed in the data grid, saved in a form and
// printed: its series and item names reach the page, its first bar has its series' colour, and the
// form holds the chart's string as Python's cp932 codec encodes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "base/fileio.h"
#include "bigobj_fixture.h"
#include "designer/core/charts/graph_form.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "form_builder.h"
#include "rptc.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

class GraphRoad : public PrintFixture {};

}  // namespace

TEST_F(GraphRoad, AChartWithValuesTypedInTheDataGridPrintsAndIsSavedAsBuilt) {
    GraphAttributes a;
    a.g_lngGraphType = kGraphVerticalBar;
    a.g_lngGraphFonts = {0, 5, 0, 5, 0, 5};
    a.g_lngValueAxis = {0, 100, 20, 0};
    a.g_lngSeriesCount = 2;
    ASSERT_TRUE(ResizeGraphSeries(a));
    a.g_strSeriesName = {QStringLiteral("売上"), QStringLiteral("原価"), QString()};
    a.g_lngSeriesColor1 = {4, 2, 0};
    a.g_lngItemCount = 3;
    ASSERT_TRUE(ResizeGraphItems(a));
    a.g_strItemName = {QStringLiteral("1月"), QStringLiteral("2月"), QStringLiteral("3月"), QString()};
    a.g_lngGraphData.assign(7, 0);
    DesignerState s;
    s.g_lngBigFixed = 1;
    s.g_strGraphInfo = GraphInfoToString(a, {QString(), 1, QString()}).value();
    FakeEngineApi engine;
    GraphFormServices services;
    services.engine = &engine;
    GraphForm dialog(s, services);
    ASSERT_TRUE(dialog.load());
    GraphDataGrid grid = dialog.setUpData();
    ASSERT_EQ(grid.cells.size(), 6u);
    const char* typed[] = {"40", "60", "80", "30", "50", "70"};  // 売上 1月..3月, then 原価
    for (std::size_t k = 0; k < 6; ++k) grid.cells[k] = QString::fromLatin1(typed[k]);
    ASSERT_TRUE(dialog.storeData(grid));
    ASSERT_EQ(engine.calls().size(), 1u);
    const QByteArray sent = engine.calls()[0].bytes[0];
    const auto bytes = toCp932Lossless(s.g_strGraphInfo);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(sent, *bytes);

    rpt::model::FormBuilder b;
    b.addFont("Gothic");
    b.addPage("p1");
    b.header().colorFlag = 1;
    b.big(1440, 1440, 8640, 5760, rpt::model::kBigChart, bytes->toStdString(), 1, true);
    const std::string form = path("chart.tfm");
    ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));
    const std::string pdf = path("chart.pdf");
    const int job = tbCreate(9, 0, pdf.c_str(), nullptr);
    ASSERT_GT(job, 0);
    configureFonts(job);
    ASSERT_EQ(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), 0);
    ASSERT_EQ(tbStartDoc(job, "chart"), 0);
    ASSERT_EQ(tbDrawForm(job, 1), 0);
    ASSERT_EQ(tbEndPage(job), 0);
    ASSERT_EQ(tbEndDoc(job), 0);
    ASSERT_EQ(tbClose(job), 0);
    const std::string text = toolOutput("pdftotext " + pdf + " -");
    for (const char* name : {"売上", "原価", "1月", "2月", "3月"}) {
        EXPECT_NE(text.find(name), std::string::npos) << name << " in\n" << text;
    }

    // At 72 dpi a twip is a twentieth of a pixel: the chart spans x 72..504 and y 72..360. The first
    // bar from the left, 売上 in 1月, is blue; 原価's red bar stands right of it.
    const std::string page = path("chart");
    EXPECT_TOOL_OK("pdftoppm -r 72 -f 1 -l 1 -singlefile " + pdf + " " + page);
    const auto image = rpt::readWholeFile(page + ".ppm", 64u << 20);
    ASSERT_TRUE(image);
    const std::string ppm(image->begin(), image->end());
    int width = 0, height = 0, depth = 0, used = 0;
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &used), 3);
    const std::size_t start = static_cast<std::size_t>(used) + 1;
    ASSERT_EQ(ppm.size(), start + static_cast<std::size_t>(width * height * 3));
    int blue = 0, firstBlueX = width, firstRedX = width;
    for (int y = 72; y < 360 && y < height; ++y) {
        for (int x = 72; x < 72 + 144 && x < width; ++x) {
            const std::size_t at = start + static_cast<std::size_t>((y * width + x) * 3);
            const int r = static_cast<unsigned char>(ppm[at]), g = static_cast<unsigned char>(ppm[at + 1]),
                      b = static_cast<unsigned char>(ppm[at + 2]);
            if (r < 40 && g < 40 && b > 215) {
                ++blue;
                firstBlueX = std::min(firstBlueX, x);
            }
            if (r > 215 && g < 40 && b < 40) firstRedX = std::min(firstRedX, x);
        }
    }
    EXPECT_GT(blue, 100) << "blue pixels of the first bar";
    EXPECT_LT(firstBlueX, firstRedX);

    // The saved form holds the chart's string as Python encodes it, in the big record's data
    // slots of 70 bytes one after another.
    const std::string expected = path("chart.txt");
    const QByteArray utf8 = s.g_strGraphInfo.toUtf8();
    ASSERT_TRUE(rpt::writeFileAtomically(
        expected, std::span(reinterpret_cast<const std::uint8_t*>(utf8.constData()), static_cast<std::size_t>(utf8.size()))));
    const std::string python =
        "import sys\n"
        "f = open(sys.argv[1], 'rb').read()\n"
        "b = open(sys.argv[2], encoding='utf-8').read().encode('cp932')\n"
        "at = 0\n"
        "for k in range(0, len(b), 70):\n"
        "    at = f.find(b[k:k + 70], at)\n"
        "    if at < 0: sys.exit('slot %d not found' % (k // 70))\n";
    const std::string script = path("check.py");
    ASSERT_TRUE(rpt::writeFileAtomically(
        script, std::span(reinterpret_cast<const std::uint8_t*>(python.data()), python.size())));
    EXPECT_TOOL_OK("python3 " + script + " " + form + " " + expected);
}
