/*
 * Defines the canvas context menu, decides which items show or are enabled for an edit state, and
 * carries out the chosen item. CanvasMenuItems gives the fixed names and captions,
 * CanvasMenuStateFor the state of each item, and RunCanvasMenuItem forwards a choice to the
 * services or changes a drawing option. Services given as pointers or callbacks may be absent, and
 * the step that needs one is then skipped. The drawing options and the edit state live in
 * DesignerState, which the commands read and partly write.
 */
#include "designer/core/canvas/canvas_menu.h"

#include "designer/core/canvas/ruler_status.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

// The table is built on the first call and the same object is returned from then on, so callers
// may keep the reference.
const std::array<CanvasMenuItemDef, kCanvasMenuItemCount>& CanvasMenuItems() {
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
    // Items that nothing below touches keep the defaults of CanvasMenuItemState. The array is
    // indexed by the enumerator's value, so each item's value must stay below the array's size.
    CanvasMenuState m{};
    auto at = [&m](CanvasMenuItem item) -> CanvasMenuItemState& { return m[static_cast<std::size_t>(item)]; };
    // Base state.
    for (CanvasMenuItem hidden : {CanvasMenuItem::Arc, CanvasMenuItem::Pie, CanvasMenuItem::Chord,
                                  CanvasMenuItem::PolygonMode, CanvasMenuItem::PolygonClose, CanvasMenuItem::Scissors})
        at(hidden).visible = false;
    at(CanvasMenuItem::Group).enabled = false;
    at(CanvasMenuItem::Ungroup).enabled = false;

    // A state ending in 2 counts as just drawn and one ending in 5 as selected later; only the
    // latter can select the object below. State 172 therefore disables SelectBelow and shows the
    // fill effect with the three arc items, and 175 differs only in enabling SelectBelow.
    auto selection = [&](bool justDrawn, bool fillEffect) {
        at(CanvasMenuItem::SelectBelow).enabled = !justDrawn;
        at(CanvasMenuItem::FillEffect).visible = fillEffect;
    };
    switch (editState) {
    case 92: case 112: case 122: case 132: case 142: selection(true, false); break;
    case 95: case 115: case 125: case 135: case 145: selection(false, false); break;
    case 152: case 162: selection(true, true); break;
    case 155: case 165: selection(false, true); break;
    case 172: case 175:
        selection(editState == 172, true);
        for (CanvasMenuItem item : {CanvasMenuItem::Arc, CanvasMenuItem::Pie, CanvasMenuItem::Chord}) at(item).visible = true;
        break;
    case 182: case 185:
        selection(editState == 182, true);
        for (CanvasMenuItem item : {CanvasMenuItem::PolygonMode, CanvasMenuItem::PolygonClose, CanvasMenuItem::Scissors})
            at(item).visible = true;
        break;
    // Texts, data fields and select buttons: the fill-effect dialog keeps their fill code at 1.
    case 192: case 195: case 202: case 205: selection(false, false); break;
    // Every state not listed lands here, including one raised by the scissors offset, such as
    // 1185. This is the only branch that enables Group and Ungroup, and the only one that hides
    // Property.
    default:
        selection(false, false);
        at(CanvasMenuItem::Group).enabled = true;
        at(CanvasMenuItem::Ungroup).enabled = true;
        at(CanvasMenuItem::Property).visible = false;
        break;
    }
    return m;
}

namespace {

void runEditCommand(CanvasServices& canvas, CanvasMenuItem item) {
    switch (item) {
    case CanvasMenuItem::Cut: canvas.m_subCmdEditCut(); break;
    case CanvasMenuItem::Copy: canvas.m_subCmdEditCopy(); break;
    case CanvasMenuItem::Paste: canvas.m_subCmdEditPaste(); break;
    case CanvasMenuItem::Delete: canvas.m_subCmdEditDelete(); break;
    case CanvasMenuItem::Front: canvas.m_subCmdEditFront(); break;
    case CanvasMenuItem::Back: canvas.m_subCmdEditBack(); break;
    case CanvasMenuItem::Group: canvas.m_subCmdEditGroup(); break;
    case CanvasMenuItem::Ungroup: canvas.m_subCmdEditUngroup(); break;
    default: break;
    }
}

// A drawing option changed: the panel shows it, then the selection takes it.
void applyOption(const CanvasMenuServices& services, std::int32_t code, std::int32_t value) {
    if (!services.panels) return;
    services.panels->ShowDefaultProperties();
    services.panels->ChangeSelectedAttributes(code, value);
}

// Any value other than 1 becomes 1, so an unexpected value still ends up as one of the two
// settings.
std::int32_t toggled(std::int32_t value) { return value == 1 ? 0 : 1; }

// Scissors: the prompt, the edit state raised by 1000 (from the select tool when a scissors or
// magnifier mode is already on), then the drag whose drop cuts the edge.
void startScissors(DesignerState& s, const CanvasMenuServices& services) {
    if (services.status) services.status->setStatusPanel(kScissorsPromptPanel, kScissorsPrompt);
    // Resetting first keeps the offset from being added twice: 1185 would otherwise become 2185.
    // The edit state is read again after the reset, so from 0 it becomes 1000, while a plain 185
    // goes straight to 1185.
    if (s.g_lngEditState >= kScissorsStateOffset) {
        if (services.panels) services.panels->SetObjectKind(0);
        if (services.selectDrawTool) services.selectDrawTool(0);
    }
    if (services.panels) services.panels->SetObjectKind(s.g_lngEditState + kScissorsStateOffset);
    // The drag begins last, when the raised edit state has already been requested.
    if (services.beginScissorsDrag) services.beginScissorsDrag();
}

}  // namespace

void RunCanvasMenuItem(DesignerState& s, CanvasMenuItem item, const CanvasMenuServices& services) {
    switch (item) {
    case CanvasMenuItem::Cut: case CanvasMenuItem::Copy: case CanvasMenuItem::Paste: case CanvasMenuItem::Delete:
    case CanvasMenuItem::Front: case CanvasMenuItem::Back: case CanvasMenuItem::Group: case CanvasMenuItem::Ungroup:
        // In a read-only design these eight commands do nothing; the test covers this group alone.
        if (s.g_lngReadOnly == 0 && services.canvas) runEditCommand(*services.canvas, item);
        break;
    case CanvasMenuItem::SelectBelow:
        if (services.selectBelow) services.selectBelow();
        break;
    case CanvasMenuItem::Scissors: startScissors(s, services); break;
    case CanvasMenuItem::Separator: break;
    case CanvasMenuItem::Property:
        if (services.panels) services.panels->ShowPropertyDialog();
        break;
    case CanvasMenuItem::FillEffect:
        if (services.graphicDialogs) services.graphicDialogs->showFillStyle();
        // The panel is refreshed after the dialog call, and also when there is no dialog service.
        if (services.panels) services.panels->ShowDefaultProperties();
        break;
    case CanvasMenuItem::Arc: case CanvasMenuItem::Pie: case CanvasMenuItem::Chord:
        // Gives 1 for Arc, 2 for Pie and 3 for Chord, which holds only while the three enumerators
        // stay consecutive and in this order.
        s.ArcMode = 1 + static_cast<int>(item) - static_cast<int>(CanvasMenuItem::Arc);
        applyOption(services, kArcModeAttribute, s.ArcMode);
        break;
    case CanvasMenuItem::PolygonMode:
        // The state changes before applyOption runs, so the panel and the selection both work from
        // the new value. PolygonClose follows the same order.
        s.g_lngPolygonKind = toggled(s.g_lngPolygonKind);
        applyOption(services, kPolygonKindAttribute, s.g_lngPolygonKind);
        break;
    case CanvasMenuItem::PolygonClose:
        s.g_lngPolygonClosed = toggled(s.g_lngPolygonClosed);
        applyOption(services, kPolygonClosedAttribute, s.g_lngPolygonClosed);
        break;
    }
}

}  // namespace rpt::designer
