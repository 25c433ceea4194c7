// Render-cache images made ready once and composited on each hit in 32-bit pixels.
#include "engine/render/cache_composite.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>

#include "engine/render/backend.h"
#include "engine/render/effects.h"
#include "engine/render/pixels32.h"
#include "engine/render/render_cache.h"

namespace rpt::engine::render {

namespace {

using Pixels24 = std::span<const std::uint8_t>;

// The check that lets later code index rows without bounds tests: both sides are positive and the
// bytes cover every row at its full stride.
bool fits24(Pixels24 bits, int width, int height) {
    return width > 0 && height > 0 && static_cast<std::int64_t>(bits.size()) >= dibRowBytes(width) * height;
}

// The image at the target size: resampled once here as every hit would resample it.
bool atSize(const EngineContext& ctx, Pixels24 bits, int width, int height, int destWidth, int destHeight, int mode,
            std::vector<std::uint8_t>& scaled, Pixels24& out) {
    if (!fits24(bits, width, height) || destWidth <= 0 || destHeight <= 0) return false;
    if (width == destWidth && height == destHeight) {
        // At equal size out borrows the caller's bytes without a copy. Otherwise it points into
        // scaled, so both buffers must outlive every use of out.
        out = bits;
        return true;
    }
    scaled.resize(static_cast<std::size_t>(dibRowBytes(destWidth) * destHeight));
    if (!ResampleDib(ctx, width, height, destWidth, destHeight, bits, scaled, mode)) return false;
    out = scaled;
    return true;
}

// The runs of each row over which `set` holds.
template <typename Set>
std::vector<PixelRun> runsWhere(int width, int height, Set&& set) {
    // Runs come out top to bottom and left to right, with the end column excluded, and never cross
    // a row. In row 2, set pixels at columns 1, 2 and 4 give {2,1,3} and {2,4,5}.
    std::vector<PixelRun> runs;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width;) {
            if (!set(x, y)) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < width && set(x, y)) ++x;
            runs.push_back({y, from, x});
        }
    return runs;
}

bool white32(std::uint32_t p) { return p == kWhite32; }
// at is the byte offset of the pixel's first channel. Only pure white counts; a single channel of
// 254 makes the pixel part of the mask.
bool white24(Pixels24 bits, std::int64_t at) { return bits[at] == 255 && bits[at + 1] == 255 && bits[at + 2] == 255; }

// Width and height must already be known to be positive, since they are cast to unsigned for the
// allocation; prepare checks the sizes before each call.
std::shared_ptr<CachedComposite> made(CachedComposite::Mode mode, int width, int height) {
    auto c = std::make_shared<CachedComposite>();
    c->mode = mode, c->width = width, c->height = height;
    c->pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return c;
}

// Does the costly work once: scales the stored image, widens it to 32 bits and lists the pixels a
// hit has to touch. The scaled buffers end with this function, so the composite keeps its own
// pixels and no span into them.
std::shared_ptr<const CachedComposite> prepare(const EngineContext& ctx, const RenderCacheEntry& e) {
    std::vector<std::uint8_t> scaledImage, scaledMask;
    Pixels24 image, mask;
    switch (e.renderKind) {
        case kRenderOuterShadow:
        case kRender3D:
        case kRenderFillOver: {
            if (!atSize(ctx, e.pixels, e.width, e.height, e.destWidth, e.destHeight, kHalftone, scaledImage, image))
                return nullptr;
            auto c = made(CachedComposite::Mode::Blend, e.destWidth, e.destHeight);
            // Only the outer shadow uses the entry's transparency; the other two kinds blend with
            // 0.
            c->transparency = e.renderKind == kRenderOuterShadow ? e.transparency : 0;
            if (!toPixels32(image, c->width, c->height, c->pixels)) return nullptr;
            const std::uint32_t* p = c->pixels.data();
            // White is the empty part of these images. Leaving it out of the runs keeps the
            // picture beneath untouched there.
            c->runs = runsWhere(c->width, c->height, [&](int x, int y) {
                return !white32(p[static_cast<std::size_t>(y) * static_cast<std::size_t>(c->width) +
                                  static_cast<std::size_t>(x)]);
            });
            return c;
        }
        case kRenderMasked:
        case kRenderInnerShadow:
        case kRenderEffectText: {
            // Black-on-white keeps the thin black parts of the mask.
            if (!fits24(e.mask, e.width, e.height) ||
                !atSize(ctx, e.mask, e.width, e.height, e.destWidth, e.destHeight, kBlackOnWhite, scaledMask, mask) ||
                !atSize(ctx, e.pixels, e.width, e.height, e.destWidth, e.destHeight, kHalftone, scaledImage, image))
                return nullptr;
            auto c = made(CachedComposite::Mode::Masked, e.destWidth, e.destHeight);
            if (!toPixels32(image, c->width, c->height, c->pixels)) return nullptr;
            // The mask has been scaled to the target size, so its offsets use the target's row
            // stride and not the entry's.
            const std::int64_t row = dibRowBytes(c->width);
            c->runs = runsWhere(c->width, c->height,
                                [&](int x, int y) { return !white24(mask, y * row + std::int64_t{x} * 3); });
            // Edges are searched in the scaled mask, so their coordinates match the composite's
            // pixels.
            c->edges = FindMaskEdges(mask, c->width, c->height);
            return c;
        }
        case kRenderShapeImage: {
            // This kind keeps the stored size and ignores destWidth and destHeight, so no
            // resampling takes place.
            if (!fits24(e.pixels, e.width, e.height)) return nullptr;
            auto c = made(CachedComposite::Mode::Copy, e.width, e.height);
            if (!toPixels32(e.pixels, c->width, c->height, c->pixels)) return nullptr;
            return c;
        }
        default:
            // The same null also stands for failed preparation, so a caller cannot tell the two
            // apart.
            return nullptr;
    }
}

// Each edge pixel becomes the mean of its 3 x 3 neighbourhood on the picture (the centre counted
// its weight times), all computed from the picture before any is written.
void smoothEdges(std::span<std::uint32_t> picture, int width, int height, const std::vector<MaskEdgePixel>& edges) {
    const std::size_t w = static_cast<std::size_t>(width);
    const auto channel = [&](int x, int y, int c) {
        // Channel 0 is the lowest byte. The shift binds tighter than the mask, so the channel is
        // moved down first and then cut to 8 bits.
        return picture[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] >> (8 * c) & 0xFF;
    };
    std::vector<std::uint32_t> values(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const MaskEdgePixel& e = edges[i];
        std::array<std::uint8_t, 3> mean{};
        // The means are packed with channel 2 highest and full alpha: {10, 20, 30} gives
        // 0xFF1E140A. When MeanAround yields no mean the pixel keeps its present value.
        values[i] = MeanAround(e.weight, e.x, e.y, width, height, channel, mean)
                        ? 0xFF000000u | std::uint32_t{mean[2]} << 16 | std::uint32_t{mean[1]} << 8 | mean[0]
                        : picture[static_cast<std::size_t>(e.y) * w + static_cast<std::size_t>(e.x)];
    }
    for (std::size_t i = 0; i < edges.size(); ++i)
        picture[static_cast<std::size_t>(edges[i].y) * w + static_cast<std::size_t>(edges[i].x)] = values[i];
}

}  // namespace

// Running out of memory is reported as null, like an entry that has no composite; other exceptions
// pass through.
std::shared_ptr<const CachedComposite> PrepareComposite(const EngineContext& ctx, const RenderCacheEntry& entry) {
    try {
        return prepare(ctx, entry);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Copy writes the stored pixels directly. The other modes read the picture under the image, change
// it in memory and write the whole rectangle back. Returns 0 when the buffer cannot be allocated.
int DrawComposite(EngineContext& ctx, Handle dc, const CachedComposite& c, int x, int y) {
    // The device state the composites of the stored images leave behind, set in the same order.
    if (c.mode != CachedComposite::Mode::Masked) {
        g_intfunSetMapMode(ctx, dc, kMmText);
        g_intfunSetStretchBltMode(ctx, dc, kHalftone);
    }
    // These pixels replace the target completely, so nothing is read back first.
    if (c.mode == CachedComposite::Mode::Copy) return g_intfunDrawPixels(ctx, dc, x, y, c.width, c.height, c.pixels);
    const std::size_t w = static_cast<std::size_t>(c.width);
    std::vector<std::uint32_t> picture;
    try {
        picture.resize(w * static_cast<std::size_t>(c.height));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // With nothing to read under it (a kind that reads back from the page buffer, before a page
    // has one) the image lies over white, as through a memory DC whose blit copied nothing.
    if (!g_intfunReadPixels(ctx, x, y, c.width, c.height, picture)) std::fill(picture.begin(), picture.end(), kWhite32);
    if (c.mode == CachedComposite::Mode::Blend) {
        // Depends only on the transparency, so it is made once for all pixels.
        const ShadowLift lift = MakeShadowLift(c.transparency);
        for (const PixelRun& r : c.runs) {
            const std::size_t at = static_cast<std::size_t>(r.y) * w;
            for (std::size_t i = at + static_cast<std::size_t>(r.x0); i < at + static_cast<std::size_t>(r.x1); ++i) {
                // a is the cached image and b the picture under it. Each channel is blended on its
                // own and alpha is set to full.
                const std::uint32_t a = c.pixels[i], b = picture[i];
                picture[i] = 0xFF000000u | std::uint32_t{BlendShadowChannel(a >> 16 & 0xFF, b >> 16 & 0xFF, lift)} << 16 |
                             std::uint32_t{BlendShadowChannel(a >> 8 & 0xFF, b >> 8 & 0xFF, lift)} << 8 |
                             BlendShadowChannel(a & 0xFF, b & 0xFF, lift);
            }
        }
    } else {
        for (const PixelRun& r : c.runs) {
            const std::size_t at = static_cast<std::size_t>(r.y) * w;
            std::copy(c.pixels.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(r.x0)),
                      c.pixels.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(r.x1)),
                      picture.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(r.x0)));
        }
        // Must follow the copying of the runs: the means have to mix the image's pixels with the
        // picture around them.
        smoothEdges(picture, c.width, c.height, c.edges);
    }
    // Set for every mode that reaches this point, so after a blend it replaces the halftone mode
    // chosen at the start and stays set on return.
    g_intfunSetStretchBltMode(ctx, dc, kBlackOnWhite);
    return g_intfunDrawPixels(ctx, dc, x, y, c.width, c.height, picture) ? 1 : 0;
}

}  // namespace rpt::engine::render
