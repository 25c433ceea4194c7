// The Edit commands against a scripted engine: which exports each calls, the beeps and messages
// of refusals, the modified flag, the redraws, and the edit state the command leaves; the undo
// protocol's question and its two answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "designer/core/canvas/edit_commands.h"
#include "designer/core/engine/undo_protocol.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Runs the Edit commands against an engine that answers what the test scripts, and checks the
// engine calls, the call log, the messages and beeps, and the designer state they leave. SetUp
// replaces the surrounding services with lambdas that write to the same log as the panel and
// canvas fakes, so the order of steps across them can be compared. Some of the lambdas also set
// the edit state, because the commands rely on those services to do so. Beeps, messages and calls
// add up within a test, so later checks either clear them first or expect the running total.
class EditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code < 0 ? 0 : code; };
        EditCommandServices services;
        services.ports = ports.ports();
        services.neighbours = fakes.neighbours();
        // Writes the code straight into the edit state, so a command that arms the select tool
        // ends in state 0 unless a later step sets another.
        services.selectDrawTool = [this](std::int32_t code) {
            fakes.log.add("SelectDrawTool", {arg(code)});
            s.g_lngEditState = code;
        };
        // Gives 210 for two or more objects and kind * 10 + 5 otherwise, so one object of kind 15
        // gives 155. The count decides first: four objects of kind 21 give 210, not 215.
        services.setStateFromObject = [this](std::int32_t count, std::int32_t kind) {
            fakes.log.add("SetStateFromObject", {arg(count), arg(kind)});
            s.g_lngEditState = count >= 2 ? 210 : kind * 10 + 5;
        };
        services.selectFieldOfSelection = [this](std::int32_t count, std::int32_t kind) {
            fakes.log.add("SelectFieldOfSelection", {arg(count), arg(kind)});
        };
        services.unloadTextForm = [this] { fakes.log.add("unloadTextForm"); };
        services.setGridAttachMode = [this](std::int32_t mode) { fakes.log.add("SetGridAttachMode", {arg(mode)}); };
        // Records the dialog's name in place of opening a window, which would block the test.
        services.showDialog = [this](const QString& name) { fakes.log.add("showDialog", {name}); };
        // Created last, when the services it receives are filled in.
        commands = std::make_unique<EditCommands>(s, engine, services);
        s.g_lngSelX = {1000, 2000, 300, 400};
    }

    // Counts the engine calls with exactly this name since the last clearCalls().
    int count(const std::string& name) const {
        const auto names = engine.callNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // Matches the complete entry with its arguments, so "SelectDrawTool(0)" is not satisfied by a
    // call with another code.
    bool logged(const QString& call) const { return fakes.log.calls.contains(call); }
    int redraws() const { return static_cast<int>(fakes.log.calls.count(QStringLiteral("RedrawCanvas()"))); }

    DesignerState s;
    FakeEngineApi engine;
    FakePorts ports;
    FakeNeighbours fakes;
    // Held by pointer because SetUp has to fill the services before the commands can be built.
    // Being the last member it is also destroyed first, before the state and fakes it works on.
    std::unique_ptr<EditCommands> commands;
};

}  // namespace

// A delete from a selected state such as 145 or 15 ends at 0. The other states lose their last
// digit: 211 becomes 210, while 140 and 210 stay as they are.
TEST_F(EditCommandsTest, DeleteClearsThePhaseOrReturnsToTheSelectTool) {
    struct {
        std::int32_t state, engineAnswer, stateAfter, beeps;
    } cases[] = {
        {145, 0, 0, 0},    // a selected line: the select tool
        {15, 0, 0, 0},     // a group
        {140, -1, 140, 1}, // the line tool armed, nothing selected: refused, the tool stays
        {210, 0, 210, 0},  // several objects
        {211, 0, 210, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        s.g_lngEditState = c.state;
        // The rows share one fixture, so flag, beeps and calls start afresh for each row.
        s.g_lngModified = 0;
        ports.beep.count = 0;
        engine.clearCalls();
        engine.scriptResult("zevObjectsDelete", c.engineAnswer);
        commands->m_subCmdEditDelete();
        EXPECT_EQ(engine.calls().front().name, "zevObjectsDelete");
        // The first attempt asks the engine to record an undo step.
        EXPECT_EQ(engine.calls().front().numbers[1], kUndoRecord);
        EXPECT_EQ(s.g_lngEditState, c.stateAfter);
        EXPECT_EQ(ports.beep.count, c.beeps);
        // The flag is expected for the refused delete of state 140 as well, so it marks that the
        // command ran and not that something was removed.
        EXPECT_EQ(s.g_lngModified, 1);
    }
    EXPECT_EQ(ports.cursor.current, PointerShape::Default);
    EXPECT_TRUE(logged(QStringLiteral("unloadTextForm()")));
}

// One pass sets the text row flag alone and the other sets the property flag alone, which shows
// that either one is enough to stop the command.
TEST_F(EditCommandsTest, DeleteWhileAPanelRowEditsDoesNothing) {
    s.g_lngEditState = 145;
    for (int row = 0; row < 2; ++row) {
        s.g_intTextRowFocus = row == 0 ? -1 : 0;
        s.g_intPropNumEditing = row == 1 ? -1 : 0;
        commands->m_subCmdEditDelete();
    }
    EXPECT_TRUE(engine.calls().empty());
    // Unlike a refusal by the engine, this early return leaves the modified flag untouched.
    EXPECT_EQ(s.g_lngModified, 0);
    EXPECT_EQ(s.g_lngEditState, 145);
}

// The engine reports a full undo log, the user answers Yes, and the same delete is sent again
// without recording.
TEST_F(EditCommandsTest, UndoProtocolAsksAndRepeatsWithoutUndoOnYes) {
    s.g_lngEditState = 155;
    engine.scriptResult("zevObjectsDelete", kUndoLogFull);
    ports.messages.answers = {MessageAnswer::Yes};
    commands->m_subCmdEditDelete();
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0], (MessageRequest{kUndoImpossiblePrompt, kMessageTitle, MessageIcon::None,
                                                       MessageButtons::YesNo}));
    // Stops the test unless there were two deletes, because the next check reads the second engine
    // call and expects the repeat there.
    ASSERT_EQ(count("zevObjectsDelete"), 2);
    EXPECT_EQ(engine.calls()[1].numbers[1], kUndoNone);
    EXPECT_EQ(s.g_lngEditState, 0);
    EXPECT_EQ(ports.beep.count, 0);
    // The repeated delete still leads to a single redraw.
    EXPECT_EQ(redraws(), 1);
}

// Five commands share the protocol, so they run through one table of member pointers. For the cut,
// the unscripted copy goes through and the question comes from its delete.
TEST_F(EditCommandsTest, UndoProtocolNoLeavesEverythingButTheModifiedFlag) {
    using Command = void (EditCommands::*)();
    const std::pair<Command, std::string> cases[] = {
        {&EditCommands::m_subCmdEditDelete, "zevObjectsDelete"},
        {&EditCommands::m_subCmdEditCut, "zevObjectsDelete"},
        {&EditCommands::m_subCmdEditGroup, "zevObjectsGroup"},
        {&EditCommands::m_subCmdEditUngroup, "zevObjectsUngroup"},
        {&EditCommands::m_subCmdEditPaste, "zevObjectsPaste"},
    };
    for (const auto& [command, exportName] : cases) {
        SCOPED_TRACE(exportName);
        s.g_lngEditState = 210;
        // The flag, the calls and the log are reset for each command, since the checks below count
        // from zero.
        s.g_lngModified = 0;
        engine.clearCalls();
        fakes.log.calls.clear();
        engine.scriptResult(exportName, kUndoLogFull);
        ports.messages.answers = {MessageAnswer::No};
        ((*commands).*command)();
        // One call means that No does not lead to a repeat.
        EXPECT_EQ(count(exportName), 1);
        EXPECT_EQ(redraws(), 0);
        EXPECT_EQ(count("zevPutClipInfo"), 0);
        EXPECT_EQ(s.g_lngEditState, 210);
        EXPECT_EQ(s.g_lngModified, 1);
        EXPECT_EQ(ports.cursor.current, PointerShape::Default);
    }
}

// The answer -3 gets a message of its own in place of the beep. The form still counts as modified
// although nothing was pasted.
TEST_F(EditCommandsTest, PasteTooLargeShowsTheMessageAndDoesNotRedraw) {
    engine.scriptResult("zevObjectsPaste", -3);
    commands->m_subCmdEditPaste();
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0], (MessageRequest{kPasteTooLargeText, kMessageTitle, MessageIcon::Exclamation,
                                                       MessageButtons::Ok}));
    EXPECT_EQ(redraws(), 0);
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_EQ(ports.beep.count, 0);
}

// Follows a paste of one object through the services, then the empty and the read-only paste.
TEST_F(EditCommandsTest, PasteSelectsWhatCameAndRefreshesThePanels) {
    // The fake engine reports this kind for the pasted object, and 15 * 10 + 5 gives the state 155
    // expected below.
    engine.selectionKind = 15;
    engine.scriptResult("zevObjectsPaste", 1);
    commands->m_subCmdEditPaste();
    EXPECT_EQ(engine.calls().back().numbers, (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_EQ(s.g_lngEditState, 155);
    // The select tool has to be armed before the state is taken from the object; the other way
    // round, SelectDrawTool(0) would reset 155 to 0. The redraw comes last, after the panels have
    // been refreshed.
    EXPECT_EQ(fakes.log.calls,
              (QStringList{"SelectDrawTool(0)", "SetStateFromObject(1, 15)", "SetFieldNameCombo()", "RefreshFieldList()",
                           "SelectFieldOfSelection(1, 15)", "g_subSetParamWindow()", "RedrawCanvas()"}));

    // Nothing on the clipboard to paste: a beep and a redraw; while read-only nothing at all.
    fakes.log.calls.clear();
    engine.scriptResult("zevObjectsPaste", 0);
    commands->m_subCmdEditPaste();
    EXPECT_EQ(ports.beep.count, 1);
    EXPECT_EQ(fakes.log.calls, QStringList{"RedrawCanvas()"});
    engine.clearCalls();
    s.g_lngReadOnly = 1;
    // The pastes above set the flag, so it is cleared to show that a read-only paste does not set
    // it again.
    s.g_lngModified = 0;
    commands->m_subCmdEditPaste();
    // The id is still reported as handled, although the command behind it does nothing.
    EXPECT_TRUE(commands->runTool(QStringLiteral("ID_Paste")));
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_EQ(s.g_lngModified, 0);
}

// Covers the engine's answers to undo and redo: -1 for no step, 0 for a step that selects nothing,
// and a positive number for the objects that came back.
TEST_F(EditCommandsTest, UndoAndRedoSetTheStateOfWhatCameBack) {
    // Nothing to undo: a beep, the select tool, nothing selected.
    s.g_lngEditState = 155;
    engine.scriptResult("zevSousaUndo", -1);
    commands->m_subCmdEditUndo();
    EXPECT_EQ(ports.beep.count, 1);
    EXPECT_EQ(s.g_lngEditState, 0);
    // The selection is dropped before the undo runs, so what is selected afterwards comes from the
    // restored step.
    EXPECT_EQ(engine.callNames(), (std::vector<std::string>{"zevObjectsUnselect", "zevSousaUndo"}));
    EXPECT_TRUE(logged(QStringLiteral("SelectDrawTool(0)")));

    // Several records restored: their state.
    engine.scriptResult("zevSousaUndo", 3);
    commands->m_subCmdEditUndo();
    EXPECT_EQ(s.g_lngEditState, 210);

    // A redo that selects nothing keeps the state; one without a step beeps and arms the select tool.
    s.g_lngEditState = 145;
    engine.scriptResult("zevSousaRedo", 0);
    commands->m_subCmdEditRedo();
    EXPECT_EQ(s.g_lngEditState, 145);
    // Still the one beep from the undo above: a redo that answers 0 is no refusal.
    EXPECT_EQ(ports.beep.count, 1);
    engine.scriptResult("zevSousaRedo", -1);
    commands->m_subCmdEditRedo();
    EXPECT_EQ(s.g_lngEditState, 0);
    EXPECT_EQ(ports.beep.count, 2);
    EXPECT_EQ(s.g_lngModified, 1);
}

// A refused group still ends at 15 and a refused ungroup at 210; the refusal shows in the beep
// alone.
TEST_F(EditCommandsTest, GroupAndUngroupSetTheirStateAlsoWhenRefused) {
    s.g_lngEditState = 155;
    engine.scriptResult("zevObjectsGroup", -1);
    commands->m_subCmdEditGroup();
    EXPECT_EQ(s.g_lngEditState, 15);
    EXPECT_EQ(ports.beep.count, 1);
    engine.scriptResult("zevObjectsUngroup", -1);
    commands->m_subCmdEditUngroup();
    EXPECT_EQ(s.g_lngEditState, 210);
    EXPECT_EQ(ports.beep.count, 2);
    EXPECT_TRUE(logged(QStringLiteral("ShowObjectProperties(21)")));
}

TEST_F(EditCommandsTest, CopyAndCutRefusals) {
    // Copy with nothing selected: a beep, and the form counts as changed.
    engine.scriptResult("zevObjectsCopy", -1);
    commands->m_subCmdEditCopy();
    EXPECT_EQ(ports.beep.count, 1);
    EXPECT_EQ(s.g_lngModified, 1);

    // A cut whose copy fails deletes nothing and beeps once.
    s.g_lngEditState = 155;
    // Drops the copy made above, so the next list holds the calls of the cut alone.
    engine.clearCalls();
    engine.scriptResult("zevObjectsCopy", -1);
    commands->m_subCmdEditCut();
    // The delete must not follow a failed copy, or the objects would be gone with nothing on the
    // clipboard to paste.
    EXPECT_EQ(engine.callNames(), std::vector<std::string>{"zevObjectsCopy"});
    // One beep from the copy above and one from the cut.
    EXPECT_EQ(ports.beep.count, 2);
    EXPECT_EQ(s.g_lngEditState, 155);
    EXPECT_EQ(ports.cursor.current, PointerShape::Default);
}

// The forward step gets the full-log answer and the backward step a plain -1. Both are treated
// alike, so no undo question appears here.
TEST_F(EditCommandsTest, LayerStepsBeepOnAnyRefusalWithoutAsking) {
    engine.scriptResult("zevObjectsForward", kUndoLogFull);
    engine.scriptResult("zevObjectsBackward", -1);
    commands->m_subCmdEditFront();
    commands->m_subCmdEditBack();
    EXPECT_EQ(ports.beep.count, 2);
    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_EQ(redraws(), 2);  // the area of the selection, clipped
    // Two calls per command, around a redraw that happens even though the step was refused.
    EXPECT_EQ(count("zevPutClipInfo"), 4);
}

// Selecting is no change to the form, so the modified flag stays 0 throughout. An empty page beeps
// and keeps the armed tool 140.
TEST_F(EditCommandsTest, SelectAllAndUnselect) {
    s.g_lngEditState = 140;
    engine.scriptResult("zevObjectsSelectAll", 0);  // an empty page
    commands->m_subCmdEditSelectAll();
    EXPECT_EQ(ports.beep.count, 1);
    EXPECT_EQ(s.g_lngEditState, 140);
    EXPECT_EQ(s.g_lngModified, 0);
    engine.selectionKind = 21;
    engine.scriptResult("zevObjectsSelectAll", 4);
    commands->m_subCmdEditSelectAll();
    EXPECT_EQ(s.g_lngEditState, 210);
    commands->m_subCmdEditUnselect();
    EXPECT_EQ(s.g_lngEditState, 0);
    EXPECT_EQ(s.g_lngModified, 0);
}

TEST_F(EditCommandsTest, LocksAskFirstAndEmptyTheLog) {
    // The answers are used in order: No for the first lock of all objects, then Yes for its second
    // try, for the selected objects and for the unlock.
    ports.messages.answers = {MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Yes};
    commands->m_subCmdEditLockAll();
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_EQ(s.g_lngModified, 0);
    commands->m_subCmdEditLockAll();
    commands->m_subCmdEditLockSelect();
    commands->m_subCmdEditUnlock();
    // After the lock or unlock itself comes the clearing of the undo buffer, then the clip call.
    // The answer No added nothing to this list.
    EXPECT_EQ(engine.callNames(),
              (std::vector<std::string>{"zevAllObjectsLock", "zevClearUndoBuffer", "zevPutClipInfo",
                                        "zevSelectObjectsLock", "zevClearUndoBuffer", "zevPutClipInfo",
                                        "zevObjectsUnlock", "zevClearUndoBuffer", "zevPutClipInfo"}));
    const QString questions[] = {kLockAllQuestion, kLockAllQuestion, kLockSelectedQuestion, kUnlockQuestion};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ports.messages.shown[i].text, questions[i]);
        EXPECT_EQ(ports.messages.shown[i].buttons, MessageButtons::YesNo);
        EXPECT_EQ(ports.messages.shown[i].icon, MessageIcon::None);
    }
    EXPECT_EQ(s.g_lngFullRedraw, 1);
    EXPECT_EQ(s.g_lngModified, 1);
}

// Makes the redraw throw, so both commands fail after the engine has already done its part.
TEST_F(EditCommandsTest, AnErrorEndsTheCommandWithItsStopMessage) {
    fakes.canvas.onRedrawCanvas = [] { throw std::runtime_error("canvas gone"); };
    engine.scriptResult("zevObjectsPaste", 0);
    engine.scriptResult("zevSousaUndo", 0);
    commands->m_subCmdEditPaste();
    commands->m_subCmdEditUndo();
    ASSERT_EQ(ports.messages.shown.size(), 2u);
    EXPECT_EQ(ports.messages.shown[0],
              (MessageRequest{QStringLiteral("貼り付け エラー"), kMessageTitle, MessageIcon::Critical, MessageButtons::Ok}));
    EXPECT_EQ(ports.messages.shown[1].text, QStringLiteral("アンドゥ エラー"));
    // The pointer has to be restored on the error path too, or the form would keep showing a busy
    // pointer.
    EXPECT_EQ(ports.cursor.current, PointerShape::Default);
    EXPECT_EQ(s.g_lngModified, 1);  // what happened before the error stays

    // The lock commands pass over errors and finish.
    ports.messages.answers = {MessageAnswer::Yes};
    commands->m_subCmdEditUnlock();
    // The third message is the unlock question itself. The redraw hook still throws, yet no stop
    // message is added.
    EXPECT_EQ(ports.messages.shown.size(), 3u);
    EXPECT_EQ(engine.calls().back().name, "zevPutClipInfo");
}

// The return value tells whether the id belongs to these commands, not whether anything was done:
// read-only ids give true without an engine call, and ID_Select gives false.
TEST_F(EditCommandsTest, ToolIdsReachTheCommandsAndTheSnapModesIgnoreReadOnly) {
    s.g_lngReadOnly = 1;
    for (const char* id : {"ID_Undo", "ID_Cut", "ID_Edit6", "ID_Lock1", "ID_Edit13"})
        EXPECT_TRUE(commands->runTool(QString::fromLatin1(id)));
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_TRUE(commands->runTool(QStringLiteral("ID_EditGrid3")));
    EXPECT_FALSE(commands->runTool(QStringLiteral("ID_Select")));
    s.g_lngReadOnly = 0;
    EXPECT_TRUE(commands->runTool(QStringLiteral("ID_Edit13")));
    // The dialog appears once, so the ID_Edit13 sent while read-only opened nothing. ID_EditGrid3
    // arrives as mode 2.
    EXPECT_EQ(fakes.log.calls, (QStringList{"SetGridAttachMode(2)", "showDialog(ObjResizeForm)"}));
}
