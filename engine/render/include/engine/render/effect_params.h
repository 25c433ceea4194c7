// The renderers the shape drawers call besides the effects of effects.h: framed boxes and circles.
#pragma once

#include "engine/context.h"
#include "engine/render/effects.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// Framed shapes: the whole box or circle over left, top, right, bottom (device pixels) with the
// brush given; record is the object's record.
int m_intfunDrawFramedBox(EngineContext& ctx, Handle brush, int left, int top, int right, int bottom, const u8* record,
                          i32 index);
int m_intfunDrawFramedCircle(EngineContext& ctx, Handle brush, int left, int top, int right, int bottom,
                             const u8* record, i32 index);

}  // namespace rpt::engine::render
