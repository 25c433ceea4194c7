/*
 * Works out window positions in twips and returns a changed copy; the size stays as given. The
 * checks against the right and bottom edges add in 64 bits, so a large coordinate cannot wrap and
 * pass as fitting.
 */
#include "designer/core/common/placement.h"

#include "designer/core/common/numbers.h"

namespace rpt::designer {
namespace {

// Half of a twips difference, as a real quotient taken to the nearest integer (ties to even).
std::int32_t half(std::int64_t v) { return roundHalfEvenOr(static_cast<double>(v) / 2.0, 0); }

}  // namespace

WindowRect CenterForm(WindowRect w, const ScreenMetrics& s) {
    w.left = half(static_cast<std::int64_t>(s.width) - w.width);
    if (static_cast<std::int64_t>(w.left) + w.width > s.width) w.left = s.width - w.width;
    w.top = half(static_cast<std::int64_t>(s.height) - w.height);
    if (static_cast<std::int64_t>(w.top) + w.height > s.height) w.top = s.height - w.height;
    return w;
}

WindowRect CenterFormOnOwner(const WindowRect& owner, WindowRect d, const ScreenMetrics& s) {
    // An owner at 200 with width 800 and a dialog 300 wide give 200 + 250 = 450.
    d.left = owner.left + half(static_cast<std::int64_t>(owner.width) - d.width);
    if (static_cast<std::int64_t>(d.left) + d.width > s.width)
        d.left = s.width - d.width;
    else if (d.left < 0)
        d.left = 0;
    d.top = owner.top + half(static_cast<std::int64_t>(owner.height) - d.height);
    if (static_cast<std::int64_t>(d.top) + d.height > s.height)
        d.top = s.height - d.height;
    else if (d.top < 0)
        d.top = 0;
    return d;
}

WindowRect KeepFormOnScreen(WindowRect w, const ScreenMetrics& s) {
    // A strip of 25 pixels, converted to twips, stays free at the foot of the screen.
    const std::int32_t bottom = s.height - 25 * s.twipsPerPixelY;
    // The right edge comes before the left: a window wider than the screen first gets a negative
    // left, then 0, so its start stays visible. Top and bottom follow the same order.
    if (static_cast<std::int64_t>(w.left) + w.width > s.width) w.left = s.width - w.width;
    if (w.left < 0) w.left = 0;
    if (static_cast<std::int64_t>(w.top) + w.height > bottom) w.top = bottom - w.height;
    if (w.top < 0) w.top = 0;
    return w;
}

}  // namespace rpt::designer
