// Reshaping the polygon in the work buffer: inserting a vertex on an edge, moving the whole
// polygon or one vertex, and snapping the points to the layout grid. Only the buffer changes;
// the record follows when the designer sends the polygon's change or replacement.
#include <algorithm>
#include <new>

#include "engine/change.h"
#include "engine/edit/hit_test.h"
#include "engine/export_guard.h"
#include "engine/zev_change.h"

using namespace rpt::engine;
using std::int32_t;

namespace {

// The position at which a vertex at (x, y) goes into the buffer: i for the edge from point i - 1
// to point i, 0 for the closing edge of a closed polygon; -1 when no edge is near.
i32 cutPosition(const EngineContext& ctx, i32 x, i32 y) {
    const PolygonWorkBuffer& buf = ctx.polygon;
    const i32 t = edit::hitTolerance(ctx.zoom);
    auto onEdge = [&](i32 a, i32 b) {
        return edit::hitLine(std::int64_t{buf.xs[a]} + buf.offsetX, std::int64_t{buf.ys[a]} + buf.offsetY,
                             std::int64_t{buf.xs[b]} + buf.offsetX, std::int64_t{buf.ys[b]} + buf.offsetY, x, y,
                             t) != edit::kHitNone;
    };
    for (i32 i = 1; i < buf.pointCount; ++i)
        if (onEdge(i - 1, i)) return i;
    if (buf.closed == 1 && onEdge(0, buf.pointCount - 1)) return 0;
    return -1;
}

bool bufferHoldsPoints(const PolygonWorkBuffer& buf) {
    return buf.pointCount > 0 && buf.xs.size() >= static_cast<std::size_t>(buf.pointCount) &&
           buf.ys.size() >= static_cast<std::size_t>(buf.pointCount);
}

int cut(EngineContext& ctx, i32 x, i32 y) {
    PolygonWorkBuffer& buf = ctx.polygon;
    if (!bufferHoldsPoints(buf) || buf.pointCount >= kMaxPolygonPoints) return -1;
    const i32 at = cutPosition(ctx, x, y);
    if (at < 0) return -1;
    buf.xs.resize(static_cast<std::size_t>(buf.pointCount));
    buf.ys.resize(static_cast<std::size_t>(buf.pointCount));
    try {
        buf.xs.insert(buf.xs.begin() + at, static_cast<i32>(std::int64_t{x} - buf.offsetX));
        try {
            buf.ys.insert(buf.ys.begin() + at, static_cast<i32>(std::int64_t{y} - buf.offsetY));
        } catch (const std::bad_alloc&) {
            buf.xs.erase(buf.xs.begin() + at);
            throw;
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    ++buf.pointCount;
    buf.changed = 1;
    return 0;
}

}  // namespace

RPT_EXPORT int32_t zevPolygonCut(int32_t handle, int32_t x, int32_t y) {
    return withContext(handle, [&](EngineContext& ctx) { return cut(ctx, x, y); });
}

RPT_EXPORT int32_t zevPolygonChangeStartPtr(int32_t handle, int32_t x, int32_t y) {
    return withContext(handle, [&](EngineContext& ctx) {
        ctx.polygon.offsetX = x;
        ctx.polygon.offsetY = y;
        ctx.polygon.changed = 1;
        return 0;
    });
}

RPT_EXPORT int32_t zevPolygonChangeMidPtr(int32_t handle, int32_t x, int32_t y) {
    return withContext(handle, [&](EngineContext& ctx) {
        PolygonWorkBuffer& buf = ctx.polygon;
        const i32 v = buf.currentVertex;
        if (!bufferHoldsPoints(buf) || v < 0 || v >= buf.pointCount) return -1;
        buf.xs[v] = x;
        buf.ys[v] = y;
        buf.changed = 1;
        return 0;
    });
}

RPT_EXPORT int32_t zevPolygonGridAttach(int32_t handle) {
    return withContext(handle, [&](EngineContext& ctx) {
        PolygonWorkBuffer& buf = ctx.polygon;
        const std::size_t n = std::min({static_cast<std::size_t>(std::max(buf.pointCount, 0)), buf.xs.size(),
                                        buf.ys.size()});
        for (std::size_t i = 0; i < n; ++i) {
            buf.xs[i] = m_intfunSnapX(ctx, buf.xs[i]);
            buf.ys[i] = m_intfunSnapY(ctx, buf.ys[i]);
        }
        return 0;
    });
}

RPT_EXPORT int32_t zevArcGridAttach(int32_t snap, int32_t x, int32_t y, int32_t width, int32_t height, int32_t* px,
                                    int32_t* py) {
    return rpt::guarded<int32_t>(-2, [&]() -> int32_t {
        if (!px || !py) return -2;
        arcGridAttach(snap, x, y, width, height, *px, *py);
        return 0;
    });
}
