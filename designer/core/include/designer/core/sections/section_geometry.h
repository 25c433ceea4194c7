// Where the rows of the section view stand. A row is a drag strip, a title, the section's surface
// and a splitter under it; shown rows follow each other in index order and hidden ones take no
// room. Everything here is in twips and depends only on its arguments.
#pragma once

#include <array>
#include <cstdint>

namespace rpt::designer {

inline constexpr std::int32_t kViewSections = 20;  // view indexes 0..19
inline constexpr std::int32_t kSectionRulerSize = 276;
inline constexpr std::int32_t kSectionStripHeight = 90;
inline constexpr std::int32_t kSectionTitleHeight = 255;
inline constexpr std::int32_t kSectionHeaderHeight = kSectionStripHeight + kSectionTitleHeight;  // 345
inline constexpr std::int32_t kSplitterHeight = 90;
// Room below the last row, beside the header of a further one.
inline constexpr std::int32_t kBaseSlack = 1500;
// The frame's border allowance the layout keeps free at the right and the bottom.
inline constexpr std::int32_t kFrameAllowance = 60;
inline constexpr std::int32_t kDefaultSectionHeight = 2880;
// The largest widget side the toolkit takes, in pixels.
inline constexpr std::int32_t kLargestWidgetPixels = 16777215;

// Colours as the toolkit's colour values: red in the low byte.
constexpr std::uint32_t rgbColor(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }
inline constexpr std::uint32_t kCurrentTitleColor = rgbColor(192, 192, 255);
inline constexpr std::uint32_t kOtherTitleColor = rgbColor(192, 192, 192);
inline constexpr std::uint32_t kResetTitleColor = rgbColor(224, 224, 224);

// z x value / 100, half to even, computed in 64 bits and held to the largest widget side.
std::int32_t ZoomedTwips(std::int64_t value, std::int32_t zoom, std::int32_t twipsPerPixel);
// A height rounded to whole screen pixels: height / tpp rounded, times tpp.
std::int64_t PixelRoundedHeight(std::int64_t height, std::int32_t twipsPerPixel);
// The height of a section's surface: P x z / 100 + pad, P the pixel-rounded height.
std::int32_t SurfaceHeight(std::int32_t height, std::int32_t zoom, std::int32_t twipsPerPixel, std::int32_t pad);

// The row tops of the shown sections (T of each; 0 for hidden ones) and the end of the last row.
struct RowStack {
    std::array<std::int32_t, kViewSections> top{};
    std::int32_t end = 0;
};
RowStack StackRows(const std::array<bool, kViewSections>& shown, const std::array<std::int32_t, kViewSections>& heights,
                   std::int32_t zoom, std::int32_t rulerSize, std::int32_t twipsPerPixel);

// The vertical scroll bar over an overflow V: the maximum and the factor one step stands for.
struct ScrollScale {
    std::int32_t maximum = 0;
    std::int32_t factor = 1;
    std::int32_t largeChange = 1, smallChange = 1;
};
ScrollScale ScaleScroll(std::int64_t overflow);
// The large and small changes of a bar with that maximum: a tenth and a fiftieth, at least 1.
ScrollScale StepsFor(std::int32_t maximum, std::int32_t factor);

}  // namespace rpt::designer
