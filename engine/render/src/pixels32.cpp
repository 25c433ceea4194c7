// Conversions between 24-bit rows and 32-bit pixels.
#include "engine/render/pixels32.h"

#include <new>

namespace rpt::engine::render {

namespace {

// Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
std::size_t rowBytes24(int width) { return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4; }

// Dividing avoids the overflow that perRow * height could cause. With 50 elements and 16 per row,
// 3 rows fit and 4 don't.
bool holds(std::size_t have, std::size_t perRow, int height) {
    return perRow > 0 && height > 0 && have / perRow >= static_cast<std::size_t>(height);
}

}  // namespace

// Each pixel is stored blue, green, red and becomes opaque: bytes 10, 20, 30 in hex give
// 0xFF302010. Row order is kept.
bool toPixels32(std::span<const std::uint8_t> bits, int width, int height, std::span<std::uint32_t> out) {
    if (width <= 0 || height <= 0) return false;
    const std::size_t row = rowBytes24(width), w = static_cast<std::size_t>(width);
    if (!holds(bits.size(), row, height) || !holds(out.size(), w, height)) return false;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::uint8_t* from = bits.data() + y * row;
        std::uint32_t* to = out.data() + y * w;
        for (std::size_t x = 0; x < w; ++x, from += 3)
            to[x] = 0xFF000000u | std::uint32_t{from[2]} << 16 | std::uint32_t{from[1]} << 8 | from[0];
    }
    return true;
}

// A bad size or too few pixels returns false before out is touched.
bool toPixels24(std::span<const std::uint32_t> pixels, int width, int height, std::vector<std::uint8_t>& out) {
    if (width <= 0 || height <= 0) return false;
    const std::size_t row = rowBytes24(width), w = static_cast<std::size_t>(width);
    if (!holds(pixels.size(), w, height)) return false;
    try {
        // The zero fill gives the padding bytes a defined value.
        out.assign(row * static_cast<std::size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
        toRow24(pixels.data() + y * w, width, out.data() + y * row);
    return true;
}

}  // namespace rpt::engine::render
