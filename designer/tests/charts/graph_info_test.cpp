// The chart info string writer, its array sizing and its index tables, checked against the
// engine's own reader of the string.
// The engine's headers come before Qt's, whose "slots" keyword they would meet.
#include "engine/render/big_objects.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include "designer/core/charts/graph_info.h"
#include "designer/core/common/ansi_text.h"

namespace rpt::designer {
namespace {

// Builds chart attributes, writes them with GraphInfoToString and checks the TAB-terminated items
// one by one, through the engine's readGraphInfo, or by reading them back with StringToGraphInfo.
// The string opens with 37 items: field name, type, fonts, value axis, unit, the V7 mark, legend
// flag and 22 fill values. Series and items follow, or the X axis and points of a scatter chart,
// and then the fixed values or the query. A count must be set before its resizer runs, and the
// resizer must run before the arrays are indexed.
QStringList graphItemsOf(const QString& s) {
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
    // The walls get 100 to 110 and the floor 200 to 210, so a swapped or shifted fill value shows
    // up in a comparison.
    for (std::size_t k = 0; k < kGraphFillValues; ++k) {
        a.g_lngWallFill[k] = static_cast<std::int32_t>(100 + k);
        a.g_lngFloorFill[k] = static_cast<std::int32_t>(200 + k);
    }
    a.g_lngSeriesCount = series;
    EXPECT_TRUE(ResizeGraphSeries(a));
    for (std::int32_t j = 0; j < series; ++j) {
        const auto u = static_cast<std::size_t>(j);
        a.g_strSeriesName[u] = QStringLiteral("系列%1").arg(j + 1);
        // The remainders keep the indexes in small ranges however many series are asked for: this
        // colour runs from 2 to 10, the fill from 0 to 6, the line from 0 to 4 and the point from
        // 0 to 5.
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
    // A chart without items still has one value per series: 3 series and 0 items give 3 cells, not
    // 0.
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
    a.g_strSeriesName[0] = QStringLiteral("売上");
    a.g_lngSeriesColor2[0] = 1;
    a.g_lngWallFill[0] = 5;
    a.g_lngFloorFill[10] = 4;
    const auto s = GraphInfoToString(a, {QStringLiteral("グラフ1"), 0, QString()});
    ASSERT_TRUE(s);
    QStringList expected{QStringLiteral("グラフ1"), "2", "0", "5", "1", "6", "2", "7", "0", "0", "0", "0", "", "V7", "1",
                         "5"};
    // The first wall value, 5, is already in the list. These twenty zeros are the other ten wall
    // values and the first ten floor values; the 4 after them is the last floor value.
    for (int k = 0; k < 20; ++k) expected << "0";
    // After the fills come the series count, the name with its three colours, fill, line and
    // point, then an item count of 0 and the empty query.
    expected << "4" << "1" << QStringLiteral("売上") << "0" << "1" << "0" << "0" << "0" << "0" << "0" << "";
    EXPECT_EQ(graphItemsOf(*s), expected);
}

TEST(GraphInfo, FixedDataIsWrittenItemByItemThenSeriesBySeries) {
    // Two series by three items: item i of series j is value 1000 + j * 3 + i.
    const GraphAttributes a = sampleChart(kGraphLine, 2, 3);
    const auto s = GraphInfoToString(a, {QStringLiteral("x"), 1, QStringLiteral("ignored")});
    ASSERT_TRUE(s);
    const QStringList l = graphItemsOf(*s);
    // Two series by three items make six values, and nothing follows them in a fixed chart, so
    // they are the last six items.
    const QStringList tail = l.mid(l.size() - 6);
    EXPECT_EQ(tail, (QStringList{"1000", "1003", "1001", "1004", "1002", "1005"}));
    EXPECT_FALSE(l.contains(QStringLiteral("ignored")));

    // Without items: exactly one value per series, and nothing after it.
    const GraphAttributes none = sampleChart(kGraphVerticalBar, 3, 0);
    const auto n = GraphInfoToString(none, {QString(), 1, QString()});
    ASSERT_TRUE(n);
    const QStringList ln = graphItemsOf(*n);
    // The 37 opening items, the series count, seven items for each of three series (a name and six
    // numbers), the item count and three values make 63.
    ASSERT_EQ(ln.size(), 37 + 1 + 3 * 7 + 1 + 3);
    EXPECT_EQ(ln.mid(ln.size() - 4), (QStringList{"0", "1000", "1001", "1002"}));
}

TEST(GraphInfo, ScatterValuesAreThousandthsWithAPointWhateverTheLocale) {
    // German writes a decimal comma, so a writer that followed the default locale would fail on
    // values such as 1234.5.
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
    // The written form is the value times 1000, without an exponent: 1.2345 gives 1234.5 and 1e-9
    // gives 0.000001. Negative zero loses its sign.
    const Case cases[] = {{1.5, "1500"},      {2, "2000"},        {1.2345, "1234.5"}, {-0.0004, "-0.4"},
                          {0, "0"},           {-0.0, "0"},        {0.1, "100"},       {123456789.25, "123456789250"},
                          {1e-9, "0.000001"}, {1e20, "100000000000000000000000"}, {-2.5e-7, "-0.00025"}, {7, "7000"}};
    // Two values make a point, so the twelve cases are six points, which is the count expected in
    // the string below.
    a.g_lngScatterCount = static_cast<std::int32_t>(std::size(cases) / 2);
    for (const Case& c : cases) a.g_dblScatterData.push_back(c.value);
    const auto s = GraphInfoToString(a, {QString(), 1, QString()});
    // The locale is process-wide. It is put back before the assertions because a failed ASSERT
    // leaves the test at once and later tests would run under German.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(s);
    const QStringList l = graphItemsOf(*s);
    // The eight items between the opening and the values are the four X axis numbers, their unit,
    // the point kind and colour, and the point count.
    ASSERT_EQ(l.size(), 37 + 8 + static_cast<qsizetype>(std::size(cases)));
    EXPECT_EQ(l.mid(37, 8), (QStringList{"0", "50", "5", "3", "kg", "4", "2", "6"}));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(l[37 + 8 + static_cast<qsizetype>(k)], QString::fromLatin1(cases[k].written)) << cases[k].value;
    }

    // A variable scatter chart writes its query after the count.
    const auto v = GraphInfoToString(a, {QStringLiteral("点"), 0, QStringLiteral("select x, y")});
    ASSERT_TRUE(v);
    // Item 44 is the point count, the last of the eight scatter items: 37 + 7 = 44. The query is
    // then the final item, and no values are written.
    EXPECT_EQ(graphItemsOf(*v).mid(44), (QStringList{"6", QStringLiteral("select x, y")}));
}

TEST(GraphInfo, RefusesWhatReadersWouldMisplace) {
    const GraphSource fixed{QString(), 1, QString()};
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing. Each
        // changes its arguments in place.
        void (*spoil)(GraphAttributes&, GraphSource&);
    };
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
             // The chart has to be made variable first, since a fixed chart leaves its query out
             // and the TAB would never reach the string.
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
             a.g_lngGraphType = kGraphScatter;
             a.g_lngScatterCount = 2;
             // Two points need four values; with three, the last point would lack its second
             // coordinate.
             a.g_dblScatterData = {1, 2, 3};
         }},
        {"scatter value infinite",
         [](GraphAttributes& a, GraphSource&) {
             a.g_lngGraphType = kGraphScatter;
             a.g_lngScatterCount = 1;
             // 1e308 * 10 exceeds the range of a double and becomes infinity, which has no decimal
             // form to write.
             a.g_dblScatterData = {1, 1e308 * 10};
         }},
        {"tab in the x unit",
         [](GraphAttributes& a, GraphSource&) {
             a.g_lngGraphType = kGraphScatter;
             a.g_lngScatterCount = 1;
             a.g_dblScatterData = {1, 2};
             a.g_strXAxisUnit = "\t";
         }},
    };
    // The unspoiled chart is accepted, so a refusal in the loop comes from the one change its case
    // makes.
    ASSERT_TRUE(GraphInfoToString(sampleChart(kGraphVerticalBar, 2, 2), fixed));
    for (const Case& c : cases) {
        GraphAttributes a = sampleChart(kGraphVerticalBar, 2, 2);
        GraphSource src = fixed;
        c.spoil(a, src);
        EXPECT_EQ(GraphInfoToString(a, src), std::nullopt) << c.what;
    }
}

TEST(GraphInfo, ResizersKeepContentsAndRefuseCountsOutsideTheirRange) {
    GraphAttributes a = sampleChart(kGraphVerticalBar, 3, 2);
    a.g_lngSeriesCount = 2;
    ASSERT_TRUE(ResizeGraphSeries(a));
    // The arrays keep count + 1 entries. Going from 3 series to 2 therefore leaves three, and the
    // old third name stays in the spare entry.
    EXPECT_EQ(a.g_strSeriesName, (std::vector<QString>{"系列1", "系列2", "系列3"}));
    EXPECT_EQ(a.g_lngSeriesPoint.size(), 3u);
    a.g_lngSeriesCount = 20;
    ASSERT_TRUE(ResizeGraphSeries(a));
    EXPECT_EQ(a.g_lngSeriesColor1.size(), 21u);
    // Series 2 had colour 2 + 1 % 9 = 3, which survives the growth to 21 entries; entries added by
    // the growth start at 0 or empty.
    EXPECT_EQ(a.g_lngSeriesColor1[1], 3);
    EXPECT_EQ(a.g_lngSeriesColor1[20], 0);
    EXPECT_TRUE(a.g_strSeriesName[20].isEmpty());

    a.g_lngItemCount = 0;
    ASSERT_TRUE(ResizeGraphItems(a));
    // A count of 0 is valid for items and leaves the single spare entry, still holding the first
    // item's name.
    EXPECT_EQ(a.g_strItemName, (std::vector<QString>{"1月"}));
    EXPECT_EQ(a.g_lngItemColor, (std::vector<std::int32_t>{9}));

    // 2147483647 is the largest 32-bit count, where adding one for the spare entry would overflow;
    // it must be refused before that sum is used.
    for (const std::int32_t bad : {0, 21, -1, 2147483647}) {
        GraphAttributes b = sampleChart(kGraphVerticalBar, 2, 1);
        b.g_lngSeriesCount = bad;
        EXPECT_FALSE(ResizeGraphSeries(b)) << bad;
        EXPECT_EQ(b.g_strSeriesName.size(), 3u);
        // Zero is out of range for series but allowed for items, so -2 takes its place here. The
        // array sizes checked around it show that a refused call resizes nothing.
        b.g_lngItemCount = bad == 0 ? -2 : bad;
        EXPECT_FALSE(ResizeGraphItems(b)) << bad;
        EXPECT_EQ(b.g_lngItemColor.size(), 2u);
    }
}

// The engine reads bytes in code page 932 while the designer holds Unicode text. Text that does
// not convert without loss fails the check and gives an empty string.
std::string cp932(const QString& s) {
    const auto b = toCp932Lossless(s);
    EXPECT_TRUE(b) << s.toStdString();
    return b ? b->toStdString() : std::string();
}

TEST(GraphInfo, TheEngineReadsTheWrittenStringAlike) {
    using engine::render::readGraphInfo;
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
    for (int k = 0; k < 11; ++k) settings += "," + std::to_string(100 + k);
    for (int k = 0; k < 11; ++k) settings += "," + std::to_string(200 + k);
    EXPECT_EQ(g.settings, settings);
    const auto colour = [](std::int32_t index) { return std::to_string(kGraphColors[static_cast<std::size_t>(index)].colorRef()); };
    // Series 2: fore colour index 3 (green), hatching 1, line style 1 (dotted: pen style 2), point kind 1.
    EXPECT_EQ(g.series, cp932("系列1") + "," + colour(2) + "," + colour(1) + "," + colour(10) + ",1,0,0," + cp932("系列2") +
                            "," + colour(3) + "," + colour(1) + "," + colour(10) + ",8,2,1");
    EXPECT_EQ(g.items, cp932("1月") + "," + colour(9) + "," + cp932("2月") + "," + colour(9) + "," + cp932("3月") + "," +
                           colour(9));
    // The values are not converted to commas; they stay as TAB-terminated text in the order they
    // were written.
    EXPECT_EQ(g.rest, "1000\t1003\t1001\t1004\t1002\t1005\t");

    // A scatter chart: the X axis, the point kind (the engine counts from 1) and colour, then the data.
    GraphAttributes sc;
    sc.g_lngGraphType = kGraphScatter;
    sc.g_lngXAxis = {1, 9, 2, 7};
    sc.g_strXAxisUnit = QStringLiteral("秒");
    sc.g_lngScatterPoint = {3, 6};
    sc.g_lngScatterCount = 1;
    sc.g_dblScatterData = {1.5, 2};
    const auto ss = GraphInfoToString(sc, {QString(), 1, QString()});
    ASSERT_TRUE(ss);
    const auto gs = readGraphInfo(cp932(*ss));
    // The colour comes before the unit here, as in the value axis, and index 7 is replaced by its
    // colour value.
    EXPECT_EQ(gs.series, "1,9,2," + colour(7) + "," + cp932("秒"));
    EXPECT_EQ(gs.items, "4," + colour(6) + ",1000");
    EXPECT_EQ(gs.rest, "1500\t2000\t");
}

TEST(GraphInfo, IndexTablesAgreeWithTheEnginesConversions) {
    using namespace engine::render;
    for (std::size_t k = 0; k < kGraphColors.size(); ++k) {
        EXPECT_EQ(static_cast<std::uint32_t>(GetGraphColor(static_cast<int>(k))), kGraphColors[k].colorRef()) << k;
    }
    EXPECT_EQ(kGraphColors[2].colorRef(), 0x0000FFu);  // red in the low byte
    // The dialog's captions are the half-width forms of the engine's font faces.
    for (std::size_t k = 0; k < kGraphFontNames.size(); ++k) {
        std::string face;
        GetGraphFontName(static_cast<int>(k), face);
        const QString engineFace = fromCp932(QByteArrayView(face.data(), static_cast<qsizetype>(face.size())));
        // Compatibility normalisation folds half-width and full-width forms into one, so captions
        // and faces are compared by their letters and not by their width.
        EXPECT_EQ(engineFace.normalized(QString::NormalizationForm_KC),
                  QString::fromUtf16(kGraphFontNames[k]).normalized(QString::NormalizationForm_KC))
            << k;
    }
    for (std::int32_t n = 0; n < kGraphFontSizeCount; ++n) EXPECT_EQ(GetGraphFontSize(n), graphFontPoints(n));
    EXPECT_EQ(graphFontPoints(kGraphFontSizeCount - 1), 30);
    // Line styles: solid, dotted, dashed, dash-dot, dash-dot-dot as pen styles 0, 2, 1, 3, 4.
    const int pens[] = {0, 2, 1, 3, 4};
    for (std::size_t k = 0; k < kGraphLineStyles.size(); ++k) EXPECT_EQ(GetGraphLineStyle(static_cast<int>(k)), pens[k]);
    // The scatter point list is the series list without "none".
    for (std::size_t k = 0; k < kGraphScatterPoints.size(); ++k) {
        // Entry 0 of the series list is the "none" entry, so scatter index k matches series index
        // k + 1.
        EXPECT_EQ(QString::fromUtf16(kGraphScatterPoints[k]), QString::fromUtf16(kGraphSeriesPoints[k + 1]));
    }
}

// ---- Reading the string back ----

// The string of `a` read into fresh attributes: a chart read once and written again.
struct ReadBack {
    GraphAttributes attr;
    GraphSource source;
    bool read = false;
};

ReadBack readString(const QString& s, std::int32_t fixedFlag) {
    ReadBack r;
    // The flag is set before reading because the string does not carry it, and it decides whether
    // the tail is taken as values or as a query.
    r.source.g_lngBigFlag = fixedFlag;
    r.read = StringToGraphInfo(s, r.attr, r.source);
    return r;
}

TEST(GraphInfoRead, WritingWhatWasReadGivesTheSameString) {
    struct Case {
        std::int32_t type, series, items, fixed;
    };
    // The cases pair fixed and variable charts of several types, one without items, and one with
    // 20 series and 20 items, the largest counts accepted.
    for (const Case c : {Case{kGraphVerticalBar, 2, 3, 1}, Case{kGraphVerticalBar, 2, 3, 0}, Case{kGraphPie, 1, 5, 1},
                         Case{kGraphPie, 1, 5, 0}, Case{kGraphScatter, 1, 0, 1}, Case{kGraphScatter, 1, 0, 0},
                         Case{kGraphLine, 3, 0, 1}, Case{kGraphHorizontalBar3D, 20, 20, 1}}) {
        GraphAttributes a = sampleChart(c.type, c.series, c.items);
        a.g_lngLegendOff = 1;
        // The scatter settings are given to each chart, but the other types do not write them.
        // Four points take the eight values below.
        a.g_lngScatterCount = 4;
        a.g_lngXAxis = {-5, 50, 5, 3};
        a.g_strXAxisUnit = QStringLiteral("cm");
        a.g_lngScatterPoint = {2, 6};
        a.g_dblScatterData = {1.5, -2.25, 0.001, 1e6, 3, 4, 123.456, -0.5};
        const GraphSource source{c.fixed ? QString() : QStringLiteral("グラフ1"), c.fixed,
                                 c.fixed ? QString() : QStringLiteral("SELECT 売上 FROM t")};
        const auto written = GraphInfoToString(a, source);
        ASSERT_TRUE(written);
        ReadBack r = readString(*written, c.fixed);
        ASSERT_TRUE(r.read) << written->toStdString();
        EXPECT_EQ(r.source.g_strFieldName, source.g_strFieldName);
        EXPECT_EQ(r.source.g_strQueryText, source.g_strQueryText);
        // Strings are compared because the attributes need not match: the reader leaves a spare
        // entry after the data, and settings the type does not write are lost.
        EXPECT_EQ(GraphInfoToString(r.attr, r.source), written) << c.type << " fixed " << c.fixed;
    }
}

TEST(GraphInfoRead, AStringWithoutTheV7BlockShowsTheLegendWithoutFills) {
    // The earlier form: the series count follows the value-axis unit at once.
    const QString old = QStringLiteral("売上グラフ\t2\t0\t5\t0\t5\t0\t5\t0\t100\t20\t0\t円\t1\t売上\t2\t1\t2\t0\t0\t0\t0\tQ\t");
    ReadBack r;
    // The legend flag and fills start non-zero, so the zeros expected below prove that the reader
    // clears them and does not just leave defaults.
    r.attr.g_lngLegendOff = 1;
    r.attr.g_lngWallFill.fill(7);
    r.attr.g_lngFloorFill.fill(8);
    ASSERT_TRUE(StringToGraphInfo(old, r.attr, r.source));
    EXPECT_EQ(r.attr.g_lngLegendOff, 0);
    EXPECT_EQ(r.attr.g_lngWallFill, (std::array<std::int32_t, kGraphFillValues>{}));
    EXPECT_EQ(r.attr.g_lngFloorFill, (std::array<std::int32_t, kGraphFillValues>{}));
    EXPECT_EQ(r.attr.g_strValueAxisUnit, QStringLiteral("円"));
    EXPECT_EQ(r.attr.g_lngSeriesCount, 1);
    EXPECT_EQ(r.attr.g_strSeriesName[0], QStringLiteral("売上"));
    EXPECT_EQ(r.attr.g_lngSeriesColor1[0], 2);
    EXPECT_EQ(r.attr.g_lngItemCount, 0);
    EXPECT_EQ(r.source.g_strFieldName, QStringLiteral("売上グラフ"));
    EXPECT_EQ(r.source.g_strQueryText, QStringLiteral("Q"));
    // Written again it gains the block.
    const auto again = GraphInfoToString(r.attr, r.source);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->contains(QStringLiteral("\t円\tV7\t0\t"))) << again->toStdString();
}

TEST(GraphInfoRead, ScatterPointsKeepTheirThousandthsAndACountOfZeroReadsAsThree) {
    GraphAttributes a = sampleChart(kGraphScatter, 1, 0);
    a.g_lngScatterCount = 3;
    a.g_dblScatterData = {0.001, -12.345, 99999.999, 0.5, -0.001, 7};
    auto written = GraphInfoToString(a, {QString(), 1, QString()});
    ASSERT_TRUE(written);
    ReadBack r = readString(*written, 1);
    ASSERT_TRUE(r.read);
    // Three points give six values, and the reader adds one spare entry.
    ASSERT_EQ(r.attr.g_dblScatterData.size(), 7u);
    // Reading divides the thousandths again, so -12.345 passes through -12345 and may differ in
    // the last bits.
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(r.attr.g_dblScatterData[k], a.g_dblScatterData[k], 1e-9) << k;

    // The count item is the last before the six values: 0 gives three points.
    QStringList items = graphItemsOf(*written);
    items[items.size() - 7] = QStringLiteral("0");
    ReadBack zero = readString(items.join(u'\t') + u'\t', 1);
    ASSERT_TRUE(zero.read);
    EXPECT_EQ(zero.attr.g_lngScatterCount, 3);
    EXPECT_NEAR(zero.attr.g_dblScatterData[4], -0.001, 1e-12);  // the three pairs are read
    EXPECT_EQ(zero.attr.g_dblScatterData[5], 7.0);
}

TEST(GraphInfoRead, AFixedChartWithoutItemsKeepsOneValuePerSeries) {
    GraphAttributes a = sampleChart(kGraphVerticalBar, 3, 0);
    ASSERT_EQ(a.g_lngGraphData, (std::vector<std::int32_t>{1000, 1001, 1002}));
    const auto written = GraphInfoToString(a, {QString(), 1, QString()});
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->endsWith(QStringLiteral("\t0\t1000\t1001\t1002\t")));
    ReadBack r = readString(*written, 1);
    ASSERT_TRUE(r.read);
    // The reader's fourth entry is the spare one, left at 0; the sample itself was built without
    // it.
    EXPECT_EQ(r.attr.g_lngGraphData, (std::vector<std::int32_t>{1000, 1001, 1002, 0}));
}

TEST(GraphInfoRead, FieldNameQueryAndTrailingLegendFlag) {
    const GraphAttributes a = sampleChart(kGraphVerticalBar, 2, 2);
    const auto variable = GraphInfoToString(a, {QStringLiteral("グラフ2"), 0, QStringLiteral("q")});
    ASSERT_TRUE(variable);
    // A fixed chart drops a field name found in its string.
    ReadBack fixed = readString(*variable, 1);
    // The text q stands where a fixed chart has its first value, so this looks at the field name
    // and not at the outcome of the read.
    EXPECT_TRUE(fixed.source.g_strFieldName.isEmpty());
    // A number after the query replaces the legend flag; any other text leaves it.
    EXPECT_EQ(readString(*variable + QStringLiteral("1\t"), 0).attr.g_lngLegendOff, 1);
    // Spaces around the number are accepted, whereas x1 is not a number and leaves the 0 already
    // read from the opening items.
    EXPECT_EQ(readString(*variable + QStringLiteral(" 1 \t"), 0).attr.g_lngLegendOff, 1);
    EXPECT_EQ(readString(*variable + QStringLiteral("x1\t"), 0).attr.g_lngLegendOff, 0);
    EXPECT_EQ(readString(*variable, 0).attr.g_lngLegendOff, 0);
}

TEST(GraphInfoRead, ACountOutsideItsRangeStopsBeforeAnyArrayIsSized) {
    // The leading TAB is an empty field name. With the 22 fill zeros this makes the 37 opening
    // items, so whatever is appended is read as the series count.
    const QString head = QStringLiteral("\t2\t0\t5\t0\t5\t0\t5\t0\t100\t20\t0\t\tV7\t0\t") + QStringLiteral("0\t").repeated(22);
    // One complete series, after which the next item is read as the item count.
    const QString oneSeries = QStringLiteral("1\ta\t0\t0\t0\t0\t0\t0\t");
    const QString scatterHead = QStringLiteral("\t6\t0\t5\t0\t5\t0\t5\t0\t100\t20\t0\t\tV7\t0\t") +
                                QStringLiteral("0\t").repeated(22) + QStringLiteral("0\t10\t1\t0\t\t0\t0\t");
    // The counts fail by being too high, too low, empty, not a number, or beyond 32 bits; 2x shows
    // that a leading digit is not enough. A scatter count of 0 is absent because it reads as
    // three.
    for (const QString& bad : {head + QStringLiteral("21\t"), head + QStringLiteral("0\t"), head + QStringLiteral("-1\t"),
                               head + QStringLiteral("abc\t"), head + QStringLiteral("\t"), head + QStringLiteral("2147483648000\t"),
                               head + oneSeries + QStringLiteral("21\t"), head + oneSeries + QStringLiteral("-1\t"),
                               head + oneSeries + QStringLiteral("2x\t"), scatterHead + QStringLiteral("101\t"),
                               scatterHead + QStringLiteral("-1\t"), scatterHead + QStringLiteral("many\t")}) {
        ReadBack r;
        r.source.g_lngBigFlag = 1;
        EXPECT_FALSE(StringToGraphInfo(bad, r.attr, r.source)) << bad.toStdString();
        // The default arrays: nothing was sized by the bad count.
        EXPECT_LE(r.attr.g_strSeriesName.size(), 2u) << bad.toStdString();
        // The bound on series names above is 2 because a bad item count comes after one valid
        // series, whose arrays take 1 + 1 entries. No item count was accepted, so one name at most
        // is left here.
        EXPECT_LE(r.attr.g_strItemName.size(), 1u) << bad.toStdString();
        EXPECT_TRUE(r.attr.g_dblScatterData.empty()) << bad.toStdString();
        EXPECT_TRUE(r.attr.g_lngGraphData.empty()) << bad.toStdString();
    }
    // 20 series, 20 items and 100 points are read.
    ReadBack most = readString(GraphInfoToString(sampleChart(kGraphVerticalBar, 20, 20), {QString(), 1, QString()}).value(), 1);
    EXPECT_TRUE(most.read);
    // 20 * 20 values and the spare entry make 401.
    EXPECT_EQ(most.attr.g_lngGraphData.size(), 401u);
    // The string ends right after the count and the chart is variable, so this checks that 100
    // points are accepted without any values following.
    EXPECT_TRUE(readString(scatterHead + QStringLiteral("100\t"), 0).read);
}

TEST(GraphInfoRead, AValueBeyondThirtyTwoBitsEndsTheReadingKeepingWhatWasRead) {
    GraphAttributes a = sampleChart(kGraphVerticalBar, 2, 2);
    QStringList items = graphItemsOf(GraphInfoToString(a, {QString(), 1, QString()}).value());
    // The values are written 1000, 1002, 1001, 1003, so the second from the end is 1001.
    items[items.size() - 2] = QStringLiteral("99999999999");  // item 2 of the first series
    ReadBack r;
    r.source.g_lngBigFlag = 1;
    EXPECT_TRUE(StringToGraphInfo(items.join(u'\t') + u'\t', r.attr, r.source));
    // Item 1 of both series was read; the rest keeps the 0 of the sizing.
    EXPECT_EQ(r.attr.g_lngGraphData, (std::vector<std::int32_t>{1000, 0, 1002, 0, 0}));
}

}  // namespace
}  // namespace rpt::designer
