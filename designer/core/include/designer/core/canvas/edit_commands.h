// The Edit commands of the main window on the selection of the current page: layer order, copy,
// cut, paste, delete, select all, unselect, group, ungroup, undo, redo, the locks, the snap mode and
// the alignment dialog. They share one frame: the hourglass while they run, the undo protocol where
// the engine may refuse to record a step, a beep for a refusal, a redraw of the changed area or of
// the whole canvas, a refresh of the side panels, and one stop-icon message when a step fails
// with an error. Afterwards the edit state agrees with what the engine left selected.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class ToolRegistry;

inline const QString kPasteTooLargeText =
    QStringLiteral("オブジェクトが用紙サイズより大きいため、貼り付けに失敗しました。");
inline const QString kLockAllQuestion = QStringLiteral("すべてのオブジェクトをロックします。よろしいですか。");
inline const QString kLockSelectedQuestion = QStringLiteral("選択中のオブジェクトをロックします。よろしいですか。");
inline const QString kUnlockQuestion = QStringLiteral("すべてのオブジェクトのロックを解除します。よろしいですか。");
// The dialog of the align command, by its registered name.
inline const QString kAlignDialog = QStringLiteral("ObjResizeForm");

// The edit state after a cut or delete: the select tool after a selected object or group (phase
// 5), else the state with its phase cleared (the tool stays armed).
std::int32_t StateAfterDelete(std::int32_t editState);

struct EditCommandServices {
    Ports ports;            // messages, beep, cursor (the screen's pointer), screen
    Neighbours neighbours;  // canvas: RedrawCanvas; panels: reading and refreshing the selection
    std::function<void(std::int32_t code)> selectDrawTool;
    // The edit state and current attributes of what the engine selected: `count` objects, the
    // engine type `kind` when there is one.
    std::function<void(std::int32_t count, std::int32_t kind)> setStateFromObject;
    // Selects the field of a selected data field, grid or big object in the field list.
    std::function<void(std::int32_t count, std::int32_t kind)> selectFieldOfSelection;
    std::function<void(PointerShape)> setCanvasPointer;
    std::function<void()> unloadTextForm;
    std::function<void(std::int32_t mode)> setGridAttachMode;  // ViewSettings::SetGridAttachMode
    std::function<void(const QString& name)> showDialog;        // a registered dialog, modal
};

class EditCommands {
public:
    EditCommands(DesignerState& state, EngineApi& engine, EditCommandServices services);

    void m_subCmdEditBack();
    void m_subCmdEditFront();
    void m_subCmdEditCopy();
    void m_subCmdEditCut();
    void m_subCmdEditPaste();
    void m_subCmdEditDelete();
    void m_subCmdEditSelectAll();
    void m_subCmdEditUnselect();
    void m_subCmdEditGroup();
    void m_subCmdEditUngroup();
    void m_subCmdEditUndo();
    void m_subCmdEditRedo();
    void m_subCmdEditLockAll();
    void m_subCmdEditLockSelect();
    void m_subCmdEditUnlock();
    void m_subCmdEditGrid(std::int32_t mode);
    void m_subCmdEditAlign();

    // The command of an Edit tool id; false for an id that is none. Every tool but the four snap
    // modes does nothing on a read-only form.
    bool runTool(const QString& id);

private:
    // Runs a command body; an error it throws ends it with the default pointer and the message.
    void frame(const QString& errorText, const std::function<void()>& body);
    void layerStep(std::int32_t (EngineApi::*move)(), const QString& errorText);
    void lock(const QString& question, std::int32_t (EngineApi::*call)());
    void undoOrRedo(bool undo);
    void deleteSelection(bool cut);
    // The undo protocol of the commands: false when the user dropped the change.
    bool undoable(const std::function<std::int32_t(std::int32_t)>& call, std::int32_t& first);

    void wait();
    void done();
    void beep();
    void areaRedraw();
    void fullRedraw();
    void panelRefresh();
    void setObjectKind(std::int32_t code);
    void selectDrawTool(std::int32_t code);

    DesignerState& s_;
    EngineApi& engine_;
    EditCommandServices services_;
};

}  // namespace rpt::designer
