// The drawing-tool choice of the toolbar and the canvas menu's step to the next object below the
// last press. Both leave the canvas with the new state shown: the property panel refreshed and the
// canvas redrawn.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class CanvasServices;
class SidePanelServices;
class DrawingTools;
class CursorPort;
class BeepPort;
class MessagesPort;

// The edit-state code a drawing tool arms; -1 for an id that arms none ("ID_Option", "ID_List" and
// any id not in the tool table). Ids compare case-sensitively.
std::int32_t DrawToolCode(const QString& toolId);

inline const QString kSelectBelowError = QStringLiteral("選択エラー");

struct ToolChoiceServices {
    CanvasServices* canvas = nullptr;     // CommitTextInput, RedrawCanvas
    SidePanelServices* panels = nullptr;  // g_subSetParamWindow, ShowDefaultProperties
    CursorPort* cursor = nullptr;         // the screen's pointer
    BeepPort* beep = nullptr;
    MessagesPort* messages = nullptr;
    // Repaints the surface from its bitmap.
    std::function<void()> refreshCanvas;
};

class ToolChoice {
public:
    ToolChoice(DesignerState& state, EngineApi& engine, DrawingTools& drawing, ToolChoiceServices services);

    // Arms the tool of the id after the open text entry is committed (a refused commit keeps the
    // old tool). Every id, also one that arms nothing, drops the selection and redraws the whole
    // canvas. A failure on the way ends the choice without a message.
    void m_subSelectTool(const QString& toolId);

    // With one object or a group selected: selects instead the next object below it at the last
    // press of the select tool; beeps when there is none. In any other state only repaints.
    void mnuToolNext_Click();

private:
    void selectTool(const QString& toolId);
    void redrawAndRefresh();

    DesignerState& s_;
    EngineApi& engine_;
    DrawingTools& drawing_;
    ToolChoiceServices services_;
};

}  // namespace rpt::designer
