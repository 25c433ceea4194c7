// The chart lists: splitting, numbers and names, the parsed record and its check, and the
// arguments the drawing entry refuses before it draws anything.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/text/chart.h"

namespace rpt::engine::chart {
namespace {

// Checks how chart lists, strings of items split at commas or tabs, become a GraphInfo record. The
// first tests call the list readers countStr, pickUpStr and pickUpNum directly. The later ones go
// through the helper parse, which runs parseGraphLists and hands back result and record together,
// so a test can check the result before it reads the record. The last test alters valid records
// and passes them to grpCheckGraphInfo, which also needs the zoom and dpi that parsing leaves to
// the caller.
TEST(ChartLists, SplitsAtCommasAndTabsButNeverInsideACharacter) {
    struct Case {
        const char* text;
        int count;
    };
    const Case cases[] = {
        {nullptr, 0},
        {"", 0},
        {"1", 1},
        {"1,2\t3", 3},
        {",", 2},
        {"\x95\\,\x83\x2c", 2},  // the trail bytes 0x5C and 0x2C split nothing
        {"\x83", 1},             // a lone lead byte at the end
    };
    for (const Case& c : cases) EXPECT_EQ(countStr(c.text), c.count) << (c.text ? c.text : "(null)");

    char buf[40];
    // Item 2 is two double-byte characters, 83 2C and 83 41, so its length is 4. Taking the first
    // trail byte for a comma would end the item after one byte.
    EXPECT_EQ(pickUpStr("ab,\x83\x2c\x83\x41,cd", 2, buf, 30), 4);
    EXPECT_STREQ(buf, "\x83\x2c\x83\x41");
    EXPECT_EQ(pickUpStr("1\t2,3", 3, buf, 30), 1);
    EXPECT_STREQ(buf, "3");
    EXPECT_EQ(pickUpStr(nullptr, 1, buf, 30), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(pickUpStr("a,b", 5, buf, 30), 0);  // beyond the list
}

TEST(ChartLists, NamesStopAtTheLimitButKeepACharacterWhole) {
    // A name may run one byte past the limit to finish a character, so the buffer must hold more
    // than the limit and the terminator.
    char buf[kGraphNameBytes + 8];
    const std::string ascii(40, 'x');
    EXPECT_EQ(pickUpStr(ascii.c_str(), 1, buf, kGraphNameLimit), 30);
    // 29 single bytes, then a double-byte character that starts at byte 30: 31 bytes.
    const std::string mixed = std::string(29, 'y') + "\x82\xa0" + "zz";
    // The character's lead byte is the 30th and still within the limit, so its trail byte comes
    // along as the 31st; "zz" is cut.
    EXPECT_EQ(pickUpStr(mixed.c_str(), 1, buf, kGraphNameLimit), 31);
    EXPECT_EQ(std::strlen(buf), 31u);
    EXPECT_EQ(static_cast<unsigned char>(buf[30]), 0xA0);
}

TEST(ChartLists, NumbersReadLikeTheDesignerWritesThem) {
    struct Case {
        const char* text;
        int item, mode;
        i32 value;
    };
    // The mode decides what an empty or absent item yields: 0 with kNumZero, -1 with kNumMissing.
    // Text that is present but not numeric gives 0 even with kNumMissing. Reading stops at the
    // first character after the digits, and numbers too large for 32 bits stop at the nearest
    // limit.
    const Case cases[] = {
        {"  -12x,7", 1, kNumZero, -12},
        {"+5", 1, kNumZero, 5},
        {"a,,3", 2, kNumZero, 0},
        {"a,,3", 2, kNumMissing, -1},
        {"", 1, kNumMissing, -1},
        {nullptr, 1, kNumZero, 0},
        {"abc", 1, kNumMissing, 0},  // present but not a number
        {"99999999999999999999", 1, kNumZero, INT32_MAX},
        {"-99999999999999999999", 1, kNumZero, INT32_MIN},
        {"1,2,3", 4, kNumZero, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickUpNum(c.text, c.item, c.mode), c.value) << (c.text ? c.text : "(null)") << " item " << c.item;
    // 2540 hundredths of a millimetre are one inch, 1440 twips. One hundredth is about 0.57 twips
    // and becomes 0, so the fraction is cut off, not rounded.
    EXPECT_EQ(mmToTwips(2540, 100), 1440);
    EXPECT_EQ(mmToTwips(1, 100), 0);
    EXPECT_EQ(mmToTwips(-2540, 100), -1440);
}

struct Parsed {
    int result = 0;
    GraphInfo info;
};
// The defaults give a colour form and a valid size, so the result depends on the kind and the
// lists alone.
Parsed parse(i32 kind, GraphLists lists, i32 colorFlag = 1, i32 width = 1000, i32 height = 1000) {
    Parsed p;
    p.result = parseGraphLists(kind, width, height, lists, colorFlag, p.info);
    return p;
}

TEST(ChartLists, ArgumentsRefusedBeforeAnythingIsRead) {
    const GraphLists good{"1,2", "", "0,10,1", "A,1,2,3,1,0,0", "i,0"};
    struct Case {
        i32 kind, width, height;
        GraphLists lists;
        int result;
    };
    const std::string tooLong(kMaxGraphListBytes + 1, '1');
    // Kinds run from 1 to 10, so 0 and 11 are the nearest refused values. The row of five empty
    // lists shows that empty data is noticed before the empty settings: it returns 1, not
    // kGraphBadArgs.
    const Case cases[] = {
        {0, 10, 10, good, kGraphBadArgs},
        {11, 10, 10, good, kGraphBadArgs},
        {1, 0, 10, good, kGraphBadArgs},
        {1, 10, -1, good, kGraphBadArgs},
        {1, 10, 10, {nullptr, "", "0,10,1", "A", "i"}, kGraphBadArgs},  // data list missing
        {1, 10, 10, {"", "", "", "", ""}, 1},                            // empty data: nothing drawn
        {1, 10, 10, {"1", "", "", "A", "i"}, kGraphBadArgs},             // no settings
        {1, 10, 10, {"1", "", "0,10,1", nullptr, "i"}, kGraphBadArgs},   // no series
        {4, 10, 10, {"1", "", "0,10,1", "A", ""}, kGraphBadArgs},        // radar without items
        {1, 10, 10, {tooLong.c_str(), "", "0,10,1", "A", "i"}, kGraphBadArgs},
        {1, 10, 10, good, kGraphOk},
    };
    for (const Case& c : cases) {
        GraphInfo info;
        EXPECT_EQ(parseGraphLists(c.kind, c.width, c.height, c.lists, 1, info), c.result) << "kind " << c.kind;
    }
}

TEST(ChartLists, SeriesItemsAndValuesFromTheirLists) {
    // Eight series items: two series, the second with only its name.
    const Parsed p = parse(kVBar, {"1,2,3,4,5", "ＭＳ,9,,0,Arial,12", "0,100,10,255,\x89\x7e,1", "S1,255,65280,128,6,1,2,S2",
                                   "Jan,16711680,Feb"});
    ASSERT_EQ(p.result, kGraphOk);
    const GraphInfo& g = p.info;
    // A series takes seven list items: name, colour, background, name colour, brush, pen and mark.
    // Eight items therefore make two series, and the second gets defaults for all but its name.
    ASSERT_EQ(g.series.size(), 2u);
    EXPECT_STREQ(g.series[0].name, "S1");
    EXPECT_EQ(g.series[0].color, 255);
    EXPECT_EQ(g.series[0].background, 65280);
    EXPECT_EQ(g.series[0].nameColor, 128);
    EXPECT_EQ(g.series[0].brushKind, 6);
    EXPECT_EQ(g.series[0].penStyle, 1);
    EXPECT_EQ(g.series[0].markKind, 2);
    EXPECT_STREQ(g.series[1].name, "S2");
    EXPECT_EQ(g.series[1].color, 0);
    EXPECT_EQ(g.series[1].background, 0xFFFFFF);
    ASSERT_EQ(g.items.size(), 2u);
    EXPECT_EQ(g.items[0].nameColor, 16711680);
    EXPECT_EQ(g.items[1].nameColor, 0);
    // Item-major values; the sixth is missing and counts as 0, surplus values are dropped.
    EXPECT_EQ(g.series[0].values, (std::vector<i32>{1, 3}));
    // Two items by two series make four cells: 1 and 2 belong to Jan, 3 and 4 to Feb. S2 so holds
    // 2 and 4, and the 5 has no cell.
    EXPECT_EQ(g.series[1].values, (std::vector<i32>{2, 4}));
    EXPECT_EQ(g.scaleColor, 255);
    EXPECT_STREQ(g.unit, "\x89\x7e");
    EXPECT_EQ(g.legend, 1);
    EXPECT_EQ(g.fonts[kScaleFont].present, 1);
    EXPECT_EQ(g.fonts[kSeriesFont].present, 0);  // empty face: absent
    EXPECT_STREQ(g.fonts[kItemFont].face, "Arial");
    EXPECT_EQ(g.fonts[kItemFont].size, 12);
    // Item 7 empty: walls and floor not given.
    for (i32 v : g.wall) EXPECT_EQ(v, -1);
    for (i32 v : g.floor) EXPECT_EQ(v, -1);
    EXPECT_EQ(grpCheckGraphInfo(&g), -1);  // zoom and dpi are the caller's
}

TEST(ChartLists, BlackAndWhiteFormsTakeTheDefaultColours) {
    // The last argument is the colour flag 0: each 255 in these lists must give way to black, or
    // to white for the background.
    const Parsed p = parse(kHBar, {"1", "", "0,10,1,255", "S,255,255,255,1,0,0", "i,255"}, 0);
    ASSERT_EQ(p.result, kGraphOk);
    EXPECT_EQ(p.info.scaleColor, 0);
    EXPECT_EQ(p.info.series[0].color, 0);
    EXPECT_EQ(p.info.series[0].background, 0xFFFFFF);
    EXPECT_EQ(p.info.series[0].nameColor, 0);
    EXPECT_EQ(p.info.items[0].nameColor, 0);
    // Negative colours take the default in colour forms too.
    const Parsed q = parse(kHBar, {"1", "", "0,10,1,-5", "S,-1,-1", "i"});
    EXPECT_EQ(q.info.scaleColor, 0);
    EXPECT_EQ(q.info.series[0].background, 0xFFFFFF);
}

TEST(ChartLists, WallAndFloorTables) {
    std::string settings = "0,10,1,0,,1";
    // Items 7 to 17 fill the wall table and items 18 to 28 the floor table, eleven each. The
    // numbers 100 to 121 show where the split falls: 110 ends the wall, 111 starts the floor.
    for (int i = 0; i < 22; ++i) settings += "," + std::to_string(100 + i);
    const Parsed p = parse(kVBar3D, {"1", "", settings.c_str(), "S", "i"});
    ASSERT_EQ(p.result, kGraphOk);
    EXPECT_EQ(p.info.wall[0], 100);
    EXPECT_EQ(p.info.wall[10], 110);
    EXPECT_EQ(p.info.floor[0], 111);
    EXPECT_EQ(p.info.floor[10], 121);
}

TEST(ChartLists, LineAndAreaWithOneItemHaveNone) {
    for (i32 kind : {kArea, kLine}) {
        const Parsed p = parse(kind, {"7,8,9", "", "0,10,1", "A,1,2,3,1,0,0,B", "only,0"});
        ASSERT_EQ(p.result, kGraphOk);
        // With the single item dropped, each series keeps one value in list order: A takes 7, B
        // takes 8, and 9 is left over.
        EXPECT_TRUE(p.info.items.empty());
        EXPECT_EQ(p.info.series[0].values, std::vector<i32>{7});
        EXPECT_EQ(p.info.series[1].values, std::vector<i32>{8});
    }
    // A bar chart keeps its one item.
    EXPECT_EQ(parse(kVBar, {"7", "", "0,10,1", "A", "only,0"}).info.items.size(), 1u);
}

TEST(ChartLists, ScatterReadsAxesMarksAndPoints) {
    // A scatter chart reads the same five lists differently: data holds x,y pairs, settings the y
    // axis, the series list the x axis, and the items list mark kind, mark colour and divisor.
    const Parsed p = parse(kScatter, {"1500,2000,-3000,4000,7", "Arial,8,Courier New,9", "-5,10,5,255,y",
                                      "-10,20,5,65280,x", ",255,"});
    ASSERT_EQ(p.result, kGraphOk);
    const GraphInfo& g = p.info;
    EXPECT_EQ(g.xMinimum, -10);
    EXPECT_EQ(g.xMaximum, 20);
    EXPECT_EQ(g.xStep, 5);
    EXPECT_EQ(g.xScaleColor, 65280);
    EXPECT_STREQ(g.xUnit, "x");
    EXPECT_EQ(g.scatter.markKind, 1);  // missing: a square
    EXPECT_EQ(g.scatter.markColor, 255);
    EXPECT_EQ(g.scatter.divisor, 1);   // missing: 1
    EXPECT_EQ(g.scatter.count, 2);     // the odd fifth value is no point
    EXPECT_EQ(g.scatter.points, (std::vector<i32>{1500, 2000, -3000, 4000}));
    // Two font pairs: scale and item slots; the series slot stays absent.
    EXPECT_STREQ(g.fonts[kScaleFont].face, "Arial");
    EXPECT_EQ(g.fonts[kSeriesFont].present, 0);
    EXPECT_STREQ(g.fonts[kItemFont].face, "Courier New");
    EXPECT_TRUE(g.series.empty());
}

TEST(ChartLists, TooManyCellsAreRefusedAsMemory) {
    // 3,000 series of 100 items each: 300,000 values.
    std::string series, items;
    // Each round adds seven empty items, one series' worth. The data list holds a single value, so
    // the refusal comes from series times items, not from the amount of data given.
    for (int i = 0; i < 3000; ++i) series += ",,,,,,,";
    for (int i = 0; i < 100; ++i) items += "i,0,";
    EXPECT_EQ(parse(kVBar, {"1", "", "0,10,1", series.c_str(), items.c_str()}).result, kGraphNoMemory);
}

TEST(ChartCheck, RecordsThatCannotBeDrawn) {
    // Builds a record that passes the check: two series by two items filled by four values, with
    // the caller's zoom, dpi and size added after parsing.
    auto ready = [](i32 kind) {
        Parsed p = parse(kind, {"1,2,3,4", "Arial,9", "0,10,1", "A,255,0,0,1,0,0,B", "i,0,j,0"});
        p.info.zoom = 100;
        p.info.dpi = 96;
        p.info.width = p.info.height = 1000;
        return p.info;
    };
    // Scatter is left out because it would read these series and item lists as an axis and marks.
    for (i32 kind = kHBar; kind <= kPie3D; ++kind) {
        if (kind == kScatter) continue;
        GraphInfo g = ready(kind);
        EXPECT_EQ(grpCheckGraphInfo(&g), 0) << kind;
    }
    EXPECT_EQ(grpCheckGraphInfo(nullptr), -1);
    struct Case {
        const char* what;
        i32 kind;
        void (*spoil)(GraphInfo&);
        int result;
    };
    // Each row spoils one thing in a fresh valid record, so a refusal can have no other cause.
    // Only the first font is listed, so marking fonts[2] as present leaves it without a face;
    // cutting series 1 to one value leaves its second item without one.
    const Case cases[] = {
        {"zoom 0", kVBar, [](GraphInfo& g) { g.zoom = 0; }, -1},
        {"maximum not above minimum", kVBar, [](GraphInfo& g) { g.maximum = g.minimum; }, -1},
        {"step 0", kHBar, [](GraphInfo& g) { g.step = 0; }, -1},
        {"pie ignores the scale", kPie, [](GraphInfo& g) { g.step = 0; }, 0},
        {"present font without a face", kVBar, [](GraphInfo& g) { g.fonts[2].present = 1; }, -1},
        {"no series", kVBar, [](GraphInfo& g) { g.series.clear(); }, -1},
        {"radar with one item", kRadar, [](GraphInfo& g) { g.items.resize(1); }, -1},
        {"short values", kVBar, [](GraphInfo& g) { g.series[1].values.resize(1); }, -1},
    };
    for (const Case& c : cases) {
        GraphInfo g = ready(c.kind);
        c.spoil(g);
        EXPECT_EQ(grpCheckGraphInfo(&g), c.result) << c.what;
    }
}

}  // namespace
}  // namespace rpt::engine::chart
