// The chart info string writer, its array sizing and its index tables, checked against the
// engine's own reader of the string.
// The engine's headers come before Qt's, whose "slots" keyword they would meet.
#include "engine/render/big_objects.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include "designer/core/ansi_text.h"
#include "designer/core/graph_info.h"

namespace rpt::designer {
namespace {

// Splits the info string into its items. The string ends with a TAB, so the split yields one empty
// entry too many at the end, which is removed; empty items in between stay, since positions
// matter. For example "a\t\tb\t" gives "a", "" and "b".
QStringList itemsOf(const QString& s) {
    EXPECT_TRUE(s.endsWith(u'\t')) << s.toStdString();
    QStringList l = s.split(u'\t');
    l.removeLast();  // after the final TAB
    return l;
}

// A chart with `series` series and `items` items, every value distinct.
GraphAttributes sampleChart(std::int32_t type, std::int32_t series, std::int32_t items) {
    GraphAttributes a;
    a.g_lngGraphType = type;
    a.g_lngGraphFonts = {2, 5, 3, 7, 4, 25};
    a.g_lngValueAxis = {-10, 100, 20, 4};
    a.g_strValueAxisUnit = QStringLiteral("千円");
    // Wall values start at 100 and floor values at 200, so a swapped or shifted block shows up in
    // a comparison.
    for (std::size_t k = 0; k < kGraphFillValues; ++k) {
        a.g_lngWallFill[k] = static_cast<std::int32_t>(100 + k);
        a.g_lngFloorFill[k] = static_cast<std::int32_t>(200 + k);
    }
    a.g_lngSeriesCount = series;
    // The resizer takes its size from the count, so the count is set first and the arrays are
    // indexed only afterwards.
    EXPECT_TRUE(ResizeGraphSeries(a));
    for (std::int32_t j = 0; j < series; ++j) {
        const auto u = static_cast<std::size_t>(j);
        a.g_strSeriesName[u] = QStringLiteral("系列%1").arg(j + 1);
        // The remainders keep these indexes in small ranges however many series are asked for: 2
        // to 10 here, then 0 to 6, 0 to 4 and 0 to 5 below.
        a.g_lngSeriesColor1[u] = 2 + j % 9;
        a.g_lngSeriesColor2[u] = 1;
        a.g_lngSeriesColor3[u] = 10;
        a.g_lngSeriesFill[u] = j % 7;
        a.g_lngSeriesLine[u] = j % 5;
        a.g_lngSeriesPoint[u] = j % 6;
    }
    a.g_lngItemCount = items;
    EXPECT_TRUE(ResizeGraphItems(a));
    for (std::int32_t i = 0; i < items; ++i) {
        a.g_strItemName[static_cast<std::size_t>(i)] = QStringLiteral("%1月").arg(i + 1);
        a.g_lngItemColor[static_cast<std::size_t>(i)] = 9;
    }
    // A chart without items still has one value per series: 3 series and 0 items give 3 cells, 2
    // series and 3 items give 6. The values are stored series by series.
    const std::int32_t cells = series * std::max(items, 1);
    for (std::int32_t k = 0; k < cells; ++k) a.g_lngGraphData.push_back(1000 + k);
    return a;
}

TEST(GraphInfo, VariableColumnChartWritesTheItemListExactly) {
    GraphAttributes a;
    a.g_lngGraphType = kGraphVerticalBar;
    a.g_lngGraphFonts = {0, 5, 1, 6, 2, 7};
    a.g_lngLegendOff = 1;
    a.g_lngSeriesCount = 1;
    ASSERT_TRUE(ResizeGraphSeries(a));
    // Setting just a few members to nonzero values, at the ends of the fill arrays among others,
    // pins their positions in the list below.
    a.g_strSeriesName[0] = QStringLiteral("売上");
    a.g_lngSeriesColor2[0] = 1;
    a.g_lngWallFill[0] = 5;
    a.g_lngFloorFill[10] = 4;
    // The 0 marks a variable chart, which ends with its query; an empty query is still written as
    // an empty last item.
    const auto s = GraphInfoToString(a, {QStringLiteral("グラフ1"), 0, QString()});
    ASSERT_TRUE(s);
    QStringList expected{QStringLiteral("グラフ1"), "2", "0", "5", "1", "6", "2", "7", "0", "0", "0", "0", "", "V7", "1",
                         "5"};
    // These zeros are the other ten wall values and the first ten floor values, between wall value
    // 0, which is 5, and floor value 10, which is 4.
    for (int k = 0; k < 20; ++k) expected << "0";
    expected << "4" << "1" << QStringLiteral("売上") << "0" << "1" << "0" << "0" << "0" << "0" << "0" << "";
    EXPECT_EQ(itemsOf(*s), expected);
}

TEST(GraphInfo, FixedDataIsWrittenItemByItemThenSeriesBySeries) {
    // Two series by three items: item i of series j is value 1000 + j * 3 + i.
    const GraphAttributes a = sampleChart(kGraphLine, 2, 3);
    const auto s = GraphInfoToString(a, {QStringLiteral("x"), 1, QStringLiteral("ignored")});
    ASSERT_TRUE(s);
    const QStringList l = itemsOf(*s);
    // The data is the last thing written. Two series by three items make six values, so the last
    // six entries are compared.
    const QStringList tail = l.mid(l.size() - 6);
    EXPECT_EQ(tail, (QStringList{"1000", "1003", "1001", "1004", "1002", "1005"}));
    // A fixed chart carries its values, and the query given with it is left out.
    EXPECT_FALSE(l.contains(QStringLiteral("ignored")));

    // Without items: exactly one value per series, and nothing after it.
    const GraphAttributes none = sampleChart(kGraphVerticalBar, 3, 0);
    const auto n = GraphInfoToString(none, {QString(), 1, QString()});
    ASSERT_TRUE(n);
    const QStringList ln = itemsOf(*n);
    // The count is made up of 37 items up to the last fill value, the series count, seven items
    // for each of three series (name, three colours, fill, line, point), the item count and three
    // values.
    ASSERT_EQ(ln.size(), 37 + 1 + 3 * 7 + 1 + 3);
    // The leading "0" is the item count, directly followed by the values because there are no
    // items to list.
    EXPECT_EQ(ln.mid(ln.size() - 4), (QStringList{"0", "1000", "1001", "1002"}));
}

TEST(GraphInfo, ScatterValuesAreThousandthsWithAPointWhateverTheLocale) {
    // German writes a decimal comma and groups with points, so a writer that followed the default
    // locale would fail on 1.2345, which must come out as "1234.5".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    GraphAttributes a;
    a.g_lngGraphType = kGraphScatter;
    a.g_lngXAxis = {0, 50, 5, 3};
    a.g_strXAxisUnit = QStringLiteral("kg");
    a.g_lngScatterPoint = {4, 2};
    struct Case {
        double value;
        const char* written;
    };
    // Values are written times 1000, without an exponent even for very large or small ones, and
    // negative zero loses its sign. For example 1e-9 becomes "0.000001".
    const Case cases[] = {{1.5, "1500"},      {2, "2000"},        {1.2345, "1234.5"}, {-0.0004, "-0.4"},
                          {0, "0"},           {-0.0, "0"},        {0.1, "100"},       {123456789.25, "123456789250"},
                          {1e-9, "0.000001"}, {1e20, "100000000000000000000000"}, {-2.5e-7, "-0.00025"}, {7, "7000"}};
    // Two values make one point, so the twelve cases give a count of 6. The table needs an even
    // number of entries.
    a.g_lngScatterCount = static_cast<std::int32_t>(std::size(cases) / 2);
    for (const Case& c : cases) a.g_dblScatterData.push_back(c.value);
    const auto s = GraphInfoToString(a, {QString(), 1, QString()});
    // The default locale belongs to the whole process, so it is put back to C before the first
    // ASSERT that could leave the test early.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(s);
    const QStringList l = itemsOf(*s);
    // After the same 37 leading items a scatter chart has eight of its own: four for the X axis,
    // its unit, the two point settings and the point count. No series or item list comes in
    // between.
    ASSERT_EQ(l.size(), 37 + 8 + static_cast<qsizetype>(std::size(cases)));
    EXPECT_EQ(l.mid(37, 8), (QStringList{"0", "50", "5", "3", "kg", "4", "2", "6"}));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(l[37 + 8 + static_cast<qsizetype>(k)], QString::fromLatin1(cases[k].written)) << cases[k].value;
    }

    // A variable scatter chart writes its query after the count.
    const auto v = GraphInfoToString(a, {QStringLiteral("点"), 0, QStringLiteral("select x, y")});
    ASSERT_TRUE(v);
    // Index 44 is the point count, the last of the 37 + 8 leading items; the query follows it in
    // place of the values.
    EXPECT_EQ(itemsOf(*v).mid(44), (QStringList{"6", QStringLiteral("select x, y")}));
}

TEST(GraphInfo, RefusesWhatReadersWouldMisplace) {
    const GraphSource fixed{QString(), 1, QString()};
    struct Case {
        const char* what;
        void (*spoil)(GraphAttributes&, GraphSource&);
    };
    // Each entry damages one thing in a chart that is otherwise accepted. The lambdas capture
    // nothing, so they convert to the plain function pointer in Case.
    const Case cases[] = {
        {"type 0", [](GraphAttributes& a, GraphSource&) { a.g_lngGraphType = 0; }},
        {"type 11", [](GraphAttributes& a, GraphSource&) { a.g_lngGraphType = 11; }},
        {"no series", [](GraphAttributes& a, GraphSource&) { a.g_lngSeriesCount = 0; }},
        {"21 series", [](GraphAttributes& a, GraphSource&) { a.g_lngSeriesCount = 21; }},
        {"-1 items", [](GraphAttributes& a, GraphSource&) { a.g_lngItemCount = -1; }},
        {"series arrays short", [](GraphAttributes& a, GraphSource&) { a.g_lngSeriesLine.resize(1); }},
        {"item arrays short", [](GraphAttributes& a, GraphSource&) { a.g_strItemName.resize(1); }},
        {"data short", [](GraphAttributes& a, GraphSource&) { a.g_lngGraphData.pop_back(); }},
        {"tab in a series name", [](GraphAttributes& a, GraphSource&) { a.g_strSeriesName[1] = "a\tb"; }},
        {"tab in an item name", [](GraphAttributes& a, GraphSource&) { a.g_strItemName[0] = "\t"; }},
        {"tab in the unit", [](GraphAttributes& a, GraphSource&) { a.g_strValueAxisUnit = "\t"; }},
        {"tab in the field name", [](GraphAttributes&, GraphSource& s) { s.g_strFieldName = "f\t"; }},
        {"tab in the query",
         [](GraphAttributes&, GraphSource& s) {
             // A fixed chart leaves the query out, so the chart has to be made variable before a
             // TAB in the query can matter.
             s.g_lngBigFlag = 0;
             s.g_strQueryText = "a\tb";
         }},
        {"scatter without points",
         [](GraphAttributes& a, GraphSource&) {
             a.g_lngGraphType = kGraphScatter;
             a.g_lngScatterCount = 0;
         }},
        {"scatter data short",
         [](GraphAttributes& a, GraphSource&) {
             // Two points need four values and three are given.
             a.g_lngGraphType = kGraphScatter;
             a.g_lngScatterCount = 2;
             a.g_dblScatterData = {1, 2, 3};
         }},
        {"scatter value infinite",
         [](GraphAttributes& a, GraphSource&) {
             // The product is beyond the range of a double and becomes infinity, which has no
             // decimal form to write.
             a.g_lngGraphType = kGraphScatter;
             a.g_lngScatterCount = 1;
             a.g_dblScatterData = {1, 1e308 * 10};
         }},
        {"tab in the x unit",
         [](GraphAttributes& a, GraphSource&) {
             a.g_lngGraphType = kGraphScatter;
             a.g_lngScatterCount = 1;
             // The data fits the count of one point, which leaves the TAB in the unit as the
             // reason for the refusal.
             a.g_dblScatterData = {1, 2};
             a.g_strXAxisUnit = "\t";
         }},
    };
    // The undamaged chart must be accepted first; otherwise the refusals below would prove
    // nothing.
    ASSERT_TRUE(GraphInfoToString(sampleChart(kGraphVerticalBar, 2, 2), fixed));
    for (const Case& c : cases) {
        // Chart and source are made anew for each case, so one case's damage does not reach the
        // next.
        GraphAttributes a = sampleChart(kGraphVerticalBar, 2, 2);
        GraphSource src = fixed;
        c.spoil(a, src);
        EXPECT_EQ(GraphInfoToString(a, src), std::nullopt) << c.what;
    }
}

TEST(GraphInfo, ResizersKeepContentsAndRefuseCountsOutsideTheirRange) {
    GraphAttributes a = sampleChart(kGraphVerticalBar, 3, 2);
    // The arrays are sized to the count plus one. Going from 3 series to 2 therefore leaves three
    // elements, and the third name is still there.
    a.g_lngSeriesCount = 2;
    ASSERT_TRUE(ResizeGraphSeries(a));
    EXPECT_EQ(a.g_strSeriesName, (std::vector<QString>{"系列1", "系列2", "系列3"}));
    EXPECT_EQ(a.g_lngSeriesPoint.size(), 3u);
    a.g_lngSeriesCount = 20;
    ASSERT_TRUE(ResizeGraphSeries(a));
    EXPECT_EQ(a.g_lngSeriesColor1.size(), 21u);
    // Growing keeps what was there: series index 1 had colour 2 + 1 % 9 = 3. The added elements
    // start as zero or an empty string.
    EXPECT_EQ(a.g_lngSeriesColor1[1], 3);
    EXPECT_EQ(a.g_lngSeriesColor1[20], 0);
    EXPECT_TRUE(a.g_strSeriesName[20].isEmpty());

    // Zero is a valid item count, unlike a series count of zero, and leaves a single element with
    // its old contents.
    a.g_lngItemCount = 0;
    ASSERT_TRUE(ResizeGraphItems(a));
    EXPECT_EQ(a.g_strItemName, (std::vector<QString>{"1月"}));
    EXPECT_EQ(a.g_lngItemColor, (std::vector<std::int32_t>{9}));

    // The accepted series range is 1 to 20, so 0 and 21 lie just outside it. For 2147483647,
    // adding the extra element would overflow 32 bits.
    for (const std::int32_t bad : {0, 21, -1, 2147483647}) {
        GraphAttributes b = sampleChart(kGraphVerticalBar, 2, 1);
        b.g_lngSeriesCount = bad;
        EXPECT_FALSE(ResizeGraphSeries(b)) << bad;
        // A refusal must leave the arrays alone: two series still have 2 + 1 elements, and the one
        // item below still has 1 + 1.
        EXPECT_EQ(b.g_strSeriesName.size(), 3u);
        // Since 0 is allowed for items, -2 takes its place here; the other values are out of range
        // for both counts.
        b.g_lngItemCount = bad == 0 ? -2 : bad;
        EXPECT_FALSE(ResizeGraphItems(b)) << bad;
        EXPECT_EQ(b.g_lngItemColor.size(), 2u);
    }
}

// Turns text into the code page 932 bytes the engine reads. A character without an equivalent
// there yields no result; that is reported as a failure, and an empty string lets the calling test
// carry on.
std::string cp932(const QString& s) {
    const auto b = toCp932Lossless(s);
    EXPECT_TRUE(b) << s.toStdString();
    return b ? b->toStdString() : std::string();
}

TEST(GraphInfo, TheEngineReadsTheWrittenStringAlike) {
    using engine::render::readGraphInfo;
    // The same attributes are written by the designer and parsed by the engine, so both sides must
    // agree on the order and meaning of the items.
    GraphAttributes a = sampleChart(kGraphVerticalBar, 2, 3);
    a.g_lngLegendOff = 1;
    const auto s = GraphInfoToString(a, {QString(), 1, QString()});
    ASSERT_TRUE(s);
    const auto g = readGraphInfo(cp932(*s));
    EXPECT_EQ(g.type, kGraphVerticalBar);
    // Fonts 2/5, 3/7, 4/25: Arial 10, Courier New 12, Times New Roman 30.
    EXPECT_EQ(g.fonts, "Arial,10,Courier New,12,Times New Roman,30,");
    // The axis, its colour (blue), the unit, the legend drawn flag and the 22 fill values.
    std::string settings = "-10,100,20," + std::to_string(kGraphColors[4].colorRef()) + "," + cp932("千円") + ",0";
    // The 0 just before the fills comes from g_lngLegendOff = 1: the string says whether the
    // legend is off, the reader whether it is drawn.
    for (int k = 0; k < 11; ++k) settings += "," + std::to_string(100 + k);
    for (int k = 0; k < 11; ++k) settings += "," + std::to_string(200 + k);
    EXPECT_EQ(g.settings, settings);
    // The attributes hold an index into the colour table, while the reader returns the colour
    // itself as a decimal number.
    const auto colour = [](std::int32_t index) { return std::to_string(kGraphColors[static_cast<std::size_t>(index)].colorRef()); };
    // Series 2: fore colour index 3 (green), hatching 1, line style 1 (dotted: pen style 2), point kind 1.
    EXPECT_EQ(g.series, cp932("系列1") + "," + colour(2) + "," + colour(1) + "," + colour(10) + ",1,0,0," + cp932("系列2") +
                            "," + colour(3) + "," + colour(1) + "," + colour(10) + ",8,2,1");
    EXPECT_EQ(g.items, cp932("1月") + "," + colour(9) + "," + cp932("2月") + "," + colour(9) + "," + cp932("3月") + "," +
                           colour(9));
    // The reader leaves the data as it was written, TAB-separated with the final TAB, item by item
    // across both series.
    EXPECT_EQ(g.rest, "1000\t1003\t1001\t1004\t1002\t1005\t");

    // A scatter chart: the X axis, the point kind (the engine counts from 1) and colour, then the data.
    GraphAttributes sc;
    sc.g_lngGraphType = kGraphScatter;
    sc.g_lngXAxis = {1, 9, 2, 7};
    sc.g_strXAxisUnit = QStringLiteral("秒");
    // Point kind 3 comes back as 4, and colour index 6 as the colour itself.
    sc.g_lngScatterPoint = {3, 6};
    sc.g_lngScatterCount = 1;
    sc.g_dblScatterData = {1.5, 2};
    const auto ss = GraphInfoToString(sc, {QString(), 1, QString()});
    ASSERT_TRUE(ss);
    const auto gs = readGraphInfo(cp932(*ss));
    // The first three X axis values pass through unchanged, and the fourth, 7, is a colour index.
    EXPECT_EQ(gs.series, "1,9,2," + colour(7) + "," + cp932("秒"));
    EXPECT_EQ(gs.items, "4," + colour(6) + ",1000");
    // The pair 1.5 and 2 is stored in thousandths and left in that form.
    EXPECT_EQ(gs.rest, "1500\t2000\t");
}

// The designer and the engine each have their own tables for the same indexes. A stored index
// keeps its meaning only as long as they match entry by entry.
TEST(GraphInfo, IndexTablesAgreeWithTheEnginesConversions) {
    using namespace engine::render;
    for (std::size_t k = 0; k < kGraphColors.size(); ++k) {
        EXPECT_EQ(static_cast<std::uint32_t>(GetGraphColor(static_cast<int>(k))), kGraphColors[k].colorRef()) << k;
    }
    // The loop above shows only that the two sides agree; this fixes the byte order as well, since
    // red and blue swapped would give 0xFF0000.
    EXPECT_EQ(kGraphColors[2].colorRef(), 0x0000FFu);  // red in the low byte
    // The dialog's captions are the half-width forms of the engine's font faces.
    for (std::size_t k = 0; k < kGraphFontNames.size(); ++k) {
        std::string face;
        GetGraphFontName(static_cast<int>(k), face);
        // The engine's face name is code page 932 bytes and has to be decoded first. Compatibility
        // normalisation (NFKC) then folds full-width and half-width forms together, so that the
        // two spellings compare equal.
        const QString engineFace = fromCp932(QByteArrayView(face.data(), static_cast<qsizetype>(face.size())));
        EXPECT_EQ(engineFace.normalized(QString::NormalizationForm_KC),
                  QString::fromUtf16(kGraphFontNames[k]).normalized(QString::NormalizationForm_KC))
            << k;
    }
    for (std::int32_t n = 0; n < kGraphFontSizeCount; ++n) EXPECT_EQ(GetGraphFontSize(n), graphFontPoints(n));
    // A fixed number for the last size also catches a change made to both tables alike, which the
    // loop would let through.
    EXPECT_EQ(graphFontPoints(kGraphFontSizeCount - 1), 30);
    // Line styles: solid, dotted, dashed, dash-dot, dash-dot-dot as pen styles 0, 2, 1, 3, 4.
    const int pens[] = {0, 2, 1, 3, 4};
    // The loop runs over the style table, so a style added there needs an entry in pens too. Index
    // 1, dotted, maps to pen 2 and index 2, dashed, to pen 1.
    for (std::size_t k = 0; k < kGraphLineStyles.size(); ++k) EXPECT_EQ(GetGraphLineStyle(static_cast<int>(k)), pens[k]);
    // The scatter point list is the series list without "none".
    for (std::size_t k = 0; k < kGraphScatterPoints.size(); ++k) {
        // Scatter entry k matches series entry k + 1, the same shift by which the engine reads
        // scatter point 3 as kind 4. The series list must therefore be at least one entry longer.
        EXPECT_EQ(QString::fromUtf16(kGraphScatterPoints[k]), QString::fromUtf16(kGraphSeriesPoints[k + 1]));
    }
}

}  // namespace
}  // namespace rpt::designer
