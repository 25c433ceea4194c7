// Packed device-independent bitmaps as the fills and effects build them: a 40-byte information
// header, an optional colour table (blue, green, red, reserved per entry), then the rows, each padded
// to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytes.h"

namespace rpt::engine::render {

inline constexpr int kDibHeaderBytes = 40;
inline constexpr int kDibFileHeaderBytes = 14;
inline constexpr rpt::i32 kDibPixelsPerMetre = 3870;  // about 98 dpi

// Bytes in one row of `width` pixels at `bitsPerPixel`, padded to 4 bytes.
inline std::int64_t dibStride(std::int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// Writes the information header at `at`; a negative height marks rows stored top row first.
inline void writeDibHeader(std::uint8_t* at, rpt::i32 width, rpt::i32 height, int bitsPerPixel, rpt::i32 colours) {
    const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
    rpt::storeLE<rpt::i32>(at, kDibHeaderBytes);
    rpt::storeLE<rpt::i32>(at + 4, width);
    rpt::storeLE<rpt::i32>(at + 8, height);
    rpt::storeLE<rpt::i16>(at + 12, 1);
    rpt::storeLE<rpt::i16>(at + 14, static_cast<rpt::i16>(bitsPerPixel));
    rpt::storeLE<rpt::i32>(at + 16, 0);  // no compression
    rpt::storeLE<rpt::i32>(at + 20, static_cast<rpt::i32>(dibStride(width, bitsPerPixel) * rows));
    rpt::storeLE<rpt::i32>(at + 24, kDibPixelsPerMetre);
    rpt::storeLE<rpt::i32>(at + 28, kDibPixelsPerMetre);
    rpt::storeLE<rpt::i32>(at + 32, colours);
    rpt::storeLE<rpt::i32>(at + 36, 0);
}

}  // namespace rpt::engine::render
