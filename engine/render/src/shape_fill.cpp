// Fill brushes of the shape drawers: plain fills, greys, white and hatches; the other fill codes
// make no brush yet.
#include "shape_fill.h"

#include "engine/render/backend.h"

namespace rpt::engine::render {

namespace {

// Hatch styles of fill codes 6 to 11.
constexpr int kHatchOfFill[6] = {3, 2, 0, 1, 4, 5};
// Stock brushes of fill codes 2 to 5: dark grey, grey, light grey, white.
constexpr int kStockOfFill[4] = {3, 2, 1, 0};

}  // namespace

Handle shapeFillBrush(EngineContext& ctx, const u8*, i32 fill, ColorRef fore, ColorRef back, int left, int top, int,
                      int, bool) {
    const bool colour = ctx.header.colorFlag != 0;
    const ColorRef f = colour ? fore : 0x000000, b = colour ? back : 0xFFFFFF;
    if (fill < 0 || fill > 11) return 0;
    const Handle dc = GetDrawDC(ctx);
    g_intfunSetTextColor(ctx, dc, fill == 5 ? 0xFFFFFF : f);
    Surface& s = surface();
    Handle brush = 0;
    if (fill == 0) brush = s.getStockObject(kNullBrush);
    else if (fill == 1) brush = s.createSolidBrush(f);
    else if (fill <= 5) brush = s.getStockObject(kStockOfFill[fill - 2]);
    else brush = s.createHatchBrush(kHatchOfFill[fill - 6], f);
    surface().setBkColor(dc, b);
    g_intfunSetBrushOrgEx(ctx, dc, left, top);
    return brush;
}

}  // namespace rpt::engine::render
