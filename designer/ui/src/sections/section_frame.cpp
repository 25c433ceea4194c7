/*
 * Builds and places the stacked section rows, with the scroll bars, rulers and drag bar around
 * them. Positions arrive in twips through placeRow and placeFrame and become pixels in px; mouse,
 * scroll, close and resize events go the other way, to the view. A row exists exactly when its
 * surface pointer is set: createRow and destroyRow change that, and the other methods test it. The
 * hooks, once set, hear of a row after it is made and before it goes. While no view is set the
 * events reach no one, so the frame can be built ahead of it.
 */
#include "designer/ui/sections/section_frame.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace rpt::designer::ui {

namespace {

// Red sits in the low byte, the reverse of Qt's own packed order: 0x00FF8040 gives red 64, green
// 128 and blue 255.
QColor toolkitColor(std::uint32_t rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

void paint(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // A plain child widget shows its parent through unless it fills its own background, so the
    // palette colour would not appear without this.
    widget->setAutoFillBackground(true);
}

void placeBar(QScrollBar* bar, const SectionScrollPlace& place, int x, int y, int w, int h) {
    // Changing the range can clamp the value and emit valueChanged; unblocked, that would call the
    // view back in the middle of a placement.
    const QSignalBlocker quiet(bar);
    // The range comes before the value because the bar clamps a value to the range it has at that
    // moment. A negative maximum becomes 0, which leaves nothing to scroll.
    bar->setRange(0, std::max(0, place.maximum));
    bar->setPageStep(place.largeChange);
    bar->setSingleStep(place.smallChange);
    bar->setValue(place.value);
    bar->setGeometry(x, y, w, h);
    bar->setVisible(place.shown);
}

}  // namespace

// A twipsPerPixel below 1 is raised to 1, since px divides by it. The ruler and the drag bar take
// other members as parents, so hRulerFrame_ and base_ must be declared ahead of them in the class.
SectionFrame::SectionFrame(int twipsPerPixel, QWidget* parent)
    : QWidget(parent), tpp_(std::max(1, twipsPerPixel)), base_(new QWidget(this)), hRulerFrame_(new QWidget(this)),
      hRuler_(new RetainedImageWidget(hRulerFrame_)), corner_(new QWidget(this)), dragBar_(new QWidget(base_)),
      vBar_(new QScrollBar(Qt::Vertical, this)), hBar_(new QScrollBar(Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("pictSpltFrame"));
    base_->setObjectName(QStringLiteral("pictSpltBase"));
    hRulerFrame_->setObjectName(QStringLiteral("pictSpltHrulerFrame"));
    hRuler_->setObjectName(QStringLiteral("pictSpltHruler"));
    corner_->setObjectName(QStringLiteral("pictSpltSpace"));
    vBar_->setObjectName(QStringLiteral("scrSpltVert"));
    hBar_->setObjectName(QStringLiteral("scrSpltHolz"));
    dragBar_->setObjectName(QStringLiteral("pictSpltBar"));
    paint(dragBar_, Qt::darkGray);
    dragBar_->hide();
    paint(hRulerFrame_, palette().color(QPalette::Button));
    paint(corner_, palette().color(QPalette::Button));
    hRulerFrame_->hide();
    corner_->hide();
    vBar_->hide();
    hBar_->hide();
    // Row 0 is made before any hook can be set; setHooks reports it later.
    rows_[0] = makeRow(0);
    hideRow(rows_[0]);
    connect(vBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (view_) view_->scrSpltVert_Change(value);
    });
    connect(hBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (view_) view_->scrSpltHolz_Change(value);
    });
}

SectionFrame::~SectionFrame() {
    // The rows' contexts and entry boxes go before the widgets do.
    for (std::int32_t i = kViewSections - 1; i >= 0; --i)
        if (rows_[static_cast<std::size_t>(i)].surface && hooks_.rowGoing) hooks_.rowGoing(i);
    // Child widgets are deleted in the QWidget base destructor, after hooks_ and the other members
    // are gone, so the ruler must not keep a binder until then.
    hRuler_->setBinder({});
}

// Call this before createRow: row 0 is the one row announced late, and a second call would
// announce it again.
void SectionFrame::setHooks(Hooks hooks) {
    hooks_ = std::move(hooks);
    if (hooks_.horizontalRuler) hRuler_->setBinder(hooks_.horizontalRuler);
    if (hooks_.rowMade) hooks_.rowMade(0, rows_[0]);
}

// Rounds to the nearest pixel, halves to the even one in the default rounding mode: at 12 twips a
// pixel, 30 gives 2 and 42 gives 4. The clamp works on the double because converting an
// out-of-range double to int is undefined.
int SectionFrame::px(std::int32_t twips) const {
    const double pixels = std::nearbyint(static_cast<double>(twips) / tpp_);
    return static_cast<int>(std::clamp(pixels, -double(kLargestWidgetPixels), double(kLargestWidgetPixels)));
}

std::int32_t SectionFrame::frameWidth() const { return width() * tpp_; }
std::int32_t SectionFrame::frameHeight() const { return height() * tpp_; }

// Null means an index out of range or a row not made. The pointer leads into rows_, so destroyRow
// empties what it points to.
const SectionRowWidgets* SectionFrame::rowWidgets(std::int32_t index) const {
    if (index < 0 || index >= kViewSections || !rows_[static_cast<std::size_t>(index)].surface) return nullptr;
    return &rows_[static_cast<std::size_t>(index)];
}

// Makes the widgets as children of base_ but does not record them: the caller stores the result in
// rows_, where the event filter looks for the strip and the splitter.
SectionRowWidgets SectionFrame::makeRow(std::int32_t index) {
    SectionRowWidgets row;
    const QString n = QString::number(index);
    row.surface = new DrawingSurface(base_);
    row.surface->setObjectName(QStringLiteral("pictSpltWin") + n);
    row.splitter = new QWidget(base_);
    row.splitter->setObjectName(QStringLiteral("imgSplt") + n);
    row.splitter->setCursor(Qt::SizeVerCursor);
    row.title = new QLabel(base_);
    row.title->setObjectName(QStringLiteral("lblSpltWin") + n);
    row.strip = new QWidget(base_);
    row.strip->setObjectName(QStringLiteral("pictLblSpltWin") + n);
    // Row 0 keeps the ordinary pointer on its strip: there is no section above it to resize.
    if (index > 0) row.strip->setCursor(Qt::SizeVerCursor);
    row.close = new QPushButton(QStringLiteral("×"), base_);
    row.close->setObjectName(QStringLiteral("btnSpltEnd") + n);
    row.close->setFocusPolicy(Qt::NoFocus);
    row.ruler = new RetainedImageWidget(base_);
    row.ruler->setObjectName(QStringLiteral("pictSpltVruler") + n);
    row.strip->installEventFilter(this);
    row.splitter->installEventFilter(this);
    // The row may go inside the click: the view hears of it once the click is over.
    connect(row.close, &QPushButton::clicked, this, [this, index] {
        // The view is tested when the queued call runs, not at the click, so one taken away in
        // between is not called.
        if (view_) view_->btnSpltEnd_Click(index);
    }, Qt::QueuedConnection);
    paint(row.title, toolkitColor(kResetTitleColor));
    paint(row.strip, toolkitColor(kResetTitleColor));
    return row;
}

// Needs a row that has been made, as the pointers are not tested. An explicit hide also keeps the
// widgets hidden when base_ is shown; Qt could otherwise show them along with their parent.
void SectionFrame::hideRow(const SectionRowWidgets& row) {
    for (QWidget* w : {row.strip, static_cast<QWidget*>(row.title), static_cast<QWidget*>(row.close),
                       static_cast<QWidget*>(row.surface), static_cast<QWidget*>(row.ruler), row.splitter})
        w->hide();
}

// Does nothing for row 0, which the constructor made, or for a row that already exists. The row is
// stored before rowMade runs, so the hook can already find it through rowWidgets.
void SectionFrame::createRow(std::int32_t index) {
    if (index <= 0 || index >= kViewSections || rows_[static_cast<std::size_t>(index)].surface) return;
    SectionRowWidgets& row = rows_[static_cast<std::size_t>(index)];
    row = makeRow(index);
    hideRow(row);
    if (hooks_.rowMade) hooks_.rowMade(index, row);
}

// Row 0 is refused and stays for the life of the frame. The hook runs while the widgets are alive;
// after it they are deleted at once, not through deleteLater.
void SectionFrame::destroyRow(std::int32_t index) {
    if (index <= 0 || index >= kViewSections) return;
    SectionRowWidgets& row = rows_[static_cast<std::size_t>(index)];
    if (!row.surface) return;
    if (hooks_.rowGoing) hooks_.rowGoing(index);
    for (QWidget* w : {static_cast<QWidget*>(row.surface), row.splitter, static_cast<QWidget*>(row.title), row.strip,
                       static_cast<QWidget*>(row.close), static_cast<QWidget*>(row.ruler)})
        delete w;
    // Null pointers mark the row as absent, so createRow can make it again.
    row = SectionRowWidgets{};
}

void SectionFrame::placeRow(std::int32_t index, const SectionRowPlace& place) {
    if (index < 0 || index >= kViewSections) return;
    const SectionRowWidgets& row = rows_[static_cast<std::size_t>(index)];
    if (!row.surface) return;
    if (!place.shown) {
        hideRow(row);
        return;
    }
    const int width = px(place.width);
    const int header = px(kSectionHeaderHeight);
    row.title->setGeometry(0, px(place.top + kSectionStripHeight), width, px(kSectionTitleHeight));
    row.title->setText(place.caption);
    paint(row.title, toolkitColor(place.titleColor));
    row.strip->setGeometry(0, px(place.top), width, px(kSectionStripHeight));
    paint(row.strip, toolkitColor(place.titleColor));
    row.splitter->setGeometry(0, px(place.splitterTop), width, px(kSplitterHeight));
    // The button is a square at the right end: a 600-pixel row with a 20-pixel header puts it at x
    // 580.
    row.close->setGeometry(width - header, px(place.top), header, header);
    row.surface->setGeometry(px(place.surfaceLeft), px(place.surfaceTop), px(place.surfaceWidth), px(place.surfaceHeight));
    row.ruler->setGeometry(0, px(place.surfaceTop), px(kSectionRulerSize), px(place.rulerHeight));
    // Each raise puts a widget above the ones before it, so this order is the stacking order, with
    // the surface over the other four and a shown ruler above that.
    for (QWidget* w : {static_cast<QWidget*>(row.title), row.strip, row.splitter, static_cast<QWidget*>(row.close),
                       static_cast<QWidget*>(row.surface)}) {
        w->show();
        w->raise();
    }
    row.ruler->setVisible(place.rulerShown);
    if (place.rulerShown) row.ruler->raise();
}

void SectionFrame::placeFrame(const SectionFramePlace& place) {
    base_->setGeometry(0, px(place.baseTop), px(place.baseWidth), px(place.baseHeight));
    base_->setVisible(place.baseShown);
    const int thickness = px(kScrollBarThickness);
    placeBar(vBar_, place.vertical, px(place.vertical.left), px(place.vertical.top), thickness, px(place.vertical.length));
    placeBar(hBar_, place.horizontal, px(place.horizontal.left), px(place.horizontal.top), px(place.horizontal.length),
             thickness);
    const int ruler = px(kSectionRulerSize);
    hRulerFrame_->setGeometry(ruler, 0, std::max(0, px(place.hRulerFrameWidth)), ruler);
    // The left edge is measured inside hRulerFrame_, which clips the ruler, so a negative value
    // scrolls it out to the left.
    hRuler_->setGeometry(px(place.hRulerLeft), 0, std::max(1, px(place.hRulerWidth)), ruler);
    // Starting one pixel outside pushes the top and left edges out of sight: with a 20-pixel ruler
    // the corner is 21 wide and covers pixels 0 to 19.
    corner_->setGeometry(-1, -1, ruler + 1, ruler + 1);
    dragBar_->setGeometry(0, px(place.dragBarTop), px(place.dragBarWidth), px(kSplitterHeight));
    dragBar_->setVisible(place.dragBarShown);
    if (place.dragBarShown) dragBar_->raise();
    hRulerFrame_->setVisible(place.rulersShown);
    corner_->setVisible(place.rulersShown);
    for (QWidget* w : {hRulerFrame_, corner_, static_cast<QWidget*>(vBar_), static_cast<QWidget*>(hBar_)}) w->raise();
}

void SectionFrame::refreshRuler(std::int32_t index) {
    if (index == kHorizontalRulerIndex) {
        hRuler_->update();
        return;
    }
    if (const SectionRowWidgets* row = rowWidgets(index)) row->ruler->update();
}

void SectionFrame::focusSurface(std::int32_t index) {
    if (const SectionRowWidgets* row = rowWidgets(index); row && row->surface->isVisible()) row->surface->setFocus();
}

// Turns left presses, left releases and moves on a strip or splitter into view calls with the
// row's index and a position in twips, relative to the watched widget. These events are consumed;
// a press or release of another button returns false and goes on to the widget.
bool SectionFrame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!view_ || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    for (std::int32_t i = 0; i < kViewSections; ++i) {
        const SectionRowWidgets& row = rows_[static_cast<std::size_t>(i)];
        const bool strip = watched == row.strip, splitter = watched == row.splitter;
        if (!strip && !splitter) continue;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = mouse->position();
        const float x = static_cast<float>(at.x() * tpp_), y = static_cast<float>(at.y() * tpp_);
        // Shift adds 1, Ctrl 2 and Alt 4, so Ctrl with Alt gives 6.
        const auto shift = static_cast<std::int16_t>(((mouse->modifiers() & Qt::ShiftModifier) ? 1 : 0) |
                                                     ((mouse->modifiers() & Qt::ControlModifier) ? 2 : 0) |
                                                     ((mouse->modifiers() & Qt::AltModifier) ? 4 : 0));
        // A move has no button of its own, so it reports the mask of those held; a press or
        // release reports the one that changed. Left is 1, right 2 and middle 4, so a move with
        // left and right held gives 3.
        const auto button = static_cast<std::int16_t>(type == QEvent::MouseMove ? int(mouse->buttons() & 7)
                                                                                 : int(mouse->button() & 7));
        if (type == QEvent::MouseButtonPress) {
            if (mouse->button() != Qt::LeftButton) return false;
            strip ? view_->pictLblSpltWin_MouseDown(i, button, shift, x, y) : view_->imgSplt_MouseDown(i, button, shift, x, y);
        } else if (type == QEvent::MouseMove) {
            strip ? view_->pictLblSpltWin_MouseMove(i, button, shift, x, y) : view_->imgSplt_MouseMove(i, button, shift, x, y);
        } else {
            if (mouse->button() != Qt::LeftButton) return false;
            strip ? view_->pictLblSpltWin_MouseUp(i, button, shift, x, y) : view_->imgSplt_MouseUp(i, button, shift, x, y);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SectionFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (view_) view_->pictSpltFrame_Resize();
}

}  // namespace rpt::designer::ui
