// The render cache that contexts and pages drop.
#include "engine/services.h"

namespace rpt::engine {

void RenderCacheFreePage(EngineContext& ctx) { std::vector<RenderCacheEntry>().swap(ctx.renderCache); }

void RenderCacheFreeObject(EngineContext& ctx, int kind, i32 index) {
    for (RenderCacheEntry& e : ctx.renderCache)
        if (e.renderKind != 0 && e.objectKind == kind && e.objectIndex == static_cast<i16>(index)) e = RenderCacheEntry{};
}

}  // namespace rpt::engine
