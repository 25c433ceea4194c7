// The field list spsField on Qt: a two-column table (kind icon, name) whose name cells alone can be
// edited, with the opening and closing of a cell editor reported as the list's edit mode, and the
// joining of spsField and ComboFieldName to the list routines of FieldLists.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QIcon>
#include <QPointer>
#include <QTableWidget>

#include "designer/core/panels/field_lists.h"
#include "designer/ui/common/helper_widgets.h"

class QComboBox;
class QKeyEvent;

namespace rpt::designer::ui {

class FieldListTable final : public QTableWidget {
    Q_OBJECT
public:
    explicit FieldListTable(QWidget* parent = nullptr);

    // Edit mode (column, row, mode 1 entering / 0 leaving), in the list's 1-based cells.
    void setEditModeHandler(std::function<void(std::int32_t, std::int32_t, std::int32_t)> handler) {
        onEditMode_ = std::move(handler);
    }
    // Judges a typed key (VB key code); 0 discards it.
    void setKeyFilter(std::function<std::int32_t(std::int32_t)> filter) { keyFilter_ = std::move(filter); }
    // No editor opens while this answers false (a read-only form).
    void setEditAllowed(std::function<bool()> allowed) { editAllowed_ = std::move(allowed); }
    // Closes the open editor, keeping its text out of the cell, without reporting the leave.
    void leaveEditMode();

    // The icon of a kind digit 1..6, drawn here.
    QIcon kindIcon(std::int32_t kind) const;

protected:
    using QTableWidget::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(std::int32_t, std::int32_t, std::int32_t)> onEditMode_;
    std::function<std::int32_t(std::int32_t)> keyFilter_;
    std::function<bool()> editAllowed_;
    QPersistentModelIndex editing_;
    std::array<QIcon, 6> icons_;
    bool quietLeave_ = false;
};

// The VB key code of a key press: 13 Enter, 8 Backspace, a character's code, negative for a
// double-byte character; nullopt for a key that types nothing (arrows, function keys).
std::optional<std::int32_t> KeyAsciiOf(const QKeyEvent& event);

// spsField as FieldLists reads and fills it; `panel` is SSPanelField, whose being shown decides
// whether the list is rebuilt.
class TableFieldListSpread final : public FieldListSpread {
public:
    TableFieldListSpread(FieldListTable* table, QWidget* panel) : table_(table), panel_(panel) {}
    std::int32_t rowCount() const override;
    std::optional<QString> cellText(std::int32_t column, std::int32_t row) const override;
    void setCellText(std::int32_t column, std::int32_t row, const QString& text) override;
    void setActiveCell(std::int32_t column, std::int32_t row) override;
    bool panelVisible() const override;
    void setShape(std::int32_t columns, std::int32_t rows) override;
    void setRowHeight(std::int32_t row, std::int32_t twips) override;
    void setKindIcon(std::int32_t row, std::int32_t kind) override;
    void setRedraw(bool on) override;
    void setEnabled(bool enabled) override;
    void leaveEditMode() override;
    // The screen's vertical twips per pixel, for the heights.
    void setTwipsPerPixel(int twipsPerPixel) { twipsPerPixel_ = twipsPerPixel; }

private:
    QPointer<FieldListTable> table_;
    QPointer<QWidget> panel_;
    int twipsPerPixel_ = 15;
};

// Joins the list routines to spsField and ComboFieldName: their events run the routines and the
// routines fill them. It may outlive the widgets.
class FieldListViews final : public QObject {
    Q_OBJECT
public:
    FieldListViews(DesignerState& state, FieldLists& lists, FieldListTable& table, QWidget& panel, QComboBox& names,
                   int twipsPerPixel);
    ~FieldListViews() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesignerState& s_;
    FieldLists& lists_;
    QPointer<QComboBox> names_;
    TableFieldListSpread spread_;
    ComboBoxList combo_;
};

}  // namespace rpt::designer::ui
