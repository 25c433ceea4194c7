/*
 * Encodes bytes as ASCII85 text, four input bytes to five digits, closed by ~> and a terminating
 * zero that the returned length leaves out.
 */
#include "pdf/ascii85.h"

#include <cstdint>

namespace rpt::pdf {

// Length 5 needs two groups of five plus three closing bytes, 13.
std::size_t ascii85Capacity(std::size_t length) { return (length + 3) / 4 * 5 + 3; }

std::size_t binToAscii85(std::size_t length, const unsigned char* input, unsigned char* output) {
    std::size_t out = 0;
    for (std::size_t pos = 0; pos < length; pos += 4) {
        const std::size_t k = length - pos < 4 ? length - pos : 4;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | (i < k ? input[pos + i] : 0u);
        // Only a full group may become z; a zero tail keeps its k + 1 digits to show its length.
        if (k == 4 && value == 0) {
            output[out++] = 'z';
            continue;
        }
        unsigned char digits[5];
        for (int i = 4; i >= 0; --i) {
            digits[i] = static_cast<unsigned char>(value % 85 + 33);
            value /= 85;
        }
        for (std::size_t i = 0; i < k + 1; ++i) output[out++] = digits[i];
    }
    output[out++] = '~';
    output[out++] = '>';
    output[out] = 0;
    return out;
}

}  // namespace rpt::pdf
