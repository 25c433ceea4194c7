/*
 * Computes how many part thumbnails fit in the window, how far the grid scrolls, and at what zoom
 * and offset a part is drawn in its thumbnail. The scroll value counts rows, and shownAtScroll
 * must be given the grid that layOutPartsGrid made for the same slot count.
 */
#include "designer/core/parts/parts_layout.h"

#include <algorithm>
#include <cmath>

namespace rpt::designer::parts {

namespace {
// Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
std::int32_t roundEven(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }
}  // namespace

PartsGrid layOutPartsGrid(const PartsGridInput& in) {
    PartsGrid g;
    g.horizontalPitch = in.thumbnailWidth + kGridMargin;
    g.verticalPitch = in.thumbnailHeight + in.captionHeight + kGridMargin;
    // At least one column is kept, which also keeps the division for the scroll maximum valid;
    // rows may be zero.
    g.columns = std::max(g.horizontalPitch > 0 ? in.usableWidth / g.horizontalPitch : 1, 1);
    g.rows = std::max(g.verticalPitch > 0 ? in.usableHeight / g.verticalPitch : 0, 0);
    g.capacity = g.columns * g.rows;
    const std::int32_t n = std::max(in.slotCount, 0);
    if (n > g.capacity) {
        g.scrollVisible = true;
        // Rows needed, rounded up, less the rows in view. Ten slots in 3 columns and 2 rows need 4
        // rows, so the maximum is 2.
        g.scrollMaximum = (n + g.columns - 1) / g.columns - g.rows;
        g.shown = g.capacity;
    } else {
        g.shown = n;
    }
    return g;
}

std::int32_t shownAtScroll(const PartsGrid& grid, std::int32_t slotCount, std::int32_t scrollValue) {
    // In that grid, scroll value 2 skips 6 slots and leaves 4 to show.
    const std::int32_t top = scrollValue * grid.columns;
    return std::clamp(slotCount - top, 0, grid.capacity);
}

std::optional<ThumbnailPlacement> placeInThumbnail(std::int32_t thumbnailWidth, std::int32_t thumbnailHeight,
                                                   std::int32_t partWidth, std::int32_t partHeight) {
    if (partWidth <= 0 || partHeight <= 0) return std::nullopt;
    const std::int32_t zx = roundEven(static_cast<double>(thumbnailWidth) * kThumbnailFill / partWidth);
    const std::int32_t zy = roundEven(static_cast<double>(thumbnailHeight) * kThumbnailFill / partHeight);
    ThumbnailPlacement p;
    // The tighter side decides, so the part keeps its proportions.
    p.zoom = std::min({zx, zy, kThumbnailMaxZoom});
    if (p.zoom <= 0) return std::nullopt;  // too large to show at any zoom
    // Zoom is in percent. A part 120 wide at zoom 50 takes 60, and in a thumbnail of 100 it starts
    // at 20.
    p.offsetX = roundEven((thumbnailWidth - static_cast<double>(std::int64_t{partWidth} * p.zoom) / 100.0) / 2.0);
    p.offsetY = roundEven((thumbnailHeight - static_cast<double>(std::int64_t{partHeight} * p.zoom) / 100.0) / 2.0);
    return p;
}

}  // namespace rpt::designer::parts
