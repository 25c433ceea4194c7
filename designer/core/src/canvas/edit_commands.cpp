/*
 * Carries out the edit commands on the selected objects: layer order, clipboard, delete,
 * selection, grouping, undo and locking. A tool id is looked up in runTool, and most commands then
 * run their body inside frame, which turns an exception into an error box. The usual path is
 * hourglass, engine call, new edit state, panel refresh and repaint, with a beep when the engine
 * answers that it did nothing. Group, ungroup, cut and delete pass through undoable, which may end
 * in the user declining the change. The selection box and edit state in the shared designer state
 * tie the steps together, so their order matters.
 */
#include "designer/core/canvas/edit_commands.h"

#include <map>
#include <utility>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/undo_protocol.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/ui_helpers.h"

namespace rpt::designer {
namespace {

// Engine answers that need their own handling; kUndoLogFull, tested beside them, is defined
// elsewhere.
constexpr std::int32_t kRefused = -1;
constexpr std::int32_t kPasteTooLarge = -3;
constexpr std::int32_t kPlaceNormally = 0;
constexpr std::int32_t kSelectedPhase = 5;

}  // namespace

// The last digit is the phase. A selected object, 155, has gone with the delete and leaves state
// 0; an armed tool, 152, drops to its tool code 150.
std::int32_t StateAfterDelete(std::int32_t editState) {
    const std::int32_t phase = editState % 10;
    return phase == kSelectedPhase ? 0 : editState - phase;
}

EditCommands::EditCommands(DesignerState& state, EngineApi& engine, EditCommandServices services)
    : s_(state), engine_(engine), services_(std::move(services)) {}

// ---- The frame --------------------------------------------------------------------------------

void EditCommands::frame(const QString& errorText, const std::function<void()>& body) {
    // Catches exceptions of any type, so none leaves a command run through here. State changed
    // before the throw, such as the modified flag, is not rolled back.
    try {
        body();
    } catch (...) {
        // The normal pointer comes back before the box opens, so the user does not answer it under
        // an hourglass.
        done();
        if (services_.ports.messages)
            services_.ports.messages->show({errorText, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
    }
}

void EditCommands::wait() {
    if (services_.ports.cursor) services_.ports.cursor->setPointer(PointerShape::Hourglass);
}
void EditCommands::done() {
    if (services_.ports.cursor) services_.ports.cursor->setPointer(PointerShape::Default);
}
void EditCommands::beep() {
    if (services_.ports.beep) services_.ports.beep->beep();
}

// The selection box still holds the box of what was selected when the command started.
void EditCommands::areaRedraw() {
    // AddDirtyRect joins a new box to the one already stored, so without this clearing the repaint
    // would also cover earlier areas. It also adds room for shadow and 3D effects around the box.
    ClearDirtyRect(s_);
    AddDirtyRect(s_, s_.g_lngSelX[0], s_.g_lngSelX[1], s_.g_lngSelX[2], s_.g_lngSelX[3]);
    if (services_.ports.screen && services_.neighbours.canvas)
        RedrawDirtyRect(s_, engine_, *services_.ports.screen, *services_.neighbours.canvas);
}

// Leaves the engine's clip as it is; a caller that may have one set has to clear it first.
void EditCommands::fullRedraw() {
    if (services_.neighbours.canvas) services_.neighbours.canvas->RedrawCanvas();
}

// Used when the set of objects may have changed. Paste makes the same three calls itself, because
// it has a step to fit between them.
void EditCommands::panelRefresh() {
    if (SidePanelServices* panels = services_.neighbours.panels) {
        panels->SetFieldNameCombo();
        panels->RefreshFieldList();
        panels->g_subSetParamWindow();
    }
}

// Writes straight to the state and does not go through the panels, so commands that need the
// panels updated call them separately.
void EditCommands::setObjectKind(std::int32_t code) { SetObjectKind(s_, code); }

void EditCommands::selectDrawTool(std::int32_t code) {
    if (services_.selectDrawTool) services_.selectDrawTool(code);
}

// Runs a change that can be recorded for undo. False means it was not made and the caller must
// leave state, panels and canvas alone; first receives the engine's first answer, which callers
// compare with kRefused.
bool EditCommands::undoable(const std::function<std::int32_t(std::int32_t)>& call, std::int32_t& first) {
    // With no way to ask the user, the call is made once with recording on, and a full log counts
    // as declined.
    if (!services_.ports.messages) {
        first = call(kUndoRecord);
        return first != kUndoLogFull;
    }
    const UndoOutcome outcome = RunUndoable(*services_.ports.messages, kMessageTitle, call, services_.ports.cursor);
    first = outcome.first;
    return !outcome.declined;
}

// ---- Layer order, copy, cut, delete -----------------------------------------------------------

void EditCommands::layerStep(std::int32_t (EngineApi::*move)(), const QString& errorText) {
    // These moves take no undo argument, so there is no question to ask and undoable is not used.
    // The repaint runs whatever the answer was.
    frame(errorText, [&] {
        s_.g_lngModified = 1;
        wait();
        const std::int32_t r = (engine_.*move)();
        areaRedraw();
        if (r != 0) beep();  // also when the log cannot hold the step: nothing moved
        done();
    });
}

void EditCommands::m_subCmdEditBack() { layerStep(&EngineApi::objectsBackward, QStringLiteral("アプリケーション エラー")); }
void EditCommands::m_subCmdEditFront() { layerStep(&EngineApi::objectsForward, QStringLiteral("アプリケーション エラー")); }

void EditCommands::m_subCmdEditCopy() {
    frame(QStringLiteral("コピー エラー"), [&] {
        s_.g_lngModified = 1;
        wait();
        if (engine_.objectsCopy() != 0) beep();
        done();
    });
}

// Shared by cut and delete; both callers have already set the modified flag and the hourglass.
void EditCommands::deleteSelection(bool cut) {
    if (cut) {
        // The copy must succeed before anything is deleted, otherwise a cut would lose the
        // objects. On failure they stay selected and in place.
        if (engine_.objectsCopy() != 0) {
            beep();
            done();
            return;
        }
    }
    std::int32_t first = 0;
    // When the change is declined the objects are still there, so the edit state and the panels
    // must go on describing them.
    if (!undoable([&](std::int32_t undo) { return engine_.objectsDelete(undo); }, first)) return;
    if (first == kRefused) beep();
    setObjectKind(StateAfterDelete(s_.g_lngEditState));
    areaRedraw();
    panelRefresh();
    if (services_.unloadTextForm) services_.unloadTextForm();
    if (!cut && services_.setCanvasPointer) services_.setCanvasPointer(PointerShape::Default);
    done();
}

void EditCommands::m_subCmdEditCut() {
    frame(QStringLiteral("切り取り エラー"), [&] {
        s_.g_lngModified = 1;
        wait();
        deleteSelection(true);
    });
}

void EditCommands::m_subCmdEditDelete() {
    // A key meant for the property panel's row editor deletes nothing.
    if (s_.g_intTextRowFocus == -1 || s_.g_intPropNumEditing == -1) return;
    frame(QStringLiteral("削除 エラー"), [&] {
        s_.g_lngModified = 1;
        wait();
        deleteSelection(false);
    });
}

// ---- Paste and selection ----------------------------------------------------------------------

void EditCommands::m_subCmdEditPaste() {
    // runTool makes the same test; this one covers calls that reach paste directly.
    if (s_.g_lngReadOnly != 0) return;
    frame(QStringLiteral("貼り付け エラー"), [&] {
        s_.g_lngModified = 1;
        wait();
        std::int32_t kind = 0;
        // The first attempt asks for an undo record. An answer of 1 or more is handed on together
        // with kind to set the new selection state.
        std::int32_t r = engine_.objectsPaste(kUndoRecord, kPlaceNormally, kind);
        // The log cannot hold the paste. Only a Yes leads to a second attempt without undo; any
        // other answer, or no message port, ends the command with nothing pasted and therefore
        // nothing to repaint.
        if (r == kUndoLogFull) {
            done();
            const MessageRequest question{kUndoImpossiblePrompt, kMessageTitle, MessageIcon::None,
                                          MessageButtons::YesNo};
            if (!services_.ports.messages || services_.ports.messages->show(question) != MessageAnswer::Yes) return;
            wait();
            r = engine_.objectsPaste(kUndoNone, kPlaceNormally, kind);
        }
        // Tested after the retry, so it covers the answer of either attempt.
        if (r == kPasteTooLarge) {
            done();
            if (services_.ports.messages)
                services_.ports.messages->show(
                    {kPasteTooLargeText, kMessageTitle, MessageIcon::Exclamation, MessageButtons::Ok});
            return;
        }
        if (r == 0) beep();
        if (r >= 1) {
            // The select tool comes first and the state of the pasted object second; the other way
            // round, tool code 0 would replace that state.
            selectDrawTool(0);
            if (services_.setStateFromObject) services_.setStateFromObject(r, kind);
            // The field list is refilled before selectFieldOfSelection picks an entry in it, and
            // the parameter window is updated last, after that choice.
            if (SidePanelServices* panels = services_.neighbours.panels) {
                panels->SetFieldNameCombo();
                panels->RefreshFieldList();
            }
            if (services_.selectFieldOfSelection) services_.selectFieldOfSelection(r, kind);
            if (services_.neighbours.panels) services_.neighbours.panels->g_subSetParamWindow();
        }
        fullRedraw();
        done();
    });
}

// Changes only the selection, so it neither sets the modified flag nor asks for an undo record.
void EditCommands::m_subCmdEditSelectAll() {
    frame(QStringLiteral("アプリケーション エラー"), [&] {
        wait();
        std::int32_t kind = 0;
        const std::int32_t r = engine_.objectsSelectAll(kind);
        // Below 1 nothing was selected: the tool and edit state stay as they were.
        if (r >= 1) {
            selectDrawTool(0);
            if (services_.setStateFromObject) services_.setStateFromObject(r, kind);
        } else {
            beep();
        }
        // The stored rectangle and the engine's clip both go, so that an old clip cannot limit the
        // repaint of the whole canvas.
        ClearDirtyRect(s_);
        ClearEngineClip(engine_);
        fullRedraw();
        done();
    });
}

void EditCommands::m_subCmdEditUnselect() {
    frame(QStringLiteral("選択解除 エラー"), [&] {
        wait();
        const std::int32_t r = engine_.objectsUnselect();
        // Done whatever the engine answered; a nonzero answer only adds the beep after the
        // repaint.
        selectDrawTool(0);
        fullRedraw();
        if (r != 0) beep();
        done();
    });
}

// ---- Group and ungroup ------------------------------------------------------------------------

void EditCommands::m_subCmdEditGroup() {
    frame(QStringLiteral("グルーピング エラー"), [&] {
        s_.g_lngModified = 1;
        wait();
        std::int32_t first = 0;
        // On a declined change the edit state must not become that of a group, so the rest is
        // skipped.
        if (!undoable([&](std::int32_t undo) { return engine_.objectsGroup(undo); }, first)) return;
        if (first == kRefused) beep();
        setObjectKind(kStateGroup);
        if (services_.neighbours.panels) services_.neighbours.panels->g_subSetParamWindow();
        areaRedraw();
        done();
    });
}

void EditCommands::m_subCmdEditUngroup() {
    frame(QStringLiteral("グルーピング解除 エラー"), [&] {
        s_.g_lngModified = 1;
        wait();
        std::int32_t first = 0;
        if (!undoable([&](std::int32_t undo) { return engine_.objectsUngroup(undo); }, first)) return;
        if (first == kRefused) beep();
        // Ungrouping leaves the former members selected together, hence the state for several
        // objects and not 0.
        setObjectKind(kStateArea);
        if (SidePanelServices* panels = services_.neighbours.panels) {
            panels->ShowObjectProperties(rpt::model::kKindMultiple);  // the members' box becomes the selection box
            panels->g_subSetParamWindow();
        }
        // Must follow the panel call above, because it repaints the selection box which that call
        // refreshes.
        areaRedraw();
        done();
    });
}

// ---- Undo and redo ----------------------------------------------------------------------------

void EditCommands::undoOrRedo(bool undo) {
    s_.g_lngModified = 1;
    wait();
    // Undo drops the edit state before the engine call; redo keeps it until the answer is known.
    if (undo) setObjectKind(0);
    // The old selection is dropped first, so what is selected afterwards comes from the answer of
    // the step itself, in r and kind.
    engine_.objectsUnselect();
    std::int32_t kind = 0;
    const std::int32_t r = undo ? engine_.sousaUndo(kind) : engine_.sousaRedo(kind);
    // An answer of 0 takes neither branch: there is no object to select and no beep, but the
    // panels and canvas are still refreshed below.
    if (r >= 1) {
        selectDrawTool(0);
        if (services_.setStateFromObject) services_.setStateFromObject(r, kind);
    } else if (r < 0) {  // nothing to take back or to do again
        beep();
        // The selection was dropped above even though no step was made, so the state has to go
        // back to 0 here too.
        selectDrawTool(0);
    }
    panelRefresh();
    fullRedraw();
    if (services_.unloadTextForm) services_.unloadTextForm();
    done();
    if (undo && services_.setCanvasPointer) services_.setCanvasPointer(PointerShape::Default);
}

void EditCommands::m_subCmdEditUndo() {
    frame(QStringLiteral("アンドゥ エラー"), [&] { undoOrRedo(true); });
}
void EditCommands::m_subCmdEditRedo() {
    frame(QStringLiteral("リドゥ エラー"), [&] { undoOrRedo(false); });
}

// ---- Locks, snap mode, alignment --------------------------------------------------------------

// Every step runs whatever an earlier one did; errors are passed over.
void EditCommands::lock(const QString& question, std::int32_t (EngineApi::*call)()) {
    // Each step has its own catch, unlike frame, where the first exception skips the rest of the
    // body. A failed repaint, for instance, still lets the modified flag be set.
    auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    // Starts as No, so without a message port, or if showing the box throws, nothing is locked or
    // unlocked.
    MessageAnswer answer = MessageAnswer::No;
    step([&] {
        if (services_.ports.messages)
            answer = services_.ports.messages->show({question, kMessageTitle, MessageIcon::None, MessageButtons::YesNo});
    });
    if (answer != MessageAnswer::Yes) return;
    // The engine's answer is not looked at; the steps below run after any outcome.
    step([&] { (engine_.*call)(); });
    step([&] { engine_.clearUndoBuffer(); });  // nothing done before a lock can be undone
    step([&] { ClearDirtyRect(s_); });
    step([&] { ClearEngineClip(engine_); });
    // Set ahead of the repaint, so that it is already in place when the canvas code runs.
    s_.g_lngFullRedraw = 1;
    step([&] { fullRedraw(); });
    s_.g_lngModified = 1;
}

void EditCommands::m_subCmdEditLockAll() { lock(kLockAllQuestion, &EngineApi::allObjectsLock); }
void EditCommands::m_subCmdEditLockSelect() { lock(kLockSelectedQuestion, &EngineApi::selectObjectsLock); }
void EditCommands::m_subCmdEditUnlock() { lock(kUnlockQuestion, &EngineApi::objectsUnlock); }

// Only passes the mode to the callback; the document is not marked as modified here.
void EditCommands::m_subCmdEditGrid(std::int32_t mode) {
    frame(QStringLiteral("アプリケーション エラー"), [&] {
        wait();
        if (services_.setGridAttachMode) services_.setGridAttachMode(mode);
        done();
    });
}

void EditCommands::m_subCmdEditAlign() {
    if (services_.showDialog) services_.showDialog(kAlignDialog);
}

// ---- Tool ids ---------------------------------------------------------------------------------

bool EditCommands::runTool(const QString& id) {
    using Command = void (EditCommands::*)();
    // Built once on the first call and shared by all instances, since the entries are member
    // pointers that are bound to this object only when called.
    static const std::map<QString, Command> commands = {
        {QStringLiteral("ID_Undo"), &EditCommands::m_subCmdEditUndo},
        {QStringLiteral("ID_Redo"), &EditCommands::m_subCmdEditRedo},
        {QStringLiteral("ID_Cut"), &EditCommands::m_subCmdEditCut},
        {QStringLiteral("ID_Copy"), &EditCommands::m_subCmdEditCopy},
        {QStringLiteral("ID_Paste"), &EditCommands::m_subCmdEditPaste},
        {QStringLiteral("ID_Edit6"), &EditCommands::m_subCmdEditDelete},
        {QStringLiteral("ID_Edit7"), &EditCommands::m_subCmdEditSelectAll},
        {QStringLiteral("ID_Edit8"), &EditCommands::m_subCmdEditUnselect},
        {QStringLiteral("ID_Front"), &EditCommands::m_subCmdEditFront},
        {QStringLiteral("ID_Back"), &EditCommands::m_subCmdEditBack},
        {QStringLiteral("ID_Group"), &EditCommands::m_subCmdEditGroup},
        {QStringLiteral("ID_Ungroup"), &EditCommands::m_subCmdEditUngroup},
        {QStringLiteral("ID_Edit13"), &EditCommands::m_subCmdEditAlign},
        {QStringLiteral("ID_Lock1"), &EditCommands::m_subCmdEditLockAll},
        {QStringLiteral("ID_Lock2"), &EditCommands::m_subCmdEditLockSelect},
        {QStringLiteral("ID_Lock3"), &EditCommands::m_subCmdEditUnlock},
    };
    // In a read-only document a known id still returns true without running its command. This
    // holds for every entry, including copy and select all.
    if (auto it = commands.find(id); it != commands.end()) {
        if (s_.g_lngReadOnly == 0) (this->*(it->second))();
        return true;
    }
    // The position in the array is the mode, so ID_EditGrid3 passes 2. These ids are handled in a
    // read-only document as well.
    static const QString snapTools[] = {QStringLiteral("ID_EditGrid1"), QStringLiteral("ID_EditGrid2"),
                                        QStringLiteral("ID_EditGrid3"), QStringLiteral("ID_EditGrid4")};
    for (std::int32_t mode = 0; mode < 4; ++mode) {
        if (id == snapTools[mode]) {
            m_subCmdEditGrid(mode);
            return true;
        }
    }
    // False tells the caller that the id belongs to none of the edit tools.
    return false;
}

}  // namespace rpt::designer
