// The page scroller and the page tree on Qt widgets. The core's PageScroller and PageTreeModel hold
// the state; these views follow it. A change the program makes is shown without running the
// user's handlers; a change the user makes goes to the core, whose handler changes the page.
#pragma once

#include <array>

#include <QIcon>
#include <QPixmap>
#include <QIdentityProxyModel>
#include <QScrollBar>
#include <QTreeView>

#include "designer/core/document/page_scroller.h"
#include "designer/core/panels/page_tree_model.h"

namespace rpt::designer::ui {

// VScrollPage: a horizontal scroll bar from 1 to the number of pages.
class PageScrollerBar final : public QScrollBar {
    Q_OBJECT
public:
    PageScrollerBar(PageScroller& scroller, QWidget* parent = nullptr);
    ~PageScrollerBar() override;

private:
    void follow();

    PageScroller& scroller_;
};

// The pictures of PageImageList by image index (1 based) as the node's decoration.
class PageImageProxy final : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit PageImageProxy(QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    static constexpr int kImages = 5;
    // The picture of the image index (1 based); null for an unknown index.
    QPixmap image(int index) const;

private:
    std::array<QPixmap, kImages> images_;
};

// TreeView1: the page tree, with the root expanded and the program's selection shown.
class PageTreeView final : public QTreeView {
    Q_OBJECT
public:
    PageTreeView(PageTreeModel& model, QWidget* parent = nullptr);
    ~PageTreeView() override;

private:
    void follow(const QString& key);

    PageTreeModel& model_;
    PageImageProxy proxy_;
};

}  // namespace rpt::designer::ui
