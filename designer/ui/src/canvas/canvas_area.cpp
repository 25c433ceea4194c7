/*
 * Builds the drawing area's widget tree (rulers, scrolling surface, scroll bars, status panel,
 * page selector) and places it. Sizes and positions cross the interface in twips and become pixels
 * in px(). A resize of the area or its inner panel calls a handler, and applyLayout() puts a
 * finished layout on the widgets. The surface and rulers paint from a retained image, which a
 * binder turns into a device context; the context is let go before its image is replaced. The
 * scroll bar views mirror models owned by the area, so they must be gone before those models.
 */
#include "designer/ui/canvas/canvas_area.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

#include "designer/core/common/draw_scope.h"
#include "platform/gdi.h"

namespace rpt::designer::ui {
namespace {

bool horizontal(CanvasAxis axis) { return axis == CanvasAxis::Horizontal; }

}  // namespace

// ---- RetainedImageWidget -----------------------------------------------------------------------

QSize retainedImageSize(QSize size) {
    // The width is settled first and the height then gives way, so an oversized request loses
    // rows, not columns. The product is taken in 64 bits because two large sides could overflow an
    // int.
    const int width = std::clamp(size.width(), 0, kLargestRetainedSide);
    int height = std::clamp(size.height(), 0, kLargestRetainedSide);
    if (width > 0 && qint64{width} * height > kLargestRetainedPixels)
        height = static_cast<int>(kLargestRetainedPixels / width);
    return {width, height};
}

// The attribute tells Qt not to erase the background, so paintEvent() must cover the whole widget
// itself.
RetainedImageWidget::RetainedImageWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

// The context is released here, while the image it draws into still exists.
RetainedImageWidget::~RetainedImageWidget() { unbind(); }

// The old binder releases its context before it is replaced. With no image yet, the new one is
// first called from recreate().
void RetainedImageWidget::setBinder(ImageBinder binder) {
    unbind();
    binder_ = std::move(binder);
    if (binder_ && !image_.isNull()) dc_ = binder_(&image_);
}

// A binder is called with null to release, and just when it had returned a nonzero context.
// Clearing dc_ makes a second call harmless.
void RetainedImageWidget::unbind() {
    if (binder_ && dc_ != 0) binder_(nullptr);
    dc_ = 0;
}

// Switching retention off keeps the present image but stops it following the size; switching it on
// rebuilds an image that no longer fits.
void RetainedImageWidget::setRetained(bool retained) {
    retained_ = retained;
    recreateIfStale();
}

// Qt holds back the resize event of a hidden widget until it is shown, so the image is brought up
// to date here without waiting for it.
void RetainedImageWidget::resizeWithImage(const QSize& size) {
    resize(size);
    recreateIfStale();
}

void RetainedImageWidget::recreateIfStale() {
    // The comparison uses the capped size; against the raw size, a widget above the limits would
    // lose its drawing on each call.
    if (retained_ && image_.size() != retainedImageSize(size())) recreate();
}

// What was drawn is lost: the new image starts white and has to be drawn again. An empty size
// leaves no image and a context of 0.
void RetainedImageWidget::recreate() {
    unbind();  // the old context draws into the old image: it goes first
    image_ = QImage();
    const QSize kept = retainedImageSize(size());
    if (kept.isEmpty()) return;
    image_ = QImage(kept, QImage::Format_RGB32);
    image_.fill(Qt::white);
    if (binder_) dc_ = binder_(&image_);
}

void RetainedImageWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    recreateIfStale();
}

void RetainedImageWidget::paintEvent(QPaintEvent*) {
    ++paints_;
    if (dc_ != 0) platform::gdi::flush(dc_);  // what the engine drew is still in its painter
    QPainter painter(this);
    // The fill covers the part of the widget that a capped or missing image leaves bare.
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull()) painter.drawImage(0, 0, image_);
}

// ---- DrawingSurface ----------------------------------------------------------------------------

DrawingSurface::DrawingSurface(QWidget* parent) : RetainedImageWidget(parent) {
    setObjectName(QStringLiteral("PictureDraw"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

// ---- CanvasScrollBarView -----------------------------------------------------------------------

CanvasScrollBarView::CanvasScrollBarView(Qt::Orientation orientation, CanvasScrollBar& model, QWidget* parent)
    : QScrollBar(orientation, parent), model_(model) {
    setTracking(true);  // the canvas follows the thumb
    follow();
    model_.setViewUpdate([this] { follow(); });
    // When the model answers false, the bar is set back to the model's value.
    connect(this, &QScrollBar::valueChanged, this, [this](int v) {
        if (!model_.setValue(v)) follow();
    });
}

// The model outlives this view and would otherwise keep a callback to a destroyed object.
CanvasScrollBarView::~CanvasScrollBarView() { model_.setViewUpdate(nullptr); }

void CanvasScrollBarView::follow() {
    const QSignalBlocker quiet(this);
    setRange(model_.minimum(), model_.maximum());
    setSingleStep(model_.smallChange());
    setPageStep(model_.largeChange());
    setValue(model_.value());
}

// ---- CanvasArea --------------------------------------------------------------------------------

CanvasArea::CanvasArea(int twipsPerPixel, QWidget* statusPanel, QWidget* pageSelector, QWidget* parent)
    : QWidget(parent),
      tpp_(std::max(1, twipsPerPixel)),
      panel_(new QWidget(this)),
      hRulerFrame_(new QWidget(panel_)),
      vRulerFrame_(new QWidget(panel_)),
      hRuler_(new RetainedImageWidget(hRulerFrame_)),
      vRuler_(new RetainedImageWidget(vRulerFrame_)),
      viewport_(new QFrame(panel_)),
      surface_(new DrawingSurface(viewport_)),
      hScrollView_(new CanvasScrollBarView(Qt::Horizontal, hScroll_, panel_)),
      vScrollView_(new CanvasScrollBarView(Qt::Vertical, vScroll_, panel_)) {
    setObjectName(QStringLiteral("SSPanelMainFrame"));
    panel_->setObjectName(QStringLiteral("SSPanelMain"));
    hRulerFrame_->setObjectName(QStringLiteral("PictureHrulerFrame"));
    vRulerFrame_->setObjectName(QStringLiteral("PictureVrulerFrame"));
    hRuler_->setObjectName(QStringLiteral("PictureHruler"));
    vRuler_->setObjectName(QStringLiteral("PictureVruler"));
    viewport_->setObjectName(QStringLiteral("PictureFrame"));
    hScrollView_->setObjectName(QStringLiteral("HScroll"));
    vScrollView_->setObjectName(QStringLiteral("VScroll"));
    viewport_->setAutoFillBackground(true);
    viewport_->setBackgroundRole(QPalette::Dark);

    // The substitute panel carries the label names looked up below. A supplied panel may lack some
    // of them; those pointers stay null and are checked where they are used.
    if (!statusPanel) {
        statusPanel = new QWidget;
        statusPanel->setObjectName(QStringLiteral("PanelXY"));
        for (const char* name : {"LabelXY", "LabelXY2", "LabelPageCount"})
            (new QLabel(statusPanel))->setObjectName(QString::fromLatin1(name));
    }
    // Reparenting hides a widget, hence the show(). It also makes the area the owner of a panel or
    // page selector that was passed in.
    statusPanel->setParent(panel_);
    statusPanel->show();
    statusPanel_ = statusPanel;
    labelXY_ = statusPanel->findChild<QLabel*>(QStringLiteral("LabelXY"));
    labelXY2_ = statusPanel->findChild<QLabel*>(QStringLiteral("LabelXY2"));
    labelPageCount_ = statusPanel->findChild<QLabel*>(QStringLiteral("LabelPageCount"));
    if (!pageSelector) {
        pageSelector = new QScrollBar(Qt::Horizontal);
        pageSelector->setObjectName(QStringLiteral("VScrollPage"));
    }
    pageSelector->setParent(panel_);
    pageSelector->show();
    pageSelector_ = pageSelector;
    panel_->installEventFilter(this);
}

CanvasArea::~CanvasArea() {
    panel_->removeEventFilter(this);
    // The bar views let go of the models, which are members and end before the children.
    delete hScrollView_;
    delete vScrollView_;
}

void CanvasArea::setImageBinders(ImageBinder surface, ImageBinder horizontalRuler, ImageBinder verticalRuler) {
    surface_->setBinder(std::move(surface));
    hRuler_->setBinder(std::move(horizontalRuler));
    vRuler_->setBinder(std::move(verticalRuler));
}

void CanvasArea::setResizeHandlers(std::function<void()> frameResized, std::function<void()> panelResized) {
    frameResized_ = std::move(frameResized);
    panelResized_ = std::move(panelResized);
}

// A handler that calls placeMainPanel() can resize the inner panel, whose own resize then reaches
// panelResized_ through eventFilter().
void CanvasArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const DrawScope resizing;
    if (frameResized_) frameResized_();
}

bool CanvasArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && event->type() == QEvent::Resize && panelResized_) {
        const DrawScope resizing;
        panelResized_();
    }
    return QWidget::eventFilter(watched, event);
}

// Rounds to the nearest pixel, halves away from zero: at 15 twips per pixel, 100 gives 7 and -100
// gives -7. The constructor keeps tpp_ at 1 or more, so the division is defined.
int CanvasArea::px(std::int32_t twips) const {
    return static_cast<int>(std::lround(static_cast<double>(twips) / tpp_));
}

// Exact for pixels, but a length that went through px() need not come back the same: 100 twips
// become 7 pixels and read back as 105.
TwipsRect CanvasArea::twips(const QRect& r) const {
    return {r.x() * tpp_, r.y() * tpp_, r.width() * tpp_, r.height() * tpp_};
}

// A control is placed at its pixels; an extent below 0 is shown as none.
void CanvasArea::place(QWidget* widget, const TwipsRect& rect) const {
    // Position and extent are rounded separately, so edges can shift by a pixel: at 15 twips per
    // pixel, left 8 and width 8 end at pixel 2, though 16 twips alone round to 1.
    if (widget) widget->setGeometry(px(rect.left), px(rect.top), std::max(0, px(rect.width)), std::max(0, px(rect.height)));
}

TwipsRect CanvasArea::mainFrame() const { return twips(rect()); }
TwipsRect CanvasArea::mainPanel() const { return twips(panel_->geometry()); }
void CanvasArea::placeMainPanel(const TwipsRect& r) { place(panel_, r); }

// The size hint is the width the current text needs, whatever width the label has now.
std::int32_t CanvasArea::labelXYWidth() const { return labelXY_ ? labelXY_->sizeHint().width() * tpp_ : 0; }
std::int32_t CanvasArea::labelPageCountWidth() const {
    return labelPageCount_ ? labelPageCount_->sizeHint().width() * tpp_ : 0;
}

void CanvasArea::applyLayout(const CanvasLayout& l) {
    // A ruler frame absent from the layout keeps its place and visibility, whereas an absent page
    // selector is hidden.
    if (l.hRulerFrame) place(hRulerFrame_, *l.hRulerFrame);
    if (l.vRulerFrame) place(vRulerFrame_, *l.vRulerFrame);
    place(viewport_, l.viewport);
    place(statusPanel_, l.statusPanel);
    if (pageSelector_) {
        pageSelector_->setVisible(l.pageSelector.has_value());
        if (l.pageSelector) place(pageSelector_, *l.pageSelector);
    }
    place(vScrollView_, l.vScroll);
    place(hScrollView_, l.hScroll);
    const std::pair<QLabel*, TwipsPoint> labels[] = {
        {labelXY_, l.labelXY}, {labelXY2_, l.labelXY2}, {labelPageCount_, l.labelPageCount}};
    for (const auto& [label, at] : labels) {
        if (!label) continue;
        // The label is fitted to its text here because the layout gives it a position but no size.
        label->adjustSize();
        label->move(px(at.x), px(at.y));
    }
}

TwipsRect CanvasArea::viewport() const { return twips(viewport_->geometry()); }
TwipsRect CanvasArea::surface() const { return twips(surface_->geometry()); }

void CanvasArea::moveSurface(CanvasAxis axis, std::int32_t position) {
    if (horizontal(axis))
        surface_->move(px(position), surface_->y());
    else
        surface_->move(surface_->x(), px(position));
}

// The image follows through the resize event if it is retained; for a hidden surface that waits
// until it is shown, unlike the rulers' resizeWithImage().
void CanvasArea::resizeSurface(CanvasAxis axis, std::int32_t length) {
    const int n = std::max(0, px(length));
    surface_->resize(horizontal(axis) ? n : surface_->width(), horizontal(axis) ? surface_->height() : n);
}

void CanvasArea::moveRuler(CanvasAxis axis, std::int32_t position) {
    if (horizontal(axis))
        hRuler_->move(px(position), 0);
    else
        vRuler_->move(0, px(position));
}

void CanvasArea::resizeRuler(CanvasAxis axis, std::int32_t length) {
    const int n = std::max(0, px(length));
    if (horizontal(axis))
        hRuler_->resizeWithImage({n, px(kRulerThickness)});
    else
        vRuler_->resizeWithImage({px(kRulerThickness), n});
}

void CanvasArea::setBackBufferRetained(bool retained) { surface_->setRetained(retained); }
// repaint() paints before it returns, where update() would wait for the event loop.
void CanvasArea::refreshSurface() { surface_->repaint(); }
void CanvasArea::focusSurface() { surface_->setFocus(); }
CanvasScrollBar& CanvasArea::scrollBar(CanvasAxis axis) { return horizontal(axis) ? hScroll_ : vScroll_; }

}  // namespace rpt::designer::ui
