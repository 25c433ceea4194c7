// The canvas area on Qt widgets: the frame SSPanelMainFrame, the main panel SSPanelMain inside it,
// and in the panel the two rulers in their frames, the viewport PictureFrame with the drawing
// surface PictureDraw, the position panel PanelXY, the page selector and the scroll bars HScroll
// and VScroll. The core's CanvasView decides where everything goes and when to draw; this widget
// only places, sizes and repaints, converting twips to pixels at the screen's twips per pixel.
//
// The surface and the rulers keep retained images that the engine draws into through device
// contexts bound by the owner; an image is re-created whenever its widget changes size while
// retention is on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include "designer/core/canvas/canvas_view.h"
#include "platform/gdi.h"

class QLabel;

namespace rpt::designer::ui {

// Binds an image to the device context the engine draws into it with, and answers the context; a
// null image releases the binding (before the image goes away or is replaced).
using ImageBinder = std::function<std::int32_t(QImage*)>;

// The largest image a retained widget keeps, so that a damaged form's huge page or section costs
// bounded memory: each side at most kLargestRetainedSide pixels and the whole at most
// kLargestRetainedPixels; the largest paper at the largest zoom fits well within both. A larger
// widget keeps the image's size from its top left corner and shows white beyond it.
inline constexpr int kLargestRetainedSide = platform::gdi::kLongestSurfaceSide;
inline constexpr qint64 kLargestRetainedPixels = qint64{1} << 27;
// The image size a retained widget of `size` keeps.
QSize retainedImageSize(QSize size);

// A widget painted from an image that the engine draws into.
class RetainedImageWidget : public QWidget {
    Q_OBJECT
public:
    explicit RetainedImageWidget(QWidget* parent);
    ~RetainedImageWidget() override;
    // The device context bound to the image (0 while there is none).
    std::int32_t dc() const { return dc_; }
    const QImage& image() const { return image_; }
    // Off: the image is kept as it is while the widget changes size; on: re-created at the size.
    void setRetained(bool retained);
    // Resizes the widget and, when retained, its image at once. Qt tells a hidden widget of its new
    // size only when it is shown, which is after the engine has drawn into the image of the old one.
    void resizeWithImage(const QSize& size);
    int paintCount() const { return paints_; }
    // Binds the current image at once and every image re-created after it.
    void setBinder(ImageBinder binder);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void recreate();
    void recreateIfStale();  // a new image when the kept one no longer fits the widget
    void unbind();

    QImage image_;
    std::int32_t dc_ = 0;
    bool retained_ = true;
    int paints_ = 0;
    ImageBinder binder_;
};

// PictureDraw. Its mouse and keyboard events are the canvas handlers' business: they watch the
// widget through an event filter.
class DrawingSurface final : public RetainedImageWidget {
    Q_OBJECT
public:
    explicit DrawingSurface(QWidget* parent);
};

// HScroll or VScroll as a view of the core's scroll-bar model: the user's moves, thumb tracking
// included, set the model's value, whose handler runs at once; the model's changes are shown
// without coming back.
class CanvasScrollBarView final : public QScrollBar {
    Q_OBJECT
public:
    CanvasScrollBarView(Qt::Orientation orientation, CanvasScrollBar& model, QWidget* parent);
    ~CanvasScrollBarView() override;

private:
    void follow();
    CanvasScrollBar& model_;
};

class CanvasArea final : public QWidget, public CanvasWindow {
    Q_OBJECT
public:
    // statusPanel: PanelXY with the labels LabelXY, LabelXY2 and LabelPageCount; pageSelector:
    // VScrollPage. Both are taken into the main panel; null makes plain ones.
    CanvasArea(int twipsPerPixel, QWidget* statusPanel, QWidget* pageSelector, QWidget* parent = nullptr);
    ~CanvasArea() override;

    // The device contexts of the surface's and the rulers' images.
    void setImageBinders(ImageBinder surface, ImageBinder horizontalRuler, ImageBinder verticalRuler);
    // The handlers of the resize events of SSPanelMainFrame and SSPanelMain.
    void setResizeHandlers(std::function<void()> frameResized, std::function<void()> panelResized);

    QWidget* mainPanelWidget() const { return panel_; }
    QWidget* viewportWidget() const { return viewport_; }
    DrawingSurface* drawingSurface() const { return surface_; }
    RetainedImageWidget* horizontalRuler() const { return hRuler_; }
    RetainedImageWidget* verticalRuler() const { return vRuler_; }
    QWidget* horizontalRulerFrame() const { return hRulerFrame_; }
    QWidget* verticalRulerFrame() const { return vRulerFrame_; }
    QScrollBar* horizontalScrollBar() const { return hScrollView_; }
    QScrollBar* verticalScrollBar() const { return vScrollView_; }
    int twipsPerPixel() const { return tpp_; }

    // CanvasWindow
    TwipsRect mainFrame() const override;
    TwipsRect mainPanel() const override;
    void placeMainPanel(const TwipsRect& rect) override;
    std::int32_t labelXYWidth() const override;
    std::int32_t labelPageCountWidth() const override;
    void applyLayout(const CanvasLayout& layout) override;
    TwipsRect viewport() const override;
    TwipsRect surface() const override;
    void moveSurface(CanvasAxis axis, std::int32_t position) override;
    void resizeSurface(CanvasAxis axis, std::int32_t length) override;
    void moveRuler(CanvasAxis axis, std::int32_t position) override;
    void resizeRuler(CanvasAxis axis, std::int32_t length) override;
    void setBackBufferRetained(bool retained) override;
    void refreshSurface() override;
    void focusSurface() override;
    CanvasScrollBar& scrollBar(CanvasAxis axis) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int px(std::int32_t twips) const;
    TwipsRect twips(const QRect& r) const;
    void place(QWidget* widget, const TwipsRect& rect) const;

    int tpp_;
    CanvasScrollBar hScroll_, vScroll_;
    QWidget* panel_;
    QWidget* hRulerFrame_;
    QWidget* vRulerFrame_;
    RetainedImageWidget* hRuler_;
    RetainedImageWidget* vRuler_;
    QFrame* viewport_;
    DrawingSurface* surface_;
    QPointer<QWidget> statusPanel_, pageSelector_;
    QPointer<QLabel> labelXY_, labelXY2_, labelPageCount_;
    CanvasScrollBarView* hScrollView_;
    CanvasScrollBarView* vScrollView_;
    std::function<void()> frameResized_, panelResized_;
};

}  // namespace rpt::designer::ui
