// The layout grid and the rulers.
#include "engine/render/grid_rulers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/export_guard.h"
#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "model/formfile.h"
#include "model/records.h"
#include "platform/gdi.h"

namespace rpt::engine::render {

namespace {

using I64 = std::int64_t;
constexpr I64 kI64Max = std::numeric_limits<I64>::max();

constexpr ColorRef kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0x808080;
constexpr int kPenSolid = 0;
constexpr int kPenFailed = 1;
constexpr int kStockWhiteBrush = 0, kStockFaceBrush = 15;
constexpr int kSysColorWindow = 5;
constexpr int kDeviceWidth = 8, kDeviceHeight = 10;  // the device-capability indexes of the pixel extents
using platform::gdi::kLongestSurfaceSide;           // pixels: no screen image a context draws into is longer

i32 clampI32(I64 v) {
    return static_cast<i32>(std::clamp<I64>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}
// a x b, held to the 64-bit range.
I64 mulSat(I64 a, I64 b) {
    if (a == 0 || b == 0) return 0;
    const bool negative = (a < 0) != (b < 0);
    const I64 ua = a < 0 ? -a : a, ub = b < 0 ? -b : b;
    if (ua > kI64Max / ub) return negative ? -kI64Max : kI64Max;
    return negative ? -(ua * ub) : ua * ub;
}

// The fine mapping of n pitch steps: (n x pitch x zoom / 100 - (scroll - frame) x 100) / (144000 / dpi).
i32 fineAxis(const EngineContext& ctx, I64 n, i32 pitch, i32 scroll, i32 frame) {
    const I64 scale = ctx.dpi != 0 ? 144000 / ctx.dpi : 0;
    if (scale == 0) return 0;
    const I64 at = mulSat(mulSat(n, pitch), ctx.zoom) / 100;
    const I64 origin = (I64{scroll} - frame) * 100;
    return clampI32((at - origin) / scale);
}

i32 px(const EngineContext& ctx, I64 twips) { return clampI32(twips * ctx.dpi / 1440); }

// Steps n = 0, 1, 2 ... while n x pitch / 100 < length, over the part of the axis a device can show:
// the walk starts just before the first step at or after position 0 and ends at the first step
// past `extent` pixels. A grid finer than the device's pixels stops after a bounded number of
// steps.
template <typename Position, typename Step>
void forEachStep(const EngineContext& ctx, i32 pitch, i32 length, i32 scroll, i32 frame, i32 extent,
                 Position&& position, Step&& step) {
    if (pitch <= 0 || ctx.zoom <= 0) return;
    const I64 perStep = mulSat(pitch, ctx.zoom);  // hundredths of a twip x 100 per step
    const I64 origin = (I64{scroll} - frame) * 100;
    I64 n = origin > 0 ? std::max<I64>(0, mulSat(origin, 100) / perStep - 1) : 0;
    const I64 limit = n + 16 * (I64{std::max(extent, 0)} + 2);
    for (; n < limit && mulSat(n, pitch) / 100 < length; ++n) {
        const i32 at = position(n);
        if (at > extent) break;
        if (!step(n, at)) break;
    }
}

void line(Handle dc, int x1, int y1, int x2, int y2) {
    surface().moveTo(dc, x1, y1);
    surface().lineTo(dc, x2, y2);
}

Handle systemColorBrush(int index) {
    return surface().getStockObject(index == kSysColorWindow ? kStockWhiteBrush : kStockFaceBrush);
}

// The ruler numbers' font: "Times New Roman", 13 pixels, normal weight, ANSI characters.
Handle rulerFont() {
    LogFont f{};
    f.height = 13;
    f.weight = 400;
    f.charSet = 0;
    std::strncpy(f.faceName, "Times New Roman", sizeof f.faceName - 1);
    return surface().createFontIndirect(f);
}

// Tick length in tenths of the ruler's thickness: longer at every fifth and tenth step.
int tickTenths(I64 n, int tenth) { return n % 10 == 0 ? tenth : n % 5 == 0 ? 4 : 2; }

// Labelled steps and their numbers by the grid index: metric pitches count millimetres, the others
// characters or lines.
bool labelled(I64 n, i32 index) { return (index == 1 || index == 2) ? n % 5 == 0 : n % 10 == 0; }
I64 labelOf(I64 n, i32 index) { return index == 1 ? n * 10 : index == 2 ? n * 5 : n; }

// A section's ruler looks sunken: two black lines along its outer edges, two grey ones inside them.
struct EdgeLine {
    int x1, y1, x2, y2;
};
bool sunkenEdge(Handle dc, const EdgeLine (&black)[2], const EdgeLine (&grey)[2]) {
    for (const auto& [colour, lines] : {std::pair{kBlack, &black}, std::pair{kGrey, &grey}}) {
        SelectedPen pen(dc, kPenSolid, 0, colour);
        if (!pen.made()) return false;
        for (const EdgeLine& l : *lines) line(dc, l.x1, l.y1, l.x2, l.y2);
    }
    return true;
}

}  // namespace

bool gridExtent(const EngineContext& ctx, GridExtent& out) {
    const PageData* page = currentPageData(ctx);
    if (!page) return false;
    const model::FormInfo& info = page->block.info;
    out.section = ctx.header.version == model::kVersionSection;
    const i32* values = out.section ? ctx.header.pageSettings : info.settings;
    out.pitchX = values[model::kSetGridPitchX], out.pitchY = values[model::kSetGridPitchY];
    out.indexX = values[model::kSetGridWidthIndex], out.indexY = values[model::kSetGridHeightIndex];
    const i32 marginX = info.settings[model::kSetDrawMarginX], marginY = info.settings[model::kSetDrawMarginY];
    if (out.section) {
        out.gridWidth = out.rulerWidth = values[model::kSetDrawWidth];
        out.gridHeight = out.rulerHeight = info.labelHeight;
    } else if (info.labelLayout == 0 || ctx.printing == 1) {
        out.gridWidth = out.rulerWidth = info.settings[model::kSetDrawWidth];
        out.gridHeight = out.rulerHeight = info.settings[model::kSetDrawHeight];
    } else {
        out.gridWidth = info.labelWidth, out.gridHeight = info.labelHeight;
        out.rulerWidth = clampI32(I64{info.labelWidth} + 2 * I64{marginX});
        out.rulerHeight = clampI32(I64{info.labelHeight} + 2 * I64{marginY});
    }
    return true;
}

i32 gridX(const EngineContext& ctx, I64 n, i32 pitch) {
    return fineAxis(ctx, n, pitch, ctx.viewOriginX, ctx.viewDisplacementX);
}
i32 gridY(const EngineContext& ctx, I64 n, i32 pitch) {
    return fineAxis(ctx, n, pitch, ctx.viewOriginY, ctx.viewDisplacementY);
}

int DrawLayoutGrid(EngineContext& ctx, int mode) {
    GridExtent g;
    if (!gridExtent(ctx, g)) return 0;
    const Handle dc = ctx.targetDc;
    const bool printing = mode == kGridPrinting;
    if (printing) SetDirectDrawFlag(ctx, model::kKindLine2, 0, 0, nullptr);  // lines go straight to the page
    g_intfunSetROP2(ctx, dc, kR2CopyPen);
    const Handle pen = surface().createPen(kPenSolid, 0, printing ? kBlack : static_cast<ColorRef>(ctx.gridColor));
    if (!pen) return kPenFailed;
    Handle old1 = 0, old2 = 0;
    g_intfunSelectObjectSave(ctx, dc, pen, &old1, &old2);

    const i32 pictureW = px(ctx, ctx.pictureWidth), pictureH = px(ctx, ctx.pictureHeight);
    i32 pageW = 0, pageH = 0;
    if (printing) pagePixelSize(ctx, pageW, pageH);
    // On the screen no surface is longer than kLongestSurfaceSide: steps past it are drawn nowhere,
    // and a damaged section 2147483647 twips wide must not cost millions of lines per redraw.
    const i32 screenLimit = printing ? std::numeric_limits<i32>::max() : kLongestSurfaceSide;
    const i32 extentX = std::min(std::max({pictureW, pageW, surface().getDeviceCaps(dc, kDeviceWidth)}), screenLimit);
    const i32 extentY = std::min(std::max({pictureH, pageH, surface().getDeviceCaps(dc, kDeviceHeight)}), screenLimit);

    i32 top = pixelY(ctx, 0), bottom = pixelY(ctx, g.gridHeight);
    i32 left = pixelX(ctx, 0), right = pixelX(ctx, g.gridWidth);
    if (!printing) {
        top = std::clamp(top, 0, std::max(pictureH, 0)), bottom = std::clamp(bottom, 0, std::max(pictureH, 0));
        left = std::clamp(left, 0, std::max(pictureW, 0)), right = std::clamp(right, 0, std::max(pictureW, 0));
    }
    auto vertical = [&](i32 x) {
        g_intfunMoveToEx(ctx, dc, x, top);
        g_intfunLineTo(ctx, dc, x, bottom);
    };
    auto horizontal = [&](i32 y) {
        g_intfunMoveToEx(ctx, dc, left, y);
        g_intfunLineTo(ctx, dc, right, y);
    };
    forEachStep(
        ctx, g.pitchX, g.gridWidth, ctx.viewOriginX, ctx.viewDisplacementX, extentX,
        [&](I64 n) { return gridX(ctx, n, g.pitchX); }, [&](I64, i32 x) { return vertical(x), true; });
    vertical(pixelX(ctx, g.gridWidth));
    forEachStep(
        ctx, g.pitchY, g.gridHeight, ctx.viewOriginY, ctx.viewDisplacementY, extentY,
        [&](I64 n) { return gridY(ctx, n, g.pitchY); }, [&](I64, i32 y) { return horizontal(y), true; });
    horizontal(pixelY(ctx, g.gridHeight));

    g_intfunRestoreObjectDelete(ctx, dc, old1, old2);
    return 0;
}

namespace {

// What tells the two rulers apart: the horizontal one runs along x with its ticks hanging down,
// the vertical one along y with its ticks pointing right.
struct RulerAxis {
    bool vertical;
    Handle dc;
    i32 length;        // the ruler's length in twips
    i32 extent;        // its length in pixels
    i32 pitch, index;
    i32 scroll, frame;
    int longTick;      // tenths of the thickness at every tenth step
    int numbersFrom;   // pixels ten pitches must measure for numbers
    bool tickAtZero;
};

// Draws a line across the ruler at position `at` (pixels along it), `tenths` of its thickness long.
void tick(const RulerAxis& a, i32 at, i32 thickness, int tenths) {
    const i32 end = thickness * tenths / 10;
    if (a.vertical) line(a.dc, 0, at, end, at);
    else line(a.dc, at, 0, at, end);
}

int drawRuler(EngineContext& ctx, const GridExtent& g, const RulerAxis& a, int systemColor) {
    Surface& s = surface();
    const i32 T = px(ctx, ctx.rulerThickness), L = a.extent;
    s.fillRect(a.dc, a.vertical ? Rect{0, 0, T + 1, L + 1} : Rect{0, 0, L + 1, T + 1}, systemColorBrush(systemColor));
    if (g.section) {
        const bool ok = a.vertical ? sunkenEdge(a.dc, {{T - 1, 0, T - 1, L - 1}, {0, L - 1, T, L - 1}},
                                                {{T - 2, 1, T - 2, L - 2}, {1, L - 2, T - 1, L - 2}})
                                   : sunkenEdge(a.dc, {{0, T - 1, L, T - 1}, {L, 0, L, T}},
                                                {{1, T - 2, L - 1, T - 2}, {L - 1, 0, L - 1, T - 1}});
        if (!ok) return kPenFailed;
    }
    if (ctx.zoom < 25) return 0;

    s.setROP2(a.dc, kR2CopyPen);
    // Steps past the ruler's own surface would be drawn nowhere: a section billions of twips high
    // must not cost millions of ticks and numbers per redraw. A context that reports no size (none
    // bound to the ruler yet) is walked no further than the longest side a drawing surface can have.
    const i32 shown = s.getDeviceCaps(a.dc, a.vertical ? kDeviceHeight : kDeviceWidth);
    const i32 walked = std::min(L, shown > 0 ? shown : kLongestSurfaceSide);
    auto position = [&](I64 n) { return fineAxis(ctx, n, a.pitch, a.scroll, a.frame); };
    // Black ticks, then white ones a pixel further along: engraved.
    for (const auto& pass : {std::pair{kBlack, 0}, std::pair{kWhite, 1}}) {
        const i32 shift = pass.second;
        SelectedPen pen(a.dc, kPenSolid, 0, pass.first);
        if (!pen.made()) return kPenFailed;
        forEachStep(ctx, a.pitch, a.length, a.scroll, a.frame, walked, position, [&](I64 n, i32 at) {
            if ((n == 0 && !a.tickAtZero) || (ctx.zoom == 25 && n % 5 != 0)) return true;
            tick(a, at + shift, T, tickTenths(n, a.longTick));
            return true;
        });
        const i32 end = a.vertical ? pixelY(ctx, a.length) : pixelX(ctx, a.length);
        tick(a, end + shift, T, 2);
    }

    if (mulSat(mulSat(I64{a.pitch} * 10, ctx.zoom) / 100, ctx.dpi) / 144000 < a.numbersFrom) return 0;
    const Handle font = rulerFont();
    const Handle previous = font ? s.selectObject(a.dc, font) : 0;
    // The numbers stand on the ruler's face whatever mode the DC was left in: the ruler mark sets
    // its own background mode on these DCs, so a ruler drawn before the first mark would otherwise
    // box its numbers and one drawn after it would not.
    const int previousMode = s.setBkMode(a.dc, kTransparent);
    forEachStep(ctx, a.pitch, a.length, a.scroll, a.frame, walked, position, [&](I64 n, i32 at) {
        if (!labelled(n, a.index)) return true;
        const std::string text = std::to_string(labelOf(n, a.index));
        if (a.vertical) {
            const int c = text.size() == 1 ? 11 : text.size() == 2 ? 6 : 1;
            s.textOutA(a.dc, c - 2, at + 2, text);
        } else {
            s.textOutA(a.dc, at + 3, T * 3 / 10 - 2, text);
        }
        return true;
    });
    if (previousMode) s.setBkMode(a.dc, previousMode);
    if (previous) s.selectObject(a.dc, previous);
    if (font) s.deleteObject(font);
    return 0;
}

}  // namespace

int DrawHruler(EngineContext& ctx, int systemColor) {
    GridExtent g;
    if (!gridExtent(ctx, g)) return 0;
    const RulerAxis a{false, ctx.hRulerDc, g.rulerWidth, px(ctx, ctx.pictureWidth), g.pitchX, g.indexX,
                      ctx.viewOriginX, ctx.viewDisplacementX, 7, 22, !g.section};
    return drawRuler(ctx, g, a, systemColor);
}

int DrawVruler(EngineContext& ctx, int systemColor) {
    GridExtent g;
    if (!gridExtent(ctx, g)) return 0;
    const i32 H = g.section ? px(ctx, I64{g.rulerHeight} * ctx.zoom / 100) : px(ctx, ctx.pictureHeight);
    const RulerAxis a{true, ctx.vRulerDc, g.rulerHeight, H, g.pitchY, g.indexY,
                      ctx.viewOriginY, ctx.viewDisplacementY, 6, 13, true};
    return drawRuler(ctx, g, a, systemColor);
}

int DrawRulerLine(EngineContext& ctx, i32 x, i32 y, i32 penWidth, i32 penStyle, i32 backMode, i32 rop2, i32 penColor,
                  i32 backColor) {
    Surface& s = surface();
    const Handle h = ctx.hRulerDc, v = ctx.vRulerDc;
    for (const Handle dc : {h, v}) {
        s.setBkMode(dc, backMode);
        s.setBkColor(dc, static_cast<ColorRef>(backColor));
        s.setROP2(dc, rop2);
    }
    const Handle pen = s.createPen(penStyle, penWidth, static_cast<ColorRef>(penColor));
    if (!pen) return kPenFailed;
    const i32 T = px(ctx, ctx.rulerThickness);
    const Handle oldH = s.selectObject(h, pen);
    const i32 X = pixelX(ctx, x);
    line(h, X, 0, X, T);
    const Handle oldV = s.selectObject(v, pen);
    const i32 Y = pixelY(ctx, y);
    line(v, 0, Y, T, Y);
    if (oldH) s.selectObject(h, oldH);
    if (oldV) s.selectObject(v, oldV);
    s.deleteObject(pen);
    return 0;
}

}  // namespace rpt::engine::render

using namespace rpt::engine;

RPT_EXPORT std::int32_t zevDrawGrid(std::int32_t handle, std::int32_t mode) {
    return withContextForDrawing(handle, [&](EngineContext& ctx) { return render::DrawLayoutGrid(ctx, mode); });
}

RPT_EXPORT std::int32_t zevDrawHruler(std::int32_t handle, std::int32_t systemColor) {
    return withContextForDrawing(handle, [&](EngineContext& ctx) { return render::DrawHruler(ctx, systemColor); });
}

RPT_EXPORT std::int32_t zevDrawVruler(std::int32_t handle, std::int32_t systemColor) {
    return withContextForDrawing(handle, [&](EngineContext& ctx) { return render::DrawVruler(ctx, systemColor); });
}

RPT_EXPORT std::int32_t zevDrawRulerLine(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t penWidth,
                                         std::int32_t penStyle, std::int32_t backMode, std::int32_t rop2,
                                         std::int32_t penColor, std::int32_t backColor) {
    return withContextForDrawing(handle, [&](EngineContext& ctx) {
        return render::DrawRulerLine(ctx, x, y, penWidth, penStyle, backMode, rop2, penColor, backColor);
    });
}
