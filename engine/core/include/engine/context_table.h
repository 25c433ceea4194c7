// Process-wide table of engine contexts. A handle is an index into it, never an address:
// 0 and handles never given out or already released find nothing.
#pragma once

#include <memory>

#include "engine/context.h"

namespace rpt::engine {

// Takes the context and returns its handle, 0 when no handle is free.
i32 registerContext(std::unique_ptr<EngineContext> ctx);
// The context of a handle, counted as a call that may change its pages (EngineContext::pageEdits).
EngineContext* findContext(i32 handle);
// The same lookup for calls that only draw: it leaves the count alone.
EngineContext* findContextForDrawing(i32 handle);
// Removes the context from the table and hands it back; null for an unknown handle.
std::unique_ptr<EngineContext> unregisterContext(i32 handle);

}  // namespace rpt::engine
