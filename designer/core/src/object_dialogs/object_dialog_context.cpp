/*
 * Shared steps for dialogs that create or change a big object: naming its field, refreshing canvas
 * and panels after a change, and reporting a refused one. The canvas, panels, screen, message port
 * and callback are each tested before use here, so a context may leave them out.
 */
#include "designer/core/object_dialogs/object_dialog_context.h"

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/document/field_names.h"
#include "designer/core/state/designer_state.h"
#include "model/records.h"

namespace rpt::designer {

// A name is replaced when it is blank or already listed, otherwise it is kept. Resetting
// g_lngBigFixed stops a second call from naming again, while the query is cleared on each call.
void MakeBigObjectVariable(DesignerState& s, const ObjectDialogContext& x, std::int32_t bigType) {
    if (s.g_lngBigFixed == 1) {
        FieldNames names(s, x.engine, x.ports, x.neighbours);
        if (TrimBlanks(s.g_strFieldName).isEmpty() || names.IsFieldNameListed(s.g_strFieldName) != 0)
            s.g_strFieldName = names.MakeNewFieldName(bigType);
        if (x.addFieldNameItem) x.addFieldNameItem(s.g_strFieldName);
        if (x.neighbours.panels) x.neighbours.panels->RefreshFieldList();
    }
    s.g_lngBigFixed = 0;
    s.g_strQuery.clear();
}

void RefreshAfterBigChange(DesignerState& s, const ObjectDialogContext& x) {
    if (x.neighbours.canvas && x.ports.screen) RedrawDirtyRect(s, x.engine, *x.ports.screen, *x.neighbours.canvas);
    if (SidePanelServices* panels = x.neighbours.panels) {
        panels->SetFieldNameCombo();
        panels->RefreshFieldList();
        panels->g_subSetParamWindow();
    }
}

void ReportRefusedBigChange(DesignerState& s, const ObjectDialogContext& x, const QString& text, const QString& title) {
    if (x.ports.messages) x.ports.messages->show({text, title, MessageIcon::Critical, MessageButtons::Ok});
    // Dropped, so that the area collected for the refused change is not carried into a later
    // redraw.
    ClearDirtyRect(s);
    if (x.neighbours.panels) x.neighbours.panels->ShowObjectProperties(model::kKindBig);
}

}  // namespace rpt::designer
