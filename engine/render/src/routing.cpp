// The three routers and the routed device operations.
#include <array>

#include "engine/render/backend.h"

namespace rpt::engine::render {

// Page bitmaps count here as well as the printer, and fast printing switches the buffer off for
// both. GetDrawDC and GetReferenceDC rest on this answer.
bool hasBackBuffer(const EngineContext& ctx) {
    return (ctx.outputKind == kOutputPrinter || ctx.outputKind == kOutputPageBitmap) && ctx.fastPrint == 0;
}

namespace {

// Each router asks this first, so in fast printing a call goes to the target DC alone, whatever DC
// the caller named. Unlike hasBackBuffer, it is never true for a page bitmap.
bool printerFast(const EngineContext& ctx) { return ctx.outputKind == kOutputPrinter && ctx.fastPrint != 0; }

// The back buffer as a destination: the page bitmap, or on a banded page the band being drawn
// (none while the object is only measured).
Dest backBuffer(const EngineContext& ctx) {
    // The page bitmap takes page coordinates as they are, hence the zero shift.
    if (!ctx.print.banded) return {ctx.backBufferDc, 0};
    // An empty Dest has no DC, so each() skips it and the drawing call returns 0 without touching
    // a surface.
    if (ctx.print.bandPass != 2) return {};
    // The shift turns page rows into band rows: with bandTop 600, page row 650 lands on row 50 of
    // the band.
    return {ctx.backBufferDc, -ctx.print.bandTop};
}

// The page's mirror that receives what the printer receives: the page bitmap, or the recording.
Dest mirror(const EngineContext& ctx) {
    // Both mirrors take unshifted page rows. Only the band buffer needs a dy, which is why it has
    // its own place in the route instead of serving as the mirror here.
    return ctx.print.banded ? Dest{ctx.print.recordingDc, 0} : Dest{ctx.backBufferDc, 0};
}

// State and selection reach the band as well on a banded page, so that the band draws with the
// page's state.
Route withBand(const EngineContext& ctx, Route r) {
    // This does not look at bandPass, so state set while an object is only measured already
    // reaches the band DC and is in place when drawing starts.
    if (ctx.print.banded && ctx.backBufferDc) r.band = {ctx.backBufferDc, -ctx.print.bandTop};
    return r;
}

}  // namespace

// Routes output. The order of the tests matters: fast printing and page bitmaps override the DC
// passed in, and only after them does a DC other than the target pass through unchanged.
Route RouteTargetDC(const EngineContext& ctx, Handle dc) {
    if (printerFast(ctx)) return {{ctx.targetDc, 0}, {}, {}};
    if (ctx.outputKind == kOutputPageBitmap) return {{ctx.backBufferDc, 0}, {}, {}};
    // The back buffer named as itself (the draw DC of the fills) takes page rows too: on a banded
    // page they land in the band, so that a brush's origin lies where the object does.
    if (ctx.print.banded && dc != 0 && dc == ctx.backBufferDc) return {{dc, -ctx.print.bandTop}, {}, {}};
    // Off the printer, or for some other DC such as an offscreen one, the call goes just where the
    // caller said, with no shift and no mirror.
    if (ctx.outputKind != kOutputPrinter || dc != ctx.targetDc) return {{dc, 0}, {}, {}};
    // Direct drawing goes to the printer and its mirror but leaves the band out, whereas the line
    // below sends output to the back buffer and not to the printer.
    if (ctx.directDraw == 1) return {{ctx.targetDc, 0}, mirror(ctx), {}};
    return {backBuffer(ctx), {}, {}};
}

// Routes state and selection. It ignores directDraw: the printer and its mirror both get the
// setting even when output goes only to the back buffer, so either can be drawn on next.
Route RouteStateDC(const EngineContext& ctx, Handle dc) {
    if (printerFast(ctx)) return {{ctx.targetDc, 0}, {}, {}};
    if (ctx.outputKind == kOutputPageBitmap) return {{ctx.backBufferDc, 0}, {}, {}};
    if (ctx.outputKind != kOutputPrinter || dc != ctx.targetDc) return {{dc, 0}, {}, {}};
    return withBand(ctx, {{ctx.targetDc, 0}, mirror(ctx), {}});
}

// Differs from RouteStateDC on a page bitmap: the target DC is kept as primary with the back
// buffer as its mirror, and another DC stays itself instead of being replaced by the back buffer.
Route RouteSelectDC(const EngineContext& ctx, Handle dc) {
    if (printerFast(ctx)) return {{ctx.targetDc, 0}, {}, {}};
    const bool paged = ctx.outputKind == kOutputPrinter || ctx.outputKind == kOutputPageBitmap;
    if (!paged || dc != ctx.targetDc) return {{dc, 0}, {}, {}};
    return withBand(ctx, {{ctx.targetDc, 0}, mirror(ctx), {}});
}

namespace {

// Runs op on every DC of the route; the results of the primary and the secondary come back.
template <typename Op>
std::array<int, 2> each(const Route& r, Op&& op) {
    // A destination that is skipped leaves its result at 0, so a caller cannot tell it from an
    // operation that returned 0. The band's result is dropped.
    std::array<int, 2> out{0, 0};
    if (r.primary.dc) out[0] = op(r.primary);
    if (r.secondary.dc) out[1] = op(r.secondary);
    if (r.band.dc) op(r.band);
    return out;
}

int primaryResult(const std::array<int, 2>& r) { return r[0]; }
// The choice depends on whether a secondary exists, not on its result: a mirror that returns 0 is
// reported as 0 even if the primary succeeded.
int secondaryOrPrimary(const Route& route, const std::array<int, 2>& r) { return route.secondary.dc ? r[1] : r[0]; }

// For settings that must hold on all DCs of the state route; the caller sees what the primary
// returned.
template <typename Op>
int state(EngineContext& ctx, Handle dc, Op&& op) {
    return primaryResult(each(RouteStateDC(ctx, dc), op));
}
// For output: op receives each destination with its own dy and has to add it to every page row it
// passes on.
template <typename Op>
int draw(EngineContext& ctx, Handle dc, Op&& op) {
    return primaryResult(each(RouteTargetDC(ctx, dc), op));
}
template <typename Op>
int drawSecondary(EngineContext& ctx, Handle dc, Op&& op) {
    // The route is kept in a variable because the result is picked by the same route the operation
    // ran on.
    const Route r = RouteTargetDC(ctx, dc);
    return secondaryOrPrimary(r, each(r, op));
}

// Works on a copy, since the same points may be needed again for another destination with a
// different shift.
std::vector<Point> shifted(std::span<const Point> pts, int dy) {
    std::vector<Point> out(pts.begin(), pts.end());
    for (Point& p : out) p.y += dy;
    return out;
}

// The two points that bound the arc move along with the box. Shifting the box alone would change
// the angles at which the arc starts and ends.
int arcShape(EngineContext& ctx, Handle dc, Surface::ArcShape shape, int l, int t, int r, int b, int x1, int y1,
             int x2, int y2) {
    return draw(ctx, dc, [&](Dest d) {
        return surface().arc(d.dc, shape, l, t + d.dy, r, b + d.dy, x1, y1 + d.dy, x2, y2 + d.dy);
    });
}

int polyShape(EngineContext& ctx, Handle dc, Surface::PolyShape shape, std::span<const Point> points) {
    return draw(ctx, dc, [&](Dest d) {
        // With no shift the caller's points go straight through, which saves a copy on everything
        // but a band.
        if (d.dy == 0) return static_cast<int>(surface().poly(d.dc, shape, points));
        const auto moved = shifted(points, d.dy);
        return static_cast<int>(surface().poly(d.dc, shape, moved));
    });
}

// Path calls follow the output route, not the state route, so a path is begun and ended on the
// same DCs that receive the lines drawn between.
int pathCall(EngineContext& ctx, Handle dc, Surface::PathCall call) {
    return draw(ctx, dc, [&](Dest d) { return static_cast<int>(surface().path(d.dc, call)); });
}

}  // namespace

int g_intfunSetROP2(EngineContext& ctx, Handle dc, int v) {
    return state(ctx, dc, [&](Dest d) { return surface().setROP2(d.dc, v); });
}
int g_intfunSetBkMode(EngineContext& ctx, Handle dc, int v) {
    return state(ctx, dc, [&](Dest d) { return surface().setBkMode(d.dc, v); });
}
int g_intfunSetBkColor(EngineContext& ctx, Handle dc, ColorRef c) {
    return state(ctx, dc, [&](Dest d) { return static_cast<int>(surface().setBkColor(d.dc, c)); });
}
int g_intfunSetTextColor(EngineContext& ctx, Handle dc, ColorRef c) {
    return state(ctx, dc, [&](Dest d) { return static_cast<int>(surface().setTextColor(d.dc, c)); });
}
int g_intfunSetMapMode(EngineContext& ctx, Handle dc, int v) {
    return state(ctx, dc, [&](Dest d) { return surface().setMapMode(d.dc, v); });
}
int g_intfunSetArcDirection(EngineContext& ctx, Handle dc, int v) {
    return state(ctx, dc, [&](Dest d) { return surface().setArcDirection(d.dc, v); });
}
int g_intfunSetPolyFillMode(EngineContext& ctx, Handle dc, int v) {
    return state(ctx, dc, [&](Dest d) { return surface().setPolyFillMode(d.dc, v); });
}
int g_intfunSetStretchBltMode(EngineContext& ctx, Handle dc, int v) {
    // Unlike the setters above, this follows the output route, so it reaches the DCs that the next
    // stretched image will be drawn on, and the mirror's result is preferred.
    return drawSecondary(ctx, dc, [&](Dest d) { return surface().setStretchBltMode(d.dc, v); });
}
int g_intfunSelectClipRgn(EngineContext& ctx, Handle dc, Handle region) {
    return drawSecondary(ctx, dc, [&](Dest d) { return surface().selectClipRgn(d.dc, region); });
}
int g_intfunSelectClipRect(EngineContext& ctx, Handle dc, const Rect* rect) {
    return drawSecondary(ctx, dc, [&](Dest d) {
        // A null rectangle has nothing to shift and is handed on as null to each destination.
        if (!rect) return static_cast<int>(surface().selectClipRect(d.dc, nullptr));
        // Built anew per destination: with bandTop 600, page rows 650 to 700 become 50 to 100 in
        // the band, while the printer or recording keeps 650 to 700.
        const Rect moved{rect->left, rect->top + d.dy, rect->right, rect->bottom + d.dy};
        return static_cast<int>(surface().selectClipRect(d.dc, &moved));
    });
}
int g_intfunSetBrushOrgEx(EngineContext& ctx, Handle dc, int x, int y) {
    // The origin moves with the band, so a pattern continues from one band to the next instead of
    // starting afresh at each band's top.
    return drawSecondary(ctx, dc, [&](Dest d) { return static_cast<int>(surface().setBrushOrg(d.dc, x, y + d.dy)); });
}
bool g_intfunGetClipRect(EngineContext& ctx, Handle dc, Rect& out) {
    const Route r = RouteTargetDC(ctx, dc);
    if (!r.primary.dc || !surface().clipRect(r.primary.dc, out)) return false;
    // The reverse of the drawing shift, giving the caller page rows: with bandTop 600 dy is -600,
    // so band row 0 comes back as 600. Columns are never shifted.
    out.top -= r.primary.dy, out.bottom -= r.primary.dy;
    return true;
}
bool g_intfunGetTextMetrics(EngineContext& ctx, Handle dc, int& ascent, int& descent) {
    // Text is measured where g_intfunSelectObjectAll selects, on the primary of the select route.
    // On a printed page that is the printer's DC even if the text is drawn into the back buffer,
    // so measuring also works while no band is being drawn.
    const Route r = RouteSelectDC(ctx, dc);
    return r.primary.dc && surface().textMetrics(r.primary.dc, ascent, descent);
}
bool g_intfunGetTextWidthW(EngineContext& ctx, Handle dc, std::u16string_view text, int& width) {
    const Route r = RouteSelectDC(ctx, dc);
    return r.primary.dc && surface().textWidthW(r.primary.dc, text, width);
}
int g_intfunMoveToEx(EngineContext& ctx, Handle dc, int x, int y) {
    return draw(ctx, dc, [&](Dest d) { return static_cast<int>(surface().moveTo(d.dc, x, y + d.dy)); });
}
int g_intfunLineTo(EngineContext& ctx, Handle dc, int x, int y) {
    return draw(ctx, dc, [&](Dest d) { return static_cast<int>(surface().lineTo(d.dc, x, y + d.dy)); });
}
int g_intfunRectangle(EngineContext& ctx, Handle dc, int l, int t, int r, int b) {
    return draw(ctx, dc, [&](Dest d) { return static_cast<int>(surface().rectangle(d.dc, l, t + d.dy, r, b + d.dy)); });
}
int g_intfunEllipse(EngineContext& ctx, Handle dc, int l, int t, int r, int b) {
    return draw(ctx, dc, [&](Dest d) { return static_cast<int>(surface().ellipse(d.dc, l, t + d.dy, r, b + d.dy)); });
}
int g_intfunArc(EngineContext& ctx, Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return arcShape(ctx, dc, Surface::ArcShape::Arc, l, t, r, b, x1, y1, x2, y2);
}
int g_intfunArcTo(EngineContext& ctx, Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return arcShape(ctx, dc, Surface::ArcShape::ArcTo, l, t, r, b, x1, y1, x2, y2);
}
int g_intfunPie(EngineContext& ctx, Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return arcShape(ctx, dc, Surface::ArcShape::Pie, l, t, r, b, x1, y1, x2, y2);
}
int g_intfunChord(EngineContext& ctx, Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return arcShape(ctx, dc, Surface::ArcShape::Chord, l, t, r, b, x1, y1, x2, y2);
}
int g_intfunPolygon(EngineContext& ctx, Handle dc, std::span<const Point> p) {
    return polyShape(ctx, dc, Surface::PolyShape::Polygon, p);
}
int g_intfunPolyline(EngineContext& ctx, Handle dc, std::span<const Point> p) {
    return polyShape(ctx, dc, Surface::PolyShape::Polyline, p);
}
int g_intfunPolyBezier(EngineContext& ctx, Handle dc, std::span<const Point> p) {
    return polyShape(ctx, dc, Surface::PolyShape::PolyBezier, p);
}
int g_intfunPolyBezierTo(EngineContext& ctx, Handle dc, std::span<const Point> p) {
    return polyShape(ctx, dc, Surface::PolyShape::PolyBezierTo, p);
}
int g_intfunTextOut(EngineContext& ctx, Handle dc, int x, int y, std::string_view sjis) {
    return draw(ctx, dc, [&](Dest d) { return static_cast<int>(surface().textOutA(d.dc, x, y + d.dy, sjis)); });
}
int g_intfunTextOutW(EngineContext& ctx, Handle dc, int x, int y, std::u16string_view text) {
    return draw(ctx, dc, [&](Dest d) { return static_cast<int>(surface().textOutW(d.dc, x, y + d.dy, text)); });
}
namespace {
// Shared by both character widths; call is the matching surface function. As in polyShape, the
// texts are copied only when a band shift has to be added to them.
template <typename Char, typename Call>
int polyText(EngineContext& ctx, Handle dc, std::span<const PlacedText<Char>> texts, Call call) {
    return draw(ctx, dc, [&](Dest d) {
        if (d.dy == 0) return static_cast<int>(call(d.dc, texts));
        std::vector<PlacedText<Char>> moved(texts.begin(), texts.end());
        for (auto& t : moved) t.y += d.dy;
        return static_cast<int>(call(d.dc, std::span<const PlacedText<Char>>(moved)));
    });
}
}  // namespace
int g_intfunPolyTextOut(EngineContext& ctx, Handle dc, std::span<const PlacedText<char>> texts) {
    return polyText(ctx, dc, texts, [](Handle h, std::span<const PlacedText<char>> t) { return surface().polyTextOutA(h, t); });
}
int g_intfunPolyTextOutW(EngineContext& ctx, Handle dc, std::span<const PlacedText<char16_t>> texts) {
    return polyText(ctx, dc, texts,
                    [](Handle h, std::span<const PlacedText<char16_t>> t) { return surface().polyTextOutW(h, t); });
}
int g_intfunBeginPath(EngineContext& ctx, Handle dc) { return pathCall(ctx, dc, Surface::PathCall::Begin); }
int g_intfunEndPath(EngineContext& ctx, Handle dc) { return pathCall(ctx, dc, Surface::PathCall::End); }
int g_intfunStrokeAndFillPath(EngineContext& ctx, Handle dc) { return pathCall(ctx, dc, Surface::PathCall::StrokeAndFill); }
int g_intfunPlayEnhMetaFile(EngineContext& ctx, Handle dc, Handle metafile, int l, int t, int r, int b) {
    return draw(ctx, dc, [&](Dest d) {
        // Only the frame moves; the metafile is scaled into it by the surface, so both edges need
        // the same shift to keep its height.
        return static_cast<int>(surface().playEnhMetaFile(d.dc, metafile, l, t + d.dy, r, b + d.dy));
    });
}
int g_intfunStretchDIBits(EngineContext& ctx, Handle dc, int x, int y, int w, int h,
                          std::span<const std::uint8_t> bits, int srcW, int srcH, std::uint32_t rop) {
    return draw(ctx, dc, [&](Dest d) { return surface().stretchDIBits(d.dc, x, y + d.dy, w, h, bits, srcW, srcH, rop); });
}
int g_intfunPlgBlt(EngineContext& ctx, Handle dc, const Point points[3], Handle src, int sx, int sy, int w, int h,
                   Handle mask, int mx, int my) {
    // Only the destination points are shifted. The source and mask positions belong to their own
    // bitmaps and are the same for every destination.
    return drawSecondary(ctx, dc, [&](Dest d) {
        const Point moved[3] = {{points[0].x, points[0].y + d.dy}, {points[1].x, points[1].y + d.dy},
                                {points[2].x, points[2].y + d.dy}};
        return static_cast<int>(surface().plgBlt(d.dc, moved, src, sx, sy, w, h, mask, mx, my));
    });
}
int g_intfunBitBlt(EngineContext& ctx, Handle dc, int x, int y, int w, int h, Handle src, int sx, int sy,
                   std::uint32_t rop) {
    // src is used as given, without routing, so it must be a DC that really holds the image. To
    // copy from the page itself, g_intfunBitBltFrom finds the source.
    return drawSecondary(ctx, dc, [&](Dest d) {
        return static_cast<int>(surface().bitBlt(d.dc, x, y + d.dy, w, h, src, sx, sy, rop));
    });
}

int g_intfunDrawPixels(EngineContext& ctx, Handle dc, int x, int y, int w, int h,
                       std::span<const std::uint32_t> pixels) {
    return draw(ctx, dc, [&](Dest d) { return static_cast<int>(surface().drawPixels(d.dc, x, y + d.dy, w, h, pixels)); });
}

namespace {

// Where drawing is read back from: the main DC for kinds 1, 3, 10, 11, 12 and 21, else the back
// buffer; on a banded page its band, and nothing before the bands are drawn.
Dest readBackSource(const EngineContext& ctx) {
    switch (ctx.outputKind) {
        case 1: case 3: case 10: case 11: case 12: case 21:
            return {ctx.targetDc, 0};
        default:
            // Outside the drawing pass the band holds nothing of this object, so an empty Dest
            // tells both readers below to return 0.
            if (ctx.print.banded && ctx.print.bandPass != 2) return {};
            return ctx.print.banded ? Dest{ctx.backBufferDc, -ctx.print.bandTop} : Dest{ctx.backBufferDc, 0};
    }
}

}  // namespace

// The mirror image of g_intfunBitBlt: here the source is looked up and dc is used directly, so the
// destination gets neither a band shift nor a mirror.
int g_intfunBitBltFrom(EngineContext& ctx, Handle dc, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop) {
    const Dest from = readBackSource(ctx);
    if (!from.dc) return 0;
    // sx and sy are page coordinates; with bandTop 600, page row 650 is read from band row 50.
    return surface().bitBlt(dc, x, y, w, h, from.dc, sx, sy + from.dy, rop);
}

int g_intfunReadPixels(EngineContext& ctx, int x, int y, int w, int h, std::span<std::uint32_t> out) {
    const Dest from = readBackSource(ctx);
    // With nothing to read from, out is left as it was, so callers must check for 0 before using
    // the pixels.
    if (!from.dc) return 0;
    return surface().readPixels(from.dc, x, y + from.dy, w, h, out) ? 1 : 0;
}

// ---- Selection ----------------------------------------------------------------------------

void g_intfunSelectObjectSave(EngineContext& ctx, Handle dc, Handle object, Handle* old1, Handle* old2) {
    // Saves what was selected in the primary and the secondary for g_intfunRestoreObject, which
    // works out the route again. The output kind and the DC must therefore be the same at both
    // calls.
    const Route r = RouteStateDC(ctx, dc);
    const Handle a = r.primary.dc ? surface().selectObject(r.primary.dc, object) : 0;
    const Handle b = r.secondary.dc ? surface().selectObject(r.secondary.dc, object) : 0;
    if (r.band.dc) surface().selectObject(r.band.dc, object);
    // Either pointer may be null when the caller does not need that object; a DC missing from the
    // route yields 0.
    if (old1) *old1 = a;
    if (old2) *old2 = b;
}

void g_intfunRestoreObject(EngineContext& ctx, Handle dc, Handle old1, Handle old2) {
    const Route r = RouteStateDC(ctx, dc);
    if (r.primary.dc) surface().selectObject(r.primary.dc, old1);
    // A zero old2 means nothing was saved for the mirror, so its selection is left alone.
    if (r.secondary.dc && old2) surface().selectObject(r.secondary.dc, old2);
    // The save reports no object for the band, so the band gets the primary's old one back.
    if (r.band.dc) surface().selectObject(r.band.dc, old1);
}

void g_intfunRestoreObjectDelete(EngineContext& ctx, Handle dc, Handle old1, Handle old2) {
    const Route r = RouteStateDC(ctx, dc);
    Handle out1 = 0, out2 = 0;
    if (r.primary.dc) out1 = surface().selectObject(r.primary.dc, old1);
    if (r.secondary.dc && old2) out2 = surface().selectObject(r.secondary.dc, old2);
    if (r.band.dc) surface().selectObject(r.band.dc, old1);
    // Deleting waits until the primary, the mirror and the band have all been given their old
    // objects, because GDI does not properly delete an object that is still selected into a DC.
    if (out1) surface().deleteObject(out1);
    // The same object is normally selected into both DCs, so the comparison keeps it from being
    // deleted twice.
    if (out2 && out2 != out1) surface().deleteObject(out2);
}

void g_intfunSelectObjectDelete(EngineContext& ctx, Handle dc, Handle object) {
    const Route r = RouteStateDC(ctx, dc);
    const Handle a = r.primary.dc ? surface().selectObject(r.primary.dc, object) : 0;
    const Handle b = r.secondary.dc ? surface().selectObject(r.secondary.dc, object) : 0;
    if (r.band.dc) surface().selectObject(r.band.dc, object);
    // Selecting an object that is already selected returns that same object; without this test the
    // call would delete what it has just selected.
    if (a && a != object) surface().deleteObject(a);
    if (b && b != object && b != a) surface().deleteObject(b);
}

// The replaced objects are not reported, so a caller that has to put them back needs
// g_intfunSelectObjectSave instead.
void g_intfunSelectObject(EngineContext& ctx, Handle dc, Handle object) {
    each(RouteStateDC(ctx, dc), [&](Dest d) { return surface().selectObject(d.dc, object); });
}

// Uses the select route, so on a page bitmap the object also reaches the target DC, where the text
// measuring functions look.
void g_intfunSelectObjectAll(EngineContext& ctx, Handle dc, Handle object) {
    each(RouteSelectDC(ctx, dc), [&](Dest d) { return surface().selectObject(d.dc, object); });
}

void DeleteGdiObject(EngineContext&, Handle object) {
    if (object) surface().deleteObject(object);
}

// ---- Drawing DCs and effect resolution ------------------------------------------------------

Handle GetDrawDC(const EngineContext& ctx) { return hasBackBuffer(ctx) ? ctx.backBufferDc : ctx.targetDc; }
// Shares the back buffer with GetDrawDC but falls back to the reference DC, not to the target.
Handle GetReferenceDC(const EngineContext& ctx) { return hasBackBuffer(ctx) ? ctx.backBufferDc : ctx.referenceDc; }

i32 GetEffectDpi(const EngineContext& ctx) {
    // Effects for a normal print are rendered at a fixed 144 dpi, independent of the printer's
    // resolution; fast printing and other outputs use the context's dpi.
    return ctx.outputKind == kOutputPrinter && ctx.fastPrint == 0 ? 144 : ctx.dpi;
}
i32 GetEffectZoom(const EngineContext& ctx) {
    // A zoom of 400 gives 150, which bounds the size of effect images, but a page bitmap keeps the
    // full 400.
    return ctx.outputKind == kOutputPageBitmap ? ctx.zoom : std::min<i32>(ctx.zoom, 150);
}
i32 GetEffectScale(const EngineContext& ctx) {
    const i32 dpi = GetEffectDpi(ctx);
    // Thousandths relative to 144 dpi, rounded down: 144 gives 1000, 96 gives 1500 and 600 gives
    // 240. A dpi of zero ends in a result of 0 instead of a division by zero.
    if (dpi != 0) return 144000 / dpi;
    return ctx.dpi != 0 ? 144000 / ctx.dpi : 0;
}
// Holds for fast printing too, since only the output kind is tested; code 100 itself does not
// count.
bool IsPrintFill(const EngineContext& ctx, int fillCode) { return ctx.outputKind == kOutputPrinter && fillCode > 100; }

}  // namespace rpt::engine::render
