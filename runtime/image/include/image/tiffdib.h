// TIFF pictures held in memory, decoded through libtiff into a 24-bit DIB.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "image/dib.h"

struct tiff;  // libtiff's TIFF

namespace rpt::image {

// A read-only stream over TIFF bytes in memory; every read and seek stays inside them.
struct TiffMemStream {
    const std::uint8_t* data;
    std::uint64_t size;
    std::uint64_t pos;
};

struct TiffCloser {
    void operator()(tiff* t) const;
};
using TiffHandle = std::unique_ptr<tiff, TiffCloser>;

// Opens TIFF bytes for reading through the memory stream, which must outlive the handle. Single
// allocations of the library are capped at kMaxDibBytes and its messages go to standard error.
// Null when the bytes are no TIFF libtiff can open.
TiffHandle tiffMemOpen(TiffMemStream& stream);

// Decodes the first image of the TIFF bytes (either byte order; grey, palette and RGB at 1 to
// 16 bits in strips directly, every other layout libtiff can render through its RGBA reader)
// into a 24-bit bottom-up DIB, blue-green-red, sized by drawnImageSize without centring.
// Always 0: a TIFF that cannot be opened or read leaves `out` without bits, and the outputs
// untouched, which the caller takes as failure.
int g_intfunTiffDataToDIB(std::span<const std::uint8_t> data, int zoom, int resolution, int imageDpi, int width,
                          int height, int stretch, int& outWidth, int& outHeight, Dib& out);

}  // namespace rpt::image
