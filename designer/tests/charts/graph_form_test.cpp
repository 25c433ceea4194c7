// The chart dialog and its data grid on the recording engine: filling from the chart's string,
// refusing strings the controls cannot show, the edits written while made, and UpdateGraphInfo's
// string, engine call and failures.
#include <gtest/gtest.h>

#include "designer/core/charts/graph_form.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Two series ("売上", "原価") by three items ("1月".."3月"), values 1..6 series after series.
GraphAttributes barChart() {
    // Each per-series and per-item array holds one element more than its count, the last a spare:
    // 3 names for 2 series, 4 names for 3 items, and 2 × 3 + 1 = 7 values. Tests that set a count
    // by hand must keep to these lengths.
    GraphAttributes a;
    a.g_lngGraphType = kGraphVerticalBar;
    // The last entry is the item font's size index, which the fill test expects as 7.
    a.g_lngGraphFonts = {0, 5, 1, 6, 2, 7};
    // In order: minimum, maximum, step and colour index of the value axis.
    a.g_lngValueAxis = {0, 100, 20, 3};
    a.g_strValueAxisUnit = QStringLiteral("円");
    a.g_lngSeriesCount = 2;
    // The count has to be set first, since the resize has nothing else to size by. It also gives
    // arrays not filled below, such as the second series colours, the elements that later tests
    // index.
    ResizeGraphSeries(a);
    a.g_strSeriesName = {QStringLiteral("売上"), QStringLiteral("原価"), QString()};
    a.g_lngSeriesColor1 = {4, 2, 0};
    a.g_lngSeriesPoint = {5, 1, 0};
    a.g_lngItemCount = 3;
    ResizeGraphItems(a);
    a.g_strItemName = {QStringLiteral("1月"), QStringLiteral("2月"), QStringLiteral("3月"), QString()};
    a.g_lngItemColor = {1, 2, 3, 0};
    a.g_lngGraphData = {1, 2, 3, 4, 5, 6, 0};
    return a;
}

// A dialog with its recorders. Its callbacks capture this and the form holds pointers into it, so
// a Dialog must stay where it was built and must not be copied.
struct Dialog {
    DesignerState s;
    CallLog log;
    FakeSidePanelServices panels{log};
    FakeCanvasServices canvas{log};
    FakeEngineApi engine;
    RecordingMessages messages;
    RecordingHelp help;
    QStringList listedNames, madeNames, addedNames;
    std::vector<int> samples;
    std::function<void()> fillDialog;  // what the fill effects dialog does to the working table
    // Declared after what it uses: members are built in declaration order, so the state, the
    // recorders and the containers the callbacks write to exist before the form and outlive it.
    GraphForm form{s, services()};

    GraphFormServices services() {
        GraphFormServices g;
        g.engine = &engine;
        g.messages = &messages;
        g.help = &help;
        g.panels = &panels;
        g.canvas = &canvas;
        // Records the code asked for and answers with a fixed name, so a test can tell a renewed
        // name from a kept one.
        g.makeNewFieldName = [this](std::int32_t code) {
            madeNames << QString::number(code);
            return QStringLiteral("GRAPH3");
        };
        // The match is exact. A kept name with spaces around it counts as listed only when it is
        // trimmed before this call.
        g.isFieldNameListed = [this](const QString& name) { return listedNames.contains(name); };
        g.addFieldNameItem = [this](const QString& name) { addedNames << name; };
        // Without a fillDialog the effects dialog acts as one closed without a change; calling an
        // empty std::function would throw.
        g.showFillEffects = [this] {
            if (fillDialog) fillDialog();
        };
        // Target 0 is the wall sample and 1 the floor sample.
        g.drawSample = [this](int target) { samples.push_back(target); };
        return g;
    }

    // The chart stored as the selected object, fixed (1) or fed by its field (0).
    void store(const GraphAttributes& a, std::int32_t fixed, const QString& name = {}, const QString& query = {}) {
        // The flag goes both into the state and into the string, and the two must agree for a
        // chart that loads. The rectangle below is the one expected back among the numbers of the
        // engine call.
        s.g_lngBigFixed = fixed;
        s.g_lngSelX = {1440, 1440, 5760, 2880};
        s.g_lngFieldNo = 4;
        // load() rebuilds the chart from this string, not from the attributes passed in. value()
        // throws if no string can be made, so a bad fixture ends the test here.
        s.g_strGraphInfo = GraphInfoToString(a, {name, fixed, query}).value();
    }

    // The string the last engine change carried.
    QString sent() const {
        // Searched from the end, because a test may send several changes and other engine calls
        // may follow the last one. The bytes are CP932 and are decoded before comparison.
        const auto& calls = engine.calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->name == "zevBigChangeInfo2") return fromCp932(it->bytes[0]);
        }
        // With no change sent the result is a null string, which fails a startsWith, endsWith or
        // contains check for non-empty text.
        return {};
    }
    // Counts attempts, not successes: a change the engine was scripted to refuse is recorded and
    // counted as well.
    std::size_t changes() const {
        std::size_t n = 0;
        for (const auto& c : engine.calls()) n += c.name == "zevBigChangeInfo2";
        return n;
    }
};

TEST(GraphForm, FillsTheControlsFromTheStoredString) {
    Dialog d;
    GraphAttributes a = barChart();
    // The stored flag is the inverse of the check box: 1 here must leave chkHanrei unchecked
    // below.
    a.g_lngLegendOff = 1;
    a.g_lngWallFill[0] = 102;
    d.store(a, 1);
    ASSERT_TRUE(d.form.load());
    const GraphFormControls& c = d.form.controls();
    // A chart with fixed values (1) offers its data grid and locks the query box; one fed by its
    // field (0) does the opposite on a page form.
    EXPECT_EQ(c.OptionShubetu, 1);
    EXPECT_TRUE(c.CommandDataEnabled);
    EXPECT_FALSE(c.txtQueryEnabled);
    EXPECT_EQ(c.OptionGraphType, kGraphVerticalBar);
    EXPECT_FALSE(c.scatterFramesShown);
    EXPECT_EQ(c.TextSuuchiMax[0], QStringLiteral("100"));
    EXPECT_EQ(c.TextSuuchiTani[0], QStringLiteral("円"));
    EXPECT_EQ(c.ListMemoriColor[0], 3);
    EXPECT_EQ(c.ListKoumokuFontSize, 7);
    EXPECT_EQ(c.LabelKeiretu, QStringLiteral("2"));
    EXPECT_EQ(c.HScrollKeiretuNoMax, 2);
    EXPECT_EQ(c.TextKeiretuName, QStringLiteral("売上"));
    EXPECT_EQ(c.ListKeiretuColor[0], 4);
    EXPECT_EQ(c.ListKeiretuPoint, 5);
    EXPECT_EQ(c.LabelKoumoku, QStringLiteral("3"));
    EXPECT_TRUE(c.HScrollKoumokuNoEnabled);
    EXPECT_EQ(c.TextKoumokuName, QStringLiteral("1月"));
    EXPECT_EQ(c.ListKoumokuColor, 1);
    EXPECT_FALSE(c.chkHanrei);
    // The working fills start as the stored ones and both samples are drawn.
    EXPECT_EQ(d.s.g_lngGraphWallFill[0], 102);
    EXPECT_EQ(d.samples, (std::vector<int>{0, 1}));

    // Series numbers shown to the user start at 1, so number 2 shows element 1 of the arrays. A
    // number past the count is ignored, and the current series stays at 2.
    d.form.changeSeriesNo(2);
    EXPECT_EQ(d.form.controls().TextKeiretuName, QStringLiteral("原価"));
    EXPECT_EQ(d.form.controls().LabelKeiretuNo, QStringLiteral("2"));
    d.form.changeSeriesNo(3);  // beyond the bar's maximum
    EXPECT_EQ(d.s.g_lngGraphAttr.g_lngCurSeries, 2);
}

TEST(GraphForm, StringsTheControlsCannotShowAreRefused) {
    const auto withSeries = [](std::int32_t count) {
        GraphAttributes a = barChart();
        a.g_lngSeriesCount = count;
        ResizeGraphSeries(a);
        // Three items per series plus the spare: 20 series need 61 values.
        a.g_lngGraphData.assign(static_cast<std::size_t>(count * 3 + 1), 0);
        return a;
    };
    struct Case {
        const char* name;
        QString info;
        std::int32_t fixed;
    };
    GraphAttributes colour = barChart();
    colour.g_lngSeriesColor2[1] = 11;  // the second series' back colour, beyond the 11 colours
    GraphAttributes font = barChart();
    font.g_lngGraphFonts[5] = 26;  // 31 points
    GraphAttributes mark = barChart();
    mark.g_lngGraphType = kGraphScatter;
    // Mark 5 is accepted for a bar series, as in barChart(), but here it is the first index past
    // the scatter list's 0 to 4.
    mark.g_lngScatterPoint = {5, 0};  // the scatter list has five marks
    mark.g_dblScatterData.assign(7, 0.0);
    // The count is patched in the finished text. The 22 zeros are the wall and floor fill tables
    // of 11 entries each, and the series count follows them. If the layout changed and the pattern
    // no longer matched, the string would remain a loadable chart of 20 series and the case would
    // fail.
    const QString twentyOne = GraphInfoToString(withSeries(20), {QString(), 1, QString()})
                                  .value()
                                  .replace(QStringLiteral("V7\t0\t") + QStringLiteral("0\t").repeated(22) + QStringLiteral("20\t"),
                                           QStringLiteral("V7\t0\t") + QStringLiteral("0\t").repeated(22) + QStringLiteral("21\t"));
    QString type11 = GraphInfoToString(barChart(), {QString(), 1, QString()}).value();
    // With an empty field name the string begins with a tab, the type 2 and another tab; these
    // three characters are replaced.
    type11.replace(0, 3, QStringLiteral("\t11\t"));
    const Case cases[] = {
        {"21 series", twentyOne, 1},
        {"a colour index beyond the list", GraphInfoToString(colour, {QString(), 1, QString()}).value(), 1},
        {"a font size beyond the list", GraphInfoToString(font, {QString(), 1, QString()}).value(), 1},
        {"a scatter mark beyond the list", GraphInfoToString(mark, {QString(), 1, QString()}).value(), 1},
        {"type 11", type11, 1},
        {"a fixed flag of 2", GraphInfoToString(barChart(), {QString(), 1, QString()}).value(), 2},
        {"an empty string", QString(), 0},
    };
    for (const Case& c : cases) {
        Dialog d;
        // Set directly instead of through store(), so that a valid string can be paired with a
        // flag it was not written with, such as 2.
        d.s.g_strGraphInfo = c.info;
        d.s.g_lngBigFixed = c.fixed;
        EXPECT_FALSE(d.form.load()) << c.name;
        // One message per refusal. The assertion stops the test before the list is indexed when
        // nothing was shown.
        ASSERT_EQ(d.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(d.messages.shown[0].text, QStringLiteral("ｸﾞﾗﾌのﾌﾟﾛﾊﾟﾃｨが不正です。")) << c.name;
        EXPECT_EQ(d.messages.shown[0].title, QStringLiteral("TamberReportRev20")) << c.name;
        EXPECT_TRUE(d.samples.empty()) << c.name;
    }
    // Twenty series are shown.
    Dialog most;
    // Twenty is the largest count accepted, so together with the 21 above this pins the limit from
    // both sides.
    most.store(withSeries(20), 1);
    EXPECT_TRUE(most.form.load());
}

TEST(GraphForm, FixedAndVariableChartsSwapTheirFieldNameAndQuery) {
    // Fixed -> 可変: a new name when none is kept or the kept one is listed; both lists get it.
    Dialog fixed;
    fixed.store(barChart(), 1);
    ASSERT_TRUE(fixed.form.load());
    // Choosing the kind changes the controls at once, but the flag, name and query in the state
    // follow only when ok() or apply() succeeds.
    fixed.form.clickShubetu(0);
    EXPECT_FALSE(fixed.form.controls().CommandDataEnabled);
    EXPECT_TRUE(fixed.form.controls().txtQueryEnabled);
    fixed.form.editableControls().txtQuery = QStringLiteral("  SELECT a FROM t  ");
    ASSERT_TRUE(fixed.form.ok());
    // The code 13 asked for here is also the last of the six numbers checked in the engine call
    // below.
    EXPECT_EQ(fixed.madeNames, QStringList{QStringLiteral("13")});
    EXPECT_EQ(fixed.addedNames, QStringList{QStringLiteral("GRAPH3")});
    EXPECT_TRUE(fixed.log.calls.contains(QStringLiteral("RefreshFieldList()")));
    EXPECT_EQ(fixed.s.g_lngBigFixed, 0);
    EXPECT_EQ(fixed.s.g_strQuery, QStringLiteral("SELECT a FROM t"));
    const QString variable = fixed.sent();
    EXPECT_TRUE(variable.startsWith(QStringLiteral("GRAPH3\t2\t"))) << variable.toStdString();
    // After the last item's name and colour comes the query. A chart fed by its field writes no
    // data values into its string.
    EXPECT_TRUE(variable.endsWith(QStringLiteral("\t3月\t3\tSELECT a FROM t\t"))) << variable.toStdString();
    EXPECT_EQ(fixed.engine.calls().back().name, "zevBigChangeInfo2");
    // The first number is skipped; the next six are the rectangle set by store(), the new flag 0
    // and the code 13.
    const auto& numbers = fixed.engine.calls().back().numbers;
    EXPECT_EQ(std::vector<std::int32_t>(numbers.begin() + 1, numbers.begin() + 7),
              (std::vector<std::int32_t>{1440, 1440, 5760, 2880, 0, 13}));
    EXPECT_EQ(fixed.s.g_strGraphInfo, variable);

    // 可変 -> fixed: name and query dropped, the values written.
    Dialog field;
    field.store(barChart(), 0, QStringLiteral("売上表"), QStringLiteral("q"));
    ASSERT_TRUE(field.form.load());
    EXPECT_EQ(field.s.g_strFieldName, QStringLiteral("売上表"));
    EXPECT_EQ(field.form.controls().txtQuery, QStringLiteral("q"));
    field.form.clickShubetu(1);
    ASSERT_TRUE(field.form.apply());
    EXPECT_TRUE(field.madeNames.isEmpty());
    EXPECT_TRUE(field.s.g_strFieldName.isEmpty());
    EXPECT_TRUE(field.s.g_strQuery.isEmpty());
    // A leading tab means the field name is empty.
    EXPECT_TRUE(field.sent().startsWith(QStringLiteral("\t2\t")));
    // A chart fed by its field carried no values: each of the six is 0.
    EXPECT_TRUE(field.sent().endsWith(QStringLiteral("\t3月\t3\t0\t0\t0\t0\t0\t0\t"))) << field.sent().toStdString();
    EXPECT_EQ(field.log.calls.count(QStringLiteral("g_subSetParamWindow()")), 2);  // UpdateGraphInfo and 適用

    // A kept name that is listed already is renewed too.
    Dialog listed;
    listed.store(barChart(), 1);
    ASSERT_TRUE(listed.form.load());
    // Set after load(), which takes the field name from the stored string and would replace it.
    // The spaces check that the name is trimmed before it is looked up.
    listed.s.g_strFieldName = QStringLiteral(" GRAPH1 ");
    listed.listedNames << QStringLiteral("GRAPH1");
    listed.form.clickShubetu(0);
    ASSERT_TRUE(listed.form.ok());
    EXPECT_EQ(listed.s.g_strFieldName, QStringLiteral("GRAPH3"));
}

TEST(GraphForm, ASectionFormKeepsTheStoredQueryInItsDisabledBox) {
    Dialog d;
    // On a section form the query box stays locked even for a chart fed by its field, yet applying
    // must send the stored query unchanged.
    d.s.g_lngStaticForm = 0;
    d.store(barChart(), 0, QStringLiteral("G"), QStringLiteral("SELECT x"));
    ASSERT_TRUE(d.form.load());
    EXPECT_FALSE(d.form.controls().txtQueryEnabled);
    EXPECT_EQ(d.form.controls().txtQuery, QStringLiteral("SELECT x"));
    ASSERT_TRUE(d.form.apply());
    EXPECT_TRUE(d.sent().endsWith(QStringLiteral("\tSELECT x\t")));
    // Through 固定 and back the box is emptied.
    d.form.clickShubetu(1);
    // Passing through the fixed kind drops the query for good; returning neither restores it nor
    // unlocks the box.
    d.form.clickShubetu(0);
    EXPECT_TRUE(d.form.controls().txtQuery.isEmpty());
    EXPECT_FALSE(d.form.controls().txtQueryEnabled);
}

TEST(GraphForm, AxisBoxesAreReadByTheirLeadingNumberWithHalvesToEven) {
    Dialog d;
    d.store(barChart(), 1);
    ASSERT_TRUE(d.form.load());
    GraphFormControls& c = d.form.editableControls();
    // Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. A lone minus sign has
    // no number and reads as 0. Unlike the query, the unit keeps the spaces around it.
    c.TextSuuchiMin[0] = QStringLiteral("12.5");
    c.TextSuuchiMax[0] = QStringLiteral("13.5");
    c.TextSuuchiZoubun[0] = QStringLiteral("-");
    c.TextSuuchiTani[0] = QStringLiteral(" 千円 ");
    ASSERT_TRUE(d.form.ok());
    EXPECT_EQ(d.s.g_lngGraphAttr.g_lngValueAxis, (std::array<std::int32_t, 4>{12, 14, 0, 3}));
    EXPECT_TRUE(d.sent().contains(QStringLiteral("\t12\t14\t0\t3\t 千円 \tV7\t")));

    // A number beyond 32 bits: the update fails, nothing is sent and the stored chart is read again.
    const std::size_t before = d.changes();
    const QString stored = d.s.g_strGraphInfo;
    // Three pending edits of different kinds: a name already written to the working chart, an axis
    // box still holding text, and a changed kind. A failed update must leave no trace of any of
    // them.
    d.form.editSeriesName(QStringLiteral("変更"));
    // Above 2147483647, so it cannot be held in 32 bits. The failure comes before the engine is
    // called, which is why the number of changes stays the same.
    c.TextSuuchiMax[0] = QStringLiteral("9999999999");
    d.form.clickShubetu(0);
    EXPECT_FALSE(d.form.ok());
    EXPECT_EQ(d.changes(), before);
    ASSERT_EQ(d.messages.shown.size(), 1u);
    EXPECT_EQ(d.messages.shown[0].text, QStringLiteral("グラフ情報の更新に失敗しました。"));
    EXPECT_EQ(d.s.g_strGraphInfo, stored);
    EXPECT_EQ(d.s.g_lngBigFixed, 1);
    EXPECT_TRUE(d.s.g_strFieldName.isEmpty());
    EXPECT_EQ(d.s.g_lngGraphAttr.g_strSeriesName[0], QStringLiteral("売上"));
}

TEST(GraphForm, ARefusedChangeIsReportedAndTheObjectStays) {
    Dialog d;
    d.store(barChart(), 1);
    ASSERT_TRUE(d.form.load());
    const QString stored = d.s.g_strGraphInfo;
    d.form.editItemName(QStringLiteral("4月"));
    // This time the string is valid and the engine itself says no, so one change is counted. The
    // item name must still go back to the stored one, and no redraw may follow.
    d.engine.scriptResult("zevBigChangeInfo2", -1);
    EXPECT_FALSE(d.form.ok());
    EXPECT_EQ(d.changes(), 1u);
    ASSERT_EQ(d.messages.shown.size(), 1u);
    EXPECT_EQ(d.messages.shown[0].text, QStringLiteral("グラフ情報の更新に失敗しました。"));
    EXPECT_EQ(d.s.g_strGraphInfo, stored);
    EXPECT_EQ(d.s.g_lngGraphAttr.g_strItemName[0], QStringLiteral("1月"));
    EXPECT_FALSE(d.log.calls.contains(QStringLiteral("RedrawCanvas()")));
}

TEST(GraphForm, CountChangesKeepEveryValueAtItsSeriesAndItem) {
    Dialog d;
    d.store(barChart(), 1);
    ASSERT_TRUE(d.form.load());
    // A reference to the vector inside the state, so each check below sees the result of the
    // latest count change.
    std::vector<std::int32_t>& values = d.s.g_lngGraphAttr.g_lngGraphData;
    // Two series of three become two of two: item 3 is taken out of each row, giving 1, 2 and 4,
    // 5. Cutting the flat array at its end would have moved series 2's values.
    d.form.changeItemCount(2);
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 2, 4, 5, 0}));
    // The returning column is filled with 0; the dropped 3 and 6 do not come back.
    d.form.changeItemCount(3);
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 2, 0, 4, 5, 0, 0}));
    // A new series is added as a whole row of zeros: 3 × 3 values and the spare make 10.
    d.form.changeSeriesCount(3);
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 2, 0, 4, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.s.g_lngGraphAttr.g_strSeriesName.size(), 4u);
    d.form.changeSeriesCount(1);
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 2, 0, 0}));
    // No items: one value per series, the number bar off, the item controls keep the last item
    // shown without editing it.
    d.form.changeItemNo(2);
    d.form.changeItemCount(0);
    // Series 1 keeps the value of its first item as its own, followed by the spare.
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 0}));
    EXPECT_FALSE(d.form.controls().HScrollKoumokuNoEnabled);
    EXPECT_EQ(d.form.controls().TextKoumokuName, QStringLiteral("2月"));
    d.form.editItemName(QStringLiteral("x"));
    EXPECT_EQ(d.s.g_lngGraphAttr.g_strItemName, std::vector<QString>{QStringLiteral("1月")});
    ASSERT_TRUE(d.form.ok());
    // The item count 0, then the one value of the remaining series.
    EXPECT_TRUE(d.sent().endsWith(QStringLiteral("\t0\t1\t"))) << d.sent().toStdString();
}

TEST(GraphForm, SeriesAndItemEditsGoToTheShownElement) {
    Dialog d;
    d.store(barChart(), 1);
    ASSERT_TRUE(d.form.load());
    d.form.changeSeriesNo(2);
    d.form.editSeriesName(QStringLiteral("利益"));
    // The first argument picks which of the two series colours is set: 1 means the second, and 8
    // is the colour index.
    d.form.clickSeriesColor(1, 8);
    d.form.clickSeriesFill(6);
    d.form.clickSeriesLine(4);
    d.form.clickSeriesPoint(0);
    // Item numbers start at 1 too, so this edit lands in element 2.
    d.form.changeItemNo(3);
    d.form.clickItemColor(10);
    const GraphAttributes& a = d.s.g_lngGraphAttr;
    EXPECT_EQ(a.g_strSeriesName[1], QStringLiteral("利益"));
    EXPECT_EQ(a.g_lngSeriesColor2[1], 8);
    EXPECT_EQ(a.g_lngSeriesFill[1], 6);
    EXPECT_EQ(a.g_lngSeriesLine[1], 4);
    EXPECT_EQ(a.g_lngSeriesPoint[1], 0);
    EXPECT_EQ(a.g_lngItemColor[2], 10);
    EXPECT_EQ(a.g_strSeriesName[0], QStringLiteral("売上"));
    // Back on series 1 its own values are shown.
    d.form.changeSeriesNo(1);
    EXPECT_EQ(d.form.controls().ListKeiretuPoint, 5);
    ASSERT_TRUE(d.form.ok());
    // The 2 after the name is series 2's first colour from barChart(), untouched by the edits; the
    // 8 is the new second colour.
    EXPECT_TRUE(d.sent().contains(QStringLiteral("\t利益\t2\t8\t0\t6\t4\t0\t")));
}

TEST(GraphForm, TheThreeDColourControlsFollowTheTypeAndTypesEightToTenAreKept) {
    for (std::int32_t type = kGraphFirstType; type <= kGraphLastType; ++type) {
        Dialog d;
        GraphAttributes a = barChart();
        a.g_lngGraphType = type;
        // Three pairs and the spare. The values are given to all types so that the scatter pass
        // has points to write.
        a.g_dblScatterData.assign(7, 1.0);
        a.g_lngScatterCount = 3;
        d.store(a, 1);
        ASSERT_TRUE(d.form.load()) << type;
        EXPECT_EQ(d.form.controls().colors3DEnabled, type == 8 || type == 9) << type;
        EXPECT_EQ(d.form.controls().scatterFramesShown, type == kGraphScatter) << type;
        ASSERT_TRUE(d.form.ok()) << type;
        EXPECT_EQ(d.s.g_lngGraphAttr.g_lngGraphType, type);
        EXPECT_EQ(d.sent(), d.s.g_strGraphInfo);
        // Section 0 is the field name, so the type is section 1.
        EXPECT_EQ(d.sent().section(u'\t', 1, 1), QString::number(type));
    }
}

TEST(GraphForm, TheFillDialogEditsTheWorkingTablesWhichOnlyOkAndApplyStore) {
    Dialog d;
    GraphAttributes a = barChart();
    a.g_lngGraphType = kGraphVerticalBar3D;
    a.g_lngFloorFill[0] = 3;
    d.store(a, 1);
    ASSERT_TRUE(d.form.load());
    // The table is chosen by the target, so click3DColor() has to set the target before it opens
    // the dialog.
    d.fillDialog = [&d] {
        auto& table = d.s.g_intGraphFillTarget == 0 ? d.s.g_lngGraphWallFill : d.s.g_lngGraphFloorFill;
        // Eleven entries; the last five are read back by the sample as colour count 2, shade 1,
        // first colour 255, second colour 65280 and variant 3.
        table = {101, 0, 0, 0, 0, 0, 2, 1, 255, 65280, 3};
    };
    d.form.click3DColor(0);
    EXPECT_EQ(d.s.g_intGraphFillTarget, 0);
    // load() drew both samples; choosing a wall fill redraws the wall's alone.
    EXPECT_EQ(d.samples, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(d.s.g_lngGraphWallFill[0], 101);
    EXPECT_EQ(d.s.g_lngGraphAttr.g_lngWallFill[0], 0);  // the saved table waits for OK
    const GraphFillSample sample = GraphFillSampleOf(d.s.g_lngGraphWallFill);
    EXPECT_TRUE(sample.drawn());
    EXPECT_EQ(sample.colorCount, 2);
    EXPECT_EQ(sample.color1, 255);
    EXPECT_EQ(sample.color2, 65280);
    EXPECT_EQ(sample.shade, 1);
    EXPECT_EQ(sample.variant, 3);
    EXPECT_FALSE(GraphFillSampleOf({}).drawn());

    // ｷｬﾝｾﾙ keeps the saved tables.
    d.form.cancel();
    EXPECT_EQ(d.s.g_lngGraphAttr.g_lngWallFill[0], 0);
    EXPECT_EQ(d.changes(), 0u);
    // Opened again, chosen again, and applied: the saved table and the string carry it.
    ASSERT_TRUE(d.form.load());
    // Chosen again because load() starts the working tables afresh from the stored ones.
    d.form.click3DColor(0);
    ASSERT_TRUE(d.form.apply());
    EXPECT_EQ(d.s.g_lngGraphAttr.g_lngWallFill[0], 101);
    EXPECT_EQ(d.s.g_lngGraphAttr.g_lngFloorFill[0], 3);
    // The eleven wall entries follow the V7 mark and one more field. The 3 after them is the first
    // floor entry, which shows that the floor table was not overwritten.
    EXPECT_TRUE(d.sent().contains(QStringLiteral("\tV7\t0\t101\t0\t0\t0\t0\t0\t2\t1\t255\t65280\t3\t3\t")))
        << d.sent().toStdString();
}

TEST(GraphForm, CancelLeavesTheChartAsItWasStored) {
    Dialog d;
    d.store(barChart(), 1);
    ASSERT_TRUE(d.form.load());
    // A copy, not a reference, since the edits below change the attributes in place.
    const GraphAttributes loaded = d.s.g_lngGraphAttr;
    d.form.changeSeriesCount(5);
    d.form.editSeriesName(QStringLiteral("x"));
    d.form.changeItemCount(0);
    d.form.cancel();
    // Writing the attributes out again compares the whole chart with the stored string, including
    // fields the test does not name.
    EXPECT_EQ(GraphInfoToString(d.s.g_lngGraphAttr, {QString(), 1, QString()}), d.s.g_strGraphInfo);
    EXPECT_EQ(d.s.g_lngGraphAttr.g_lngSeriesCount, loaded.g_lngSeriesCount);
    EXPECT_EQ(d.changes(), 0u);
    EXPECT_TRUE(d.log.calls.isEmpty());
    d.form.help();
    EXPECT_EQ(d.help.topics, std::vector<QString>{QStringLiteral("グラフプロパティの設定.htm")});
}

// ---- Data grid ----

TEST(GraphData, AScatterChartHasARowPerPairAndTheColumnsXAndY) {
    Dialog d;
    GraphAttributes a = barChart();
    a.g_lngGraphType = kGraphScatter;
    a.g_lngScatterCount = 3;
    // X and Y alternate: the pairs are (1.5, 2), (3, 4) and (5, 6.25).
    a.g_dblScatterData = {1.5, 2, 3, 4, 5, 6.25};
    d.store(a, 1);
    ASSERT_TRUE(d.form.load());
    GraphDataGrid g = d.form.setUpData();
    EXPECT_TRUE(g.scatter);
    EXPECT_EQ(g.rowHeadings, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(g.columnHeadings, (QStringList{"X", "Y"}));
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("1.5"));
    EXPECT_EQ(g.cell(3, 2), QStringLiteral("6.25"));
    g.cell(1, 1) = QStringLiteral("2.5");
    // Row 2, column 2 is element (2 - 1) × 2 + 1 = 3 of the flat array.
    g.cell(2, 2) = QStringLiteral("1e3");
    ASSERT_TRUE(d.form.storeData(g));
    EXPECT_EQ(d.s.g_lngGraphAttr.g_dblScatterData[0], 2.5);
    EXPECT_EQ(d.s.g_lngGraphAttr.g_dblScatterData[3], 1000.0);
    // The string carries scatter values as thousandths after the pair count: 2.5 is written as
    // 2500, 1000 as 1000000 and 6.25 as 6250.
    EXPECT_TRUE(d.sent().endsWith(QStringLiteral("\t3\t2500\t2000\t3000\t1000000\t5000\t6250\t"))) << d.sent().toStdString();
    // The point count bar sizes the next grid.
    d.form.changeScatterCount(4);
    EXPECT_EQ(d.form.setUpData().rows, 4);
}

TEST(GraphData, SeriesAreRowsAndItemsColumnsReadByTheirLeadingNumber) {
    Dialog d;
    d.store(barChart(), 1);
    ASSERT_TRUE(d.form.load());
    GraphDataGrid g = d.form.setUpData();
    EXPECT_FALSE(g.scatter);
    EXPECT_EQ(g.rowHeadings, (QStringList{QStringLiteral("売上"), QStringLiteral("原価")}));
    EXPECT_EQ(g.columnHeadings, (QStringList{QStringLiteral("1月"), QStringLiteral("2月"), QStringLiteral("3月")}));
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("4"));  // series 2, item 1 is element 3

    // Entered row by row. Reading stops at the first character that cannot continue the number, so
    // "1,000" gives 1 and "12abc" gives 12; an empty cell gives 0, and 2.5 and 3.5 round to the
    // even 2 and 4.
    const char* typed[] = {"1e3", "12abc", "1,000", "", "2.5", "3.5"};
    for (int k = 0; k < 6; ++k) g.cells[static_cast<std::size_t>(k)] = QString::fromUtf8(typed[k]);
    ASSERT_TRUE(d.form.storeData(g));
    EXPECT_EQ(d.s.g_lngGraphAttr.g_lngGraphData, (std::vector<std::int32_t>{1000, 12, 1, 0, 2, 4, 0}));
    // In memory the values run series after series, but the string runs item after item: 1000 and
    // 0 for item 1, 12 and 2 for item 2, 1 and 4 for item 3.
    EXPECT_TRUE(d.sent().endsWith(QStringLiteral("\t1000\t0\t12\t2\t1\t4\t")));
    // A value beyond 32 bits keeps the old one.
    g.cells[0] = QStringLiteral("3000000000");
    // Unlike an axis box out of range, a bad cell does not fail the update: the store succeeds and
    // sends a second change.
    ASSERT_TRUE(d.form.storeData(g));
    EXPECT_EQ(d.s.g_lngGraphAttr.g_lngGraphData[0], 1000);
    // The chart dialog stays usable: its own values went with the update.
    EXPECT_EQ(d.changes(), 2u);
    EXPECT_TRUE(d.form.controls().CommandDataEnabled);
}

TEST(GraphData, WithoutItemsEachSeriesHasOneColumn) {
    Dialog d;
    GraphAttributes a = barChart();
    a.g_lngItemCount = 0;
    ResizeGraphItems(a);
    // One value per series plus the spare, since there are no items to multiply by.
    a.g_lngGraphData = {7, 8, 0};
    d.store(a, 1);
    ASSERT_TRUE(d.form.load());
    GraphDataGrid g = d.form.setUpData();
    EXPECT_EQ(g.columns, 1);
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("8"));  // series 2's own value
    g.cell(2, 1) = QStringLiteral("9");
    ASSERT_TRUE(d.form.storeData(g));
    // An item count of 0, then one value for each series: 7 as stored and 9 as edited.
    EXPECT_TRUE(d.sent().endsWith(QStringLiteral("\t0\t7\t9\t")));
}

}  // namespace
