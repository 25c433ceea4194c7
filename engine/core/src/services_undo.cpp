// The part of the editing engine's undo log that the context and page code rely on.
#include "base/export.h"
#include "engine/context_table.h"
#include "engine/services.h"
#include "engine/zev_core.h"

namespace rpt::engine {

int clearUndoBuffer(EngineContext& ctx) {
    ctx.undo.inUse = 0;
    ctx.undo.writePos = 0;
    ctx.undo.endPos = 0;
    std::vector<u8>().swap(ctx.undo.ring);
    ctx.undo.ring.assign(kUndoEntryBytes, 0);
    return 0;
}

}  // namespace rpt::engine

RPT_EXPORT std::int32_t zevClearUndoBuffer(std::int32_t handle) {
    return rpt::guarded<std::int32_t>(-2, [&]() -> std::int32_t {
        auto* ctx = rpt::engine::findContext(handle);
        return ctx ? rpt::engine::clearUndoBuffer(*ctx) : -1;
    });
}
