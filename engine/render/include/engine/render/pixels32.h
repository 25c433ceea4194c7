// Pictures as 32-bit pixels 0xFFRRGGBB, rows top-down of `width` values without padding (the
// layout of a raster surface), and their conversion from and to the 24-bit blue-green-red rows,
// padded to 4 bytes, that the effect renderers work in.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace rpt::engine::render {

inline constexpr std::uint32_t kWhite32 = 0xFFFFFFFFu;

// One row of `width` 32-bit pixels as blue-green-red bytes at `to`.
inline void toRow24(const std::uint32_t* from, int width, std::uint8_t* to) {
    for (int x = 0; x < width; ++x, to += 3) {
        to[0] = static_cast<std::uint8_t>(from[x]);
        to[1] = static_cast<std::uint8_t>(from[x] >> 8);
        to[2] = static_cast<std::uint8_t>(from[x] >> 16);
    }
}

// Fills `out` (at least width x height values) from 24-bit rows; false when either is short.
bool toPixels32(std::span<const std::uint8_t> bits, int width, int height, std::span<std::uint32_t> out);
// The 24-bit rows of a 32-bit picture into `out`; false when the pixels are short or memory is.
bool toPixels24(std::span<const std::uint32_t> pixels, int width, int height, std::vector<std::uint8_t>& out);

}  // namespace rpt::engine::render
