// Bevelled characters: each glyph is rendered off-screen once as its black silhouette and once with
// its outline and fill, lit by the bevel shading inside the silhouette, composited through it and
// kept in the render cache, one entry per character.
#include <algorithm>
#include <cmath>
#include <span>
#include <exception>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/effect_scope.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/effects.h"
#include "engine/render/fill.h"
#include "engine/render/offscreen.h"
#include "engine/render/render_cache.h"
#include "engine/render/shade.h"

namespace rpt::engine::render {

namespace {

using i64 = std::int64_t;
using namespace effect_scope;

// A rendered glyph: its filled pixels and its silhouette, of one size, and where the trimmed
// image starts in the rendered bitmap.
struct Glyph {
    std::vector<u8> pixels, mask;
    int w = 0, h = 0, left = 0, top = 0;
};

// Trims both images to the ink of the pixels with a 3-pixel border; a blank glyph stays whole.
void trim(Glyph& g) {
    int left = 0, right = 0, top = 0, bottom = 0;
    m_subFindImageMargins(g.pixels, g.w, g.h, left, right, top, bottom);
    if (left + right + top + bottom == 0) return;
    int w = g.w, h = g.h, mw = g.w, mh = g.h;
    std::vector<u8> mask = g.mask;
    if (m_intfunCropImage(g.pixels, w, h, left, right, top, bottom) == 0) return;
    if (m_intfunCropImage(mask, mw, mh, left, right, top, bottom) == 0) throw std::bad_alloc();
    g.mask.swap(mask);
    g.w = w, g.h = h, g.left = left, g.top = top;
}

// Composites the lit glyph through its silhouette at (x, y) as a cache hit would, hands both images
// to the render cache and widens the dirty rectangle.
void composite(EngineContext& ctx, Handle dc, const RenderCacheKey& key, const EffectParams& p, Glyph& g, int x,
               int y, int destW, int destH) {
    if (destW <= 0 || destH <= 0) return;
    g_intfunSetMapMode(ctx, dc, kMmText);
    g_intfunSetStretchBltMode(ctx, dc, kHalftone);
    RenderCacheAddAndDraw(ctx, dc, p.referenceX, p.referenceY, key, std::move(g.pixels), std::move(g.mask), g.w, g.h,
                          x - p.referenceX, y - p.referenceY, destW, destH, 0);
    UpdateDirtyRect(ctx, x, y, destW, destH, 0);
}

i32 drawFilledText(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext) {
    EffectParams p = params;
    p.font = effectFontOf(ctx, p);
    const RenderCacheKey key = effectKey(ctx, p, kRenderMasked);
    if (RenderCacheDraw(ctx, p.referenceX, p.referenceY, key)) return 0;
    const i32 dpi = effectDpi(ctx), zoom = effectZoom(ctx);
    i32 left = 0, top = 0, width = 0, height = 0, mx = 0, my = 0;
    m_subGetEffectExtent(ctx, p, left, top, width, height);
    m_subGetEffectMargins(ctx, p, width, height, mx, my, dpi, zoom);
    // Room for the outline and the bevel around the glyph.
    width = clamp32(i64{width} * 150 / 100), height = clamp32(i64{height} * 150 / 100);
    const i64 bw = effectBitmapSide(width, dpi, zoom), bh = effectBitmapSide(height, dpi, zoom);
    if (bw <= 0 || bh <= 0 || bw > kMaxEffectBitmapSide || bh > kMaxEffectBitmapSide) return 0;
    ++ctx.effectRenders;

    Glyph g;
    g.w = static_cast<int>(bw), g.h = static_cast<int>(bh);
    auto render = [&](bool silhouette) {
        Offscreen off(ctx, g.w, g.h, false);
        if (!off.dc()) return std::vector<u8>();
        OffscreenRouting direct(ctx);
        const Handle brush = silhouette ? surface().getStockObject(kBlackBrush)
                                        : m_intfunCreateFillBrush(ctx, off.dc(), extBytes(ext), p.fillCode,
                                                                  p.foreColor, p.backColor, 0, 0, g.w, g.h, 0, dpi,
                                                                  zoom);
        ScopedSelect withBrush(off.dc(), brush ? brush : surface().getStockObject(kNullBrush), !silhouette);
        ScopedSelect withFont(off.dc(), p.font, false);
        p.silhouettePass = silhouette ? 1 : 0;
        p.keepBrush = 1, p.fontSelected = p.font ? 1 : 0;
        m_intfunDrawEffectObject(ctx, off.dc(), p, ext, mx, my, dpi, zoom);
        p.silhouettePass = p.keepBrush = p.fontSelected = 0;
        return off.read();
    };
    g.mask = render(true);
    if (g.mask.empty()) return 0;
    g.pixels = render(false);
    if (g.pixels.empty()) return 0;
    trim(g);
    ProcessPixelColours(ctx, p.frameSize1, p.frameStyle, p.frameDepth, g.w, g.h, g.mask, g.pixels);

    // The glyph's origin in the bitmap is where the text renderer drew it; the device position of
    // the character is the one the layout gave.
    const double scale = deviceScale(ctx, dpi, zoom);
    const int x = roundHalfUp(p.x1 + (g.left - textOrigin(mx, dpi, zoom)) * scale);
    const int y = roundHalfUp(p.y1 + (g.top - textOrigin(my, dpi, zoom)) * scale);
    const Handle dc = p.targetDc ? p.targetDc : ctx.targetDc;
    composite(ctx, dc, key, p, g, x, y, roundHalfUp(g.w * scale), roundHalfUp(g.h * scale));
    return 0;
}

}  // namespace

void m_subBlackenMask(std::span<u8> image, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const i64 row = dibRowBytes(width);
    if (static_cast<i64>(image.size()) < row * height) return;
    for (int y = 0; y < height; ++y) {
        u8* line = image.data() + y * row;
        for (int x = 0; x < width; ++x) {
            u8* px = line + i64{x} * 3;
            if ((px[0] & px[1] & px[2]) != 0xFF) px[0] = px[1] = px[2] = 0;
        }
    }
}

i32 m_intfunDrawFilledText(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext) {
    try {
        return drawFilledText(ctx, params, ext);
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::exception&) {
        return -2;
    }
}

void m_intfunDrawCharBitmap(EngineContext& ctx, const EffectParams& params, Handle font, Handle fillBrush,
                            Handle outlinePen, i32 margin, i32 cellSize, const model::Text2Record& record,
                            i32 deviceX, i32 deviceY, i32 glyphOffsetX, i32 glyphOffsetY, const char* text,
                            const char16_t* wideText, i32 count) {
    (void)margin;  // the placement follows the glyph's own origin instead
    if (count <= 0 || (text == nullptr && wideText == nullptr)) return;
    const RenderCacheKey key = effectKey(ctx, params, kRenderMasked);
    if (RenderCacheDraw(ctx, params.referenceX, params.referenceY, key)) return;
    const i64 side = i64{cellSize} * 3;
    if (side <= 0 || side > kMaxEffectBitmapSide) return;
    const i32 dpi = effectDpi(ctx), zoom = effectZoom(ctx);
    ++ctx.effectRenders;
    try {
        Glyph g;
        g.w = g.h = static_cast<int>(side);
        const int gx = clamp32(i64{cellSize} - glyphOffsetX), gy = clamp32(i64{cellSize} - glyphOffsetY);
        auto render = [&](Handle brush) {
            Offscreen off(ctx, g.w, g.h, false);
            if (!off.dc()) return std::vector<u8>();
            OffscreenRouting direct(ctx);
            ScopedSelect withPen(off.dc(), outlinePen ? outlinePen : surface().getStockObject(kNullPen), false);
            ScopedSelect withBrush(off.dc(), brush ? brush : surface().getStockObject(kNullBrush), false);
            ScopedSelect withFont(off.dc(), font, false);
            g_intfunBeginPath(ctx, off.dc());
            g_intfunSetBkMode(ctx, off.dc(), kTransparent);
            if (wideText)
                g_intfunTextOutW(ctx, off.dc(), gx, gy, std::u16string_view(wideText, static_cast<std::size_t>(count)));
            else
                g_intfunTextOut(ctx, off.dc(), gx, gy, std::string_view(text, static_cast<std::size_t>(count)));
            g_intfunEndPath(ctx, off.dc());
            g_intfunStrokeAndFillPath(ctx, off.dc());
            return off.read();
        };
        g.mask = render(surface().getStockObject(kBlackBrush));
        if (g.mask.empty()) return;
        g.pixels = render(fillBrush);
        if (g.pixels.empty()) return;
        trim(g);
        const ExtAttrBlock& ext = record.ext;
        ProcessPixelColours(ctx, ext.frameSize1, ext.frameStyle, ext.depth3d, g.w, g.h, g.mask, g.pixels);
        m_subBlackenMask(g.mask, g.w, g.h);

        // The plain character is drawn at the device position less the offsets turned to device
        // pixels; the bitmap's glyph origin lies at (gx, gy).
        const i64 scaleDen = i64{zoom} * dpi;
        const i64 dx = scaleDen > 0 ? i64{glyphOffsetX} * ctx.zoom * ctx.dpi / zoom / dpi : 0;
        const i64 dy = scaleDen > 0 ? i64{glyphOffsetY} * ctx.zoom * ctx.dpi / zoom / dpi : 0;
        const double scale = deviceScale(ctx, dpi, zoom);
        const int x = roundHalfUp(static_cast<double>(deviceX - dx) + (g.left - gx) * scale);
        const int y = roundHalfUp(static_cast<double>(deviceY - dy) + (g.top - gy) * scale);
        const Handle dc = params.targetDc ? params.targetDc : ctx.targetDc;
        composite(ctx, dc, key, params, g, x, y, roundHalfUp(g.w * scale), roundHalfUp(g.h * scale));
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace rpt::engine::render
