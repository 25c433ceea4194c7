// Packed device-independent bitmaps (header, colour table, rows) read into images, and the
// shrinking rules of the stretch modes.
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>

namespace rpt::platform::gdi::detail {

// The picture of a packed DIB as RGB32, top-down; nullopt when the header, bit count, colour table
// or rows do not fit the bytes given or the picture passes the size limits.
std::optional<QImage> decodeDib(std::span<const std::uint8_t> dib);

// The picture resized to width x height by the stretch mode (kHalftone: area average;
// kBlackOnWhite: AND of the pixels each target pixel covers; kWhiteOnBlack: OR; kColorOnColor:
// nearest pixel). Growing is by the nearest pixel in every mode.
QImage stretchImage(const QImage& source, int width, int height, int mode);
// The part of that resized picture inside `part` (clipped to 0, 0, width, height), each pixel as
// the whole stretch gives it: work and memory follow the part, not the whole size.
QImage stretchImagePart(const QImage& source, int width, int height, int mode, const QRect& part);

}  // namespace rpt::platform::gdi::detail
