// The gaiji file: the glyphs of user-defined characters as 1-bit pictures. The engine writes and
// lists it, the runtime draws from it; both take the layout from here.
//
// Little-endian, no padding: u16 format (1), i16 glyph count n, i16 glyph size N (pixels per
// side), n u16 codes (Shift-JIS, lead byte in the high byte, ascending), then n glyphs of N rows
// from the top, each row gaijiRowBytes(N) bytes with the leftmost pixel in the most significant
// bit; a set bit is background, a clear bit ink, pad bits 0.
#pragma once

#include <cstdint>

namespace rpt::model {

inline constexpr std::uint16_t kGaijiFormat = 1;
inline constexpr int kGaijiFormatOffset = 0;
inline constexpr int kGaijiCountOffset = 2;
inline constexpr int kGaijiSizeOffset = 4;
inline constexpr int kGaijiHeaderBytes = 6;

// The end-user range of Shift-JIS: ten lead bytes with 192 trail bytes each.
inline constexpr int kGaijiFirstLead = 0xF0;
inline constexpr int kGaijiLastLead = 0xF9;
inline constexpr int kGaijiFirstTrail = 0x40;
inline constexpr int kGaijiLastTrail = 0xFF;
inline constexpr int kGaijiMaxCount = 1920;
// The glyph size the engine renders at.
inline constexpr int kGaijiGlyphSize = 100;

// Bytes of one glyph row, padded to 32 bits.
constexpr std::int64_t gaijiRowBytes(std::int64_t size) { return (size + 31) / 32 * 4; }
constexpr std::int64_t gaijiGlyphBytes(std::int64_t size) { return gaijiRowBytes(size) * size; }
// Where glyph `index` of a file of `count` glyphs of `size` pixels starts.
constexpr std::int64_t gaijiGlyphOffset(std::int64_t count, std::int64_t index, std::int64_t size) {
    return kGaijiHeaderBytes + 2 * count + index * gaijiGlyphBytes(size);
}
static_assert(gaijiGlyphBytes(kGaijiGlyphSize) == 1600);

}  // namespace rpt::model
