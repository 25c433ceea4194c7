// Rendered pages: pdftoppm at 144 dpi, where one pixel is one device unit, probes shapes,
// fills, hatches and dashes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/tbpdflib.h"
#include "support/pdftools.h"

namespace rpt::pdf {
namespace {

// Written 0xRRGGBB as Raster::pixel returns them, whereas the writer's colour setters take red in
// the lowest byte: set_ForeColor(0x0000FF) paints kRed.
constexpr unsigned kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kYellow = 0xFFFF00;

// Ends the document, so all drawing must be done before the call. The size check guards the
// probes: 300 by 200 points at two pixels per point must give 600 by 400.
test::Raster render(CTbPdfLib& w) {
    test::finish(w);
    const std::string path = test::scratchDir() + "/page.pdf";
    test::writeFile(path, test::documentBytes(w));
    std::string log;
    EXPECT_EQ(test::qpdfCheck(path, &log), 0) << log;
    test::Raster r = test::renderPage(path);
    EXPECT_EQ(r.width, 600);
    EXPECT_EQ(r.height, 400);
    return r;
}

// Lengths of the runs of equal colour along row y from x0 to x1.
std::vector<std::pair<unsigned, int>> runsAlongRow(const test::Raster& r, int y, int x0, int x1) {
    std::vector<std::pair<unsigned, int>> runs;
    for (int x = x0; x < x1; ++x) {
        const unsigned p = r.pixel(x, y);
        // A new run starts at length 0 and the next line counts its first pixel, so the lengths
        // add up to x1 - x0. An empty range gives no runs.
        if (runs.empty() || runs.back().first != p) runs.emplace_back(p, 0);
        ++runs.back().second;
    }
    return runs;
}

TEST(RenderTest, FilledShapesLandWhereTheDeviceUnitsSay) {
    CTbPdfLib w;
    test::startOnePage(w, 300, 200);
    w.set_ForeColor(0x0000FF);
    w.set_FillPattern(1);
    w.DrawBox(200, 150, 100, 100, 0, 0);   // corners swapped on purpose
    w.set_FillPattern(37);                 // solid grey
    w.DrawBox(300, 100, 400, 150, 0, 0);
    w.set_FillPattern(4);                  // light grey
    w.DrawEllipse(420, 20, 580, 100);
    w.set_FillPattern(1);
    // The box is centred on (120, 300). The arc runs counter-clockwise from the right (220, 300)
    // to the top (120, 200), so of the four probes 40 units either side of the centre one is red.
    w.DrawArc(2, 0, 20, 200, 220, 400, 220, 300, 120, 200);   // pie: the upper-right quarter
    const test::Raster r = render(w);

    EXPECT_EQ(r.pixel(150, 125), kRed);
    EXPECT_EQ(r.pixel(102, 102), kRed);
    EXPECT_EQ(r.pixel(95, 125), kWhite);
    EXPECT_EQ(r.pixel(150, 155), kWhite);
    EXPECT_EQ(r.pixel(350, 125), 0x808080u);
    // 0.75 * 255 = 191.25, which comes back as 191, or 0xBF, instead of 192.
    EXPECT_EQ(r.pixel(500, 60), 0xBFBFBFu) << "192 is written 0.75";
    // With radii 80 and 40 around (500, 60), (76/80)² + (36/40)² is about 1.71, well over 1.
    EXPECT_EQ(r.pixel(424, 24), kWhite) << "outside the ellipse, inside its box";
    EXPECT_EQ(r.pixel(160, 260), kRed);
    EXPECT_EQ(r.pixel(80, 260), kWhite);
    EXPECT_EQ(r.pixel(160, 340), kWhite);
    EXPECT_EQ(r.pixel(80, 340), kWhite);
}

TEST(RenderTest, HatchesPaintLinesOverTheBackgroundMode) {
    CTbPdfLib w;
    test::startOnePage(w, 300, 200);
    w.set_ForeColor(0);
    w.set_LineStyle(5);   // no outline: only the fill shows
    w.set_FillPattern(14);   // horizontal hatch
    // Mode 1 leaves the page showing between the lines; mode 2 below fills the gaps with the back
    // colour.
    w.set_BackMode(1);
    w.DrawBox(100, 50, 300, 150, 0, 0);
    w.set_BackColor(0x00FFFF);
    w.set_BackMode(2);
    w.DrawBox(350, 50, 550, 150, 0, 0);
    w.set_FillPattern(12);   // vertical hatch
    w.DrawBox(100, 200, 300, 300, 0, 0);
    const test::Raster r = render(w);

    int transparentLines = 0, opaqueLines = 0;
    for (int y = 60; y < 140; ++y) {
        const unsigned left = r.pixel(200, y), right = r.pixel(450, y);
        ASSERT_TRUE(left == kBlack || left == kWhite) << y;
        ASSERT_TRUE(right == kBlack || right == kYellow) << y;
        if (left == kBlack) {
            ++transparentLines;
            EXPECT_EQ(r.pixel(120, y), kBlack) << "hatch lines are horizontal";
        }
        if (right == kBlack) ++opaqueLines;
    }
    // One line per 4-point (8-pixel) cell.
    EXPECT_GE(transparentLines, 8);
    // 80 rows hold ten 8-pixel cells, so lines one or two pixels thick give 10 to 20 black rows,
    // while a solid fill would give 80.
    EXPECT_LE(transparentLines, 20);
    EXPECT_GE(opaqueLines, 8);
    EXPECT_EQ(r.pixel(99, 100), kWhite);
    EXPECT_EQ(r.pixel(560, 100), kWhite);

    const auto runs = runsAlongRow(r, 250, 110, 290);
    int dark = 0;
    for (const auto& [colour, length] : runs) {
        EXPECT_TRUE(colour == kBlack || colour == kYellow);
        if (colour == kBlack) ++dark;
    }
    EXPECT_GE(dark, 18) << "vertical lines every 8 pixels across 180 pixels";
}

TEST(RenderTest, DashedLinesAlternateAtTheDashLengths) {
    CTbPdfLib w;
    test::startOnePage(w, 300, 200);
    w.set_ForeColor(0);
    // Flat ends matter here: caps reaching past the dashes would lengthen them and shorten the
    // gaps measured below.
    w.set_LineCap(2);        // flat
    w.set_LineWidth(10);     // 4.5 points
    w.set_LineStyle(1);      // dash 15, gap 5 (points)
    w.DrawLine(50, 350, 550, 350);
    w.set_LineStyle(0);
    w.DrawLine(50, 300, 550, 300);
    const test::Raster r = render(w);

    const auto runs = runsAlongRow(r, 350, 50, 550);
    // A dash and gap take 30 + 10 pixels, so 500 pixels hold 12 pairs and a part dash, about 25
    // runs.
    ASSERT_GE(runs.size(), 20u);
    // The first and last runs are left out because the ends of the line may cut them short.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
        const auto& [colour, length] = runs[i];
        if (colour == kBlack) {
            EXPECT_NEAR(length, 30, 2) << "dash " << i;
        } else {
            EXPECT_NEAR(length, 10, 2) << "gap " << i;
        }
    }
    EXPECT_EQ(runsAlongRow(r, 300, 52, 548).size(), 1u) << "a solid line has no gaps";
    // 4.5 points are 9 pixels, so the pen covers 295.5 to 304.5 around y 300. The probes avoid the
    // half-covered rows 295 and 304.5.
    EXPECT_EQ(r.pixel(300, 296), kBlack) << "a 9-pixel-wide pen";
    EXPECT_EQ(r.pixel(300, 304), kBlack);
    EXPECT_EQ(r.pixel(300, 294), kWhite);
    EXPECT_EQ(r.pixel(300, 306), kWhite);
}

}  // namespace
}  // namespace rpt::pdf
