/*
 * Keeps a scroll bar's value and steps, refusing out-of-range input before anything is stored and
 * telling its handlers only after the new values are in place.
 */
#include "designer/core/canvas/canvas_scroll_bar.h"

namespace rpt::designer {

bool CanvasScrollBar::setValue(std::int32_t value) {
    if (value < kMinimum || value > kMaximum) return false;
    // Setting the present value again succeeds but calls neither handler.
    if (value == value_) return true;
    value_ = value;
    if (onView_) onView_();
    if (onChange_) onChange_();
    return true;
}

bool CanvasScrollBar::setSteps(std::int32_t largeChange, std::int32_t smallChange) {
    if (largeChange < 1 || smallChange < 1) return false;
    large_ = largeChange;
    small_ = smallChange;
    if (onView_) onView_();
    return true;
}

}  // namespace rpt::designer
