/*
 * Gives the side panels a shared frame with a title bar and close button, and adds the page tree
 * and the field list on top of it. Focus events of watched controls go through TitledPanel's event
 * filter to PanelTitles, which recolours the title labels. On resize, a panel converts its pixel
 * size to twips, lets a core layout function compute the rectangles, and places its children from
 * the result.
 */
#include "designer/ui/panels/side_panels.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QTableWidget>
#include <QToolButton>

#include "designer/core/common/list_controls.h"
#include "designer/core/common/ports.h"
#include "designer/core/panels/page_tree_events.h"
#include "designer/core/panels/page_tree_model.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/panels/page_views.h"
#include "designer/ui/panels/twips_geometry.h"

namespace rpt::designer::ui {

namespace {

std::size_t slot(PanelTitle title) { return static_cast<std::size_t>(title); }

}  // namespace

void PanelTitles::setTitle(PanelTitle title, QLabel* label) { labels_[slot(title)] = label; }

// The label's background role is the only record of the highlight: paint writes it and highlighted
// reads it back. A null label is skipped here and counts as not highlighted there.
void PanelTitles::paint(PanelTitle title, bool highlight) {
    if (QLabel* label = labels_[slot(title)]) label->setBackgroundRole(highlight ? QPalette::Highlight : QPalette::Dark);
}

bool PanelTitles::highlighted(PanelTitle title) const {
    const QLabel* label = labels_[slot(title)];
    return label && label->backgroundRole() == QPalette::Highlight;
}

void PanelTitles::apply(TitleEvent event) {
    // One event may switch one title on and another off; either part of the change can be absent,
    // and then that title keeps its colour.
    const TitleChange change = TitleChangeFor(event, s_.g_lngReadOnly != 0);
    if (change.highlight) paint(*change.highlight, true);
    if (change.normal) paint(*change.normal, false);
}

TitledPanel::TitledPanel(DesignerState& state, const ScreenPort& screen, PanelTitles& titles, const Names& names,
                         const QString& caption, QWidget* parent)
    : QFrame(parent), s_(state), screen_(screen), titles_(titles) {
    setObjectName(QLatin1String(names.panel));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    title_ = new QLabel(caption, this);
    title_->setObjectName(QLatin1String(names.title));
    // A label does not fill its background by default, so without this the role set by
    // PanelTitles::paint would not show.
    title_->setAutoFillBackground(true);
    title_->setBackgroundRole(QPalette::Dark);
    title_->setForegroundRole(QPalette::HighlightedText);
    close_ = new QToolButton(this);
    close_->setObjectName(QLatin1String(names.closeButton));
    close_->setText(QStringLiteral("×"));
    close_->setAutoRaise(true);
    close_->resize(16, 14);
    titles_.setTitle(names.which, title_);
    // The handler is looked up at click time, so it may be set after construction; with none set
    // the click does nothing.
    connect(close_, &QToolButton::clicked, this, [this] {
        if (onClose_) onClose_();
    });
}

void TitledPanel::watchFocus(QWidget* control, TitleEvent gotFocus, TitleEvent lostFocus) {
    watched_.push_back({control, gotFocus, lostFocus});
    control->installEventFilter(this);
}

bool TitledPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The filter only observes: the event goes on to the base class, so the control still
        // handles its own focus change.
        for (const Watch& w : watched_)
            if (w.control == watched) titles_.apply(event->type() == QEvent::FocusIn ? w.gotFocus : w.lostFocus);
    }
    return QFrame::eventFilter(watched, event);
}

// Never below 1, so a screen that reports 0 cannot turn every size into 0 twips.
int TitledPanel::twipsPerPixel() const { return std::max(1, screen_.metrics().twipsPerPixelX); }

void TitledPanel::placeTitle(const WindowRect& title, const WindowRect& closeButton) {
    const int tpp = twipsPerPixel();
    placeInTwips(*title_, title, tpp);
    placeInTwips(*close_, closeButton, tpp);
    // Keeps the button visible and clickable where the title's rectangle runs beneath it.
    close_->raise();
}

PagePanel::PagePanel(DesignerState& state, const ScreenPort& screen, PageTreeModel& tree, PageScroller& scroller,
                     TextDialogServices* dialogs, PanelTitles& titles, QWidget* parent)
    : TitledPanel(state, screen, titles, {"SSPanelPage", "lblPageTitle", "btnPageEnd", PanelTitle::Page}, QString(),
                  parent) {
    tree_ = new PageTreeView(tree, this);
    tree_->setExpandsOnDoubleClick(false);
    // The scroller is captured by reference and must therefore live as long as the tree can be
    // clicked.
    connect(tree_, &QAbstractItemView::clicked, this, [&scroller](const QModelIndex& at) {
        PageTreeNodeClick(scroller, PageTreeNodeIndex(at.data(PageTreeModel::KeyRole).toString()));
    });
    // The double click follows the click of the same action: the node it names is the current one.
    connect(tree_, &QAbstractItemView::doubleClicked, this, [this, dialogs] {
        PageTreeDoubleClick(s_, PageTreeNodeIndex(tree_->currentIndex().data(PageTreeModel::KeyRole).toString()), dialogs);
    });
    watchFocus(tree_, TitleEvent::PageTreeGotFocus, TitleEvent::PageTreeLostFocus);
    // The close button reports the same events as the tree, so moving the focus between them ends
    // with this title in its focused state.
    watchFocus(closeButton(), TitleEvent::PageTreeGotFocus, TitleEvent::PageTreeLostFocus);
}

void PagePanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // A panel switched off in the state is not laid out; its children keep their old geometry.
    if (s_.DispPage == 0) return;
    const int tpp = twipsPerPixel();
    const PagePanelLayout l = LayOutPagePanel({width() * tpp, height() * tpp, tpp}, twipsOf(*closeButton(), tpp));
    placeTitle(l.title, l.closeButton);
    if (l.tree) placeInTwips(*tree_, *l.tree, tpp);
}

FieldPanel::FieldPanel(DesignerState& state, const ScreenPort& screen, PanelTitles& titles, QWidget* parent)
    : TitledPanel(state, screen, titles, {"SSPanelField", "lblFieldTitle", "btnFieldEnd", PanelTitle::Field},
                  QStringLiteral(" ﾌｨｰﾙﾄﾞ"), parent) {
    spread_ = new FieldListTable(this);
    connect(spread_, &QTableWidget::cellClicked, this, [this] { titles_.apply(TitleEvent::FieldCellClicked); });
    watchFocus(spread_, TitleEvent::FieldListGotFocus, TitleEvent::FieldListLostFocus);
}

void FieldPanel::markField(const QString& name) {
    TableFieldListSpread spread(spread_, this);
    SelectFieldInSpread(spread, name);
}

void FieldPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (s_.DispField == 0) return;
    const int tpp = twipsPerPixel();
    // The layout works in twips throughout: at 15 twips per pixel a panel 200 pixels wide is
    // passed as 3000, and column 0 is converted the same way.
    const FieldPanelLayout l =
        LayOutFieldPanel({width() * tpp, height() * tpp, tpp}, twipsOf(*closeButton(), tpp), spread_->columnWidth(0) * tpp);
    placeTitle(l.title, l.closeButton);
    // Without a rectangle for the list, the column width and the refresh callback are skipped too.
    // Otherwise the refresh comes last, when the list has its new size.
    if (!l.spread) return;
    placeInTwips(*spread_, *l.spread, tpp);
    if (l.nameColumnWidth) spread_->setColumnWidth(1, pixelsOf(*l.nameColumnWidth, tpp));
    if (onRefresh_) onRefresh_();
}

}  // namespace rpt::designer::ui
