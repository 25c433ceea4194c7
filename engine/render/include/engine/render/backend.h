// The back end of the engine's drawing: every drawer names the DC it means, and the back end
// sends the call to the canvas, the printer, the page's back buffer or two of them, as the
// context's output kind says.
//
// Printing (output kind 2 outside fast print mode) keeps no page-sized bitmap: objects that draw
// straight on the page go to the printer and to a recording of the page; an object that reads the
// page back is drawn band by band into a page-wide raster holding the replayed recording, and each
// band's dirty part is copied to the printer (and recorded). A band's rows are as many as fit
// kBandBytes (at most kBandRows), so that its raster costs the same at every resolution; the
// raster adds kBandMargin rows above and below, so that what reads a pixel's neighbours reads the
// page across the band's edges. The effects an object renders (at the effect resolution) are kept
// for its bands and resampled band by band.
// Output kind 9 keeps a whole page bitmap as its back buffer.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

enum OutputKind : i32 {
    kOutputScreen = 1,
    kOutputPrinter = 2,
    kOutputNoShapes5 = 5,
    kOutputImagesOnly = 6,
    kOutputNoShapes7 = 7,
    kOutputPageBitmap = 9,
};

inline constexpr i32 kBandRows = 256;                       // the most rows of a band
inline constexpr std::int64_t kBandBytes = std::int64_t{2} << 20;  // what a band's own rows may cost
inline constexpr i32 kMinBandRows = 16;
inline constexpr i32 kBandMargin = 4;  // rows of the page either side of a band, drawn but not flushed
inline constexpr std::int64_t kMaxPageBitmapBytes = std::int64_t{1} << 30;

// Kinds 5, 6 and 7: the frame skips its device set-up.
inline bool skipsDeviceSetup(i32 kind) { return kind == 5 || kind == 6 || kind == 7; }
// A printer page or page bitmap with its back buffer (not fast print).
bool hasBackBuffer(const EngineContext& ctx);

// Where a routed call goes: up to two DCs, each with the row offset of a band.
struct Dest {
    Handle dc = 0;
    int dy = 0;  // added to every device row (a band's rows start at its first page row)
};
// The primary and the secondary of a routed call; a banded printer page adds its band to the state
// and selection calls of the main DC as a third DC.
struct Route {
    Dest primary, secondary, band;
};
Route RouteTargetDC(const EngineContext& ctx, Handle dc);
Route RouteStateDC(const EngineContext& ctx, Handle dc);
Route RouteSelectDC(const EngineContext& ctx, Handle dc);

// State operations (state router): the primary's previous value, 0 without a primary.
int g_intfunSetROP2(EngineContext& ctx, Handle dc, int rop2);
int g_intfunSetBkMode(EngineContext& ctx, Handle dc, int mode);
int g_intfunSetBkColor(EngineContext& ctx, Handle dc, ColorRef color);
int g_intfunSetTextColor(EngineContext& ctx, Handle dc, ColorRef color);
int g_intfunSetMapMode(EngineContext& ctx, Handle dc, int mode);
int g_intfunSetArcDirection(EngineContext& ctx, Handle dc, int direction);
int g_intfunSetPolyFillMode(EngineContext& ctx, Handle dc, int mode);
// Target router, the secondary's result when there is one.
int g_intfunSetStretchBltMode(EngineContext& ctx, Handle dc, int mode);
int g_intfunSelectClipRgn(EngineContext& ctx, Handle dc, Handle region);
// The rectangle (device pixels) as the clip region of every DC the call reaches; null removes it.
int g_intfunSelectClipRect(EngineContext& ctx, Handle dc, const Rect* rect);
int g_intfunSetBrushOrgEx(EngineContext& ctx, Handle dc, int x, int y);
// The clip rectangle of the DC drawing reaches first, in the caller's coordinates; false when it
// has none.
bool g_intfunGetClipRect(EngineContext& ctx, Handle dc, Rect& out);
// The selected font's ascent and descent and a text's advance (device pixels), measured on the DC
// a selection reaches first; false when it cannot be measured.
bool g_intfunGetTextMetrics(EngineContext& ctx, Handle dc, int& ascent, int& descent);
bool g_intfunGetTextWidthW(EngineContext& ctx, Handle dc, std::u16string_view text, int& width);
// Drawing (target router), the primary's result.
int g_intfunMoveToEx(EngineContext& ctx, Handle dc, int x, int y);
int g_intfunLineTo(EngineContext& ctx, Handle dc, int x, int y);
int g_intfunRectangle(EngineContext& ctx, Handle dc, int left, int top, int right, int bottom);
int g_intfunEllipse(EngineContext& ctx, Handle dc, int left, int top, int right, int bottom);
int g_intfunArc(EngineContext& ctx, Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
int g_intfunArcTo(EngineContext& ctx, Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
int g_intfunPie(EngineContext& ctx, Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
int g_intfunChord(EngineContext& ctx, Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
int g_intfunPolygon(EngineContext& ctx, Handle dc, std::span<const Point> points);
int g_intfunPolyline(EngineContext& ctx, Handle dc, std::span<const Point> points);
int g_intfunPolyBezier(EngineContext& ctx, Handle dc, std::span<const Point> points);
int g_intfunPolyBezierTo(EngineContext& ctx, Handle dc, std::span<const Point> points);
int g_intfunTextOut(EngineContext& ctx, Handle dc, int x, int y, std::string_view sjis);
int g_intfunTextOutW(EngineContext& ctx, Handle dc, int x, int y, std::u16string_view text);
// Texts each at its own place in one call, drawn as the calls above one after another would draw them.
int g_intfunPolyTextOut(EngineContext& ctx, Handle dc, std::span<const PlacedText<char>> texts);
int g_intfunPolyTextOutW(EngineContext& ctx, Handle dc, std::span<const PlacedText<char16_t>> texts);
int g_intfunBeginPath(EngineContext& ctx, Handle dc);
int g_intfunEndPath(EngineContext& ctx, Handle dc);
int g_intfunStrokeAndFillPath(EngineContext& ctx, Handle dc);
int g_intfunPlayEnhMetaFile(EngineContext& ctx, Handle dc, Handle metafile, int l, int t, int r, int b);
int g_intfunStretchDIBits(EngineContext& ctx, Handle dc, int x, int y, int w, int h,
                          std::span<const std::uint8_t> bits, int srcW, int srcH, std::uint32_t rop);
// A 32-bit picture copied unscaled to (x, y), as StretchDIBits at its own size with SRCCOPY would.
int g_intfunDrawPixels(EngineContext& ctx, Handle dc, int x, int y, int w, int h,
                       std::span<const std::uint32_t> pixels);
// Target router, the secondary's result when there is one.
int g_intfunPlgBlt(EngineContext& ctx, Handle dc, const Point points[3], Handle src, int sx, int sy, int w, int h,
                   Handle mask, int mx, int my);
int g_intfunBitBlt(EngineContext& ctx, Handle dc, int x, int y, int w, int h, Handle src, int sx, int sy,
                   std::uint32_t rop);
// Copies from the drawing surface (the main DC for kinds 1, 3, 10, 11, 12 and 21, else the back
// buffer) into `dc`.
int g_intfunBitBltFrom(EngineContext& ctx, Handle dc, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop);
// Reads the w x h rectangle at (x, y) of the surface g_intfunBitBltFrom copies from as 32-bit
// pixels (off the surface white); 1, or 0 when there is nothing to read or `out` is short.
int g_intfunReadPixels(EngineContext& ctx, int x, int y, int w, int h, std::span<std::uint32_t> out);

// Object selection; the replaced objects come back for the primary and the secondary.
void g_intfunSelectObjectSave(EngineContext& ctx, Handle dc, Handle object, Handle* old1, Handle* old2);
void g_intfunRestoreObjectDelete(EngineContext& ctx, Handle dc, Handle old1, Handle old2);
void g_intfunRestoreObject(EngineContext& ctx, Handle dc, Handle old1, Handle old2);
void g_intfunSelectObjectDelete(EngineContext& ctx, Handle dc, Handle object);
void g_intfunSelectObject(EngineContext& ctx, Handle dc, Handle object);
void g_intfunSelectObjectAll(EngineContext& ctx, Handle dc, Handle object);
void DeleteGdiObject(EngineContext& ctx, Handle object);

// Print protocol of a drawer; nothing outside kinds 2 and 9 and nothing in fast print mode.
// kind is the object kind (or the big-object type 12 or 13); effects may be null.
void SetDirectDrawFlag(EngineContext& ctx, int kind, int fillCode, int closed, const u8* effects);
void UpdateDirtyRect(EngineContext& ctx, int x, int y, int width, int height, int margin);
void FlushDirtyRect(EngineContext& ctx);
void FlushBackBuffer(EngineContext& ctx, int x, int y, int width, int height);
bool dirtyRectEmpty(const EngineContext& ctx);

// Page start and end: 0 before StartPage when the recording, band or page bitmap cannot be had.
int startPage(EngineContext& ctx);
int endPage(EngineContext& ctx);
int ReleasePageBuffer(EngineContext& ctx);
// Page size in device pixels: the page settings through the main DC's resolution and the zoom;
// a side that comes out 0 becomes 10 inches at the target dpi.
void pagePixelSize(const EngineContext& ctx, i32& width, i32& height);

// The rows of a band on a printed page of the width and height (device pixels): as many as fit
// the context's band bytes (kBandBytes, at most kBandRows, unless the context sets its own).
i32 bandRowsFor(const EngineContext& ctx, i32 width, i32 height);
// Device rows from top (included) to bottom (excluded).
struct RowRange {
    i32 top = 0, bottom = 0;
};
// The page rows the band's raster holds while a band is drawn: its own rows and the margins.
RowRange bandBufferRows(const EngineContext& ctx);
// A device rectangle.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};
// The part of the device rectangle that the current draw produces: all of it outside banded
// printing; on a printed page the rows of the band's raster and the paper's columns while a band
// is drawn, and nothing while the object is measured.
PixelBox drawnPart(const EngineContext& ctx, int x, int y, int width, int height);

// While an object is printed band by band, the effects it renders are kept for its later bands
// in a cache of its own (the page's cache waits aside) and dropped after its last band.
class ObjectEffectCache {
public:
    explicit ObjectEffectCache(EngineContext& ctx);
    ~ObjectEffectCache();
    ObjectEffectCache(const ObjectEffectCache&) = delete;
    ObjectEffectCache& operator=(const ObjectEffectCache&) = delete;

private:
    EngineContext& ctx_;
    i32 cacheSwitch_;
    std::vector<RenderCacheEntry> kept_;
};

// Drawing an object that reads the page back, band by band: `draw` runs once to measure what the
// object touches and once per band over its dirty rectangle. Outside banded printing it runs once.
template <typename F>
void drawBanded(EngineContext& ctx, F&& draw);
void beginMeasurePass(EngineContext& ctx);
bool beginBands(EngineContext& ctx, i32& firstRow, i32& lastRow);
void selectBand(EngineContext& ctx, i32 top);
void endBands(EngineContext& ctx);

Handle GetDrawDC(const EngineContext& ctx);
Handle GetReferenceDC(const EngineContext& ctx);
i32 GetEffectDpi(const EngineContext& ctx);
i32 GetEffectZoom(const EngineContext& ctx);
i32 GetEffectScale(const EngineContext& ctx);
bool IsPrintFill(const EngineContext& ctx, int fillCode);

template <typename F>
void drawBanded(EngineContext& ctx, F&& draw) {
    if (!ctx.print.banded) {
        draw();
        return;
    }
    ObjectEffectCache effects(ctx);
    beginMeasurePass(ctx);
    draw();
    i32 first = 0, last = 0;
    if (!beginBands(ctx, first, last)) return;  // a direct object: drawn and recorded already
    for (i32 top = first; top < last; top += ctx.print.bandRows) {
        selectBand(ctx, top);
        draw();
    }
    endBands(ctx);
}

}  // namespace rpt::engine::render
