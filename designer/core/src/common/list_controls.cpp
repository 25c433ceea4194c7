/*
 * Selects or renames an entry that is found by its exact text, in a combo or in the field spread;
 * the first match wins. Both spread functions search through rowOfName and leave the spread as it
 * is when that finds no row.
 */
#include "designer/core/common/list_controls.h"

#include "designer/core/common/held_flag.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

// The first row (1-based) whose name cell reads `name`; the walk stops at a cell that cannot be read.
std::optional<std::int32_t> rowOfName(const FieldSpreadView& spread, const QString& name) {
    const std::int32_t rows = spread.rowCount();
    for (std::int32_t row = 1; row <= rows; ++row) {
        const std::optional<QString> cell = spread.cellText(FieldSpreadView::kNameColumn, row);
        if (!cell) return std::nullopt;
        if (*cell == name) return row;
    }
    return std::nullopt;
}

}  // namespace

void SelectComboText(DesignerState& s, ListControl& control, const QString& text) {
    if (text.isEmpty()) {
        control.setListIndex(-1);
        return;
    }
    const std::int32_t n = control.count();
    for (std::int32_t i = 0; i < n; ++i) {
        if (control.itemText(i) != text) continue;
        // Lives until the return, so the suppress flag is held while the index changes. The other
        // branches change the control without it.
        const HeldFlag held(s.g_intComboSuppress);
        control.setListIndex(i);
        return;
    }
    // No entry matched: an editable combo takes the text itself, another one keeps its selection.
    if (control.editable()) control.setText(text);
}

void SelectFieldInSpread(FieldSpreadView& spread, const QString& name) {
    // Tested before the search, which would otherwise stop at the first row with a blank name
    // cell.
    if (name.isEmpty()) {
        spread.setActiveCell(0, 0);
        return;
    }
    if (const auto row = rowOfName(spread, name)) spread.setActiveCell(FieldSpreadView::kNameColumn, *row);
}

void RenameFieldInSpread(FieldSpreadView& spread, const QString& oldName, const QString& newName) {
    if (const auto row = rowOfName(spread, oldName)) spread.setCellText(FieldSpreadView::kNameColumn, *row, newName);
}

}  // namespace rpt::designer
