// The common frame of the context exports: the handle looked up, faults turned into -2.
#pragma once

#include <cstdint>

#include "base/export.h"
#include "engine/context_table.h"

namespace rpt::engine {

// Runs body(ctx) on the context of `handle`; an unknown handle gives -1, a fault -2.
template <typename F>
std::int32_t withContext(std::int32_t handle, F&& body) {
    return rpt::guarded<std::int32_t>(-2, [&]() -> std::int32_t {
        EngineContext* ctx = findContext(handle);
        return ctx ? static_cast<std::int32_t>(body(*ctx)) : -1;
    });
}

// The frame of the exports that only draw: the same, without counting a possible page change.
template <typename F>
std::int32_t withContextForDrawing(std::int32_t handle, F&& body) {
    return rpt::guarded<std::int32_t>(-2, [&]() -> std::int32_t {
        EngineContext* ctx = findContextForDrawing(handle);
        return ctx ? static_cast<std::int32_t>(body(*ctx)) : -1;
    });
}

}  // namespace rpt::engine
