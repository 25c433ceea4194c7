// The context menu of the canvas (mnuToolMain): its items in menu order with their captions, and
// which of them are shown and enabled for the current edit state. The menu depends on the edit
// state alone, not on the object under the cursor.
#pragma once

#include <array>
#include <cstdint>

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

}  // namespace rpt::designer
