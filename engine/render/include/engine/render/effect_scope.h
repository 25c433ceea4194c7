// Helpers the effect renderers share: off-screen DCs that free themselves, brushes selected for a
// scope, the routing of off-screen renders, and the effect resolution of the current draw.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/effects.h"
#include "engine/render/offscreen.h"
#include "engine/render/render_cache.h"

namespace rpt::engine::render::effect_scope {

inline constexpr int kBlackBrush = 4;  // the stock black brush

inline i32 clamp32(std::int64_t v) {
    return static_cast<i32>(
        std::clamp<std::int64_t>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}

inline int roundHalfUp(double v) { return static_cast<int>(std::clamp(std::floor(v + 0.5), -2.0e9, 2.0e9)); }

// The effect resolution the page walk stored for this draw, or the context's own.
inline i32 effectDpi(const EngineContext& ctx) {
    return ctx.attrs.effectDpi > 0 ? ctx.attrs.effectDpi : GetEffectDpi(ctx);
}
inline i32 effectZoom(const EngineContext& ctx) {
    return ctx.attrs.effectZoom > 0 ? ctx.attrs.effectZoom : GetEffectZoom(ctx);
}

inline const u8* extBytes(const ExtAttrBlock& ext) { return reinterpret_cast<const u8*>(&ext); }

// The extent, margins and off-screen size of one effect; false when the bitmap would be empty or
// larger than any sane form asks for.
struct Frame {
    i32 x0 = 0, y0 = 0, width = 0, height = 0, mx = 0, my = 0;
    int bw = 0, bh = 0;
};
inline bool frameOf(const EngineContext& ctx, EffectParams& p, i32 dpi, i32 zoom, Frame& f) {
    m_subGetEffectExtent(ctx, p, f.x0, f.y0, f.width, f.height);
    m_subGetEffectMargins(ctx, p, f.width, f.height, f.mx, f.my, dpi, zoom);
    const std::int64_t bw = effectBitmapSide(f.width, dpi, zoom), bh = effectBitmapSide(f.height, dpi, zoom);
    if (bw <= 0 || bh <= 0 || bw > kMaxEffectBitmapSide || bh > kMaxEffectBitmapSide) return false;
    f.bw = static_cast<int>(bw), f.bh = static_cast<int>(bh);
    return true;
}

// The cache key of an effect. The text layout hands its characters over without the object's key;
// the text drawer has put the object in the context, so the characters of two texts are not taken
// for each other.
inline RenderCacheKey effectKey(const EngineContext& ctx, const EffectParams& p, RenderKind kind) {
    if (p.objectKind != 0 || p.objectIndex != 0) return {kind, p.objectKind, p.objectIndex, p.subKey};
    return {kind, static_cast<i16>(ctx.attrs.objectKind), static_cast<i16>(ctx.attrs.objectIndex), p.subKey};
}

// The font an effect draws a text character with: for the device font the text layout hands
// over, the font the text drawer made at the effect resolution.
inline Handle effectFontOf(const EngineContext& ctx, const EffectParams& p) {
    if (p.font != 0 && p.font == static_cast<Handle>(ctx.textEnv.targetFont) && ctx.textEnv.effectFont != 0)
        return static_cast<Handle>(ctx.textEnv.effectFont);
    return p.font;
}

// The glyph origin the text renderer uses for a margin (0.01 mm) at the effect resolution.
inline double textOrigin(i32 margin, i32 dpi, i32 zoom) {
    return std::floor(zoom * (margin * 1000 / 1763.888888888889) / 100 * dpi / 1440 + 0.5);
}

// Effect pixels to device pixels of this draw.
inline double deviceScale(const EngineContext& ctx, i32 dpi, i32 zoom) {
    return static_cast<double>(ctx.zoom) / zoom * ctx.dpi / dpi;
}

// Stretches an image once to its size on the target, so that a cache hit composites without
// resampling (not on a printed page); false when memory is short.
inline bool stretchOnce(const EngineContext& ctx, std::vector<u8>& image, int& w, int& h, int destW, int destH,
                        int mode) {
    if ((w == destW && h == destH) || destW <= 0 || destH <= 0) return true;
    // A printed page keeps the image at the effect resolution: each band resamples its own rows.
    if (ctx.print.banded) return true;
    std::vector<u8> sized;
    try {
        sized.resize(static_cast<std::size_t>(dibRowBytes(destW) * destH));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!ResampleDib(ctx, w, h, destW, destH, image, sized, mode)) return false;
    image.swap(sized);
    w = destW, h = destH;
    return true;
}

// An off-screen DC with its bitmap, freed when it goes.
class Offscreen {
public:
    Offscreen(const EngineContext& ctx, int w, int h, bool mono, bool white = true) : w_(w), h_(h) {
        dc_ = mono ? CreateCanvasMemoryDC(ctx, w, h, &bitmap_, &replaced_)
                   : CreateMemoryDC(ctx, w, h, &bitmap_, &replaced_);
        if (dc_ && white) ClearMemoryDC(dc_, w, h);
    }
    ~Offscreen() {
        if (dc_) DeleteMemoryDC(dc_, bitmap_, replaced_);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
    Handle dc() const { return dc_; }
    // The pixels drawn so far, 24-bit; empty when they cannot be read or are short.
    std::vector<u8> read() const {
        Surface& s = surface();
        s.selectObject(dc_, replaced_);
        std::vector<u8> bits = s.getDIBits24(bitmap_);
        s.selectObject(dc_, bitmap_);
        if (static_cast<std::int64_t>(bits.size()) < dibRowBytes(w_) * h_) bits.clear();
        return bits;
    }

private:
    int w_, h_;
    Handle dc_ = 0, bitmap_ = 0, replaced_ = 0;
};

// A GDI object selected into a DC while this lives, then put back and, when owned, deleted.
class ScopedSelect {
public:
    ScopedSelect(Handle dc, Handle object, bool owned) : dc_(dc), object_(object), owned_(owned) {
        if (object_) old_ = surface().selectObject(dc_, object_);
    }
    ~ScopedSelect() {
        if (old_) surface().selectObject(dc_, old_);
        if (owned_ && object_) surface().deleteObject(object_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    Handle dc_, object_, old_ = 0;
    bool owned_;
};

// The page bitmap's routing sends every drawing call to the page; an off-screen render must reach
// its own memory DC, as it does on the screen and the printer.
class OffscreenRouting {
public:
    explicit OffscreenRouting(EngineContext& ctx) : ctx_(ctx), kind_(ctx.outputKind) {
        if (kind_ == kOutputPageBitmap) ctx_.outputKind = kOutputScreen;
    }
    ~OffscreenRouting() { ctx_.outputKind = kind_; }
    OffscreenRouting(const OffscreenRouting&) = delete;
    OffscreenRouting& operator=(const OffscreenRouting&) = delete;

private:
    EngineContext& ctx_;
    i32 kind_;
};

}  // namespace rpt::engine::render::effect_scope
