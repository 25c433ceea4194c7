// Outer and inner shadows: the object rendered alone off-screen at the effect resolution, turned
// into a shadow image pixel by pixel, composited under the object and kept in the render cache.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/effects.h"
#include "engine/render/fill.h"
#include "engine/render/offscreen.h"
#include "engine/render/render_cache.h"
#include "engine/text/text_pens.h"
#include "engine/render/effect_scope.h"

namespace rpt::engine::render {

namespace {

using i64 = std::int64_t;
using namespace effect_scope;

// The shadow values of a form file, held to what the designer can set.
EffectParams bounded(const EffectParams& in) {
    EffectParams p = in;
    p.size = std::clamp(p.size, 50, 150);
    p.escapement = std::clamp(p.escapement, 0, 75);
    p.transparency = std::clamp(p.transparency, 0, 99);
    p.offsetX = std::clamp(p.offsetX, -500, 3000);
    p.offsetY = std::clamp(p.offsetY, -500, 3000);
    p.softEdge = std::clamp(p.softEdge, 0, 700);
    return p;
}

bool isHatch(i32 fill) { return fill >= kFillFirstHatch && fill <= kFillLastHatch; }

// Which way the shadow lies from the object, by shadow type (1 to 6).
int sideX(i32 type) { return type == 1 || type == 3 || type == 5 ? -1 : 1; }
int sideY(i32 type) { return type == 3 || type == 4 ? 1 : -1; }

struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
};

Placement placeShape(const EngineContext& ctx, const EffectParams& p, const Frame& f) {
    const i32 type = p.effectType;
    const i64 sx = i64{f.x0} + sideX(type) * i64{p.offsetX} - f.mx;
    const i64 sy = i64{f.y0} + sideY(type) * i64{p.offsetY} - f.my;
    Placement at;
    at.x = pixelX(ctx, mmtotp(clamp32(sx)));
    at.y = pixelY(ctx, mmtotp(clamp32(sy)));
    at.w = clamp32(i64{tp2px(mmtotp(f.width), ctx.dpi)} * ctx.zoom / 100);
    at.h = clamp32(i64{tp2px(mmtotp(f.height), ctx.dpi)} * ctx.zoom / 100);
    if (p.size != 100) {
        const i32 gx = clamp32(i64{at.w} * p.size / 100 - at.w), gy = clamp32(i64{at.h} * p.size / 100 - at.h);
        if (type == 1 || type == 5) at.x -= gx, at.y -= gy;
        else if (type == 2 || type == 6) at.y -= gy;
        else if (type == 3) at.x -= gx;
        at.w += gx, at.h += gy;
    }
    return at;
}

// A text's shadow, from its trimmed image: positions in floating point.
Placement placeText(const EngineContext& ctx, const EffectParams& p, const Frame& f, int cropLeft, int cropTop,
                    int w, int h, i32 dpi, i32 zoom) {
    const i32 type = p.effectType;
    const double scale = static_cast<double>(ctx.zoom) / zoom * ctx.dpi / dpi;
    double x = pixelX(ctx, mmtotp(f.x0)), y = pixelY(ctx, mmtotp(f.y0));
    x += (cropLeft - effectBitmapSide(f.mx, dpi, zoom)) * scale;
    y += (cropTop - effectBitmapSide(f.my, dpi, zoom)) * scale;
    x += sideX(type) * static_cast<double>(i64{text::mmtopx(p.offsetX, ctx.dpi)} * ctx.zoom / 100);
    y += sideY(type) * static_cast<double>(i64{text::mmtopx(p.offsetY, ctx.dpi)} * ctx.zoom / 100);
    if (p.size != 100) {
        const double gx = (i64{w} * p.size / 100 - w) * scale, gy = (i64{h} * p.size / 100 - h) * scale;
        if (type == 1 || type == 5) x -= gx, y -= gy;
        else if (type == 2 || type == 6) y -= gy;
        else if (type == 3) x -= gx;
    }
    return {roundHalfUp(x), roundHalfUp(y), roundHalfUp(i64{w} * p.size / 100 * scale),
            roundHalfUp(i64{h} * p.size / 100 * scale)};
}

}  // namespace

int BlendShadowPixels(EngineContext& ctx, Handle target, int transparency, Point at, std::span<const u8> pixels,
                      int width, int height, int destWidth, int destHeight) {
    if (width <= 0 || height <= 0 || destWidth <= 0 || destHeight <= 0) return 0;
    if (static_cast<i64>(pixels.size()) < dibRowBytes(width) * height) return 0;
    // Only the part this draw produces is resampled, read, blended and put back: on a printed
    // page the band's rows of the object's columns on the paper, so the buffers stay a band high.
    const PixelBox part = drawnPart(ctx, at.x, at.y, destWidth, destHeight);
    if (part.empty()) return 1;  // measured only, or off this band: the dirty rectangle is enough
    const bool whole = part.width == destWidth && part.height == destHeight;
    const i64 row = dibRowBytes(part.width);
    std::vector<u8> scaled;
    std::span<const u8> a = pixels;
    if (width != destWidth || height != destHeight || !whole) {
        try {
            scaled.resize(static_cast<std::size_t>(row * part.height));
        } catch (const std::bad_alloc&) {
            return 0;
        }
        const Rect wanted{part.x - at.x, part.y - at.y, part.x - at.x + part.width, part.y - at.y + part.height};
        if (!ResampleDibPart(ctx, width, height, destWidth, destHeight, pixels, wanted, scaled, kHalftone)) return 0;
        a = scaled;
    }
    std::vector<u8> b;
    {
        Offscreen under(ctx, part.width, part.height, false, false);  // wholly overwritten by the copy
        if (!under.dc()) return 0;
        g_intfunBitBltFrom(ctx, under.dc(), 0, 0, part.width, part.height, part.x, part.y, kSrcCopy);
        b = under.read();
    }
    if (static_cast<i64>(b.size()) < row * part.height) return 0;
    m_subBlendPixels(a, b, part.width, part.height, transparency);
    g_intfunSetStretchBltMode(ctx, target, kBlackOnWhite);
    g_intfunStretchDIBits(ctx, target, part.x, part.y, part.width, part.height, b, part.width, part.height, kSrcCopy);
    return 1;
}

int m_intfunBlendTransparent(EngineContext& ctx, Handle target, int transparency, Point at, Handle, int width,
                             int height, int destWidth, int destHeight, Handle sourceBitmap) {
    int bw = 0, bh = 0;
    if (!surface().bitmapSize(sourceBitmap, bw, bh) || bw < width || bh < height || width <= 0 || height <= 0) return 0;
    const std::vector<u8> all = surface().getDIBits24(sourceBitmap);
    const i64 from = dibRowBytes(bw), to = dibRowBytes(width);
    if (static_cast<i64>(all.size()) < from * bh) return 0;
    std::vector<u8> cut(static_cast<std::size_t>(to * height), 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(cut.data() + y * to, all.data() + y * from, static_cast<std::size_t>(width) * 3);
    return BlendShadowPixels(ctx, target, transparency, at, cut, width, height, destWidth, destHeight);
}

i32 m_intfunDrawEffect(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext) {
    const i32 type = params.effectType;
    if (type <= 0 || type > 10) return 0;
    if (type >= 7) return m_intfunDrawInnerShadow(ctx, params, ext);
    EffectParams p = bounded(params);
    p.font = effectFontOf(ctx, p);
    const RenderCacheKey key = effectKey(ctx, p, kRenderOuterShadow);
    if (RenderCacheDraw(ctx, p.referenceX, p.referenceY, key)) return 0;
    const i32 dpi = effectDpi(ctx), zoom = effectZoom(ctx);
    Frame f;
    if (!frameOf(ctx, p, dpi, zoom, f)) return 0;
    ++ctx.effectRenders;

    std::vector<u8> image;
    {
        Offscreen silhouette(ctx, f.bw, f.bh, true);
        if (!silhouette.dc()) return -1;
        OffscreenRouting direct(ctx);
        // A hatched object with a transparent background casts a hatched shadow.
        const bool framed = p.frameStyle != 0 && p.frameSize1 != 0;
        Handle brush = 0;
        if (isHatch(p.fillCode) && p.backMode == kTransparent && !framed)
            brush = m_intfunCreateFillBrush(ctx, silhouette.dc(), extBytes(ext), p.fillCode, p.foreColor, p.backColor, 0,
                                            0, f.bw, f.bh, 0, dpi, zoom);
        const bool own = brush != 0;
        if (!brush) brush = surface().getStockObject(kBlackBrush);
        ScopedSelect selected(silhouette.dc(), brush, own);
        Handle oldFont = 0;
        if (p.shape == kEffectText && p.font) oldFont = surface().selectObject(silhouette.dc(), p.font);
        p.keepBrush = 1, p.shadowPass = 1;
        if (p.shape == kEffectText && p.font) p.fontSelected = 1;
        m_intfunDrawEffectObject(ctx, silhouette.dc(), p, ext, f.mx, f.my, dpi, zoom);
        p.keepBrush = 0, p.shadowPass = 0, p.fontSelected = 0;
        if (oldFont) surface().selectObject(silhouette.dc(), oldFont);
        image = silhouette.read();
    }
    if (image.empty()) return -1;
    std::vector<u8> mask, shadow;
    try {
        m_subMakeMask(mask, f.bw, f.bh, image, false);
        if ((type == 5 || type == 6) && p.escapement != 0) {
            int margins[4];
            m_intfunSkewMask(type == 5 ? -p.escapement : p.escapement, mask, f.bw, f.bh, margins);
        }
        m_subColourSoftShadow(p, mask, f.bw, f.bh, shadow, dpi, zoom);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    int w = f.bw, h = f.bh;
    Placement at;
    if (p.shape == kEffectText) {
        int left = 0, right = 0, top = 0, bottom = 0;
        m_subFindImageMargins(shadow, w, h, left, right, top, bottom);
        if (m_intfunCropImage(shadow, w, h, left, right, top, bottom) == 0) left = top = 0;
        at = placeText(ctx, p, f, left, top, w, h, dpi, zoom);
    } else {
        at = placeShape(ctx, p, f);
    }
    const Handle dc = p.targetDc ? p.targetDc : ctx.targetDc;
    if (!stretchOnce(ctx, shadow, w, h, at.w, at.h, kHalftone)) return -1;
    RenderCacheAddAndDraw(ctx, dc, p.referenceX, p.referenceY, key, std::move(shadow), {}, w, h, at.x - p.referenceX,
                          at.y - p.referenceY, at.w, at.h, p.transparency);
    UpdateDirtyRect(ctx, at.x, at.y, at.w, at.h, 0);
    return 0;
}

i32 m_intfunDrawInnerShadow(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext) {
    EffectParams p = bounded(params);
    p.font = effectFontOf(ctx, p);
    const i32 type = p.effectType;
    if (type < 7 || type > 10) return 0;
    const RenderCacheKey key = effectKey(ctx, p, kRenderInnerShadow);
    if (RenderCacheDraw(ctx, p.referenceX, p.referenceY, key)) return 0;
    const i32 dpi = effectDpi(ctx), zoom = effectZoom(ctx);
    Frame f;
    if (!frameOf(ctx, p, dpi, zoom, f)) return 0;
    ++ctx.effectRenders;
    Handle oldFont = 0;
    auto withFont = [&](Handle dc, bool on) {
        if (p.shape != kEffectText || !p.font) return;
        if (on) oldFont = surface().selectObject(dc, p.font), p.fontSelected = 1;
        else if (oldFont) surface().selectObject(dc, oldFont), p.fontSelected = 0;
    };

    // The silhouette: where the result is opaque.
    std::vector<u8> silhouette;
    {
        Offscreen s(ctx, f.bw, f.bh, false);
        if (!s.dc()) return 0;
        OffscreenRouting direct(ctx);
        withFont(s.dc(), true);
        p.silhouettePass = 1;
        m_intfunDrawEffectObject(ctx, s.dc(), p, ext, f.mx, f.my, dpi, zoom);
        p.silhouettePass = 0;
        withFont(s.dc(), false);
        silhouette = s.read();
    }
    if (silhouette.empty()) return 0;

    // The outside of the object in the shadow colour, fading inwards over the soft edge.
    std::vector<u8> outside;
    {
        Offscreen o(ctx, f.bw, f.bh, true);
        if (!o.dc()) return -1;
        OffscreenRouting direct(ctx);
        withFont(o.dc(), true);
        p.innerPass = 1;
        m_intfunDrawEffectObject(ctx, o.dc(), p, ext, f.mx, f.my, dpi, zoom);
        p.innerPass = 0;
        withFont(o.dc(), false);
        outside = o.read();
    }
    if (outside.empty()) return -1;
    std::vector<u8> mask;
    m_subMakeMask(mask, f.bw, f.bh, outside, true);
    m_subColourSoftShadow(p, mask, f.bw, f.bh, outside, dpi, zoom);

    // The object with its own fill and outline.
    std::vector<u8> filled;
    {
        Offscreen fo(ctx, f.bw, f.bh, false);
        if (!fo.dc()) return -1;
        OffscreenRouting direct(ctx);
        const Handle brush = m_intfunCreateFillBrush(ctx, fo.dc(), extBytes(ext), p.fillCode, p.foreColor, p.backColor,
                                                     0, 0, f.bw, f.bh, 0, dpi, zoom);
        ScopedSelect selected(fo.dc(), brush ? brush : surface().getStockObject(kNullBrush), brush != 0);
        withFont(fo.dc(), true);
        p.keepBrush = 1;
        m_intfunDrawEffectObject(ctx, fo.dc(), p, ext, f.mx, f.my, dpi, zoom);
        p.keepBrush = 0;
        withFont(fo.dc(), false);
        filled = fo.read();
    }
    if (filled.empty()) return -1;

    // The outside shadow moved inwards darkens the fill along the edges it enters.
    const int ox = clamp32(i64{tp2px(mmtotp(p.offsetX), dpi)} * zoom / 100);
    const int oy = clamp32(i64{tp2px(mmtotp(p.offsetY), dpi)} * zoom / 100);
    const int dx = type == 7 || type == 9 ? ox : -ox, dy = type == 7 || type == 8 ? oy : -oy;
    const i64 row = dibRowBytes(f.bw);
    for (int y = 0; y < f.bh; ++y) {
        const i64 sy = i64{y} - dy;
        if (sy < 0 || sy >= f.bh) continue;
        for (int x = 0; x < f.bw; ++x) {
            const i64 sx = i64{x} - dx;
            if (sx < 0 || sx >= f.bw) continue;
            for (int k = 0; k < 3; ++k)
                filled[static_cast<std::size_t>(y * row + i64{x} * 3 + k)] &=
                    outside[static_cast<std::size_t>(sy * row + sx * 3 + k)];
        }
    }

    const int x = pixelX(ctx, mmtotp(clamp32(i64{f.x0} - f.mx))), y = pixelY(ctx, mmtotp(clamp32(i64{f.y0} - f.my)));
    const int o = clamp32(i64{mmtotp(f.width)} * ctx.zoom / 100 * ctx.dpi / 1440 * p.size / 100);
    const int m = clamp32(i64{mmtotp(f.height)} * ctx.zoom / 100 * ctx.dpi / 1440 * p.size / 100);
    const Handle dc = p.targetDc ? p.targetDc : ctx.targetDc;
    g_intfunSetMapMode(ctx, dc, kMmText);
    int w = f.bw, h = f.bh;
    // Both images stretched once to their size on the target (the mask black on white, keeping
    // its thin parts), so that a cache hit composites without resampling.
    // A printed page keeps them at the effect resolution: each band resamples its own rows.
    if ((w != o || h != m) && o > 0 && m > 0 && !ctx.print.banded) {
        std::vector<u8> sizedFill, sizedMask;
        try {
            sizedFill.resize(static_cast<std::size_t>(dibRowBytes(o) * m));
            sizedMask.resize(sizedFill.size());
        } catch (const std::bad_alloc&) {
            return -1;
        }
        if (!ResampleDib(ctx, w, h, o, m, silhouette, sizedMask, kBlackOnWhite) ||
            !ResampleDib(ctx, w, h, o, m, filled, sizedFill, kHalftone))
            return -1;
        filled.swap(sizedFill), silhouette.swap(sizedMask);
        w = o, h = m;
    }
    RenderCacheAddAndDraw(ctx, dc, p.referenceX, p.referenceY, key, std::move(filled), std::move(silhouette), w, h,
                          x - p.referenceX, y - p.referenceY, o, m, 0);
    UpdateDirtyRect(ctx, x, y, o, m, 0);
    return 0;
}

}  // namespace rpt::engine::render
