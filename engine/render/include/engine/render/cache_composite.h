// A render-cache image made ready for its hits: converted once to 32-bit pixels at its size on the
// target, with the runs of pixels that change the target and, for a masked image, the edge pixels
// smoothed around the mask. A hit then reads the target's rectangle, changes only those pixels and
// puts the rectangle back, the same pixels as compositing the stored image afresh.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/context.h"
#include "engine/render/offscreen.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// Pixels x0 .. x1 - 1 of row y.
struct PixelRun {
    std::int32_t y = 0, x0 = 0, x1 = 0;
};

struct CachedComposite {
    enum class Mode {
        Blend,   // the shadow blend at a transparency: the image's non-white pixels darken the target
        Masked,  // the image where the mask is not white, its edge smoothed into the target
        Copy,    // the image as it is
    };
    Mode mode = Mode::Copy;
    int width = 0, height = 0;
    int transparency = 0;
    std::vector<std::uint32_t> pixels;  // width x height, 0xFFRRGGBB
    std::vector<PixelRun> runs;         // Blend and Masked: the pixels the image sets
    std::vector<MaskEdgePixel> edges;   // Masked
};

// The entry's image made ready (its render kind picks the mode); null for a kind a hit does not
// draw, a size or buffer that does not fit, or memory that runs short.
std::shared_ptr<const CachedComposite> PrepareComposite(const EngineContext& ctx, const RenderCacheEntry& entry);

// Draws it with its top-left at (x, y) on `dc` (routed): 1, or 0 when memory runs short or the
// picture cannot be put.
int DrawComposite(EngineContext& ctx, Handle dc, const CachedComposite& c, int x, int y);

}  // namespace rpt::engine::render
