/*
 * Turns heights, zoom and overflow into row positions and scroll ranges, without any state of its
 * own. Results are clamped in a wider type before they are narrowed to 32 bits.
 */
#include "designer/core/sections/section_geometry.h"

#include <algorithm>
#include <cmath>

#include "designer/core/common/numbers.h"

namespace rpt::designer {

namespace {

std::int64_t largestTwips(std::int32_t twipsPerPixel) {
    return static_cast<std::int64_t>(kLargestWidgetPixels) * std::max(1, twipsPerPixel);
}

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t halfEven(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

std::int32_t ZoomedTwips(std::int64_t value, std::int32_t zoom, std::int32_t twipsPerPixel) {
    const double zoomed = static_cast<double>(value) * zoom / 100.0;
    const double limit = static_cast<double>(largestTwips(twipsPerPixel));
    return halfEven(std::clamp(zoomed, -limit, limit));
}

// At 15 twips per pixel a height of 100 is 6.67 pixels, which becomes 7 pixels or 105 twips.
std::int64_t PixelRoundedHeight(std::int64_t height, std::int32_t twipsPerPixel) {
    const std::int32_t tpp = std::max(1, twipsPerPixel);
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(height) / tpp)) * tpp;
}

std::int32_t SurfaceHeight(std::int32_t height, std::int32_t zoom, std::int32_t twipsPerPixel, std::int32_t pad) {
    const std::int64_t scaled = ZoomedTwips(PixelRoundedHeight(height, twipsPerPixel), zoom, twipsPerPixel);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled + pad, 0, largestTwips(twipsPerPixel)));
}

// A hidden row takes no room and keeps its default top.
RowStack StackRows(const std::array<bool, kViewSections>& shown, const std::array<std::int32_t, kViewSections>& heights,
                   std::int32_t zoom, std::int32_t rulerSize, std::int32_t twipsPerPixel) {
    RowStack stack;
    std::int64_t t = rulerSize;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i]) continue;
        stack.top[i] = clampToInt32(t);
        t += ZoomedTwips(heights[i], zoom, twipsPerPixel) + kSectionHeaderHeight;
    }
    stack.end = clampToInt32(t);
    return stack;
}

// Both steps are at least 1, so a very short range can still be scrolled.
ScrollScale StepsFor(std::int32_t maximum, std::int32_t factor) {
    ScrollScale scale;
    scale.maximum = maximum;
    scale.factor = factor;
    scale.largeChange = std::max(1, halfEven(maximum / 10.0));
    scale.smallChange = std::max(1, halfEven(maximum / 50.0));
    return scale;
}

// The factor keeps the bar's range small: an overflow of 50000 gives factor 10 and maximum 5000,
// and the user of the bar multiplies its value by the factor again.
ScrollScale ScaleScroll(std::int64_t overflow) {
    std::int32_t factor = 100;
    if (overflow < 32767)
        factor = 1;
    else if (overflow < 327670)
        factor = 10;
    return StepsFor(clampToInt32(static_cast<std::int64_t>(std::nearbyint(static_cast<double>(overflow) / factor))),
                    factor);
}

}  // namespace rpt::designer
