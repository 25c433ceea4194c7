/*
 * Works out which way the canvas has to scroll for a rectangle and its hit code, and moves a
 * scroll bar by one step. AutoScroll turns form coordinates into canvas twips with FormToCanvas,
 * usually shrinks the rectangle, and compares the ends the code selects with the edges of the
 * view. It only returns a direction and changes nothing; a bar moves when that direction is handed
 * to ScrollStep. CanvasAreaScrollView supplies both with sizes and bar values from the canvas
 * window and, for section forms, from the section windows.
 */
#include "designer/core/canvas/auto_scroll.h"

#include <algorithm>

#include "designer/core/canvas/canvas_view.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kScrollStepSmallChanges = 3;

// Hit codes of whole-object moves, tested against the frame as a whole.
bool isWholeMove(std::int32_t code) {
    return code == 13 || code == 23 || code == 31 || code == 54 || code == 55;
}

// Pulls both ends of a span 500 twips toward each other (past each other for a short span).
void shrink(std::int64_t& a, std::int64_t& b) {
    if (a < b) {
        a += kScrollShrink;
        b -= kScrollShrink;
    } else {
        a -= kScrollShrink;
        b += kScrollShrink;
    }
}

bool pageForm(const DesignerState& s) { return s.g_lngStaticForm != 0; }

// In a page form the edge travels with the scroll position: a view starting at 2000 with a frame
// 6000 wide ends at 8000. In a section form it is the section's width alone, whatever
// g_lngViewLeft holds.
double rightEdge(const DesignerState& s, const CanvasScrollView& view) {
    return pageForm(s) ? s.g_lngViewLeft + view.frameWidth() : view.sectionWidth();
}
double bottomEdge(const DesignerState& s, const CanvasScrollView& view) {
    return pageForm(s) ? s.g_lngViewTop + view.frameHeight() : view.sectionHeight();
}

// The edge tests on 64-bit positions: the shrunk rectangle may leave 32 bits.
struct Edges {
    const DesignerState& s;
    const CanvasScrollView& view;
    bool left(std::int64_t x) const { return x < s.g_lngViewLeft; }
    bool right(std::int64_t x) const { return static_cast<double>(x) > rightEdge(s, view); }
    bool above(std::int64_t y) const { return y < s.g_lngViewTop; }
    bool below(std::int64_t y) const { return static_cast<double>(y) > bottomEdge(s, view); }
};

}  // namespace

// The margin is added before the zoom, so it scales too: 1000 with a margin of 200 at zoom 150
// gives 1800. The result is optional, and AutoScroll gives up with kScrollNone when one of its
// four positions has no value.
std::optional<std::int32_t> FormToCanvas(const DesignerState& s, float v, ScrollAxis axis) {
    const std::int32_t margin =
        axis == ScrollAxis::Horizontal ? s.g_lngPaperAttr.DrawMarginX : s.g_lngPaperAttr.DrawMarginY;
    return roundHalfEven((static_cast<double>(v) + margin) * s.g_lngZoom / 100.0);
}

bool IsLeftOfView(const DesignerState& s, std::int32_t x) { return x < s.g_lngViewLeft; }
bool IsRightOfView(const DesignerState& s, const CanvasScrollView& view, std::int32_t x) {
    return x > rightEdge(s, view);
}
bool IsAboveView(const DesignerState& s, std::int32_t y) { return y < s.g_lngViewTop; }
bool IsBelowView(const DesignerState& s, const CanvasScrollView& view, std::int32_t y) {
    return y > bottomEdge(s, view);
}

std::int16_t AutoScroll(const DesignerState& s, const CanvasScrollView& view, const ScreenPort& screen,
                        std::int32_t code, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const auto cx1 = FormToCanvas(s, static_cast<float>(x1), ScrollAxis::Horizontal);
    const auto cy1 = FormToCanvas(s, static_cast<float>(y1), ScrollAxis::Vertical);
    const auto cx2 = FormToCanvas(s, static_cast<float>(x2), ScrollAxis::Horizontal);
    const auto cy2 = FormToCanvas(s, static_cast<float>(y2), ScrollAxis::Vertical);
    if (!cx1 || !cy1 || !cx2 || !cy2) return kScrollNone;
    std::int64_t l = *cx1, t = *cy1, r = *cx2, b = *cy2;
    // Codes 21 and 22 keep their exact ends; for the others an end must be more than the shrink
    // distance outside the view before it counts as out.
    if (code != 21 && code != 22) {
        shrink(l, r);
        shrink(t, b);
    }
    const Edges e{s, view};
    std::int16_t d = kScrollNone;
    // Each true test sets the direction, so a later test wins.
    auto horizontal = [&](std::int64_t x) {
        if (e.left(x)) d = kScrollLeft;
        if (e.right(x)) d = kScrollRight;
    };
    auto vertical = [&](std::int64_t y) {
        if (e.above(y)) d = kScrollUp;
        if (e.below(y)) d = kScrollDown;
    };
    // Codes 1 to 4 test one corner and 9 to 12 a single side. Corners test across first and then
    // down, so code 3 with its corner past both the right and the bottom edge returns kScrollDown.
    switch (code) {
    case 1: horizontal(l); vertical(t); break;
    case 2: horizontal(l); vertical(b); break;
    case 3: horizontal(r); vertical(b); break;
    case 4: horizontal(r); vertical(t); break;
    case 9: vertical(t); break;
    case 10: vertical(b); break;
    case 11: horizontal(l); break;
    case 12: horizontal(r); break;
    case 21:
    case 22:
        // Both ends are tested against each edge, so it does not matter which of the two lies
        // further left or higher.
        if (e.left(l)) d = kScrollLeft;
        if (e.left(r)) d = kScrollLeft;
        if (e.right(l)) d = kScrollRight;
        if (e.right(r)) d = kScrollRight;
        if (e.above(t)) d = kScrollUp;
        if (e.above(b)) d = kScrollUp;
        if (e.below(t)) d = kScrollDown;
        if (e.below(b)) d = kScrollDown;
        break;
    default:
        if (!isWholeMove(code)) break;
        {
            // The page frame decides on section forms too.
            const ScreenMetrics m = screen.metrics();
            // An axis scrolls only when the shrunk rectangle fits the frame less a border of
            // kScrollFramePixels pixels, and only when exactly one side is out. With both sides
            // out, neither direction would bring the whole rectangle into view. The vertical test
            // comes second and replaces a horizontal result.
            if (static_cast<double>(r - l) <= view.frameWidth() - double{kScrollFramePixels} * m.twipsPerPixelX) {
                const bool a = e.left(l), z = e.right(r);
                if (a != z) d = a ? kScrollLeft : kScrollRight;
            }
            if (static_cast<double>(b - t) <= view.frameHeight() - double{kScrollFramePixels} * m.twipsPerPixelY) {
                const bool a = e.above(t), z = e.below(b);
                if (a != z) d = a ? kScrollUp : kScrollDown;
            }
        }
        break;
    }
    return d;
}

double CanvasAreaScrollView::frameWidth() const { return window_.viewport().width; }
double CanvasAreaScrollView::frameHeight() const { return window_.viewport().height; }
// Without section windows the size is 0, which in a section form puts each positive position past
// the edge.
double CanvasAreaScrollView::sectionWidth() const { return sections_ ? sections_->g_lngfunGetSpltWinWidth() : 0.0; }
double CanvasAreaScrollView::sectionHeight() const { return sections_ ? sections_->g_lngfunGetSpltWinHeight() : 0.0; }

ScrollBarValues CanvasAreaScrollView::scrollBar(ScrollAxis axis) const {
    const CanvasScrollBar& bar =
        window_.scrollBar(axis == ScrollAxis::Horizontal ? CanvasAxis::Horizontal : CanvasAxis::Vertical);
    return {bar.value(), bar.maximum(), bar.smallChange()};
}

void CanvasAreaScrollView::setScrollValue(ScrollAxis axis, std::int32_t value) {
    window_.scrollBar(axis == ScrollAxis::Horizontal ? CanvasAxis::Horizontal : CanvasAxis::Vertical).setValue(value);
}

// Relies on the direction constants being ordered with the vertical pair first and kScrollUp to
// kScrollRight as the valid range; other values do nothing. With a value of 100 and a small change
// of 50 the step is 150, so going back stops at 0, and going forward under a maximum of 200 stops
// at 200. The sums are 64-bit so that they cannot overflow before the limit applies.
void ScrollStep(CanvasScrollView& view, std::int16_t direction) {
    if (direction < kScrollUp || direction > kScrollRight) return;
    const ScrollAxis axis = direction <= kScrollDown ? ScrollAxis::Vertical : ScrollAxis::Horizontal;
    const ScrollBarValues bar = view.scrollBar(axis);
    const std::int64_t step = std::int64_t{kScrollStepSmallChanges} * bar.smallChange;
    const bool back = direction == kScrollUp || direction == kScrollLeft;
    const std::int64_t value = back ? std::max<std::int64_t>(std::int64_t{bar.value} - step, 0)
                                    : std::min<std::int64_t>(std::int64_t{bar.value} + step, bar.maximum);
    view.setScrollValue(axis, clampToInt32(value));
}

}  // namespace rpt::designer
