// TIFF pictures held in memory, decoded through libtiff into a 24-bit DIB.
#pragma once

#include <cstdint>
#include <span>

#include "image/dib.h"

namespace rpt::image {

// Decodes the first image of the TIFF bytes (either byte order; grey, palette and RGB at 1 to
// 16 bits in strips directly, every other layout libtiff can render through its RGBA reader)
// into a 24-bit bottom-up DIB, blue-green-red, sized by drawnImageSize without centring.
// Always 0: a TIFF that cannot be opened or read leaves `out` without bits, and the outputs
// untouched, which the caller takes as failure.
int g_intfunTiffDataToDIB(std::span<const std::uint8_t> data, int zoom, int resolution, int imageDpi, int width,
                          int height, int stretch, int& outWidth, int& outHeight, Dib& out);

}  // namespace rpt::image
