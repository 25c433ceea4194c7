// The drawing tool that is armed, the edit state of the object a click selected, and the mouse
// pointer over the selection. They tie the edit state (g_lngEditState, a tool code times ten plus
// a phase) to the pressed toolbar tool and the canvas pointer.
//
// Nothing here reports a failure: a step that cannot run is skipped and the next one runs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

#include "designer/core/common/ports.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class ToolRegistry;
class SidePanelServices;

// The toolbar tool of a drawing-tool code (200 by the field kind: 1 text field, else select
// button); empty for a code that has no tool.
QString DrawToolId(std::int32_t code, std::int16_t fieldKind);

// The pointer that shows a hit code of the selection, or nullopt for a code that is no part of
// it (nothing hit, nothing selected, an engine fault, an unknown code). Grid borders are 100 here.
std::optional<PointerShape> HitPointer(std::int32_t hitCode, std::int32_t gridVertical);

// The pointer of an edit state when the cursor is over no part of the selection: the crosshair
// while a new object is selected with its tool still armed, the arrow while existing objects are
// selected, nullopt (unchanged) otherwise.
std::optional<PointerShape> IdlePointer(std::int32_t editState);

// Hit codes from this one up to kLastGridBorderHit are grid border n = code - kGridBorderHit.
inline constexpr std::int32_t kGridBorderHit = 100;
inline constexpr std::int32_t kLastGridBorderHit = 148;

struct DrawingToolServices {
    SidePanelServices* panels = nullptr;  // SetObjectKind, ShowObjectProperties, ShowDefaultProperties
    // Sets the mouse pointer of the current drawing surface (g_objCanvas).
    std::function<void(PointerShape)> setCanvasPointer;
};

class DrawingTools {
public:
    DrawingTools(DesignerState& state, EngineApi& engine, ToolRegistry& tools, DrawingToolServices services);

    // Arms the tool of the code: the edit state becomes the code (through SetObjectKind), the
    // canvas shows the tool's pointer and the toolbar the tool pressed. A code without a tool
    // changes only the edit state.
    void SelectDrawTool(std::int32_t code);
    // The edit state of a selected object of the engine type, after its attributes were read into
    // the current ones: -1 when the type was handled, 0 (nothing changed) for any other type.
    std::int32_t SelectStateFromType(std::int32_t engineType);
    // The pointer that shows which part of the selection lies under the form position; a grid
    // border also keeps its number and the cell sizes on either side of it.
    void SetHoverPointer(std::int32_t x, std::int32_t y);

private:
    void setObjectKind(std::int32_t code);
    void setPointer(PointerShape shape);

    DesignerState& s_;
    EngineApi& engine_;
    ToolRegistry& tools_;
    DrawingToolServices services_;
};

}  // namespace rpt::designer
