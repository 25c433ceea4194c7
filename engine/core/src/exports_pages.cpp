// Exported page functions.
#include "engine/context_table.h"
#include "engine/export_guard.h"
#include "engine/pages.h"
#include "engine/zev_core.h"

using namespace rpt::engine;
using std::int32_t;

// Passes page changes, key queries, deletions, insertions, copies and moves from callers outside
// the engine to the page functions, each for the context its handle names, with page numbers
// handed on unchecked and the result returned as it is.
RPT_EXPORT int32_t zevPageChange(int32_t handle, int32_t n) {
    return withContext(handle, [&](EngineContext& ctx) { return pageChange(ctx, n); });
}

// The call carries no buffer size, so the caller must provide room for the whole key.
RPT_EXPORT int32_t zevGetPageKey(int32_t handle, int32_t n, char* out) {
    return withContext(handle, [&](EngineContext& ctx) { return getPageKey(ctx, n, out); });
}

RPT_EXPORT int32_t zevPageDelete(int32_t handle, int32_t n) {
    return withContext(handle, [&](EngineContext& ctx) { return pageDelete(ctx, n); });
}

RPT_EXPORT int32_t zevPageInsert(int32_t handle, int32_t n) {
    return withContext(handle, [&](EngineContext& ctx) { return pageInsert(ctx, n); });
}

RPT_EXPORT int32_t zevPageCopy(int32_t handle, int32_t n) {
    return withContext(handle, [&](EngineContext& ctx) { return pageCopy(ctx, n); });
}

RPT_EXPORT int32_t zevPageMove(int32_t handle, int32_t a, int32_t b) {
    return withContext(handle, [&](EngineContext& ctx) { return pageMove(ctx, a, b); });
}
