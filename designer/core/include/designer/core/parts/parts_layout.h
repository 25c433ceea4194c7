// The geometry of the parts library's thumbnail grid and of one part drawn into its thumbnail, in
// twips. Roundings take the nearest integer, halves to even.
#pragma once

#include <cstdint>
#include <optional>

namespace rpt::designer::parts {

inline constexpr std::int32_t kGridMargin = 120;      // around and between thumbnails
inline constexpr std::int32_t kThumbnailFill = 80;    // a part fills 80 % of its thumbnail at most
inline constexpr std::int32_t kThumbnailMaxZoom = 100;

struct PartsGridInput {
    std::int32_t usableWidth = 0, usableHeight = 0;  // the client area, without the scroll bar
    std::int32_t thumbnailWidth = 0, thumbnailHeight = 0, captionHeight = 0;
    std::int32_t slotCount = 0;
};

struct PartsGrid {
    std::int32_t columns = 1, rows = 0, capacity = 0;
    std::int32_t horizontalPitch = 0, verticalPitch = 0;
    bool scrollVisible = false;
    std::int32_t scrollMaximum = 0;  // rows of slots that do not fit
    std::int32_t shown = 0;          // thumbnails to show at the top
};

// Columns (at least 1) and rows (maybe 0) that fit, and the scroll bar when the slots do not.
PartsGrid layOutPartsGrid(const PartsGridInput& in);
// Thumbnails to show at a scroll value: the slots from value × columns on, at most the capacity.
std::int32_t shownAtScroll(const PartsGrid& grid, std::int32_t slotCount, std::int32_t scrollValue);

// The zoom and the offsets that centre a part's box in a thumbnail; nullopt for a box without
// width or height (its thumbnail stays white).
struct ThumbnailPlacement {
    std::int32_t zoom = 100, offsetX = 0, offsetY = 0;
};
std::optional<ThumbnailPlacement> placeInThumbnail(std::int32_t thumbnailWidth, std::int32_t thumbnailHeight,
                                                   std::int32_t partWidth, std::int32_t partHeight);

}  // namespace rpt::designer::parts
