// Charts drawn on a job's page, rendered by poppler at 144 dpi (one pixel per device unit) and
// probed where the plot geometry puts bars, slices, points, axes and the legend; texts are found
// with pdftotext -bbox (points: half a device unit each). The fonts use a fixed-pitch metrics
// file: at 10 points a half-width character is 10 device units wide and 20 high.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "device/device.h"
#include "model/fontinfo.h"
#include "fixed_metrics.h"
#include "form_builder.h"
#include "pdf_words.h"
#include "rendered_page.h"
#include "report/tbgraph.h"
#include "rptc.h"
#include "tool_check.h"

using namespace rpt::report;
namespace fs = std::filesystem;

namespace {

// Colours are laid out as 0x00BBGGRR, with red in the lowest byte; the page probes use the same
// order.
constexpr int kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
const char* const kFonts = "Gothic,10,Gothic,10,Gothic,10";

// A test calls open(), draws on the returned job, then calls finish() to get the rendered page.
// words() reads the same PDF, so it is useful only after finish().
class ChartDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep the folders apart when tests run in parallel.
        dir_ = fs::temp_directory_path() / ("rptchart_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        writeFixedMetrics(path("fixed.fmi"));
        // The stream is a temporary that closes at the end of this statement, so the configuration
        // is fully written before a job reads it.
        std::ofstream(path("fonts.cfg")) << "fontinfopath," << dir_.string() << "/\n"
                                         << "ttfontpath,/usr/share/fonts/opentype/\n"
                                         << "Gothic,fixed.fmi,IPAGothic,ipag.ttf\n"
                                         << "DEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
    }
    void TearDown() override {
        // A test that stops early or never calls finish() leaves its job open. It is closed here,
        // before the folder holding its output is removed.
        if (handle_ > 0) tbClose(handle_);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& n) const { return (dir_ / n).string(); }

    // A job with a blank form, its document open on the first page.
    RuntimeJob& open(bool startDoc = true) {
        rpt::model::FormBuilder b;
        b.addPage("p");
        b.header().colorFlag = 1;
        const std::string form = path("form.tfm");
        EXPECT_TRUE(rpt::writeFileAtomically(form, b.bytes()));
        pdf_ = path("out.pdf");
        // handle_ keeps a single job, so a test that opens several must finish or close one before
        // opening the next. They also write to the same out.pdf, each replacing the last.
        handle_ = tbCreate(9, 0, pdf_.c_str(), nullptr);
        EXPECT_GT(handle_, 0);
        // The checks here are EXPECT and not ASSERT, because ASSERT returns without a value and
        // cannot be used in a function that returns a reference.
        EXPECT_EQ(tbSetString(handle_, 16, path("fonts.cfg").c_str()), 0);
        // The folders are set as items too: the face lines are what the configuration adds.
        EXPECT_EQ(tbSetString(handle_, 17, (dir_.string() + "/").c_str()), 0);
        EXPECT_EQ(tbSetString(handle_, 30, "/usr/share/fonts/opentype/"), 0);
        EXPECT_EQ(tbSetForm(handle_, form.c_str(), 1, nullptr, 100, 0, 0), 0);
        // Leaving the document unstarted lets a test check what a chart call answers in that
        // state.
        if (startDoc) { EXPECT_EQ(tbStartDoc(handle_, "chart"), 0); }
        return *findJob(handle_);
    }

    RenderedPage finish() {
        EXPECT_EQ(tbEndPage(handle_), 0);
        EXPECT_EQ(tbEndDoc(handle_), 0);
        EXPECT_EQ(tbClose(handle_), 0);
        // Clearing the handle stops TearDown from closing the same job twice.
        handle_ = 0;
        EXPECT_PDF_VALID(pdf_);
        return renderPage(pdf_);
    }

    std::vector<Word> words() const { return pdfWords(pdf_); }

    // The word's top-left corner is within a few points of the device point (x, y).
    void expectWordAt(const std::vector<Word>& found, const std::string& text, int x, int y) const {
        // The words are measured in points at 72 to the inch, so a device coordinate is halved
        // before comparing. The tolerance is 4 device units across and 6 down. When a text occurs
        // several times, one match is enough.
        for (const Word& w : found)
            if (w.text == text && std::abs(w.xMin - x / 2.0) <= 2.0 && std::abs(w.yMin - y / 2.0) <= 3.0) return;
        // On failure the words found are listed in device units again, so they can be compared
        // directly with the expected position.
        std::string seen;
        for (const Word& w : found)
            seen += w.text + "@(" + std::to_string(w.xMin * 2) + "," + std::to_string(w.yMin * 2) + ") ";
        ADD_FAILURE() << "no \"" << text << "\" at (" << x << ", " << y << ") device units; found " << seen;
    }

    fs::path dir_;
    std::string pdf_;
    int handle_ = 0;
};

// A pixel near (x, y) that is dark, or that leans clearly to one primary colour: thin lines are
// anti-aliased, so their colour is looked for one pixel around.
bool near(const RenderedPage& p, int x, int y, int colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const std::uint32_t c = p.at(x + dx, y + dy);
            // A drawn colour has a zero top byte, so a value of all ones is not a colour and is
            // passed over.
            if (c == 0xFFFFFFFFu) continue;
            const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            if (colour == 0 && p.dark(x + dx, y + dy)) return true;
            // A line that covers half a pixel on white leaves about (255, 127, 127), which still
            // counts as red. Below roughly 41 percent coverage the other channels rise past 150
            // and the pixel no longer counts.
            if (colour == kRed && r > 150 && g < 150 && b < 150) return true;
            if (colour == kBlue && b > 150 && r < 150 && g < 150) return true;
            if (colour == kGreen && g > 150 && r < 150 && b < 150) return true;
        }
    return false;
}

std::uint32_t colourOf(int c) { return static_cast<std::uint32_t>(c); }

// The box of every rendered chart: 100 mm x 60 mm, its corner 1 inch (144 units) from the page's.
int draw(RuntimeJob& job, int type, const char* data, const char* fonts, const char* axis, const char* series,
         const char* items) {
    // The corner at 2540 is 144 units from the page's edges, so a layout coordinate becomes a page
    // coordinate by adding 144: the plot's left edge at 96 is found at 240, its bottom at 282 is
    // found at 426.
    return tbDrawGraph(job, type, 2540, 2540, 10000, 6000, data, fonts, axis, series, items);
}

// In a slot the first bar starts one bar width in: A covers about 266 to 292 and B 292 to 318, and
// the rest up to the next slot stays empty. Values are listed item by item, so "100,50" are A and
// B of item 1.
TEST_F(ChartDraw, VerticalBarsOfTheReferenceBox) {
    RuntimeJob& job = open();
    // plot (240, 161)-(560, 426), slots 106 wide, bars 26 wide, 265 units for 0..100
    ASSERT_EQ(draw(job, kGraphVBar, "100,50,40,80,20,10", nullptr, "0,100,20",
                   "A,255,16777215,0,1,0,0,B,16711680,16777215,0,1,0,0", "i1,0,i2,0,i3,0"),
              0);
    const RenderedPage page = finish();
    EXPECT_EQ(page.at(279, 165), colourOf(kRed)) << "series A, item 1: full height";
    EXPECT_EQ(page.at(279, 420), colourOf(kRed));
    EXPECT_TRUE(page.white(262, 300)) << "a bar width from the slot's left edge";
    EXPECT_EQ(page.at(268, 300), colourOf(kRed));
    EXPECT_EQ(page.at(305, 360), colourOf(kBlue)) << "series B beside it, half as high";
    // The value 50 is 265 x 50 / 100 = 132 units high, so the bar's top is near 294 and the probe
    // at 285 lies just above it.
    EXPECT_TRUE(page.white(305, 285));
    EXPECT_EQ(page.at(386, 380), colourOf(kRed)) << "item 2, one slot (107) further";
    // The value 40 reaches 106 units up, to about 320, so 312 is clear and 380 is inside.
    EXPECT_TRUE(page.white(386, 312));
    EXPECT_EQ(page.at(412, 330), colourOf(kBlue));
    EXPECT_TRUE(page.white(345, 400)) << "gap between the groups";
    EXPECT_TRUE(near(page, 240, 300, 0)) << "value axis";
    EXPECT_TRUE(near(page, 550, 426, 0)) << "bottom line";
    EXPECT_TRUE(near(page, 244, 426 - 53 * 3, 0)) << "tick of the third step";
    EXPECT_TRUE(page.white(250, 426 - 53 * 3 - 20)) << "no grid line crosses the plot";
    // With fonts the legend would begin at 577, 3 mm right of the plot, so this point would fall
    // inside its box.
    EXPECT_TRUE(page.white(620, 300)) << "no legend without fonts";
}

TEST_F(ChartDraw, FontsBringScaleNumbersItemNamesAndTheLegend) {
    RuntimeJob& job = open();
    ASSERT_EQ(draw(job, kGraphVBar, "100,50,40,80,20,10", kFonts, "0,100,20,0,Units",
                   "A,255,16777215,0,1,0,0,B,16711680,16777215,0,1,0,0", "i1,0,i2,0,i3,0"),
              0);
    const RenderedPage page = finish();
    // The scale's "1" is 20 high: the plot starts 40 lower, (240, 201)-(560, 466).
    const std::vector<Word> found = words();
    // Scale numbers end 5 units left of the axis and are centred on their tick: "0" is 10 wide and
    // starts at 225, "100" is 30 wide and starts at 205. Five steps of 53 separate the two.
    expectWordAt(found, "0", 235 - 10, 466 - 10);
    expectWordAt(found, "100", 235 - 30, 466 - 10 - 53 * 5);
    expectWordAt(found, "Units", 235 - 30, 466 - 10 - 53 * 5 - 20);
    // A two-character name is 20 wide, so centring it in the 106-unit slot moves it 43 units in.
    expectWordAt(found, "i1", 240 + (106 - 20) / 2, 466 + 5);
    expectWordAt(found, "i3", 240 + (106 - 20) / 2 + 107 * 2, 466 + 5);
    // Legend: 20 mm x 55 at (577, 286), swatches 20 high with 5 between.
    expectWordAt(found, "A", 577 + 5 + 20 + 5, 286 + 5);
    // An entry is 20 high with a gap of 5, so the second row starts 5 + 20 + 5 = 30 below the
    // box's top. Two rows and three gaps give the height of 55.
    expectWordAt(found, "B", 577 + 5 + 20 + 5, 286 + 30);
    EXPECT_EQ(page.at(592, 301), colourOf(kRed));
    EXPECT_EQ(page.at(592, 326), colourOf(kBlue));
    EXPECT_TRUE(near(page, 640, 286, 0)) << "legend box top";
    EXPECT_TRUE(near(page, 640, 341, 0)) << "legend box bottom";
    EXPECT_TRUE(near(page, 690, 310, 0)) << "legend box right edge, 20 mm from its left";
    EXPECT_EQ(page.at(279, 210), colourOf(kRed));
}

TEST_F(ChartDraw, HorizontalBarsGrowFromTheValueAxis) {
    RuntimeJob& job = open();
    // plot (240, 161)-(555, 433), slots 135 high, bars 45 high, 315 units for 0..100
    ASSERT_EQ(draw(job, kGraphHBar, "100,50", nullptr, "0,100,20", "A,255,16777215,0,1,0,0", "i1,0,i2,0"), 0);
    const RenderedPage page = finish();
    // Items are stacked from the bottom up. With one series the bar takes a third of the 135-unit
    // slot and starts 45 above its lower edge, so item 1 covers about 343 to 388.
    EXPECT_EQ(page.at(400, 365), colourOf(kRed)) << "item 1, the lowest slot";
    EXPECT_EQ(page.at(550, 365), colourOf(kRed));
    EXPECT_TRUE(page.white(400, 395)) << "one bar height above the slot's lower edge";
    // Item 2 lies one slot, 136 units, higher. Its value 50 makes it 157 units long, ending near
    // 397, which is why 300 is blue-free red and 450 is empty.
    EXPECT_EQ(page.at(300, 230), colourOf(kRed)) << "item 2, half as long";
    EXPECT_TRUE(page.white(450, 230));
    EXPECT_TRUE(near(page, 240, 300, 0));
    EXPECT_TRUE(near(page, 240 + 63 * 2, 431, 0)) << "tick of the second step on the bottom line";
}

// Without items, each series is one slice, and equal values give three slices of 120 degrees.
TEST_F(ChartDraw, PieSlicesFollowClockwiseWithPercentLabels) {
    RuntimeJob& job = open();
    // "0" is 10 x 20: plot (201, 181)-(490, 470), centre (345, 325), radius 144
    ASSERT_EQ(draw(job, kGraphPie, "1,1,1", kFonts, "0,0,0,0",
                   "R,255,16777215,0,1,0,0,G,65280,16777215,0,1,0,0,B,16711680,16777215,0,1,0,0", ""),
              0);
    const RenderedPage page = finish();
    // The slice probes sit at half the radius on the middle angle. For the first slice that is 60
    // degrees, so 72 units out is 62 right and 36 up from the centre.
    EXPECT_EQ(page.at(407, 289), colourOf(kRed)) << "first slice from 12 to 4 o'clock";
    EXPECT_EQ(page.at(345, 397), colourOf(kGreen)) << "second slice around 6 o'clock";
    EXPECT_EQ(page.at(283, 289), colourOf(kBlue)) << "third slice back to 12 o'clock";
    // This point is 155 units from the centre, past the radius of 144 but still inside the square
    // around the circle.
    EXPECT_TRUE(page.white(345 + 110, 325 + 110)) << "outside the circle";
    // Legend of 3 series at (537, 274), 80 high.
    EXPECT_EQ(page.at(552, 289), colourOf(kRed));
    EXPECT_EQ(page.at(552, 314), colourOf(kGreen));
    EXPECT_TRUE(near(page, 600, 274, 0));
    const std::vector<Word> found = words();
    // A label stands at the rim on the slice's middle angle, here 124 right and 72 up, and its
    // text height lifts it by 20 more. The first slice shows 34 because it takes the rounding
    // rest. At 6 o'clock the label is centred instead and hangs below the rim.
    expectWordAt(found, "34%", 345 + 124, 325 - 72 - 20);
    expectWordAt(found, "33%", 345 - 3 * 10 / 2, 325 + 144);
}

TEST_F(ChartDraw, RadarSpokesAndSeriesOutline) {
    RuntimeJob& job = open();
    // plot centre (305, 305), radius 144, 5 rings 29 apart; spokes at 120, 240 and 360 degrees
    ASSERT_EQ(draw(job, kGraphRadar, "100,50,100", nullptr, "0,100,20", "A,255,16777215,0,0,0,0", "a,0,b,0,c,0"),
              0);
    const RenderedPage page = finish();
    // Item 0 lies on the spoke at 12 o'clock and the following items go clockwise, so item 1 is at
    // 120 degrees and item 2 at 240.
    EXPECT_TRUE(near(page, 305, 200, 0)) << "spoke to 12 o'clock";
    EXPECT_TRUE(near(page, 305 - 62, 305 + 36, 0)) << "spoke at 240 degrees";
    // The rings are 29 units apart, so the first tick is at 276, within the one-pixel search of
    // near().
    EXPECT_TRUE(near(page, 303, 305 - 28, 0)) << "first ring's tick on the 12 o'clock spoke";
    // item 0 at 144 up, item 1 at 72 along 120 degrees: the outline's first edge passes midway
    EXPECT_TRUE(near(page, (305 + 367) / 2, (161 + 341) / 2, kRed));
    EXPECT_TRUE(page.white(305 + 60, 305 - 60)) << "the outline is not filled";
}

// The three parts share one fixture, so each one finishes its job before the next opens.
TEST_F(ChartDraw, StackedAreaAndLineAndScatter) {
    {
        RuntimeJob& job = open();
        // plot (240, 161)-(561, 426), points 161 apart; series 0 is 20 high, series 1 stacks 30 on it
        ASSERT_EQ(draw(job, kGraphArea, "20,30,20,30,20,30", nullptr, "0,100,20",
                       "S0,255,16777215,0,1,0,0,S1,16711680,16777215,0,1,0,0", "a,0,b,0,c,0"),
                  0);
        const RenderedPage page = finish();
        // Series 0 rises 53 units to about 373 and series 1 ends at 50 in total, near 293. The
        // probes at 400, 330 and 285 fall in the first band, the second band and above the stack.
        EXPECT_EQ(page.at(400, 400), colourOf(kRed)) << "the bottom of the stack is series 0";
        EXPECT_EQ(page.at(400, 330), colourOf(kBlue));
        EXPECT_TRUE(page.white(400, 285));
        EXPECT_EQ(page.at(555, 310), colourOf(kBlue)) << "the last point reaches the plot's right edge";
    }
    {
        RuntimeJob& job = open();
        // points (240, 426), (401, 161), (561, 426); square marks of 1.5 mm (8 units)
        ASSERT_EQ(draw(job, kGraphLine, "0,100,0", nullptr, "0,100,20", "L,255,16777215,0,1,0,1", "a,0,b,0,c,0"), 0);
        const RenderedPage page = finish();
        EXPECT_TRUE(near(page, 320, 293, kRed)) << "first segment";
        EXPECT_TRUE(near(page, 481, 293, kRed)) << "second segment";
        EXPECT_EQ(page.at(403, 163), colourOf(kRed)) << "filled mark on the top point";
        // The point lies under the peak, between the two falling lines, so a line chart filled
        // like an area would fail here.
        EXPECT_TRUE(page.white(401, 250));
    }
    {
        RuntimeJob& job = open();
        // axes 0..10 both ways: plot (240, 161)-(680, 421), steps 44 across and 26 up
        ASSERT_EQ(draw(job, kGraphScatter, "1500,2500,5000,5000", "Gothic,10,Gothic,10", "0,10,1", "0,10,1",
                       "1,255,1000"),
                  0);
        const RenderedPage page = finish();
        // The scale of 1000 turns 1500 and 2500 into 1.5 and 2.5. At 44 and 26 units per step that
        // is 66 right and 65 up from the origin at (240, 421).
        EXPECT_TRUE(page.dark(306, 356)) << "1.5 and 2.5 units from the origin";
        EXPECT_TRUE(page.dark(460, 291));
        EXPECT_TRUE(page.white(306, 346));
        // the horizontal scale's numbers sit under the plot, centred on their ticks
        expectWordAt(words(), "10", 240 + 44 * 10 - 10, 421 + 5);
    }
}

TEST_F(ChartDraw, RefusedChartsAndTheirCodes) {
    RuntimeJob& early = open(false);
    // A missing document gives -32 although the chart's own arguments are usable.
    EXPECT_EQ(draw(early, kGraphVBar, "1", nullptr, "0,10,1", "A", "a,0"), -32) << "no document";
    tbClose(handle_);
    handle_ = 0;

    RuntimeJob& job = open();
    // Two codes separate the refusals: -2 for arguments turned down as given, -67 for a chart that
    // is accepted but cannot be laid out. A width of 0 gives -2, while a width of 1 truncates to 0
    // twips and gives -67. The last row succeeds, so earlier refusals leave the job usable.
    struct Case {
        const char* what;
        int type;
        int width;
        const char *data, *axis, *series, *items;
        int result;
    } cases[] = {
        {"type 0", 0, 10000, "1", "0,10,1", "A", "a,0", -2},
        {"3-D bars", 8, 10000, "1", "0,10,1", "A", "a,0", -2},
        {"3-D pie", 10, 10000, "1", "0,10,1", "A", "a,0", -2},
        {"no width", kGraphVBar, 0, "1", "0,10,1", "A", "a,0", -2},
        {"no data", kGraphVBar, 10000, nullptr, "0,10,1", "A", "a,0", -2},
        {"empty axis", kGraphVBar, 10000, "1", "", "A", "a,0", -2},
        {"no series", kGraphVBar, 10000, "1", "0,10,1", nullptr, "a,0", -2},
        {"radar without items", kGraphRadar, 10000, "1", "0,10,1", "A", "", -2},
        {"radar of one item", kGraphRadar, 10000, "1", "0,10,1", "A", "a,0", -67},
        {"width below a twip", kGraphVBar, 1, "1", "0,10,1", "A", "a,0", -67},
        {"step 0", kGraphVBar, 10000, "1", "0,10,0", "A", "a,0", -67},
        {"range below a step", kGraphLine, 10000, "1,2", "0,10,20", "A", "a,0,b,0", -67},
        {"empty range", kGraphHBar, 10000, "1", "5,5,1", "A", "a,0", -67},
        {"area of one series without items", kGraphArea, 10000, "1", "0,10,1", "A", "a,0", -67},
        {"pie summing to 0", kGraphPie, 10000, "0,0", "0,0,0", "A,,,,,,,B", "", -67},
        {"radar without a step", kGraphRadar, 10000, "1,2", "0,10,0", "A", "a,0,b,0", -67},
        {"scatter without points", kGraphScatter, 10000, "5", "0,10,1", "0,10,1", "1,0,1000", -67},
        {"scatter x range below a step", kGraphScatter, 10000, "5,5", "0,10,1", "0,10,20", "1,0,1000", -67},
        {"fonts may be missing", kGraphVBar, 10000, "1", "0,10,1", "A", "a,0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tbDrawGraph(job, c.type, 0, 0, c.width, 6000, c.data, nullptr, c.axis, c.series, c.items), c.result)
            << c.what;
}

TEST_F(ChartDraw, TheDeviceStateAroundAChartIsKept) {
    RuntimeJob& job = open();
    auto& d = job.device;
    // The values set here differ from what the chart below draws with, so a setting that is not
    // put back shows up in the checks.
    rpt::device::g_intfunSetBkMode(d, 1);
    rpt::device::g_intfunSetBkColor(d, 0x123456);
    rpt::device::g_intfunSetTextColor(d, 0x00FF00);
    rpt::device::g_intfunCreatePen(d, 2, 7, 0x0000FF, 1, 1);
    ASSERT_EQ(draw(job, kGraphLine, "1,5,2", kFonts, "0,10,1", "A,255,65280,0,1,0,2", "a,0,b,0,c,0"), 0);
    EXPECT_EQ(rpt::device::g_intfunGetBkMode(d), 1);
    EXPECT_EQ(rpt::device::g_intfunGetBkColor(d), 0x123456);
    EXPECT_EQ(rpt::device::g_intfunGetTextColor(d), 0x00FF00);
    int style = 0, width = 0, colour = 0, join = 0, cap = 0;
    rpt::device::g_intfunGetPen(d, &style, &width, &colour, &join, &cap);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(join, 1);
    EXPECT_EQ(cap, 1);
    // A refused chart gives the pen back as well.
    EXPECT_EQ(draw(job, kGraphVBar, "1", kFonts, "0,10,20", "A", "a,0"), -67);
    rpt::device::g_intfunGetPen(d, &style, &width, &colour, &join, &cap);
    EXPECT_EQ(width, 7);
    // Ending the page and document checks that the PDF is still valid after a drawn and a refused
    // chart.
    finish();
}

}  // namespace
