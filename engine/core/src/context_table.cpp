/*
 * Keeps the live engine contexts under positive integer handles. Registering takes over a context
 * and returns its handle, the lookups lend a plain pointer to it, and unregistering hands
 * ownership back to the caller, after which the handle finds nothing.
 */
#include "engine/context_table.h"

#include <limits>
#include <unordered_map>

namespace rpt::engine {
namespace {

struct ContextTable {
    std::unordered_map<i32, std::unique_ptr<EngineContext>> live;
    i32 next = 1;  // handles are not reused soon after release, so a stale handle finds nothing
};

ContextTable& table() {
    static ContextTable t;
    return t;
}

}  // namespace

i32 registerContext(std::unique_ptr<EngineContext> ctx) {
    auto& t = table();
    if (!ctx || t.live.size() >= static_cast<std::size_t>(std::numeric_limits<i32>::max() - 1)) return 0;
    for (;;) {
        const i32 h = t.next;
        // Wraps to 1, so 0 stays free to mean failure; the size limit above leaves an unused
        // number for the loop to find.
        t.next = t.next == std::numeric_limits<i32>::max() ? 1 : t.next + 1;
        if (!t.live.count(h)) {
            t.live.emplace(h, std::move(ctx));
            return h;
        }
    }
}

EngineContext* findContextForDrawing(i32 handle) {
    if (handle <= 0) return nullptr;
    auto& t = table();
    auto it = t.live.find(handle);
    return it == t.live.end() ? nullptr : it->second.get();
}

EngineContext* findContext(i32 handle) {
    EngineContext* ctx = findContextForDrawing(handle);
    // Lookups for drawing bypass this count.
    if (ctx) ++ctx->pageEdits;
    return ctx;
}

std::unique_ptr<EngineContext> unregisterContext(i32 handle) {
    auto& t = table();
    auto it = t.live.find(handle);
    if (handle <= 0 || it == t.live.end()) return nullptr;
    auto ctx = std::move(it->second);
    t.live.erase(it);
    return ctx;
}

}  // namespace rpt::engine
