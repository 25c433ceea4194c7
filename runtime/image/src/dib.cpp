/*
 * Works out the stored size of bitmaps within fixed bounds, decides which pairs of bit count and
 * compression can be drawn, and unpacks such bitmaps to 24 bits per pixel. The expansion checks
 * the header and the output size before it allocates, then sends its pixels through one writer
 * that drops positions outside the picture. Compressed pixels reach that writer from the RLE walk,
 * uncompressed ones from a loop over the rows.
 */
#include <cstdlib>
#include <cstring>

#include "image/dib.h"
#include "image/dib_rle.h"

namespace rpt::image {

std::optional<std::size_t> dibRowStride(std::int64_t width, int bitsPerPixel) {
    if (width <= 0 || width > kMaxImageDimension || bitsPerPixel <= 0 || bitsPerPixel > 32)
        return std::nullopt;
    // Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31)
    // / 32 = 4 words, so 16 bytes.
    const std::int64_t stride = (width * bitsPerPixel + 31) / 32 * 4;
    return static_cast<std::size_t>(stride);
}

std::optional<std::size_t> dibImageBytes(std::int64_t width, std::int64_t height, int bitsPerPixel) {
    auto stride = dibRowStride(width, bitsPerPixel);
    if (!stride || height <= 0 || height > kMaxImageDimension) return std::nullopt;
    // Both factors are below 2^19, so the product cannot wrap.
    const std::size_t total = *stride * static_cast<std::size_t>(height);
    // The dimension bounds alone do not suffice: 65536 x 65536 pixels at 1 bit pass them but take
    // 8192 x 65536 bytes, which is 512 MiB.
    if (total > kMaxDibBytes) return std::nullopt;
    return total;
}

bool dibIsDrawable(const BitmapInfoHeader& h) {
    switch (h.biCompression) {
        case kBiRgb:
            return h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 24 ||
                   h.biBitCount == 32;
        case kBiRle8: return h.biBitCount == 8;
        case kBiRle4: return h.biBitCount == 4;
        default: return false;
    }
}

namespace {

// Writes palette colours into a 24-bit target; pixels outside the picture are dropped.
class Bgr24Writer {
public:
    Bgr24Writer(Dib& out, std::size_t stride, std::int64_t width, std::int64_t rows, const tagRGBQUAD* palette)
        : out_(out), stride_(stride), width_(width), rows_(rows), palette_(palette) {}

    void putIndex(std::int64_t col, std::int64_t row, unsigned index) {
        const tagRGBQUAD& c = palette_[index & 0xFF];
        put(col, row, c.rgbBlue, c.rgbGreen, c.rgbRed);
    }
    void put(std::int64_t col, std::int64_t row, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
        // RLE runs and deltas can move past the right edge; without this test they would write
        // into the next row or beyond the buffer.
        if (col < 0 || col >= width_ || row < 0 || row >= rows_) return;
        std::uint8_t* p = out_.bits.data() + static_cast<std::size_t>(row) * stride_ + col * 3;
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }

private:
    Dib& out_;
    std::size_t stride_;
    std::int64_t width_;
    std::int64_t rows_;
    const tagRGBQUAD* palette_;
};

}  // namespace

std::optional<Dib> expandDibTo24(const Dib& src) {
    const BitmapInfoHeader& h = src.header();
    if (!dibIsDrawable(h)) return std::nullopt;
    const std::int64_t width = h.biWidth;
    // Widened first because the lowest 32-bit height has no positive 32-bit counterpart;
    // dibImageBytes then refuses it as too tall.
    const std::int64_t rows = std::llabs(static_cast<long long>(h.biHeight));
    auto outBytes = dibImageBytes(width, rows, 24);
    auto outStride = dibRowStride(width, 24);
    if (!outBytes || !outStride) return std::nullopt;

    Dib out;
    out.info.bmiHeader = BitmapInfoHeader{40, h.biWidth, h.biHeight, 1, 24, kBiRgb,
                                          static_cast<std::uint32_t>(*outBytes), h.biXPelsPerMeter,
                                          h.biYPelsPerMeter, 0, 0};
    out.bits.assign(*outBytes, 0);
    Bgr24Writer writer(out, *outStride, width, rows, src.palette());

    // The picture size does not fix the length of a compressed stream, so it is not measured here;
    // the walk stops where the bits end.
    if (h.biCompression != kBiRgb) {
        walkDibRle(src.bits.data(), src.bits.size(), h.biCompression == kBiRle4, rows,
                   [&](std::int64_t col, std::int64_t row, unsigned index) { writer.putIndex(col, row, index); });
        return out;
    }
    const int bpp = h.biBitCount;
    auto inBytes = dibImageBytes(width, rows, bpp);
    auto inStride = dibRowStride(width, bpp);
    if (!inBytes || !inStride || src.bits.size() < *inBytes) return std::nullopt;
    for (std::int64_t row = 0; row < rows; ++row) {
        const std::uint8_t* line = src.bits.data() + static_cast<std::size_t>(row) * *inStride;
        for (std::int64_t col = 0; col < width; ++col) {
            switch (bpp) {
                // The leftmost pixel is the highest bit: column 10 is read from byte 1, shifted
                // right by 5.
                case 1: writer.putIndex(col, row, (line[col / 8] >> (7 - col % 8)) & 1); break;
                case 4: writer.putIndex(col, row, col % 2 == 0 ? line[col / 2] >> 4 : line[col / 2] & 0x0F); break;
                case 8: writer.putIndex(col, row, line[col]); break;
                default: {
                    // Steps by 3 or 4 bytes; the fourth byte of a 32-bit pixel is ignored.
                    const std::uint8_t* p = line + col * (bpp / 8);
                    writer.put(col, row, p[0], p[1], p[2]);
                }
            }
        }
    }
    return out;
}

}  // namespace rpt::image
