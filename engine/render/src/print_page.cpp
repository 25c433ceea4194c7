// The printed page: direct-draw decision, dirty rectangle, page start and end, and the bands that
// stand in for a page-sized back buffer on a printer.
#include <algorithm>
#include <cstddef>

#include "base/bytes.h"
#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "model/records.h"

namespace rpt::engine::render {

using model::ExtAttrBlock;

namespace {

// Gate of the dirty-rectangle calls: while it is false, SetDirectDrawFlag, UpdateDirtyRect and
// FlushDirtyRect return and leave the context as it was.
bool protocolActive(const EngineContext& ctx) { return hasBackBuffer(ctx); }

// Whether the object reads the page back, so that it goes through the back buffer.
bool needsBackBuffer(int kind, int fill, int closed, const u8* fx) {
    // Images read the page back; charts draw straight onto it like plain shapes.
    if (kind == 12) return true;
    // The range test needs the kinds from kKindLine2 to kKindData2 to stay consecutive; a kind
    // outside it draws directly.
    if (kind < model::kKindLine2 || kind > model::kKindData2) return false;
    // A null effects pointer reads as a block of zeros, so each effect test below fails and only
    // the fill tests can still ask for the back buffer.
    static const u8 kNoEffects[sizeof(ExtAttrBlock)] = {};
    if (!fx) fx = kNoEffects;
    const u8 transform = fx[offsetof(ExtAttrBlock, textTransform)];
    const u8 frameStyle = fx[offsetof(ExtAttrBlock, frameStyle)];
    // The effects arrive as plain bytes with no promise of alignment, so the two-byte size is
    // loaded through loadLE and not through a cast.
    const i16 frameSize = loadLE<i16>(fx + offsetof(ExtAttrBlock, frameSize1));
    const bool text = kind == model::kKindText2 || kind == model::kKindData2;
    if (text && transform != 0) return true;
    const bool framed = kind == model::kKindBox2 || kind == model::kKindCircle2 || text;
    // A frame counts only with both a style and a size: style 2 with size 0 still draws directly.
    if (framed && frameStyle != 0 && frameSize != 0) return true;
    if (fx[offsetof(ExtAttrBlock, effect3dOn)] != 0 && fx[offsetof(ExtAttrBlock, mode3d)] != 0) return true;
    if (fx[offsetof(ExtAttrBlock, shadowOn)] != 0 && fx[offsetof(ExtAttrBlock, shadowType)] != 0) return true;
    const bool filled = kind == model::kKindBox2 || kind == model::kKindCircle2 || kind == model::kKindArc2 || text;
    // The limit is exclusive: fill 100 draws directly, fill 101 goes through the back buffer.
    // Lines never reach this test as filled, and a polygon has its own rule below.
    if (filled && fill > 100) return true;
    return kind == model::kKindPolygon2 && closed == 1 && fill > 100;
}

// UpdateDirtyRect has no branch for an empty rectangle; it just takes minimum and maximum. The two
// constants must therefore lose against the edges of a real rectangle, and the size must be zero
// or less for dirtyRectEmpty.
void emptyDirtyRect(EngineContext& ctx) {
    ctx.print.dirtyLeft = ctx.print.dirtyTop = kDirtyEmptyOrigin;
    ctx.print.dirtyWidth = ctx.print.dirtyHeight = kDirtyEmptySize;
}

// The page settings the page size comes from: the header's for a section form.
const i32* pageSettings(const EngineContext& ctx) {
    if (ctx.header.version == model::kVersionSection) return ctx.header.pageSettings;
    const PageData* page = currentPageData(ctx);
    return page ? page->block.info.settings : nullptr;
}

// Converts at the device's resolution, then applies the zoom in percent: 4960 pixels at zoom 50
// give 2480. A result of 0 falls back to ten times ctx.dpi, without zoom, so 96 dpi gives 960. A
// negative side passes through and is refused by makeBackBuffer.
i32 pageSide(const EngineContext& ctx, i32 twips, int cap) {
    const std::int64_t res = surface().getDeviceCaps(ctx.targetDc, cap);
    const std::int64_t px = std::int64_t{tp2px(twips, static_cast<i32>(res))} * ctx.zoom / 100;
    if (px == 0) return static_cast<i32>(std::int64_t{ctx.dpi} * 10);
    return static_cast<i32>(std::clamp<std::int64_t>(px, INT32_MIN, INT32_MAX));
}

// Also serves a half-built buffer, since each handle is tested on its own. The bitmap must leave
// the DC before it is deleted, as GDI does not delete a bitmap that is still selected. Resetting
// PrintState afterwards clears the handles, so a second call finds nothing to free.
void freeBackBuffer(EngineContext& ctx) {
    Surface& s = surface();
    if (ctx.backBufferDc && ctx.print.replacedBitmap) s.selectObject(ctx.backBufferDc, ctx.print.replacedBitmap);
    if (ctx.print.pageBitmap) s.deleteObject(ctx.print.pageBitmap);
    if (ctx.backBufferDc) s.deleteDC(ctx.backBufferDc);
    if (ctx.print.recordingDc) s.deleteDC(ctx.print.recordingDc);
    ctx.backBufferDc = 0;
    ctx.print = PrintState{};
}

// White page bitmap or band: a white brush and pen over the whole of it.
void clearBuffer(Handle dc, i32 width, i32 height) {
    Surface& s = surface();
    // Stock objects are shared and not deleted here; the DC's former brush and pen are selected
    // again after the fill.
    const Handle brush = s.selectObject(dc, s.getStockObject(kWhiteBrush));
    const Handle pen = s.selectObject(dc, s.getStockObject(kWhitePen));
    s.rectangle(dc, 0, 0, width, height);
    if (brush) s.selectObject(dc, brush);
    if (pen) s.selectObject(dc, pen);
}

// The back buffer of this page: a band and a recording on a printer, the whole page otherwise.
bool makeBackBuffer(EngineContext& ctx) {
    // On false, whatever was created so far stays in the context, and the caller has to run
    // freeBackBuffer, as startPage does.
    Surface& s = surface();
    i32 width = 0, height = 0;
    pagePixelSize(ctx, width, height);
    if (width <= 0 || height <= 0) return false;
    const bool banded = ctx.outputKind == kOutputPrinter;
    // Bitmap rows are padded to a multiple of four bytes: 101 pixels take 303 bytes, padded to
    // 304. The product with the height is formed in 64 bits before it meets the limit. Printers
    // skip this test because their raster is only a band high.
    if (!banded && std::int64_t{(width * std::int64_t{3} + 3) / 4 * 4} * height > kMaxPageBitmapBytes) return false;
    const i32 rows = banded ? bandRowsFor(ctx, width, height) : height;
    // A band's raster holds its own rows and a margin of page rows on either side.
    const i32 bufferRows = banded ? rows + 2 * kBandMargin : rows;
    ctx.print.pageWidth = width;
    ctx.print.pageHeight = height;
    ctx.print.banded = banded;
    // bandRows leaves out the two margins, so code that needs the raster's full height adds 2 *
    // kBandMargin again.
    ctx.print.bandRows = rows;
    ctx.backBufferDc = s.createCompatibleDC(ctx.targetDc);
    if (!ctx.backBufferDc) return false;
    ctx.print.pageBitmap = s.createBitmap(width, bufferRows, 24);
    if (!ctx.print.pageBitmap) return false;
    ctx.print.replacedBitmap = s.selectObject(ctx.backBufferDc, ctx.print.pageBitmap);
    // The handle of the replaced bitmap is kept for freeBackBuffer; a zero means the selection
    // failed, and the new bitmap is then deleted without a swap.
    if (!ctx.print.replacedBitmap) return false;
    if (banded) {
        ctx.print.recordingDc = s.createRecordingDC(ctx.targetDc);
        if (!ctx.print.recordingDc) return false;
    }
    clearBuffer(ctx.backBufferDc, width, bufferRows);
    return true;
}

}  // namespace

// Divides a byte budget by the padded row size. At width 1000 a row takes 3000 bytes, so a
// ctx.bandBytes of 1200000 gives 400 rows on a page of 3000, as long as kMinBandRows is not
// larger. With a budget of the context's own the page height is the ceiling, otherwise kBandRows.
i32 bandRowsFor(const EngineContext& ctx, i32 width, i32 height) {
    const std::int64_t rowBytes = std::max<std::int64_t>((width * std::int64_t{3} + 3) / 4 * 4, 1);
    const std::int64_t budget = ctx.bandBytes > 0 ? ctx.bandBytes : kBandBytes;
    const std::int64_t most = ctx.bandBytes > 0 ? height : kBandRows;
    const std::int64_t rows = std::clamp<std::int64_t>(budget / rowBytes, kMinBandRows, std::max<std::int64_t>(most, 1));
    // A page shorter than the band gets a band of its own height, and the result stays at least 1
    // even for a height of zero.
    return static_cast<i32>(std::min<std::int64_t>(rows, std::max(height, 1)));
}

// Page rows held by the raster, margins included, with the bottom row exclusive. bandTop already
// lies one margin above the band, hence the two margins added to bandRows.
RowRange bandBufferRows(const EngineContext& ctx) {
    const PrintState& p = ctx.print;
    return {p.bandTop, static_cast<i32>(std::int64_t{p.bandTop} + p.bandRows + 2 * kBandMargin)};
}

// Clips a rectangle to what the current raster can show, so that callers need not render the rest.
// With a raster of page rows 500 to 800, a box at y 400 and height 200 comes back with y 500 and
// height 100. Without bands the rectangle returns whole, negative sizes set to 0.
PixelBox drawnPart(const EngineContext& ctx, int x, int y, int width, int height) {
    PixelBox whole{x, y, std::max(width, 0), std::max(height, 0)};
    if (!ctx.print.banded) return whole;
    if (ctx.print.bandPass != 2) return {x, y, 0, 0};  // measured only: nothing is drawn
    const RowRange rows = bandBufferRows(ctx);
    const std::int64_t left = std::max<std::int64_t>(x, 0), top = std::max<std::int64_t>(y, rows.top);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + whole.width, ctx.print.pageWidth);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + whole.height, rows.bottom);
    // No overlap gives a zero size at the caller's own position, the same answer as in the
    // measuring pass.
    if (right <= left || bottom <= top) return {x, y, 0, 0};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

// Without a current page both sides enter pageSide as 0 twips and come back as its fallback size.
void pagePixelSize(const EngineContext& ctx, i32& width, i32& height) {
    const i32* settings = pageSettings(ctx);
    const i32 w = settings ? settings[model::kSetPaperWidth] : 0;
    const i32 h = settings ? settings[model::kSetPaperHeight] : 0;
    width = pageSide(ctx, w, kLogPixelsX);
    height = pageSide(ctx, h, kLogPixelsY);
}

// Starts an object: the dirty rectangle is emptied before the decision, so this has to run before
// the object's UpdateDirtyRect calls or their area is lost. The flag set here later decides
// whether FlushDirtyRect and beginBands do anything.
void SetDirectDrawFlag(EngineContext& ctx, int kind, int fillCode, int closed, const u8* effects) {
    if (!protocolActive(ctx)) return;
    emptyDirtyRect(ctx);
    ctx.directDraw = needsBackBuffer(kind, fillCode, closed, effects) ? 0 : 1;
}

bool dirtyRectEmpty(const EngineContext& ctx) { return ctx.print.dirtyWidth <= 0 || ctx.print.dirtyHeight <= 0; }

// Grows the dirty rectangle to the union of itself and the given one, widened by margin on each
// side. With x 100, width 50 and margin 5 the new part spans 95 to 155; joined with an old span of
// 120 to 200 it becomes left 95, width 105. The sums run in 64 bits and are clamped on storing, so
// extreme coordinates do not wrap.
void UpdateDirtyRect(EngineContext& ctx, int x, int y, int width, int height, int margin) {
    if (!protocolActive(ctx)) return;
    PrintState& p = ctx.print;
    const std::int64_t left = std::int64_t{x} - margin, top = std::int64_t{y} - margin;
    const std::int64_t right = left + width + 2 * std::int64_t{margin}, bottom = top + height + 2 * std::int64_t{margin};
    const std::int64_t oldRight = std::int64_t{p.dirtyLeft} + p.dirtyWidth;
    const std::int64_t oldBottom = std::int64_t{p.dirtyTop} + p.dirtyHeight;
    const std::int64_t newLeft = std::min<std::int64_t>(p.dirtyLeft, left), newTop = std::min<std::int64_t>(p.dirtyTop, top);
    const std::int64_t newRight = std::max(oldRight, right), newBottom = std::max(oldBottom, bottom);
    auto clamp = [](std::int64_t v) { return static_cast<i32>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    p.dirtyLeft = clamp(newLeft);
    p.dirtyTop = clamp(newTop);
    p.dirtyWidth = clamp(newRight - newLeft);
    p.dirtyHeight = clamp(newBottom - newTop);
}

void FlushBackBuffer(EngineContext& ctx, int x, int y, int width, int height) {
    if (ctx.outputKind != kOutputPrinter || ctx.fastPrint != 0 || !ctx.backBufferDc) return;
    Surface& s = surface();
    if (!ctx.print.banded) {
        // Without bands, page and buffer coordinates are the same, so source and target share x
        // and y.
        s.bitBlt(ctx.targetDc, x, y, width, height, ctx.backBufferDc, x, y, kSrcCopy);
        return;
    }
    if (ctx.print.bandPass != 2) return;  // only the bands of a drawn object reach the printer
    // The share of the rectangle in the band's own rows (not its margins), in page rows.
    const std::int64_t ownTop = std::int64_t{ctx.print.bandTop} + kBandMargin;
    // Margin rows are cut off here: they give the object's effects surroundings to work on but are
    // not part of what this band sends out.
    const std::int64_t top = std::max<std::int64_t>(y, ownTop);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, ownTop + ctx.print.bandRows);
    if (bottom <= top || width <= 0) return;
    const int rows = static_cast<int>(bottom - top);
    // Turns a page row into a raster row: page row 500 in a raster that starts at page row 468 is
    // read from row 32.
    const int srcY = static_cast<int>(top - ctx.print.bandTop);
    s.bitBlt(ctx.targetDc, x, static_cast<int>(top), width, rows, ctx.backBufferDc, x, srcY, kSrcCopy);
    // The recording receives the same pixels as the printer. selectBand replays it, so without
    // this copy later objects would be drawn over a page that lacks this one.
    s.bitBlt(ctx.print.recordingDc, x, static_cast<int>(top), width, rows, ctx.backBufferDc, x, srcY, kSrcCopy);
}

void FlushDirtyRect(EngineContext& ctx) {
    if (ctx.outputKind != kOutputPrinter || !protocolActive(ctx)) return;
    // Only an object that went through the back buffer is copied; one drawn directly has nothing
    // waiting there.
    if (ctx.directDraw != 0 || dirtyRectEmpty(ctx)) return;
    FlushBackBuffer(ctx, ctx.print.dirtyLeft, ctx.print.dirtyTop, ctx.print.dirtyWidth, ctx.print.dirtyHeight);
}

// ---- Bands ----------------------------------------------------------------------------------

void beginMeasurePass(EngineContext& ctx) {
    // Pass 1 only collects the dirty rectangle: on a banded page drawnPart returns empty boxes and
    // FlushBackBuffer returns early. directDraw starts at 1, so beginBands refuses unless the
    // object's own drawing sets it to 0.
    ctx.print.bandPass = 1;
    ctx.directDraw = 1;
    emptyDirtyRect(ctx);
}

// Follows the measuring pass and returns the object's rows, lastRow exclusive, cut to the page: a
// dirty top of -20 with height 120 gives rows 0 to 100. On false the pass is already back to 0 and
// no band may be selected.
bool beginBands(EngineContext& ctx, i32& firstRow, i32& lastRow) {
    PrintState& p = ctx.print;
    p.bandPass = 0;
    if (ctx.directDraw != 0 || dirtyRectEmpty(ctx)) return false;
    firstRow = std::max<i32>(p.dirtyTop, 0);
    lastRow = static_cast<i32>(std::min<std::int64_t>(std::int64_t{p.dirtyTop} + p.dirtyHeight, p.pageHeight));
    if (lastRow <= firstRow) return false;
    p.bandPass = 2;
    return true;
}

void selectBand(EngineContext& ctx, i32 top) {
    PrintState& p = ctx.print;
    p.bandTop = top - kBandMargin;  // the raster's first row: the margin above the band
    Surface& s = surface();
    // The band holds the page as recorded so far; the object is drawn over it.
    clearBuffer(ctx.backBufferDc, p.pageWidth, p.bandRows + 2 * kBandMargin);
    // Replay is shifted by -bandTop so that page row bandTop lands on raster row 0. For a band at
    // the page's top bandTop is negative, and the rows above the page stay white.
    s.replay(p.recordingDc, ctx.backBufferDc, 0, -p.bandTop);
    // The brush origin moves with the page, which keeps pattern brushes in step from one band to
    // the next.
    s.setBrushOrg(ctx.backBufferDc, 0, -p.bandTop);
    // Each band repeats the object's drawing from the same start as the measuring pass, so the
    // flag and the rectangle are set afresh.
    ctx.directDraw = 1;
    emptyDirtyRect(ctx);
}

// Undoes what selectBand moved, so that later drawing sees an unshifted brush origin and no active
// pass.
void endBands(EngineContext& ctx) {
    ctx.print.bandPass = 0;
    ctx.print.bandTop = 0;
    if (ctx.backBufferDc) surface().setBrushOrg(ctx.backBufferDc, 0, 0);
}

// Scope guard around one object's drawing: the constructor saves the cache and its switch, the
// destructor puts both back, also when an exception leaves the scope.
ObjectEffectCache::ObjectEffectCache(EngineContext& ctx) : ctx_(ctx), cacheSwitch_(ctx.renderCacheSwitch) {
    // The page's own cache (the canvas's images) waits aside; the object starts with none.
    kept_.swap(ctx_.renderCache);
    ctx_.renderCacheSwitch = 1;
}

ObjectEffectCache::~ObjectEffectCache() {
    ctx_.renderCache.swap(kept_);  // the object's images go with kept_
    ctx_.renderCacheSwitch = cacheSwitch_;
}

// ---- Page start and end ---------------------------------------------------------------------

int startPage(EngineContext& ctx) {
    // The back buffer is built before the printer's page is opened, so a failure returns 0 with no
    // page begun. Fast printing uses no back buffer and goes straight to the printer.
    const bool printer = ctx.outputKind == kOutputPrinter;
    if (ctx.fastPrint != 0) return printer ? surface().startPage(ctx.targetDc) : 1;
    ctx.renderCacheSwitch = 0;
    ctx.directDraw = 1;
    // Frees what an earlier page may have left behind; makeBackBuffer overwrites the handles
    // without looking at them.
    freeBackBuffer(ctx);
    if (!makeBackBuffer(ctx)) {
        // A page without its back buffer would lose every effect, image and chart on it.
        freeBackBuffer(ctx);
        return 0;
    }
    return printer ? surface().startPage(ctx.targetDc) : 1;
}

int endPage(EngineContext& ctx) {
    const bool printer = ctx.outputKind == kOutputPrinter;
    if (ctx.fastPrint != 0) return printer ? surface().endPage(ctx.targetDc) : 1;
    // The buffer and its recording go before the page is closed, and the cache switch that
    // startPage set to 0 returns to 1.
    freeBackBuffer(ctx);
    const int result = printer ? surface().endPage(ctx.targetDc) : 0;
    ctx.renderCacheSwitch = 1;
    return result;
}

// Drops the buffer without ending the printer's page or touching the cache switch. It answers 1
// whether or not there was something to free.
int ReleasePageBuffer(EngineContext& ctx) {
    if (ctx.fastPrint != 0 || !ctx.print.pageBitmap || !ctx.backBufferDc) return 1;
    freeBackBuffer(ctx);
    return 1;
}

}  // namespace rpt::engine::render
