// Pens, line widths and culling of second-generation shapes.
#include <algorithm>
#include <cstddef>
#include <limits>

#include "base/bytes.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/shapes.h"
#include "model/line_width.h"
#include "model/records.h"

namespace rpt::engine::render {

using model::ExtAttrBlock;
using model::kLineWidthMetricBase;

namespace {

// Narrows by clamping, so an oversized width becomes the largest int and does not change sign.
int toInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Without colour the pen is black. Wide pens on the NT platform are geometric, which lets them
// keep their dash style, ends and joins; the rest are simple pens.
Handle g_intfunCreatePen(const EngineContext& ctx, i32 width, i32 style, ColorRef color, i32 cap, i32 join) {
    if (ctx.header.colorFlag != 1) color = 0;
    Surface& s = surface();
    if (ctx.platformId == kPlatformIdNt && width > 1) {
        // Other cap and join values leave the flag 0, which GDI takes as round.
        const int end = cap == 1 ? kPenEndSquare : cap == 2 ? kPenEndFlat : 0;
        const int corner = join == 1 ? kPenJoinMiter : join == 2 ? kPenJoinBevel : 0;
        // A style outside the line styles makes no pen rather than one with stray flags.
        if (style < 0 || style > 0xFF) return 0;
        return s.extCreatePen(kPenGeometric | end | corner | style, width, color);
    }
    // A simple GDI pen shows a dash style only up to width 1, so the style is kept and the width
    // given up.
    if (style != 0 && width > 1) width = 1;
    return s.createPen(style, width, color);
}

// Widths below kLineWidthMetricBase are pixels at the design dpi: 3 at 72 dpi becomes 4. From the
// base upward the excess is metric: an excess of 100 gives 100000 / 26458 = 3.
std::int64_t GetLineWidth96(const EngineContext& ctx, i32 lwidth) {
    if (lwidth < kLineWidthMetricBase) {
        if (ctx.lineWidthDpi == 0) return lwidth;  // no design dpi: no rescale
        return std::int64_t{lwidth} * 96 / ctx.lineWidthDpi;
    }
    return (std::int64_t{lwidth} - kLineWidthMetricBase) * 1000 / 26458;
}

// Scales a width to the given dpi and percentage, cutting after each step: 2 at a design dpi of
// 96, for 144 dpi and 50 percent, gives 3 and then 1.
std::int64_t GetLineWidthScaled(const EngineContext& ctx, i32 lwidth, i32 dpi, i32 percent) {
    if (lwidth >= kLineWidthMetricBase) return model::millimetreLineUnits(lwidth - kLineWidthMetricBase, dpi, percent);
    std::int64_t px = 0;
    // On a printer the pixel width is taken as it stands, and a zero design dpi takes the same
    // path, which also avoids dividing by zero.
    if (ctx.outputKind == kOutputPrinter || ctx.lineWidthDpi == 0) {
        px = lwidth;
    } else {
        px = std::int64_t{lwidth} * dpi / ctx.lineWidthDpi;
    }
    return px * percent / 100;
}

// The width as shapeExtent needs it, in the units of the shape's box. Printers get 0, as IsInClip2
// does not cull there.
std::int64_t GetLineWidthTwips(const EngineContext& ctx, i32 lwidth) {
    if (ctx.outputKind == kOutputPrinter) return 0;
    if (lwidth < kLineWidthMetricBase) {
        // A negative width is a pen style with a pen of width 0.
        const std::int64_t v = std::max<i32>(lwidth, 0);
        const std::int64_t px = ctx.lineWidthDpi != 0 ? v * ctx.dpi / ctx.lineWidthDpi : v;
        return mmtotp(px2mm(toInt(px), ctx.dpi));
    }
    if (ctx.dpi <= 0) return 0;
    return mmtotp(lwidth - kLineWidthMetricBase);
}

// Works in 64 bits throughout, so boxes near the i32 limits can grow without wrapping. A null fx
// skips the shadow and 3-D growth.
CullExtent shapeExtent(const EngineContext& ctx, i32 x, i32 y, i32 w, i32 h, i32 lwidth, int arrowheads, const u8* fx) {
    std::int64_t left = x, top = y, width = w, height = h;
    // A box drawn backwards is turned round first: x 500 with w -100 becomes left 400 and width
    // 100.
    if (width < 0) left += width, width = -width;
    if (height < 0) top += height, height = -height;
    std::int64_t right = left + width, bottom = top + height;
    std::int64_t grow = GetLineWidthTwips(ctx, lwidth);
    // Arrowheads reach past the line, so the margin becomes six times the width: 20 grows to 120.
    if (arrowheads) grow += 5 * grow;
    left -= grow, top -= grow, right += grow, bottom += grow;
    if (fx) {
        if (fx[offsetof(ExtAttrBlock, shadowOn)] != 0) {
            const std::int64_t ox = mmtotp(loadLE<i16>(fx + offsetof(ExtAttrBlock, shadowOffsetX)));
            const std::int64_t oy = mmtotp(loadLE<i16>(fx + offsetof(ExtAttrBlock, shadowOffsetY)));
            switch (fx[offsetof(ExtAttrBlock, shadowType)]) {
                case 1: left -= ox, top -= oy; break;
                case 2: right += ox, top -= oy; break;
                case 3: left -= ox, bottom += oy; break;
                case 4: right += ox, bottom += oy; break;
                // Types 5 and 6 reach sideways by three times the height, which by now includes
                // the line margin.
                case 5: left -= 3 * (bottom - top); break;
                case 6: right += 3 * (bottom - top); break;
                default: break;  // inner shadows stay inside
            }
        }
        if (fx[offsetof(ExtAttrBlock, effect3dOn)] != 0) {
            const std::int64_t ox = mmtotp(loadLE<i16>(fx + offsetof(ExtAttrBlock, offset3dX)));
            const std::int64_t oy = mmtotp(loadLE<i16>(fx + offsetof(ExtAttrBlock, offset3dY)));
            left -= ox, right += ox, top -= oy, bottom += oy;
        }
    }
    return {left, top, right, bottom};
}

// Printers draw every shape; elsewhere the grown extent, not the bare box, is tested, so a shape
// whose shadow alone is visible is still drawn.
int IsInClip2(const EngineContext& ctx, i32 x, i32 y, i32 w, i32 h, i32 lwidth, int arrowheads, const u8* fx) {
    if (ctx.outputKind == kOutputPrinter) return 1;
    return extentMeets(shapeExtent(ctx, x, y, w, h, lwidth, arrowheads, fx), cullWindow(ctx)) ? 1 : 0;
}

}  // namespace rpt::engine::render
