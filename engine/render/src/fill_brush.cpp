// Fill codes turned into brushes: the plain fills with their one-entry cache, and the dispatch to
// the gradient and image brushes.
#include <algorithm>

#include "base/bytes.h"
#include "engine/render/backend.h"
#include "engine/render/fill.h"
#include "engine/render/gradient.h"
#include "engine/render/texture.h"

namespace rpt::engine::render {

namespace {

// Turns a fill code into a brush for a device context. The code is first simplified for fast
// printing, then sorted into plain, gradient or image, and each group goes to its own maker. A
// one-entry cache, split between ctx.attrs and ctx.fillCache, remembers the last fill made with
// caching on, so that a repeated plain fill needs no new brush. A returned 0 can therefore mean
// either no fill or that the previous one still applies.
constexpr ColorRef kBlack = 0x000000, kWhite = 0xFFFFFF;

// Stock objects and hatch styles of the device.
enum StockBrush : int { kStockWhite = 0, kStockLightGrey = 1, kStockGrey = 2, kStockDarkGrey = 3, kStockNull = 5 };
enum Hatch : int { kHorizontal = 0, kVertical = 1, kFDiagonal = 2, kBDiagonal = 3, kCross = 4, kDiagCross = 5 };
// Indexed by the fill code less kFillFirstHatch, so the order is fixed: code 6 gives the backward
// diagonal and code 8 the horizontal lines.
constexpr int kHatchOfFill[6] = {kBDiagonal, kFDiagonal, kHorizontal, kVertical, kCross, kDiagCross};  // 6 to 11

// The effect block bytes a fill depends on; a missing block reads as zeros.
struct FillAttrs {
    u8 colorCount = 0, shade = 0, variant = 0, hue = 0, lightness = 0, saturation = 0;
    i32 color1 = 0, color2 = 0;
    explicit FillAttrs(const u8* ext) {
        // The defaults stay in place, so fills without a block compare equal to each other in the
        // cache.
        if (!ext) return;
        colorCount = ext[kExtGradientCount];
        shade = ext[kExtShade];
        variant = ext[kExtVariant];
        hue = ext[kExtTextureHue];
        lightness = ext[kExtTextureLightness];
        saturation = ext[kExtTextureSaturation];
        color1 = loadLE<i32>(ext + kExtGradientColor1);
        color2 = loadLE<i32>(ext + kExtGradientColor2);
    }
    bool operator==(const FillBrushCache& c) const {
        return colorCount == c.colorCount && shade == c.shade && variant == c.variant && hue == c.hue &&
               lightness == c.lightness && saturation == c.saturation && color1 == c.color1 && color2 == c.color2;
    }
    // Values go in by position, so their order must follow the fields of FillBrushCache.
    FillBrushCache cached() const { return {colorCount, shade, variant, hue, lightness, saturation, color1, color2}; }
};

// The foreground must match the text colour as well as the brush colour, because making a plain
// brush also sets the text colour; if text drawing has changed it since, the entry no longer
// counts.
bool cacheHolds(const EngineContext& ctx, int fill, ColorRef fore, ColorRef back, const FillAttrs& attrs) {
    const DrawAttrCache& a = ctx.attrs;
    const auto f = static_cast<i32>(fore), b = static_cast<i32>(back);
    return b == a.bkColor && f == a.brushColor && f == a.textColor && fill == a.brushStyle && attrs == ctx.fillCache;
}

// Codes that reach the gradient path but have no generator draw no fill (no brush).
bool hasGradient(int fill) { return isGradientFill(fill); }

}  // namespace

// Sets the text colour even when a stock brush is returned, since a device paints monochrome
// patterns in its text and background colours. The background is left to the caller, hence the
// unnamed last parameter.
Handle CreateFillBrush(EngineContext& ctx, Handle dc, int fill, ColorRef fore, ColorRef) {
    g_intfunSetTextColor(ctx, dc, fill == kFillWhite ? kWhite : fore);
    Surface& s = surface();
    switch (fill) {
        case kFillNone: return s.getStockObject(kStockNull);
        case kFillSolid: return s.createSolidBrush(fore);
        case 2: return s.getStockObject(kStockDarkGrey);
        case 3: return s.getStockObject(kStockGrey);
        case 4: return s.getStockObject(kStockLightGrey);
        case kFillWhite: return s.getStockObject(kStockWhite);
        default: break;
    }
    if (fill >= kFillFirstHatch && fill <= kFillLastHatch) return s.createHatchBrush(kHatchOfFill[fill - kFillFirstHatch], fore);
    if (fill >= kFirstPatternFill && fill <= kFillLastPattern) {
        // A pattern whose bitmap is not loaded yields no brush.
        const Handle bitmap = ctx.patternBitmaps[fill - kFirstPatternFill];
        return bitmap ? s.createPatternBrush(bitmap) : 0;
    }
    return 0;
}

// On a cache hit a plain fill returns 0 and leaves the device untouched, while gradient and image
// brushes are still fetched on every call. A useCache other than 1 neither reads nor updates the
// cache.
Handle m_intfunCreateFillBrush(EngineContext& ctx, Handle dc, const u8* ext, int fill, ColorRef fore, ColorRef back,
                               int left, int top, int right, int bottom, int useCache, int dpi, int zoom) {
    // Comes before the sorting below, which must see the replaced code.
    if (ctx.fastPrint != 0) fill = m_intfunSimplifyPattern(fill);
    if (ctx.outputKind == kOutputPrinter) useCache = 0;
    const bool colours = ctx.header.colorFlag != 0;
    // Without colour, the fill is forced to black on white.
    const ColorRef effFore = colours ? fore : kBlack, effBack = colours ? back : kWhite;
    const FillAttrs attrs(ext);
    const bool plain = fill <= kFillLastPlain;
    // Codes without a fill of their own make no brush and leave the cache as it is.
    if (!plain && !hasGradient(fill) && !isImageFill(fill)) return 0;

    const bool hit = useCache == 1 && cacheHolds(ctx, fill, fore, back, attrs);
    Handle brush = 0;
    if (!hit) {
        if (plain) {
            brush = CreateFillBrush(ctx, dc, fill, effFore, effBack);
            surface().setBkColor(dc, effBack);
            g_intfunSetBrushOrgEx(ctx, dc, left, top);
        } else if (hasGradient(fill)) {
            // Leaves the gradient's settings in ctx, where m_intfunGetGradientBrush needs them; on
            // a hit those of the earlier call are reused.
            m_subSetGradientInfo(ctx, attrs.colorCount, static_cast<ColorRef>(attrs.color1),
                                 static_cast<ColorRef>(attrs.color2), attrs.shade, fill, attrs.variant);
        }
        if (useCache == 1) {
            // Stores the colours as passed in, not the black and white substitutes, because
            // cacheHolds compares against the caller's values.
            ctx.attrs.brushColor = static_cast<i32>(fore);
            ctx.attrs.bkColor = static_cast<i32>(back);
            ctx.attrs.brushStyle = fill;
            ctx.fillCache = attrs.cached();
        }
    }
    if (plain) return brush;
    if (isImageFill(fill)) {
        const Handle image = CreateImageBrush(ctx, fill, effFore, effBack, attrs.hue, attrs.lightness,
                                              attrs.saturation, dpi, zoom);
        // Aligns the image with the corner of the filled area, and is skipped when there is no
        // brush to align.
        if (image) g_intfunSetBrushOrgEx(ctx, dc, left, top);
        return image;
    }
    return m_intfunGetGradientBrush(ctx, dc, left, top, right + 1, bottom + 1);
}

// Replaces every code above the plain range with a hatch from 6 to 11, so gradients and images
// become hatches too. For example 213 turns into 7, 220 into 8, and a code not listed into 11, the
// diagonal cross.
int m_intfunSimplifyPattern(int fill) {
    if (fill <= kFillLastPlain) return fill;
    switch (fill) {
        case 213: case 215: case 217: return 7;
        case 214: case 216: case 218: return 6;
        case 219: case 221: case 223: return 9;
        case 220: case 222: case 224: return 8;
        case 236: case 238: case 243: case 244: return 10;
        default: return 11;
    }
}

}  // namespace rpt::engine::render
