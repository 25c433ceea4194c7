#include "designer/core/canvas/tool_choice.h"

#include <exception>
#include <utility>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/drawing_tools.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

struct ToolCode {
    const char* id;
    std::int32_t code;
};
// In the order the choice compares them.
constexpr ToolCode kToolCodes[] = {
    {"ID_Select", 0},    {"ID_Line", 140},      {"ID_Rect", 150},  {"ID_Circle", 160},    {"ID_Arc", 170},
    {"ID_Polygon", 180}, {"ID_Text", 190},      {"ID_Image", 120}, {"ID_TextField", 200}, {"ID_Check", 200},
    {"ID_Grid", 90},     {"ID_Barcode", 110},   {"ID_Graph", 130},
};

constexpr std::int16_t kDataField = 1, kSelectButton = 2;

// One object or a group selected with the select tool: the states the step below starts from.
bool oneObjectSelected(std::int32_t state) {
    switch (state) {
    case 15: case 95: case 115: case 125: case 135: case 145: case 155: case 165: case 175: case 185: case 195:
    case 205:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::int32_t DrawToolCode(const QString& toolId) {
    for (const ToolCode& t : kToolCodes)
        if (toolId == QLatin1String(t.id)) return t.code;
    return -1;
}

ToolChoice::ToolChoice(DesignerState& state, EngineApi& engine, DrawingTools& drawing, ToolChoiceServices services)
    : s_(state), engine_(engine), drawing_(drawing), services_(std::move(services)) {}

void ToolChoice::m_subSelectTool(const QString& toolId) {
    if (services_.cursor) services_.cursor->setPointer(PointerShape::Default);
    try {
        selectTool(toolId);
    } catch (const std::exception&) {
        // The choice ends where it failed, without a message.
    }
}

void ToolChoice::selectTool(const QString& toolId) {
    if (services_.canvas && !services_.canvas->CommitTextInput()) return;
    s_.g_intParamBusy = 0;  // the panel refresh below must not be skipped
    const std::int32_t code = DrawToolCode(toolId);
    if (code >= 0) {
        if (toolId == QLatin1String("ID_TextField")) s_.g_intFieldKind = kDataField;
        if (toolId == QLatin1String("ID_Check")) s_.g_intFieldKind = kSelectButton;
        drawing_.SelectDrawTool(code);
        // A polygon half drawn is given up: the next press starts a new one.
        if (toolId == QLatin1String("ID_Polygon")) s_.g_lngPolyCount = 0;
    }
    engine_.objectsUnselect();
    if (services_.panels) {
        services_.panels->g_subSetParamWindow();
        services_.panels->ShowDefaultProperties();
    }
    ClearDirtyRect(s_);
    ClearEngineClip(engine_);
    if (services_.canvas) services_.canvas->RedrawCanvas();
}

void ToolChoice::redrawAndRefresh() {
    if (services_.canvas) services_.canvas->RedrawCanvas();
    if (services_.refreshCanvas) services_.refreshCanvas();
}

void ToolChoice::mnuToolNext_Click() {
    if (!oneObjectSelected(s_.g_lngEditState)) {
        redrawAndRefresh();
        return;
    }
    // The probe leaves the stored pair as it is: only the second query moves it.
    std::int32_t kind = s_.g_lngHitKind, index = s_.g_lngHitIndex;
    if (engine_.cursorGetObjectInfo(s_.g_lngSelectDownX, s_.g_lngSelectDownY, kind, index) < 0) {
        if (services_.beep) services_.beep->beep();
        return;
    }
    engine_.objectsUnselect();
    kind = s_.g_lngHitKind;
    index = s_.g_lngHitIndex;
    const std::int32_t found = engine_.cursorGetObjectInfo(s_.g_lngSelectDownX, s_.g_lngSelectDownY, kind, index);
    if (found < 0) {
        if (services_.messages)
            services_.messages->show({kSelectBelowError, kMessageTitle, MessageIcon::Exclamation, MessageButtons::Ok});
        return;
    }
    s_.g_lngHitKind = kind;
    s_.g_lngHitIndex = index;
    if (drawing_.SelectStateFromType(found) == 0) return;
    if (services_.panels) services_.panels->g_subSetParamWindow();
    redrawAndRefresh();
}

}  // namespace rpt::designer
