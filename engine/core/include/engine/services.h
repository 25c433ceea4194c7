// What the context and page code need of the editing engine and the renderer.
// Each lives in its own services_*.cpp so that those subsystems can grow it in place.
#pragma once

#include "engine/context.h"
#include "engine/undo.h"

namespace rpt::engine {

// Editing: the edit step, the operation log, undo and redo live in engine/undo.h.

// Rendering: drops every cached rendering.
void RenderCacheFreePage(EngineContext& ctx);
// Rendering: drops the cached renderings of one object (kinds 14 to 20 have some).
void RenderCacheFreeObject(EngineContext& ctx, int kind, i32 index);
// Rendering (defined in engine/render): the 28 pattern bitmaps of fills 12 to 39, made with a
// context and deleted with it.
int m_intfunCreatePatternBitmaps(EngineContext& ctx);
int m_intfunDeletePatternBitmaps(EngineContext& ctx);
// Rendering (defined in engine/render): frees the context's printer settings blocks and marks
// them absent.
void releasePrinterSettings(EngineContext& ctx);

}  // namespace rpt::engine
