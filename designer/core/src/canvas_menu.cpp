/*
 * Supplies the fixed item table of the canvas popup menu and works out, for an edit state, which
 * items are visible and enabled. The state function starts from the default item states, hides the
 * shape-specific items and disables grouping, then switches items back on by the kind of object.
 * It depends on nothing but its argument, so a new edit state needs a new call.
 */
#include "designer/core/canvas_menu.h"

namespace rpt::designer {

const std::array<CanvasMenuItemDef, kCanvasMenuItemCount>& CanvasMenuItems() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Each row carries its enum value, the index used in CanvasMenuState, so a row
    // can be matched to its state without relying on its position.
    static const std::array<CanvasMenuItemDef, kCanvasMenuItemCount> items{{
        {CanvasMenuItem::SelectBelow, "mnuToolNext", QStringLiteral("下のｵﾌﾞｼﾞｪｸﾄを選択")},
        {CanvasMenuItem::Cut, "mnuToolCut", QStringLiteral("切り取り")},
        {CanvasMenuItem::Copy, "mnuToolCopy", QStringLiteral("ｺﾋﾟｰ")},
        {CanvasMenuItem::Paste, "mnuToolPaste", QStringLiteral("貼り付け")},
        {CanvasMenuItem::Delete, "mnuToolDelete", QStringLiteral("削除")},
        {CanvasMenuItem::Front, "mnuToolFoward", QStringLiteral("上層へ")},
        {CanvasMenuItem::Back, "mnuTookBack", QStringLiteral("下層へ")},
        {CanvasMenuItem::Group, "mnuToolGroup", QStringLiteral("ｸﾞﾙｰﾋﾟﾝｸﾞ")},
        {CanvasMenuItem::Ungroup, "mnuToolUngroup", QStringLiteral("ｸﾞﾙｰﾋﾟﾝｸﾞ解除")},
        {CanvasMenuItem::Scissors, "mnuPupPolyCut", QStringLiteral("はさみ")},
        {CanvasMenuItem::Separator, "mnuToolSepa", QStringLiteral("-")},
        {CanvasMenuItem::Property, "mnuToolProperty", QStringLiteral("プロパティ")},
        {CanvasMenuItem::FillEffect, "mnuToolGrd", QStringLiteral("塗りつぶし効果")},
        {CanvasMenuItem::Arc, "mnuPupArc(1)", QStringLiteral("弧")},
        {CanvasMenuItem::Pie, "mnuPupArc(2)", QStringLiteral("扇")},
        {CanvasMenuItem::Chord, "mnuPupArc(3)", QStringLiteral("弓")},
        {CanvasMenuItem::PolygonMode, "mnuPupPolyMode", QStringLiteral("多角形 | ﾍﾞｼﾞｪ")},
        {CanvasMenuItem::PolygonClose, "mnuPupPolyClose", QStringLiteral("ｸﾛｰｽﾞ | ｵｰﾌﾟﾝ")},
    }};
    return items;
}

CanvasMenuState CanvasMenuStateFor(std::int32_t editState) {
    CanvasMenuState m{};
    auto at = [&m](CanvasMenuItem item) -> CanvasMenuItemState& { return m[static_cast<std::size_t>(item)]; };
    // Base state.
    for (CanvasMenuItem hidden : {CanvasMenuItem::Arc, CanvasMenuItem::Pie, CanvasMenuItem::Chord,
                                  CanvasMenuItem::PolygonMode, CanvasMenuItem::PolygonClose, CanvasMenuItem::Scissors})
        at(hidden).visible = false;
    at(CanvasMenuItem::Group).enabled = false;
    at(CanvasMenuItem::Ungroup).enabled = false;

    // The step to the object below starts only from states ending in 5, such as 145, so justDrawn
    // turns that item off.
    auto selection = [&](bool justDrawn, bool fillEffect) {
        at(CanvasMenuItem::SelectBelow).enabled = !justDrawn;
        at(CanvasMenuItem::FillEffect).visible = fillEffect;
    };
    switch (editState) {
    case 92: case 112: case 122: case 132: case 142: selection(true, false); break;
    case 95: case 115: case 125: case 135: case 145: selection(false, false); break;
    // Rectangles and circles have an area to fill, so unlike the group above they offer the fill
    // effect.
    case 152: case 162: selection(true, true); break;
    case 155: case 165: selection(false, true); break;
    // Both arc states share one branch; only 172, the arc just drawn, disables the step below.
    case 172: case 175:
        selection(editState == 172, true);
        for (CanvasMenuItem item : {CanvasMenuItem::Arc, CanvasMenuItem::Pie, CanvasMenuItem::Chord}) at(item).visible = true;
        break;
    // Polygons are the only objects that show the scissors, the mode switch and the close switch.
    case 182: case 185:
        selection(editState == 182, true);
        for (CanvasMenuItem item : {CanvasMenuItem::PolygonMode, CanvasMenuItem::PolygonClose, CanvasMenuItem::Scissors})
            at(item).visible = true;
        break;
    // Texts, data fields and select buttons: the fill-effect dialog keeps their fill code at 1.
    case 192: case 195: case 202: case 205: selection(false, false); break;
    // All remaining states land here, 0 of the select tool among them. Grouping is enabled in this
    // branch alone, and the property item is hidden. Cut, copy, paste and delete keep their
    // defaults in every branch.
    default:
        selection(false, false);
        at(CanvasMenuItem::Group).enabled = true;
        at(CanvasMenuItem::Ungroup).enabled = true;
        at(CanvasMenuItem::Property).visible = false;
        break;
    }
    return m;
}

}  // namespace rpt::designer
