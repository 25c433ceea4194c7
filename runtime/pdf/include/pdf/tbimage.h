// Device-independent bitmaps to image samples for the PDF writer: the readers of the pixel
// formats the writer takes (1, 4, 8, 24 and 32 bits uncompressed, RLE8 and RLE4). The bitmap is
// outside input: every read is checked against the byte count the caller gives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/dib.h"

namespace rpt::pdf {

using image::BitmapInfoHeader;
using image::tagRGBQUAD;

// Largest sample buffer the writer makes for one picture.
inline constexpr std::size_t kMaxImageSampleBytes = std::size_t{256} << 20;

// Bytes of the sample buffer for this header: width × |height| × 3 (1-bit pictures use the first
// third). 0 when the format is not taken, a side is not positive or passes
// image::kMaxImageDimension, or the buffer would pass kMaxImageSampleBytes.
std::size_t dibSampleCapacity(const BitmapInfoHeader& header);

// Palette entries a bitmap may index: biClrUsed, or 2^bits when it is 0; 0 above 8 bits.
// -1 when biClrUsed is larger than any palette (256).
int dibPaletteEntries(const BitmapInfoHeader& header);

// Converts the pixels into samples, picture's bottom row first, rows unpadded: one grey byte (0 or
// 255) per pixel for 1 bit, red, green, blue for the others. `samples` holds `capacity` zeroed
// bytes, at least dibSampleCapacity(header). `palette` holds dibPaletteEntries(header) entries
// (it is not read above 8 bits); an index past them gives black. Returns the sample bytes the
// picture fills, 0 when the bitmap is not taken: an unknown format, too few bytes for its rows, a
// missing palette, or an RLE stream that sets no pixel. RLE pixels never set stay black.
std::size_t m_intfunReadDib(const std::uint8_t* bits, std::size_t bitsLength, std::uint8_t* samples,
                            std::size_t capacity, const tagRGBQUAD* palette, const BitmapInfoHeader& header);
std::size_t m_intfunReadRGB(const std::uint8_t* bits, std::size_t bitsLength, std::uint8_t* samples,
                            std::size_t capacity, const tagRGBQUAD* palette, const BitmapInfoHeader& header);
std::size_t m_intfunReadRLE8(const std::uint8_t* bits, std::size_t bitsLength, std::uint8_t* samples,
                             std::size_t capacity, const tagRGBQUAD* palette, const BitmapInfoHeader& header);
std::size_t m_intfunReadRLE4(const std::uint8_t* bits, std::size_t bitsLength, std::uint8_t* samples,
                             std::size_t capacity, const tagRGBQUAD* palette, const BitmapInfoHeader& header);

// |value| as a 64-bit number, defined for INT32_MIN too.
std::int64_t m_intfunAbs(std::int32_t value);

}  // namespace rpt::pdf
