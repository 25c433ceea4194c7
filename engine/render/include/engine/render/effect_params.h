// Framed boxes and circles: the shape filled off-screen and shaded as a bevelled frame, put onto
// the page and kept in the render cache.
#pragma once

#include <span>

#include "engine/context.h"
#include "engine/render/effects.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// A frame in device pixels: its width B, the flat part G (none when not positive), the style (1
// raised, 2 sunken, 3 outer raised and inner sunken, 4 the reverse; others draw no frame) and the
// depth (0 to 50).
struct FrameSpec {
    int width = 0, flat = 0, style = 0, depth = 0;
};

// The whole box or circle over left, top, right, bottom (device pixels) with the brush given, on
// the drawing DC; record is the object's record. The scan lines of the last transfer, or 0 when
// drawn from the cache or when memory is short.
int m_intfunDrawFramedBox(EngineContext& ctx, Handle brush, int left, int top, int right, int bottom, const u8* record,
                          i32 index);
int m_intfunDrawFramedCircle(EngineContext& ctx, Handle brush, int left, int top, int right, int bottom,
                             const u8* record, i32 index);

// The box outline filled (and stroked) with the DC's brush and pen: a rectangle, or rounded corners
// of the frame width (0.01 mm) at most half the record's box (twips); 0 or the failing call's
// result (effects.h).
int m_intfunBoxShapePath(EngineContext& ctx, Handle dc, int width, int height, i32 x1, i32 y1, i32 x2, i32 y2,
                         i32 radius, int cornerMask);
int m_intfunEllipseShape(EngineContext& ctx, Handle dc, int width, int height);

// Shade a w x h 24-bit image (rows padded to 4 bytes) of the filled shape in place.
void m_subShadeFramedBox(const FrameSpec& frame, int cornerMask, int width, int height, std::span<u8> pixels);
int m_intfunShadeFramedCircle(const FrameSpec& frame, int width, int height, std::span<u8> pixels);
// The shade of a point (dx, dy) from a rounded part's centre, lit from the light offset.
double m_dblfunCornerShade(int corner, int lightOffset, int dx, int dy, int depth, int level);
bool m_blnfunOutsideCircle(double r, double dx, double dy);
bool m_blnfunInsideEllipse(double margin, int width, int height, int x, int y);

}  // namespace rpt::engine::render
