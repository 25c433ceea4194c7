/*
 * Reads packed bitmaps out of raw bytes and resizes images by stretch mode. Every entry point that
 * takes bitmap bytes first has layoutOf check the header and turn it into offsets, and the pixel
 * loops then index by those offsets with no further bounds checks. For a large stretch, a caller
 * can ask sourceRowsFor which source rows a target part needs, decode just those with
 * decodeDibRows, and pass them to stretchImagePart with their starting row. That works only while
 * sourceRowsFor and stretchImagePart use the same row arithmetic. No state is kept between calls.
 */
#include "gdi_dib.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi.h"

namespace rpt::platform::gdi::detail {
namespace {

constexpr int kMaxSide = 32767;
// Counted at four bytes per decoded pixel whatever the stored depth, so 8192 x 8192 just fits.
constexpr std::int64_t kMaxPixelBytes = std::int64_t{256} << 20;
constexpr std::uint32_t kHeaderSize = 40;

// The top byte is widened to unsigned before its shift, since a value of 128 or more shifted by 24
// does not fit a signed int.
std::uint32_t u32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

namespace {

// Where the parts of a packed DIB lie, checked against its bytes.
struct Layout {
    int width = 0, height = 0, bits = 0;
    bool topDown = false;
    // Offsets are in bytes from the start of the DIB; tableEntries stays 0 for depths above 8
    // bits.
    std::uint64_t tableEntries = 0, tableOffset = 0, rowsOffset = 0, rowBytes = 0;
};

std::optional<Layout> layoutOf(std::span<const std::uint8_t> dib) {
    if (dib.size() < kHeaderSize) return std::nullopt;
    const std::uint32_t headerSize = u32(dib.data());
    if (headerSize < kHeaderSize || headerSize > dib.size()) return std::nullopt;
    const auto width = static_cast<std::int32_t>(u32(dib.data() + 4));
    const auto rawHeight = static_cast<std::int32_t>(u32(dib.data() + 8));
    const int bits = u16(dib.data() + 14);
    const std::uint32_t compression = u32(dib.data() + 16);
    const std::uint32_t colorsUsed = u32(dib.data() + 32);
    if (compression != 0) return std::nullopt;  // uncompressed rows only
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    // This value has no positive counterpart in 32 bits, so the negation below would overflow.
    if (rawHeight == INT32_MIN) return std::nullopt;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    if (std::int64_t{width} * height * 4 > kMaxPixelBytes) return std::nullopt;

    Layout l;
    l.width = width, l.height = height, l.bits = bits, l.topDown = topDown;
    // A zero count means the full table for the depth, for example 16 entries at 4 bits.
    if (bits <= 8) l.tableEntries = colorsUsed == 0 ? (1u << bits) : colorsUsed;
    if (l.tableEntries > 256) return std::nullopt;
    l.tableOffset = headerSize;
    l.rowsOffset = l.tableOffset + l.tableEntries * 4;
    // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which round up to
    // 128, or 16 bytes.
    l.rowBytes = ((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits) + 31) / 32) * 4;
    // The side limits above keep this product far from overflowing 64 bits. The last row must be
    // present with its padding too.
    if (l.rowsOffset + l.rowBytes * static_cast<std::uint64_t>(height) > dib.size()) return std::nullopt;
    return l;
}

}  // namespace

std::optional<QSize> dibSize(std::span<const std::uint8_t> dib) {
    const auto l = layoutOf(dib);
    if (!l) return std::nullopt;
    return QSize(l->width, l->height);
}

std::optional<QImage> decodeDib(std::span<const std::uint8_t> dib) { return decodeDibRows(dib, 0, kMaxSide); }

std::optional<QImage> decodeDibRows(std::span<const std::uint8_t> dib, int first, int count) {
    const auto l = layoutOf(dib);
    if (!l) return std::nullopt;
    // The start is clamped first because the count's limit depends on it. At least one row always
    // results: a start past the end gives the last row, and a count of 0 gives one row.
    first = std::clamp(first, 0, l->height - 1);
    count = std::clamp(count, 1, l->height - first);
    const int width = l->width, height = l->height, bits = l->bits;
    const bool topDown = l->topDown;
    const std::uint64_t tableEntries = l->tableEntries, tableOffset = l->tableOffset;
    const std::uint64_t rowsOffset = l->rowsOffset, rowBytes = l->rowBytes;

    QImage out(width, count, QImage::Format_RGB32);
    if (out.isNull()) return std::nullopt;
    const std::uint8_t* table = dib.data() + tableOffset;
    const auto paletteColor = [&](unsigned index) -> QRgb {
        // Without this test a short table would let the lookup run on into the pixel rows.
        if (index >= tableEntries) return 0xFF000000;  // an index past the table: black
        const std::uint8_t* e = table + 4 * index;
        return qRgb(e[2], e[1], e[0]);
    };
    // One loop per depth, so that the common deep rows convert without a branch per pixel.
    for (int y = first; y < first + count; ++y) {
        // Bottom-up files store the last picture row first, so in a picture of 10 rows, row 0 is
        // read from stored row 9.
        const std::uint8_t* row = dib.data() + rowsOffset + rowBytes * static_cast<std::uint64_t>(topDown ? y : height - 1 - y);
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y - first));
        switch (bits) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                for (int x = 0; x < width; ++x) dst[x] = paletteColor((row[x >> 3] >> (7 - (x & 7))) & 1);
                break;
            case 4:
                for (int x = 0; x < width; ++x) dst[x] = paletteColor((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
                break;
            case 8:
                for (int x = 0; x < width; ++x) dst[x] = paletteColor(row[x]);
                break;
            case 16:
                for (int x = 0; x < width; ++x) {
                    const unsigned v = u16(row + 2 * x);  // 5-5-5
                    // Repeating the top bits at the bottom spreads 0..31 over the full 0..255: 31
                    // gives 255 and 16 gives 132.
                    const auto five = [](unsigned c) { return static_cast<int>((c << 3) | (c >> 2)); };
                    dst[x] = qRgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
                }
                break;
            case 24:
                for (int x = 0; x < width; ++x, row += 3)
                    dst[x] = 0xFF000000u | static_cast<QRgb>(row[2]) << 16 | static_cast<QRgb>(row[1]) << 8 | row[0];
                break;
            default:
                for (int x = 0; x < width; ++x, row += 4)
                    dst[x] = 0xFF000000u | static_cast<QRgb>(row[2]) << 16 | static_cast<QRgb>(row[1]) << 8 | row[0];
                break;
        }
    }
    return out;
}

QImage stretchImage(const QImage& source, int width, int height, int mode) {
    return stretchImagePart(source, width, height, mode, QRect(0, 0, width, height));
}

// Must stay in step with y0 and y1 in stretchImagePart, or that function would read rows the
// caller never decoded. The part is not clipped here, so it has to lie within the target's rows
// already. Shrinking 10 rows to 4 with part rows 1..2 gives first = 2 and end = 33 / 4 = 8, so the
// result is {2, 6}.
SourceRows sourceRowsFor(int sourceHeight, int height, const QRect& part) {
    if (part.isEmpty() || sourceHeight < 1 || height < 1) return {0, 0};
    const int first = static_cast<int>(std::int64_t{part.top()} * sourceHeight / height);
    const int y = part.bottom();
    const int y0 = static_cast<int>(std::int64_t{y} * sourceHeight / height);
    const int end = height >= sourceHeight
                        ? y0 + 1
                        : std::max(y0 + 1, static_cast<int>((std::int64_t{y + 1} * sourceHeight + height - 1) / height));
    return {first, std::min(end, sourceHeight) - first};
}

QImage stretchImagePart(const QImage& source, int width, int height, int mode, const QRect& wanted, int sourceHeight,
                        int sourceTop) {
    // The scale follows the whole picture's height even when only some rows are held. Columns have
    // no such offset, so the source must always be full width.
    const int sw = source.width(), sh = sourceHeight > 0 ? sourceHeight : source.height();
    const QRect part = wanted.intersected(QRect(0, 0, width, height));
    if (part.isEmpty()) return QImage();
    // Every target pixel is one source pixel: the picture as it is.
    if (width == sw && height == sh) {
        // The part is in whole-picture coordinates, while the source's own row 0 is picture row
        // sourceTop.
        const QRect rows = part.translated(0, -sourceTop);
        const QImage piece = rows == source.rect() ? source : source.copy(rows);
        return piece.convertToFormat(QImage::Format_RGB32);
    }
    // The loops below read scan lines as QRgb, which needs a 32-bit format.
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    QImage out(part.width(), part.height(), QImage::Format_RGB32);
    if (out.isNull() || rgb.isNull()) return out;
    const bool combine = mode != kColorOnColor;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        // The source rows this target row covers: at least one.
        const int y0 = static_cast<int>(std::int64_t{y} * sh / height);
        // The end is rounded up, so a source row that straddles two target rows counts in both:
        // going from 10 rows to 4, target row 0 covers rows 0..2 and row 1 covers rows 2..4.
        const int y1 = height >= sh ? y0 + 1 : std::max(y0 + 1, static_cast<int>((std::int64_t{y + 1} * sh + height - 1) / height));
        const auto* nearest = reinterpret_cast<const QRgb*>(rgb.constScanLine(y0 - sourceTop));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y - part.top()));
        for (int x = part.left(); x <= part.right(); ++x) {
            const int x0 = static_cast<int>(std::int64_t{x} * sw / width);
            // Each axis decides for itself, so a stretch may widen and flatten at once. Growing 2
            // columns to 5 picks columns 0, 0, 0, 1, 1.
            const int x1 = width >= sw ? x0 + 1 : std::max(x0 + 1, static_cast<int>((std::int64_t{x + 1} * sw + width - 1) / width));
            QRgb& to = dst[x - part.left()];
            if (!combine || (x1 - x0 == 1 && y1 - y0 == 1)) {
                to = nearest[x0] | 0xFF000000u;
                continue;
            }
            std::uint64_t sum[3] = {};
            // Each start value leaves its operation unchanged, apart from the alpha bits that
            // orAll keeps set.
            QRgb andAll = 0xFFFFFFFF, orAll = 0xFF000000;
            for (int sy = y0; sy < y1; ++sy) {
                const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(sy - sourceTop));
                for (int sx = x0; sx < x1; ++sx) {
                    sum[0] += qRed(src[sx]);
                    sum[1] += qGreen(src[sx]);
                    sum[2] += qBlue(src[sx]);
                    andAll &= src[sx];
                    orAll |= src[sx];
                }
            }
            // Adding half of n before dividing rounds to nearest: a sum of 3 over 4 pixels gives
            // 1, not 0.
            const std::uint64_t n = static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
            // The AND and OR work on bits, not brightness, so 0xF0 and 0x3C combine to 0x30, a
            // value neither pixel had. A mode other than the three named constants is averaged.
            if (mode == kBlackOnWhite) to = andAll | 0xFF000000;
            else if (mode == kWhiteOnBlack) to = orAll;
            else to = qRgb(static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n), static_cast<int>((sum[2] + n / 2) / n));
        }
    }
    return out;
}

}  // namespace rpt::platform::gdi::detail
