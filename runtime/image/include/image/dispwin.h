// From image bytes or an image file to what the device layer draws: a DIB, its destination
// rectangle on the page and the raster operation.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "image/dib.h"

namespace rpt::image {

enum class ImageFormat { Unknown, Bmp, Tiff, Png, Jpeg };

// Recognises the format by the first bytes: "BM"; a TIFF header ("II*\0", "MM\0*", or the
// BigTIFF forms); "PNG" at byte 1; "JFIF" at byte 6 or the JPEG start marker.
ImageFormat detectImageFormat(std::span<const std::uint8_t> data);

// What the drawing step hands to the PDF writer. x, y is the top-left corner in device units;
// a negative height means the first stored row is the picture's top row (so y is already moved
// down by the height), as the writer expects for such bitmaps.
struct ImageDraw {
    std::string name;  // identifies the picture for reuse within one document
    Dib dib;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::uint32_t rasterOp = SRCCOPY;
};

// Decodes the bytes and places the picture in the box (x, y, width, height in device units).
// imageDpi above 0 sizes the picture from its pixel count; otherwise stretch 1 fills the box and
// any other value fits it with its proportions (a BMP centred on the shortened side).
// 0 with `out` filled; -1 for an unknown format, a BMP that cannot be drawn or a TIFF that cannot
// be decoded; -3 for a PNG or JPEG that cannot be decoded.
int prepareImageData(std::span<const std::uint8_t> data, const std::string& name, int zoom, int resolution,
                     int imageDpi, int x, int y, int width, int height, std::uint32_t rasterOp, int stretch,
                     ImageDraw& out);

// The same for a file (UTF-8 path), named by its path: -1 when it cannot be opened or read, is
// empty or larger than kMaxImageFileBytes.
int prepareImageFile(const std::string& path, int zoom, int resolution, int imageDpi, int x, int y, int width,
                     int height, std::uint32_t rasterOp, int stretch, ImageDraw& out);

}  // namespace rpt::image
