// The canvas area of the main window: the layout of its controls, the size of the drawing surface,
// the two-level scrolling and the redraw.
//
// The drawing surface keeps a retained bitmap of limited size. In each axis it is the zoomed page
// when that fits the viewport, else a preferred size (1.2 times the paper of PictureSize) but never
// less than the viewport. Scrolling inside the rendered part only slides the surface and its ruler
// in the viewport; leaving it moves the rendered window by two viewports and redraws.
//
// Positions are zoomed twips: 0 is the paper's left (top) edge, the page ends at its zoomed extent.
// g_lngScrollX/Y is the page position at the surface's edge, g_lngViewLeft/Top the one at the
// viewport's edge; the surface stands at their difference inside the viewport.
#pragma once

#include <cstdint>
#include <functional>

#include "designer/core/canvas/canvas_layout.h"
#include "designer/core/canvas/canvas_scroll_bar.h"
#include "designer/core/common/ports.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class ToolRegistry;
class StatusDisplay;

enum class CanvasAxis { Horizontal, Vertical };

// The controls of the canvas area, in twips. A window that cannot do an operation skips it.
class CanvasWindow {
public:
    virtual ~CanvasWindow() = default;
    // SSPanelMainFrame and SSPanelMain.
    virtual TwipsRect mainFrame() const = 0;
    virtual TwipsRect mainPanel() const = 0;
    virtual void placeMainPanel(const TwipsRect& rect) = 0;
    // Widths of the labels LabelXY and LabelPageCount as their texts make them.
    virtual std::int32_t labelXYWidth() const = 0;
    virtual std::int32_t labelPageCountWidth() const = 0;
    // Places every control the layout names (the ruler frames only when it gives them).
    virtual void applyLayout(const CanvasLayout& layout) = 0;
    // PictureFrame.
    virtual TwipsRect viewport() const = 0;
    // PictureDraw inside the viewport: its position may be negative.
    virtual TwipsRect surface() const = 0;
    virtual void moveSurface(CanvasAxis axis, std::int32_t position) = 0;
    virtual void resizeSurface(CanvasAxis axis, std::int32_t length) = 0;
    // PictureHruler's left and width (horizontal), PictureVruler's top and height (vertical).
    virtual void moveRuler(CanvasAxis axis, std::int32_t position) = 0;
    virtual void resizeRuler(CanvasAxis axis, std::int32_t length) = 0;
    // Off while the layout moves controls; on again re-creates the bitmap at the surface's size.
    virtual void setBackBufferRetained(bool retained) = 0;
    // Repaints the surface on screen from its bitmap.
    virtual void refreshSurface() = 0;
    virtual void focusSurface() = 0;
    // HScroll and VScroll.
    virtual CanvasScrollBar& scrollBar(CanvasAxis axis) = 0;
};

// The section form's view, as far as the canvas area drives it.
class SectionCanvas {
public:
    virtual ~SectionCanvas() = default;
    virtual std::int32_t g_lngfunGetSpltWinWidth() = 0;
    virtual std::int32_t g_lngfunGetSpltWinHeight() = 0;
    // pictSpltHruler.
    virtual void setSectionRulerWidth(std::int32_t width) = 0;
    virtual void moveSectionRuler(std::int32_t left) = 0;
    // scrSpltHolz.
    virtual void setSectionScrollValue(std::int32_t value) = 0;
};

struct CanvasViewServices {
    Ports ports;  // cursor, messages, screen
    CanvasWindow* window = nullptr;
    StatusDisplay* status = nullptr;
    SectionCanvas* sections = nullptr;
    // PutEngineInfo: the single push of the view, document and page settings to the engine.
    std::function<void()> putEngineInfo;
};

// Message of a failure inside the main panel's resize, followed by the failure's description.
inline const QString kPanelResizeError = QStringLiteral("SSPanelPage_Resize Error ");
// Large change of a page of this extent seen at 100 %; the small change is a fifteenth of it.
inline constexpr double kReferenceExtent = 16837.0;
inline constexpr std::int32_t kReferenceLargeChange = 2000;
inline constexpr std::int32_t kMaxScrollStep = 32767;

class CanvasView {
public:
    CanvasView(DesignerState& state, EngineApi& engine, ToolRegistry& tools, const CanvasViewServices& services);

    // v × zoom / 100.
    double ZoomScale(double v) const;

    // Surface size.
    void CalcSurfaceSize();
    void SetCanvasSize();
    // Layout.
    void LayoutMainWindow();
    void SSPanelMainFrame_Resize();
    void SSPanelMain_Resize();

    // Scrolling.
    void ScrollCanvasH();
    void ScrollCanvasV();
    void SetScrollSteps();
    void ScrollToPosition(std::int32_t x, std::int32_t y, std::int32_t keepRequest);
    // The Change (and thumb-tracking Scroll) events of HScroll and VScroll.
    void HScroll_Change();
    void VScroll_Change();

    // Redraw.
    void RedrawCanvas();
    void ClearCanvas();
    void RefreshCanvas();

private:
    void scrollCanvas(CanvasAxis axis);
    void scrollChanged(CanvasAxis axis);
    std::int32_t scrollValueFor(CanvasAxis axis, std::int32_t position);
    bool pageForm() const;
    bool loading() const;
    void putEngineInfo();
    void pointer(PointerShape shape);
    std::int32_t twipsPerPixel() const;

    DesignerState& s_;
    EngineApi& engine_;
    ToolRegistry& tools_;
    CanvasViewServices services_;
};

}  // namespace rpt::designer
