// The context menu of the canvas (mnuToolMain): its items in menu order with their captions, and
// which of them are shown and enabled for the current edit state. The menu depends on the edit
// state alone, not on the object under the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QString>

namespace rpt::designer {

enum class CanvasMenuItem : int {
    SelectBelow,   // mnuToolNext
    Cut,           // mnuToolCut
    Copy,          // mnuToolCopy
    Paste,         // mnuToolPaste
    Delete,        // mnuToolDelete
    Front,         // mnuToolFoward
    Back,          // mnuTookBack
    Group,         // mnuToolGroup
    Ungroup,       // mnuToolUngroup
    Scissors,      // mnuPupPolyCut
    Separator,     // mnuToolSepa
    Property,      // mnuToolProperty
    FillEffect,    // mnuToolGrd
    Arc,           // mnuPupArc(1)
    Pie,           // mnuPupArc(2)
    Chord,         // mnuPupArc(3)
    PolygonMode,   // mnuPupPolyMode
    PolygonClose,  // mnuPupPolyClose
};
inline constexpr int kCanvasMenuItemCount = 18;

struct CanvasMenuItemDef {
    CanvasMenuItem item;
    const char* name;     // the control name
    QString caption;      // "-" for the separator
};
// Every item, in menu order.
const std::array<CanvasMenuItemDef, kCanvasMenuItemCount>& CanvasMenuItems();

inline const QString kCanvasMenuCaption = QStringLiteral("選択ﾂｰﾙ");
inline const QString kScissorsPrompt = QStringLiteral("切断したい辺をクリックして下さい。");

struct CanvasMenuItemState {
    bool visible = true, enabled = true;
    bool operator==(const CanvasMenuItemState&) const = default;
};
using CanvasMenuState = std::array<CanvasMenuItemState, kCanvasMenuItemCount>;

// The states of the items for an edit state. Copy, paste, cut, delete, front, back and the
// separator are always shown and enabled.
CanvasMenuState CanvasMenuStateFor(std::int32_t editState);

inline const CanvasMenuItemState& itemState(const CanvasMenuState& state, CanvasMenuItem item) {
    return state[static_cast<std::size_t>(item)];
}

struct DesignerState;
class CanvasServices;
class SidePanelServices;
class GraphicDialogServices;
class StatusDisplay;

// Where the menu's commands go. A missing service skips its step.
struct CanvasMenuServices {
    CanvasServices* canvas = nullptr;                 // the Edit commands
    SidePanelServices* panels = nullptr;              // dialogs and refresh of the property panel
    GraphicDialogServices* graphicDialogs = nullptr;  // the fill-effect dialog
    StatusDisplay* status = nullptr;                  // the scissors prompt
    std::function<void(std::int32_t)> selectDrawTool;
    // Gives the drawing surface the scissors drag icon and starts a manual drag of it; its drop
    // on the canvas cuts the polygon edge there.
    std::function<void()> beginScissorsDrag;
    // Selects the next object below the selected one at the last press.
    std::function<void()> selectBelow;
};

// The status-bar panel that shows the scissors prompt.
inline const QString kScissorsPromptPanel = QStringLiteral("formname");
// Attribute codes of ChangeSelectedAttributes applied by the drawing-option items.
inline constexpr std::int32_t kArcModeAttribute = 10;
inline constexpr std::int32_t kPolygonKindAttribute = 12;
inline constexpr std::int32_t kPolygonClosedAttribute = 13;
// The edit state is raised by this much while the scissors wait for their drop.
inline constexpr std::int32_t kScissorsStateOffset = 1000;

// Runs the command of a chosen item. The Edit commands (cut, copy, paste, delete, front, back,
// group, ungroup) do nothing on a read-only form; the separator does nothing.
void RunCanvasMenuItem(DesignerState& s, CanvasMenuItem item, const CanvasMenuServices& services);

}  // namespace rpt::designer
