// The list-like controls the side panels and dialogs fill from code: combo boxes and drop-down
// lists (ListControl) and the field panel's spreadsheet (FieldSpreadView), with the lookups every
// form shares. designer/ui adapts the Qt widgets; tests use in-memory ones.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

namespace rpt::designer {

struct DesignerState;

// A combo box or a drop-down list. Selecting an entry from code raises the control's click handler
// synchronously, as a user's choice would.
class ListControl {
public:
    virtual ~ListControl() = default;
    virtual std::int32_t count() const = 0;
    virtual QString itemText(std::int32_t index) const = 0;
    virtual void clear() = 0;
    virtual void addItem(const QString& text) = 0;
    // The selected entry, -1 for none.
    virtual std::int32_t listIndex() const = 0;
    virtual void setListIndex(std::int32_t index) = 0;
    // True for a combo the user can type into, false for a drop-down list.
    virtual bool editable() const = 0;
    // The text shown in an editable combo.
    virtual void setText(const QString& text) = 0;
};

// Selects the first entry whose text equals `text` exactly, holding g_intComboSuppress at -1 while
// it does, so the control's click handler knows the change is the program's. An empty text leaves
// no entry selected. Without a match an editable combo shows the text and a drop-down list keeps
// its selection.
void SelectComboText(DesignerState& s, ListControl& control, const QString& text);

// The field panel's list spsField: rows 1..rowCount, the field name in column 2; column 0, row 0 is
// the header corner.
class FieldSpreadView {
public:
    virtual ~FieldSpreadView() = default;
    static constexpr std::int32_t kNameColumn = 2;
    virtual std::int32_t rowCount() const = 0;
    // The cell's text; nullopt when the cell cannot be read.
    virtual std::optional<QString> cellText(std::int32_t column, std::int32_t row) const = 0;
    virtual void setCellText(std::int32_t column, std::int32_t row, const QString& text) = 0;
    virtual void setActiveCell(std::int32_t column, std::int32_t row) = 0;
};

// Makes the name cell of the field the active cell; an empty name activates the header corner so
// that no name cell is active; a name not in the list changes nothing.
void SelectFieldInSpread(FieldSpreadView& spread, const QString& name);
// Writes the new name into the first row whose name is the old one.
void RenameFieldInSpread(FieldSpreadView& spread, const QString& oldName, const QString& newName);

}  // namespace rpt::designer
