// A canvas scroll bar (HScroll, VScroll): a fixed range 0..10000, a small and a large step, and a
// value whose every change, by the user or by the program, runs the change handler before the call
// that made it returns. The Qt scroll bar is a view of this model.
#pragma once

#include <cstdint>
#include <functional>

namespace rpt::designer {

class CanvasScrollBar {
public:
    static constexpr std::int32_t kMinimum = 0, kMaximum = 10000;
    static constexpr std::int32_t kInitialSmallChange = 100, kInitialLargeChange = 2000;

    std::int32_t value() const { return value_; }
    std::int32_t minimum() const { return kMinimum; }
    std::int32_t maximum() const { return kMaximum; }
    std::int32_t smallChange() const { return small_; }
    std::int32_t largeChange() const { return large_; }

    // A value outside the range is refused (false). Another value than the current one runs the
    // change handler before the call returns; the same value runs nothing.
    bool setValue(std::int32_t value);
    // Steps below 1 are refused (false), leaving both steps as they were.
    bool setSteps(std::int32_t largeChange, std::int32_t smallChange);

    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }
    // The view that follows value and steps; it runs before the change handler.
    void setViewUpdate(std::function<void()> update) { onView_ = std::move(update); }

private:
    std::int32_t value_ = kMinimum, small_ = kInitialSmallChange, large_ = kInitialLargeChange;
    std::function<void()> onChange_, onView_;
};

}  // namespace rpt::designer
