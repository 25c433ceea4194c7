// Grids filled through the engine's field API and drawn on a 144-dpi canvas in report printing:
// rules and cell ink where the geometry puts them, and the same form printed by the runtime
// library (loaded at run time, never linked) and rasterised by pdftoppm at 144 dpi has its frame
// and rules within a pixel of the engine's.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/zev_core.h"
#include "engine/zev_fields.h"
#include "engine/zev_formfile.h"
#include "engine/zev_objects.h"
#include "engine/zev_settings.h"
#include "print_road.h"
#include "runtime_check_fixture.h"
#include "tool_check.h"

namespace {

using namespace rpt::engine;

using runtime_check::kDpi;
using runtime_check::kPaperH;
using runtime_check::kPaperW;

// A per-column grid text: columns of the given widths (text format of six characters, left-aligned), its rule
// kinds, mode and orientation; fonts 0 at 10 points.
std::string gridText(const std::string& name, const std::vector<int>& widths, int rows, int vertical) {
    std::string t = name + "\t" + std::to_string(widths.size()) + "\t" + std::to_string(rows);
    for (int w : widths) t += "\t&&&&&&\t" + std::to_string(w) + "\t0\t0\t0";
    t += "\t7\t1\t1\t\t0\t" + std::to_string(vertical);
    for (std::size_t i = 0; i < widths.size(); ++i) t += "\tC" + std::to_string(i) + "\t0000\t100\t100\t0\t0\t0\t128\t128\t0";
    for (std::size_t i = 0; i < widths.size(); ++i) t += "\t0";
    return t;
}

class GridPrint : public runtime_check::EnginePageFixture {
protected:
    std::string folderName() const override { return "grid_print"; }

    static int darkPixels(const QImage& img, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    }
    // The straight runs of ink at least 25 pixels long, across or down: the rules without the
    // characters.
    void keepRules(const std::string& in, const std::string& out) {
        EXPECT_TOOL_OK("convert '" + in + "' -negate \\( +clone -morphology Open Rectangle:25x1 \\) \\( -clone 0 "
                       "-morphology Open Rectangle:1x25 \\) -delete 0 -compose Lighten -composite -negate '" + out + "'");
    }
    long strayInk(const std::string& a, const std::string& b, const std::string& tag) {
        const std::string grown = path(tag + "_grown.png"), kept = path(tag + "_kept.png");
        EXPECT_TOOL_OK("convert '" + b + "' -morphology Erode Square:1 '" + grown + "'");
        EXPECT_TOOL_OK("convert '" + a + "' '" + grown + "' -compose Lighten -composite '" + kept + "'");
        return std::atol(toolOutput("compare -metric AE '" + a + "' '" + kept + "' null:").c_str());
    }
    long inkOf(const std::string& png) {
        return std::atol(toolOutput("convert '" + png + "' -format '%[fx:w*h*(1-mean)]' info:").c_str());
    }

};

TEST_F(GridPrint, EngineCellsAndRulesMatchTheGeometryAndTheRuntimesPage) {
    // A horizontal grid of 3 columns and 4 rows at (1, 1) inches; a vertical grid of 2 columns
    // (1 inch high each) and 3 rows (2/3 inch wide each) at (1, 3) inches, whose row 1 lies at its
    // right edge.
    putGrid(gridText("H", {1440, 1440, 1440}, 4, 0), 1440, 1440, 4320, 1440);
    putGrid(gridText("V", {1440, 1440}, 3, 1), 1440, 4320, 2880, 2880);
    const std::string form = path("grids.tfm");
    ASSERT_EQ(zevFormFileWrite(handle, form.c_str()), 0);

    ASSERT_EQ(globalInfo(1), 0);  // report printing
    const char* hRows[] = {"1,22,333", "4,55,666", "7,88,999", "0,11,222"};
    print_road::Options options;
    for (int r = 0; r < 4; ++r) {
        ASSERT_EQ(tbSetFieldGrid(handle, "H", r + 1, hRows[r]), 0);
        options.gridRows.push_back({1, "H", r + 1, hRows[r]});
    }
    ASSERT_EQ(tbSetFieldGrid(handle, "V", 1, "AB,CD"), 0);
    options.gridRows.push_back({1, "V", 1, "AB,CD"});

    // The runtime's page.
    const std::string pdf = path("grids.pdf");
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form, pdf, dir.string(), {}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    EXPECT_TOOL_OK("pdftoppm -r 144 -gray -aa no -aaVector no -singlefile '" + pdf + "' '" + path("runtime_raw") + "'");
    const std::string runtimePng = path("runtime.png");
    EXPECT_TOOL_OK("convert '" + path("runtime_raw.pgm") + "' -threshold 50% '" + runtimePng + "'");
    const QImage rendered(QString::fromStdString(runtimePng));
    ASSERT_GE(rendered.width(), kPaperW * kDpi / 1440 - 1);

    const QImage canvas = engineCanvas(rendered.width(), rendered.height());
    // Horizontal grid: pixels 144 to 576 across, 144 to 288 down; rows 36 px, columns 144 px.
    // The frame (kind 7: 2 px) and the rules (kind 1: 1 px) where the geometry puts them.
    for (int x : {144, 288, 432, 575}) EXPECT_GT(darkPixels(canvas, x - 1, 150, x + 2, 280), 120) << x;
    for (int y : {144, 180, 216, 252, 287}) EXPECT_GT(darkPixels(canvas, 150, y - 1, 570, y + 2), 400) << y;
    // Each cell holds ink away from its rules; outside the grid there is none.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_GT(darkPixels(canvas, 144 + 144 * col + 3, 144 + 36 * row + 3, 144 + 144 * col + 140,
                                 144 + 36 * row + 34), 10)
                << row << " " << col;
    EXPECT_EQ(darkPixels(canvas, 600, 100, 800, 300), 0);
    // Vertical grid: pixels 144 to 432 across, 432 to 720 down; rows 96 px wide from the right, so
    // the one data row is drawn in the right third only.
    EXPECT_GT(darkPixels(canvas, 339, 435, 429, 573), 10);
    EXPECT_GT(darkPixels(canvas, 339, 579, 429, 717), 10);
    for (const auto& [top, bottom] : {std::pair{435, 573}, std::pair{580, 717}})
        EXPECT_EQ(darkPixels(canvas, 147, top, 333, bottom) - darkPixels(canvas, 239, top, 242, bottom), 0) << top;
    for (int x : {240, 336}) EXPECT_GT(darkPixels(canvas, x - 1, 440, x + 2, 710), 250) << x;
    EXPECT_GT(darkPixels(canvas, 150, 575, 425, 578), 250);  // the rule between the columns

    // The rules of both pages agree to a pixel.
    const std::string engineRaw = path("engine_raw.png"), enginePng = path("engine.png");
    ASSERT_TRUE(canvas.save(QString::fromStdString(engineRaw)));
    EXPECT_TOOL_OK("convert '" + engineRaw + "' -colorspace gray -threshold 50% '" + enginePng + "'");
    const std::string engineRules = path("engine_rules.png"), runtimeRules = path("runtime_rules.png");
    keepRules(enginePng, engineRules);
    keepRules(runtimePng, runtimeRules);
    EXPECT_GT(inkOf(engineRules), 3000);
    EXPECT_GT(inkOf(runtimeRules), 3000);
    EXPECT_LE(strayInk(engineRules, runtimeRules, "engine"), 20) << engineRules << " " << runtimeRules;
    EXPECT_LE(strayInk(runtimeRules, engineRules, "runtime"), 20);
    // The measure can fail: rules moved by three pixels are far from the other page's.
    const std::string moved = path("moved.png");
    EXPECT_TOOL_OK("convert '" + runtimeRules + "' -roll +3+0 '" + moved + "'");
    EXPECT_GT(strayInk(moved, engineRules, "moved"), 500);
}

}  // namespace
