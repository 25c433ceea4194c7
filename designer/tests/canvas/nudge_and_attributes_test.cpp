// The arrow-key nudge and the attribute setter against a scripted engine: the step by snap mode
// and zoom, the states that move, the call per kind, the refused move; which codes apply to which
// kind, the select button's info string and the shadow's redraw rectangle.
#include <gtest/gtest.h>

#include <cstring>

#include "designer/core/canvas/keyboard_nudge.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/engine/undo_protocol.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Drives the arrow-key nudge and the attribute setter against a fake engine that records its calls
// and returns scripted results. The nudge tests share this fixture: a press goes through the state
// and the wired services, and the assertions then read the engine's calls, the shown messages, the
// neighbours' log and the state. The setter tests build their own state and engine and pass in
// only the services they need. Results scripted on the engine must be set before the press or
// change that is to meet them.
class NudgeTest : public ::testing::Test {
protected:
    // Starting point for the tests: zoom 100, a form extent of 11000 by 16000, and a selection
    // stored as x, y, width, height. Edit state and snap mode are left to the tests that depend on
    // them.
    void SetUp() override {
        s.g_lngZoom = 100;
        s.g_lngDrawExtent = {11000, 16000};
        s.g_lngSelX = {1000, 2000, 500, 300};
        s.g_lngEffectAttr.ShadowType = 0;
        services.messages = &ports.messages;
        services.screen = &ports.screen;  // 15 twips a pixel: 96 dots per inch
        services.canvas = &fakes.canvas;
        services.panels = &fakes.panels;
        // Reads entryOpen at the time of the press, so a test can open and close the entry between
        // two presses.
        services.textEntryOpen = [this] { return entryOpen; };
        // Only logged, not carried out: after a refused move the selection in the state is
        // whatever the nudge itself left there.
        services.rereadSelection = [this](std::int32_t type) { fakes.log.add("rereadSelection", {arg(type)}); };
    }
    bool press(std::int16_t key) { return MainForm_KeyDown(s, engine, services, key, 0); }

    DesignerState s;
    FakeEngineApi engine;
    FakePorts ports;
    FakeNeighbours fakes;
    NudgeServices services;
    bool entryOpen = false;
};

}  // namespace

TEST_F(NudgeTest, StepIsOnePixelAtTheZoomOrOneHorizontalGridStep) {
    // Mode 1 divides the 15 twips of a pixel by the zoom: 15 / 2 = 7.5 gives 8, 15 / 4 = 3.75
    // gives 4. Below 100 the step does not grow, so zoom 50 still gives 15. Modes 2 and 4 ignore
    // the zoom and take the pitch, held in hundredths of a twip: 28350 gives 283.5, rounded to
    // 284.
    struct {
        std::int32_t zoom, attach, pitchX, step;
    } cases[] = {
        {100, 1, 0, 15}, {200, 1, 0, 8}, {150, 1, 0, 10}, {300, 1, 0, 5}, {400, 1, 0, 4}, {50, 1, 0, 15},
        {200, 2, 14400, 144}, {100, 4, 28350, 284},
    };
    for (const auto& c : cases) {
        s.g_lngZoom = c.zoom;
        s.g_lngGridAttachMode = c.attach;
        s.g_lngGridPitchX = c.pitchX;
        EXPECT_EQ(NudgeStep(s, ports.screen.metrics()), c.step) << c.zoom << " " << c.attach;
    }
}

TEST_F(NudgeTest, ABoxMovesByItsKindsChangeWithTheMovedBox) {
    s.g_lngEditState = 155;
    s.g_lngGridAttachMode = 2;
    s.g_lngGridPitchX = 14400;
    s.g_lngGridPitchY = 28800;  // the vertical pitch plays no part
    EXPECT_TRUE(press(kKeyDown));
    // Down adds one grid step to y alone: 2000 + 14400 / 100 = 2144.
    EXPECT_EQ(s.g_lngSelX, (std::array<std::int32_t, 4>{1000, 2144, 500, 300}));
    ASSERT_EQ(engine.callNames().front(), "zevBoxChangeInfo");
    BoxInfo sent{};
    // The fake keeps the structure as raw bytes, so it is copied back into a BoxInfo before its
    // fields are read.
    std::memcpy(&sent, engine.calls().front().bytes[0].constData(), sizeof sent);
    EXPECT_EQ(sent.y, 2144);
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_TRUE(fakes.log.calls.contains(QStringLiteral("RedrawCanvas()")));
    EXPECT_EQ(fakes.log.calls.back(), QStringLiteral("g_subSetParamWindow()"));
}

TEST_F(NudgeTest, GroupsAreasAndPolygonsMoveThroughTheChangeAll) {
    for (std::int32_t state : {15, 210, 182, 185}) {
        // Both resets are needed in every round: front() has to be this state's call, and the
        // previous press has already moved x to 985.
        engine.clearCalls();
        s.g_lngEditState = state;
        s.g_lngSelX = {1000, 2000, 500, 300};
        EXPECT_TRUE(press(kKeyLeft));
        ASSERT_FALSE(engine.calls().empty());
        EXPECT_EQ(engine.calls().front().name, "zevObjectsChangeInfo");
        // One relative move serves the whole selection: -15 is a pixel step to the left at zoom
        // 100, and no object's own box is sent.
        EXPECT_EQ(engine.calls().front().numbers, (std::vector<std::int32_t>{0, 1, -15, 0, kUndoRecord}));
        EXPECT_EQ(s.g_lngSelX[0], 985);
    }
}

TEST_F(NudgeTest, ARefusedMoveReadsTheSelectionAgain) {
    // The log cannot hold the area's step and the user says No.
    s.g_lngEditState = 210;
    engine.scriptResult("zevObjectsChangeInfo", kUndoLogFull);
    ports.messages.answers = {MessageAnswer::No};
    press(kKeyRight);
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0].title, kMessageTitle);
    // The type handed over is the edit state without its last digit: 210 gives 21, and 142 below
    // gives 14.
    EXPECT_TRUE(fakes.log.calls.contains(QStringLiteral("rereadSelection(21)")));
    // A single line the engine refuses.
    fakes.log.calls.clear();
    s.g_lngEditState = 142;
    engine.scriptResult("zevLineChangeInfo", -1);
    press(kKeyUp);
    EXPECT_TRUE(fakes.log.calls.contains(QStringLiteral("rereadSelection(14)")));
    // An accepted one reads nothing.
    fakes.log.calls.clear();
    // No new result is scripted here; the -1 applied to the previous call only, so this press is
    // accepted.
    press(kKeyUp);
    EXPECT_FALSE(fakes.log.calls.join(' ').contains(QStringLiteral("rereadSelection")));
}

TEST_F(NudgeTest, KeysThatMoveNothing) {
    // Left at the page's left edge: refused, but the form counts as changed.
    s.g_lngEditState = 155;
    // A step to the left would put x below 0, so the move is dropped before the engine is called.
    // The key still counts as handled, which is why the press returns true.
    s.g_lngSelX = {0, 2000, 500, 300};
    EXPECT_TRUE(press(kKeyLeft));
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_EQ(s.g_lngSelX[0], 0);
    EXPECT_EQ(s.g_lngModified, 1);

    // Nothing selected, a tool armed, another key, an entry open, a panel row editing: nothing at all.
    s.g_lngModified = 0;
    s.g_lngSelX = {1000, 2000, 500, 300};
    for (std::int32_t state : {0, 140, 151, 1185}) {
        s.g_lngEditState = state;
        EXPECT_FALSE(press(kKeyRight));
    }
    // From here a box is selected again and one blocking condition at a time is set, then cleared
    // before the next, so each false has a single cause.
    s.g_lngEditState = 155;
    EXPECT_FALSE(press(36));  // Home
    entryOpen = true;
    EXPECT_FALSE(press(kKeyRight));
    entryOpen = false;
    s.g_intTextRowFocus = -1;
    EXPECT_FALSE(press(kKeyRight));
    s.g_intTextRowFocus = 0;
    s.g_intPropNumEditing = -1;
    EXPECT_FALSE(press(kKeyRight));
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_EQ(s.g_lngModified, 0);
    // The log has not been cleared since the start, so this also shows that the refused press at
    // the page edge redrew nothing.
    EXPECT_TRUE(fakes.log.calls.isEmpty());
}

// 0 means the code applies and -1 that it does not. The same code can differ by kind: 6 fits a
// barcode but not a grid or a line, 58 a data field but not a text. The last two rows pass 15 and
// 210, the states of a group and an area, which are no object class and take no code here.
TEST(AttributeSetter, CodesThatApplyToOneObject) {
    struct {
        std::int32_t objectClass, code, result;
    } cases[] = {
        {kClassGrid, 28, 0},     {kClassGrid, 27, -1},    {kClassGrid, 6, -1},     {kClassBarcode, 6, 0},
        {kClassChart, 2, -1},    {kClassLine, 5, 0},      {kClassLine, 6, -1},     {kClassLine, 100, 0},
        {kClassBox, 7, 0},       {kClassBox, 11, 0},      {kClassBox, 21, -1},     {kClassCircle, 7, -1},
        {kClassArc, 57, 0},      {kClassArc, 10, 0},      {kClassPolygon, 50, -1}, {kClassPolygon, 12, 0},
        {kClassText, 40, -1},    {kClassText, 43, 0},     {kClassText, 58, -1},    {kClassData, 58, 0},
        {kClassData, 4, -1},     {15, 2, -1},             {210, 2, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAttrOfKind(c.objectClass, c.code), c.result) << c.objectClass << " " << c.code;
}

// Only a state with one selected object yields a class. Groups (15) and areas (210) give 0 as
// well, although they do accept attributes by another call, as the last test shows.
TEST(AttributeSetter, SelectedObjectClassOfTheStates) {
    EXPECT_EQ(SelectedObjectClass(92), kClassGrid);
    EXPECT_EQ(SelectedObjectClass(135), kClassChart);
    EXPECT_EQ(SelectedObjectClass(202), kClassData);
    for (std::int32_t state : {0, 15, 90, 141, 153, 210, 1185, 2155}) EXPECT_EQ(SelectedObjectClass(state), 0) << state;
}

TEST(AttributeSetter, SelectButtonSendsTheDialogsFiveItems) {
    DesignerState s;
    FakeEngineApi engine;
    s.g_lngEditState = 205;
    s.g_intFieldKind = 2;
    s.g_strFieldName = QStringLiteral(" SB1 ");
    s.g_strObjectString = QStringLiteral("&&&");
    ChangeSelectedAttributes(s, engine, {}, rpt::model::kAttrDataFieldInfo, 1);
    ASSERT_EQ(engine.callNames(), std::vector<std::string>{"zevDataChangeInfo2"});
    // The name is trimmed and the three ampersands go out as one. The tabs stay even where items
    // are empty, so the length is 3 + 1 + 1 + 3 = 8, and the state and the sent structure must
    // both carry it.
    EXPECT_EQ(engine.calls()[0].bytes[2], QByteArray("SB1\t&\t\t\t"));
    EXPECT_EQ(s.g_lngTextLength, 8);
    DataInfo sent{};
    std::memcpy(&sent, engine.calls()[0].bytes[0].constData(), sizeof sent);
    EXPECT_EQ(sent.textLength, 8);

    // A data field: name, format, calculation, query, keyword flag.
    s.g_intFieldKind = 1;
    s.g_strQuery = QStringLiteral("q");
    s.g_strKeywordFlag = QStringLiteral("1");
    // Same five positions, but for this field kind the format keeps its three ampersands.
    EXPECT_EQ(DataFieldInfoString(s), QStringLiteral("SB1\t&&&\t\tq\t1"));
}

TEST(AttributeSetter, InapplicableCodesAndOtherStatesDoNothing) {
    DesignerState s;
    FakeEngineApi engine;
    FakeNeighbours fakes;
    FakeScreen screen;
    // 155 is a selected box, to which the text placement code does not apply; the other states
    // have no object to change. The message service can be null because no call is made that could
    // raise the undo question.
    for (std::int32_t state : {155, 0, 140, 211}) {
        s.g_lngEditState = state;
        ChangeSelectedAttributes(s, engine, {nullptr, &screen, &fakes.canvas}, rpt::model::kAttrTextPlace, 2);
    }
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_TRUE(fakes.log.calls.isEmpty());
    EXPECT_EQ(s.g_lngModified, 0);
}

TEST(AttributeSetter, GroupsAndAreasTakeTheCodeWithTheUntitledUndoQuestion) {
    DesignerState s;
    FakeEngineApi engine;
    RecordingMessages messages(MessageAnswer::No);
    s.g_lngEditState = 15;
    s.g_lngSelX = {2000, 3000, 400, 100};
    s.g_lngEffectAttr.ShadowType = 0;
    engine.scriptResult("zevObjectsChangeInfo", kUndoLogFull);
    ChangeSelectedAttributes(s, engine, {&messages, nullptr, nullptr}, rpt::model::kAttrEffects, 11);
    // After the No the change is not sent a second time, so exactly one call is recorded.
    EXPECT_EQ(engine.callNames(), std::vector<std::string>{"zevObjectsChangeInfo"});
    EXPECT_EQ(engine.calls()[0].numbers, (std::vector<std::int32_t>{0, 100, 11, 0, kUndoRecord}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QString());
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::YesNo);
    // Still marked modified, and the redraw rectangle of a shadow: five heights to either side, one
    // above and below (no canvas here, so the rectangle stays).
    EXPECT_EQ(s.g_lngModified, 1);
    // With x 2000, y 3000, width 400 and height 100: x 2000 - 500, y 3000 - 100, width 400 + 2 *
    // 500, height 100 + 2 * 100. The margin is there although ShadowType was 0 before the call.
    EXPECT_EQ(s.g_lngDirtyRect, (std::array<std::int32_t, 4>{1500, 2900, 1400, 300}));
}
