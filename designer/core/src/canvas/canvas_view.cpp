/*
 * Sizes, lays out, scrolls and redraws the canvas, working on the shared designer state, the
 * canvas window and the drawing engine. The surface is a movable piece of the zoomed page: the
 * scroll origin says where it starts on the page, the view position where the viewport starts. A
 * scroll bar change runs scrollCanvas, which just moves the surface while the viewport stays
 * inside it and otherwise shifts the origin and asks for a full redraw. Sizes must be set before
 * scrolling, because scrolling reads them. While the designer is loading, sizing, layout,
 * scrolling and redrawing return at once.
 */
#include "designer/core/canvas/canvas_view.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/ruler_status.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/common/draw_scope.h"
#include "designer/core/common/numbers.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr double kPreferredSurfaceFactor = 1.2;
// A g_lngRulerMarkX of this value means there is no mark to draw.
constexpr std::int32_t kNoRulerMark = -10000;

bool horizontal(CanvasAxis axis) { return axis == CanvasAxis::Horizontal; }
// Matches the order of g_lngPageExtent: width at 0, height at 1.
std::size_t index(CanvasAxis axis) { return horizontal(axis) ? 0 : 1; }

// What one axis reads and writes of the designer state.
std::int32_t& scrollOrigin(DesignerState& s, CanvasAxis axis) { return horizontal(axis) ? s.g_lngScrollX : s.g_lngScrollY; }
std::int32_t& viewPosition(DesignerState& s, CanvasAxis axis) { return horizontal(axis) ? s.g_lngViewLeft : s.g_lngViewTop; }
std::int32_t& surfaceLength(DesignerState& s, CanvasAxis axis) {
    return horizontal(axis) ? s.g_lngSurfaceWidth : s.g_lngSurfaceHeight;
}
std::int32_t length(const TwipsRect& r, CanvasAxis axis) { return horizontal(axis) ? r.width : r.height; }
std::int32_t position(const TwipsRect& r, CanvasAxis axis) { return horizontal(axis) ? r.left : r.top; }

std::int32_t rounded(double v) { return roundHalfEvenOr(v, 0); }

}  // namespace

CanvasView::CanvasView(DesignerState& state, EngineApi& engine, ToolRegistry& tools, const CanvasViewServices& services)
    : s_(state), engine_(engine), tools_(tools), services_(services) {
    // The handlers capture this view, so it must outlive any change the scroll bars can still
    // report. Without a window none are installed.
    if (CanvasWindow* window = services_.window) {
        window->scrollBar(CanvasAxis::Horizontal).setChangeHandler([this] { HScroll_Change(); });
        window->scrollBar(CanvasAxis::Vertical).setChangeHandler([this] { VScroll_Change(); });
    }
}

// Zoom is a percentage: 10000 at zoom 150 gives 15000. The result stays a double so that callers
// decide when to round.
double CanvasView::ZoomScale(double v) const { return v * s_.g_lngZoom / 100.0; }

bool CanvasView::pageForm() const { return s_.g_lngStaticForm != 0; }
bool CanvasView::loading() const { return s_.g_lngLoading == 1; }

void CanvasView::putEngineInfo() {
    if (services_.putEngineInfo) services_.putEngineInfo();
}

void CanvasView::pointer(PointerShape shape) {
    if (services_.ports.cursor) services_.ports.cursor->setPointer(shape);
}

std::int32_t CanvasView::twipsPerPixel() const {
    // Without a screen port it assumes 15, which is 1440 twips per inch at 96 dots per inch.
    return services_.ports.screen ? services_.ports.screen->metrics().twipsPerPixelX : 15;
}

// ---- Surface size ------------------------------------------------------------------------------

void CanvasView::CalcSurfaceSize() {
    if (loading() || !services_.window) return;
    // A PictureSize without a paper leaves the preferred size as it was; the viewport still counts.
    const std::int64_t row = std::int64_t{s_.PictureSize} - 1;
    // PictureSize counts from 1 and the table from 0. The 64-bit subtraction cannot overflow even
    // for the lowest 32-bit value.
    if (row >= 0 && row < static_cast<std::int32_t>(PaperSizeTable().size())) {
        const PaperDimensions paper = PaperSizeTable()[static_cast<std::size_t>(row)];
        // Any orientation other than 1 swaps the sides. A portrait paper 10000 wide gets a surface
        // 12000 wide, a fifth more than the paper.
        const bool portrait = s_.g_lngPaperAttr.PaperOrient == 1;
        const double w = portrait ? paper.width : paper.height, h = portrait ? paper.height : paper.width;
        s_.g_lngSurfaceWidth = rounded(w * kPreferredSurfaceFactor);
        s_.g_lngSurfaceHeight = rounded(h * kPreferredSurfaceFactor);
    }
    const TwipsRect viewport = services_.window->viewport();
    // The surface has to cover the whole viewport, so the larger of the two wins. SetCanvasSize
    // may still shrink it for a page that fits.
    s_.g_lngSurfaceWidth = std::max(s_.g_lngSurfaceWidth, viewport.width);
    s_.g_lngSurfaceHeight = std::max(s_.g_lngSurfaceHeight, viewport.height);
}

void CanvasView::SetCanvasSize() {
    if (loading()) return;
    CanvasWindow* window = services_.window;
    if (!window) return;
    // The section form takes its size from the section windows. Only rulers are resized here, not
    // the surface.
    if (!pageForm()) {
        if (SectionCanvas* sections = services_.sections) {
            s_.g_lngSurfaceWidth = sections->g_lngfunGetSpltWinWidth();
            s_.g_lngSurfaceHeight = sections->g_lngfunGetSpltWinHeight();
            sections->setSectionRulerWidth(s_.g_lngSurfaceWidth);
        }
        window->resizeRuler(CanvasAxis::Horizontal, s_.g_lngSurfaceWidth);
        return;
    }
    CalcSurfaceSize();
    const TwipsRect viewport = window->viewport();
    for (CanvasAxis axis : {CanvasAxis::Horizontal, CanvasAxis::Vertical}) {
        // A page that fits gets a surface of exactly its zoomed size.
        // A page extent below 0 counts as an empty page.
        const double zoomed = std::max(0.0, ZoomScale(s_.g_lngPageExtent[index(axis)]));
        // With a viewport of 12000 and a page of 10000 at zoom 50, the surface becomes 5000. A
        // surface smaller than the viewport is how scrollCanvas later recognises that there is
        // nothing to scroll.
        if (length(viewport, axis) > zoomed) surfaceLength(s_, axis) = rounded(zoomed);
    }
    // Comparing with the window's real surface, not with earlier state values, means that an axis
    // already at the right size is left alone.
    const TwipsRect surface = window->surface();
    if (surface.width != s_.g_lngSurfaceWidth) {
        window->resizeSurface(CanvasAxis::Horizontal, s_.g_lngSurfaceWidth);
        window->resizeRuler(CanvasAxis::Horizontal, s_.g_lngSurfaceWidth);
    }
    if (surface.height != s_.g_lngSurfaceHeight) {
        window->resizeSurface(CanvasAxis::Vertical, s_.g_lngSurfaceHeight);
        window->resizeRuler(CanvasAxis::Vertical, s_.g_lngSurfaceHeight);
    }
}

// ---- Layout ------------------------------------------------------------------------------------

void CanvasView::LayoutMainWindow() {
    if (loading()) return;
    if (CanvasWindow* window = services_.window) {
        window->setBackBufferRetained(false);
        const TwipsRect panel = window->mainPanel();
        CanvasLayoutInput in;
        in.panelWidth = panel.width;
        in.panelHeight = panel.height;
        in.rulersShown = tools_.tool(QStringLiteral("ID_DispRuler")).state == 1;
        in.reportPrintMode = s_.g_lngReportPrintMode;
        in.sectionForm = !pageForm();
        in.twipsPerPixel = twipsPerPixel();
        in.labelXYWidth = window->labelXYWidth();
        in.labelPageCountWidth = window->labelPageCountWidth();
        window->applyLayout(LayoutCanvasArea(in));
        window->setBackBufferRetained(true);
    }
    // The layout may have changed the viewport, so both positions are worked out again. Without a
    // window these two calls return at once.
    ScrollCanvasH();
    ScrollCanvasV();
    putEngineInfo();
}

void CanvasView::SSPanelMainFrame_Resize() {
    if (CanvasWindow* window = services_.window) {
        const TwipsRect frame = window->mainFrame();
        window->placeMainPanel(MainPanelInFrame(frame.width, frame.height));
    }
}

void CanvasView::SSPanelMain_Resize() {
    // A resize can arrive before the engine, zoom or page is set; there is nothing to size or draw
    // then.
    if (s_.g_lngEngineHandle == 0 || s_.g_lngZoom == 0 || s_.g_lngCurPage == 0) return;
    const DrawScope resizing;  // runs inside Qt's resize and show handling: no box until it is over
    pointer(PointerShape::Hourglass);
    try {
        // The layout ends by scrolling, which reads the surface size, so a first size must be in
        // place before it.
        SetCanvasSize();
        LayoutMainWindow();
        SetCanvasSize();  // sees the viewport the layout made
        if (services_.status) SetStatusSize(s_, *services_.status);
        putEngineInfo();
        ClearDirtyRect(s_);
        ClearEngineClip(engine_);
        RedrawCanvas();
    } catch (const std::exception& e) {
        // A std::exception stops here, so it does not travel through Qt's event handling and the
        // pointer reset below still runs.
        if (services_.ports.messages)
            services_.ports.messages->show({kPanelResizeError + QString::fromLocal8Bit(e.what()), kMessageTitle,
                                            MessageIcon::Critical, MessageButtons::Ok});
    }
    pointer(PointerShape::Default);
}

// ---- Scrolling ---------------------------------------------------------------------------------

void CanvasView::ScrollCanvasH() { scrollCanvas(CanvasAxis::Horizontal); }
void CanvasView::ScrollCanvasV() { scrollCanvas(CanvasAxis::Vertical); }

// Turns the bar's value into a view position, then checks whether the viewport still lies inside
// the surface. If it does, the surface and ruler only move; if not, the origin shifts and
// everything is redrawn.
void CanvasView::scrollCanvas(CanvasAxis axis) {
    if (loading()) return;
    CanvasWindow* window = services_.window;
    if (!window) return;
    const TwipsRect viewport = window->viewport();
    const std::int32_t frame = length(viewport, axis);
    const std::int32_t surface = surfaceLength(s_, axis);
    const double extent = ZoomScale(s_.g_lngPageExtent[index(axis)]);
    std::int32_t& view = viewPosition(s_, axis);
    std::int32_t& origin = scrollOrigin(s_, axis);

    if (length(window->surface(), axis) < frame) {
        // The page fits: nothing to scroll.
        if (view > 0) {
            view = 0;
            s_.g_lngFullRedraw = 1;
        }
        if (origin > 0) {
            origin = 0;
            // The page form moves the surface itself, while the section form moves only the
            // section ruler, and that only horizontally.
            if (pageForm())
                window->moveSurface(axis, 0);
            else if (horizontal(axis) && services_.sections)
                services_.sections->moveSectionRuler(0);
            window->moveRuler(axis, 0);
            s_.g_lngFullRedraw = 1;
        }
    } else {
        const std::int64_t jump = 2 * std::int64_t{frame};
        // From here on only leaving the surface asks for a full redraw; a request made earlier is
        // dropped.
        s_.g_lngFullRedraw = 0;
        const CanvasScrollBar& bar = window->scrollBar(axis);
        // The view is the bar's share of the scrollable range. With a viewport of 5000, a page of
        // 25000 and a bar from 0 to 1000, the range is 20000 and value 250 gives view 5000. Being
        // 64 bits wide, the range also keeps the product from overflowing.
        const std::int64_t range = rounded(extent - frame);
        const double product = static_cast<double>(bar.value() * range);
        view = std::max(0, rounded(product / (bar.maximum() - bar.minimum())));

        // 64 bits: a jump of two viewports cannot overflow the sums.
        std::int64_t s = origin;
        const std::int64_t viewEnd = std::int64_t{frame} + view;
        // Example: viewport 5000, surface 12000, origin 20000, view 19000. The jump back gives
        // 10000, but the surface would then end at 22000, short of the viewport's end at 24000, so
        // the origin becomes 12000.
        if (view < s) {  // the view passed the surface's near edge
            s -= jump;
            if (view < s) s = view;
            s_.g_lngFullRedraw = 1;
            if (s < 0) s = 0;
            if (viewEnd > s + surface) s = viewEnd - surface;
        }
        // Example: viewport 5000, surface 12000, page 50000, origin 0, view 8000. The viewport
        // ends at 13000, past the surface, so the origin jumps to 10000; that lies beyond the
        // view, and the last step brings it back to 8000.
        if (viewEnd > s + surface) {  // the view passed the surface's far edge
            s += jump;
            if (viewEnd > s + surface) s = viewEnd - surface;
            s_.g_lngFullRedraw = 1;
            // Near the end of the page the surface is pulled back so that it does not reach past
            // the page. The view check has to follow, since this step changes the origin again.
            if (static_cast<double>(s + surface) > extent) s = rounded(extent - surface);
            if (view < s) s = view;
        }
        origin = clampToInt32(s);
    }

    PushScrollFrame(s_, engine_, viewport.width, viewport.height);
    // On a full redraw RedrawCanvas places the surface and rulers itself, so the moves below are
    // left out.
    if (s_.g_lngFullRedraw != 0) {
        if (!horizontal(axis)) putEngineInfo();
        RedrawCanvas();
        return;
    }
    // With origin 8000 and view 9500 the surface sits at -1500, which brings the page's 9500 to
    // the viewport's edge.
    const std::int32_t target = clampToInt32(std::int64_t{origin} - view);
    if (position(window->surface(), axis) != target) {
        if (pageForm()) window->moveSurface(axis, target);
        window->moveRuler(axis, target);
    }
}

void CanvasView::SetScrollSteps() {
    const std::int32_t width = s_.g_lngPageExtent[0], height = s_.g_lngPageExtent[1];
    // The extents and the zoom are divisors below, so zero or negative values leave the steps as
    // they were.
    if (width <= 0 || height <= 0 || s_.g_lngZoom <= 0 || !services_.window) return;
    for (CanvasAxis axis : {CanvasAxis::Horizontal, CanvasAxis::Vertical}) {
        const double extent = s_.g_lngPageExtent[index(axis)];
        // The step shrinks as the zoomed page grows: doubling either the extent or the zoom halves
        // it.
        const double large = kReferenceExtent / extent * kReferenceLargeChange * 100.0 / s_.g_lngZoom;
        // Steps of 0 would stop the arrows and the page keys: a step is at least 1.
        const std::int32_t largeChange = std::clamp(rounded(std::min(large, double{kMaxScrollStep})), 1, kMaxScrollStep);
        // A large change of 30 gives a small one of 2; a large change of 5 rounds to 0 and is
        // raised to 1.
        const std::int32_t smallChange = std::max(1, rounded(largeChange / 15.0));
        services_.window->scrollBar(axis).setSteps(largeChange, smallChange);
    }
}

// The scroll value that brings the form position to the middle of the viewport: the position on the
// zoomed page (the page form's margin added) less half a viewport, as a share of the scrollable range.
std::int32_t CanvasView::scrollValueFor(CanvasAxis axis, std::int32_t formPosition) {
    // The window is used unchecked, so the caller must have made sure that it exists.
    CanvasWindow& window = *services_.window;
    const double frame = length(window.viewport(), axis);
    const double extent = ZoomScale(s_.g_lngPageExtent[index(axis)]);
    // A page that fits has no scroll range. Returning here also keeps the divisor below above 0.
    if (extent <= frame) return 0;
    const std::int32_t margin =
        pageForm() ? (horizontal(axis) ? s_.g_lngPaperAttr.DrawMarginX : s_.g_lngPaperAttr.DrawMarginY) : 0;
    // Example at zoom 100: position 10000 plus margin 500, less half of a 6000 viewport, is 7500.
    // With a page of 21000 the range is 15000, so a bar with maximum 1000 goes to 500.
    const double target = std::max(0.0, std::nearbyint(ZoomScale(static_cast<double>(formPosition) + margin)) - frame / 2.0);
    const CanvasScrollBar& bar = window.scrollBar(axis);
    const double value = std::nearbyint(bar.maximum() * target / (extent - frame));
    // A position near the far end of the page can ask for more than the range holds, so the value
    // is held within the bar's limits.
    return static_cast<std::int32_t>(std::clamp(value, static_cast<double>(bar.minimum()), static_cast<double>(bar.maximum())));
}

void CanvasView::ScrollToPosition(std::int32_t x, std::int32_t y, std::int32_t keepRequest) {
    CanvasWindow* window = services_.window;
    s_.g_lngRefreshEnabled = 0;  // the horizontal pass does not repaint
    if (!window) {
        s_.g_lngRefreshEnabled = 1;
        return;
    }
    const std::int32_t h = scrollValueFor(CanvasAxis::Horizontal, x);
    if (keepRequest == 1) s_.g_lngFullRedraw = 0;
    // A changed value runs HScroll_Change before this call returns, so refreshing has to be off by
    // now.
    window->scrollBar(CanvasAxis::Horizontal).setValue(h);
    if (!pageForm() && services_.sections) services_.sections->setSectionScrollValue(h);
    if (keepRequest == 1) s_.g_lngFullRedraw = 1;

    const std::int32_t v = scrollValueFor(CanvasAxis::Vertical, y);
    // Refreshing is back on before the vertical bar is set, because its handler's redraw is the
    // one that should be seen.
    s_.g_lngRefreshEnabled = 1;
    window->scrollBar(CanvasAxis::Vertical).setValue(v);
}

void CanvasView::HScroll_Change() { scrollChanged(CanvasAxis::Horizontal); }
void CanvasView::VScroll_Change() { scrollChanged(CanvasAxis::Vertical); }

void CanvasView::scrollChanged(CanvasAxis axis) {
    pointer(PointerShape::Hourglass);
    try {
        s_.g_lngFullRedraw = 0;
        scrollCanvas(axis);
        if (services_.window) services_.window->focusSurface();
    } catch (const std::exception&) {
        // The pointer comes back; the scroll bar keeps its value.
    }
    pointer(PointerShape::Default);
}

// ---- Redraw ------------------------------------------------------------------------------------

void CanvasView::ClearCanvas() { engine_.clearPicture(); }

void CanvasView::RefreshCanvas() {
    // While ScrollToPosition holds refreshing off, the engine can still draw; only showing the
    // result is held back.
    if (s_.g_lngRefreshEnabled != 0 && services_.window) services_.window->refreshSurface();
}

void CanvasView::RedrawCanvas() {
    if (loading() || s_.g_lngZoom == 0) return;
    const DrawScope drawing;
    // Read once, because the flag is reset below and a scroll pass may set it again later.
    const bool full = s_.g_lngFullRedraw == 1;
    // The settings reach the engine before it clears: after a zoom, a resize or a new paper colour
    // the clear must fill the surface's present image, at its size, in the colour now chosen.
    if (full) putEngineInfo();
    ClearCanvas();
    if (full) {
        s_.g_lngFullRedraw = 0;
        RefreshCanvas();
        if (CanvasWindow* window = services_.window) {
            // The same origin less view as in scrollCanvas, done here for both axes because a full
            // redraw skips the moves there.
            const std::int32_t left = clampToInt32(std::int64_t{s_.g_lngScrollX} - s_.g_lngViewLeft);
            const std::int32_t top = clampToInt32(std::int64_t{s_.g_lngScrollY} - s_.g_lngViewTop);
            if (pageForm()) {
                window->moveSurface(CanvasAxis::Horizontal, left);
                window->moveSurface(CanvasAxis::Vertical, top);
            }
            window->moveRuler(CanvasAxis::Horizontal, left);
            window->moveRuler(CanvasAxis::Vertical, top);
        }
        if (tools_.tool(QStringLiteral("ID_DispRuler")).state == 1) {
            engine_.drawVruler(kRulerBackgroundColor);
            engine_.drawHruler(kRulerBackgroundColor);
            // The ruler backgrounds have just been painted, so an existing mark has to be drawn
            // again on top.
            if (s_.g_lngRulerMarkX != kNoRulerMark) DrawRulerMark(engine_, s_.g_lngRulerMarkX, s_.g_lngRulerMarkY);
            if (StatusDisplay* status = services_.status) {
                status->refreshRulers();
                // The current page counts from 1 and the index passed here from 0, so page 1
                // becomes 0.
                if (!pageForm()) status->refreshSectionRulers(s_.g_lngCurPage - 1);
            }
        }
    }
    // The grid is drawn before the objects so that they lie on top of it.
    if (s_.GridDraw == 1) engine_.drawGrid(0);
    // Print mode 1 draws no objects, mode 0 draws them with their selection boxes, and other modes
    // draw them without.
    if (s_.g_lngReportPrintMode != 1) {
        engine_.drawAllObj();
        if (s_.g_lngReportPrintMode == 0) engine_.objectsDrawSelectBox();
    }
    RefreshCanvas();
}

}  // namespace rpt::designer
