#include "image/bmp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/bytes.h"

namespace rpt::image {

int readBmpDib(std::span<const std::uint8_t> data, Dib& out) {
    out = Dib{};
    const std::size_t headersEnd = kBmpFileHeaderSize + kBmpInfoHeaderSize;
    if (data.size() < headersEnd || data[0] != 'B' || data[1] != 'M') return -1;
    const std::uint32_t fileSize = loadLE<std::uint32_t>(data.data() + 2);
    const std::uint32_t pixelOffset = loadLE<std::uint32_t>(data.data() + 10);

    BitmapInfoHeader& h = out.info.bmiHeader;
    std::memcpy(&h, data.data() + kBmpFileHeaderSize, sizeof h);
    // Older core headers (12 bytes) lay their fields out differently; later versions (108, 124
    // bytes) extend this one, and their palette follows the whole header.
    if (h.biSize < kBmpInfoHeaderSize) return -1;
    const std::uint64_t paletteStart = kBmpFileHeaderSize + std::uint64_t{h.biSize};
    h.biSize = kBmpInfoHeaderSize;
    if (!dibIsDrawable(h) || h.biWidth <= 0 || h.biHeight == 0) return -1;
    const std::int64_t rows = std::llabs(static_cast<long long>(h.biHeight));
    if (!dibImageBytes(h.biWidth, rows, h.biBitCount)) return -1;

    // The pixel bits span from their offset to the file size; a file size of 0 or one past the
    // data means "to the end of the data".
    const std::uint64_t end = (fileSize == 0 || fileSize > data.size()) ? data.size() : fileSize;
    if (pixelOffset < paletteStart || pixelOffset >= end) return -1;

    if (h.biBitCount <= 8) {
        // Only the entries that lie before the pixels: a short palette leaves the rest black.
        const std::uint64_t wanted = std::uint64_t{1} << h.biBitCount;
        const std::uint64_t present = std::min<std::uint64_t>(wanted, (pixelOffset - paletteStart) / 4);
        std::memcpy(out.info.bmiColors, data.data() + paletteStart, present * 4);
    }

    out.bits.assign(data.begin() + pixelOffset, data.begin() + end);
    if (h.biCompression == kBiRgb && out.bits.size() < *dibImageBytes(h.biWidth, rows, h.biBitCount)) {
        out = Dib{};
        return -1;
    }
    return 0;
}

}  // namespace rpt::image
