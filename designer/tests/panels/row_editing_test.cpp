// Editing through the property panel's rows on recording fakes: what each List and Bool choice
// writes and sends, an image's background mode stored through its info string, and the number rows
// with their pending marks, bounds and refusals.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "designer/core/panels/property_rows.h"
#include "designer/core/panels/row_editing.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "python_cp932.h"

using namespace rpt::designer;

namespace {

// Holds the text boxes' contents in a map, so commits can be tested without widgets. A row never
// written reads as empty text, like a box nobody has typed into.
class MapBoxes final : public NumberRowBoxes {
public:
    QString text(int row) const override {
        const auto it = texts.find(row);
        return it == texts.end() ? QString() : it->second;
    }
    void setText(int row, const QString& text) override { texts[row] = text; }
    std::map<int, QString> texts;
};

// The row functions run against recording fakes. Everything they send, including the toolbar
// switch, goes into one log, so the tests can check both what was called and in which order.
class RowEditing : public ::testing::Test {
protected:
    void SetUp() override {
        // These are the bounds that typed numbers are held to below. The height is 11000 in both
        // settings, the value to which too large a Top or section height is cut.
        s.g_lngDrawExtent = {16000, 11000};
        s.g_lngPaperAttr.DrawHeight = 11000;
    }
    // Built anew for each call from pointers to the fixture's members, so it holds no state of its
    // own between calls.
    RowEditServices services() {
        return {&fakes.panels, &engine, &fakes.canvas, nullptr, &messages,
                [this](bool on) { fakes.log.add("toolbarEdit", {on ? "on" : "off"}); }};
    }
    QStringList calls() const { return fakes.log.calls; }
    // Types into a number row and leaves it.
    void typeAndLeave(int row, const QString& text) {
        OpenNumberRow(s, services(), row);
        boxes.texts[row] = text;
        CommitNumberRow(s, services(), boxes, row);
    }
    // Redraws and refreshes share the log, so the tests that care only about attribute changes
    // filter for them.
    QStringList applied() const { return fakes.log.calls.filter(QStringLiteral("ChangeSelectedAttributes")); }

    DesignerState s;
    FakeNeighbours fakes;
    FakeEngineApi engine;
    RecordingMessages messages;
    MapBoxes boxes;
};

// Builds the log entry in the exact form in which the fake writes it.
QString change(int code, int value) { return QStringLiteral("ChangeSelectedAttributes(%1, %2)").arg(code).arg(value); }

}  // namespace

TEST_F(RowEditing, EachListAndBoolChoiceWritesItsGlobalAndSendsItsCode) {
    struct Case {
        std::int32_t state;
        RowKind kind;
        int row, entry;
        QString text;
        // Some of these return two fields at once, as tens and units, so one number shows that the
        // right field changed and the other did not.
        std::function<std::int32_t(const DesignerState&)> global;
        std::int32_t value;
        QString sent;  // empty: nothing applied
        std::vector<RowCaptionWrite> captions;
    };
    const auto italic = [](const DesignerState& d) { return d.g_lngTextAttr.FontItalic; };
    // Traced: 0.35 mm is stored as 65536 + 35 = 65571 and 10 mm as 66536. In state 142 a width of
    // 3 gives 3 * 10 + 1 = 31, since the line's own width changes and the shapes' width stays 1;
    // state 150 writes the shapes' style instead and gives 10. An entry outside the list, such as
    // 3 for the arc kind or -1 for a font, leaves the old value and sends nothing.
    const Case cases[] = {
        {190, RowKind::List, 0, 1, "ＭＳ ゴシック", [](const DesignerState& d) { return d.g_lngTextAttr.FontNo; }, 1, change(23, 1), {}},
        {195, RowKind::List, 1, 3, "10.5", [](const DesignerState& d) { return d.g_lngTextAttr.FontSize; }, 105, change(26, 105), {}},
        {195, RowKind::List, 2, 2, "200", [](const DesignerState& d) { return d.g_lngTextAttr.YokoBai; }, 200, change(22, 200), {}},
        {195, RowKind::List, 3, 2, "中央揃え", [](const DesignerState& d) { return d.g_lngTextAttr.TextPlace; }, 2, change(21, 2), {}},
        {155, RowKind::List, 4, 1, "上書", [](const DesignerState& d) { return d.BackMode; }, 2, change(8, 2), {}},
        {155, RowKind::List, 4, 0, "透過", [](const DesignerState& d) { return d.BackMode; }, 1, change(8, 1), {}},
        // The line rows write a line's own pair in states 140..149, the shapes' pair otherwise.
        {150, RowKind::List, 5, 1, "破線", [](const DesignerState& d) { return d.LStyle * 10 + d.gLineStyle; }, 10, change(5, 1), {{5, "破線"}}},
        {145, RowKind::List, 5, 1, "破線", [](const DesignerState& d) { return d.LStyle * 10 + d.gLineStyle; }, 1, change(5, 1), {{5, "破線"}}},
        {0, RowKind::List, 5, 5, "なし", [](const DesignerState& d) { return d.LStyle; }, 5, change(5, 5), {{5, "なし"}}},
        {0, RowKind::List, 5, 0, "実線", [](const DesignerState& d) { return d.LStyle; }, 0, change(5, 0), {{5, "実線"}}},
        {155, RowKind::List, 7, 6, "0.35", [](const DesignerState& d) { return d.Lwidth; }, 65571, change(4, 65571), {{7, "0.35"}, {6, ""}}},
        {155, RowKind::List, 7, 199, "10", [](const DesignerState& d) { return d.Lwidth; }, 66536, change(4, 66536), {{7, "10"}, {6, ""}}},
        {155, RowKind::List, 6, 2, "3", [](const DesignerState& d) { return d.Lwidth; }, 3, change(4, 3), {{6, "3"}, {7, ""}}},
        {142, RowKind::List, 6, 2, "3", [](const DesignerState& d) { return d.gLineWidth * 10 + d.Lwidth; }, 31, change(4, 3), {{6, "3"}, {7, ""}}},
        {175, RowKind::List, 8, 2, "弓", [](const DesignerState& d) { return d.ArcMode; }, 3, change(10, 3), {}},
        {175, RowKind::List, 8, 3, "", [](const DesignerState& d) { return d.ArcMode; }, 1, "", {}},
        {185, RowKind::List, 9, 0, "ベジェ", [](const DesignerState& d) { return d.g_lngPolygonKind; }, 0, change(12, 0), {}},
        {185, RowKind::List, 10, 0, "オープン", [](const DesignerState& d) { return d.g_lngPolygonClosed; }, 0, change(13, 0), {}},
        {185, RowKind::List, 10, 2, "", [](const DesignerState& d) { return d.g_lngPolygonClosed; }, 1, "", {}},
        {195, RowKind::Bool, 0, 0, "True", italic, 1, change(30, 1), {}},
        {195, RowKind::Bool, 1, 0, "True", [](const DesignerState& d) { return d.g_lngTextAttr.FontBold; }, 1, change(29, 1), {}},
        {205, RowKind::Bool, 2, 0, "True", [](const DesignerState& d) { return static_cast<std::int32_t>(d.g_strKeywordFlag.toInt()); }, 1, change(58, 1), {}},
        {195, RowKind::List, 0, -1, "", [](const DesignerState& d) { return d.g_lngTextAttr.FontNo; }, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("state %1 row %2 entry %3").arg(c.state).arg(c.row).arg(c.entry).toStdString());
        DesignerState fresh;
        // A fresh state for each case, so a value left by the case before cannot pass for this
        // one's result.
        s = fresh;
        fakes.log.calls.clear();
        s.g_lngEditState = c.state;
        std::vector<RowCaptionWrite> captions;
        if (c.kind == RowKind::List)
            captions = CommitListRow(s, services(), c.row, c.entry, c.text);
        else
            CommitBoolRow(s, services(), c.row, c.entry);
        EXPECT_EQ(c.global(s), c.value);
        EXPECT_EQ(applied(), c.sent.isEmpty() ? QStringList{} : QStringList{c.sent});
        // The returned captions are for the caller to write into the cells. Choosing a width in
        // one unit also blanks the other unit's cell, hence two entries for List 6 and List 7.
        EXPECT_EQ(captions, c.captions);
    }
}

TEST_F(RowEditing, ReadOnlyFormsAndTheRefreshsOwnSelectionsChangeNothing) {
    s.g_lngEditState = 155;
    // The first half runs on a read-only form, the second with only the suppress mark set. The
    // checks at the end cover both, since neither may leave a trace.
    s.g_lngReadOnly = 1;
    EXPECT_TRUE(CommitListRow(s, services(), 5, 1, QStringLiteral("破線")).empty());
    CommitBoolRow(s, services(), 0, 0);
    ToggleBoolRow(s, services(), 1);
    typeAndLeave(0, QStringLiteral("500"));
    s.g_lngReadOnly = 0;
    s.g_intToolSuppress = -1;
    CommitListRow(s, services(), 5, 1, QStringLiteral("破線"));
    ToggleBoolRow(s, services(), 0);
    EXPECT_EQ(s.LStyle, 0);
    EXPECT_EQ(s.g_lngTextAttr.FontItalic, 0);
    EXPECT_EQ(s.g_lngTextAttr.FontBold, 0);
    EXPECT_EQ(s.g_lngSelX[0], 0);
    // The whole log is compared, not only the attribute changes, so even a toolbar switch or a
    // redraw would fail here.
    EXPECT_EQ(calls(), QStringList{});
}

TEST_F(RowEditing, ATogglesFlipsTheFlagAppliesItAndRefreshesThePanel) {
    s.g_lngEditState = 195;
    s.g_lngTextAttr.FontItalic = 1;
    ToggleBoolRow(s, services(), 0);
    EXPECT_EQ(s.g_lngTextAttr.FontItalic, 0);
    // The keyword flag is text, "0" or "1", unlike the other two flags, so its toggle has to turn
    // one string into the other.
    s.g_strKeywordFlag = QStringLiteral("0");
    ToggleBoolRow(s, services(), 2);
    EXPECT_EQ(s.g_strKeywordFlag, QStringLiteral("1"));
    // The change goes out before the refresh, so the panel is redrawn from a state that has
    // already been applied.
    EXPECT_EQ(calls(), (QStringList{change(30, 0), "g_subSetParamWindow()", change(58, 1), "g_subSetParamWindow()"}));
}

TEST_F(RowEditing, ASelectedImagesBackgroundModeIsStoredThroughItsInfoString) {
    s.g_lngEditState = 125;
    s.g_lngSelX = {100, 200, 3000, 2000};
    s.g_strFieldName = QStringLiteral("画像欄");
    // With fixed contents the info string ends with the image file, its outer blanks removed. The
    // query is filled in only to show that it is not used.
    s.g_lngBigFixed = 1;
    s.g_lngImageDpi = 0;
    s.g_strImageFile = QStringLiteral("  /forms/ロゴ.bmp ");
    s.g_strQuery = QStringLiteral("not this");
    s.g_lngFieldNo = 4;
    CommitListRow(s, services(), 4, 1, QStringLiteral("上書"));
    EXPECT_EQ(s.BackMode, 2);
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_EQ(applied(), QStringList{});  // not through code 8
    ASSERT_EQ(engine.calls().size(), 1u);
    const auto& call = engine.calls()[0];
    const QByteArray expected = pythonCp932(QStringLiteral("画像欄\t2\t0\t/forms/ロゴ.bmp"));
    EXPECT_EQ(call.name, "zevBigChangeInfo2");
    // After the leading 0 come the position and size, the fixed mark, the type 12, the length of
    // the info string and the field number. The length counts CP932 bytes, not characters: the
    // string has 21 characters but takes 26 bytes, as the five Japanese ones take two each.
    EXPECT_EQ(call.numbers, (std::vector<std::int32_t>{0, 100, 200, 3000, 2000, 1, 12, static_cast<std::int32_t>(expected.size()), 4}));
    EXPECT_EQ(call.bytes.at(0), expected);
    EXPECT_EQ(s.g_lngTextLength, expected.size());
    EXPECT_EQ(s.g_lngBigType, 12);

    // With the image tool and nothing selected only the current mode changes.
    s.g_lngEditState = 120;
    CommitListRow(s, services(), 4, 0, QStringLiteral("透過"));
    EXPECT_EQ(s.BackMode, 1);
    EXPECT_EQ(engine.calls().size(), 1u);
}

TEST_F(RowEditing, ARefusedImageStorePutsTheModeBackAndSaysSo) {
    s.g_lngEditState = 122;
    s.BackMode = 1;
    s.g_lngBigFixed = 0;
    s.g_strQuery = QStringLiteral("select pic");
    // The engine answers the store with -1. The mode then has to go back to 1, or the panel would
    // show a background the document does not have.
    engine.scriptResult("zevBigChangeInfo2", -1);
    CommitListRow(s, services(), 4, 1, QStringLiteral("上書"));
    EXPECT_EQ(s.BackMode, 1);
    EXPECT_TRUE(calls().contains(QStringLiteral("ShowObjectProperties(10)")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("イメージ情報の更新に失敗しました。"));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("TamberReportRev20"));
}

// Number rows ---------------------------------------------------------------------------------------

TEST_F(RowEditing, ATypedNumberIsAppliedOnceWithinTheDrawingArea) {
    struct Case {
        std::int32_t state;
        int row;
        QString typed;
        std::int32_t stored;
    };
    // Traced for a box: -20 in Top is raised to 0 and 99999 is cut to 11000. Halves round to the
    // even neighbour, so 120.5 gives 120 and 121.5 gives 122. Text is read up to the first
    // character that does not fit, so " 700mm" gives 700 and "abc" gives 0. States 25 and 145
    // accept negative sizes down to -11000, while a box's width of -300 becomes 0.
    const Case cases[] = {
        {155, 0, "500", 500},       {155, 1, "-20", 0},         {155, 1, "99999", 11000}, {155, 2, "120.5", 120},
        {155, 2, "121.5", 122},     {155, 0, "abc", 0},         {175, 6, " 700mm", 700},  {25, 3, "-300", -300},
        {25, 3, "-99999", -11000},  {145, 2, "-300", -300},     {145, 3, "-99999", -11000}, {155, 2, "-300", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("state %1 row %2 typed %3").arg(c.state).arg(c.row).arg(c.typed).toStdString());
        s.g_lngEditState = c.state;
        // The start value 10 differs from every expected result, so each case is a real change and
        // has to be applied.
        s.g_lngSelX = {10, 10, 10, 10};
        s.g_lngArcRelX2 = 10;
        fakes.log.calls.clear();
        typeAndLeave(c.row, c.typed);
        // Row 6 is read from g_lngArcRelX2 and not from g_lngSelX, which is why both are reset
        // above.
        EXPECT_EQ(NumberRowValue(s, c.row), c.stored);
        EXPECT_EQ(boxes.texts[c.row], QString::number(c.stored));
        // The number rows use the codes from 50 on, one for each row: Left is 50 and row 6 is 56.
        EXPECT_EQ(applied(), QStringList{change(50 + c.row, c.stored)});
        EXPECT_EQ(calls().filter("RedrawCanvas").size(), 1);
        // Leaving again without a change applies nothing.
        fakes.log.calls.clear();
        // The box now shows the stored value, so opening and leaving it again compares equal and
        // sends nothing.
        typeAndLeave(c.row, boxes.texts[c.row]);
        EXPECT_EQ(applied(), QStringList{});
    }
}

TEST_F(RowEditing, ANumberBeyond32BitsIsRefusedAndTheOldValueShown) {
    s.g_lngEditState = 155;
    s.g_lngSelX = {1440, 720, 2880, 1440};
    // An exponent is read as part of the number, so this is a million million and not 1.
    typeAndLeave(2, QStringLiteral("1e12"));
    EXPECT_EQ(s.g_lngSelX[2], 2880);
    EXPECT_EQ(boxes.texts[2], QStringLiteral("2880"));
    EXPECT_EQ(applied(), QStringList{});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("txtPropNum_LostFocus Error オーバーフローしました。"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
    // -1 in this array means that the row is settled and 0 that it is still pending. A refused
    // number settles the row too, so the message does not come back on the next commit.
    EXPECT_EQ(s.g_intPropNumPending[2], -1);

    // The pending commit refuses it alike.
    OpenNumberRow(s, services(), 0);
    boxes.texts[0] = QStringLiteral("-3000000000");
    // The pending commit still returns true after a refusal, having shown its message and kept the
    // old value.
    EXPECT_TRUE(g_blnfunCheckTxtProp(s, services(), boxes));
    EXPECT_EQ(s.g_lngSelX[0], 1440);
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(applied(), QStringList{});
}

TEST_F(RowEditing, APendingRowIsCommittedBeforeACommandAndNotAgainOnLeaving) {
    s.g_lngEditState = 155;
    OpenNumberRow(s, services(), 0);
    // The two marks run in opposite senses: g_intPropNumEditing is -1 while a row is open and 0
    // afterwards.
    EXPECT_EQ(s.g_intPropNumEditing, -1);
    boxes.texts[0] = QStringLiteral("800");
    EXPECT_TRUE(g_blnfunCheckTxtProp(s, services(), boxes));
    EXPECT_EQ(applied(), QStringList{change(50, 800)});
    // The row was settled by the pending commit, so leaving it sends no second change. It still
    // has to close the editing and switch the toolbar back on.
    CommitNumberRow(s, services(), boxes, 0);
    EXPECT_EQ(applied(), QStringList{change(50, 800)});
    EXPECT_EQ(s.g_intPropNumEditing, 0);
    EXPECT_EQ(calls().filter("toolbarEdit"), (QStringList{"toolbarEdit(off)", "toolbarEdit(on)"}));

    // The pending commit clamps like the leave: -20 in Top gives 0.
    fakes.log.calls.clear();
    OpenNumberRow(s, services(), 1);
    boxes.texts[1] = QStringLiteral("-20");
    // The start value is set to 50 because the clamped result is 0: with 0 already stored there
    // would be no change to send.
    s.g_lngSelX[1] = 50;
    g_blnfunCheckTxtProp(s, services(), boxes);
    EXPECT_EQ(applied(), QStringList{change(51, 0)});
}

TEST_F(RowEditing, AGroupCommitsOnlyOnLeavingAndSeveralObjectsKeepAnEmptyRowPending) {
    s.g_lngEditState = 15;
    OpenNumberRow(s, services(), 0);
    boxes.texts[0] = QStringLiteral("1440");
    // In state 15 the pending commit passes the row over and leaves it pending, so the typed
    // number is not lost and goes out on leaving.
    g_blnfunCheckTxtProp(s, services(), boxes);
    EXPECT_EQ(applied(), QStringList{});
    CommitNumberRow(s, services(), boxes, 0);
    EXPECT_EQ(applied(), QStringList{change(50, 1440)});

    fakes.log.calls.clear();
    s.g_lngEditState = 210;
    OpenNumberRow(s, services(), 0);
    // With several objects a blank row means no common value. Leaving it keeps the mark at 0
    // rather than storing 0 for all of them, and the pending commit then settles the row, again
    // without sending anything.
    boxes.texts[0] = QStringLiteral("  ");
    CommitNumberRow(s, services(), boxes, 0);
    EXPECT_EQ(s.g_intPropNumPending[0], 0);
    boxes.texts[0].clear();
    g_blnfunCheckTxtProp(s, services(), boxes);
    EXPECT_EQ(s.g_intPropNumPending[0], -1);
    EXPECT_EQ(applied(), QStringList{});
}

TEST_F(RowEditing, TheSectionHeightRowStoresTwipsWithinTheFormArea) {
    struct Case {
        QString typed;
        std::int32_t height;
        QString shown;
    };
    // Millimetres become twips at 1440 to 25.4 mm: 50.8 gives 2880. 2000 mm is far beyond the area
    // and is cut to 11000 twips, which reads back as 194.0, and a negative height becomes 0.
    const Case cases[] = {{"50.8", 2880, "50.8"}, {"2000", 11000, "194.0"}, {"-5", 0, "0.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        s.g_lngStaticForm = 0;
        // The page is 2 and the call below expects section 1, so the section number passed on is
        // one lower than the page.
        s.g_lngCurPage = 2;
        // The start height differs from all three results, so each case has to send the new
        // height.
        s.LabelSize1 = 1000;
        fakes.log.calls.clear();
        typeAndLeave(8, c.typed);
        EXPECT_EQ(s.LabelSize1, c.height);
        EXPECT_EQ(boxes.texts[8], c.shown);
        EXPECT_EQ(calls().filter("g_subSpltSetSectionHeight"),
                  QStringList{QStringLiteral("g_subSpltSetSectionHeight(1, %1)").arg(c.height)});
    }
    // Unchanged, the canvas is still redrawn.
    fakes.log.calls.clear();
    // The last case left the height at 0, so typing 0 is no change: no section call, but one
    // redraw all the same.
    typeAndLeave(8, QStringLiteral("0"));
    EXPECT_EQ(calls().filter("g_subSpltSetSectionHeight"), QStringList{});
    EXPECT_EQ(calls().filter("RedrawCanvas").size(), 1);
}
