// The one selected object that the getters read.
#pragma once

#include "engine/context.h"

namespace rpt::engine {

// First record of the selected object when exactly one object of `kind` is selected and its whole
// chain lies inside the current page's array; null otherwise.
const u8* selectedRecord(const EngineContext& ctx, int kind);

template <typename R>
const R* selectedAs(const EngineContext& ctx, int kind) {
    return reinterpret_cast<const R*>(selectedRecord(ctx, kind));
}

}  // namespace rpt::engine
