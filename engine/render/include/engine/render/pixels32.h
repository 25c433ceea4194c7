// Pictures as 32-bit pixels 0xFFRRGGBB, rows top-down of `width` values without padding (the
// layout of a raster surface), and their conversion from and to the 24-bit blue-green-red rows,
// padded to 4 bytes, that the effect renderers work in.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace rpt::engine::render {

inline constexpr std::uint32_t kWhite32 = 0xFFFFFFFFu;

// Fills `out` (at least width x height values) from 24-bit rows; false when either is short.
bool toPixels32(std::span<const std::uint8_t> bits, int width, int height, std::span<std::uint32_t> out);
// The 24-bit rows of a 32-bit picture into `out`; false when the pixels are short or memory is.
bool toPixels24(std::span<const std::uint32_t> pixels, int width, int height, std::vector<std::uint8_t>& out);

}  // namespace rpt::engine::render
