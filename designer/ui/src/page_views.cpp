/*
 * Shows a page scroller as a scroll bar and a page tree model as a tree. A user's move on the bar
 * goes to the scroller, and changes made there come back through a callback into follow(); the
 * tree takes the selected key the same way. The callbacks capture the view, so each view clears
 * its own on destruction, and scroller and model must outlive their views.
 */
#include "designer/ui/page_views.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QStyle>

namespace rpt::designer::ui {

PageScrollerBar::PageScrollerBar(PageScroller& scroller, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), scroller_(scroller) {
    setObjectName(QStringLiteral("VScrollPage"));
    setPageStep(1);
    follow();
    scroller_.setViewUpdate([this] { follow(); });
    // Only the user's moves reach here: the program's are shown with the signals blocked.
    connect(this, &QScrollBar::valueChanged, this, [this](int v) {
        if (!scroller_.setValue(v)) follow();
    });
}

PageScrollerBar::~PageScrollerBar() { scroller_.setViewUpdate(nullptr); }

void PageScrollerBar::follow() {
    const QSignalBlocker quiet(this);
    // The range goes first, since setValue clamps to the range in force and would cut a value
    // beyond the old maximum.
    setRange(scroller_.minimum(), scroller_.maximum());
    setValue(scroller_.value());
    setEnabled(scroller_.enabled());
}

PageImageProxy::PageImageProxy(QObject* parent) : QIdentityProxyModel(parent) {
    // The form (closed and open) and the page or section (plain, marked, shown and marked).
    const QStyle* style = QApplication::style();
    images_ = {style->standardIcon(QStyle::SP_DirClosedIcon), style->standardIcon(QStyle::SP_DirOpenIcon),
               style->standardIcon(QStyle::SP_FileIcon), style->standardIcon(QStyle::SP_FileLinkIcon),
               style->standardIcon(QStyle::SP_DialogApplyButton)};
}

QVariant PageImageProxy::data(const QModelIndex& index, int role) const {
    if (role != Qt::DecorationRole) return QIdentityProxyModel::data(index, role);
    const int image = QIdentityProxyModel::data(index, PageTreeModel::ImageRole).toInt();
    // Image numbers count from 1, so 3 takes images_[2]; a row without a number reads as 0 and
    // gets no icon.
    if (image < 1 || image > kImages) return {};
    return images_[static_cast<std::size_t>(image - 1)];
}

PageTreeView::PageTreeView(PageTreeModel& model, QWidget* parent) : QTreeView(parent), model_(model) {
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    proxy_.setSourceModel(&model_);
    setModel(&proxy_);
    model_.setSelectionHandler([this](const QString& key) { follow(key); });
    // A reset closes the branches. This connection is made after setModel, so the view's own reset
    // runs first and the root stays open.
    connect(&proxy_, &QAbstractItemModel::modelReset, this, [this] { expand(proxy_.index(0, 0)); });
    expand(proxy_.index(0, 0));
    follow(model_.selectedKey());
}

PageTreeView::~PageTreeView() { model_.setSelectionHandler(nullptr); }

void PageTreeView::follow(const QString& key) {
    if (model_.rootExpanded()) expand(proxy_.index(0, 0));
    const QModelIndex at = proxy_.mapFromSource(model_.indexOfKey(key));
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
}

}  // namespace rpt::designer::ui
