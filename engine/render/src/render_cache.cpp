// Adding effect images to the render cache and drawing them back.
#include "engine/render/render_cache.h"

#include <new>
#include <utility>

#include "engine/render/backend.h"
#include "engine/render/cache_composite.h"
#include "engine/render/effects.h"
#include "engine/render/offscreen.h"
#include "engine/services.h"

namespace rpt::engine::render {

namespace {

bool matches(const RenderCacheEntry& e, const RenderCacheKey& k) {
    return e.renderKind == k.renderKind && e.objectKind == k.objectKind && e.objectIndex == k.objectIndex &&
           e.subKey == k.subKey;
}
bool isFree(const RenderCacheEntry& e) {
    return e.renderKind == 0 && e.objectKind == 0 && e.objectIndex == 0 && e.subKey == 0;
}

void drawEntry(EngineContext& ctx, const RenderCacheEntry& e, i32 x, i32 y) {
    const i32 at_x = x + e.offsetX, at_y = y + e.offsetY;
    const Handle dc = e.targetDc;
    // A printed page is composed band by band, which only the composites below follow; they also
    // stand in when the ready form cannot be drawn.
    if (e.composite && !ctx.print.banded && DrawComposite(ctx, dc, *e.composite, at_x, at_y)) return;
    switch (e.renderKind) {
        case kRenderOuterShadow:
        case kRender3D:
        case kRenderFillOver:
            g_intfunSetMapMode(ctx, dc, kMmText);
            g_intfunSetStretchBltMode(ctx, dc, kHalftone);
            BlendShadowPixels(ctx, dc, e.renderKind == kRenderOuterShadow ? e.transparency : 0, {at_x, at_y}, e.pixels,
                              e.width, e.height, e.destWidth, e.destHeight);
            break;
        case kRenderMasked:
        case kRenderInnerShadow:
        case kRenderEffectText:
            m_intfunMaskBlend(ctx, dc, at_x, at_y, e.width, e.height, e.destWidth, e.destHeight, e.pixels, e.mask);
            break;
        case kRenderShapeImage:
            g_intfunSetMapMode(ctx, dc, kMmText);
            g_intfunSetStretchBltMode(ctx, dc, kHalftone);
            g_intfunStretchDIBits(ctx, dc, at_x, at_y, e.width, e.height, e.pixels, e.width, e.height, kSrcCopy);
            break;
        default:
            break;  // a kind this build does not draw: the hit draws nothing
    }
}

}  // namespace

namespace {

RenderCacheEntry entryOf(Handle targetDc, const RenderCacheKey& key, std::vector<u8>&& pixels, std::vector<u8>&& mask,
                         i32 width, i32 height, i32 offsetX, i32 offsetY, i32 destWidth, i32 destHeight,
                         i32 transparency) {
    RenderCacheEntry entry;
    entry.renderKind = key.renderKind, entry.objectKind = key.objectKind;
    entry.objectIndex = key.objectIndex, entry.subKey = key.subKey;
    entry.pixels = std::move(pixels), entry.mask = std::move(mask);
    // Images cropped in place keep the room of their uncropped size: an entry holds its own size.
    entry.pixels.shrink_to_fit();
    entry.mask.shrink_to_fit();
    entry.width = width, entry.height = height;
    entry.offsetX = offsetX, entry.offsetY = offsetY;
    entry.destWidth = destWidth, entry.destHeight = destHeight;
    entry.transparency = key.renderKind == kRenderOuterShadow ? transparency : 0;
    entry.targetDc = targetDc;
    return entry;
}

// What one printed object may keep for its later bands: past it (in bytes or entries) an effect
// is rendered again in each band, as it was before the cache, so that memory stays bounded.
constexpr std::size_t kObjectCacheBytes = std::size_t{24} << 20;
constexpr std::size_t kObjectCacheEntries = 512;

bool fitsObjectCache(const EngineContext& ctx, const RenderCacheEntry& entry) {
    if (ctx.renderCache.size() >= kObjectCacheEntries) return false;
    std::size_t bytes = entry.pixels.size() + entry.mask.size();
    for (const RenderCacheEntry& e : ctx.renderCache) bytes += e.pixels.size() + e.mask.size();
    return bytes <= kObjectCacheBytes;
}

// Into the first free slot, else a new one.
void store(EngineContext& ctx, RenderCacheEntry&& entry) {
    if (ctx.print.banded && !fitsObjectCache(ctx, entry)) return;
    for (RenderCacheEntry& slot : ctx.renderCache)
        if (isFree(slot)) {
            slot = std::move(entry);
            return;
        }
    try {
        ctx.renderCache.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        RenderCacheFreePage(ctx);  // the new image goes with the rest
    }
}

}  // namespace

void RenderCacheAdd(EngineContext& ctx, Handle targetDc, const RenderCacheKey& key, std::vector<u8>&& pixels,
                    std::vector<u8>&& mask, i32 width, i32 height, i32 offsetX, i32 offsetY, i32 destWidth,
                    i32 destHeight, i32 transparency) {
    if (ctx.renderCacheSwitch == 0) return;
    RenderCacheEntry entry = entryOf(targetDc, key, std::move(pixels), std::move(mask), width, height, offsetX, offsetY,
                                     destWidth, destHeight, transparency);
    // A printed page keeps the image as it is: each band resamples only its own rows.
    if (!ctx.print.banded) entry.composite = PrepareComposite(ctx, entry);
    store(ctx, std::move(entry));
}

void RenderCacheAddAndDraw(EngineContext& ctx, Handle targetDc, i32 x, i32 y, const RenderCacheKey& key,
                           std::vector<u8>&& pixels, std::vector<u8>&& mask, i32 width, i32 height, i32 offsetX,
                           i32 offsetY, i32 destWidth, i32 destHeight, i32 transparency) {
    RenderCacheEntry entry = entryOf(targetDc, key, std::move(pixels), std::move(mask), width, height, offsetX, offsetY,
                                     destWidth, destHeight, transparency);
    const bool keep = ctx.renderCacheSwitch != 0;
    if (keep && !ctx.print.banded) entry.composite = PrepareComposite(ctx, entry);
    drawEntry(ctx, entry, x, y);
    if (keep) store(ctx, std::move(entry));
}

i32 RenderCacheDraw(EngineContext& ctx, i32 x, i32 y, const RenderCacheKey& key) {
    if (ctx.renderCacheSwitch == 0) return 0;
    for (const RenderCacheEntry& e : ctx.renderCache)
        if (!isFree(e) && matches(e, key)) {
            drawEntry(ctx, e, x, y);
            // A printed object's later bands take its effects from here: their area is flushed.
            UpdateDirtyRect(ctx, x + e.offsetX, y + e.offsetY, e.destWidth, e.destHeight, 0);
            return 1;
        }
    return 0;
}

}  // namespace rpt::engine::render
