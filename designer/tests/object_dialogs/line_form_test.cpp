// The line and shape dialog model on fakes: one table over filling and applying in the edit states
// of every kind, the bars' panels, the rounded corners, stored values that a bar cannot show, the
// arrowheads of a selected line, help topics and the first-opening centring.
#include <gtest/gtest.h>

#include <functional>

#include "designer/core/object_dialogs/line_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Members are built in the order written, so log must come before panels, and s, panels and help
// before form, which is handed all three. The tests change s after the form exists and the form
// sees it, so both work on the same state.
struct LineFormFixture {
    DesignerState s;
    CallLog log;
    FakeSidePanelServices panels{log};
    RecordingHelp help;
    LineForm form{s, panels, help};
};

// One row of the table, its functions used in the order written around load() and ok(). A null
// function skips that step; the checks in LoadAndApplyTable itself still run for the row.
struct Case {
    const char* name;
    // Decides which tabs and frames are on and which attributes the form edits: at 145 it works on
    // gLineStyle, gLineWidth and gLineCap, at 152 or 165 on LStyle, Lwidth and LineCap.
    std::int32_t editState;
    std::function<void(DesignerState&)> stored;    // the current attributes before opening
    std::function<void(const LineFormControls&)> loaded;
    std::function<void(LineForm&)> edit;           // the user's actions before OK
    std::function<void(const DesignerState&)> applied;
    std::int32_t appliedWidth;                     // what reaches the attribute setter
};

// A width is one number: a plain value counts dots, while 65536 plus n means n hundredths of a
// millimetre, so 65561 is 65536 + 25, or 0.25 mm. Rows that store no width expect 1, the value a
// fresh state holds.
const Case kCases[] = {
    {"hundredths and no line, unchanged by OK", 0,
     [](DesignerState& s) { s.LStyle = 5; s.Lwidth = 65561; s.LineCap = 2; },
     [](const LineFormControls& c) {
         EXPECT_EQ(c.lineKind, 5);
         EXPECT_EQ(c.widthUnit, kWidthHundredths);
         EXPECT_EQ(c.widthBar[1], 25);
         EXPECT_EQ(c.widthLabel[1], QStringLiteral("0.25ﾐﾘ"));
         // Only the bar of the unit in use is enabled; clicking the other unit swaps the two.
         EXPECT_FALSE(c.widthBarEnabled[0]);
         EXPECT_TRUE(c.widthBarEnabled[1]);
         EXPECT_FALSE(c.capFrameEnabled);
         EXPECT_FALSE(c.joinFrameEnabled);
         // The ends tab stays on even though both of its frames are disabled here.
         EXPECT_TRUE(c.tabOn[kLineTabEnds]);
         EXPECT_FALSE(c.tabOn[kLineTabRound]);
     },
     nullptr,
     [](const DesignerState& s) {
         EXPECT_EQ(s.LStyle, 5);
         EXPECT_EQ(s.Lwidth, 65561);
         EXPECT_EQ(s.LineCap, 0);  // no cap frame with nothing selected
     },
     65561},
    {"switching to dots stores the dot bar", 152,
     [](DesignerState& s) { s.Lwidth = 65561; },
     nullptr,
     [](LineForm& f) {
         f.clickWidthUnit(kWidthDots);
         EXPECT_TRUE(f.controls().widthBarEnabled[0]);
         EXPECT_FALSE(f.controls().widthBarEnabled[1]);
         // The stored 0.25 mm is not converted to dots: the dot bar shows its own position, 1,
         // until it is moved.
         EXPECT_EQ(f.controls().widthLabel[0], QStringLiteral("1ﾄﾞｯﾄ"));
         f.changeWidthBar(kWidthDots, 7);
         EXPECT_EQ(f.controls().widthLabel[0], QStringLiteral("7ﾄﾞｯﾄ"));
     },
     [](const DesignerState& s) { EXPECT_EQ(s.Lwidth, 7); },
     7},
    {"a line reads and writes its own trio", 145,
     [](DesignerState& s) {
         // The two sets of attributes hold different values, so reading or writing the wrong set
         // shows up in the checks below.
         s.gLineStyle = 3; s.gLineWidth = 2; s.gLineCap = 2;
         s.LStyle = 1; s.Lwidth = 9; s.LineCap = 1; s.LineJoin = 2;
     },
     [](const LineFormControls& c) {
         EXPECT_EQ(c.lineKind, 3);
         EXPECT_EQ(c.widthUnit, kWidthDots);
         EXPECT_EQ(c.widthBar[0], 2);
         EXPECT_TRUE(c.capFrameEnabled);
         EXPECT_EQ(c.cap, 2);
         EXPECT_FALSE(c.joinFrameEnabled);
         EXPECT_TRUE(c.tabOn[kLineTabEnds]);
         EXPECT_FALSE(c.tabOn[kLineTabRound]);
     },
     [](LineForm& f) {
         f.clickLineKind(4);
         f.clickJoin(1);  // the join frame is off: refused
     },
     [](const DesignerState& s) {
         EXPECT_EQ(s.gLineStyle, 4);
         EXPECT_EQ(s.gLineCap, 2);
         EXPECT_EQ(s.gLineWidth, 2);
         // The other set must come through untouched. LineJoin still at 2 also shows that the
         // refused clickJoin(1) left nothing behind to be stored.
         EXPECT_EQ(s.LStyle, 1);
         EXPECT_EQ(s.Lwidth, 9);
         EXPECT_EQ(s.LineCap, 1);
         EXPECT_EQ(s.LineJoin, 2);
     },
     2},
    {"a circle has no ends tab, stores cap 0 and keeps the join", 165,
     [](DesignerState& s) { s.LineCap = 2; s.LineJoin = 2; s.Lwidth = 4; },
     [](const LineFormControls& c) {
         EXPECT_FALSE(c.tabOn[kLineTabEnds]);
         EXPECT_FALSE(c.capFrameEnabled);
         EXPECT_FALSE(c.joinFrameEnabled);
     },
     nullptr,
     [](const DesignerState& s) {
         // The two disabled frames are applied differently: the cap is overwritten with 0, while
         // the join is not written at all and keeps its 2.
         EXPECT_EQ(s.LineCap, 0);
         EXPECT_EQ(s.LineJoin, 2);
     },
     4},
    {"a polygon tool takes cap and join", 180,
     [](DesignerState& s) { s.LineCap = 7; s.LineJoin = 9; },
     [](const LineFormControls& c) {
         EXPECT_EQ(c.cap, 0);  // values no option carries choose the first
         EXPECT_EQ(c.join, 0);
     },
     [](LineForm& f) { f.clickCap(1); f.clickJoin(2); },
     [](const DesignerState& s) {
         EXPECT_EQ(s.LineCap, 1);
         EXPECT_EQ(s.LineJoin, 2);
     },
     1},
    {"several objects: the width goes out as code 4, the rest stays current", 210,
     [](DesignerState& s) { s.LStyle = 1; s.Lwidth = 3; },
     nullptr,
     [](LineForm& f) { f.clickLineKind(2); f.changeWidthBar(kWidthDots, 12); },
     [](const DesignerState& s) {
         // The new kind reaches the current attributes only; the call log checked for each row
         // holds a single attribute call, the one for the width.
         EXPECT_EQ(s.LStyle, 2);
         EXPECT_EQ(s.Lwidth, 12);
     },
     12},
    {"a radius of 250 opens on the bar at 25", 155,
     [](DesignerState& s) { s.RoundSize = 250; s.RoundPoint = 15; },
     [](const LineFormControls& c) {
         EXPECT_TRUE(c.tabOn[kLineTabRound]);
         EXPECT_EQ(c.roundOption, kRoundByBar);
         // RoundSize is in hundredths of a millimetre and the bar in tenths, so 250 / 10 = 25.
         // Applying multiplies by 10 again, which is why a radius between two tenths, such as 255
         // in the next row, comes back changed.
         EXPECT_EQ(c.roundBar, 25);
         EXPECT_TRUE(c.roundBarEnabled);
         EXPECT_EQ(c.roundLabel, QStringLiteral("2.5ﾐﾘ"));
     },
     nullptr,
     [](const DesignerState& s) { EXPECT_EQ(s.RoundSize, 250); },
     1},
    {"a radius of 255 rounds to the even tenth and is stored as 260", 150,
     [](DesignerState& s) { s.RoundSize = 255; },
     [](const LineFormControls& c) { EXPECT_EQ(c.roundBar, 26); },
     nullptr,
     [](const DesignerState& s) { EXPECT_EQ(s.RoundSize, 260); },
     1},
    {"3 mm sets the bar to 30 and disables it", 150,
     [](DesignerState& s) { s.RoundSize = 120; },
     nullptr,
     [](LineForm& f) {
         // The number of a fixed option is its radius in millimetres: option 3 puts the bar at 30
         // and is stored as 300.
         f.clickRoundOption(3);
         EXPECT_EQ(f.controls().roundBar, 30);
         EXPECT_FALSE(f.controls().roundBarEnabled);
         EXPECT_EQ(f.controls().roundLabel, QStringLiteral("3.0ﾐﾘ"));
         f.changeRoundBar(44);  // a disabled bar does not move
     },
     [](const DesignerState& s) { EXPECT_EQ(s.RoundSize, 300); },
     1},
    {"the fixed radii open on their options", 150,
     [](DesignerState& s) { s.RoundSize = 400; },
     [](const LineFormControls& c) {
         // 400 is exactly 4 mm, so the fixed option is chosen rather than the bar, which follows
         // to 40 but stays disabled until kRoundByBar is clicked.
         EXPECT_EQ(c.roundOption, 4);
         EXPECT_EQ(c.roundBar, 40);
         EXPECT_FALSE(c.roundBarEnabled);
     },
     [](LineForm& f) {
         f.clickRoundOption(kRoundByBar);
         f.changeRoundBar(7);
     },
     [](const DesignerState& s) { EXPECT_EQ(s.RoundSize, 70); },
     1},
    {"the corners: two blue, the centre button all, then none", 150,
     [](DesignerState& s) { s.RoundPoint = 5; },
     [](const LineFormControls& c) { EXPECT_EQ(c.cornerRounded, (std::array<bool, 4>{true, false, true, false})); },
     [](LineForm& f) {
         // With at least one corner off the button turns all four on; with all four on it clears
         // them.
         f.releaseRoundButton();
         EXPECT_EQ(f.controls().cornerRounded, (std::array<bool, 4>{true, true, true, true}));
         f.releaseRoundButton();
         EXPECT_EQ(f.controls().cornerRounded, (std::array<bool, 4>{}));
         // RoundPoint keeps corner i in bit i: the stored 5 is 1 + 4, corners 0 and 2, and corner
         // 1 alone is stored as 2.
         f.clickCorner(1);
     },
     [](const DesignerState& s) { EXPECT_EQ(s.RoundPoint, 2); },
     1},
    {"the round tab off leaves radius and corners", 170,
     [](DesignerState& s) { s.RoundSize = 330; s.RoundPoint = 9; },
     [](const LineFormControls& c) { EXPECT_FALSE(c.tabOn[kLineTabRound]); },
     [](LineForm& f) { f.clickRoundOption(1); f.releaseRoundButton(); },
     [](const DesignerState& s) {
         // The clicks made while the tab is off must not reach the state.
         EXPECT_EQ(s.RoundSize, 330);
         EXPECT_EQ(s.RoundPoint, 9);
     },
     1},
    {"a selected line keeps its arrowheads", 145,
     [](DesignerState& s) { s.g_lngArrowAttr = {2, 3, 4, 5}; s.gLineWidth = 3; },
     nullptr, nullptr,
     [](const DesignerState& s) { EXPECT_EQ(s.g_lngArrowAttr, (std::array<std::int32_t, 4>{2, 3, 4, 5})); },
     3},
    {"the line tool starts new lines without arrowheads", 140,
     [](DesignerState& s) { s.g_lngArrowAttr = {2, 3, 4, 5}; },
     nullptr, nullptr,
     [](const DesignerState& s) { EXPECT_EQ(s.g_lngArrowAttr, (std::array<std::int32_t, 4>{0, 1, 0, 1})); },
     1},
    {"a stored 150 dots survives an apply that did not touch the width", 152,
     [](DesignerState& s) { s.Lwidth = 150; },
     [](const LineFormControls& c) {
         EXPECT_EQ(c.widthUnit, kWidthDots);
         // The bar cannot stand at 150 and rests at 1, while the label tells the real width.
         // Storing the bar's position without a check that the user moved it would turn 150 into
         // 1.
         EXPECT_EQ(c.widthBar[0], 1);
         EXPECT_EQ(c.widthLabel[0], QStringLiteral("150ﾄﾞｯﾄ"));
     },
     [](LineForm& f) { f.clickLineKind(1); },
     [](const DesignerState& s) {
         EXPECT_EQ(s.Lwidth, 150);
         EXPECT_EQ(s.LStyle, 1);
     },
     150},
    {"an unshowable width gives way once the user moves its bar", 152,
     [](DesignerState& s) { s.Lwidth = 65536 + 2000; },
     [](const LineFormControls& c) { EXPECT_EQ(c.widthLabel[1], QStringLiteral("20.00ﾐﾘ")); },
     [](LineForm& f) { f.changeWidthBar(kWidthHundredths, 35); },
     [](const DesignerState& s) { EXPECT_EQ(s.Lwidth, 65571); },
     65571},
    {"a width of 0 and an unshowable radius are kept", 150,
     [](DesignerState& s) { s.Lwidth = 0; s.RoundSize = 2000; },
     [](const LineFormControls& c) {
         // 2000 matches no fixed option, so the bar's option is chosen although the bar cannot
         // reach 20 mm; the label carries the true value.
         EXPECT_EQ(c.roundOption, kRoundByBar);
         EXPECT_EQ(c.roundLabel, QStringLiteral("20.0ﾐﾘ"));
     },
     nullptr,
     [](const DesignerState& s) {
         EXPECT_EQ(s.Lwidth, 0);
         EXPECT_EQ(s.RoundSize, 2000);
     },
     0},
    {"a kind outside 0 to 5 chooses nothing and stores solid", 0,
     [](DesignerState& s) { s.LStyle = 9; s.Lwidth = 2; },
     [](const LineFormControls& c) { EXPECT_EQ(c.lineKind, -1); },
     nullptr,
     [](const DesignerState& s) { EXPECT_EQ(s.LStyle, 0); },
     2},
};

TEST(LineForm, LoadAndApplyTable) {
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        // A fresh fixture for each row keeps attributes and logged calls from leaking into the
        // next one.
        LineFormFixture f;
        // The edit state has to be set before load(), which works out the tabs and frames from it.
        f.s.g_lngEditState = k.editState;
        if (k.stored) k.stored(f.s);
        f.form.load();
        if (k.loaded) k.loaded(f.form.controls());
        EXPECT_FALSE(f.form.controls().tabOn[kLineTabArrows]);
        EXPECT_FALSE(f.form.controls().tabOn[kLineTabPanel]);
        if (k.edit) k.edit(f.form);
        f.form.ok();
        if (k.applied) k.applied(f.s);
        // OK marks the form as modified even in the rows where no value changed.
        EXPECT_EQ(f.s.g_lngModified, 1);
        // The whole log is compared, so the order counts and a call made during loading or editing
        // would fail the row.
        EXPECT_EQ(f.log.calls, (QStringList{QStringLiteral("ChangeSelectedAttributes(4, %1)").arg(k.appliedWidth),
                                            QStringLiteral("ShowDefaultProperties()")}));
    }
}

// update() writes the controls to the state without ending the dialog, so the edits after it are
// pending again.
TEST(LineForm, UpdateRebuildsThePanelAndLaterCancelKeepsIt) {
    LineFormFixture f;
    f.s.Lwidth = 2;
    f.form.load();
    f.form.changeWidthBar(kWidthDots, 9);
    f.form.update();
    EXPECT_EQ(f.log.calls.last(), QStringLiteral("g_subSetParamWindow()"));
    f.form.changeWidthBar(kWidthDots, 40);  // then ｷｬﾝｾﾙ: nothing more is written
    // Moving a bar changes only the controls; the state keeps the 9 written by update() until the
    // next update() or ok().
    EXPECT_EQ(f.s.Lwidth, 9);
}

TEST(LineForm, TabsAndHelpTopics) {
    LineFormFixture f;
    f.s.g_lngEditState = 150;
    f.s.g_intLineTab = 1;
    f.form.load();
    EXPECT_EQ(f.form.controls().selectedTab, kLineTabKind);
    // A tab that is off refuses the selection and returns false, leaving the selected tab as it
    // was.
    EXPECT_FALSE(f.form.selectTab(kLineTabArrows));
    EXPECT_TRUE(f.form.selectTab(kLineTabRound));
    f.form.help();
    EXPECT_TRUE(f.form.selectTab(kLineTabEnds));
    f.form.help();
    // help() opens the topic of the tab selected at that moment, so the two topics come in the
    // order of the selections, with none for the refused arrows tab.
    EXPECT_EQ(f.help.topics, (std::vector<QString>{QStringLiteral("図形プロパティの設定.htm#４．角丸めタブ"),
                                                   QStringLiteral("図形プロパティの設定.htm#２．線の端と接合部タブ")}));
    // Asked directly, the topic function also answers for the arrows tab, which cannot be selected
    // in this edit state.
    EXPECT_EQ(LineFormHelpTopic(kLineTabKind), QStringLiteral("図形プロパティの設定.htm"));
    EXPECT_EQ(LineFormHelpTopic(kLineTabArrows), QStringLiteral("図形プロパティの設定.htm#３．矢印タブ"));

    f.s.g_lngEditState = 142;
    f.form.load();
    EXPECT_FALSE(f.form.selectTab(kLineTabRound));
    // The ends tab was selected before this second load(), so the kind tab here shows both that
    // loading resets the selection and that the refused tab did not change it.
    EXPECT_EQ(f.form.controls().selectedTab, kLineTabKind);
}

// The state remembers which form names have been centred: the first request for a name returns
// true and a repeat false, and another form's name still has its own first time.
TEST(LineForm, CentresOnlyAtTheFirstOpeningOfARun) {
    DesignerState s;
    EXPECT_TRUE(TakeFirstCentring(s, kLineFormName));
    EXPECT_FALSE(TakeFirstCentring(s, kLineFormName));
    EXPECT_TRUE(TakeFirstCentring(s, QStringLiteral("barForm")));
}

}  // namespace
