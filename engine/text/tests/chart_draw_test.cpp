// Charts drawn on the platform's device at 144 dpi: the layout tables, and pixel probes that find
// bars, slices, points, axis lines and the legend where the layout puts them.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "chart_draw.h"
#include "engine/render/draw_services.h"
#include "platform/gdi.h"

namespace rpt::engine::render {
// Draws charts with tbDrawGraph into an in-memory image and probes its pixels. The expected
// positions are not fixed numbers: the fixture's layout repeats parsing, placing, font creation
// and layout for the same lists, and the tests work out from that result where a bar, slice or
// mark must lie. The fixture's draw flushes the device before the image is read. Tests that care
// about the calls rather than the pixels put a WatchingSurface in force, which records and
// forwards to the device returned here.
Surface& platformSurface();
}

namespace rpt::engine::chart {
namespace {

namespace gdi = platform::gdi;
using render::Surface;
using i64 = std::int64_t;

// At 144 dpi one pixel is exactly 10 twips, which keeps positions easy to work out by hand.
constexpr int kDpi = 144;
// The chart box, hundredths of a millimetre: 120 x 80 mm at 10 mm, 10 mm.
constexpr i32 kX = 1000, kY = 1000, kW = 12000, kH = 8000;
// A ColorRef keeps red in its lowest byte, so blue is 0xFF0000, written 16711680 in the lists, and
// green is 65280.
constexpr ColorRef kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;
// Face and size pairs for the scale, the series names and the item names, in that order.
const char* const kFonts = "Arial,10,Arial,10,Arial,10";
// Three solid series: red, green, blue, each on a white background with a square mark.
const char* const kSeries = "R,255,16777215,0,1,0,1,G,65280,16777215,0,1,0,1,B,16711680,16777215,0,1,0,1";

// Owns the five strings so that a test can change one list and keep the rest. Tests fill it by
// position, so the member order must stay as it is; fonts and series have defaults for tests that
// name only some members.
struct Lists {
    std::string data, fonts = kFonts, settings, series = kSeries, items;
};

// Gives each test its own context, white image and device, so that settings such as the colour
// flag or the output kind do not carry over to the next test.
class ChartDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt allows one application object per process, so an existing one is used if there is
        // one.
        if (!QGuiApplication::instance()) {
            // Static because Qt keeps referring to argc and argv for as long as the application
            // object lives.
            static int argc = 1;
            static char name[] = "chart_test";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
    void SetUp() override {
        ctx = createContext();
        ASSERT_TRUE(ctx);
        ctx->zoom = 100;
        ctx->dpi = ctx->deviceDpi = kDpi;
        // 1 is the screen; the printing test at the end switches to 2.
        ctx->outputKind = 1;
        ctx->header.colorFlag = 1;
        // Large enough for the usual chart box: 10 mm is 56 pixels and 120 x 80 mm about 680 x
        // 453. Even moved by the 144 and 72 pixels of the section form test, it ends near 880 and
        // 581.
        image = QImage(900, 640, QImage::Format_RGB32);
        image.fill(Qt::white);
        dc = gdi::createImageDC(&image, kDpi);
        ASSERT_NE(dc, 0);
        // Both handles name the same device, so whichever one the drawing uses, its output lands
        // in the image.
        ctx->targetDc = ctx->canvasDc = dc;
    }
    // The device is deleted while the image it draws on still exists; the image goes later, with
    // the fixture's members.
    void TearDown() override { gdi::deleteDC(dc); }

    // Returns the engine's result code. The image is not cleared first, so a test that draws twice
    // has to fill it with white in between.
    int draw(i32 kind, const Lists& l, i32 x = kX, i32 y = kY, i32 w = kW, i32 h = kH) {
        const int r = tbDrawGraph(*ctx, kind, x, y, w, h, l.data.c_str(), l.fonts.c_str(), l.settings.c_str(),
                                  l.series.c_str(), l.items.c_str());
        // Finishes pending output before the image is saved here or probed by the test.
        gdi::flush(dc);
        // When the variable names an existing directory, the picture is saved there under the
        // test's name and the chart kind. A second drawing of the same kind in one test replaces
        // the first file.
        if (const char* dump = std::getenv("RPT_CHART_DUMP"))
            image.save(QString::fromStdString(std::string(dump) + "/" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                              "_" + std::to_string(kind) + ".png"));
        return r;
    }

    // The parsed record and its layout as the drawing computes them.
    int layout(i32 kind, const Lists& lists, GraphInfo& g, GraphLayout& l, i32 w = kW, i32 h = kH) {
        const GraphLists in{lists.data.c_str(), lists.fonts.c_str(), lists.settings.c_str(), lists.series.c_str(),
                            lists.items.c_str()};
        // -99 and -98 belong to this helper and tell a failed parse or font creation from a result
        // of the layout itself.
        if (parseGraphLists(kind, w, h, in, ctx->header.colorFlag, g) != 0) return -99;
        // Has to come between parsing and layout: parsing leaves zoom and dpi unset, and the
        // measurements depend on them.
        placeGraph(*ctx, kX, kY, w, h, g);
        Handle saved = 0;
        int count = 0;
        if (grpCreateFont(*ctx, g, l, &saved, &count) != 0) return -98;
        // Pies and radars are laid out around a centre, the other kinds along axes, so each group
        // has its own calculation.
        const int r = isRoundKind(kind) ? grpCalcRoundLayout(*ctx, g, l) : grpCalcLayout(*ctx, g, l);
        // The earlier font goes back before the created ones are deleted, since GDI does not
        // delete a font that is still selected. After the return the handles in l.fonts are dead;
        // callers may use the measurements only.
        if (count) gdi::selectObject(dc, saved);
        for (Handle f : l.fonts)
            if (f) gdi::deleteObject(f);
        return r;
    }

    // Turns Qt's pixel, with blue lowest, into a ColorRef, with red lowest, so that probes compare
    // directly with the list colours. The point must lie inside the image.
    ColorRef pixel(i64 x, i64 y) const {
        const QRgb p = image.pixel(static_cast<int>(x), static_cast<int>(y));
        return static_cast<ColorRef>(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
    }
    // Whether any pixel of the rectangle has the colour.
    bool anyIn(i64 left, i64 top, i64 right, i64 bottom, ColorRef c) const {
        // Right and bottom are exclusive, and the colour must match exactly, so a blended text
        // edge does not count as black. An empty rectangle yields false, which would satisfy an
        // EXPECT_FALSE without testing anything.
        for (i64 y = top; y < bottom; ++y)
            for (i64 x = left; x < right; ++x)
                if (pixel(x, y) == c) return true;
        return false;
    }
    // The smallest rectangle holding every non-white pixel.
    QRect inked() const {
        // Starts empty and grows by one pixel at a time. The mask drops the alpha byte, and
        // QRect's right and bottom are the last inked column and row, not one past them.
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) r |= QRect(x, y, 1, 1);
        return r;
    }
    // The pixel box of the usual chart position. An unparsed record is enough, as the box follows
    // from placement alone; tests with another size have to place a record themselves.
    PixelBox box() const {
        GraphInfo g;
        placeGraph(*ctx, kX, kY, kW, kH, g);
        return chartBox(g);
    }
    // Takes hundredths of a millimetre despite its name: mm(300) is the pixel length of 3 mm.
    i32 mm(i32 hundredths) const {
        GraphInfo g;
        placeGraph(*ctx, kX, kY, kW, kH, g);
        return mmPixels(g, hundredths);
    }

    std::unique_ptr<EngineContext> ctx;
    QImage image;
    Handle dc = 0;
};

// ---- Layout --------------------------------------------------------------------------------------

TEST_F(ChartDraw, ScaleOfWholeStepsAndItsRemainder) {
    // 0 to 100 by 30: three steps, 10/100 of the usable height above the last tick.
    Lists in{"10,20,30", kFonts, "0,100,30,0,,1", kSeries, "a,0"};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kVBar, in, g, l), 0);
    EXPECT_EQ(l.n, 3);
    EXPECT_EQ(l.nNeg, 0);
    EXPECT_EQ(l.negFlag, 0);
    const PixelBox b = box();
    const i64 m = mm(300);
    // The usable height is the box less a tenth, two 3 mm margins and three pixels.
    const i64 usable = b.h - (b.h * 10 / 100 + 2 * m + 3);
    // The ticks end at 90, so the 10 units up to 100 take a tenth of the usable height.
    EXPECT_EQ(l.posRem, usable * 10 / 100);
    // Each step occupies vStep pixels plus one for its line, hence the extra 3 for three steps.
    EXPECT_EQ(l.bottom - l.top, l.vStep * 3 + 3 + l.posRem);
    EXPECT_EQ(l.originY, l.bottom);
    EXPECT_EQ(firstScaleNumber(0, 100, 30), 0);

    // -25 to 100 by 10: two negative steps of twelve, numbers from -20, the zero line at the origin.
    in.settings = "-25,100,10,0,,1";
    GraphInfo g2;
    GraphLayout l2;
    ASSERT_EQ(layout(kVBar, in, g2, l2), 0);
    // 25 / 10 gives two whole negative steps and 100 / 10 ten positive ones, twelve in total. The
    // 5 units below -20 become negRem.
    EXPECT_EQ(l2.nNeg, 2);
    EXPECT_EQ(l2.n, 12);
    EXPECT_EQ(l2.negFlag, 1);
    EXPECT_EQ(firstScaleNumber(-25, 100, 10), -20);
    // Going up from the bottom: first the remainder below -20, then two steps with one line pixel
    // each.
    EXPECT_EQ(l2.originY, l2.bottom - l2.negRem - (l2.vStep * 2 + 2));
    ASSERT_EQ(draw(kVBar, in), 0);
    // The zero line runs across the plot at the origin.
    for (i64 x = l2.left + 1; x < l2.right; x += 7) EXPECT_EQ(pixel(x, l2.originY), 0u) << x;
    // Three pixels above the line and close to the axis, where no bar stands, the plot must still
    // be white: the line is thin and nothing is filled there.
    EXPECT_EQ(pixel(l2.left + 3, l2.originY - 3), kWhite);
}

TEST_F(ChartDraw, AScaleWithoutAWholeStepIsNotDrawn) {
    // A step of 10 does not fit once into 0 to 5. The lists themselves parse; it is the drawing
    // that gives up with kGraphCannotDraw.
    const Lists in{"1,2", kFonts, "0,5,10,0,,1", kSeries, "a,0"};
    EXPECT_EQ(draw(kVBar, in), kGraphCannotDraw);
    // Radar with a single item, a step of 0, a pie that sums to 0: the same.
    EXPECT_EQ(draw(kRadar, {"1", kFonts, "0,10,1", kSeries, "a,0"}), kGraphCannotDraw);
    EXPECT_EQ(draw(kRadar, {"1,2", kFonts, "0,10,0", kSeries, "a,0,b,0"}), kGraphCannotDraw);
    EXPECT_EQ(draw(kPie, {"0,0,0", kFonts, "0,0,0", kSeries, ""}), kGraphCannotDraw);
    // A line chart drops a single item, which leaves series A with one value and no second point
    // to draw a line to.
    EXPECT_EQ(draw(kLine, {"5", kFonts, "0,10,1", "A,0,0,0,1,0,1", "a,0"}), kGraphCannotDraw);
}

TEST_F(ChartDraw, RadarRaisesItsMaximumToWholeSteps) {
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kRadar, {"10,20,30", kFonts, "0,95,10,0,,1", kSeries, "a,0,b,0,c,0"}, g, l), 0);
    // The layout writes to the record: 95 is not a multiple of 10, so the maximum becomes 100 and
    // the outermost ring falls on a whole step.
    EXPECT_EQ(g.maximum, 100);
    EXPECT_EQ(l.n, 10);
    // 360 / 7 is 51 with 3 left over, so the first three angles get one degree more: 3 x 52 + 4 x
    // 51 = 360.
    EXPECT_EQ(radarAngles(7), (std::vector<i32>{52, 52, 52, 51, 51, 51, 51}));
    EXPECT_EQ(radarAngles(3), (std::vector<i32>{120, 120, 120}));
    // More spokes than degrees still gives one entry for each spoke.
    EXPECT_EQ(radarAngles(1000).size(), 1000u);
}

TEST_F(ChartDraw, PieInAWideBoxTakesTheSquareOfItsHeight) {
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kPie, {"1,1,1", kFonts, "0,0,0,0,,1", kSeries, ""}, g, l, 20000, 6000), 0);
    // box() only knows the usual chart size, so this wider one is placed again here.
    GraphInfo placed;
    placeGraph(*ctx, kX, kY, 20000, 6000, placed);
    const PixelBox b = chartBox(placed);
    const i64 m = mmPixels(placed, 300);
    EXPECT_EQ(l.left, b.x0 + m + 4 * l.charW[kScaleFont]);
    EXPECT_EQ(l.top, b.y0 + m + l.charH[kScaleFont]);
    EXPECT_EQ(l.bottom - l.top, b.h - b.h * 10 / 100 - m);
    // The width follows the height, so the pie stays round although the box is more than three
    // times as wide as high.
    EXPECT_EQ(l.right - l.left, l.bottom - l.top);
    EXPECT_EQ(l.legendLeft, l.right + m + 3 * l.charW[kScaleFont]);
    // With a character width of 0 the sums above would still agree but prove nothing about the
    // room reserved for text.
    EXPECT_GT(l.charW[kScaleFont], 0);
}

// ---- Frame -----------------------------------------------------------------------------------------

TEST_F(ChartDraw, LegendEntriesWhereTheLayoutPutsThem) {
    const Lists in{"10,20,30,40,50,60", kFonts, "0,100,10,0,,1", kSeries, "a,0,b,0"};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kVBar, in, g, l), 0);
    ASSERT_EQ(draw(kVBar, in), 0);
    // gap is 1 mm, h2 the height of a series name line and also the side of the colour square, x
    // the left edge of the squares.
    const i64 gap = mm(100), h2 = l.charH[kSeriesFont], x = l.legendLeft + gap;
    // The box outline and its white inside.
    EXPECT_EQ(pixel(l.legendLeft, l.legendTop + 2), 0u);
    EXPECT_EQ(pixel(l.legendLeft + 2, l.legendTop + 2), kWhite);
    const ColorRef colors[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        // Each entry is one line high with a gap above it, so entry i lies below i + 1 gaps and i
        // lines.
        const i64 y = l.legendTop + gap * (i + 1) + h2 * i;
        EXPECT_EQ(pixel(x + h2 / 2, y + h2 / 2), colors[i]) << i;  // the square
        // The name starts one gap right of the square, in black, within one line.
        EXPECT_TRUE(anyIn(x + h2 + gap, y, x + h2 + gap + 3 * l.charW[kSeriesFont], y + h2, 0)) << i;
        // The strip between square and name, less a pixel at either end, must hold no black; a
        // name starting too early would show up here.
        EXPECT_FALSE(anyIn(x + h2 + 1, y, x + h2 + gap - 1, y + h2, 0)) << i;
    }
}

TEST_F(ChartDraw, LegendSwitchAndNamesAlongTheCategoryAxis) {
    // Legend switch 0 with items: item names, no legend.
    Lists in{"10,20,30,40,50,60", kFonts, "0,100,10,0,,0", kSeries, "a,0,b,0"};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kVBar, in, g, l), 0);
    ASSERT_EQ(draw(kVBar, in), 0);
    // Looks for black in a strip 20 mm wide where the legend would stand, over the height the
    // layout worked out for it.
    EXPECT_FALSE(anyIn(l.legendLeft, l.legendTop, l.legendLeft + mm(2000), l.legendTop + l.legendHeight, 0));
    EXPECT_TRUE(anyIn(l.left, l.catY, l.left + l.hStep, l.catY + l.charH[kItemFont], 0));  // "a"

    // No items: series names along the axis whatever the switch says, and no legend room.
    image.fill(Qt::white);
    in = {"10,20,30", kFonts, "0,100,10,0,,1", kSeries, ""};
    GraphInfo g2;
    GraphLayout l2;
    ASSERT_EQ(layout(kVBar, in, g2, l2), 0);
    EXPECT_EQ(l2.legendFlag, 0);
    ASSERT_EQ(draw(kVBar, in), 0);
    for (int j = 0; j < 3; ++j) {
        // Without items each series gets a step of its own along the axis. Steps are hStep pixels
        // plus one line pixel, so step j starts j pixels further right than hStep alone would put
        // it.
        const i64 x = l2.left + i64{l2.hStep} * j + j;
        EXPECT_TRUE(anyIn(x, l2.catY, x + l2.hStep, l2.catY + l2.charH[kSeriesFont], 0)) << j;
    }
    // With no legend room, nothing black may lie between the plot and the right edge of the box.
    EXPECT_FALSE(anyIn(l2.right + 2, l2.top, box().x0 + box().w, l2.bottom, 0));
}

TEST_F(ChartDraw, NoScaleFontDrawsNoNumbersButTheAxes) {
    // The empty first face leaves the scale font absent. The unit is given all the same, to show
    // that it goes unprinted along with the numbers.
    const Lists in{"10,20", ",0,Arial,10,Arial,10", "0,100,10,0,unit,1", "A,255,16777215,0,1,0,0", "a,0,b,0"};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kVBar, in, g, l), 0);
    ASSERT_EQ(draw(kVBar, in), 0);
    EXPECT_EQ(pixel(l.left, (l.top + l.bottom) / 2), 0u);  // the vertical axis
    EXPECT_EQ(pixel((l.left + l.right) / 2, l.bottom), 0u); // the horizontal axis
    // Covers the area left of the vertical axis from the top of the box to just below the plot,
    // where numbers and unit would stand.
    EXPECT_FALSE(anyIn(box().x0, box().y0, l.left - 1, l.bottom + 2, 0));  // no numbers, no unit
    // With the scale font the numbers stand left of the axis.
    image.fill(Qt::white);
    Lists with = in;
    with.fonts = kFonts;
    ASSERT_EQ(draw(kVBar, with), 0);
    EXPECT_TRUE(anyIn(box().x0, box().y0, l.left - 1, l.bottom + 2, 0));
}

// ---- Kinds ---------------------------------------------------------------------------------------------

TEST_F(ChartDraw, VerticalBarsStandWhereTheirValuesPutThem) {
    // Item-major values: item 0 (50, 20, 0), item 1 (80, -10, 100).
    const Lists in{"50,20,0,80,-10,100", kFonts, "0,100,10,0,,1", kSeries, "a,0,b,0"};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kVBar, in, g, l), 0);
    ASSERT_EQ(draw(kVBar, in), 0);
    // With three series a step is split into fifths: one empty slot, the three bars, and one slot
    // after them. plot is the height of the whole scale from 0 to 100.
    const i64 b = l.hStep / 5, plot = l.bottom - l.top;
    const int values[2][3] = {{50, 20, 0}, {80, -10, 100}};
    const ColorRef colors[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            const i64 o = i * (i64{l.hStep} + 1) + j * b;
            // The middle of bar j: past the item's offset and the empty slot, then half a bar.
            const i64 cx = l.left + o + b + b / 2;
            const int v = values[i][j];
            if (v <= 0) {  // no bar for 0, nor for a negative value on a non-negative axis
                EXPECT_EQ(pixel(cx, l.originY - 3), kWhite) << i << j;
                EXPECT_EQ(pixel(cx, l.originY + 3), kWhite) << i << j;
                continue;
            }
            // 50 on a scale to 100 ends halfway up the plot. The probes keep two pixels away from
            // this edge to allow for rounding.
            const i64 top = l.originY - v * plot / 100;
            EXPECT_EQ(pixel(cx, top + 2), colors[j]) << i << j;
            EXPECT_EQ(pixel(cx, l.originY - 2), colors[j]) << i << j;
            // The bar of 100 reaches the top of the plot, so there is no white above it to look
            // for.
            if (top - 2 > l.top) {
                EXPECT_EQ(pixel(cx, top - 2), kWhite) << i << j;
            }
            if (j == 0) {  // the empty slot before an item's bars
                EXPECT_EQ(pixel(l.left + o + b - 2, (top + l.originY) / 2), kWhite) << i << j;
            }
            // The probe sits just inside the next slot, at half this bar's height. It sees the
            // neighbour only if that is taller than the half: beside 50, the bar of 20 stays below
            // 25 and the probe finds white.
            const bool neighbour = j < 2 && values[i][j + 1] * plot / 100 > (l.originY - top) / 2;
            EXPECT_EQ(pixel(l.left + o + 2 * b + 2, (top + l.originY) / 2), neighbour ? colors[j + 1] : kWhite)
                << i << j;
        }
    }
}

TEST_F(ChartDraw, HorizontalBarsOnAScaleThroughZero) {
    const Lists in{"50,-20,0", kFonts, "-50,100,10,0,,1", kSeries, "a,0"};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kHBar, in, g, l), 0);
    EXPECT_EQ(l.nNeg, 5);
    ASSERT_EQ(draw(kHBar, in), 0);
    const i64 b = l.vStep / 5;
    // The two sides of the origin are measured separately: toFar spans 0 to 100, toNear spans 0 to
    // -50.
    const i64 toFar = l.right - l.originX, toNear = l.originX - l.left;
    // Series 0: 50 to the right; series 1: -20 to the left of the origin.
    const i64 y0 = l.bottom - b - b / 2, y1 = l.bottom - b - b - b / 2;
    // 50 covers half of the positive side, and -20 covers 20/50 of the negative side.
    const i64 end0 = l.originX + 50 * toFar / 100, end1 = l.originX - 20 * toNear / 50;
    EXPECT_EQ(pixel(end0 - 2, y0), kRed);
    EXPECT_EQ(pixel(end0 + 2, y0), kWhite);
    EXPECT_EQ(pixel(end1 + 2, y1), kGreen);
    EXPECT_EQ(pixel(end1 - 2, y1), kWhite);
    // The negative bar must end at the origin and not run on into the positive side.
    EXPECT_EQ(pixel(l.originX + 3, y1), kWhite);
}

TEST_F(ChartDraw, PieSlicesAndTheirShares) {
    const Lists in{"1,1,1", kFonts, "0,0,0,0,,1", kSeries, ""};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kPie, in, g, l), 0);
    PieShares sh;
    ASSERT_TRUE(pieShares(g, sh));
    // A third does not divide evenly into 1000 or 100, so the first slice takes the unit left over
    // and the shares still add up to 1000 and 100.
    EXPECT_EQ(sh.perMille, (std::vector<i32>{334, 333, 333}));
    EXPECT_EQ(sh.degrees, (std::vector<i32>{120, 120, 120}));
    EXPECT_EQ(sh.percent, (std::vector<i32>{34, 33, 33}));
    ASSERT_EQ(draw(kPie, in), 0);
    const i64 r = (l.right - l.left) / 2;
    // Finds a point by its angle, clockwise from twelve o'clock, and its distance from the centre.
    // Sine gives x, and cosine is subtracted because y grows downwards.
    auto at = [&](double deg, double radius) {
        const double a = deg * M_PI / 180;
        return pixel(l.originX + std::lround(radius * std::sin(a)), l.originY - std::lround(radius * std::cos(a)));
    };
    const ColorRef colors[3] = {kRed, kGreen, kBlue};
    for (int k = 0; k < 3; ++k) {
        // Each slice is 120 degrees wide; the probes lie 10 degrees inside either edge and in the
        // middle, away from the dividing lines.
        for (double d : {10.0, 60.0, 110.0}) EXPECT_EQ(at(120 * k + d, r / 2.0), colors[k]) << k << " " << d;
    }
    EXPECT_EQ(at(45, r + 4), kWhite);
    // Each label: black text near its slice's middle on the rim (34 % above right of the centre).
    const Point off = {grpCos(60, static_cast<i32>(r), 1), grpSin(60, static_cast<i32>(r), 1)};
    const i64 lx = l.originX + off.x, ly = l.originY + off.y - l.charH[kScaleFont];
    EXPECT_TRUE(anyIn(lx, ly, lx + 3 * l.charW[kScaleFont], ly + l.charH[kScaleFont], 0));
}

TEST_F(ChartDraw, OneSeriesFillsTheWholeDisc) {
    for (i32 kind : {kPie, kPie3D}) {
        // Clears the first kind's picture, whose red disc could otherwise satisfy the probes for
        // the second.
        image.fill(Qt::white);
        const Lists in{"7", kFonts, "0,0,0,0,,1", "R,255,16777215,0,1,0,0", ""};
        GraphInfo g;
        GraphLayout l;
        ASSERT_EQ(layout(kind, in, g, l), 0);
        ASSERT_EQ(draw(kind, in), 0);
        const i64 r = (l.right - l.left) / 2;
        // The 3-D disc is an ellipse whose height is two fifths of its width, so vertical
        // distances use the smaller radius.
        const i64 ry = kind == kPie ? r : r * 2 / 5;
        // Nine probes from 5 to 325 degrees go round the disc. One slice starts and ends at the
        // same angle, and an arc between equal angles could as easily come out empty as full.
        for (double d = 5; d < 360; d += 40) {
            const double a = d * M_PI / 180;
            EXPECT_EQ(pixel(l.originX + std::lround(r * 0.6 * std::sin(a)), l.originY - std::lround(ry * 0.6 * std::cos(a))),
                      kRed)
                << kind << " " << d;
        }
    }
}

TEST_F(ChartDraw, RadarSpokesAndSeries) {
    const Lists in{"100,50,100", kFonts, "0,100,10,0,,1", "R,255,16777215,0,1,0,2", "a,0,b,0,c,0"};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kRadar, in, g, l), 0);
    ASSERT_EQ(draw(kRadar, in), 0);
    const i64 r = (l.right - l.left) / 2;
    // The last spoke points to twelve o'clock, black; the series line runs red from item 0 at
    // twelve o'clock (100) to item 1 at 120 degrees (50).
    EXPECT_EQ(pixel(l.originX, l.originY - r / 3), 0u);
    // The value 50 on a scale to 100 lies at half the radius, on the spoke at 120 degrees.
    const i64 x1 = l.originX + grpCos(120, static_cast<i32>(r / 2), 4), y1 = l.originY + grpSin(120, static_cast<i32>(r / 2), 4);
    // The middle of the red line, between the top of the first spoke and item 1's point. The 3 x 3
    // search below allows for rounding along the slanted line.
    const i64 mx = (l.originX + x1) / 2, my = (l.originY - r + y1) / 2;
    EXPECT_TRUE(anyIn(mx - 1, my - 1, mx + 2, my + 2, kRed));
    // Item 0's point carries its mark: a circle at the top of the spoke.
    EXPECT_EQ(pixel(l.originX + 2, l.originY - r + 2), kRed);
}

TEST_F(ChartDraw, AreaWithoutItemsIsOnePolygon) {
    // Without items the three series values become three points of a single outline, and only the
    // first series' colour is used.
    const Lists in{"20,60,40", kFonts, "0,100,10,0,,1", kSeries, ""};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kArea, in, g, l), 0);
    ASSERT_EQ(draw(kArea, in), 0);
    const i64 plot = l.bottom - l.top;
    // Under the middle point, well inside the polygon, the first series' red.
    const i64 x = l.left + l.hStep + 1;
    // The middle point is 60: four pixels under its edge must be red, four above it white. Green
    // in the plot would mean the series were filled separately.
    EXPECT_EQ(pixel(x, l.originY - 60 * plot / 100 + 4), kRed);
    EXPECT_EQ(pixel(x, l.originY - 60 * plot / 100 - 4), kWhite);
    EXPECT_FALSE(anyIn(l.left, l.top, l.right, l.bottom, kGreen));
}

TEST_F(ChartDraw, StackedAreasAndLinePoints) {
    const Lists in{"20,30,40,10,20,30", kFonts, "0,100,10,0,,1", kSeries, "a,0,b,0"};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kArea, in, g, l), 0);
    ASSERT_EQ(draw(kArea, in), 0);
    const i64 plot = l.bottom - l.top;
    // At the first item: red up to 20, green from 20 to 50, blue from 50 to 90.
    const i64 x = l.left + 3;
    // The probes at 10, 35 and 70 are the middles of the three bands, far enough from their edges
    // that the slope towards the second item does not matter this close to the axis.
    EXPECT_EQ(pixel(x, l.originY - 10 * plot / 100), kRed);
    EXPECT_EQ(pixel(x, l.originY - 35 * plot / 100), kGreen);
    EXPECT_EQ(pixel(x, l.originY - 70 * plot / 100), kBlue);

    image.fill(Qt::white);
    GraphInfo g2;
    GraphLayout l2;
    ASSERT_EQ(layout(kLine, in, g2, l2), 0);
    ASSERT_EQ(draw(kLine, in), 0);
    const i64 plot2 = l2.bottom - l2.top;
    // Each point of each series carries its square mark.
    const int values[3][2] = {{20, 10}, {30, 20}, {40, 30}};
    const ColorRef colors[3] = {kRed, kGreen, kBlue};
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 2; ++k) {
            // Points stand on the step lines, the first on the left edge of the plot. Line values
            // are not stacked: series 1 starts at 30, not at 50.
            const i64 px = l2.left + k * (i64{l2.hStep} + 1), py = l2.originY - values[j][k] * plot2 / 100;
            // Two pixels off the point lies inside the square mark but clear of the axis.
            EXPECT_EQ(pixel(px + 2, py + 2), colors[j]) << j << k;
        }
}

TEST_F(ChartDraw, ScatterPointsIncludingANegativeXOnAPositiveAxis) {
    // Thousandths with a divisor of 1000: (2.5, 5), (-3, 8) and (10, 0).
    const Lists in{"2500,5000,-3000,8000,10000,0", "Arial,10,Arial,10", "0,10,1,0,y", "0,10,1,0,x", "2,255,1000"};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kScatter, in, g, l), 0);
    ASSERT_EQ(draw(kScatter, in), 0);
    const i64 w = l.right - l.left, h = l.bottom - l.top;
    // 2500 thousandths on an axis to 10 lie a quarter of the way across. Multiplying before the
    // divisions by range and divisor keeps the integer result exact to the pixel.
    const i64 x1 = l.originX + 2500 * w / 10 / 1000, y1 = l.originY - 5000 * h / 10 / 1000;
    // Marks are black inside with an outline in the mark colour.
    EXPECT_EQ(pixel(x1, y1), 0u);
    EXPECT_TRUE(anyIn(x1 - 4, y1 - 4, x1 + 5, y1 + 5, kRed));
    // 1.2 mm to the right the plot is white again, so the mark is smaller than that.
    EXPECT_EQ(pixel(x1 + mm(120), y1), kWhite);
    // The negative x sits on the origin's vertical (its left half clipped by the plot).
    const i64 y2 = l.originY - 8000 * h / 10 / 1000;
    EXPECT_TRUE(anyIn(l.originX, y2 - 4, l.originX + 5, y2 + 5, kRed));
    // Further right no red may follow: the negative x is drawn on the origin's vertical and not at
    // some distance from it.
    EXPECT_FALSE(anyIn(l.originX + 6, y2 - 4, l.originX + 20, y2 + 5, kRed));
}

TEST_F(ChartDraw, ThreeDimensionalBarsAndWalls) {
    const Lists in{"50,0,80", kFonts, "0,100,10,0,,1", kSeries, "a,0"};
    for (i32 kind : {kVBar3D, kHBar3D}) {
        image.fill(Qt::white);
        GraphInfo g;
        GraphLayout l;
        ASSERT_EQ(layout(kind, in, g, l), 0);
        ASSERT_EQ(draw(kind, in), 0);
        // Stock light grey walls behind the bars, and the front faces in the series colours.
        if (kind == kVBar3D) {
            const i64 b = l.hStep / 5, plot = l.bottom - l.top;
            EXPECT_EQ(pixel(l.right - 3, l.top + 3), 0xC0C0C0u);
            // The front face is raised by 6/20 of a slot, 6 pixels for a slot of 20, because the
            // bars stand within the depth of the floor.
            const i64 dy = -(b * 6 / 20);
            // Probed at 25, half the height of the bar of 50, well inside its front face.
            EXPECT_EQ(pixel(l.left + b + b / 2, l.originY + dy - 25 * plot / 100), kRed);
            EXPECT_EQ(pixel(l.left + 3 * b + b / 2, l.originY + dy - 40 * plot / 100), kBlue);
        } else {
            // Horizontal bars are moved to the right by the depth 16/19 less 7/20 of a slot: for a
            // slot of 20 that is 16 - 7 = 9 pixels.
            const i64 b = l.vStep / 5, w = l.right - l.left, shift = b * 16 / 19 - b * 7 / 20;
            EXPECT_EQ(pixel(l.right - 3, l.top + 3), 0xC0C0C0u);
            EXPECT_EQ(pixel(l.originX + shift + 25 * w / 100, l.bottom - b - b / 2), kRed);
        }
    }
}

TEST_F(ChartDraw, WallsAndFloorTakeTheFillsOfTheirTables) {
    // Walls: a two-colour gradient from red to blue; floor: solid green.
    const std::string settings = "0,100,10,0,,1,101,0,0,0,0,0,2,50,255,16711680,1,1,65280,0,0,0,0,1,50,0,0,1";
    const Lists in{"50,0,80", kFonts, settings, kSeries, "a,0"};
    GraphInfo g;
    GraphLayout l;
    ASSERT_EQ(layout(kVBar3D, in, g, l), 0);
    // These two values show that the 22 numbers after the legend switch were split at the right
    // place; a miscounted list would fail here and not as a puzzling colour below.
    ASSERT_EQ(g.wall[0], 101);
    ASSERT_EQ(g.floor[0], 1);
    ASSERT_EQ(draw(kVBar3D, in), 0);
    // The depth of the plot runs right and up: a slot of 19 pixels gives 16 and -11. The floor
    // probe lies halfway along it, the wall probes at its far end.
    const i64 b = l.hStep / 5, dx = b * 16 / 19, dy = b * 11 / -19;
    // The floor between the plot's bottom edge and the back wall's foot.
    EXPECT_EQ(pixel((l.left + l.right) / 2 + dx / 2, l.bottom + dy / 2), kGreen);
    // The back wall runs through more than one colour, none of them the stock grey.
    std::set<ColorRef> wall;
    // Walks down one column near the right edge of the back wall, three pixels inside it at top
    // and bottom, and collects the colours met.
    for (i64 y = l.top + dy + 3; y < l.bottom + dy - 3; y += 9) wall.insert(pixel(l.right + dx - 3, y));
    wall.erase(0);  // grid lines
    EXPECT_GE(wall.size(), 3u);
    EXPECT_EQ(wall.count(0xC0C0C0), 0u);
}

// A surface that forwards to the device and notes every colour handed to it and the paths begun.
class WatchingSurface : public Surface {
public:
    // Holds the colours of pens, solid and hatch brushes, text and background. Colours inside
    // pattern bitmaps and image data are not collected.
    std::set<ColorRef> colors;
    // paths counts the paths begun, blits the parallelogram blits; ordinary blits are not counted.
    int paths = 0, blits = 0;
    // Forwarding goes to the platform's device by name and not to whichever surface is in force,
    // which during a test is this object itself.
    Surface& d = render::platformSurface();
    Handle createCompatibleDC(Handle r) override { return d.createCompatibleDC(r); }
    bool deleteDC(Handle dc) override { return d.deleteDC(dc); }
    Handle createCompatibleBitmap(Handle dc, int w, int h) override { return d.createCompatibleBitmap(dc, w, h); }
    Handle createBitmap(int w, int h, int b) override { return d.createBitmap(w, h, b); }
    int getDeviceCaps(Handle dc, int i) override { return d.getDeviceCaps(dc, i); }
    bool bitmapSize(Handle b, int& w, int& h) override { return d.bitmapSize(b, w, h); }
    std::vector<std::uint8_t> getDIBits24(Handle b) override { return d.getDIBits24(b); }
    // The comma notes the colour first and then returns the device's own handle, so the drawing
    // behaves as it would without the watcher.
    Handle createPen(int s, int w, ColorRef c) override { return colors.insert(c), d.createPen(s, w, c); }
    Handle createSolidBrush(ColorRef c) override { return colors.insert(c), d.createSolidBrush(c); }
    Handle createHatchBrush(int h, ColorRef c) override { return colors.insert(c), d.createHatchBrush(h, c); }
    Handle createPatternBrush(Handle b) override { return d.createPatternBrush(b); }
    Handle createDIBPatternBrush(std::span<const std::uint8_t> dib) override { return d.createDIBPatternBrush(dib); }
    int setDIBits(Handle b, std::span<const std::uint8_t> dib) override { return d.setDIBits(b, dib); }
    Handle createFontIndirect(const render::LogFont& f) override { return d.createFontIndirect(f); }
    Handle getStockObject(int i) override { return d.getStockObject(i); }
    Handle selectObject(Handle dc, Handle o) override { return d.selectObject(dc, o); }
    bool deleteObject(Handle o) override { return d.deleteObject(o); }
    int setROP2(Handle dc, int v) override { return d.setROP2(dc, v); }
    int setBkMode(Handle dc, int v) override { return d.setBkMode(dc, v); }
    ColorRef setBkColor(Handle dc, ColorRef c) override { return colors.insert(c), d.setBkColor(dc, c); }
    ColorRef setTextColor(Handle dc, ColorRef c) override { return colors.insert(c), d.setTextColor(dc, c); }
    int setMapMode(Handle dc, int v) override { return d.setMapMode(dc, v); }
    int setArcDirection(Handle dc, int v) override { return d.setArcDirection(dc, v); }
    int setStretchBltMode(Handle dc, int v) override { return d.setStretchBltMode(dc, v); }
    int selectClipRgn(Handle dc, Handle r) override { return d.selectClipRgn(dc, r); }
    bool selectClipRect(Handle dc, const render::Rect* r) override { return d.selectClipRect(dc, r); }
    bool setBrushOrg(Handle dc, int x, int y) override { return d.setBrushOrg(dc, x, y); }
    bool moveTo(Handle dc, int x, int y) override { return d.moveTo(dc, x, y); }
    bool lineTo(Handle dc, int x, int y) override { return d.lineTo(dc, x, y); }
    bool rectangle(Handle dc, int l, int t, int r, int b) override { return d.rectangle(dc, l, t, r, b); }
    bool ellipse(Handle dc, int l, int t, int r, int b) override { return d.ellipse(dc, l, t, r, b); }
    bool arc(Handle dc, ArcShape s, int l, int t, int r, int b, int x1, int y1, int x2, int y2) override {
        return d.arc(dc, s, l, t, r, b, x1, y1, x2, y2);
    }
    bool poly(Handle dc, PolyShape s, std::span<const render::Point> p) override { return d.poly(dc, s, p); }
    bool textOutA(Handle dc, int x, int y, std::string_view t) override { return d.textOutA(dc, x, y, t); }
    bool textOutW(Handle dc, int x, int y, std::u16string_view t) override { return d.textOutW(dc, x, y, t); }
    bool path(Handle dc, PathCall c) override {
        // Only the Begin call adds one; the other path calls of the same outline leave the count
        // alone.
        paths += c == PathCall::Begin;
        return d.path(dc, c);
    }
    bool playEnhMetaFile(Handle dc, Handle m, int l, int t, int r, int b) override {
        return d.playEnhMetaFile(dc, m, l, t, r, b);
    }
    int stretchDIBits(Handle dc, int x, int y, int w, int h, std::span<const std::uint8_t> bits, int sw, int sh,
                      std::uint32_t rop) override {
        return d.stretchDIBits(dc, x, y, w, h, bits, sw, sh, rop);
    }
    bool bitBlt(Handle dst, int x, int y, int w, int h, Handle src, int sx, int sy, std::uint32_t rop) override {
        return d.bitBlt(dst, x, y, w, h, src, sx, sy, rop);
    }
    bool plgBlt(Handle dst, const render::Point p[3], Handle src, int sx, int sy, int w, int h, Handle mask, int mx,
                int my) override {
        // Counted when asked for, whether or not the device manages the blit.
        ++blits;
        return d.plgBlt(dst, p, src, sx, sy, w, h, mask, mx, my);
    }
    int startPage(Handle dc) override { return d.startPage(dc); }
    int endPage(Handle dc) override { return d.endPage(dc); }
    Handle createRecordingDC(Handle r) override { return d.createRecordingDC(r); }
    bool replay(Handle rec, Handle dc, int dx, int dy) override { return d.replay(rec, dc, dx, dy); }
};

TEST_F(ChartDraw, BlackAndWhiteThreeDimensionalChartsHandOnlyGreys) {
    ctx->header.colorFlag = 0;
    std::string settings = "0,100,10,0,,1";
    // The first entry of each eleven-number table is 6, the rest 255, which is red as a colour.
    // Red reaching the surface would show that the tables bypass the conversion to grey.
    for (int i = 0; i < 22; ++i) settings += i % 11 == 0 ? ",6" : ",255";
    for (i32 kind : {kVBar3D, kHBar3D, kPie3D}) {
        // The watcher is declared before the override, so it is destroyed after it and outlives
        // the time it is in force.
        WatchingSurface watch;
        render::SurfaceOverride use(watch);
        ASSERT_EQ(draw(kind, {"50,30,80", kFonts, settings, kSeries, "a,0"}), 0) << kind;
        // An empty set would let the loop below pass without checking a colour.
        ASSERT_FALSE(watch.colors.empty());
        for (ColorRef c : watch.colors) {
            EXPECT_EQ(c >> 24, 0u) << kind << " " << std::hex << c;
            // A grey has equal red, green and blue bytes.
            EXPECT_TRUE((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF)) << kind << " " << std::hex << c;
        }
    }
    // Black cannot get darker nor white lighter: shading stops at both ends instead of running
    // over into the next colour byte.
    EXPECT_EQ(grpShadeColor(0, -25), 0u);
    EXPECT_EQ(grpShadeColor(0xFFFFFF, 20), 0xFFFFFFu);
}

TEST_F(ChartDraw, ThreeDimensionalPieWallsOnlyBelowTheMiddle) {
    struct Case {
        const char* data;
        int walls;
    };
    // 20 + 80: the first slice lies in the upper right quarter and has no wall; 50 + 50: both
    // halves reach below the middle; one series: one wall round the whole front.
    const Case cases[] = {{"20,80", 1}, {"50,50", 2}, {"9", 1}, {"10,10,80", 1}};
    // 20 of 100 is 72 degrees, which ends before the lower half begins at 90. In "10,10,80" the
    // first two slices together end at the same 72 degrees, so only the third has a wall. kSeries
    // names three series, and those without a value get no slice.
    for (const Case& c : cases) {
        WatchingSurface watch;
        render::SurfaceOverride use(watch);
        image.fill(Qt::white);
        ASSERT_EQ(draw(kPie3D, {c.data, kFonts, "0,0,0,0,,1", kSeries, ""}), 0);
        // Each wall is drawn as one path, so the number of paths begun is the number of walls.
        EXPECT_EQ(watch.paths, c.walls) << c.data;
    }
}

TEST_F(ChartDraw, HatchedBarFacesAreMappedOntoTheFace) {
    // Two 3-D bars: the side faces of hatched series go through a parallelogram blit on the
    // current platform; solid series, and every series elsewhere, are plain polygons.
    struct Case {
        const char* series;
        i32 platform;
        int blits;
    };
    const Case cases[] = {
        {"R,255,16777215,0,8,0,0", kPlatformIdNt, 2},
        {"R,255,16777215,0,1,0,0", kPlatformIdNt, 0},
        {"R,255,16777215,0,8,0,0", 1, 0},
    };
    for (i32 kind : {kVBar3D, kHBar3D}) {
        for (const Case& c : cases) {
            WatchingSurface watch;
            render::SurfaceOverride use(watch);
            // Set before drawing, since it decides whether a hatched side face is blitted or drawn
            // as a plain polygon.
            ctx->platformId = c.platform;
            image.fill(Qt::white);
            GraphInfo g;
            GraphLayout l;
            const Lists in{"40,70", kFonts, "0,100,10,0,,1", c.series, "a,0,b,0"};
            ASSERT_EQ(layout(kind, in, g, l), 0);
            ASSERT_EQ(draw(kind, in), 0);
            // One series with two items gives two bars, and each hatched bar has one side face
            // that is blitted.
            EXPECT_EQ(watch.blits, c.blits) << kind << " " << c.series << " " << c.platform;
            // The shaded face is there either way.
            const ColorRef face = grpShadeColor(kRed, kind == kVBar3D ? -25 : -15);
            // The search reaches 40 pixels beyond the plot at the top and right, where the depth
            // of the bars can carry the face.
            EXPECT_TRUE(anyIn(l.left, l.top - 40, l.right + 40, l.bottom, face)) << kind << " " << c.platform;
        }
    }
}

TEST_F(ChartDraw, SectionFormChartLiesInsideItsBox) {
    // In twips: 1440 moves the chart 144 pixels right and 720 moves it 72 pixels down.
    ctx->viewDisplacementX = 1440;
    ctx->viewDisplacementY = 720;
    ASSERT_EQ(draw(kVBar, {"50,20,70", kFonts, "0,100,10,0,,1", kSeries, "a,0"}), 0);
    const QRect ink = inked();
    const i32 left = render::pixelX(*ctx, mmToTwips(kX, 100)), top = render::pixelY(*ctx, mmToTwips(kY, 100));
    // 10 mm is 566 twips and so 56 pixels; the displacement adds 144.
    EXPECT_EQ(left, 56 + 144);
    EXPECT_GE(ink.left(), left);
    EXPECT_GE(ink.top(), top);
    // The inked area includes legend, numbers and names, so this also catches text running out of
    // the box.
    EXPECT_LE(ink.right(), left + box().w);
    EXPECT_LE(ink.bottom(), top + box().h);
}

TEST_F(ChartDraw, DeviceStateIsPutBackAfterEveryAttempt) {
    // Pen, brush and font are the test's own, so finding these very handles selected afterwards
    // proves they were put back.
    const Handle pen = gdi::createPen(0, 3, 0x123456), brush = gdi::createSolidBrush(0x654321);
    gdi::LogFont lf;
    lf.height = 20;
    const Handle font = gdi::createFontIndirect(lf);
    const Handle oldPen = gdi::selectObject(dc, pen), oldBrush = gdi::selectObject(dc, brush),
                 oldFont = gdi::selectObject(dc, font);
    // The first scale is drawn; the second has a step larger than its range and is refused. Both
    // ways out must restore the device.
    for (const char* settings : {"0,100,10,0,,1", "0,5,10,0,,1"}) {
        // Set anew in each round, because the checks below overwrite these values as they read
        // them.
        gdi::setBkMode(dc, gdi::kOpaque);
        gdi::setBkColor(dc, 0x0A0B0C);
        gdi::setTextColor(dc, 0x0C0B0A);
        draw(kLine, {"1,2,3,4", kFonts, settings, kSeries, "a,0,b,0"});
        // The setters return the previous value, which is what the drawing left behind.
        EXPECT_EQ(gdi::setBkMode(dc, gdi::kOpaque), gdi::kOpaque) << settings;
        EXPECT_EQ(gdi::setBkColor(dc, 0), 0x0A0B0Cu) << settings;
        EXPECT_EQ(gdi::setTextColor(dc, 0), 0x0C0B0Au) << settings;
        EXPECT_EQ(gdi::getCurrentObject(dc, gdi::kObjectPen), pen) << settings;
        EXPECT_EQ(gdi::getCurrentObject(dc, gdi::kObjectBrush), brush) << settings;
        EXPECT_EQ(gdi::getCurrentObject(dc, gdi::kObjectFont), font) << settings;
    }
    // The original objects are selected again before the test's own are deleted, since a selected
    // object cannot be deleted.
    gdi::selectObject(dc, oldPen);
    gdi::selectObject(dc, oldBrush);
    gdi::selectObject(dc, oldFont);
    gdi::deleteObject(pen);
    gdi::deleteObject(brush);
    gdi::deleteObject(font);
}

TEST_F(ChartDraw, PrintedChartGoesStraightToThePrinter) {
    const Lists in{"50,20,70,10,60,30", kFonts, "0,100,10,0,,1", kSeries, "a,0,b,0"};
    ASSERT_EQ(draw(kVBar3D, in), 0);
    // A copy with pixels of its own, which clearing the image and drawing again cannot change.
    const QImage screen = image.copy();
    image.fill(Qt::white);
    ctx->outputKind = 2;
    // The slot is marked as in use before the page is started; the second drawing happens only if
    // startPage returns 1.
    ctx->slots[0].inUse = true;
    ASSERT_EQ(render::startPage(*ctx), 1);
    ASSERT_EQ(draw(kVBar3D, in), 0);
    render::endPage(*ctx);
    gdi::flush(dc);
    // Compares every pixel: the printed chart must match the screen chart exactly at the same
    // resolution.
    EXPECT_EQ(image, screen);
}

}  // namespace
}  // namespace rpt::engine::chart
