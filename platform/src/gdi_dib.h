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
// Only the rows first .. first + count - 1 of that picture (counted from its top), cut to the
// picture; what is refused is as decodeDib refuses it.
std::optional<QImage> decodeDibRows(std::span<const std::uint8_t> dib, int first, int count);
// The picture's size, as decodeDib would give it; nullopt where it refuses.
std::optional<QSize> dibSize(std::span<const std::uint8_t> dib);

// The picture resized to width x height by the stretch mode (kHalftone: area average;
// kBlackOnWhite: AND of the pixels each target pixel covers; kWhiteOnBlack: OR; kColorOnColor:
// nearest pixel). Growing is by the nearest pixel in every mode.
QImage stretchImage(const QImage& source, int width, int height, int mode);
// The part of that resized picture inside `part` (clipped to 0, 0, width, height), each pixel as
// the whole stretch gives it: work and memory follow the part, not the whole size. The source may
// be only rows sourceTop.. of a picture sourceHeight rows high (the rows sourceRowsFor names).
QImage stretchImagePart(const QImage& source, int width, int height, int mode, const QRect& part,
                        int sourceHeight = -1, int sourceTop = 0);
// The source rows (first, count) that the part's rows of a stretch to `height` rows read.
struct SourceRows {
    int first = 0, count = 0;
};
SourceRows sourceRowsFor(int sourceHeight, int height, const QRect& part);

}  // namespace rpt::platform::gdi::detail
