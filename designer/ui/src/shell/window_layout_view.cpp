/*
 * Converts a main-window layout worked out in twips into pixel geometry for real widgets, and
 * reports the window's measured sizes back in twips. place() moves the controls handed over by
 * setControls() together with three splitter strips and three drag bars that the view creates
 * itself. Mouse events on a strip pass through eventFilter() to the layout object, which decides
 * what a drag means. A second class offers the window placement and the splitter-driven panel
 * sizes as plain twips numbers, going through the same layout object for the panel part.
 */
#include "designer/ui/shell/window_layout_view.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFrame>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>

namespace rpt::designer::ui {

namespace {

// Rounds to the nearest pixel, so 100 twips at 15 per pixel (6.67) gives 7. The divisor must not
// be zero; the two classes below raise theirs to at least 1 in their constructors.
int pixels(double twips, int twipsPerPixel) { return static_cast<int>(std::lround(twips / twipsPerPixel)); }

}  // namespace

// Position and size are rounded separately, so a right edge can differ by a pixel from the rounded
// sum: left 22 and width 22 at 15 twips give 1 + 1 = 2, while 44 alone gives 3. Negative sizes
// become 0, but negative positions are kept.
QRect PixelsOf(const LayoutRect& twips, int twipsPerPixelX, int twipsPerPixelY) {
    return {pixels(twips.left, twipsPerPixelX), pixels(twips.top, twipsPerPixelY),
            std::max(0, pixels(twips.width, twipsPerPixelX)), std::max(0, pixels(twips.height, twipsPerPixelY))};
}

// The view is a child of the client widget, as are the strips and bars made here, so all of them
// are deleted with it.
WindowLayoutView::WindowLayoutView(QMainWindow& window, QWidget& client, int twipsPerPixelX, int twipsPerPixelY)
    : QObject(&client), window_(window), client_(client), tppX_(std::max(1, twipsPerPixelX)),
      tppY_(std::max(1, twipsPerPixelY)) {
    static constexpr const char* stripNames[] = {"imgSplitter", "imgSplitterH", "imgSplitterH2"};
    static constexpr const char* barNames[] = {"picSplitter", "PicSplitterH", "PicSplitterH2"};
    // Index 0 is the vertical splitter and 1 and 2 are the horizontal ones. place() fills its
    // arrays in this order and eventFilter() casts the index to Splitter, so a new order here
    // would send drags to the wrong splitter.
    for (std::size_t i = 0; i < strips_.size(); ++i) {
        QWidget* strip = new QWidget(&client);
        strip->setObjectName(QLatin1String(stripNames[i]));
        strip->setCursor(i == 0 ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        strip->installEventFilter(this);
        strips_[i] = strip;
        QFrame* bar = new QFrame(&client);
        bar->setObjectName(QLatin1String(barNames[i]));
        bar->setAutoFillBackground(true);
        bar->setBackgroundRole(QPalette::Dark);
        bar->hide();
        bars_[i] = bar;
    }
}

void WindowLayoutView::setControls(Controls controls) {
    controls_ = std::move(controls);
    // The strips lie under the frame and the panels, seen only in the gaps the layout leaves.
    for (QWidget* strip : strips_) strip->lower();
}

WindowSizes WindowLayoutView::sizes() const {
    WindowSizes w;
    // The width taken off is whatever the window holds beside the client. With an outer width of
    // 1016 pixels, an inner width of 1000 and a client of 960, the result is 1016 - 40 = 976
    // pixels, or 14640 twips at 15 per pixel.
    const QSize outer = window_.frameGeometry().size();
    // A toolbar column beside the client area takes its width from the panels' room.
    w.windowWidth = double(outer.width() - (window_.width() - client_.width())) * tppX_;
    w.windowHeight = double(outer.height()) * tppY_;
    // QMainWindow::statusBar() creates an empty bar when the window has none, so this read can add
    // a child to the window.
    const QStatusBar* status = window_.statusBar();
    // isHidden() tells whether the bar itself was hidden, so the answer also holds before the
    // window is shown, when isVisible() would still be false.
    const bool statusShown = status && !status->isHidden();
    w.statusBarVisible = statusShown;
    w.statusBarHeight = status ? double(status->height()) * tppY_ : 0;
    w.clientWidth = double(client_.width()) * tppX_;
    // The client widget ends above the status bar, while the layout expects a height that includes
    // it: 600 pixels of client and a shown bar of 22 are reported as 622.
    w.clientHeight = double(client_.height() + (statusShown ? status->height() : 0)) * tppY_;
    return w;
}

void WindowLayoutView::resizeWindow(double width, double height) {
    // The outer size less the window frame the platform adds.
    const QSize frame = window_.frameGeometry().size() - window_.size();
    window_.resize(std::max(0, pixels(width, tppX_) - frame.width()), std::max(0, pixels(height, tppY_) - frame.height()));
}

// Null widgets are skipped, so a window may leave out controls that the layout still has
// rectangles for.
void WindowLayoutView::put(QWidget* widget, const LayoutRect& twips) const {
    if (widget) widget->setGeometry(PixelsOf(twips, tppX_, tppY_));
}

void WindowLayoutView::place(const MainLayout& l) {
    put(controls_.frame, l.frame);
    put(controls_.sectionFrame, l.sectionFrame);
    put(controls_.page, l.page);
    put(controls_.field, l.field);
    put(controls_.prop, l.prop);
    const std::array<const LayoutRect*, 3> strips = {&l.splitter, &l.splitterH, &l.splitterH2};
    const std::array<const LayoutRect*, 3> bars = {&l.bar, &l.barH, &l.barH2};
    const std::array<bool, 3> barShown = {l.barShown, l.barHShown, l.barH2Shown};
    // The layout carries no shown flag for the vertical strip, which therefore stays visible.
    const std::array<bool, 3> stripShown = {true, l.splitterHShown, l.splitterH2Shown};
    for (std::size_t i = 0; i < strips_.size(); ++i) {
        put(strips_[i], *strips[i]);
        strips_[i]->setVisible(stripShown[i]);
        put(bars_[i], *bars[i]);
        bars_[i]->setVisible(barShown[i]);
        // A bar must be raised to be seen over the panels while it is dragged.
        if (barShown[i]) bars_[i]->raise();
    }
}

// At most one of the two frames is meant to show: the canvas frame for a page form, the section
// frame otherwise.
void WindowLayoutView::showFormFrame(bool pageForm) {
    // Without a section view the canvas frame stays, whatever the form kind.
    if (!controls_.sectionFrame) return;
    if (controls_.frame) controls_.frame->setVisible(pageForm);
    controls_.sectionFrame->setVisible(!pageForm);
}

void WindowLayoutView::setInnerControlsVisible(bool visible) {
    for (QWidget* w : controls_.innerControls)
        if (w) w->setVisible(visible);
}

void WindowLayoutView::setPanelsVisible(PanelFlags shown) {
    if (controls_.page) controls_.page->setVisible(shown.page);
    if (controls_.field) controls_.field->setVisible(shown.field);
    if (controls_.prop) controls_.prop->setVisible(shown.prop);
}

// Press, move and release on a strip are consumed by returning true. Other events, and all of them
// while no layout is set, take the normal path.
bool WindowLayoutView::eventFilter(QObject* watched, QEvent* event) {
    const auto strip = std::find(strips_.begin(), strips_.end(), watched);
    if (strip == strips_.end() || !layout_) return QObject::eventFilter(watched, event);
    const auto which = static_cast<Splitter>(strip - strips_.begin());
    // The mouse position is relative to the strip, not to the window, so the layout gets an offset
    // in twips from the strip's own corner: 4 pixels at 15 twips are 60.
    const auto along = [&](const QMouseEvent* m) {
        return which == Splitter::Vertical ? m->position().x() * tppX_ : m->position().y() * tppY_;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: layout_->splitterPressed(which); return true;
    case QEvent::MouseMove: layout_->splitterMoved(which, along(static_cast<QMouseEvent*>(event))); return true;
    case QEvent::MouseButtonRelease: layout_->splitterReleased(which); return true;
    default: return QObject::eventFilter(watched, event);
    }
}

WindowSettingsGeometry::WindowSettingsGeometry(QMainWindow& window, WindowLayout& layout, int twipsPerPixelX,
                                               int twipsPerPixelY)
    : window_(window), layout_(layout), tppX_(std::max(1, twipsPerPixelX)), tppY_(std::max(1, twipsPerPixelY)) {}

// Gives the outer rectangle, frame included, which is what setPlacement() expects back.
WindowPlacement WindowSettingsGeometry::placement() const {
    const QRect outer = window_.frameGeometry();
    return {outer.x() * tppX_, outer.y() * tppY_, outer.width() * tppX_, outer.height() * tppY_};
}

// move() places the corner of the frame but resize() sets the size inside it, so the frame is
// taken off the size alone. Until the platform has added the frame the difference is zero, which
// makes a placement set before showing too large.
void WindowSettingsGeometry::setPlacement(const WindowPlacement& p) {
    window_.move(pixels(p.left, tppX_), pixels(p.top, tppY_));
    const QSize frame = window_.frameGeometry().size() - window_.size();
    window_.resize(std::max(0, pixels(p.width, tppX_) - frame.width()), std::max(0, pixels(p.height, tppY_) - frame.height()));
}

std::int32_t WindowSettingsGeometry::canvasFrameWidth() const {
    return static_cast<std::int32_t>(std::lround(layout_.layout().frame.width));
}
// The width is set as a move of the vertical splitter and not on the widget, whose geometry the
// next place() would overwrite.
void WindowSettingsGeometry::setCanvasFrameWidth(std::int32_t width) { layout_.moveSplitter(Splitter::Vertical, width); }
std::int32_t WindowSettingsGeometry::canvasFrameHeight() const {
    return static_cast<std::int32_t>(std::lround(layout_.layout().frame.height));
}
std::int32_t WindowSettingsGeometry::pagePanelHeight() const {
    return static_cast<std::int32_t>(std::lround(layout_.layout().page.height));
}
void WindowSettingsGeometry::setPagePanelHeight(std::int32_t height) { layout_.moveSplitter(Splitter::First, height); }
// Visibility is read from the layout's own flags, not from the widgets, so it doesn't depend on
// whether the window is on screen.
bool WindowSettingsGeometry::pagePanelVisible() const { return layout_.shownPanels().page; }
bool WindowSettingsGeometry::propertyPanelVisible() const { return layout_.shownPanels().prop; }

}  // namespace rpt::designer::ui
