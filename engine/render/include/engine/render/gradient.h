// Gradient fills (codes 101 to 107): a gradient of the object's effect block, a picture exactly the
// object's size, made a pattern brush whose origin is the object's corner. The brush computes the
// picture where a fill needs it (a rectangle's rows straight into the page); the 24-bit image of
// the generators' own calls holds the same pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// The share (of 300) of the way from the start to the end value at step t = 0..300: steep at first,
// flat towards the end.
extern const std::array<std::uint16_t, 301> GradientCurve;

// One colour component (0 to 255) between a (step 0) and b (step count - 1) at step n, along the
// curve; steps outside 0..count - 1 give the nearer end.
int m_intfunBlendComponent(int a, int b, int n, int count);

// The generators: each fills a top-down 24-bit image (blue, green, red; rows `pad` bytes longer
// than 3 x width) of the gradient from colour a to b. Variants outside those a generator knows
// leave the image as it was.
void m_subGradTopBottom(int variant, std::uint8_t* pixels, int width, int height, int pad, ColorRef a, ColorRef b);
void m_subGradLeftRight(int variant, std::uint8_t* pixels, int width, int height, int pad, ColorRef a, ColorRef b);
// fromTopLeft 1 for code 103, 0 for code 104 (from the top-right corner).
void m_subGradDiagonal(int fromTopLeft, int variant, std::uint8_t* pixels, int width, int height, int pad, ColorRef a,
                       ColorRef b);
void m_subGradCorner(int variant, std::uint8_t* pixels, int width, int height, int pad, ColorRef a, ColorRef b);
void m_subGradFromCenter(int variant, std::uint8_t* pixels, int width, int height, int pad, ColorRef a, ColorRef b);
void m_subGradRadial(int variant, std::uint8_t* pixels, int width, int height, int pad, ColorRef a, ColorRef b);

// Stores the gradient the next gradient brush is made of. A colour count other than 1 or 2, a
// variant outside 1 to 4 and a shade above 100 are stored as the nearest of those.
void m_subSetGradientInfo(EngineContext& ctx, int colorCount, ColorRef color1, ColorRef color2, int shade, int fill,
                          int variant);

// The stored gradient as a packed DIB (40-byte header, top-down 24-bit rows) of width x height;
// code 101 renders one column and 102 one row, which the brush repeats. Empty when the state holds
// no gradient code, a side is below 1 or the image would pass kMaxGradientBytes.
inline constexpr std::int64_t kMaxGradientBytes = std::int64_t{256} << 20;
std::vector<std::uint8_t> makeGradientImage(const GradientState& g, int width, int height);
// The same picture as 32-bit pixels, what the gradient brush is made of; no pixels in the same cases.
PixelPicture makeGradientPicture(const GradientState& g, int width, int height);
// makeGradientPicture's picture, shared from gradientPictures() when the same gradient was made at
// the same size before (and kept there when it fits).
PixelPicture cachedGradientPicture(const GradientState& g, int width, int height);

// A brush of the stored gradient at that size (computing its picture where a fill needs it, and
// taking a whole one from gradientPictures()), or 0; sets HALFTONE stretching on the DC(s) `dc`
// routes to.
Handle CreateGradientBrush(EngineContext& ctx, Handle dc, int width, int height);
// The gradient brush of the rectangle (x1, y1)-(x2, y2) with its origin at the rectangle's top-left
// corner; 0 when no gradient was stored or no brush can be made.
Handle m_intfunGetGradientBrush(EngineContext& ctx, Handle dc, int x1, int y1, int x2, int y2);

}  // namespace rpt::engine::render

// The fill dialog's gradient sample: a width x height rectangle of the gradient with the DC's pen;
// 0, -51 when no brush results, -1 for an unknown context, -2 after a fault.
extern "C" std::int32_t g_intfunDrawGrdSample(std::int32_t context, std::int32_t dc, std::int32_t width,
                                              std::int32_t height, std::int32_t colorCount, std::uint32_t color1,
                                              std::uint32_t color2, std::int32_t shade, std::int32_t fill,
                                              std::int32_t variant);
