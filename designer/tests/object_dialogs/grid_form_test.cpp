// The grid dialog model on fakes: loading a grid string into the controls, the rule-line lists, the
// apply with its checks and its engine call, and the column tab's width, split, count and
// placement rules.
#include <gtest/gtest.h>

#include <functional>

#include "designer/core/common/ansi_text.h"
#include "designer/core/formats/format_page.h"
#include "designer/core/object_dialogs/grid_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "python_cp932.h"

using namespace rpt::designer;

namespace {

// A grid of `widths.size()` columns; every column has the format "###" unless `formats` says
// otherwise (an empty entry leaves the column without one).
GridInfo makeGrid(const std::vector<std::int32_t>& widths, std::int32_t rows = 5,
                  const std::vector<QString>& formats = {}) {
    GridInfo g;
    g.g_strFieldName = QStringLiteral("明細");
    GridAttributes& a = g.g_lngGridAttr;
    a.ColCount = static_cast<std::int32_t>(widths.size());
    a.RowCount = rows;
    // The per-column lists need their size before the loop writes to them by index.
    a.resizeColumns(a.ColCount);
    a.ColWidth = widths;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        // `formats` may be shorter than `widths`; columns past its end get \"###\". An empty entry
        // within it is kept as empty, which is how a test makes a column without a format.
        a.ColFormat[k] = k < formats.size() ? formats[k] : QStringLiteral("###");
        // Sizes are tenths of a point: 100 is 10 points.
        a.ColFontSize[k] = 100;
        a.ColYokoBai[k] = 100;
        a.ColCharPitch[k] = 128;
        a.ColLinePitch[k] = 128;
    }
    return g;
}

// A dialog model on fakes. The constructor encodes the given grid into the state's string, but
// nothing is read until the test calls load(), so a test can still change `f.s` in between. After
// an apply, sent() and sentGrid() show what reached the engine, and `redrawn`, `log` and
// `messages` show the side effects.
struct Fixture {
    DesignerState s;
    CallLog log;
    FakeEngineApi engine;
    FakeSidePanelServices panels{log};
    RecordingMessages messages;
    RecordingHelp help;
    std::vector<std::array<std::int32_t, 4>> redrawn;  // the dirty rectangle at each redraw
    // `form` comes last because it holds references to the members above. The redraw callback
    // copies the dirty rectangle at that moment, so later changes to the state don't alter what
    // was recorded.
    GridForm form{s, {engine, panels, messages, help, [this] { redrawn.push_back(s.g_lngDirtyRect); },
                      [] { return QStringList{QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック")}; }}};

    // The box is left, top, width, height in twips. Its width should be the sum of the column
    // widths, as in the default with {1000, 2000}, unless the test wants the last column to be
    // given a different rest.
    explicit Fixture(GridInfo grid, GridBox box = {1000, 2000, 3000, 1200}) {
        s.g_lngSelX = box;
        // An arbitrary field number that must turn up again in the arguments of the engine call.
        s.g_lngFieldNo = 7;
        // The pitch is in hundredths of a twip: 56700 is 567 twips.
        s.g_lngGridPitchX = s.g_lngGridPitchY = 56700;  // 1 cm
        s.g_lngGridWidthIndex = {1, 1};
        s.g_strGridInfo = GridInfoToString(box, grid).value();
    }
    // The string the engine last received, decoded.
    QString sent() const {
        // Searches from the newest call backwards, as a test may apply more than once and other
        // engine calls may follow the change. Without any such call the result is an empty string.
        for (auto it = engine.calls().rbegin(); it != engine.calls().rend(); ++it)
            if (it->name == "zevGridChangeInfo2") return fromCp932(it->bytes.at(0));
        return {};
    }
    GridInfo sentGrid() const {
        GridInfo g;
        // Parsed with the state's present box, which after an apply is the applied one.
        EXPECT_EQ(StringToGridInfo(sent(), s.g_lngSelX, s.g_lngTextAttr, g), 0);
        return g;
    }
};

}  // namespace

TEST(GridForm, LoadingShowsTheCountsAndTheFirstColumn) {
    GridInfo g = makeGrid(std::vector<std::int32_t>(9, 300), 9);
    GridAttributes& a = g.g_lngGridAttr;
    // The stored values are in tenths: 90 shows as 9 points and -25 as -2.5 mm. The line feed is
    // also shown with its sign turned, so 15 reads -1.5 mm.
    a.ColFontSize[0] = 90;
    a.ColFontNo[0] = 1;
    a.ColOffsetX[0] = -25;
    a.ColLineFeed[0] = 15;
    a.ColName[0] = QStringLiteral("品名");
    g.g_strQueryText = QStringLiteral("SELECT * FROM t");
    Fixture f(g, {0, 0, 2700, 900});
    EXPECT_TRUE(f.form.load());
    EXPECT_FALSE(f.form.load()) << "only the first load of the run centres";
    const GridFormControls& c = f.form.controls();
    EXPECT_EQ(c.labelCols, QStringLiteral("9列"));
    EXPECT_EQ(c.labelRows, QStringLiteral("9行"));
    EXPECT_EQ(c.labelFontSize, QStringLiteral("9ﾎﾟｲﾝﾄ"));
    EXPECT_EQ(c.labelColNo, QStringLiteral("1列目"));
    EXPECT_EQ(c.labelOffsetX, QStringLiteral("-2.5ﾐﾘ"));
    EXPECT_EQ(c.labelLineFeed, QStringLiteral("改行幅の調整 -1.5ﾐﾘ"));
    // The font number indexes the list from the font service, so 1 is the second of the fixture's
    // two fonts.
    EXPECT_EQ(c.fontChoice, 1);
    EXPECT_EQ(c.colName, QStringLiteral("品名"));
    EXPECT_EQ(c.colNo.max, 9);
    // The large step is one grid pitch in twips: 56700 / 100 = 567.
    EXPECT_EQ(c.fieldWidth.largeStep, 567);
    EXPECT_EQ(c.colWidth.largeStep, 567);
    EXPECT_EQ(c.query, QStringLiteral("SELECT * FROM t"));
    EXPECT_TRUE(c.queryEnabled);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_TRUE(f.engine.calls().empty()) << "loading sends nothing";
}

TEST(GridForm, AnUnreadableStringShowsTheMessageAndTheDialogAsDesigned) {
    // The field after G holds 0, 51 or -3, or the string is empty; each must end in the same
    // message and the same fallback.
    for (const char* text : {"G\t0\t2\t", "G\t51\t2\t", "G\t-3\t2\t", ""}) {
        Fixture f(makeGrid({1000, 2000}));
        // Replaced after the fixture has encoded a good grid and before load() reads it.
        f.s.g_strGridInfo = QString::fromUtf8(text);
        f.form.load();
        ASSERT_EQ(f.messages.shown.size(), 1u) << text;
        EXPECT_EQ(f.messages.shown[0], (MessageRequest{QStringLiteral("ｸﾞﾘｯﾄﾞのﾌﾟﾛﾊﾟﾃｨが不正です。"),
                                                       QStringLiteral("グリッド"), MessageIcon::Critical,
                                                       MessageButtons::Ok}));
        EXPECT_EQ(f.form.controls().labelCols, QStringLiteral("1列")) << text;
        EXPECT_TRUE(f.form.controls().fontNames.isEmpty()) << text;
        // Applying what the dialog shows asks for the one column's format and sends nothing.
        EXPECT_FALSE(f.form.UpdateGridValue());
        // back() is used because the load has already left its own message in the list.
        EXPECT_EQ(f.messages.shown.back().text, QStringLiteral("1列目の編集子を設定して下さい。"));
        EXPECT_TRUE(f.engine.calls().empty());
    }
}

TEST(GridForm, RuleCodesMapToListPositionsAndBack) {
    // The list order isn't the numeric order of the codes: position 6 holds code 15 and position 8
    // code 16. Checking both directions over all positions shows that the two functions are
    // inverses.
    const std::int32_t codes[kGridRuleChoices] = {0, 1, 2, 3, 4, 5, 15, 6, 16, 7, 17, 8, 18, 9, 19, 10, 11, 12, 13, 14};
    for (int p = 0; p < kGridRuleChoices; ++p) {
        EXPECT_EQ(GridRuleCode(p), codes[p]) << p;
        EXPECT_EQ(GridRulePosition(codes[p]), p) << p;
    }
    EXPECT_EQ(GridRuleCaption(8), QStringLiteral("実線(0.3mm)"));
    // Positions and codes both run from 0 to 19, so 20 is the first value outside either; both
    // functions answer -1, which the controls use for no choice.
    EXPECT_EQ(GridRuleCode(20), -1);
    EXPECT_EQ(GridRulePosition(20), -1);
    EXPECT_EQ(Grid3dFrameCaption(0), QStringLiteral("約0.8mm"));
}

TEST(GridForm, RuleListsLoadAndApply) {
    struct Case {
        const char* name;
        // Bit 1 is rules on the data rows only and bit 2 is the 3-D frame, so 3 means both.
        std::int32_t lineMode;
        std::array<std::int32_t, 3> stored;
        std::array<int, 3> shown;  // chosen positions (3-D: the frame list's, then the two others)
        // Null means the grid is applied untouched, which checks that loading and storing alone
        // change nothing.
        std::function<void(GridForm&)> edit;
        std::int32_t appliedMode;
        std::array<std::int32_t, 3> applied;
    };
    // Without 3-D the record stores codes: 16 and 11 sit at positions 8 and 16, and choosing
    // position 9 stores 7. With 3-D it stores the positions themselves. A code outside the list
    // shows as -1 and goes back as it was until its list is used. Switching 3-D either way drops
    // the old choices, since a number means something else in the other mode. In the last case
    // position 7 isn't taken for the second list, which stays at 0.
    const Case cases[] = {
        {"codes select their positions", 1, {16, 11, 0}, {8, 16, 0}, nullptr, 1, {16, 11, 0}},
        {"3-D selects by position", 2, {3, 1, 0}, {3, 1, 0}, nullptr, 2, {3, 1, 0}},
        {"an unknown code shows no choice and is kept", 0, {20, 1, 99}, {-1, 1, -1}, nullptr, 0, {20, 1, 99}},
        {"choosing in the list replaces a kept code", 0, {20, 1, 20}, {-1, 1, -1},
         [](GridForm& f) { f.chooseRule(0, 9); }, 0, {7, 1, 20}},
        {"ticking 3-D without a choice stores 0, 0, 0", 1, {16, 11, 20}, {8, 16, -1},
         [](GridForm& f) { f.click3d(true); }, 3, {0, 0, 0}},
        {"unticking 3-D without a choice stores 0, 0, 0", 2, {5, 1, 1}, {5, 1, 1},
         [](GridForm& f) { f.click3d(false); }, 0, {0, 0, 0}},
        {"3-D choices store positions", 2, {0, 0, 0}, {0, 0, 0},
         [](GridForm& f) { f.chooseRule3d(5); f.chooseRule(2, 1); f.chooseRule(1, 7); }, 2, {5, 0, 1}},
    };
    for (const Case& k : cases) {
        GridInfo g = makeGrid({1000, 2000});
        g.g_lngGridAttr.LineMode = k.lineMode;
        g.g_lngGridAttr.RuleKind = k.stored;
        Fixture f(g);
        f.form.load();
        const GridFormControls& c = f.form.controls();
        const bool threeD = (k.lineMode & 2) != 0;
        EXPECT_EQ(c.threeD, threeD) << k.name;
        EXPECT_EQ(c.dataRowsOnly, (k.lineMode & 1) != 0) << k.name;
        // The first rule has a separate list for the 3-D frame; the other two rules use the same
        // controls in both modes.
        EXPECT_EQ(threeD ? c.rule3dChoice : c.ruleChoice[0], k.shown[0]) << k.name;
        EXPECT_EQ(c.ruleChoice[1], k.shown[1]) << k.name;
        EXPECT_EQ(c.ruleChoice[2], k.shown[2]) << k.name;
        if (k.edit) k.edit(f.form);
        ASSERT_TRUE(f.form.UpdateGridValue()) << k.name;
        const GridInfo sent = f.sentGrid();
        EXPECT_EQ(sent.g_lngGridAttr.LineMode, k.appliedMode) << k.name;
        EXPECT_EQ(sent.g_lngGridAttr.RuleKind, k.applied) << k.name;
    }
}

TEST(GridForm, ApplyStopsAtTheFirstColumnWithoutAFormat) {
    // Columns 1 and 3 have no format, but only column 1 may be reported: the check stops at the
    // first one it meets.
    Fixture f(makeGrid({1000, 1000, 1000}, 5, {QString(), QStringLiteral("###"), QString()}));
    f.form.load();
    EXPECT_FALSE(f.form.ok());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0], (MessageRequest{QStringLiteral("1列目の編集子を設定して下さい。"),
                                                   QStringLiteral("グリッド"), MessageIcon::Exclamation,
                                                   MessageButtons::Ok}));
    // The modified flag is already set when the check stops the apply; the engine, the canvas and
    // the panel are left alone.
    EXPECT_EQ(f.s.g_lngModified, 1);
    EXPECT_TRUE(f.engine.calls().empty());
    EXPECT_TRUE(f.redrawn.empty());
    EXPECT_FALSE(f.log.calls.contains(QStringLiteral("ShowDefaultProperties()")));
}

TEST(GridForm, ApplySendsTheStringItsLengthAndTheBoxAndRedrawsBothExtents) {
    GridInfo g = makeGrid({1000, 1000, 1000});
    g.g_lngGridAttr.ColName[1] = QStringLiteral("数量①");
    g.g_lngGridAttr.ColFormat[2] = QStringLiteral("#,##0円");
    Fixture f(g);
    // These text attributes and colours aren't edited in the dialog; they are taken from the state
    // and passed on in the same engine call.
    f.s.g_lngTextAttr.CharPitch = 130;
    f.s.g_lngTextAttr.FontSize = 105;
    f.s.g_lngTextAttr.YokoBai = 90;
    f.s.g_lngForeColor.ForeColor = 0x102030;
    f.s.g_lngForeColor.BackColor = 0xFFFFFF;
    f.form.load();
    f.form.changeRows(12);
    // The spaces around the query are trimmed on the way out, both in the sent string and in the
    // state.
    f.form.setQuery(QStringLiteral("  SELECT a FROM b  "));
    f.form.changeFieldWidth(4000);  // three columns of 1333, the last taking the rest
    f.form.changeFieldHeight(1500);
    f.form.clickDataRowsOnly(true);
    ASSERT_TRUE(f.form.UpdateGridValue());

    // A successful apply makes exactly one engine call; the grid is read back only when the change
    // is refused.
    ASSERT_EQ(f.engine.calls().size(), 1u);
    const auto& call = f.engine.calls()[0];
    EXPECT_EQ(call.name, "zevGridChangeInfo2");
    const QString sent = f.sent();
    EXPECT_EQ(sent, f.s.g_strGridInfo);
    // Encoding the dialog's record again with the applied box must give the very string that was
    // sent, so record, state and engine agree.
    GridInfo written = f.form.grid();
    EXPECT_EQ(GridInfoToString(f.s.g_lngSelX, written).value(), sent);
    // The length is the CP932 byte count (① and the full-width characters count two).
    const QByteArray reference = pythonCp932(sent);
    EXPECT_EQ(call.bytes.at(0), reference);
    EXPECT_EQ(f.s.g_lngTextLength, reference.size());
    // After the handle come the box, the byte length, the field number, character pitch, bold,
    // italic, a -1, font size, width ratio, and the fore and back colours.
    EXPECT_EQ(call.numbers, (std::vector<std::int32_t>{f.engine.handle(), 1000, 2000, 4000, 1500,
                                                       static_cast<std::int32_t>(reference.size()), 7, 130, f.s.g_lngTextAttr.FontBold,
                                                       f.s.g_lngTextAttr.FontItalic, -1,
                                                       105, 90, 0x102030, 0xFFFFFF}));
    const GridInfo back = f.sentGrid();
    EXPECT_EQ(back.g_lngGridAttr.RowCount, 12);
    EXPECT_EQ(back.g_lngGridAttr.LineMode, 1);
    EXPECT_EQ(back.g_lngGridAttr.ColWidth, (std::vector<std::int32_t>{1333, 1333, 1334}));
    EXPECT_EQ(back.g_strQueryText, QStringLiteral("SELECT a FROM b"));
    EXPECT_EQ(f.s.g_strQuery, QStringLiteral("SELECT a FROM b"));
    EXPECT_EQ(f.s.g_lngSelX, (GridBox{1000, 2000, 4000, 1500}));
    EXPECT_EQ(f.s.g_lngGridAttr.RowCount, 12);
    EXPECT_EQ(f.s.g_lngGridAttr.LineMode, 1);
    // One redraw over the old and the new extent.
    ASSERT_EQ(f.redrawn.size(), 1u);
    // The rectangle is left, top, width, height. The old box ends at 4000 by 3200 and the new one
    // at 5000 by 3500, so it must reach at least that far; the inequalities leave room for a
    // margin.
    const auto& dirty = f.redrawn[0];
    EXPECT_LE(dirty[0], 1000);
    EXPECT_LE(dirty[1], 2000);
    EXPECT_GE(dirty[0] + dirty[2], 5000);
    EXPECT_GE(dirty[1] + dirty[3], 3500);
    EXPECT_TRUE(f.log.calls.contains(QStringLiteral("ShowDefaultProperties()")));

    // 適用 refreshes the panel whatever the result.
    f.log.calls.clear();
    f.form.apply();
    EXPECT_TRUE(f.log.calls.contains(QStringLiteral("g_subSetParamWindow()")));
    f.form.help();
    EXPECT_EQ(f.help.topics, std::vector<QString>{QStringLiteral("グリッドフィールド.htm")});
}

TEST(GridForm, ARefusedChangeIsReportedAndTheGridReadAgain) {
    Fixture f(makeGrid({1000, 2000}));
    f.form.load();
    // The fake answers the next change with -1, the engine's refusal.
    f.engine.scriptResult("zevGridChangeInfo2", -1);
    EXPECT_FALSE(f.form.UpdateGridValue());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, QStringLiteral("グリッド情報の更新に失敗しました。"));
    EXPECT_EQ(f.messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(f.redrawn.size(), 1u) << "the canvas is redrawn all the same";
    std::vector<std::string> names;
    for (const auto& c : f.engine.calls()) names.push_back(c.name);
    // The order matters: the change is tried first, and the read that follows replaces what the
    // engine didn't accept with what it really holds.
    EXPECT_EQ(names, (std::vector<std::string>{"zevGridChangeInfo2", "zevGridGetInfo"}));
}

TEST(GridForm, ASectionFormEmptiesTheQuery) {
    GridInfo g = makeGrid({1000, 2000});
    g.g_strQueryText = QStringLiteral("SELECT x FROM y");
    Fixture f(g);
    // Set before load(), which then disables the query and clears the stored text. Text set later
    // through setQuery isn't sent either.
    f.s.g_lngStaticForm = 0;
    f.form.load();
    EXPECT_FALSE(f.form.controls().queryEnabled);
    EXPECT_TRUE(f.form.controls().query.isEmpty());
    f.form.setQuery(QStringLiteral("typed"));
    ASSERT_TRUE(f.form.UpdateGridValue());
    EXPECT_TRUE(f.sentGrid().g_strQueryText.isEmpty());
}

TEST(GridForm, StoredValuesTheControlsCannotTakeGoBackUnchanged) {
    GridInfo g = makeGrid({1000, 1000, 1000}, 250);
    // 105 and 95 can't be shown in whole points and 5000 is beyond the bar, so every column holds
    // a size that would change if showing it also wrote it back.
    g.g_lngGridAttr.ColFontSize = {105, 5000, 95};
    g.g_lngGridAttr.ColYokoBai = {100, 10, 100};
    g.g_lngGridAttr.ColPlace = {7, 0, 0};
    Fixture f(g, {0, 0, 40000, 600});
    f.form.load();
    const GridFormControls& c = f.form.controls();
    EXPECT_EQ(c.fontSize.value, 10);   // 10.5 points to the even 10
    EXPECT_EQ(c.rows.value, 1);        // 250 rows: the bar stays as designed
    EXPECT_EQ(c.fieldWidth.value, 1);  // 40000 twips: likewise
    f.form.changeColNo(2);             // a size and ratio the bars cannot take leave them
    EXPECT_EQ(c.fontSize.value, 10);
    EXPECT_EQ(c.yokobai.value, 100);
    f.form.changeColNo(3);
    EXPECT_EQ(c.fontSize.value, 10);   // 9.5 points to the even 10
    // Going back to column 1 makes sure that leaving and re-entering columns stores nothing, and
    // makes column 1 the one the font change further down applies to.
    f.form.changeColNo(1);
    ASSERT_TRUE(f.form.UpdateGridValue());
    GridInfo sent = f.sentGrid();
    EXPECT_EQ(sent.g_lngGridAttr.ColFontSize, (std::vector<std::int32_t>{105, 5000, 95}));
    EXPECT_EQ(sent.g_lngGridAttr.ColYokoBai, (std::vector<std::int32_t>{100, 10, 100}));
    EXPECT_EQ(sent.g_lngGridAttr.ColPlace, (std::vector<std::int32_t>{7, 0, 0}));
    EXPECT_EQ(sent.g_lngGridAttr.RowCount, 250);
    EXPECT_EQ(f.s.g_lngSelX[2], 40000);

    // Touched controls store what they show.
    f.form.changeFontSize(12);
    f.form.changeRows(3);
    ASSERT_TRUE(f.form.UpdateGridValue());
    sent = f.sentGrid();
    EXPECT_EQ(sent.g_lngGridAttr.ColFontSize[0], 120);
    EXPECT_EQ(sent.g_lngGridAttr.RowCount, 3);
}

// Each case is checked twice, after the edit and after the apply, because the apply gives the last
// column whatever the box has left over.
TEST(GridForm, ColumnWidthRules) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> widths;
        GridBox box;
        std::function<void(GridForm&)> edit;
        std::vector<std::int32_t> arrays;   // the record's widths after the edit
        std::vector<std::int32_t> applied;  // what the apply stores
    };
    // Shares are rounded to the nearest twip, halves to even: 2002 over four columns is 500.5, so
    // each gets 500 and the apply makes the last one 2002 - 1500 = 502. After 999 of 4000, the
    // other three share 3001 and get 1000 each, the last then 1001. Column 2 asking for 5000 gets
    // 3000 - 1000 = 2000, which leaves 0 for column 3. A used-up row still gives a column 1 twip,
    // so the rest can come out as 3000 - 3001 = -1.
    const Case cases[] = {
        {"column 1 widened: the following share the rest", {1000, 1000, 1000}, {0, 0, 3000, 600},
         [](GridForm& f) { f.changeColWidth(1500); }, {1500, 750, 750}, {1500, 750, 750}},
        {"a width beyond the room takes the room, the following keep theirs", {1000, 1000, 1000}, {0, 0, 3000, 600},
         [](GridForm& f) { f.changeColNo(2); f.changeColWidth(5000); }, {1000, 2000, 1000}, {1000, 2000, 0}},
        {"no room left: the following columns keep their widths", {1000, 1000, 1000}, {0, 0, 3000, 600},
         [](GridForm& f) { f.changeColWidth(3000); f.changeColNo(2); f.changeColWidth(100); }, {3000, 1, 1000},
         {3000, 1, -1}},
        {"the rest split to the nearest twip", {1000, 1000, 1000, 1000}, {0, 0, 4000, 600},
         [](GridForm& f) { f.changeColWidth(999); }, {999, 1000, 1000, 1000}, {999, 1000, 1000, 1001}},
        {"grown from 2 to 4: the last shares its width", {2000, 1000}, {0, 0, 3000, 600},
         [](GridForm& f) { f.changeCols(4); f.selectTab(kGridTabColumns); }, {2000, 333, 333, 333},
         {2000, 333, 333, 334}},
        {"shrunk from 4 to 2", {500, 600, 700, 1200}, {0, 0, 3000, 600},
         [](GridForm& f) { f.changeCols(2); f.selectTab(kGridTabColumns); }, {500, 600}, {500, 2500}},
        {"a pending count is brought in at apply", {500, 600, 700, 1200}, {0, 0, 3000, 600},
         [](GridForm& f) { f.changeCols(2); }, {500, 600, 700, 1200}, {500, 2500}},
        {"the field width splits equally", {500, 600, 700, 1200}, {0, 0, 3000, 600},
         [](GridForm& f) { f.changeFieldWidth(2002); }, {500, 500, 500, 500}, {500, 500, 500, 502}},
        {"a split with a count pending brings the count in first", {1000, 2000}, {0, 0, 3000, 600},
         [](GridForm& f) { f.changeCols(3); f.changeFieldWidth(3300); }, {1100, 1100, 1100}, {1100, 1100, 1100}},
        {"vertical writing splits the height; the width then moves none", {500, 600, 700, 1200}, {0, 0, 3000, 2000},
         [](GridForm& f) { f.clickVertical(true); f.changeFieldWidth(9000); }, {500, 500, 500, 500},
         {500, 500, 500, 500}},
    };
    // The canvas takes the stored direction for its border drags.
    {
        Fixture f(makeGrid({1000, 1000}));
        f.form.load();
        f.form.clickVertical(true);
        // The tick changes only the dialog's record; the state's copy follows at the apply.
        EXPECT_EQ(f.s.g_lngGridAttr.Vertical, 0) << "not before the apply";
        ASSERT_TRUE(f.form.UpdateGridValue());
        EXPECT_EQ(f.s.g_lngGridAttr.Vertical, 1);
    }
    for (const Case& k : cases) {
        Fixture f(makeGrid(k.widths), k.box);
        f.form.load();
        k.edit(f.form);
        // Read before the apply, which brings in a pending count and may rewrite the last width.
        EXPECT_EQ(f.form.grid().g_lngGridAttr.ColWidth, k.arrays) << k.name;
        ASSERT_TRUE(f.form.UpdateGridValue()) << k.name;
        EXPECT_EQ(f.sentGrid().g_lngGridAttr.ColWidth, k.applied) << k.name;
    }
}

TEST(GridForm, TheColumnTabShowsOneColumnAndDisablesTheLastWidth) {
    GridInfo g = makeGrid({1000, 1000, 1000}, 5, {QStringLiteral("###"), QStringLiteral("#,##0"), QStringLiteral("X")});
    // Place 1 is multi-line, which has no vertical place and so disables that list; 3 and 4 are
    // the list's choices 1 and 2.
    g.g_lngGridAttr.ColPlace = {1, 3, 4};
    Fixture f(g, {0, 0, 3000, 600});
    RecordingBeep beep;
    FormatPage page(FormatVariant::kGridDialog, beep, nullptr);
    // The two callbacks join the format page and the dialog: text typed on the page goes into the
    // current column, and switching columns shows that column's text on the page. They must be set
    // before load(), which already shows column 1's format.
    page.storeColumnFormat = [&f](const QString& t) { f.form.setFormat(t); };
    f.form.showColumnFormat = [&page](const QString& t) { page.showFormat(t); };
    f.form.load();
    const GridFormControls& c = f.form.controls();
    EXPECT_TRUE(c.multiline);
    EXPECT_FALSE(c.verticalPlaceEnabled);
    EXPECT_TRUE(c.colWidth.enabled);
    EXPECT_EQ(page.formatText(), QStringLiteral("###"));

    f.form.changeColNo(3);
    EXPECT_EQ(c.labelColNo, QStringLiteral("3列目"));
    // The last column's width is the rest of the box, so it can't be set by hand.
    EXPECT_FALSE(c.colWidth.enabled);
    EXPECT_EQ(c.verticalPlace, 2);
    f.form.changeColWidth(10);  // the last column's bar does nothing
    EXPECT_EQ(f.form.grid().g_lngGridAttr.ColWidth[2], 1000);

    // A typed format the frame's controls cannot express survives switching columns.
    f.form.changeColNo(2);
    // Column 2 is current, so the text is stored there; going to column 1 and back then has to
    // fetch it from the record and not from the page's controls.
    page.formatTextChanged(QStringLiteral("#,##0円"));
    f.form.changeColNo(1);
    f.form.changeColNo(2);
    EXPECT_EQ(page.formatText(), QStringLiteral("#,##0円"));
    EXPECT_EQ(f.form.grid().g_lngGridAttr.ColFormat[1], QStringLiteral("#,##0円"));
}

TEST(GridForm, PlacementRule) {
    Fixture f(makeGrid({1000, 1000}));
    f.form.load();
    // Reads the stored code for column 1. The list's choices 0, 1 and 2 store 0, 3 and 4, while 1
    // is kept for multi-line.
    const auto place = [&f] { return f.form.grid().g_lngGridAttr.ColPlace[0]; };
    f.form.chooseVerticalPlace(1);
    EXPECT_EQ(place(), 3);
    f.form.chooseVerticalPlace(2);
    EXPECT_EQ(place(), 4);
    f.form.clickMultiline(true);
    EXPECT_EQ(place(), 1);
    EXPECT_FALSE(f.form.controls().verticalPlaceEnabled);
    f.form.chooseVerticalPlace(0);  // disabled: nothing
    EXPECT_EQ(place(), 1);
    // Unticking brings back the choice made before the tick: choice 2 is still in the list, so 4
    // is stored again.
    f.form.clickMultiline(false);
    EXPECT_EQ(place(), 4);
    f.form.chooseVerticalPlace(0);
    EXPECT_EQ(place(), 0);

    // Unticking with nothing chosen chooses 上詰め.
    GridInfo multi = makeGrid({1000, 1000});
    // A grid stored as multi-line loads with no vertical choice to return to, unlike the one
    // above.
    multi.g_lngGridAttr.ColPlace[0] = 1;
    Fixture m(multi);
    m.form.load();
    EXPECT_EQ(m.form.controls().verticalPlace, -1);
    m.form.clickMultiline(false);
    EXPECT_EQ(m.form.controls().verticalPlace, 0);
    EXPECT_EQ(m.form.grid().g_lngGridAttr.ColPlace[0], 0);
}

TEST(GridForm, WidthTexts) {
    struct Case {
        std::int32_t twips, index, pitch;
        const char* value;
        const char* unit;
    } cases[] = {
        {1440, 9, 14400, "10.00桁", "/10CPI単位"},
        {1440, 1, 56700, "25.40mm", ""},
        {567, 3, 56700, "10.00mm", ""},
        {1000, 9, 0, "17.64mm", ""},  // no pitch to count cells with
    };
    for (const auto& c : cases) {
        const GridWidthText t = GridLengthText(c.twips, c.index, c.pitch, QStringLiteral("桁"), QStringLiteral("CPI単位"));
        EXPECT_EQ(t.value, QString::fromUtf8(c.value)) << c.twips << " " << c.index;
        EXPECT_EQ(t.unit, QString::fromUtf8(c.unit)) << c.twips << " " << c.index;
    }
    EXPECT_EQ(GridLineFeedText(0), QStringLiteral("改行幅の調整 0ﾐﾘ"));
    EXPECT_EQ(GridLineFeedText(15), QStringLiteral("改行幅の調整 -1.5ﾐﾘ"));

    GridInfo g = makeGrid({1440, 1000});
    Fixture f(g, {0, 0, 2440, 600});
    // Set before load(), which builds the labels. With index 9 widths are counted in columns and
    // heights in lines, hence the LPI unit on the height.
    f.s.g_lngGridWidthIndex = {9, 9};
    f.s.g_lngGridPitchX = f.s.g_lngGridPitchY = 14400;
    f.form.load();
    EXPECT_EQ(f.form.controls().labelColWidth, QStringLiteral(" 列幅 10.00桁"));
    EXPECT_EQ(f.form.controls().labelFieldHeight.unit, QStringLiteral("/10LPI単位"));
}
