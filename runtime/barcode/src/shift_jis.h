// Walking Shift-JIS text one character at a time.
#pragma once

#include <cstdint>
#include <string_view>

namespace rpt::barcode {

inline bool isSjisLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || b >= 0xE0; }

// The character at `pos`: its byte length (1 or 2) and, for a double-byte character, its code
// (lead byte * 256 + trail byte). A lead byte at the very end counts as a single byte.
struct SjisChar {
    std::size_t length;
    std::uint16_t code;   // 0 for single-byte characters
    unsigned char byte;   // the single byte, or the lead byte
};

inline SjisChar sjisCharAt(std::string_view text, std::size_t pos) {
    auto b = static_cast<unsigned char>(text[pos]);
    if (isSjisLeadByte(b) && pos + 1 < text.size())
        return {2, static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(text[pos + 1])), b};
    return {1, 0, b};
}

}  // namespace rpt::barcode
