// Texts warped through bitmaps (kinds 1 to 18): the characters are spread over an off-screen image
// of the box at the effect resolution, each image column is squeezed to the height its kind gives
// it, and the result is composited through its silhouette with the text's effects.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/effects.h"
#include "engine/render/fill.h"
#include "engine/render/offscreen.h"
#include "engine/render/render_cache.h"
#include "engine/render/shade.h"
#include "engine/text/effect_text.h"
#include "platform/gdi.h"
#include "effect_text_detail.h"
#include "engine/render/effect_scope.h"

namespace rpt::engine::text {

namespace gdi = platform::gdi;
namespace r = render;
using model::ExtAttrBlock;
using model::Text2Record;

namespace {

using effect_detail::clamp32;
using effect_detail::extentOf;
using effect_detail::i64;

// The kinds come in threes: one holds the text at the bottom of the box, one at the top, and the
// third (3, 6, 9 and so on) in the middle. The third is what remains when both tests fail.
bool bottomKind(int k) { return k == 1 || k == 4 || k == 7 || k == 10 || k == 13 || k == 16; }
bool topKind(int k) { return k == 2 || k == 5 || k == 8 || k == 11 || k == 14 || k == 17; }
// Kinds whose row is rounded rather than truncated.
bool roundedKind(int k) { return k == 4 || k == 5 || k == 6 || k == 8 || k == 9 || k == 11 || k == 12; }

// What one column of a warp needs: the height h of kinds 1 to 12 and the parabola P of 13 to 18.
struct WarpColumn {
    double h = 0, p = 0;
};
// The constants of one warp, shared by its columns: m is the smallest column height of kinds 1 to
// 12, D the depth of the curve, c the middle column and F the width of the parabola. They may be
// used only when `valid` is set.
struct Warp {
    int kind = 0, amount = 1, width = 0, height = 0;
    double m = 0, D = 0, c = 0, F = 0;
    bool valid = false;
};

// Clamps the amount to 1 to 100 and prepares the constants. For H = 200 and amount 30, m is 140
// and D is 60. The divisions are done in integers before the conversion, so m, D and c are whole
// numbers.
Warp warpOf(int kind, int amount, int W, int H) {
    Warp w;
    w.kind = kind, w.amount = std::clamp(amount, 1, 100), w.width = W, w.height = H;
    if (kind < 1 || kind > kLastWarpKind || W < 2 || H < 1) return w;
    const i64 A = w.amount;
    w.m = static_cast<double>(i64{H} * (100 - A) / 100);
    w.D = static_cast<double>(A * H / 100);
    w.c = static_cast<double>(W / 2);
    // D is 0 for small boxes, for instance 10 x 9 / 100, and F divides by it.
    if (w.D == 0 || w.c == 0) return w;  // too small to warp
    // Chosen so that the parabola (X - c)^2 / (4F) is 0 in the middle column and exactly D at
    // column 0.
    w.F = w.c * w.c / (4 * w.D);
    w.valid = true;
    return w;
}

// Kinds 1 to 3 grow from m at the left to the full height at the right, 4 to 6 run the other way,
// 7 to 9 are lowest in the middle and 10 to 12 highest there. With W = 400, H = 200 and m = 140,
// column 100 gets 60 x 100 / 400 + 140 = 155 for kind 1, and 170 for kind 7.
WarpColumn columnOf(const Warp& w, int x) {
    WarpColumn col;
    const double H = w.height, W = w.width, m = w.m, c = w.c, X = x;
    const int k = w.kind;
    if (k <= 3) col.h = (H - m) * X / W + m;
    else if (k <= 6) col.h = (H - m) * (W - X) / W + m;
    else if (k <= 9) col.h = X < c ? (H - m) * (c - X) / c + m : (H - m) * (X - c) / c + m;
    else if (k <= 12) col.h = X < c ? (H - m) * X / c + m : (H - m) * (W - X) / c + m;
    else if (k == 13) col.p = (X - W / 2) * (X - W / 2) / (4 * w.F);
    else col.p = (X - c) * (X - c) / (4 * w.F);
    return col;
}

// The new row of pixel row y in a column, before it is held inside the image.
double rowOf(const Warp& w, const WarpColumn& col, int y) {
    // Works in doubles throughout and may give a row outside the image, so results have to go
    // through heldRow before they are used as an index.
    const double H = w.height, Y = y, A = w.amount, h = col.h, P = col.p, D = w.D;
    const int k = w.kind;
    if (k <= 12) {
        // The row is scaled to the column height and then moved to the edge its kind keeps. With h
        // = 155 and H = 200, row 100 becomes 77.5; a bottom kind adds 45, a middle kind 22.5, a
        // top kind nothing.
        double v = Y * h / H;
        if (bottomKind(k)) v += H - h;
        else if (!topKind(k)) v += (H - h) / 2;
        return roundedKind(k) ? v + 0.5 : v;
    }
    // Squeezes towards the middle line with an inset of K at both ends: row 0 goes to K, the
    // middle stays, and row H would go to H - K. The upper half divides by the truncated half
    // height, so an odd H treats its halves slightly differently.
    auto middle = [&](double K) {
        const double half = H / 2, top = std::trunc(H / 2);
        if (Y < top) return (half - K) * Y / top + K;
        return half + (Y - half) * (half - K) / half;
    };
    // Kinds 13 and 16 keep the bottom edge and move row 0 down to K or Q. Kinds 14 and 17 keep row
    // 0 and scale the rest, and the other two squeeze from both sides.
    switch (k) {
        case 13: {
            const double K = D - P;
            return (H - K) * Y / H + K;
        }
        case 14: return Y * (100 - A) / 100 + Y * A / 100 * P / H;
        case 15: return middle((D - P) / 2);
        case 16: {
            const double Q = H - D + P;
            return (H - Q) * Y / H + Q;
        }
        case 17: return Y * (100 - A) / 100 + Y * A / 100 * (H - P) / H;
        default: return middle(P / 2);
    }
}

int heldRow(double v, int height) {
    // NaN is the one value that differs from itself. It would pass through the clamp, and
    // converting it to an integer is undefined.
    if (!(v == v)) return 0;
    const double held = std::clamp(v, 0.0, static_cast<double>(height - 1));
    return static_cast<int>(held);
}

bool white(const std::uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

using r::effect_scope::effectDpi;
using r::effect_scope::effectZoom;

// Twips to pixels of a size: t x zoom / 100 x dpi / 1440.
i64 sizePixels(i64 twips, i64 zoom, i64 dpi) { return twips * zoom / 100 * dpi / 1440; }

// The image size of the box at the effect resolution; false when it is empty or too large.
bool imageSize(const EngineContext& ctx, const Text2Record& rec, int& W, int& H) {
    // Measured at the effect resolution, not that of the target, so W and H differ from the size
    // at which the image is finally placed. The outputs are set only on success.
    const i64 ed = effectDpi(ctx), ez = effectZoom(ctx);
    const i64 w = sizePixels(rec.width, ez, ed), h = sizePixels(rec.height, ez, ed);
    if (w <= 0 || h <= 0 || w > r::kMaxEffectBitmapSide || h > r::kMaxEffectBitmapSide) return false;
    W = static_cast<int>(w), H = static_cast<int>(h);
    return true;
}

constexpr int kBlack = 0;

}  // namespace

// The row one pixel moves to, by the same steps that the image warp uses, or -1 where that warp
// would leave the image alone.
int warpedRow(int kind, int amount, int width, int height, int x, int y) {
    const Warp w = warpOf(kind, amount, width, height);
    if (!w.valid) return -1;
    return heldRow(rowOf(w, columnOf(w, x), y), height);
}

// Warps the image in place. It expects 24-bit pixels on a white ground, since pure white is taken
// as empty and everything else as ink.
void m_subWarpTextImage(std::int64_t bytes, std::span<std::uint8_t> image, int W, int H, int kind, int amount) {
    const Warp w = warpOf(kind, amount, W, H);
    if (!w.valid) return;  // kept as drawn: no kind to warp by, or a box too small for it
    const i64 row = r::dibRowBytes(W);
    const i64 need = row * H;
    // Both the stated byte count and the real span have to cover H full rows, padding included;
    // otherwise nothing is touched.
    if (bytes < need || static_cast<i64>(image.size()) < need) return;
    std::vector<std::uint8_t> copy;
    try {
        // Both allocations come before the image is cleared, so running out of memory leaves the
        // text unwarped but complete.
        copy.assign(image.begin(), image.begin() + need);
    } catch (const std::bad_alloc&) {
        return;
    }
    std::vector<WarpColumn> columns;
    try {
        columns.resize(static_cast<std::size_t>(W));
    } catch (const std::bad_alloc&) {
        return;
    }
    // A column's height or parabola does not depend on the row, so it is computed once here and
    // not once per pixel.
    for (int x = 0; x < W; ++x) columns[static_cast<std::size_t>(x)] = columnOf(w, x);
    std::fill(image.begin(), image.begin() + need, std::uint8_t{255});
    // Row by row, so that the source is read in order. A white pixel is written only where the
    // image is still white (white never covers ink), which changes nothing: only ink moves.
    for (int y = 0; y < H; ++y) {
        const std::uint8_t* from = copy.data() + y * row;
        for (int x = 0; x < W; ++x, from += 3) {
            if (white(from)) continue;
            // Ink moves only within its own column. Where the squeeze sends several source rows to
            // one target row, the last one read stays.
            std::uint8_t* to = image.data() + heldRow(rowOf(w, columns[static_cast<std::size_t>(x)], y), H) * row + x * 3;
            to[0] = from[0], to[1] = from[1], to[2] = from[2];
        }
    }
}

// Finds the left edge of each character and the top they share. An eighth of the character height
// is kept free on both sides. With W = 1000, cy = 80 and four characters of 75, the gap is (980 -
// 300) / 3 = 226.67, the edges are 10, 311, 613 and 915, and the last one ends at 990.
SpreadLayout spreadLayout(int kind, int W, int H, std::span<const i32> widths, i32 tw, i32 cy) {
    SpreadLayout out;
    const int n = static_cast<int>(widths.size());
    if (n == 0) return out;
    const i64 U = i64{W} - cy / 4, margin = cy / 8;
    // A quarter of the character height is kept free below the text. With H = 200 and cy = 80 the
    // bottom kinds start at 100, the middle kinds at 50 and the top kinds at 0.
    const i64 bottom = i64{H} - cy / 4 - cy;
    out.y = clamp32(bottomKind(kind) ? bottom : topKind(kind) ? 0 : bottom / 2);
    out.xs.reserve(static_cast<std::size_t>(n));
    // A single character has no gap to share out and the division below would be by 0, so it is
    // centred instead.
    if (n == 1) {
        out.xs.push_back(clamp32((i64{W} - tw) / 2 + margin));
        return out;
    }
    // The gap turns negative when the text is wider than the room for it; the characters then
    // overlap rather than leave the box.
    const double gap = static_cast<double>(U - tw) / (n - 1);
    i64 before = 0;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(before) + i * gap;
        // Held to a range that fits before the conversion, as casting a double that is too large
        // for the integer type is undefined.
        out.xs.push_back(clamp32(static_cast<i64>(std::clamp(x, -2.0e9, 2.0e9)) + margin));
        before += widths[static_cast<std::size_t>(i)];
    }
    return out;
}

// Sizes are measured on `dc`, so the font must already be selected there. An empty text draws
// nothing.
void m_subDrawSpreadChars(EngineContext&, Handle dc, const Text2Record& rec, double angle, EffectChars chars, int W,
                          int H) {
    r::Surface& s = r::surface();
    const std::vector<effect_detail::CharSpan> list = effect_detail::splitChars(chars);
    const int n = static_cast<int>(list.size());
    if (n == 0) return;
    const std::size_t length = chars.wide ? std::u16string_view(chars.wide).size() : std::string_view(chars.sjis).size();
    // The text is measured once as a whole for its total width and height, and then character by
    // character for the steps between them.
    const gdi::Size whole = extentOf(dc, chars.sjis, chars.wide, length);
    std::vector<gdi::Size> sizes;
    std::vector<i32> widths;
    sizes.reserve(list.size());
    widths.reserve(list.size());
    for (const effect_detail::CharSpan& c : list) {
        sizes.push_back(extentOf(dc, c.sjis, c.wide, static_cast<std::size_t>(c.count)));
        widths.push_back(sizes.back().cx);
    }
    const SpreadLayout layout = spreadLayout(rec.ext.textTransform, W, H, widths, whole.cx, whole.cy);
    for (int i = 0; i < n; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        i32 dx = 0, dy = 0;
        // The offset is worked out from half the character's own size and the angle, then taken
        // off its place in the layout.
        m_subRotateOffset(sizes[at].cx / 2, sizes[at].cy / 2, angle, dx, dy);
        const int x = clamp32(i64{layout.xs[at]} - dx), y = clamp32(i64{layout.y} - dy);
        const effect_detail::CharSpan& c = list[at];
        if (c.wide) s.textOutW(dc, x, y, std::u16string_view(c.wide, static_cast<std::size_t>(c.count)));
        else s.textOutA(dc, x, y, std::string_view(c.sjis, static_cast<std::size_t>(c.count)));
    }
}

void m_subDrawTextPath(EngineContext& ctx, Handle dc, int pathFlag, int W, int H, EffectChars chars,
                       const Text2Record& rec) {
    r::Surface& s = r::surface();
    // The characters are recorded with a transparent background, because in opaque mode GDI would
    // add their background boxes to the path.
    s.setBkMode(dc, r::kTransparent);
    if (pathFlag) s.path(dc, r::Surface::PathCall::Begin);
    m_subDrawSpreadChars(ctx, dc, rec, rec.rotation, chars, W, H);
    // Without a path the characters have already been drawn directly, and there is nothing to
    // stroke or fill.
    if (!pathFlag) return;
    s.path(dc, r::Surface::PathCall::End);
    // The background mode also decides whether the gaps of a hatch brush or a dashed pen are
    // painted, so the record's opaque mode is turned on just for this call.
    if (rec.backMode == r::kOpaque) s.setBkMode(dc, r::kOpaque);
    s.path(dc, r::Surface::PathCall::StrokeAndFill);
    s.setBkMode(dc, r::kTransparent);
}

// Draws the text off-screen and returns its warped pixels, or nothing on failure. Image 0 has the
// text's own colours, 1 is a black silhouette on white, and 2 is the dark image for the shadow.
// The characters are placed by the kind in rec.ext but warped by the one in `ext`, so the two must
// agree.
std::vector<std::uint8_t> m_intfunRenderTextImage(int image, EngineContext& ctx, const std::uint8_t*, Handle pen,
                                                  int pathFlag, const Text2Record& rec, const ExtAttrBlock& ext,
                                                  EffectChars chars) {
    int W = 0, H = 0;
    if (!imageSize(ctx, rec, W, H)) return {};
    const i32 ed = effectDpi(ctx), ez = effectZoom(ctx);
    r::effect_scope::OffscreenRouting direct(ctx);
    r::effect_scope::Offscreen mem(ctx, W, H, false);
    if (!mem.dc()) return {};
    r::Surface& s = r::surface();
    // Without the colour flag, image 0 is black on white as well.
    const bool colour = ctx.header.colorFlag == 1;
    int fill = rec.fill;
    r::ColorRef fore = colour ? static_cast<r::ColorRef>(rec.textColor) : 0;
    r::ColorRef back = colour ? static_cast<r::ColorRef>(rec.backColor) : 0xFFFFFF;
    // A hatched text with a transparent background keeps its hatch in image 2, so that its shadow
    // has the same gaps.
    const bool hatchedShadow = image == 2 && fill >= r::kFillFirstHatch && fill <= r::kFillLastHatch &&
                               rec.backMode == r::kTransparent;
    // The other silhouettes are filled solid, because a pattern would leave holes in them. A text
    // with no fill stays unfilled, and then only its outline makes the silhouette.
    if (image != 0 && !hatchedShadow) fill = fill != r::kFillNone ? r::kFillSolid : r::kFillNone;
    if (image != 0) fore = kBlack, back = 0xFFFFFF;
    const Handle brush = r::m_intfunCreateFillBrush(ctx, mem.dc(), reinterpret_cast<const u8*>(&ext), fill, fore, back,
                                                    0, 0, W, H, 0, ed, ez);
    const Handle oldBrush = brush ? s.selectObject(mem.dc(), brush) : 0;
    // The device scale is 1440 x 100 / dpi, for example 240 at 600 dpi, and 0 when the resolution
    // is not positive, which also avoids a division by 0.
    const Handle font = CreateEffectFont(ctx, rec, nullptr, H, rec.rotation, false, ed > 0 ? 144000 / ed : 0, ez);
    const Handle oldFont = font ? s.selectObject(mem.dc(), font) : 0;
    const Handle oldPen = pen ? s.selectObject(mem.dc(), pen) : 0;
    if (font) m_subDrawTextPath(ctx, mem.dc(), pathFlag, W, H, chars, rec);
    // The old objects go back before the font and brush are deleted, as GDI does not delete an
    // object that is still selected. The pen belongs to the caller and is only deselected.
    if (oldPen) s.selectObject(mem.dc(), oldPen);
    if (oldFont) s.selectObject(mem.dc(), oldFont);
    if (oldBrush) s.selectObject(mem.dc(), oldBrush);
    std::vector<std::uint8_t> bits = mem.read();
    if (font) s.deleteObject(font);
    if (brush) s.deleteObject(brush);
    if (!bits.empty())
        m_subWarpTextImage(static_cast<i64>(bits.size()), bits, W, H, ext.textTransform, transformAmount(ext));
    return bits;
}

// Draws shadow, 3-D effect and text in that order, from the cache or from fresh images. An inner
// shadow or 3-D mode 25 takes the place of the text and ends the drawing early.
i32 m_intfunDrawWarpedText(EngineContext& ctx, Handle outlinePen, Handle blackPen, int pathFlag,
                           const Text2Record& rec, const ExtAttrBlock& ext, EffectChars chars) {
    int W = 0, H = 0;
    if (!imageSize(ctx, rec, W, H)) return 0;
    const i64 dpi = ctx.dpi, zoom = ctx.zoom;
    const i32 x0 = r::pixelX(ctx, rec.x), y0 = r::pixelY(ctx, rec.y);
    // The images are made at W x H and placed at this size, which follows the zoom and resolution
    // of the target.
    const i32 dstW = clamp32(sizePixels(rec.width, zoom, dpi)), dstH = clamp32(sizePixels(rec.height, zoom, dpi));
    const i16 objectKind = static_cast<i16>(ctx.attrs.objectKind);
    const i16 objectIndex = static_cast<i16>(std::clamp<i32>(ctx.attrs.objectIndex, INT16_MIN, INT16_MAX));
    const bool shadow = ext.shadowOn != 0 && ext.shadowType != 0;
    const bool innerShadow = shadow && ext.shadowType >= 7 && ext.shadowType <= 10;
    const bool threeD = ext.effect3dOn != 0 && ext.mode3d != 0;
    const Handle dc = ctx.targetDc;

    // Every part from the render cache, when it holds them all.
    {
        // If one part is missing from the cache, the code falls through and renders all of them
        // again, including those already found. Dropping `all` would lose a missing shadow or 3-D
        // part whenever the text itself was cached.
        bool all = true;
        if (shadow) {
            // The inner shadow is looked up only when no outer one is found, since the condition
            // stops at the first hit.
            const bool found = r::RenderCacheDraw(ctx, x0, y0, {r::kRenderOuterShadow, objectKind, objectIndex, kWarpSubKey}) ||
                               r::RenderCacheDraw(ctx, x0, y0, {r::kRenderInnerShadow, objectKind, objectIndex, kWarpSubKey});
            if (found && innerShadow) return 0;
            all = all && found;
        }
        if (threeD) {
            const bool found = r::RenderCacheDraw(ctx, x0, y0, {r::kRender3D, objectKind, objectIndex, kWarpSubKey});
            if (found && ext.mode3d == 25) return 0;
            all = all && found;
        }
        if (r::RenderCacheDraw(ctx, x0, y0, {r::kRenderEffectText, objectKind, objectIndex, kWarpSubKey}) && all)
            return 0;
    }

    // A Windows bitmap header filled in by offset: its size of 40 bytes, width, height, one plane
    // and 24 bits per pixel. The other fields stay 0.
    std::uint8_t header[r::kDibInfoHeaderBytes] = {};
    header[0] = 40;
    std::memcpy(header + 4, &W, 4);
    // A negative height tells Windows that the first row in memory is the top one.
    const i32 topDown = -H;
    std::memcpy(header + 8, &topDown, 4);
    header[12] = 1;
    header[14] = 24;

    ++ctx.effectRenders;
    // The two images differ in pen and colours but not in size or layout, so image1 can serve as
    // the mask of image0 pixel by pixel.
    std::vector<std::uint8_t> image0 = m_intfunRenderTextImage(0, ctx, header, outlinePen, pathFlag, rec, ext, chars);
    std::vector<std::uint8_t> image1 = m_intfunRenderTextImage(1, ctx, header, blackPen, pathFlag, rec, ext, chars);
    r::g_intfunSetMapMode(ctx, dc, r::kMmText);
    // The image is scaled when the effect and target resolutions differ, and halftone mode
    // averages pixels instead of dropping them.
    r::g_intfunSetStretchBltMode(ctx, dc, r::kHalftone);

    // Filled once with what both effects need and then copied for each. It holds plain pointers to
    // the header and the images above, so these must stay alive and unmoved until the effects have
    // run.
    r::EffectParams p{};
    p.targetDc = dc;
    p.shape = r::kEffectImage;
    p.x1 = r::tp2mm(rec.x), p.y1 = r::tp2mm(rec.y);
    // The far edges are added with a clamp, so that a damaged record cannot overflow the sum.
    p.x2 = r::tp2mm(r::clampedSum(rec.x, rec.width)), p.y2 = r::tp2mm(r::clampedSum(rec.y, rec.height));
    p.fontHeight = clamp32(i64{rec.fontSize} * 2);
    p.widthRatio = rec.widthRatio;
    p.fillCode = rec.fill;
    p.foreColor = static_cast<r::ColorRef>(rec.textColor);
    p.backColor = static_cast<r::ColorRef>(rec.backColor);
    p.backMode = rec.backMode;
    p.frameDepth = ext.depth3d, p.frameStyle = ext.frameStyle;
    p.frameSize1 = ext.frameSize1, p.frameSize2 = ext.frameSize2;
    p.imageWidth = W, p.imageHeight = H;
    p.imageHeader = header;
    p.referenceX = x0, p.referenceY = y0;
    p.objectKind = objectKind, p.objectIndex = objectIndex, p.subKey = kWarpSubKey;
    // Null when the silhouette could not be rendered; both effects test for that before they draw.
    p.silhouettePixels = image1.empty() ? nullptr : image1.data();

    if (shadow) {
        const std::vector<std::uint8_t> image2 =
            m_intfunRenderTextImage(2, ctx, header, blackPen, pathFlag, rec, ext, chars);
        r::EffectParams q = p;
        q.effectType = ext.shadowType;
        q.offsetX = ext.shadowOffsetX, q.offsetY = ext.shadowOffsetY;
        q.size = ext.shadowSize;
        q.escapement = ext.shadowSlant;
        q.transparency = ext.shadowTransparency;
        q.softEdge = ext.shadowSoftEdge;
        q.effectColor1 = static_cast<r::ColorRef>(ext.shadowColor);
        q.normalPixels = image0.empty() ? nullptr : image0.data();
        q.darkPixels = image2.empty() ? nullptr : image2.data();
        // The shadow needs all three images. Without them an outer shadow is left out and the text
        // is still drawn, while an inner shadow, which would have been the text, ends the drawing
        // with 0.
        if (q.normalPixels && q.darkPixels && q.silhouettePixels) {
            const i32 result = r::m_intfunDrawEffect(ctx, q, ext);
            if (innerShadow) return result;
        } else if (innerShadow) {
            return 0;
        }
    }
    if (threeD) {
        r::EffectParams q = p;
        q.effectType = ext.mode3d;
        q.offsetX = ext.offset3dX, q.offsetY = ext.offset3dY;
        q.softEdge = ext.softEdge3d;
        q.colorCount = ext.colorCount3d;
        // In mode 25 the effect is the text itself, so it takes the text colour instead of the
        // first 3-D colour.
        q.effectColor1 = ext.mode3d == 25 ? static_cast<r::ColorRef>(rec.textColor)
                                          : static_cast<r::ColorRef>(ext.color3d1);
        q.effectColor2 = static_cast<r::ColorRef>(ext.color3d2);
        i32 result = 0;
        if (q.silhouettePixels) result = r::m_intfunDraw3DEffect(ctx, q, ext);
        if (ext.mode3d == 25) return result;
    }
    if (image0.empty() || image1.empty()) return 0;
    // The frame works on the pixels of both images. It comes after the effects, so these have used
    // the images without it.
    if (ext.frameStyle != 0 && ext.frameSize1 != 0)
        r::ProcessPixelColours(ctx, ext.frameSize1, ext.frameStyle, ext.depth3d, W, H, image1, image0);
    // image1 decides where image0 shows, which keeps the white ground of the image off the page.
    r::m_intfunMaskBlend(ctx, dc, x0, y0, W, H, dstW, dstH, image0, image1);
    r::UpdateDirtyRect(ctx, x0, y0, dstW, dstH, 0);
    // Both images are given to the cache by move and must not be read after this line.
    r::RenderCacheAdd(ctx, dc, {r::kRenderEffectText, objectKind, objectIndex, kWarpSubKey}, std::move(image0),
                      std::move(image1), W, H, 0, 0, dstW, dstH, 0);
    return 0;
}

}  // namespace rpt::engine::text
