/*
 * Presents a report's pages as a two-level Qt item tree: one root with the key "R" and the pages
 * below it as "P1", "P2" and so on. An index carries its level and row in its internal id, from
 * which parent and data work. The selected key is kept here too, and onSelect_, when set, is told
 * of changes to it.
 */
#include "designer/core/panels/page_tree_model.h"

#include "designer/core/common/ansi_text.h"

namespace rpt::designer {

void PageTreeModel::setPages(const QString& rootText, std::vector<PageNode> pages) {
    beginResetModel();
    root_ = rootText;
    pages_ = std::move(pages);
    selected_ = QStringLiteral("R");
    expanded_ = true;
    hasRoot_ = true;
    endResetModel();
    // Called after the reset has ended, so a listener can already ask for indexes of the new
    // pages.
    if (onSelect_) onSelect_(selected_);
}

void PageTreeModel::clear() {
    beginResetModel();
    root_.clear();
    pages_.clear();
    selected_.clear();
    expanded_ = false;
    hasRoot_ = false;
    endResetModel();
    if (onSelect_) onSelect_(selected_);
}

bool PageTreeModel::selectKey(const QString& key) {
    // An unknown key leaves the selection as it was and reports nothing.
    if (!indexOfKey(key).isValid()) return false;
    selected_ = key;
    if (onSelect_) onSelect_(selected_);
    return true;
}

QModelIndex PageTreeModel::indexOfKey(const QString& key) const {
    if (key == QStringLiteral("R")) return index(0, 0);
    if (!key.startsWith(u'P')) return {};
    bool ok = false;
    const int n = key.mid(1).toInt(&ok);
    // Rebuilding the key from the number rejects other spellings, such as "P01" for page 1.
    if (!ok || n < 1 || static_cast<std::size_t>(n) > pages_.size() || key != QStringLiteral("P%1").arg(n)) return {};
    return index(n - 1, 0, index(0, 0));
}

QModelIndex PageTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid()) return row == 0 && hasRoot_ ? createIndex(0, 0, kRootId) : QModelIndex();
    // Only the root has children; a page as parent gives an invalid index.
    if (parent.internalId() != kRootId || static_cast<std::size_t>(row) >= pages_.size()) return {};
    // The id is the row plus one: row 2 carries 3, and data takes the one off again.
    return createIndex(row, 0, static_cast<quintptr>(row) + 1);
}

QModelIndex PageTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kRootId) return {};
    return createIndex(0, 0, kRootId);
}

int PageTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return hasRoot_ ? 1 : 0;
    return parent.internalId() == kRootId ? static_cast<int>(pages_.size()) : 0;
}

int PageTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant PageTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.internalId() == kRootId) {
        switch (role) {
        case Qt::DisplayRole: return root_;
        case KeyRole: return QStringLiteral("R");
        case ImageRole: return kRootImage;
        case ExpandedImageRole: return kRootExpandedImage;
        default: return {};
        }
    }
    const std::size_t row = index.internalId() - 1;
    if (row >= pages_.size()) return {};
    const PageNode& page = pages_[row];
    switch (role) {
    case Qt::DisplayRole: return fromCp932(page.key);  // U+FFFD where the bytes are not CP932
    case KeyRole: return QStringLiteral("P%1").arg(row + 1);
    case KeyBytesRole: return page.key;
    case ImageRole: return page.image;
    case SelectedImageRole: return page.selectedImage;
    default: return {};
    }
}

}  // namespace rpt::designer
