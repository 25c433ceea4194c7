// The font-metrics file: a 96-byte header and, for proportional faces, 16-bit advances per code
// and style. The engine writes it, the runtime reads it; both take the layout from here.
//
// Little-endian, no signature. Advances are in the units of a 16,000-unit em. The body holds one
// record per code; a record holds the regular advance and then one advance per style whose flag
// (italicOwn, boldOwn, boldItalicOwn) is 1, in that order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rpt::model {

#pragma pack(push, 1)
struct FontInfoHeader {
    std::int32_t cellHeight;     // extent height of "A" in the regular font
    std::int32_t advance[4][2];  // [regular, italic, bold, bold italic][half-width "A", full-width 漢]
    std::int32_t unused36;
    std::int16_t italicOwn, boldOwn, boldItalicOwn;
    std::uint16_t singleByteCount, doubleByteCount;
    std::int16_t zero50;
    std::int16_t proportional;  // 1: a body follows
    std::int16_t doubleByte;
    char faceName[35];  // Shift-JIS, zero-padded; a face of 35 bytes or more fills it unterminated
    std::uint8_t padding[5];
};
#pragma pack(pop)
static_assert(sizeof(FontInfoHeader) == 96);
static_assert(offsetof(FontInfoHeader, italicOwn) == 40 && offsetof(FontInfoHeader, singleByteCount) == 46);
static_assert(offsetof(FontInfoHeader, proportional) == 52 && offsetof(FontInfoHeader, doubleByte) == 54);
static_assert(offsetof(FontInfoHeader, faceName) == 56);

inline constexpr std::size_t kFontInfoHeaderBytes = sizeof(FontInfoHeader);
inline constexpr int kFontInfoCell = 16000;  // the measuring em at the usual resolutions

// The UTF-16 layout the runtime reads: codes 1 to 65535 for a double-byte face; codes 1 to 127
// and the half-width katakana U+FF61 to U+FF9F for a single-byte one.
inline constexpr std::uint16_t kFontInfoUtf16SingleCount = 190;
inline constexpr std::uint16_t kFontInfoUtf16DoubleCount = 0xFFFF;
inline constexpr char16_t kHalfWidthKatakanaFirst = 0xFF61;
inline constexpr char16_t kHalfWidthKatakanaLast = 0xFF9F;
// The Shift-JIS layout: single bytes 1 to 254, then lead bytes 0x81-0x9F and 0xE0-0xEF with every
// trail byte 0x40-0xFC for a double-byte face.
inline constexpr std::uint16_t kFontInfoSjisSingleCount = 254;
inline constexpr std::uint16_t kFontInfoSjisDoubleCount = 8883;

// Advances per record: the regular one and one per style flag set.
inline int fontInfoRecordAdvances(const FontInfoHeader& h) {
    return 1 + (h.italicOwn == 1) + (h.boldOwn == 1) + (h.boldItalicOwn == 1);
}

}  // namespace rpt::model
