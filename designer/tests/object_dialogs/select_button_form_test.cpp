// The select-button dialog model on fakes: loading the codes, the "_1" rule of the maximum, the
// apply's messages in order, creation once and change afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "designer/core/object_dialogs/select_button_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// The form holds references to the other members and lambdas that capture this, so it is declared
// last and the fixture must not be copied. Likewise log stands before panels, which is built on
// it.
struct SelectButtonFormFixture {
    DesignerState s;
    CallLog log;
    FakeEngineApi engine;
    FakeSidePanelServices panels{log};
    RecordingMessages messages;
    RecordingHelp help;
    int redraws = 0;
    QStringList namesMade, namesAdded;
    SelectButtonForm form{s, {engine, panels, messages, help, [this] { ++redraws; },
                              [this](std::int32_t code) {
                                  // The name's number is the count of requests so far, so a name
                                  // tells which request produced it: the second one gives CHK2.
                                  namesMade << QString::number(code);
                                  return QStringLiteral("CHK%1").arg(namesMade.size());
                              },
                              [this](const QString& name) { namesAdded << name; }}};

    // The constructor already loads the form, so a test passes in whatever the form should read.
    // State 205 stands for an existing button here and 201 for one still to be created.
    SelectButtonFormFixture(std::int32_t editState, const QString& name, SelectButtonAttributes attributes) {
        s.g_lngEditState = editState;
        s.g_intFieldKind = 2;
        s.g_strFieldName = name;
        s.g_lngSelectButtonAttr = attributes;
        s.g_lngSelX = {500, 500, 400, 400};
        engine.nextFieldNumber = 4;
        form.load();
    }
    std::vector<std::string> calls() const { return engine.callNames(); }
};

// In order: horizontal position, vertical position, style, size, line width, maximum. The set is
// complete despite line width 0, since style 11 needs none.
const SelectButtonAttributes kComplete{12, 13, 11, 14, 0, 0};

TEST(SelectButtonForm, LoadsCodesAndLeavesOutOfRangeGroupsEmpty) {
    SelectButtonFormFixture f(205, QStringLiteral("CHK"), {11, 13, 17, 15, 12, 0});
    // A reference to the live controls, so later clicks are visible through it without asking
    // again.
    const SelectButtonControls& c = f.form.controls();
    // Stored codes start at 11 and indexes at 0, so 11 gives 0 and 13 gives 2. Styles count from 1
    // instead: 17 gives 7.
    EXPECT_EQ(c.hpos, 0);
    EXPECT_EQ(c.vpos, 2);
    EXPECT_EQ(c.style, 7);
    EXPECT_EQ(c.size, 4);
    EXPECT_EQ(c.lineWidth, 1);
    EXPECT_TRUE(c.lineWidthEnabled);
    EXPECT_FALSE(c.maximumShown);

    // Codes just outside their ranges, such as 10 and 14 for the positions. An empty group reads
    // -1, but an empty style reads 0 because its first button is 1.
    SelectButtonFormFixture bad(205, QStringLiteral("CHK"), {10, 14, 20, 16, 9, 0});
    const SelectButtonControls& b = bad.form.controls();
    EXPECT_EQ(b.hpos, -1);
    EXPECT_EQ(b.vpos, -1);
    EXPECT_EQ(b.style, 0);
    EXPECT_EQ(b.size, -1);
    EXPECT_EQ(b.lineWidth, -1);
}

TEST(SelectButtonForm, TheMaximumFollowsTheUnderscoreOneRule) {
    SelectButtonFormFixture f(205, QStringLiteral("GRP_1"), {12, 12, 11, 11, 0, 3});
    const SelectButtonControls& c = f.form.controls();
    EXPECT_TRUE(c.maximumShown);
    EXPECT_TRUE(c.optionType);
    EXPECT_TRUE(c.spinEnabled);
    EXPECT_EQ(c.lblSelMax, QStringLiteral("3"));
    // From 3, five steps down stop at 1; the 120 steps up below stop at 99.
    for (int k = 0; k < 5; ++k) f.form.spinDown();
    EXPECT_EQ(c.lblSelMax, QStringLiteral("1"));
    for (int k = 0; k < 120; ++k) f.form.spinUp();
    EXPECT_EQ(c.lblSelMax, QStringLiteral("99"));
    EXPECT_EQ(f.s.g_lngSelectButtonAttr.MaxSelect, 3);  // only an apply stores the spin's value
    ASSERT_TRUE(f.form.ApplySelectButton());
    EXPECT_EQ(f.s.g_lngSelectButtonAttr.MaxSelect, 99);

    SelectButtonFormFixture other(205, QStringLiteral("GRP"), {12, 12, 11, 11, 0, 5});
    EXPECT_FALSE(other.form.controls().maximumShown);
    ASSERT_TRUE(other.form.ApplySelectButton());
    // Without "_1" in the name the stored 5 is not kept but becomes 1.
    EXPECT_EQ(other.s.g_lngSelectButtonAttr.MaxSelect, 1);

    // Turned on without touching the arrows: 1.
    SelectButtonFormFixture fresh(205, QStringLiteral("GRP_1"), {12, 12, 11, 11, 0, 0});
    // A stored maximum of 0 opens with the option off and the arrows locked.
    EXPECT_FALSE(fresh.form.controls().spinEnabled);
    fresh.form.clickOptionType(true);
    ASSERT_TRUE(fresh.form.ApplySelectButton());
    EXPECT_EQ(fresh.s.g_lngSelectButtonAttr.MaxSelect, 1);
}

TEST(SelectButtonForm, MissingChoicesAreAskedForInOrder) {
    SelectButtonFormFixture f(205, QStringLiteral("CHK"), {0, 0, 0, 0, 0, 0});
    // Each step makes the choice the previous message asked for, so the next apply gets one check
    // further. The order of the rows is the order of the checks.
    const std::vector<std::pair<std::function<void()>, QString>> steps{
        {[] {}, kChooseShapeMessage},
        {[&] { f.form.clickStyle(8); }, kChooseSizeMessage},
        {[&] { f.form.clickSize(0); }, kChooseLineWidthMessage},
        {[&] { f.form.chooseLineWidth(2); }, kChooseHPosMessage},
        {[&] { f.form.clickHPos(1); }, kChooseVPosMessage},
    };
    for (const auto& [choose, message] : steps) {
        choose();
        // Cleared on each round, so a size of 1 means that this apply showed exactly one message.
        f.messages.shown.clear();
        EXPECT_FALSE(f.form.ApplySelectButton());
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0].text, message);
        EXPECT_EQ(f.messages.shown[0].title, kSelectButtonMessageTitle);
        // A refused apply stores nothing, not even the choices already made.
        EXPECT_EQ(f.s.g_lngSelectButtonAttr, (SelectButtonAttributes{}));
    }
    EXPECT_TRUE(f.calls().empty());
    f.form.clickVPos(2);
    ASSERT_TRUE(f.form.ApplySelectButton());
    // The clicks 1, 2, 8, 0, 2 for positions, style, size and line width become 12, 13, 18, 11,
    // 13. The maximum stays 0 because its option was never on.
    EXPECT_EQ(f.s.g_lngSelectButtonAttr, (SelectButtonAttributes{12, 13, 18, 11, 13, 0}));
}

TEST(SelectButtonForm, NonFrameStylesStoreNoLineWidth) {
    SelectButtonFormFixture f(205, QStringLiteral("CHK"), kComplete);
    f.form.clickStyle(2);
    EXPECT_FALSE(f.form.controls().lineWidthEnabled);
    ASSERT_TRUE(f.form.ApplySelectButton());
    EXPECT_EQ(f.s.g_lngSelectButtonAttr.Style, 12);
    EXPECT_EQ(f.s.g_lngSelectButtonAttr.LineWidth, 0);
    // An existing button is changed with a single engine call; no field number is fetched.
    EXPECT_EQ(f.calls(), std::vector<std::string>{"zevDataChangeInfo"});
    EXPECT_EQ(f.s.g_udtDataInfo.wordWrap, 12);  // the style travels in the word-wrap slot
}

TEST(SelectButtonForm, ANewButtonIsCreatedOnce) {
    SelectButtonFormFixture f(201, QStringLiteral("LAST_1"), kComplete);
    EXPECT_FALSE(f.form.fieldExists());
    f.engine.scriptResult("zevDataPutInfo", -1);
    EXPECT_FALSE(f.form.ok());  // the engine made nothing: no name, still to be created
    EXPECT_TRUE(f.namesAdded.isEmpty());
    EXPECT_EQ(f.s.g_strFieldName, QStringLiteral("LAST_1"));
    // Drops the failed attempt's calls, so the list below belongs to the two updates alone.
    f.engine.clearCalls();
    f.form.update();
    f.form.update();
    // The first update fetches a number and creates the button; the second finds it existing and
    // only changes it.
    EXPECT_EQ(f.calls(), (std::vector<std::string>{"zevGetNextFieldNo", "zevDataPutInfo", "zevDataChangeInfo"}));
    // A name is requested before the engine is asked, so the failed attempt used up CHK1. Only
    // CHK2 is reported as added.
    EXPECT_EQ(f.namesMade, (QStringList{QStringLiteral("21"), QStringLiteral("21")}));
    EXPECT_EQ(f.namesAdded, QStringList{QStringLiteral("CHK2")});
    EXPECT_EQ(f.engine.calls()[1].bytes[2], QByteArray("CHK2\t&\t\t\t"));
    // The number the fixture gave the engine as its next one.
    EXPECT_EQ(f.s.g_lngFieldNo, 4);
    EXPECT_TRUE(f.log.calls.contains(QStringLiteral("RefreshFieldList()")));
}

TEST(SelectButtonForm, AThreeLetterNameMakesAnEightByteInfoString) {
    SelectButtonFormFixture f(205, QStringLiteral(" ABC "), kComplete);
    ASSERT_TRUE(f.form.ApplySelectButton());
    // The blanks around the name are trimmed first; with them the length would be 10.
    EXPECT_EQ(f.s.g_lngTextLength, 8);  // "ABC", TAB, "&", three TABs
    EXPECT_EQ(f.s.g_udtDataInfo.textLength, 8);
    f.form.help();
    EXPECT_EQ(f.help.topics, std::vector<QString>{kSelectButtonHelpTopic});
}

}  // namespace
