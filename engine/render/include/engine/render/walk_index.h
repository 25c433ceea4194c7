// The page walk's extent index: for each sequence entry of the current page, the twips its drawer
// tests against the clip, grouped in blocks, so that a repaint of a small clip dispatches only the
// entries whose drawers would not cull themselves, in the walk's own order.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/context.h"
#include "engine/render/draw_services.h"
#include "model/records.h"

namespace rpt::engine::render {

struct WalkIndex {
    // What the extents were computed from; a walk under any other values makes a new index.
    struct Key {
        const PageSlot* slot = nullptr;
        std::uint64_t pageEdits = 0;
        i32 entries = 0;
        i32 dpi = 0, lineWidthDpi = 0;
        std::array<const u8*, model::kKindCount> records{};
        std::array<std::size_t, model::kKindCount> bytes{};
        bool operator==(const Key&) const = default;
    };
    // An extent as the lowest and highest of its two sides on each axis: outside a window exactly
    // when both sides of one axis lie beyond the same side of it.
    struct Span {
        std::int64_t loX, hiX, loY, hiY;
        bool outside(const CullExtent& w) const { return hiX < w.left || loX > w.right || hiY < w.top || loY > w.bottom; }
    };
    static constexpr Span kEverywhere{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    static constexpr i32 kBlock = 32;

    Key key;
    bool built = false;        // false: only the key is known yet
    i32 limit = 0;             // entries the walk visits: those before the first not in use
    std::vector<Span> spans;   // one per entry below the limit
    std::vector<Span> blocks;  // the union of each kBlock entries' spans

    // Calls visit(position) for each entry below the limit whose span meets the window, in order.
    template <typename F>
    void forEachMeeting(const CullExtent& window, F&& visit) const {
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            if (blocks[b].outside(window)) continue;
            const std::size_t end = std::min(spans.size(), (b + 1) * kBlock);
            for (std::size_t i = b * kBlock; i < end; ++i)
                if (!spans[i].outside(window)) visit(static_cast<i32>(i));
        }
    }
};

// The key of the current page's index as things stand.
WalkIndex::Key walkIndexKey(const EngineContext& ctx, const PageSlot& slot);
// Builds the index of a page: entries whose drawer culls by a box get that box as grown by the
// drawer; groups, charts, unknown kinds and records the walk reports as faulty get kEverywhere.
WalkIndex buildWalkIndex(const EngineContext& ctx, const PageSlot& slot);
// The context's index of the page, or null for a walk that must ask every drawer. The first walk
// under a new key only remembers the key: a repaint right after an edit costs no more than a walk
// without an index, and the index is made by the next walk under the same key (a repaint that
// scrolls or uncovers part of the page).
const WalkIndex* currentWalkIndex(EngineContext& ctx, const PageSlot& slot);

}  // namespace rpt::engine::render
