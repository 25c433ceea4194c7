// In-memory list controls for tests: a combo box or drop-down list that runs its click handler when
// its selection changes, and the field panel's spreadsheet with a row that can be made unreadable.
#pragma once

#include <functional>
#include <map>
#include <utility>

#include <QStringList>

#include "designer/core/common/list_controls.h"

namespace rpt::designer {

class MemoryListControl final : public ListControl {
public:
    explicit MemoryListControl(bool editable = false) : editable_(editable) {}

    // Runs on every change of the selection, as the control's click event would.
    std::function<void()> onClick;
    QStringList items;
    std::int32_t index = -1;
    QString text;  // what an editable combo shows

    std::int32_t count() const override { return static_cast<std::int32_t>(items.size()); }
    QString itemText(std::int32_t i) const override { return i >= 0 && i < items.size() ? items[i] : QString(); }
    void clear() override {
        items.clear();
        index = -1;
    }
    void addItem(const QString& t) override { items << t; }
    std::int32_t listIndex() const override { return index; }
    void setListIndex(std::int32_t i) override {
        index = i >= 0 && i < items.size() ? i : -1;
        text = index >= 0 ? items[index] : QString();
        if (onClick) onClick();
    }
    bool editable() const override { return editable_; }
    void setText(const QString& t) override { text = t; }

private:
    bool editable_;
};

class MemoryFieldSpread final : public FieldSpreadView {
public:
    // The names of rows 1.. in column 2.
    QStringList names;
    // A row (1-based) whose cells cannot be read; 0 for none.
    std::int32_t unreadableRow = 0;
    std::pair<std::int32_t, std::int32_t> activeCell{-1, -1};
    int activations = 0;

    std::int32_t rowCount() const override { return static_cast<std::int32_t>(names.size()); }
    std::optional<QString> cellText(std::int32_t column, std::int32_t row) const override {
        if (row < 1 || row > names.size() || row == unreadableRow) return std::nullopt;
        return column == kNameColumn ? names[row - 1] : QString();
    }
    void setCellText(std::int32_t column, std::int32_t row, const QString& t) override {
        if (column == kNameColumn && row >= 1 && row <= names.size()) names[row - 1] = t;
    }
    void setActiveCell(std::int32_t column, std::int32_t row) override {
        activeCell = {column, row};
        ++activations;
    }
};

}  // namespace rpt::designer
