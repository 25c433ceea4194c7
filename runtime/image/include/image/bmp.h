// Windows BMP files read into a DIB.
#pragma once

#include <cstdint>
#include <span>

#include "image/dib.h"

namespace rpt::image {

// Reads a BMP file held in memory: the information header, the palette of 1-, 4- and 8-bit
// pictures and the pixel bits from the pixel offset up to the file size the header names.
// 0 on success; -1 when the data are no drawable BMP (bad header or span, unsupported bit count
// or compression, rows shorter than the picture, size beyond the bounds).
int readBmpDib(std::span<const std::uint8_t> data, Dib& out);

}  // namespace rpt::image
