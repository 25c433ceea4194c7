// The font-metrics file: a 96-byte header and, for proportional fonts, unsigned 16-bit advances
// per character and style.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rpt::device {

#pragma pack(push, 1)
struct FontInfoHeader {
    std::int32_t cellHeight;
    std::int32_t advance[4][2];  // [regular, italic, bold, bold italic][half-width, full-width]
    std::int32_t unused36;
    std::int16_t italicOwn, boldOwn, boldItalicOwn;
    std::int16_t singleByteCount, doubleByteCount;
    std::int16_t zero50;
    std::int16_t proportional;
    std::int16_t doubleByte;
    char faceName[35];
    std::uint8_t padding[5];
};
#pragma pack(pop)
static_assert(sizeof(FontInfoHeader) == 96);
static_assert(offsetof(FontInfoHeader, italicOwn) == 40 && offsetof(FontInfoHeader, proportional) == 52);
static_assert(offsetof(FontInfoHeader, doubleByte) == 54 && offsetof(FontInfoHeader, faceName) == 56);

}  // namespace rpt::device
