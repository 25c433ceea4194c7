// The designer's transient marks on its canvas: the clip rectangle of a partial repaint, clearing
// the canvas, rubber bands, the handles of the selected objects and a sample box. They draw
// straight on the main DC (the canvas), never through the printed page.
//
// Rubber bands take a pen width, pen style, background mode (1 transparent, 2 opaque), raster
// operation (6 inverts, 13 copies), pen colour and background colour; drawn twice with the
// inverting operation they leave the canvas as it was. Coordinates are twips mapped like the
// page (zoom, frame and scroll origin, dpi).
#pragma once

#include <cstdint>

#include "base/export.h"
#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// How a rubber band is drawn.
struct BandStyle {
    i32 width = 0, style = 0, backMode = 1, rop2 = 6;
    i32 color = 0, backColor = 0;
};

int PutClipInfo(EngineContext& ctx, i32 x, i32 y, i32 width, i32 height);
int ClearPicture(EngineContext& ctx);
int DrawSingleLine(EngineContext& ctx, i32 x1, i32 y1, i32 x2, i32 y2, const BandStyle& style);
int DrawSingleBox(EngineContext& ctx, i32 x1, i32 y1, i32 x2, i32 y2, const BandStyle& style);
int DrawSingleCircle(EngineContext& ctx, i32 x1, i32 y1, i32 x2, i32 y2, const BandStyle& style);
int DrawSingleArc(EngineContext& ctx, i32 x1, i32 y1, i32 x2, i32 y2, i32 startX, i32 startY, i32 endX, i32 endY,
                  const BandStyle& style);
int DrawSinglePolygon(EngineContext& ctx, const BandStyle& style);
int ObjectsDrawSelectBox(EngineContext& ctx);
int DrawFillBox(EngineContext& ctx, Handle dc, i32 x, i32 y, i32 w, i32 h, i32 lwidth, i32 backMode, i32 fill,
                i32 radius, i32 cornerBits, ColorRef fore, ColorRef back);

}  // namespace rpt::engine::render

// The clip rectangle (twips) that the drawers cull against, made the main DC's clip region; a
// width of 0 or less removes both. 0.
RPT_EXPORT std::int32_t zevPutClipInfo(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height);
// Paints the whole canvas in its background colour. 0.
RPT_EXPORT std::int32_t zevClearPicture(std::int32_t ctx);

// Each band: 0, or 1 when the pen cannot be made (nothing drawn).
RPT_EXPORT std::int32_t zevDrawSingleLine(std::int32_t ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                          std::int32_t y2, std::int32_t penWidth, std::int32_t penStyle,
                                          std::int32_t backMode, std::int32_t rop2, std::int32_t penColor,
                                          std::int32_t backColor);
// Two opposite corners.
RPT_EXPORT std::int32_t zevDrawSingleBox(std::int32_t ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                         std::int32_t y2, std::int32_t penWidth, std::int32_t penStyle,
                                         std::int32_t backMode, std::int32_t rop2, std::int32_t penColor,
                                         std::int32_t backColor);
// The ellipse of the bounding corners, unfilled.
RPT_EXPORT std::int32_t zevDrawSingleCircle(std::int32_t ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                            std::int32_t y2, std::int32_t penWidth, std::int32_t penStyle,
                                            std::int32_t backMode, std::int32_t rop2, std::int32_t penColor,
                                            std::int32_t backColor);
// The arc of the bounding corners from the radial through the start point to the one through the
// end point.
RPT_EXPORT std::int32_t zevDrawSingleArc(std::int32_t ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                         std::int32_t y2, std::int32_t startX, std::int32_t startY, std::int32_t endX,
                                         std::int32_t endY, std::int32_t penWidth, std::int32_t penStyle,
                                         std::int32_t backMode, std::int32_t rop2, std::int32_t penColor,
                                         std::int32_t backColor);
// The polygon of the context's polygon buffer: straight sides for line kind 1 or 3 points or
// fewer, else the smooth curve through them. -2 when memory for the points cannot be had.
RPT_EXPORT std::int32_t zevDrawSinglePolygon(std::int32_t ctx, std::int32_t penWidth, std::int32_t penStyle,
                                             std::int32_t backMode, std::int32_t rop2, std::int32_t penColor,
                                             std::int32_t backColor);

// The handles of every selected object of the current page, inverted (6 x 6 pixels at each corner)
// or, for polygon vertices, filled black. 0; -1 when the page has no sequence list; -2 on a fault.
RPT_EXPORT std::int32_t zevObjectsDrawSelectBox(std::int32_t ctx);

// A sample box on any DC, twips scaled by the dpi alone: outline (lwidth rule; 0 none), fill code,
// rounded corners (radius 0.01 mm, corner bits). 0; 1 when the pen cannot be made.
RPT_EXPORT std::int32_t zevDrawFillBox(std::int32_t ctx, std::int32_t dc, std::int32_t x, std::int32_t y,
                                       std::int32_t w, std::int32_t h, std::int32_t lwidth, std::int32_t backMode,
                                       std::int32_t fill, std::int32_t radius, std::int32_t cornerBits,
                                       std::int32_t foreColor, std::int32_t backColor);
