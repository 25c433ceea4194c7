// Fill codes and the brushes made of them. Every closed shape, text background, chart area and
// effect is filled by one integer fill code:
//   0 none, 1 the fore colour, 2-4 dark grey, grey and light grey, 5 white, 6-11 hatches in the
//   fore colour, 12-39 8 x 8 two-colour patterns, 40-100 no brush, 101-107 gradients,
//   201-248 32 x 32 two-colour patterns, 301-340 80 x 80 colour textures (texture n = 300 + n).
// Codes 108-200, 249-300 and above 340 have no fill and give no brush.
#pragma once

#include <array>
#include <cstdint>

#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

inline constexpr int kFillNone = 0;
inline constexpr int kFillSolid = 1;
inline constexpr int kFillWhite = 5;
inline constexpr int kFillFirstHatch = 6, kFillLastHatch = 11;
inline constexpr int kFillLastPattern = kFirstPatternFill + kPatternCount - 1;  // 39
inline constexpr int kFillLastPlain = 100;
inline constexpr int kFillFirstGradient = 101, kFillLastGradient = 107;
inline constexpr int kFillFirstTwoColour = 201, kFillLastTwoColour = 248;
inline constexpr int kFillFirstTexture = 301, kFillLastTexture = 340;

inline bool isGradientFill(int fill) { return fill >= kFillFirstGradient && fill <= kFillLastGradient; }
inline bool isImageFill(int fill) {
    return (fill >= kFillFirstTwoColour && fill <= kFillLastTwoColour) ||
           (fill >= kFillFirstTexture && fill <= kFillLastTexture);
}

// The effect block bytes a fill reads (the object's 56-byte block at the end of its record).
inline constexpr int kExtGradientCount = 0, kExtShade = 1, kExtVariant = 2;
inline constexpr int kExtTextureHue = 5, kExtTextureLightness = 6, kExtTextureSaturation = 7;
inline constexpr int kExtGradientColor1 = 16, kExtGradientColor2 = 20;
inline constexpr int kExtBlockBytes = 56;

// A monochrome 8 x 8 fill pattern as a one-bit bitmap holds it: eight rows from the top, each one
// byte of pixels (bit 7 leftmost) and one pad byte. A 0-bit is drawn in the DC's text colour, a
// 1-bit in its background colour.
struct PatternBitmap {
    std::array<std::uint8_t, 16> rows{};
};
// The built-in rows of pattern fill `fill` (12 to 39); null outside that range.
const PatternBitmap* patternBitmapData(int fill);
// m_intfunCreatePatternBitmaps and m_intfunDeletePatternBitmaps are declared in engine/services.h:
// the context makes the 28 bitmaps when it is created and deletes them when it is released.

// The brush of fill codes 0 to 39: stock brushes for 0 and 2 to 5, solid for 1, hatches in the fore
// colour for 6 to 11 and pattern brushes for 12 to 39; null for every other code. Sets the text
// colour of the DC(s) `dc` routes to first, for every code: white for 5, else the fore colour.
// The back colour is not used.
Handle CreateFillBrush(EngineContext& ctx, Handle dc, int fill, ColorRef fore, ColorRef back);

// The brush of any fill code for an object whose device rectangle is left..bottom. `ext` is the
// object's effect block (null reads as a zeroed block). With useCache 1 (never on the printer) a
// plain fill equal to the one last made gives null, since the DC still holds that brush; null
// otherwise means no brush for the code. dpi and zoom (percent) scale the image fills. The caller
// owns a returned brush.
Handle m_intfunCreateFillBrush(EngineContext& ctx, Handle dc, const std::uint8_t* ext, int fill, ColorRef fore,
                               ColorRef back, int left, int top, int right, int bottom, int useCache, int dpi,
                               int zoom);

// The fill drawn in fast print mode: codes up to 100 unchanged, image fills as the hatch closest
// to them, every other code as the 45-degree cross hatch. The clip text writer writes it too.
int m_intfunSimplifyPattern(int fill);

}  // namespace rpt::engine::render
