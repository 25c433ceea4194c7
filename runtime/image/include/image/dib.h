// The device-independent bitmap in memory: the one form in which every raster picture reaches
// the PDF writer. Layouts follow the Windows DIB format byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace rpt::image {

struct tagRGBQUAD {
    std::uint8_t rgbBlue;
    std::uint8_t rgbGreen;
    std::uint8_t rgbRed;
    std::uint8_t rgbReserved;
};
static_assert(sizeof(tagRGBQUAD) == 4);

// The 40-byte information header. Positive height: rows stored bottom-up; negative: top-down.
struct BitmapInfoHeader {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;
inline constexpr std::uint32_t kBiRle4 = 2;
inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::size_t kBmpInfoHeaderSize = 40;
inline constexpr int kMaxPaletteEntries = 256;

// Raster operations of a picture: SRCAND makes pure white transparent, anything else is opaque.
inline constexpr std::uint32_t SRCAND = 0x8800C6;
inline constexpr std::uint32_t SRCCOPY = 0xCC0020;

// Header with room for a full palette, as it sits in a packed DIB.
struct BitmapInfo {
    BitmapInfoHeader bmiHeader;
    tagRGBQUAD bmiColors[kMaxPaletteEntries];
};

// A decoded picture: header, palette and pixel rows (each padded to 4 bytes unless compressed).
struct Dib {
    BitmapInfo info{};
    std::vector<std::uint8_t> bits;

    const BitmapInfoHeader& header() const { return info.bmiHeader; }
    const tagRGBQUAD* palette() const { return info.bmiColors; }
};

// Bounds on what a picture may cost; outside input beyond them is refused before allocating.
inline constexpr std::int64_t kMaxImageDimension = 1 << 16;
inline constexpr std::size_t kMaxDibBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxImageFileBytes = std::size_t{256} << 20;

// Bytes of one stored row of `width` pixels at `bitsPerPixel`, padded to a multiple of 4;
// nullopt when the width is not positive or the row would pass the bitmap bound.
std::optional<std::size_t> dibRowStride(std::int64_t width, int bitsPerPixel);

// Row stride times row count, nullopt when either is out of range or the product passes
// kMaxDibBytes.
std::optional<std::size_t> dibImageBytes(std::int64_t width, std::int64_t height, int bitsPerPixel);

// Whether the PDF writer takes this combination of bit count and compression.
bool dibIsDrawable(const BitmapInfoHeader& h);

// Expands any drawable DIB (1, 4, 8 bits with palette, RLE8, RLE4, 24 or 32 bits) to 24 bits per
// pixel, blue-green-red, rows padded to 4 bytes, in the source's row order (the sign of the
// height is kept). RLE pixels the stream never sets stay black. nullopt for an undrawable or
// inconsistent bitmap (uncompressed rows shorter than the header says).
std::optional<Dib> expandDibTo24(const Dib& src);

}  // namespace rpt::image
