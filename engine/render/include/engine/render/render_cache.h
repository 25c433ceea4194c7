// The finished images of effects, kept per object so that a redraw of the canvas composites the
// stored image instead of rendering the effect again. Dropping entries (a whole page, or one
// object's) lives with the context: engine/services.h.
#pragma once

#include <vector>

#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// What an entry's image is, and so how a hit is drawn.
enum RenderKind : i16 {
    kRenderOuterShadow = 2,  // transparency blend
    kRender3D = 3,           // blend with transparency 0
    kRenderMasked = 4,       // composite through the mask
    kRenderInnerShadow = 5,  // composite through the mask
    kRenderEffectText = 6,   // composite through the mask
    kRenderShapeImage = 7,   // plain copy
    kRenderFillOver = 8,     // blend with transparency 0
};

struct RenderCacheKey {
    i16 renderKind = 0, objectKind = 0, objectIndex = 0, subKey = 0;
};

// Stores the image (24-bit rows, top-down, padded to 4 bytes) and its mask, taking them over; does
// nothing when the cache is off. Offsets are device pixels from the object's reference point.
void RenderCacheAdd(EngineContext& ctx, Handle targetDc, const RenderCacheKey& key, std::vector<u8>&& pixels,
                    std::vector<u8>&& mask, i32 width, i32 height, i32 offsetX, i32 offsetY, i32 destWidth,
                    i32 destHeight, i32 transparency);
// The same for an image not yet drawn: draws it at (x, y) plus its offsets as a hit draws it, then
// stores it. With the cache off it is drawn the same way (from its 24-bit image) and not kept.
void RenderCacheAddAndDraw(EngineContext& ctx, Handle targetDc, i32 x, i32 y, const RenderCacheKey& key,
                           std::vector<u8>&& pixels, std::vector<u8>&& mask, i32 width, i32 height, i32 offsetX,
                           i32 offsetY, i32 destWidth, i32 destHeight, i32 transparency);
// 1 after drawing the entry of exactly this key at (x, y) plus its offsets (a render kind it does
// not know draws nothing); 0 when the cache is off or holds no such entry.
i32 RenderCacheDraw(EngineContext& ctx, i32 x, i32 y, const RenderCacheKey& key);

}  // namespace rpt::engine::render
