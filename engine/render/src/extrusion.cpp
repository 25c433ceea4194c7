// The 3-D effect under an object (an extrusion of its silhouette towards a corner, or a soft edge
// around it) and the fill-over pass (the object's fill rendered as a bitmap and laid over the
// page), both rendered off-screen at the effect resolution and kept in the render cache.
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "engine/render/effect_scope.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/effects.h"
#include "engine/render/fill.h"
#include "engine/render/gradient.h"
#include "engine/render/offscreen.h"
#include "engine/render/render_cache.h"
#include "engine/render/shapes.h"
#include "engine/text/text_pens.h"

namespace rpt::engine::render {

namespace {

using i64 = std::int64_t;
using namespace effect_scope;

// Draws an effect image on a cache miss and hands the pixels to the render cache; on a hit the
// cached image is drawn and the work ends there. Both entry points bound a copy of the parameters,
// build the key from it, try the cache, size a frame and render off-screen at the effect
// resolution. The 3-D path then turns a black silhouette into a mask and colours it by distance or
// as a soft shadow, while the fill-over path keeps the rendered pixels as they are. Position and
// size are worked out afterwards in device pixels, so the image is stretched when it is
// composited.
constexpr i32 kFirst3DMode = 21, kSoftEdgeMode = 25;

bool isExtrusion(i32 mode) { return mode >= kFirst3DMode && mode <= 24; }

// The 3-D values of a form file, held to what the designer can set.
EffectParams bounded(const EffectParams& in) {
    // Negative offsets become 0, so the direction of an extrusion comes from effectType alone and
    // not from a sign.
    EffectParams p = in;
    p.offsetX = std::clamp(p.offsetX, 0, 2000);
    p.offsetY = std::clamp(p.offsetY, 0, 2000);
    p.softEdge = std::clamp(p.softEdge, 0, 700);
    return p;
}

// The top-left of an effect image in device pixels: the object's corner less the margins (and,
// where the object's outline is drawn outside its corner, less the pen), mapped in floating point.
Point placeCorner(const EngineContext& ctx, const EffectParams& p, const Frame& f, i32 dpi, i32 zoom) {
    // Kept in floating point so that the one rounding happens in device pixels, at the end of
    // axis.
    double vx = static_cast<double>(f.x0) - f.mx, vy = static_cast<double>(f.y0) - f.my;
    if (p.effectType == kSoftEdgeMode || p.shape == kEffectPolygon || p.shape == kEffectImage) {
        // The pen is scaled to whole pixels at the effect resolution and turned back, so the shift
        // matches the width it has in the bitmap.
        const i32 pen = px2mm(clamp32(GetLineWidthScaled(ctx, p.lineWidth, dpi, zoom)), dpi);
        vx -= pen, vy -= pen;
    }
    // Zoom applies to the object's coordinate but not to frame and scroll, which are already in
    // twips on the device. With 254 units, zoom 100, no frame or scroll and 96 dpi: 144 twips, 9.6
    // pixels, rounded to 10.
    auto axis = [&](double v, i32 frame, i32 scroll) {
        return roundHalfUp((ctx.zoom * m_dblfunMmToTwips(v) / 100 + frame - scroll) * ctx.dpi / 1440);
    };
    return {axis(vx, ctx.viewDisplacementX, ctx.viewOriginX), axis(vy, ctx.viewDisplacementY, ctx.viewOriginY)};
}

// The extent at the device's resolution and zoom.
int deviceSide(const EngineContext& ctx, i32 hundredthsMm) {
    // Cuts the fraction off, unlike placeCorner, which rounds: 254 units at zoom 100 and 96 dpi
    // are 9.6 pixels and give 9. A tiny extent can therefore become 0, which compositeDarker
    // skips.
    return clamp32(static_cast<i64>(ctx.zoom * m_dblfunTwipsToPixels(m_dblfunMmToTwips(hundredthsMm), ctx.dpi) / 100));
}

// The last touch of an extrusion's place, in device pixels, by its direction.
void nudge(const EngineContext& ctx, i32 mode, int& x, int& y) {
    // The resolution counts in whole multiples of 96, so 120 dpi nudges like 96 and anything lower
    // gives no nudge.
    const double a = ctx.zoom * static_cast<double>(ctx.dpi / 96) / 100;
    // Truncation drops small shifts: at 96 dpi and zoom 200, a is 2, so mode 21 moves x by 3 but y
    // by 0, since 0.6 is cut.
    auto t = [&](double f) { return static_cast<int>(f * a); };
    switch (mode) {
        case 21: x -= t(1.5), y -= t(0.3); break;
        case 22: x += t(1.2), y -= t(0.5); break;
        case 23: x -= t(1.0), y += t(1.0); break;
        case 24: x += t(1.2), y += t(0.3); break;
        default: break;
    }
}

// Renders the object alone as a black silhouette; empty when the bitmap cannot be had.
std::vector<u8> silhouette(EngineContext& ctx, EffectParams& p, const ExtAttrBlock& ext, const Frame& f, i32 dpi,
                           i32 zoom) {
    Offscreen off(ctx, f.bw, f.bh, true);
    if (!off.dc()) return {};
    OffscreenRouting direct(ctx);
    const bool withFont = p.shape == kEffectText && p.font != 0;
    // Declared after the bitmap and so destroyed before it, which ends the selection while the
    // device context still exists.
    ScopedSelect font(off.dc(), withFont ? p.font : 0, false);
    // p belongs to the caller, which goes on to colour and place with it, so both flags are raised
    // for this one draw and cleared again below.
    p.silhouettePass = 1, p.fontSelected = withFont ? 1 : 0;
    m_intfunDrawEffectObject(ctx, off.dc(), p, ext, f.mx, f.my, dpi, zoom);
    p.silhouettePass = 0, p.fontSelected = 0;
    return off.read();
}

// Blends the image at (x, y) in its destination size as a cache hit would, hands it to the render
// cache and widens the dirty rectangle.
void compositeDarker(EngineContext& ctx, const EffectParams& p, const RenderCacheKey& key, std::vector<u8>&& image,
                     int w, int h, Point at, int destW, int destH) {
    // An extent that truncated to nothing is neither drawn nor cached.
    if (destW <= 0 || destH <= 0) return;
    const Handle dc = p.targetDc ? p.targetDc : ctx.targetDc;
    g_intfunSetMapMode(ctx, dc, kMmText);
    g_intfunSetStretchBltMode(ctx, dc, kHalftone);
    // Has to come before the move below, which gives the pixels away. When it fails, nothing is
    // cached and the dirty rectangle stays as it was.
    if (!stretchOnce(ctx, image, w, h, destW, destH, kHalftone)) return;
    // The place is stored relative to the reference point, and RenderCacheDraw receives a
    // reference point of its own, so a later hit can land elsewhere on the page. The empty
    // argument is the mask, which these images do without.
    RenderCacheAddAndDraw(ctx, dc, p.referenceX, p.referenceY, key, std::move(image), {}, w, h, at.x - p.referenceX,
                          at.y - p.referenceY, destW, destH, 0);
    UpdateDirtyRect(ctx, at.x, at.y, destW, destH, 0);
}

}  // namespace

// The input is in hundredths of a millimetre despite the name: 2540 units, one inch, give 1440
// twips.
double m_dblfunMmToTwips(double v) { return v * 1000 / 1763.888888888889; }
double m_dblfunTwipsToPixels(double twips, i32 dpi) { return dpi * twips / 1440; }

// Lists the offsets from a pixel back towards the object, nearest first, so the extrusion appears
// on the opposite side. The longer axis advances one pixel per step and the shorter follows in
// proportion. Mode 22 with 4 and 2 steps gives (-1,1), (-2,1), (-3,1), (-4,2). Any other effect
// type leaves the list empty and returns 0.
int m_intfunMake3DSteps(const EffectParams& params, int stepsX, int stepsY, std::vector<Point>& steps) {
    steps.clear();
    int signX = 0, signY = 0;
    switch (params.effectType) {
        case 21: signX = 1, signY = 1; break;
        case 22: signX = -1, signY = 1; break;
        case 23: signX = 1, signY = -1; break;
        case 24: signX = -1, signY = -1; break;
        default: return 0;
    }
    // Each axis moves at least one pixel, so an offset of 0 still yields a slightly diagonal
    // extrusion.
    const int sx = std::max(stepsX, 1), sy = std::max(stepsY, 1);
    const int n = std::max(sx, sy);
    steps.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        if (sx >= sy) {
            // The product is taken in 64 bits against overflow, and the lower bound lifts early
            // quotients of 0 to 1.
            const int a = static_cast<int>(std::clamp<i64>(i64{sy} * i / sx, 1, sy));
            steps.push_back({signX * i, signY * a});
        } else {
            const int a = static_cast<int>(std::clamp<i64>(i64{sx} * i / sy, 1, sx));
            steps.push_back({signX * a, signY * i});
        }
    }
    return n;
}

// Returns the rank of a pixel: n on the object, n - k when the k-th offset, counted from 0, is the
// first to reach it, and 0 when none does. With four steps, a hit at index 0 gives 4 and one at
// index 3 gives 1. The mask holds one byte per pixel without row padding, and the caller must make
// sure it covers width * height.
int m_intfunFind3DStep(const std::vector<u8>& mask, int width, int height, int x, int y,
                       const std::vector<Point>& steps, bool single) {
    const auto set = [&](i64 u, i64 v) {
        // Offsets may point outside the image; such pixels count as unset.
        return u >= 0 && v >= 0 && u < width && v < height && mask[static_cast<std::size_t>(v * width + u)] != 0;
    };
    const int n = static_cast<int>(steps.size());
    // With a single one-pixel step the silhouette is coloured as it is, without spreading.
    if (single) return set(x, y) ? 1 : 0;
    if (set(x, y)) return n;
    for (int k = 0; k < n; ++k)
        if (set(i64{x} + steps[static_cast<std::size_t>(k)].x, i64{y} + steps[static_cast<std::size_t>(k)].y))
            return n - k;
    return 0;
}

// Fills a 24-bit image by looking up each pixel's rank in a colour ramp worked out beforehand, so
// blending is done once per rank instead of once per pixel.
void m_subColour3DExtrusion(const EffectParams& params, const std::vector<u8>& mask, int width, int height,
                            std::vector<u8>& image, i32 effectDpi, i32 effectZoom) {
    // With one colour both ends of the ramp are equal, which gives an even extrusion.
    const ColorRef c1 = params.effectColor1, c2 = params.colorCount == 2 ? params.effectColor2 : c1;
    const auto steps = [&](i32 offset) {
        return static_cast<int>(
            std::clamp<i64>(i64{effectZoom} * text::mmtopx(std::max(offset, 0), effectDpi) / 100, 1, kMaxEffectBitmapSide));
    };
    const int sx = steps(params.offsetX), sy = steps(params.offsetY);
    std::vector<Point> list;
    const int n = m_intfunMake3DSteps(params, sx, sy, list);
    // Both counts are at least 1, so the product is 1 exactly when both are.
    const bool single = i64{sx} * sy == 1;
    const i64 row = dibRowBytes(width);
    // Image rows have the padded DIB length while mask rows are exactly width bytes, so the two
    // need separate indexing.
    image.assign(static_cast<std::size_t>(row * height), 0);
    if (static_cast<i64>(mask.size()) < i64{width} * height) return;
    // The colour of each rank, from the far end (1) to the object (n).
    std::vector<u8> ramp(static_cast<std::size_t>(n + 1) * 3, 255);
    for (int r = 1; r <= n; ++r)
        for (int k = 0; k < 3; ++k) {
            // A ColorRef keeps red in its low byte but the bitmap stores blue first: for 0x0000FF,
            // k = 2 shifts by 0 and puts 255 into the third byte.
            const int shift = 16 - 8 * k;  // blue, green, red
            ramp[static_cast<std::size_t>(r) * 3 + static_cast<std::size_t>(k)] = static_cast<u8>(
                m_intfunBlendComponent(static_cast<int>((c2 >> shift) & 0xFF), static_cast<int>((c1 >> shift) & 0xFF), r, n));
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rank 0 picks the first ramp entry, which was left at 255 and so paints white.
            const int r = n > 0 ? m_intfunFind3DStep(mask, width, height, x, y, list, single) : 0;
            u8* px = image.data() + y * row + i64{x} * 3;
            const u8* c = ramp.data() + static_cast<std::size_t>(r) * 3;
            px[0] = c[0], px[1] = c[1], px[2] = c[2];
        }
}

// Returns -1 when the frame, the bitmap or memory fails. A mode outside 21 to 25, a cache hit and
// a completed run all return 0.
i32 m_intfunDraw3DEffect(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext) {
    const i32 mode = params.effectType;
    if (mode < kFirst3DMode || mode > kSoftEdgeMode) return 0;
    EffectParams p = bounded(params);
    // Resolved before the key is built, so that the key is made from the font actually used.
    p.font = effectFontOf(ctx, p);
    const RenderCacheKey key = effectKey(ctx, p, kRender3D);
    if (RenderCacheDraw(ctx, p.referenceX, p.referenceY, key)) return 0;
    const i32 dpi = effectDpi(ctx), zoom = effectZoom(ctx);
    Frame f;
    if (!frameOf(ctx, p, dpi, zoom, f)) return -1;
    ++ctx.effectRenders;

    std::vector<u8> image;
    try {
        const std::vector<u8> shape = silhouette(ctx, p, ext, f, dpi, zoom);
        if (shape.empty()) return -1;
        std::vector<u8> mask;
        m_subMakeMask(mask, f.bw, f.bh, shape, false);
        if (mode == kSoftEdgeMode) {
            // Changed after the key was built, so the key still saw the caller's value.
            p.transparency = 0;
            m_subColourSoftShadow(p, mask, f.bw, f.bh, image, dpi, zoom);
        } else {
            m_subColour3DExtrusion(p, mask, f.bw, f.bh, image, dpi, zoom);
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }

    int w = f.bw, h = f.bh, destW = 0, destH = 0;
    Point at;
    if (p.shape == kEffectText) {
        int left = 0, right = 0, top = 0, bottom = 0;
        m_subFindImageMargins(image, w, h, left, right, top, bottom);
        // Without a crop the image still starts at its own corner, so the margins must not shift
        // it.
        if (m_intfunCropImage(image, w, h, left, right, top, bottom) == 0) left = top = 0;
        const double scale = deviceScale(ctx, dpi, zoom);
        // Trimming moved the image start, so the text's position is corrected by the distance from
        // the glyph origin to the ink. With left 12, an origin of 10 and scale 0.5, the image
        // lands 1 pixel right of x1.
        at = {roundHalfUp(p.x1 + (left - textOrigin(f.mx, dpi, zoom)) * scale),
              roundHalfUp(p.y1 + (top - textOrigin(f.my, dpi, zoom)) * scale)};
        destW = static_cast<int>(w * scale), destH = static_cast<int>(h * scale);
    } else {
        at = placeCorner(ctx, p, f, dpi, zoom);
        destW = deviceSide(ctx, f.width), destH = deviceSide(ctx, f.height);
    }
    if (isExtrusion(mode)) nudge(ctx, mode, at.x, at.y);
    compositeDarker(ctx, p, key, std::move(image), w, h, at, destW, destH);
    return 0;
}

// Returns 0 on failure too, so a caller cannot tell a skipped fill from a drawn one.
i32 m_intfunDrawFillOver(EngineContext& ctx, const EffectParams& params, const ExtAttrBlock& ext) {
    EffectParams p = bounded(params);
    const RenderCacheKey key = effectKey(ctx, p, kRenderFillOver);
    if (RenderCacheDraw(ctx, p.referenceX, p.referenceY, key)) return 0;
    const i32 dpi = effectDpi(ctx), zoom = effectZoom(ctx);
    Frame f;
    if (!frameOf(ctx, p, dpi, zoom, f)) return 0;
    ++ctx.effectRenders;
    std::vector<u8> image;
    {
        // The inner block releases the bitmap, routing and brush selection before the pixels are
        // composited onto the page.
        Offscreen off(ctx, f.bw, f.bh, false);
        if (!off.dc()) return 0;
        OffscreenRouting direct(ctx);
        // Cache use is off because this brush belongs to the off-screen context, and the cache
        // entry describes the last fill made with caching on.
        const Handle brush = m_intfunCreateFillBrush(ctx, off.dc(), extBytes(ext), p.fillCode, p.foreColor,
                                                     p.backColor, 0, 0, f.bw, f.bh, 0, dpi, zoom);
        // A fill without a brush falls back to the stock null brush, so the interior stays
        // unpainted; the last argument is true just for a brush created here.
        ScopedSelect selected(off.dc(), brush ? brush : surface().getStockObject(kNullBrush), brush != 0);
        p.keepBrush = 1;
        m_intfunDrawEffectObject(ctx, off.dc(), p, ext, f.mx, f.my, dpi, zoom);
        p.keepBrush = 0;
        image = off.read();
    }
    if (image.empty()) return 0;
    compositeDarker(ctx, p, key, std::move(image), f.bw, f.bh, placeCorner(ctx, p, f, dpi, zoom),
                    deviceSide(ctx, f.width), deviceSide(ctx, f.height));
    return 0;
}

}  // namespace rpt::engine::render
