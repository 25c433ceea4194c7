#include "designer/ui/panels/page_views.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QPolygon>
#include <QSignalBlocker>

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
    setRange(scroller_.minimum(), scroller_.maximum());
    setValue(scroller_.value());
    setEnabled(scroller_.enabled());
}

namespace {

constexpr int kIconSize = 16;

// One picture of PageImageList, drawn here: the form as a closed or open folder, a page as a sheet,
// the marked page or shown section with a blue band, the shown and marked section filled.
QPixmap pageImage(int image) {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(64, 64, 64));
    if (image <= 2) {
        p.setBrush(QColor(230, 190, 80));
        p.drawRect(1, 4, 13, 10);
        p.drawRect(1, 2, 5, 2);
        if (image == 2) {  // open: the lid tilted forward
            p.setBrush(QColor(250, 220, 120));
            p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 14), QPoint(1, 14)}));
        }
        return pixmap;
    }
    p.setBrush(image == 5 ? QColor(120, 160, 230) : Qt::white);
    p.drawRect(3, 1, 10, 14);
    if (image >= 4) p.fillRect(5, 4, 7, 3, QColor(0, 0, 128));
    p.setPen(QColor(150, 150, 150));
    for (int y = 9; y <= 12; y += 3) p.drawLine(5, y, 11, y);
    return pixmap;
}

}  // namespace

PageImageProxy::PageImageProxy(QObject* parent) : QIdentityProxyModel(parent) {
    for (int i = 0; i < kImages; ++i) images_[static_cast<std::size_t>(i)] = pageImage(i + 1);
}

QPixmap PageImageProxy::image(int index) const {
    if (index < 1 || index > kImages) return {};
    return images_[static_cast<std::size_t>(index - 1)];
}

// The node's picture, its selected picture in the selected mode and, for the root, the expanded
// picture in the open state.
QVariant PageImageProxy::data(const QModelIndex& index, int role) const {
    if (role != Qt::DecorationRole) return QIdentityProxyModel::data(index, role);
    const QPixmap normal = image(QIdentityProxyModel::data(index, PageTreeModel::ImageRole).toInt());
    if (normal.isNull()) return {};
    QIcon icon(normal);
    if (const QPixmap selected = image(QIdentityProxyModel::data(index, PageTreeModel::SelectedImageRole).toInt());
        !selected.isNull())
        icon.addPixmap(selected, QIcon::Selected);
    if (const QPixmap open = image(QIdentityProxyModel::data(index, PageTreeModel::ExpandedImageRole).toInt());
        !open.isNull())
        icon.addPixmap(open, QIcon::Normal, QIcon::On);
    return icon;
}

PageTreeView::PageTreeView(PageTreeModel& model, QWidget* parent) : QTreeView(parent), model_(model) {
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    proxy_.setSourceModel(&model_);
    setModel(&proxy_);
    model_.setSelectionHandler([this](const QString& key) { follow(key); });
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
