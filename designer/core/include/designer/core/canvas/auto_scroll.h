// Auto-scroll of the canvas during a drag: which edge of the visible area the dragged rectangle
// (or the pointer) has passed, and one scroll step toward it. There is no timer: each pointer
// movement scrolls at most one step.
#pragma once

#include <cstdint>
#include <optional>

namespace rpt::designer {

struct DesignerState;
class ScreenPort;
class CanvasWindow;
class SectionCanvas;

enum class ScrollAxis { Horizontal, Vertical };

// What a canvas scroll bar (HScroll, VScroll) shows.
struct ScrollBarValues {
    std::int32_t value = 0, maximum = 0, smallChange = 0;
};

// The canvas area as the drag sees it, in canvas twips.
class CanvasScrollView {
public:
    virtual ~CanvasScrollView() = default;
    // PictureFrame: the visible part of the page canvas.
    virtual double frameWidth() const = 0;
    virtual double frameHeight() const = 0;
    // The current section surface of a section form.
    virtual double sectionWidth() const = 0;
    virtual double sectionHeight() const = 0;
    virtual ScrollBarValues scrollBar(ScrollAxis axis) const = 0;
    // Sets the bar's value; its change handler scrolls and repaints the canvas before this returns.
    virtual void setScrollValue(ScrollAxis axis, std::int32_t value) = 0;
};

// The canvas area's scroll view: PictureFrame is the area's viewport, the bars its scroll-bar models
// (whose change handlers scroll the canvas), the section surface the section view's current window.
class CanvasAreaScrollView final : public CanvasScrollView {
public:
    explicit CanvasAreaScrollView(CanvasWindow& window, SectionCanvas* sections = nullptr)
        : window_(window), sections_(sections) {}
    double frameWidth() const override;
    double frameHeight() const override;
    double sectionWidth() const override;
    double sectionHeight() const override;
    ScrollBarValues scrollBar(ScrollAxis axis) const override;
    void setScrollValue(ScrollAxis axis, std::int32_t value) override;

private:
    CanvasWindow& window_;
    SectionCanvas* sections_;
};

// Scroll directions.
inline constexpr std::int16_t kScrollNone = 0, kScrollUp = 1, kScrollDown = 2, kScrollLeft = 3, kScrollRight = 4;
// The dragged rectangle shrinks by this much (canvas twips) on each side before the edge tests.
inline constexpr std::int32_t kScrollShrink = 500;
// A whole-object move scrolls along an axis only when it is this many pixels narrower than the frame.
inline constexpr std::int32_t kScrollFramePixels = 50;

// A form position to a canvas position on one axis: (v + margin) × zoom / 100 rounded half to even,
// the margin added on page and section forms alike. nullopt for a result outside 32 bits.
std::optional<std::int32_t> FormToCanvas(const DesignerState& s, float v, ScrollAxis axis);

// Canvas positions against the visible area: the page frame scrolled to g_lngViewLeft and
// g_lngViewTop, or on a section form the section surface from 0.
bool IsLeftOfView(const DesignerState& s, std::int32_t x);
bool IsRightOfView(const DesignerState& s, const CanvasScrollView& view, std::int32_t x);
bool IsAboveView(const DesignerState& s, std::int32_t y);
bool IsBelowView(const DesignerState& s, const CanvasScrollView& view, std::int32_t y);

// The direction to scroll for a drag of the hit code (1 is also the pointer of a drawing band, 21
// a line) with the rectangle or line (x1, y1)-(x2, y2) in form twips; kScrollNone for the codes
// that never scroll and for a position that has no canvas position.
std::int16_t AutoScroll(const DesignerState& s, const CanvasScrollView& view, const ScreenPort& screen,
                        std::int32_t code, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// One step: three small changes of the scroll bar toward the direction, kept within 0..maximum.
void ScrollStep(CanvasScrollView& view, std::int16_t direction);

}  // namespace rpt::designer
