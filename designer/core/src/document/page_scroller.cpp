#include "designer/core/document/page_scroller.h"

#include <algorithm>

namespace rpt::designer {

bool PageScroller::setValue(std::int32_t value) {
    if (value < minimum() || value > maximum_) return false;
    const bool differs = value != value_;
    value_ = value;
    changed(differs);
    return true;
}

void PageScroller::setMaximum(std::int32_t maximum) {
    maximum_ = std::max(maximum, minimum());
    const bool moved = value_ > maximum_;
    value_ = std::min(value_, maximum_);
    changed(moved);
}

void PageScroller::setEnabled(bool enabled) {
    enabled_ = enabled;
    changed(false);
}

void PageScroller::changed(bool valueChanged) {
    // The view first, so that a handler that reads the scroller's view sees the new value.
    if (onView_) onView_();
    if (valueChanged && onChange_) onChange_();
}

}  // namespace rpt::designer
