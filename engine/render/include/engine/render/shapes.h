// What the second-generation shape drawers share with the effects and the rubber bands: the pen
// rule, line widths in the units each user needs, culling, the smooth polygon path and the hook
// that hands an object to the effect renderers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/context.h"
#include "engine/render/draw_services.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// A pen of `width` device pixels: geometric with the cap and join on the current platform family
// above width 1, else cosmetic (a styled cosmetic pen is at most 1 wide). Black unless the form
// is in colour. 0 when it cannot be made.
Handle g_intfunCreatePen(const EngineContext& ctx, i32 width, i32 style, ColorRef color, i32 cap, i32 join);

// Line widths of an lwidth value: pixels of a 96-dpi screen; pixels at `dpi` times `percent`;
// twips of the pen for culling (0 on a printer).
std::int64_t GetLineWidth96(const EngineContext& ctx, i32 lwidth);
std::int64_t GetLineWidthScaled(const EngineContext& ctx, i32 lwidth, i32 dpi, i32 percent);
std::int64_t GetLineWidthTwips(const EngineContext& ctx, i32 lwidth);

// 1 when the box (twips; negative sides extend left or up), grown by the pen, the arrowheads, the
// shadow and the 3-D edge, meets the clip rectangle grown by 100 twips; 0 outside. effects is the
// object's ExtAttrBlock.
int IsInClip2(const EngineContext& ctx, i32 x, i32 y, i32 w, i32 h, i32 lwidth, int arrowheads, const u8* effects);
// The grown box IsInClip2 tests (off a printer, which culls nothing).
CullExtent shapeExtent(const EngineContext& ctx, i32 x, i32 y, i32 w, i32 h, i32 lwidth, int arrowheads, const u8* effects);

struct TwipPoint {
    std::int64_t x = 0, y = 0;
};
// The Bezier points of the smooth curve through a polygon of n >= 4 points (twips), each mapped to
// device pixels as it is appended: 3k + 1 points, closed curves starting and ending at the
// midpoint of the first side.
std::vector<Point> smoothPathPoints(const std::vector<TwipPoint>& points, bool closed,
                                    const std::function<Point(const TwipPoint&)>& toDevice);

// The outline of a box with its corners rounded by radius R (device pixels), each corner a Bezier
// with its control points at half the radius, stroked and filled as one path; a corner whose bit
// (1 top left, 2 top right, 4 bottom left, 8 bottom right) is clear stays square.
void DrawRoundedBoxPath(EngineContext& ctx, Handle dc, int left, int top, int right, int bottom, int R, int corners);

// What the effect hook hands on of a drawn object.
struct ObjectEffectArgs {
    i32 x = 0, y = 0, w = 0, h = 0;  // twips
    ColorRef lineColor = 0, backColor = 0;
    i32 fillCode = 0, backMode = 0;
    i32 cornerRadius = 0, cornerBits = 0;  // 0.01 mm
    i32 arcKind = 0;
    i32 arcStartX = 0, arcStartY = 0, arcEndX = 0, arcEndY = 0;  // absolute twips
    i32 pointCount = 0;
    const Point* points = nullptr;  // effect resolution
    i32 closed = 0, lineKind = 0;
    i32 lwidth = 0, penStyle = 0, cap = 0, join = 0;
    i32 startArrowStyle = 0, startArrowSize = 0, endArrowStyle = 0, endArrowSize = 0;
};
// pass 1: the fill-over pass alone; otherwise shadow then 3-D edge. The result of the last
// renderer called, -1 when none was, 0 in fast print mode.
int m_intfunDrawObjectEffects(EngineContext& ctx, int shape, const u8* effects, const ObjectEffectArgs& args, int pass);

}  // namespace rpt::engine::render
