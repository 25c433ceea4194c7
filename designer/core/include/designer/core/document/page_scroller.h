// The page scroller VScrollPage: the one entry of page changes. Its value runs from 1 to the number
// of pages or sections; a change of the value, by the user or by the program, runs the change
// handler at once, inside the call that made it, as the window's scroll bar does.
#pragma once

#include <cstdint>
#include <functional>

namespace rpt::designer {

class PageScroller {
public:
    std::int32_t value() const { return value_; }
    std::int32_t minimum() const { return 1; }
    std::int32_t maximum() const { return maximum_; }
    bool enabled() const { return enabled_; }

    // A value outside 1..maximum is refused (false). Another value than the current one runs the
    // change handler before the call returns; the same value runs nothing.
    bool setValue(std::int32_t value);
    // A maximum below 1 counts as 1. A value beyond the new maximum moves to it, with its handler.
    void setMaximum(std::int32_t maximum);
    void setEnabled(bool enabled);

    // The change handler (VScrollPage_Change) and a view that follows value, maximum and state.
    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }
    void setViewUpdate(std::function<void()> update) { onView_ = std::move(update); }

private:
    void changed(bool valueChanged);

    std::int32_t value_ = 1, maximum_ = 1;
    bool enabled_ = false;
    std::function<void()> onChange_, onView_;
};

}  // namespace rpt::designer
