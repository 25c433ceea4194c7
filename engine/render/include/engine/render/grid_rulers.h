// The layout grid behind the page and the two rulers beside the canvas, with ticks at the grid
// pitch and numbers in millimetres or characters, and the ruler mark that follows the mouse.
//
// Pitches are hundredths of a twip; the n-th line or tick lies at n x pitch, mapped in one step
// (never summed), so long rulers do not drift at pitches that are not whole twips.
#pragma once

#include <cstdint>

#include "base/export.h"
#include "engine/context.h"

namespace rpt::engine::render {

// Extent of the grid and the rulers for the current page (twips) and its grid settings.
struct GridExtent {
    bool section = false;         // a section form: every section its own canvas and vertical ruler
    i32 gridWidth = 0, gridHeight = 0;
    i32 rulerWidth = 0, rulerHeight = 0;  // lengths of the horizontal and the vertical ruler
    i32 pitchX = 0, pitchY = 0;   // hundredths of a twip
    i32 indexX = 0, indexY = 0;   // grid width and height index (1 to 14): how the numbers read
};
// false when the context holds no current page.
bool gridExtent(const EngineContext& ctx, GridExtent& out);

// The device position of the n-th pitch step along each axis.
i32 gridX(const EngineContext& ctx, std::int64_t n, i32 pitch);
i32 gridY(const EngineContext& ctx, std::int64_t n, i32 pitch);

inline constexpr int kGridPrinting = 1;
int DrawLayoutGrid(EngineContext& ctx, int mode);
int DrawHruler(EngineContext& ctx, int systemColor);
int DrawVruler(EngineContext& ctx, int systemColor);
int DrawRulerLine(EngineContext& ctx, i32 x, i32 y, i32 penWidth, i32 penStyle, i32 backMode, i32 rop2, i32 penColor,
                  i32 backColor);

}  // namespace rpt::engine::render

// The layout grid on the main DC: mode 1 prints it in black, any other mode draws it on the canvas
// in the grid colour, held to the canvas. 0; 1 when the pen cannot be made; -2 on a fault.
RPT_EXPORT std::int32_t zevDrawGrid(std::int32_t ctx, std::int32_t mode);
// The rulers on the ruler DCs, their background the system colour of the index (15: the face of
// buttons). 0; 1 when a pen cannot be made; -2 on a fault.
RPT_EXPORT std::int32_t zevDrawHruler(std::int32_t ctx, std::int32_t systemColor);
RPT_EXPORT std::int32_t zevDrawVruler(std::int32_t ctx, std::int32_t systemColor);
// The mouse mark on both rulers at (x, y) twips; drawn twice with the inverting operation it goes.
RPT_EXPORT std::int32_t zevDrawRulerLine(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t penWidth,
                                         std::int32_t penStyle, std::int32_t backMode, std::int32_t rop2,
                                         std::int32_t penColor, std::int32_t backColor);
