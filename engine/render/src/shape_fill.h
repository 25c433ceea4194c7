// The fill brush of a second-generation shape, made through the one call the shape drawers use.
#pragma once

#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// A brush for the fill code over the device box, made on the drawing DC with its text colour,
// background colour and brush origin set; 0 when no new brush is needed or none exists for the
// code (the DC keeps the brush it holds). The caller owns a returned brush.
Handle shapeFillBrush(EngineContext& ctx, const u8* effects, i32 fillCode, ColorRef fore, ColorRef back, int left,
                      int top, int right, int bottom, bool useCache);

}  // namespace rpt::engine::render
