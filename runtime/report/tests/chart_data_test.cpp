// Charts without a page: the field lists, the chart record, the call built from a form's chart
// definition, scales, layouts, angles and the pie and radar tables.
#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <string>
#include <vector>

#include "report/tbgraph.h"

using namespace rpt::report;

namespace {

const std::string kKanji = "\x93\xfa";  // a two-byte Shift-JIS character

// The count is one more than the number of separators, and 0 for a null or empty list. Tab and
// comma both separate, so "a\tb," has two separators and three fields, the last one empty.
TEST(ChartLists, FieldCountsFollowSeparatorsButNotTrailBytes) {
    struct Case {
        const char* list;
        int count;
    } cases[] = {
        {nullptr, 0}, {"", 0}, {"a", 1}, {"a,b", 2}, {"a\tb,", 3}, {",,", 3},
        // 0x82 is a lead byte: the comma after it belongs to the character, the next one separates.
        {"\x82,x,y", 2},
        // a lead byte at the very end has no trail byte to take
        {"ab\x82", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(countStr(c.list), c.count) << (c.list ? c.list : "(null)");
    // Fields are numbered from 1. The first field here is three bytes long: 0x82, the comma taken
    // as its trail byte, and x. A plain byte search for commas would cut the character in half.
    EXPECT_EQ(fieldOf("\x82,x,y", 1), std::string_view("\x82,x"));
    // An empty field and a field past the end both come back as an empty view, so a caller that
    // must tell them apart has to ask countStr first.
    EXPECT_EQ(fieldOf("a,,c", 2), std::string_view(""));
    EXPECT_EQ(fieldOf("a,,c", 4), std::string_view(""));
}

// The mode picks what an empty or absent field reads as: 0 in mode 1, -1 in mode 2. Text that has
// letters but no digits is not empty, so it reads 0 even in mode 2. Values outside 32 bits are
// clamped to the nearest limit instead of wrapping.
TEST(ChartLists, NumbersReadLikeStrtolWithDefaultsForEmptyFields) {
    struct Case {
        const char* list;
        int n, mode;
        std::int32_t value;
    } cases[] = {
        {"12abc", 1, 1, 12},
        {"abc", 1, 2, 0},          // letters only read 0, not the default
        {"5,,7", 2, 1, 0},         // empty field: default of mode 1
        {"5,,7", 2, 2, -1},        // empty field: default of mode 2 (colours)
        {"5", 3, 2, -1},           // absent field
        {nullptr, 1, 1, 0},        // empty list
        {"  -7x", 1, 1, -7},
        {"+15", 1, 1, 15},
        {"99999999999", 1, 1, INT32_MAX},
        {"-99999999999", 1, 1, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickUpNum(c.list, c.n, c.mode), c.value) << (c.list ? c.list : "(null)") << " field " << c.n;

    // Only the first 255 bytes of a field count: 250 zeros then "12" is 12, 254 zeros then "12" is 1.
    EXPECT_EQ(pickUpNum((std::string(250, '0') + "12").c_str(), 1, 1), 12);
    // The 254 zeros and the 1 fill the 255 bytes that count, so the 2 is cut off before the number
    // is read.
    EXPECT_EQ(pickUpNum((std::string(254, '0') + "12").c_str(), 1, 1), 1);
}

TEST(ChartLists, TextsAreCutWithoutSplittingACharacter) {
    // The limit passed to pickUpStr counts text bytes without the terminator, so the buffer needs
    // one byte more than kGraphNameMax.
    char buf[kGraphNameMax + 1];
    const std::string forty(40, 'n');
    EXPECT_EQ(pickUpStr(forty.c_str(), 1, buf, kGraphNameMax), 30);
    EXPECT_EQ(std::string(buf), std::string(30, 'n'));

    // 29 bytes and a two-byte character: the character does not fit whole and is dropped.
    const std::string edge = std::string(29, 'a') + kKanji + ",z";
    // Byte 30 would hold the lead byte alone. The cut therefore falls back to 29, since half a
    // character would swallow whatever byte follows it later.
    EXPECT_EQ(pickUpStr(edge.c_str(), 1, buf, kGraphNameMax), 29);
    EXPECT_EQ(std::string(buf), std::string(29, 'a'));
    const std::string fits = std::string(28, 'a') + kKanji;
    // Here 28 bytes and the two-byte character make exactly 30, so the text is kept whole. This
    // overload returns a string under the same limit as the buffer form.
    EXPECT_EQ(pickUpStr(fits.c_str(), 1, kGraphNameMax), fits);
    // An absent field still writes a terminator. Without it the buffer would keep the 29 letters
    // left there by the earlier call.
    EXPECT_EQ(pickUpStr("a,b", 5, buf, kGraphNameMax), 0);
    EXPECT_EQ(buf[0], '\0');
    // Lengths are in hundredths of a millimetre: 2540 is one inch, or 1440 twips. The division
    // truncates, so 1 x 1440 / 2540 = 0.57 becomes 0, and a very small chart can end up with no
    // width.
    EXPECT_EQ(mmToTwips(2540), 1440);
    EXPECT_EQ(mmToTwips(1), 0);
}

// ---- The chart record -----------------------------------------------------------------------------

class ChartRecord : public ::testing::Test {
protected:
    // Every record in this fixture gets the same box at the origin, 10000 x 6000 hundredths of a
    // millimetre, so the tests differ in type and lists alone.
    GraphInfo parse(int type, const char* data, const char* fonts, const char* axis, const char* series,
                    const char* items) {
        return parseGraphInfo(job_, type, 0, 0, 10000, 6000, data, fonts, axis, series, items);
    }
    // The record reads the job's colour flag while parsing, so a test that depends on colours sets
    // the flag before it calls parse().
    RuntimeJob job_;
};

TEST_F(ChartRecord, SeriesItemsAndItemMajorValues) {
    job_.header.colorFlag = 1;
    // 8 series fields: the second series has only its name.
    const GraphInfo g = parse(kGraphVBar, "1,2,3,4,5", "Gothic,10,Mincho,12,Arial,9", "0,100,20,255,Units",
                              "Sales,255,65280,16711680,1,2,3,Costs", "Jan,255,Feb,-5,Mar");
    // A series takes seven fields and an item two, with a partial last group still counting: 8
    // series fields give 2 series, 5 item fields give 3 items. The counts are asserted because the
    // checks below index by them.
    ASSERT_EQ(g.seriesCount(), 2);
    ASSERT_EQ(g.itemCount(), 3);
    EXPECT_EQ(g.series[0].name, "Sales");
    EXPECT_EQ(g.series[0].foreColor, 255);
    EXPECT_EQ(g.series[0].backColor, 65280);
    EXPECT_EQ(g.series[0].textColor, 16711680);
    EXPECT_EQ(g.series[0].fillCode, 1);
    EXPECT_EQ(g.series[0].lineStyle, 2);
    EXPECT_EQ(g.series[0].markKind, 3);
    EXPECT_EQ(g.series[1].name, "Costs");
    // Fields missing after the name take defaults, and these differ: the background is white
    // (0xFFFFFF) while the line and text colours are black.
    EXPECT_EQ(g.series[1].foreColor, 0);
    EXPECT_EQ(g.series[1].backColor, 0xFFFFFF);
    EXPECT_EQ(g.series[1].textColor, 0);
    EXPECT_EQ(g.series[1].fillCode, 0);
    // data field j x S + s + 1; the sixth value is missing and reads 0
    EXPECT_EQ(g.series[0].values, (std::vector<std::int32_t>{1, 3, 5}));
    // With two series, item 2 of series 1 is field 2 x 2 + 1 + 1 = 6, one past the five given.
    EXPECT_EQ(g.series[1].values, (std::vector<std::int32_t>{2, 4, 0}));
    EXPECT_EQ(g.items[0].color, 255);
    EXPECT_EQ(g.items[1].color, 0) << "a negative colour takes the default";
    EXPECT_EQ(g.items[2].color, 0) << "a missing colour takes the default";
    // The axis list holds minimum, maximum, step, colour and label in that order.
    EXPECT_EQ(g.axisColor, 255);
    EXPECT_EQ(g.axisLabel, "Units");
    // The font list is made of face and size pairs, for the scale, then the legend, then the
    // names. A scatter chart reads its second pair differently.
    EXPECT_EQ(g.scaleFace, "Gothic");
    EXPECT_EQ(g.scaleSize, 10);
    EXPECT_EQ(g.legendFace, "Mincho");
    EXPECT_EQ(g.legendSize, 12);
    EXPECT_EQ(g.nameFace, "Arial");
    EXPECT_EQ(g.nameSize, 9);
    // 10000 x 1440 / 2540 = 5669.3 and 6000 x 1440 / 2540 = 3401.6, both truncated.
    EXPECT_EQ(g.width, 5669);
    EXPECT_EQ(g.height, 3401);
}

TEST_F(ChartRecord, BlackAndWhiteJobsTakeEveryDefaultColour) {
    job_.header.colorFlag = 0;
    // Each list passes a real colour, 255, so a default seen below can come only from the colour
    // flag and not from a missing field.
    const GraphInfo g = parse(kGraphVBar, "1", nullptr, "0,10,1,255", "S,255,255,255", "I,255");
    EXPECT_EQ(g.axisColor, 0);
    EXPECT_EQ(g.series[0].foreColor, 0);
    EXPECT_EQ(g.series[0].backColor, 0xFFFFFF);
    EXPECT_EQ(g.series[0].textColor, 0);
    EXPECT_EQ(g.items[0].color, 0);
    EXPECT_EQ(g.scaleFaceGiven + g.legendFaceGiven + g.nameFaceGiven, 0) << "no fonts list: every font is off";
}

TEST_F(ChartRecord, AreaAndLineTakeASingleItemAsNoItems) {
    for (int type : {kGraphArea, kGraphLine}) {
        // The seven commas after A leave its other six fields empty and make B field 8, the name
        // of a second series. With no items, a series still keeps one value, so the two data
        // fields become one value each.
        const GraphInfo g = parse(type, "7,8", nullptr, "0,10,1", "A,,,,,,,B", "only,0");
        EXPECT_EQ(g.itemCount(), 0);
        EXPECT_EQ(g.series[0].values, std::vector<std::int32_t>{7});
        EXPECT_EQ(g.series[1].values, std::vector<std::int32_t>{8});
    }
    // The same one-item list on a bar chart stays an item, which shows that the rule hangs on the
    // chart type.
    EXPECT_EQ(parse(kGraphVBar, "7", nullptr, "0,10,1", "A", "only,0").itemCount(), 1);
}

TEST_F(ChartRecord, ScatterReadsAxesMarkAndPointPairs) {
    job_.header.colorFlag = 1;
    // A scatter chart reuses the argument slots: the series list carries the horizontal axis and
    // the items list carries mark kind, mark colour and value scale. A kind or scale of 0 is
    // raised to 1, as the checks below show.
    const GraphInfo g = parse(kGraphScatter, "1500,2500,-10,20,99", "Gothic,10,Arial,8", "0,10,1,255,Y",
                              "-5,5,1,65280,X", "0,255,0");
    ASSERT_TRUE(g.scatter);
    ASSERT_EQ(g.scatter->points.size(), 2u) << "the odd last field is ignored";
    EXPECT_EQ(g.scatter->points[0].x, 1500);
    EXPECT_EQ(g.scatter->points[0].y, 2500);
    EXPECT_EQ(g.scatter->points[1].x, -10);
    EXPECT_EQ(g.scatter->markKind, 1);
    EXPECT_EQ(g.scatter->markColor, 255);
    EXPECT_EQ(g.scatter->scale, 1);
    EXPECT_EQ(g.xMin, -5);
    EXPECT_EQ(g.xAxisColor, 65280);
    EXPECT_EQ(g.xAxisLabel, "X");
    // With two font pairs, the second one is for the names, and the legend face stays empty.
    EXPECT_EQ(g.nameFace, "Arial");
    EXPECT_EQ(g.nameSize, 8);
    EXPECT_TRUE(g.legendFace.empty());
    EXPECT_EQ(g.seriesCount(), 0);
}

TEST_F(ChartRecord, AChartOfTooManyValuesIsRefusedBeforeAllocating) {
    // 200,000 series (1.4 million fields) x 10 items asks for two million values.
    std::string series;
    for (int i = 0; i < 200000; ++i) series += "s,,,,,,,";
    // The data list has a single field, so the size comes from the series and item counts alone.
    // The refusal arrives as std::bad_alloc, the same exception a real shortage of memory would
    // raise.
    EXPECT_THROW(parse(kGraphVBar, "1", nullptr, "0,10,1", series.c_str(), "a,,b,,c,,d,,e,,f,,g,,h,,i,,j,"),
                 std::bad_alloc);
}

// ---- A form's chart definition ---------------------------------------------------------------------

std::string tabs(const std::vector<std::string>& words) {
    std::string out;
    // The tab goes in front of every word but the first, so an empty word still becomes an empty
    // field and later words keep their positions.
    for (std::size_t i = 0; i < words.size(); ++i) out += (i ? "\t" : "") + words[i];
    return out;
}

TEST(ChartDefinition, BarsWithTheVersionSevenBlock) {
    std::vector<std::string> w = {"name", "2", "0", "5", "2", "7", "9", "3", "0", "100", "20", "2", "Yen", "V7"};
    // The word "V7" in place 14 announces the block. Padding to 37 words puts the series count in
    // place 38, and an "x" read by mistake would show up in the lists below.
    w.resize(37, "x");  // the designer's 3-D settings are skipped
    const std::vector<std::string> rest = {"2",  "A", "2", "1", "4", "3", "1", "2",  // series A
                                           "B", "12", "0", "0", "9", "7", "0",      // series B: other indexes
                                           "2", "Jan", "4", "Feb", "5", "10", "20", "30", "40"};
    w.insert(w.end(), rest.begin(), rest.end());
    const GraphCall c = buildGraphCall(tabs(w));
    EXPECT_EQ(c.type, 2);
    // Face and size words are indexes: sizes 5, 7 and 3 become 10, 12 and 8 points, and face 2
    // becomes Arial. The third face index, 9, has no face behind it and is passed on as the text
    // "9".
    EXPECT_EQ(c.fonts, "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E,10,Arial,12,9,8,");
    EXPECT_EQ(c.axis, "0,100,20,255,Yen");
    // colours through the palette, fill index 3 to code 6, line index 1 to style 2; out of range: 1 and 0
    EXPECT_EQ(c.series, "A,255,16777215,16711680,6,2,2,B,0,0,0,1,0,0");
    EXPECT_EQ(c.items, "Jan,16711680,Feb,65535");
    // The values keep their tabs while the other lists are joined with commas. The field readers
    // accept both separators.
    EXPECT_EQ(c.data, "10\t20\t30\t40");
}

TEST(ChartDefinition, ScatterWithoutTheBlockAndCountsBeyondTheText) {
    // Word 14 is not "V7", so the fields go on without a block. For a scatter chart that word is
    // the minimum of the horizontal axis, and the three words before the data are mark kind,
    // colour and scale indexes: 1, 2 and 3 become 2, 255 and 1000.
    const GraphCall s = buildGraphCall(
        tabs({"n", "6", "4", "5", "1", "5", "1", "5", "0", "10", "1", "4", "Y", "-5", "5", "1", "3", "X", "1", "2",
              "3", "1500", "2500"}));
    EXPECT_EQ(s.type, 6);
    EXPECT_EQ(s.fonts, "Times New Roman,10,\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9,10,\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9,10,");
    EXPECT_EQ(s.series, "-5,5,1,65280,X");
    EXPECT_EQ(s.items, "2,255,1000");
    EXPECT_EQ(s.data, "1500\t2500");

    // A series count far beyond the words present yields only the words there are.
    const GraphCall big = buildGraphCall(tabs({"n", "2", "0", "5", "0", "5", "0", "5", "0", "10", "1", "0", "",
                                               "2000000000", "A", "2"}));
    // Series A has just a name and one colour index. The absent words are written out as explicit
    // codes, so the background is sent as 0 and the record does not fall back to its white
    // default.
    EXPECT_EQ(big.series, "A,255,0,0,1,0,0");
    EXPECT_EQ(big.items, "");
    EXPECT_EQ(big.data, "");
}

// ---- Scales, layouts, angles ------------------------------------------------------------------------

TEST(ChartScale, StepsAndPartialSteps) {
    struct Case {
        std::int64_t min, max, step;
        int result;
        std::int64_t steps, negative, top, bottom;
    } cases[] = {
        {0, 100, 20, 0, 5, 0, 0, 0},
        {0, 100, 30, 0, 3, 0, 10, 0},
        {-25, 100, 20, 0, 6, 1, 0, 5},
        {-95, -10, 20, 0, 4, 4, 0, 5},
        {0, 10, 20, -1, 0, 0, 10, 0},   // less than one step
        {0, 100, 0, -1, 0, 0, 0, 0},    // no step at all
        {INT32_MIN, INT32_MAX, 1 << 30, 0, 3, 2, (1 << 30) - 1, 0},
    };
    for (const Case& c : cases) {
        GraphScale s;
        EXPECT_EQ(computeScale(c.min, c.max, c.step, s), c.result) << c.min << ".." << c.max << " / " << c.step;
        // On a refusal only the return code is compared, so the figures listed in those rows are
        // not checked.
        if (c.result != 0) continue;
        EXPECT_EQ(s.steps, c.steps);
        EXPECT_EQ(s.negativeSteps, c.negative);
        EXPECT_EQ(s.topRemainder, c.top);
        EXPECT_EQ(s.bottomRemainder, c.bottom);
    }
}

// This fills the record by hand instead of through parseGraphInfo, so layout tests do not depend
// on list parsing. The values are all zero, which is enough because these tests look at geometry
// alone.
GraphInfo barChart(int series, int items, std::int32_t min = 0, std::int32_t max = 100, std::int32_t step = 20) {
    GraphInfo g;
    g.type = kGraphVBar;
    g.zoom = 100;
    g.dpi = 144;
    // At 144 dpi one device unit is 10 twips. The box of 5669 x 3401 twips therefore measures 566
    // x 340 units, the figures the layout tests start from.
    g.width = mmToTwips(10000);
    g.height = mmToTwips(6000);
    g.min = min;
    g.max = max;
    g.step = step;
    g.series.resize(static_cast<std::size_t>(series));
    // Each series gets at least one value even without items, the same shape the parser gives an
    // area or line chart whose single item was dropped.
    for (auto& s : g.series) s.values.assign(static_cast<std::size_t>(std::max(items, 1)), 0);
    g.items.resize(static_cast<std::size_t>(items));
    return g;
}

TEST(ChartLayout, VerticalBarsOfTheReferenceBox) {
    GraphInfo g = barChart(2, 3);
    const GraphMeasures m = graphMeasures(g);
    EXPECT_EQ(m.w, 566);
    EXPECT_EQ(m.h, 340);
    EXPECT_EQ(m.m3, 17);
    GraphLayout L;
    ASSERT_EQ(computeLayout(g, L), 0);
    EXPECT_EQ(L.steps, 5);
    // A step occupies yUnit + 1 units because its line takes one more. Five steps of 53 make 265,
    // the distance from top 17 to bottom 282. Across, three slots of 107 less the final line make
    // 320, from 96 to 416.
    EXPECT_EQ(L.yUnit, 52);
    EXPECT_EQ(L.slots, 3);
    EXPECT_EQ(L.xUnit, 106);
    EXPECT_EQ(L.left, 96);
    EXPECT_EQ(L.top, 17);
    EXPECT_EQ(L.right, 416);
    EXPECT_EQ(L.bottom, 282);
    EXPECT_EQ(L.zeroY, 282);
    EXPECT_EQ(L.xUnit / (g.seriesCount() + 2), 26) << "bar width";
    // the legend box sits 3 mm right of the plot, centred in the box
    EXPECT_EQ(L.legendX, 433);
    // No font is set, so the legend entries have no height and two series leave just three gaps of
    // 5. The box is 15 high and starts at 162.
    EXPECT_EQ(L.legendY, (340 - 5 * 3) / 2);
}

TEST(ChartLayout, NegativeRangesPutTheZeroLine) {
    GraphInfo mixed = barChart(1, 2, -25, 100, 20);
    GraphLayout L;
    ASSERT_EQ(computeLayout(mixed, L), 0);
    // For -25..100 by 20 one whole step lies below zero and a quarter of a step remains under it,
    // so the zero line stands above the plot's bottom by both amounts.
    EXPECT_EQ(L.zeroY, L.bottom - (L.yUnit + 1) - L.bottomRemPx) << "one step and the bottom remainder above";
    EXPECT_GT(L.bottomRemPx, 0);

    GraphInfo negative = barChart(1, 2, -95, -10, 20);
    GraphLayout N;
    ASSERT_EQ(computeLayout(negative, N), 0);
    EXPECT_EQ(N.zeroY, N.top) << "the maximum sits at the zero line";
}

// computeLayout answers -1 when a unit on either axis would come out as zero or the scale has no
// whole step, so later code never divides by such a unit or draws with it.
TEST(ChartLayout, ChartsThatCannotBeLaidOutAreRefused) {
    GraphInfo oneStep = barChart(1, 2, 0, 10, 20);
    GraphLayout L;
    EXPECT_EQ(computeLayout(oneStep, L), -1);

    GraphInfo area = barChart(1, 0);
    area.type = kGraphArea;  // one series, no items: no interval on the item axis
    EXPECT_EQ(computeLayout(area, L), -1);

    GraphInfo crowded = barChart(1, 2, 0, 100000, 1);  // more steps than device units
    EXPECT_EQ(computeLayout(crowded, L), -1);

    // The radar fails twice for different reasons: first its maximum is 0, so there is no ring to
    // draw, then the maximum is valid but the step is 0.
    GraphInfo radar = barChart(1, 3, 0, 0, 10);
    radar.type = kGraphRadar;
    EXPECT_EQ(computeLayout(radar, L), -1);
    radar.max = 95;
    radar.step = 0;
    EXPECT_EQ(computeLayout(radar, L), -1);
}

TEST(ChartLayout, RadarRaisesItsMaximumToAWholeStep) {
    GraphInfo g = barChart(1, 3, 0, 95, 10);
    g.type = kGraphRadar;
    GraphLayout L;
    ASSERT_EQ(computeLayout(g, L), 0);
    // The layout writes the raised maximum back into the record: 95 by 10 becomes 100 with ten
    // rings. Code that needs the original maximum has to read it before calling computeLayout.
    EXPECT_EQ(g.max, 100);
    EXPECT_EQ(L.steps, 10);
    EXPECT_EQ((L.right - L.left) / 2, L.steps * (L.yUnit + 1) - 1);
}

TEST(ChartLayout, PieIsASquareOfTheUsableHeight) {
    GraphInfo g = barChart(3, 0);
    g.type = kGraphPie;
    GraphLayout L;
    ASSERT_EQ(computeLayout(g, L), 0);
    EXPECT_EQ(L.right - L.left, L.bottom - L.top);
    // That is 289 units, an odd size, so the halved width of 144 is the radius and the centre is
    // counted from the left edge.
    EXPECT_EQ(L.bottom - L.top, 340 - 17 - 34) << "box height less 3 mm and a tenth";
    EXPECT_EQ(L.zeroX, L.left + (L.right - L.left) / 2);
}

// Angles run clockwise from 12 o'clock and y grows downwards, so 0 degrees is (0, -100). grpCos
// gives the horizontal offset and grpSin the vertical one, both cut towards zero: 70.7 becomes 70
// and -70.7 becomes -70. A boundary angle belongs to the quadrant it closes, so 90 is still in
// quadrant 1, and 360 is in quadrant 2 although it names the same point as 0.
TEST(ChartAngles, OffsetsAroundTheClock) {
    struct Case {
        int angle, quadrant;
        std::int64_t dx, dy;
    } cases[] = {{0, 1, 0, -100},  {45, 1, 70, -70},  {90, 1, 100, 0},   {135, 4, 70, 70},  {180, 4, 0, 100},
                 {225, 3, -70, 70}, {270, 3, -100, 0}, {315, 2, -70, -70}, {360, 2, 0, -100}};
    for (const Case& c : cases) {
        EXPECT_EQ(grpQuadrant(c.angle, 0), c.quadrant) << c.angle;
        EXPECT_EQ(grpCos(c.angle, 100, c.quadrant), c.dx) << c.angle;
        EXPECT_EQ(grpSin(c.angle, 100, c.quadrant), c.dy) << c.angle;
    }
    EXPECT_EQ(grpQuadrant(400, 3), 3) << "outside 0..360 the previous quadrant stays";
}

// Each table has to add up to its whole, 1000, 360 or 100. Three equal values give 333 per mille
// each, and the missing 1 goes to the first slice; in percent the first likewise gets 34.
TEST(ChartPie, SlicesAnglesAndPercentages) {
    PieSlices p;
    ASSERT_TRUE(computePieSlices({1, 1, 1}, p));
    EXPECT_EQ(p.perMille, (std::vector<std::int64_t>{334, 333, 333}));
    EXPECT_EQ(p.angles, (std::vector<std::int64_t>{120, 120, 120}));
    EXPECT_EQ(p.percent, (std::vector<std::int64_t>{34, 33, 33}));

    // The same record is used again, so the call must replace the three old entries rather than
    // append to them.
    ASSERT_TRUE(computePieSlices({5}, p));
    EXPECT_EQ(p.angles, std::vector<std::int64_t>{360});
    EXPECT_EQ(p.percent, std::vector<std::int64_t>{100});

    ASSERT_TRUE(computePieSlices({3, 0, 1}, p));
    EXPECT_EQ(p.angles[1], 0) << "a zero value gets no wedge";
    EXPECT_EQ(p.angles[0] + p.angles[2], 360);

    // A pie needs a positive total and no negative value. Otherwise the shares are undefined and
    // the call returns false.
    EXPECT_FALSE(computePieSlices({0, 0}, p));
    EXPECT_FALSE(computePieSlices({5, -1}, p));
    ASSERT_TRUE(computePieSlices({INT32_MAX, INT32_MAX, INT32_MAX}, p)) << "sums pass 32 bits";
    EXPECT_EQ(p.angles, (std::vector<std::int64_t>{120, 120, 120}));
}

// The share is rounded to whole degrees and the first spokes absorb the difference, so the sum
// stays 360. For 7 spokes, 51 x 7 = 357, and the first three get one degree more.
TEST(ChartRadar, SpokeAnglesShareTheRest) {
    EXPECT_EQ(radarAngles(3), (std::vector<std::int64_t>{120, 120, 120}));
    EXPECT_EQ(radarAngles(7), (std::vector<std::int64_t>{52, 52, 52, 51, 51, 51, 51}));
    // 11 spokes of 33 degrees overshoot by 3: the first three give one back.
    EXPECT_EQ(radarAngles(11), (std::vector<std::int64_t>{32, 32, 32, 33, 33, 33, 33, 33, 33, 33, 33}));
}

}  // namespace
