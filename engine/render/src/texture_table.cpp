// The table of built-in image fills, one packed bitmap file per code.
#include "engine/render/fill.h"
#include "engine/render/texture.h"

namespace rpt::engine::render {

namespace {

#include "texture_data.inc"

struct Entry {
    const std::uint8_t* data;
    int packedLength;
};

// Code 7 becomes {texture7, TEXCMPLEN7}, with the comma that parts it from the next.
#define RPT_TEXTURE_ENTRY(code) {texture##code, TEXCMPLEN##code},
// The order of the code list sets each index, and m_intfunGetTextureData relies on patterns coming
// before textures.
constexpr Entry kPatternEntries[] = {RPT_TEXTURE_CODES(RPT_TEXTURE_ENTRY)};
#undef RPT_TEXTURE_ENTRY
constexpr int kEntries = static_cast<int>(sizeof kPatternEntries / sizeof kPatternEntries[0]);
// Catches a code added or dropped, but not two that changed places.
static_assert(kEntries == 88, "48 patterns, then 40 textures");

}  // namespace

// Returns the unpacked file length, or 0 with null data for a code in neither range. Either out
// pointer may be null.
int m_intfunGetTextureData(int fill, const std::uint8_t** data, int* packedLength) {
    int index = -1, length = 0;
    if (fill >= kFillFirstTwoColour && fill <= kFillLastTwoColour) {
        index = fill - kFillFirstTwoColour;
        length = kPatternFileBytes;
    } else if (fill >= kFillFirstTexture && fill <= kFillLastTexture) {
        // Textures follow the patterns, so the first one lands on index 48.
        index = fill - kFillFirstTexture + (kFillLastTwoColour - kFillFirstTwoColour + 1);
        length = kTextureFileBytes;
    }
    if (data) *data = index < 0 ? nullptr : kPatternEntries[index].data;
    if (packedLength) *packedLength = index < 0 ? 0 : kPatternEntries[index].packedLength;
    return length;
}

}  // namespace rpt::engine::render
