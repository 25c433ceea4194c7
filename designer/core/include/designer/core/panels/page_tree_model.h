// The page tree of the page panel (TreeView1) as an item model: a root node "R" with the form's
// name and, below it in page order, one node "P" + n per page or section with its key. The Qt
// tree of the page panel shows this model; the picture of a node is its image index in
// PageImageList (the view chooses the pictures).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QAbstractItemModel>
#include <QByteArray>
#include <QString>

namespace rpt::designer {

class PageTreeModel final : public QAbstractItemModel {
public:
    enum Role : int {
        KeyRole = Qt::UserRole + 1,  // "R", "P1", "P2" ...
        KeyBytesRole,                // a page node's key as the engine holds it
        ImageRole,                   // image index (the root's when collapsed)
        ExpandedImageRole,           // the root's image when expanded
        SelectedImageRole,           // a page node's image while selected
    };

    // The images of PageImageList by index.
    static constexpr int kRootImage = 1, kRootExpandedImage = 2;
    static constexpr int kPageImage = 3, kPageSelectedImage = 4;
    static constexpr int kShownSectionImage = 4, kShownSectionSelectedImage = 5;

    struct PageNode {
        QByteArray key;  // up to the first NUL, at most 32 bytes
        int image = kPageImage, selectedImage = kPageSelectedImage;
    };

    // Replaces every node: the root with its text, expanded and selected, then the pages.
    void setPages(const QString& rootText, std::vector<PageNode> pages);
    // Removes every node, the root included; nothing is selected afterwards.
    void clear();
    // Selects the node of the key ("R", "P" + n); an unknown key leaves the selection (false).
    bool selectKey(const QString& key);
    QString selectedKey() const { return selected_; }
    // Told the key of every node the program selects, so that a view can follow.
    void setSelectionHandler(std::function<void(const QString&)> handler) { onSelect_ = std::move(handler); }
    bool rootExpanded() const { return expanded_; }
    QModelIndex indexOfKey(const QString& key) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // Internal ids: 0 the root, n the page of row n - 1.
    static constexpr quintptr kRootId = 0;

    QString root_;
    std::vector<PageNode> pages_;
    QString selected_;
    bool expanded_ = false;
    bool hasRoot_ = true;
    std::function<void(const QString&)> onSelect_;
};

}  // namespace rpt::designer
