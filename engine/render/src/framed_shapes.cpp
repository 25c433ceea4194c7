// Framed boxes and circles: the shape is filled off-screen, every pixel's lightness is replaced by
// the shade its place in the bevelled frame gives it, and the image is put onto the page (through
// a mask where the outline is not a plain rectangle) and kept in the render cache.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "engine/render/effect_scope.h"
#include "engine/render/backend.h"
#include "engine/render/colour.h"
#include "engine/render/draw_services.h"
#include "engine/render/effect_params.h"
#include "engine/render/fill.h"
#include "engine/render/offscreen.h"
#include "engine/render/render_cache.h"
#include "engine/render/shade.h"
#include "engine/text/text_pens.h"

namespace rpt::engine::render {

namespace {

using i64 = std::int64_t;
using model::Box2Record;
using model::Circle2Record;
using namespace effect_scope;

// The two values are 180 degrees apart, so exchanging them turns a raised edge into a sunk one.
constexpr int kLightFromTopLeft = -6, kLightFromBottomRight = 174;
constexpr int kMaxDepth = 50;  // the shade tables end at twice this
constexpr ColorRef kWhite = 0xFFFFFF;

// What the drawers need of a box or circle record (both share the leading fields).
struct FramedRecord {
    i32 x = 0, y = 0, width = 0, height = 0;
    i16 fill = 0, backMode = 0;
    ColorRef backColor = 0;
    int corners = 0;
    FrameSpec frame;
    i32 frameWidth = 0, flatWidth = 0;  // 0.01 mm
};

// Takes the record as raw bytes, so one body serves both layouts. `box` may be true only for a
// Box2Record, because the corner field is read at that type's offset whatever Record is.
template <typename Record>
FramedRecord readRecord(const u8* rec, bool box) {
    FramedRecord r;
    r.x = loadLE<i32>(rec + offsetof(Record, x));
    r.y = loadLE<i32>(rec + offsetof(Record, y));
    r.width = loadLE<i32>(rec + offsetof(Record, width));
    r.height = loadLE<i32>(rec + offsetof(Record, height));
    r.fill = loadLE<i16>(rec + offsetof(Record, fill));
    r.backMode = loadLE<i16>(rec + offsetof(Record, backMode));
    r.backColor = static_cast<ColorRef>(loadLE<i32>(rec + offsetof(Record, backColor)));
    if (box) r.corners = loadLE<i16>(rec + offsetof(Box2Record, roundCorners)) & 15;
    const u8* fx = rec + offsetof(Record, ext);
    r.frame.style = fx[offsetof(model::ExtAttrBlock, frameStyle)];
    // The stored depth is a byte and can reach 255; it is cut here so that the shade lookups stay
    // within the range named at kMaxDepth.
    r.frame.depth = std::min<int>(fx[offsetof(model::ExtAttrBlock, depth3d)], kMaxDepth);
    r.frameWidth = loadLE<i16>(fx + offsetof(model::ExtAttrBlock, frameSize1));
    r.flatWidth = loadLE<i16>(fx + offsetof(model::ExtAttrBlock, frameSize2));
    return r;
}

// B and G in device pixels: the flat part at most B - 2, a negative frame none.
void frameSizes(const EngineContext& ctx, FramedRecord& r) {
    auto px = [&](i32 v) { return clamp32(i64{text::mmtopx(v, ctx.dpi)} * ctx.zoom / 100); };
    int b = px(r.frameWidth), g = px(r.flatWidth);
    g = std::min(g, b - 2);
    r.frame.width = std::max(b, 0);
    r.frame.flat = g;
}

// The lightness of a pixel of the given level, by where it lies.
struct Shades {
    int level = 0, depth = 0;
    // For straight bands: the light stays at the top left, and bandAngle() supplies the direction
    // the surface faces.
    int lit(int angle) const { return m_intfunShadeLit(kLightFromTopLeft, angle, level, depth); }
};

// Replaces the pixel's lightness by `shade` (0 to 255 after rounding), keeping hue and saturation.
void relight(u8* px, int hue, int saturation, double shade) {
    // Adding 0.5 before the cut rounds to the nearest step: 127.6 gives 128, and 255 stays 255.
    // Clamping first keeps the conversion to int in range.
    const int l = static_cast<int>(std::clamp(shade, 0.0, 255.0) + 0.5);
    int r = 0, g = 0, b = 0;
    HLStoRGB(hue, l, saturation, r, g, b);
    px[0] = static_cast<u8>(std::min(b, 255));
    px[1] = static_cast<u8>(std::min(g, 255));
    px[2] = static_cast<u8>(std::min(r, 255));
}

enum class Part { Outer, Flat, Inner };

// The part of a straight band pixel at distance d from the outer edge; `flatToEdge` when a pixel
// at the flat part's inner boundary still counts as flat (bottom and right bands).
Part bandPart(const FrameSpec& f, int d, bool flatToEdge) {
    if (f.flat <= 0) return d <= f.width / 2 ? Part::Outer : Part::Inner;
    const int outer = (f.width - f.flat) / 2;
    if (d <= outer) return Part::Outer;
    if (d < outer + f.flat || (flatToEdge && d == outer + f.flat)) return Part::Flat;
    return Part::Inner;
}

// The light offset of a rounded part: styles 1 and 3 (outer) and 4 (inner) face the light.
int cornerOffset(int style, Part part) {
    const bool raised = style == 1 || (style == 3 && part == Part::Outer) || (style == 4 && part == Part::Inner);
    return raised ? kLightFromTopLeft : kLightFromBottomRight;
}

// The lit angle of a straight band by style and part: the band's own normal when it is raised,
// the opposite one when sunk.
int bandAngle(int style, Part part, int normal) {
    const bool raised = style == 1 || (style == 3 && part == Part::Outer) || (style == 4 && part == Part::Inner);
    return raised ? normal : (normal + 180) % 360;
}

struct Decoded {
    int hue = 0, lightness = 0, saturation = 0, level = 0;
};
// The level feeds the shade functions, while hue and saturation go back into relight(). A pixel
// must be decoded before it is relit, as relight() overwrites the same bytes.
Decoded decode(const u8* px) {
    Decoded d;
    RGBtoHLS(px[2], px[1], px[0], d.hue, d.lightness, d.saturation);
    d.level = m_intfunGetLuminance(px[2], px[1], px[0]);
    return d;
}

// For other styles the shading functions leave the pixels alone, so the shape reaches the page
// with its plain fill.
bool usableStyle(int style) { return style >= 1 && style <= 4; }

// Draws `draw` into a cleared memory DC of w x h with the brush and a null pen and reads it back;
// empty when the DC cannot be had.
template <typename Draw>
std::vector<u8> renderShape(EngineContext& ctx, int w, int h, Handle brush, Draw&& draw) {
    Offscreen off(ctx, w, h, false);
    if (!off.dc()) return {};
    OffscreenRouting direct(ctx);
    // A null brush handle becomes the stock null brush, which leaves the inside unpainted. The
    // selections are declared after the bitmap, so they end before it does.
    ScopedSelect withBrush(off.dc(), brush ? brush : surface().getStockObject(kNullBrush), false);
    ScopedSelect withPen(off.dc(), surface().getStockObject(kNullPen), false);
    draw(off.dc());
    return off.read();
}

// The fill of a framed shape: hatches over white (a transparent background) or the back colour.
template <typename Draw>
std::vector<u8> renderFill(EngineContext& ctx, const FramedRecord& r, int w, int h, Handle brush, Draw&& draw) {
    return renderShape(ctx, w, h, brush, [&](Handle dc) {
        if (r.fill >= kFillFirstHatch && r.fill <= kFillLastHatch) {
            // In opaque mode the gaps of a hatch take the background colour. A transparent record
            // thus gets white gaps, and another one its own back colour.
            g_intfunSetBkColor(ctx, dc, r.backMode == kTransparent ? kWhite : r.backColor);
            g_intfunSetBkMode(ctx, dc, kOpaque);
        }
        draw(dc);
    });
}

// Puts the shaded image (through the mask when there is one), widens the dirty rectangle and
// hands the images to the render cache; the scan lines of the last transfer.
int putFramed(EngineContext& ctx, int kind, i32 index, int left, int top, int w, int h, Point origin,
              std::vector<u8>&& image, std::vector<u8>&& mask) {
    const Handle dc = ctx.targetDc;  // routed to the back buffer, the band or the page bitmap
    int lines = 0;
    RenderKind renderKind = kRenderShapeImage;
    if (!mask.empty()) {
        renderKind = kRenderMasked;
        // The blend reports only success or failure, so the full height stands for its scan lines;
        // a failure gives 0.
        if (m_intfunMaskBlend(ctx, dc, left, top, w, h, w, h, image, mask)) lines = h;
    } else {
        g_intfunSetStretchBltMode(ctx, dc, kBlackOnWhite);
        lines = g_intfunStretchDIBits(ctx, dc, left, top, w, h, image, w, h, kSrcCopy);
    }
    UpdateDirtyRect(ctx, left, top, w, h, 0);
    // The position is stored relative to the record's origin: with left at 98 and the origin at
    // 100 it is -2, so the image can be placed again when the origin has moved. The images are
    // moved away only here, after the drawing above has used them.
    RenderCacheAdd(ctx, dc, {renderKind, static_cast<i16>(kind), static_cast<i16>(index), 0}, std::move(image),
                   std::move(mask), w, h, left - origin.x, top - origin.y, w, h, 0);
    return lines;
}

// Reads the record, finds the device size and checks the cache; false when the shape is drawn
// already or cannot be drawn.
bool prepare(EngineContext& ctx, FramedRecord& r, int kind, i32 index, int left, int top, int right, int bottom,
             bool tryPlain, Point& origin, int& w, int& h) {
    origin = {pixelX(ctx, r.x), pixelY(ctx, r.y)};
    if (RenderCacheDraw(ctx, origin.x, origin.y, {kRenderMasked, static_cast<i16>(kind), static_cast<i16>(index), 0}))
        return false;
    // Asked only for boxes. A circle is put through a mask each time, so it is not stored as a
    // plain shape image.
    if (tryPlain &&
        RenderCacheDraw(ctx, origin.x, origin.y, {kRenderShapeImage, static_cast<i16>(kind), static_cast<i16>(index), 0}))
        return false;
    frameSizes(ctx, r);
    // The differences are taken in 64 bits because edges far apart would overflow an int. An empty
    // or reversed box, or one beyond the largest bitmap side, is turned away before memory is
    // asked for.
    const i64 w64 = i64{right} - left, h64 = i64{bottom} - top;
    if (w64 <= 0 || h64 <= 0 || w64 > kMaxEffectBitmapSide || h64 > kMaxEffectBitmapSide) return false;
    w = static_cast<int>(w64), h = static_cast<int>(h64);
    return true;
}

}  // namespace

// Compares squares and so needs no root. A point on the circle counts as outside: for r = 5 and
// the offset (3, 4), 25 >= 25 holds.
bool m_blnfunOutsideCircle(double r, double dx, double dy) { return dx * dx + dy * dy >= r * r; }

// The margin shortens both half axes. For 100 x 60 with margin 10 they are 40 and 20 around (50,
// 30), so (89, 30) is inside while (90, 30), exactly on the curve, is not. A margin that uses up a
// half axis leaves no inside at all.
bool m_blnfunInsideEllipse(double margin, int width, int height, int x, int y) {
    const double a = (width - 2 * margin) / 2, b = (height - 2 * margin) / 2;
    if (a <= 0 || b <= 0) return false;
    const double cx = width / 2, cy = height / 2;
    return (x - cx) * (x - cx) / (a * a) + (y - cy) * (y - cy) / (b * b) < 1;
}

// Angles run clockwise from the top: 0 up, 90 right, 180 down, 270 left, with dy growing downward.
// For dx = 3 and dy = -3, f is about 45 and the angle about 90 - 45 = 45, the upper right.
double m_dblfunCornerShade(int corner, int lightOffset, int dx, int dy, int depth, int level) {
    double angle = 0;
    if (dx != 0 && dy != 0) {
        const double f = std::atan(std::abs(static_cast<double>(dy)) / std::abs(static_cast<double>(dx))) * 180 / 3.141593;
        if (dx > 0) angle = dy > 0 ? 90 + f : 90 - f;
        else angle = dy > 0 ? 270 - f : 270 + f;
    } else if (dy == 0 && dx != 0) {
        angle = dx < 0 ? 270 : 90;
    } else if (dx == 0 && dy != 0) {
        angle = dy < 0 ? 0 : 180;
    } else {
        // At the centre itself there is no direction, so each corner uses its own diagonal: 1 top
        // left 315, 2 bottom left 225, 3 top right 45, 4 bottom right 135. Other corner numbers
        // use 180.
        static constexpr int kCentre[5] = {180, 315, 225, 45, 135};
        angle = corner >= 1 && corner <= 4 ? kCentre[corner] : 180;
    }
    // One correction each way is enough, as the offsets passed here are -6 and 174: 0 - 6 becomes
    // 354, and 270 + 174 = 444 becomes 84.
    angle += lightOffset;
    if (angle > 360) angle -= 360;
    if (angle < 0) angle += 360;
    return m_intfunShadeLit(kLightFromTopLeft, static_cast<int>(angle), level, depth);
}

// Sorts every pixel into a rounded corner, the face inside the frame, or one of four straight
// bands, and relights it in place. Only lightness changes, so a coloured or hatched fill still
// shows through the bevel.
void m_subShadeFramedBox(const FrameSpec& f, int cornerMask, int w, int h, std::span<u8> pixels) {
    if (w <= 0 || h <= 0 || !usableStyle(f.style)) return;  // other styles: no frame
    const i64 row = dibRowBytes(w);
    // A buffer too small for the padded rows is left untouched instead of being shaded in part.
    if (static_cast<i64>(pixels.size()) < row * h) return;
    const int B = f.width, G = f.flat, W = w, H = h, style = f.style;
    // Only styles 3 and 4 split the frame into parts; in styles 1 and 2 the whole width counts as
    // the outer slope.
    const bool split = style >= 3;
    const int depth = std::min(f.depth, kMaxDepth);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            u8* px = pixels.data() + y * row + i64{x} * 3;
            const Decoded d = decode(px);
            const Shades s{d.level, depth};
            // Rounded corners, a later one in this order winning.
            int corner = 0, dx = 0, dy = 0;
            // The corner numbers differ from the mask bits (bit 4 is corner 2, bit 2 is corner 3)
            // and match the table in m_dblfunCornerShade(). dx and dy are measured from the centre
            // of the corner's arc, B pixels in from both edges.
            if ((cornerMask & 1) && x <= B && y <= B) corner = 1, dx = x - B, dy = y - B;
            if ((cornerMask & 4) && x <= B && y >= H - B) corner = 2, dx = x - B, dy = y - (H - B);
            if ((cornerMask & 2) && x >= W - B && y <= B) corner = 3, dx = x - (W - B), dy = y - B;
            if ((cornerMask & 8) && x >= W - B && y >= H - B) corner = 4, dx = x - (W - B), dy = y - (H - B);
            double shade = 0;
            if (corner != 0) {
                Part part = Part::Outer;
                if (split) {
                    // Distances here run outward from the arc's centre, the reverse of bandPart().
                    // With B = 10 and G = 4 the limits are 7 and 3: from 7 outward is Outer, from
                    // 3 up to 7 Flat, and below 3 Inner, which lines up with the straight bands.
                    const double r = G <= 0 ? B / 2 : (B - G) / 2 + G;
                    if (!m_blnfunOutsideCircle(r, dx, dy))
                        part = G > 0 && m_blnfunOutsideCircle((B - G) / 2, dx, dy) ? Part::Flat : Part::Inner;
                }
                shade = part == Part::Flat ? m_intfunShadeFlat(d.level)
                                           : m_dblfunCornerShade(corner, cornerOffset(style, part), dx, dy, depth, d.level);
            } else if (B < x && x < W - B && B < y && y < H - B) {
                shade = m_intfunShadeFlat(d.level);
            } else {
                int normal = 0, dist = 0;
                bool flatToEdge = false;
                // The bands meet along diagonals, as in a mitred picture frame. With W = 100, the
                // pixel (50, 4) belongs to the top band, but (97, 5) fails y < W - x because 5 is
                // not below 3, and falls to the right band at distance 3.
                if (y <= B && y < x && y < W - x) normal = 0, dist = y;
                else if (y >= H - B && y >= H - x && y - H > x - W) normal = 180, dist = H - y, flatToEdge = true;
                else if (x > B) normal = 90, dist = W - x, flatToEdge = true;
                else normal = 270, dist = x;
                const Part part = split ? bandPart(f, dist, flatToEdge) : Part::Outer;
                shade = part == Part::Flat ? m_intfunShadeFlat(d.level) : s.lit(bandAngle(style, part, normal));
            }
            relight(px, d.hue, d.saturation, shade);
        }
}

// Works like the box shading, but each part is bounded by an ellipse with its own margin. Returns
// the number of rows, or 0 when nothing was shaded.
int m_intfunShadeFramedCircle(const FrameSpec& f, int w, int h, std::span<u8> pixels) {
    if (w <= 0 || h <= 0 || !usableStyle(f.style)) return 0;
    const i64 row = dibRowBytes(w);
    if (static_cast<i64>(pixels.size()) < row * h) return 0;
    const int B = f.width, G = f.flat, style = f.style;
    const int depth = std::min(f.depth, kMaxDepth);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u8* px = pixels.data() + y * row + i64{x} * 3;
            const Decoded d = decode(px);
            double shade = 0;
            if (m_blnfunInsideEllipse(B, w, h, x, y)) {
                shade = m_intfunShadeFlat(d.level);
            } else {
                Part part = Part::Outer;
                if (style >= 3) {
                    // With B = 10 and G = 4 the margins are 7 for the inner part and 3 for the
                    // flat one. The smaller ellipse is tested first, because a point inside it is
                    // inside the larger one too and would otherwise be taken as Flat.
                    const double inner = G <= 0 ? B / 2 : (B - G) / 2 + G;
                    if (m_blnfunInsideEllipse(inner, w, h, x, y)) part = Part::Inner;
                    else if (G > 0 && m_blnfunInsideEllipse((B - G) / 2, w, h, x, y)) part = Part::Flat;
                }
                shade = part == Part::Flat
                            ? m_intfunShadeFlat(d.level)
                            : m_dblfunCornerShade(0, cornerOffset(style, part), x - w / 2, y - h / 2, depth, d.level);
            }
            relight(px, d.hue, d.saturation, shade);
        }
    return h;
}

// Returns 0, or the code of the first drawing step that failed. The path starts at (0, 0) of the
// given DC; the page coordinates serve only to limit the radius.
int m_intfunBoxShapePath(EngineContext& ctx, Handle dc, int width, int height, i32 x1, i32 y1, i32 x2, i32 y2,
                         i32 radius, int cornerMask) {
    if (radius == 0 || cornerMask == 0) {
        // Rectangle leaves out its right and bottom edges, and with the null pen of renderShape()
        // it fills one pixel less each way, so width + 1 and height + 1 fill exactly width x
        // height.
        return g_intfunRectangle(ctx, dc, 0, 0, width + 1, height + 1) ? 0 : kEffectRectangleFailed;
    }
    // The half sides are brought from twips to the radius's unit before the comparison. A radius
    // of 500 with half sides of 300 and 800 becomes 300, so two arcs on one side cannot overlap; a
    // negative result becomes 0.
    const i64 halfW = tp2mm(clamp32((i64{x2} - x1) / 2)), halfH = tp2mm(clamp32((i64{y2} - y1) / 2));
    const i32 rMm = clamp32(std::max<i64>(std::min<i64>({radius, halfW, halfH}), 0));
    const int r = clamp32(i64{text::mmtopx(rMm, ctx.dpi)} * ctx.zoom / 100), half = r / 2;
    auto line = [&](int x, int y) { return g_intfunLineTo(ctx, dc, x, y) != 0; };
    auto curve = [&](Point a, Point b, Point to) {
        const Point seg[3] = {a, b, to};
        return g_intfunPolyBezierTo(ctx, dc, seg) != 0;
    };
    const bool tl = cornerMask & 1, tr = cornerMask & 2, bl = cornerMask & 4, br = cornerMask & 8;
    if (!g_intfunBeginPath(ctx, dc)) return kEffectBeginPathFailed;
    // The outline runs down the left side, along the bottom, up the right side and back along the
    // top. Each step starts where the one before ended, so the steps cannot be reordered.
    if (!g_intfunMoveToEx(ctx, dc, 0, tl ? r : 0)) return kEffectMoveToFailed;
    if (bl) {
        if (!line(0, height - r)) return kEffectLineToFailed;
        if (!curve({0, height - half}, {half, height}, {r, height})) return kEffectPolyBezierToFailed;
    } else if (!line(0, height)) return kEffectLineToFailed;
    if (br) {
        if (!line(width - r, height)) return kEffectLineToFailed;
        if (!curve({width - half, height}, {width, height - half}, {width, height - r})) return kEffectPolyBezierToFailed;
    } else if (!line(width, height)) return kEffectLineToFailed;
    if (tr) {
        if (!line(width, r)) return kEffectLineToFailed;
        if (!curve({width, half}, {width - half, 0}, {width - r, 0})) return kEffectPolyBezierToFailed;
    } else if (!line(width, 0)) return kEffectLineToFailed;
    if (tl) {
        if (!line(r, 0)) return kEffectLineToFailed;
        if (!curve({half, 0}, {0, half}, {0, r})) return kEffectPolyBezierToFailed;
    } else if (!line(0, 0)) return kEffectLineToFailed;
    if (!g_intfunEndPath(ctx, dc)) return kEffectEndPathFailed;
    if (!g_intfunStrokeAndFillPath(ctx, dc)) return kEffectStrokeAndFillFailed;
    return 0;
}

int m_intfunEllipseShape(EngineContext& ctx, Handle dc, int width, int height) {
    g_intfunEllipse(ctx, dc, 0, 0, width, height);
    return 0;
}

// Returns the scan lines put on the page. 0 also stands for a missing record, a shape drawn from
// the cache, an unusable size or an off-screen image that could not be had.
int m_intfunDrawFramedBox(EngineContext& ctx, Handle brush, int left, int top, int right, int bottom, const u8* record,
                          i32 index) {
    if (!record) return 0;
    FramedRecord r = readRecord<Box2Record>(record, true);
    Point origin;
    int w = 0, h = 0;
    if (!prepare(ctx, r, model::kKindBox2, index, left, top, right, bottom, true, origin, w, h)) return 0;
    // Counted after prepare(), so shapes served from the cache are not included.
    ++ctx.effectRenders;
    const i32 x2 = clamp32(i64{r.x} + r.width), y2 = clamp32(i64{r.y} + r.height);
    // Mask and fill share this outline and so cover the same pixels. The frame width doubles as
    // the corner radius, which is why the corner shading can measure from points B pixels in from
    // the edges.
    auto outline = [&](Handle dc) { m_intfunBoxShapePath(ctx, dc, w, h, r.x, r.y, x2, y2, r.frameWidth, r.corners); };
    std::vector<u8> mask;
    // Square corners fill the whole bitmap, so no mask is made and putFramed() copies the image
    // directly.
    if (r.corners != 0) {
        mask = renderShape(ctx, w, h, surface().getStockObject(kBlackBrush), outline);
        if (mask.empty()) return 0;
    }
    std::vector<u8> image = renderFill(ctx, r, w, h, brush, outline);
    if (image.empty()) return 0;
    // Must run before putFramed(), which draws the image and then hands it to the cache; the
    // cached copy is the shaded one.
    m_subShadeFramedBox(r.frame, r.corners, w, h, image);
    return putFramed(ctx, model::kKindBox2, index, left, top, w, h, origin, std::move(image), std::move(mask));
}

// Follows the same steps as the box, except that a mask is needed each time, since an ellipse
// never fills the corners of its bitmap.
int m_intfunDrawFramedCircle(EngineContext& ctx, Handle brush, int left, int top, int right, int bottom,
                             const u8* record, i32 index) {
    if (!record) return 0;
    FramedRecord r = readRecord<Circle2Record>(record, false);
    Point origin;
    int w = 0, h = 0;
    if (!prepare(ctx, r, model::kKindCircle2, index, left, top, right, bottom, false, origin, w, h)) return 0;
    ++ctx.effectRenders;
    auto ellipse = [&](Handle dc) { m_intfunEllipseShape(ctx, dc, w, h); };
    std::vector<u8> mask = renderShape(ctx, w, h, surface().getStockObject(kBlackBrush), ellipse);
    if (mask.empty()) return 0;
    std::vector<u8> image = renderFill(ctx, r, w, h, brush, ellipse);
    if (image.empty()) return 0;
    m_intfunShadeFramedCircle(r.frame, w, h, image);
    return putFramed(ctx, model::kKindCircle2, index, left, top, w, h, origin, std::move(image), std::move(mask));
}

}  // namespace rpt::engine::render
