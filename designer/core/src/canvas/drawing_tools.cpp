/*
 * Turns numeric tool, hit and object type codes into toolbar ids, pointer shapes and edit states,
 * and applies them to the shared designer state. The free functions are plain lookups that give an
 * empty answer for a code they do not list. The class builds on them: choosing a tool or selecting
 * an object goes through one setter for the edit state, while hovering asks the engine what lies
 * under the point and picks the pointer from its answer. Panels and the pointer callback are
 * optional.
 */
#include "designer/core/canvas/drawing_tools.h"

#include "designer/core/common/neighbours.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/ui_helpers.h"

#include <utility>

namespace rpt::designer {

namespace {

// Code 200 serves two toolbar buttons, so the field kind has to decide between them.
constexpr std::int32_t kTextFieldTool = 200;
constexpr std::int16_t kTextFieldKind = 1;

// Engine object types that SelectStateFromType turns into edit states.
constexpr std::int32_t kTypeGroup = 1, kTypeGrid = 9, kTypeBigObject = 10;
constexpr std::int32_t kTypeFirstShape = 14, kTypeLastShape = 20, kTypeSeveral = 21;
constexpr std::int32_t kBigBarcode = 11, kBigImage = 12;

// A selected object's edit state is its tool's code plus this phase.
constexpr std::int32_t kSelectedPhase = 5;

}  // namespace

// Only whole tool codes have an id. A phase code such as 155 gives an empty string, which
// SelectDrawTool takes as the sign to leave the pointer and the toolbar alone.
QString DrawToolId(std::int32_t code, std::int16_t fieldKind) {
    switch (code) {
    case 0: return QStringLiteral("ID_Select");
    case 90: return QStringLiteral("ID_Grid");
    case 110: return QStringLiteral("ID_Barcode");
    case 120: return QStringLiteral("ID_Image");
    case 130: return QStringLiteral("ID_Graph");
    case 140: return QStringLiteral("ID_Line");
    case 150: return QStringLiteral("ID_Rect");
    case 160: return QStringLiteral("ID_Circle");
    case 170: return QStringLiteral("ID_Arc");
    case 180: return QStringLiteral("ID_Polygon");
    case 190: return QStringLiteral("ID_Text");
    case kTextFieldTool: return fieldKind == kTextFieldKind ? QStringLiteral("ID_TextField") : QStringLiteral("ID_Check");
    default: return {};
    }
}

// Expects border hits already folded into kGridBorderHit, as SetHoverPointer does. With nullopt
// the caller falls back on IdlePointer.
std::optional<PointerShape> HitPointer(std::int32_t hitCode, std::int32_t gridVertical) {
    switch (hitCode) {
    case 1: case 3: return PointerShape::SizeNWSE;   // top-left, bottom-right handle
    case 2: case 4: return PointerShape::SizeNESW;   // bottom-left, top-right handle
    case 9: case 10: return PointerShape::SizeNS;    // top or bottom edge
    case 11: case 12: return PointerShape::SizeWE;   // left or right edge
    case 13: return PointerShape::Size;              // inside the box
    case 21: case 22: return PointerShape::Cross;    // end of a line
    case 23: return PointerShape::Size;              // on the line
    case 31: return PointerShape::Size;              // inside an ellipse, on an arc's shape
    case 32: return PointerShape::Cross;             // an ellipse's outline band
    case 41: case 42: return PointerShape::Cross;    // end of an arc
    case 51: case 52: case 53: return PointerShape::Cross;  // a polygon's point
    case 54: case 55: return PointerShape::Size;     // a polygon's edge or inside
    case kGridBorderHit: return gridVertical == 1 ? PointerShape::SizeNS : PointerShape::SizeWE;
    default: return std::nullopt;
    }
}

// State 0 and drag phases such as 153 are in neither list; the nullopt they give leaves the
// pointer as it is.
std::optional<PointerShape> IdlePointer(std::int32_t editState) {
    switch (editState) {
    case 92: case 112: case 122: case 132: case 142: case 152: case 162: case 172: case 182: case 192: case 202:
        return PointerShape::Cross;
    case 15: case 95: case 115: case 125: case 135: case 145: case 155: case 165: case 175: case 185: case 195:
    case 205: case 210:
        return PointerShape::Default;
    default:
        return std::nullopt;
    }
}

DrawingTools::DrawingTools(DesignerState& state, EngineApi& engine, ToolRegistry& tools, DrawingToolServices services)
    : s_(state), engine_(engine), tools_(tools), services_(std::move(services)) {}

// The panels' version goes first and the plain state helper stands in only without panels, so one
// of the two always receives the code.
void DrawingTools::setObjectKind(std::int32_t code) {
    if (services_.panels)
        services_.panels->SetObjectKind(code);
    else
        SetObjectKind(s_, code);
}

void DrawingTools::setPointer(PointerShape shape) {
    if (services_.setCanvasPointer) services_.setCanvasPointer(shape);
}

void DrawingTools::SelectDrawTool(std::int32_t code) {
    setObjectKind(code);
    // Held at -1 across setState below, so that code reached from that call can tell that the tool
    // is being set from here.
    s_.g_intToolSuppress = -1;
    const QString id = DrawToolId(code, s_.g_intFieldKind);
    if (!id.isEmpty()) {
        setPointer(code == 0 ? PointerShape::Default : PointerShape::Cross);
        tools_.setState(id, 1);
    }
    s_.g_intToolSuppress = 0;
}

// Returns -1 once a state has been set, and 0 for a type it does not handle, in which case nothing
// has been touched. Attributes are read before the state is chosen, because the big object branch
// depends on what that reading stores.
std::int32_t DrawingTools::SelectStateFromType(std::int32_t engineType) {
    SidePanelServices* panels = services_.panels;
    auto readAttributes = [&] {
        if (panels) panels->ShowObjectProperties(engineType);
    };
    std::int32_t state = 0;
    if (engineType == kTypeGroup) {
        readAttributes();
        state = 15;
    } else if (engineType == kTypeGrid) {
        readAttributes();
        state = 95;
    } else if (engineType == kTypeBigObject) {
        readAttributes();  // sets g_lngBigType
        state = s_.g_lngBigType == kBigBarcode ? 115 : s_.g_lngBigType == kBigImage ? 125 : 135;
    } else if (engineType >= kTypeFirstShape && engineType <= kTypeLastShape) {
        readAttributes();
        // Type 15 gives 15 * 10 + 5 = 155, the selected phase of tool code 150.
        state = engineType * 10 + kSelectedPhase;
    } else if (engineType == kTypeSeveral) {
        TwipsBox box;
        // A nonzero answer keeps the old selection box; the state becomes 210 either way.
        if (engine_.areaGetSize(box) == 0) s_.g_lngSelX = {box.x, box.y, box.width, box.height};
        state = 210;
    } else {
        return 0;
    }
    setObjectKind(state);
    if (panels) panels->ShowDefaultProperties();
    return -1;
}

void DrawingTools::SetHoverPointer(std::int32_t x, std::int32_t y) {
    const bool rows = s_.g_lngGridAttr.Vertical == 1;
    std::int32_t several = 0;
    // Grids with Vertical at 1 keep their own pair of sizes, so the references choose which pair
    // the engine call is given.
    std::int32_t& before = rows ? s_.g_lngGridSizeBeforeV : s_.g_lngGridSizeBefore;
    std::int32_t& after = rows ? s_.g_lngGridSizeAfterV : s_.g_lngGridSizeAfter;
    std::int32_t hit = engine_.cursorCheckSelectObject(x, y, several, before, after);
    // A border hit carries the border's index: kGridBorderHit + 2 stores 2 and goes on as plain
    // kGridBorderHit, the one border code HitPointer knows. The stored index is what commitGrid
    // later puts into its GridDrag.
    if (hit >= kGridBorderHit && hit <= kLastGridBorderHit) {
        s_.g_lngGridBorder = hit - kGridBorderHit;
        hit = kGridBorderHit;
    }
    // What lies under the point wins over the edit state; if neither has a shape, the pointer is
    // not changed.
    if (auto shape = HitPointer(hit, s_.g_lngGridAttr.Vertical)) {
        setPointer(*shape);
    } else if (auto idle = IdlePointer(s_.g_lngEditState)) {
        setPointer(*idle);
    }
}

}  // namespace rpt::designer
