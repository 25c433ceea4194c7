// Off-screen bitmaps of the effect renderers and the masked compositing that brings a rendered
// image onto the page. Pixel data is 24-bit, blue-green-red, rows top-down, each padded to a
// multiple of 4 bytes; a mask has the image's layout: pure black where the shape is.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

inline constexpr std::int64_t kDibInfoHeaderBytes = 40;

// Bytes of one padded row; 0 for a negative width.
std::int64_t dibRowBytes(std::int64_t width);
// ((w x 3 + 3) / 4 x 4) x h + 40: the pixel data with its info header.
std::int64_t g_intfunGetBitmapFileSize24(std::int64_t width, std::int64_t height);

// A memory DC with a w x h bitmap like its base (the main DC for output kinds 5, 7 and 9, else
// the canvas DC or, without one, the main DC); 0 when it cannot be made (nothing is left over).
Handle CreateMemoryDC(const EngineContext& ctx, int width, int height, Handle* bitmap, Handle* replaced);
// The same with a 1-bit bitmap, as masks need.
Handle CreateCanvasMemoryDC(const EngineContext& ctx, int width, int height, Handle* bitmap, Handle* replaced);
// Selects the replaced bitmap back and frees the DC and its bitmap.
void DeleteMemoryDC(Handle dc, Handle bitmap, Handle replaced);
// White over 0, 0 to w + 1, h + 1.
void ClearMemoryDC(Handle dc, int width, int height);

// Stretches 24-bit pixel data to the target size in the stretch mode; false when a buffer or DC
// cannot be had or a buffer is smaller than its size says.
bool ResampleDib(const EngineContext& ctx, int srcW, int srcH, int dstW, int dstH, std::span<const std::uint8_t> src,
                 std::span<std::uint8_t> dst, int stretchMode);
// The part (left, top to right, bottom of the dstW x dstH result) of the same stretch, each pixel
// as the whole stretch gives it; dst holds the part only.
bool ResampleDibPart(const EngineContext& ctx, int srcW, int srcH, int dstW, int dstH, std::span<const std::uint8_t> src,
                     const Rect& part, std::span<std::uint8_t> dst, int stretchMode);

// Reads the bitmap selected in `src` (w x h) and stretches it with halftone into the upright
// rectangle of the three points; 1, 0 when memory is short.
int StretchBitmapToDC(EngineContext& ctx, Handle dst, const Point points[3], Handle src, int width, int height,
                      Handle otherBitmap);
int g_intfunStretchBitmap(EngineContext& ctx, Handle dc, const Point points[3], Handle src, int width, int height,
                          Handle otherBitmap);

// Composites the image through the mask onto the drawing surface at (x, y), in target size, with
// the mask's outline smoothed; 1, or 0 when memory or a DC is short.
int m_intfunMaskBlend(EngineContext& ctx, Handle dc, int x, int y, int srcW, int srcH, int dstW, int dstH,
                      std::span<const std::uint8_t> image, std::span<const std::uint8_t> mask);

// Where the mask pixel is not pure white, the result takes the image pixel.
void CopyMaskedPixels(std::span<std::uint8_t> result, std::span<const std::uint8_t> image,
                      std::span<const std::uint8_t> mask, int width, int height);
// An outside pixel along a mask's edge that compositing blends with its 3 x 3 neighbourhood, its
// own value counted `weight` times.
struct MaskEdgePixel {
    std::int32_t x = 0, y = 0, weight = 0;
};
// The mask's edge pixels (the mask pure black where the shape is); none when the mask is all inside
// or all outside.
std::vector<MaskEdgePixel> FindMaskEdges(std::span<const std::uint8_t> mask, int width, int height);
// Blends the pixels just outside the mask's shape with their neighbours, in place.
void SmoothMaskEdges(std::span<std::uint8_t> image, std::span<const std::uint8_t> mask, int width, int height);
// The mean of the 3 x 3 neighbourhood of (x, y) over the pixels inside a width x height picture,
// the centre counted `weight` times; channel(px, py, c) reads channel c (0 to 2) of a pixel. False
// when nothing counts. One definition for every pixel layout that smooths edges.
template <typename Channel>
bool MeanAround(int weight, int x, int y, int width, int height, Channel&& channel,
                std::array<std::uint8_t, 3>& mean) {
    std::int64_t sum[3] = {0, 0, 0}, count = 0;
    for (int py = std::max(0, y - 1); py <= std::min(height - 1, y + 1); ++py)
        for (int px = std::max(0, x - 1); px <= std::min(width - 1, x + 1); ++px) {
            const std::int64_t times = px == x && py == y ? weight : 1;
            for (int c = 0; c < 3; ++c) sum[c] += std::int64_t{channel(px, py, c)} * times;
            count += times;
        }
    if (count <= 0) return false;
    for (int c = 0; c < 3; ++c) mean[c] = static_cast<std::uint8_t>(sum[c] / count);
    return true;
}
// The 3 x 3 mean around (x, y) of `in`, the centre counted `weight` times, into `out`.
void SmoothPixel(int weight, std::span<std::uint8_t> out, std::span<const std::uint8_t> in, int x, int y, int width,
                 int height, std::int64_t rowBytes);

}  // namespace rpt::engine::render
