// The Windows RLE8 and RLE4 pixel streams of compressed DIBs, walked once for every reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rpt::image {

// Walks an RLE8 (or, with `rle4`, RLE4) stream of `n` bytes and hands every pixel it sets to
// `put(col, row, index)`, in stored-row order: encoded runs, end of line, end of bitmap, deltas
// (right and up) and absolute runs padded to 16 bits. Rows stay below `rows`; columns are never
// negative but may pass the picture's width (the sink drops those pixels). The walk stops at
// `rows`, at the end of the bitmap or where the stream ends, and never reads past `n`.
template <typename Put>
void walkDibRle(const std::uint8_t* in, std::size_t n, bool rle4, std::int64_t rows, Put&& put) {
    auto nibble = [](std::uint8_t byte, std::size_t k) -> unsigned { return k % 2 == 0 ? byte >> 4 : byte & 0x0F; };
    std::size_t i = 0;
    std::int64_t col = 0, row = 0;
    while (i + 2 <= n && row < rows) {
        const std::uint8_t count = in[i], value = in[i + 1];
        i += 2;
        if (count > 0) {  // encoded run: one index (RLE8) or two alternating nibbles (RLE4)
            for (std::size_t k = 0; k < count; ++k, ++col) put(col, row, rle4 ? nibble(value, k) : value);
            continue;
        }
        if (value == 0) {  // end of line
            col = 0;
            ++row;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta: right and up by the next two bytes
            if (i + 2 > n) return;
            col += in[i];
            row += in[i + 1];
            i += 2;
            if (row >= rows) return;
        } else {  // absolute run of `value` indexes, its bytes padded to 16 bits
            const std::size_t bytes = rle4 ? (value + 1u) / 2 : value;
            for (std::size_t k = 0; k < value; ++k, ++col) {
                const std::size_t at = i + (rle4 ? k / 2 : k);
                if (at >= n) return;
                put(col, row, rle4 ? nibble(in[at], k) : in[at]);
            }
            i += bytes + (bytes % 2);
        }
    }
}

}  // namespace rpt::image
