// The drawers of second-generation lines, boxes, circles, arcs and polygons: cull, set up pen,
// background and fill (reusing what the DC holds when nothing changed), let the effects draw
// under the shape, draw it, and keep the printed page's dirty rectangle.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

#include "base/bytes.h"
#include "engine/page_reader.h"
#include "engine/render/arrowheads.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/effect_params.h"
#include "engine/render/fill.h"
#include "engine/render/page_walk.h"
#include "engine/render/shapes.h"
#include "model/records.h"

namespace rpt::engine::render {

using namespace rpt::model;

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;

template <typename T>
T field(const u8* r, std::size_t offset) {
    return loadLE<T>(r + offset);
}
#define RPT_FIELD(Record, name) field<decltype(Record::name)>(rec, offsetof(Record, name))

// The attributes every shape drawer reads from its record, and what it derives from them.
struct Shape {
    int kind = 0;
    i32 index = 0;
    const u8* rec = nullptr;
    const u8* fx = nullptr;  // the ExtAttrBlock
    i32 lwidth = 0;
    int styleByte = 0, cap = 0, join = 0;
    bool hasJoin = false;
    ColorRef lineColor = 0, backColor = 0;
    i32 backMode = 0;
    i32 fill = 0;
    // Derived.
    i32 pen = 0;        // pen width p in device pixels
    int penStyle = 0;   // the style the pen is made with
    ColorRef penColor = 0;
    ColorRef backUsed = 0;
};

bool inColour(const EngineContext& ctx) { return ctx.header.colorFlag == 1; }
bool pagedOutput(const EngineContext& ctx) {
    return ctx.outputKind == kOutputPrinter || ctx.outputKind == kOutputPageBitmap;
}
// A line's width 0 counts as 1 wherever it is compared or stored.
i32 cachedWidth(const Shape& s) { return s.kind == kKindLine2 && s.lwidth == 0 ? 1 : s.lwidth; }

bool culledBy(const EngineContext& ctx, const Shape& s, i32 x, i32 y, i32 w, i32 h, bool arrowheads) {
    return ctx.clip[2] > 0 && !IsInClip2(ctx, x, y, w, h, s.lwidth, arrowheads ? 1 : 0, s.fx);
}

// Pen, background and the current-object key; false when the pen cannot be made.
bool setUp(EngineContext& ctx, Shape& s, int closed) {
    if (s.lwidth < 0) {
        s.pen = 0;
        s.penStyle = s.lwidth == std::numeric_limits<i32>::min() ? std::numeric_limits<int>::max() : -s.lwidth;
    } else {
        s.pen = GetLineWidth(ctx, s.lwidth);
        s.penStyle = s.styleByte;
    }
    SetDirectDrawFlag(ctx, s.kind, s.kind == kKindLine2 ? 0 : s.fill, closed, s.fx);
    const Handle main = ctx.targetDc;
    DrawAttrCache& a = ctx.attrs;
    const bool everyTime = pagedOutput(ctx);
    if (everyTime || s.backMode != a.bkMode) g_intfunSetBkMode(ctx, main, s.backMode);
    s.backUsed = inColour(ctx) ? s.backColor : kWhite;
    if (everyTime || s.kind == kKindLine2 || static_cast<i32>(s.backUsed) != a.bkColor)
        g_intfunSetBkColor(ctx, main, s.backUsed);
    s.penColor = inColour(ctx) ? s.lineColor : 0;
    const bool cached = ctx.outputKind != kOutputPrinter && cachedWidth(s) == a.penWidth && s.styleByte == a.penStyle &&
                        s.cap == a.penCap && (!s.hasJoin || s.join == a.penJoin) &&
                        static_cast<i32>(s.penColor) == a.penColor;
    if (!cached) {
        const Handle pen = g_intfunCreatePen(ctx, s.pen, s.penStyle, s.lineColor, s.cap, s.join);
        if (!pen) return false;
        g_intfunSelectObjectDelete(ctx, main, pen);
    }
    a.objectKind = s.kind;
    a.objectIndex = s.index;
    return true;
}

// Whether the effects drew the whole object: an inner shadow, or (not for lines) 3-D mode 25.
bool effectsDrewAll(const EngineContext& ctx, const Shape& s) {
    if (ctx.fastPrint != 0) return false;
    const u8* fx = s.fx;
    const u8 shadowType = fx[offsetof(ExtAttrBlock, shadowType)];
    if (fx[offsetof(ExtAttrBlock, shadowOn)] != 0 && shadowType >= 7 && shadowType <= 10) return true;
    return s.kind != kKindLine2 && fx[offsetof(ExtAttrBlock, effect3dOn)] != 0 && fx[offsetof(ExtAttrBlock, mode3d)] == 25;
}

// The fill brush of the shape over its device box, made on the drawing DC.
Handle fillBrush(EngineContext& ctx, const Shape& s, int left, int top, int right, int bottom, bool useCache) {
    return m_intfunCreateFillBrush(ctx, GetDrawDC(ctx), s.fx, s.fill, s.lineColor, s.backColor, left, top, right,
                                   bottom, useCache ? 1 : 0, ctx.dpi, ctx.zoom);
}

enum class Filled { None, Brush, FillOver };

// The fill of a closed shape around drawing it: a brush from the fill code, or a gradient,
// pattern or texture over a transparent background drawn by the fill-over pass with the outline
// over it.
template <typename Draw>
Filled drawFilled(EngineContext& ctx, const Shape& s, int shape, const ObjectEffectArgs& args, i32 fillOverWidth,
                  int left, int top, int right, int bottom, Draw&& draw) {
    const Handle main = ctx.targetDc;
    if (s.fill <= 100 || s.backMode != kTransparent || ctx.fastPrint != 0) {
        const Handle brush = fillBrush(ctx, s, left, top, right, bottom, true);
        if (brush) g_intfunSelectObjectDelete(ctx, main, brush);
        draw();
        return Filled::Brush;
    }
    ObjectEffectArgs over = args;
    over.lwidth = fillOverWidth;
    m_intfunDrawObjectEffects(ctx, shape, s.fx, over, 1);
    Handle old1 = 0, old2 = 0;
    g_intfunSelectObjectSave(ctx, main, surface().getStockObject(kNullBrush), &old1, &old2);
    draw();
    g_intfunRestoreObjectDelete(ctx, main, old1, old2);
    return Filled::FillOver;
}

// The print protocol after drawing: the dirty rectangle of an object that went to the back buffer.
void protocol(EngineContext& ctx, const Shape& s, int left, int top, int right, int bottom, bool filledKind) {
    const bool printFill = filledKind && IsPrintFill(ctx, s.fill);
    if (ctx.directDraw != 1 || printFill) {
        const int l = std::min(left, right), t = std::min(top, bottom);
        const int w = static_cast<int>(std::min<std::int64_t>(std::int64_t{std::max(left, right)} - l + 1, INT32_MAX));
        const int h = static_cast<int>(std::min<std::int64_t>(std::int64_t{std::max(top, bottom)} - t + 1, INT32_MAX));
        UpdateDirtyRect(ctx, l, t, w, h, s.pen);
    }
    FlushDirtyRect(ctx);
}

void remember(EngineContext& ctx, const Shape& s, Filled filled) {
    DrawAttrCache& a = ctx.attrs;
    a.penWidth = cachedWidth(s);
    a.penStyle = s.styleByte;
    a.penCap = s.cap;
    if (s.hasJoin) a.penJoin = s.join;
    a.bkMode = s.backMode;
    a.bkColor = static_cast<i32>(s.backUsed);
    a.penColor = static_cast<i32>(s.penColor);
    if (s.kind == kKindLine2) return;
    if (filled == Filled::FillOver) {
        a.penColor = a.textColor = a.brushColor = -1;
        return;
    }
    a.textColor = a.brushColor = static_cast<i32>(s.penColor);
    if (filled == Filled::Brush) {
        a.brushStyle = s.fill;
        if (s.fill == 5) a.brushColor = static_cast<i32>(kWhite);
    }
}

ObjectEffectArgs effectArgs(const Shape& s, i32 x, i32 y, i32 w, i32 h) {
    ObjectEffectArgs e;
    e.x = x, e.y = y, e.w = w, e.h = h;
    e.lineColor = s.lineColor, e.backColor = s.backColor;
    e.fillCode = s.fill, e.backMode = s.backMode;
    e.lwidth = s.lwidth, e.penStyle = s.styleByte, e.cap = s.cap, e.join = s.join;
    return e;
}

ArrowLine arrowLine(const EngineContext& ctx, const Shape& s, int startStyle, int startSize, int endStyle, int endSize) {
    ArrowLine a;
    a.w96 = s.lwidth < 0 ? 0 : GetLineWidth96(ctx, s.lwidth);
    a.cap = s.cap;
    a.penStyle = s.penStyle;
    a.penWidth = s.pen;
    a.color = s.penColor;
    a.startStyle = startStyle, a.startSize = startSize, a.endStyle = endStyle, a.endSize = endSize;
    return a;
}

}  // namespace

int DrawLine2(EngineContext& ctx, i32 index) {
    const u8* rec = currentRecord(ctx, kKindLine2, index);
    if (!rec) return 0;
    Shape s;
    s.kind = kKindLine2, s.index = index, s.rec = rec, s.fx = rec + offsetof(Line2Record, ext);
    s.lwidth = RPT_FIELD(Line2Record, lineWidth);
    s.styleByte = RPT_FIELD(Line2Record, penStyle), s.cap = RPT_FIELD(Line2Record, lineCap);
    s.lineColor = static_cast<ColorRef>(RPT_FIELD(Line2Record, lineColor));
    s.backColor = static_cast<ColorRef>(RPT_FIELD(Line2Record, backColor));
    s.backMode = RPT_FIELD(Line2Record, backMode);
    const i32 x = RPT_FIELD(Line2Record, x), y = RPT_FIELD(Line2Record, y);
    const i32 dx = RPT_FIELD(Line2Record, dx), dy = RPT_FIELD(Line2Record, dy);
    const int startStyle = RPT_FIELD(Line2Record, startArrowStyle), startSize = RPT_FIELD(Line2Record, startArrowSize);
    const int endStyle = RPT_FIELD(Line2Record, endArrowStyle), endSize = RPT_FIELD(Line2Record, endArrowSize);
    const bool arrows = startStyle != 0 || endStyle != 0;
    if (culledBy(ctx, s, x, y, dx, dy, arrows)) return 0;
    if (!setUp(ctx, s, 0)) return -1;

    ObjectEffectArgs e = effectArgs(s, x, y, dx, dy);
    e.startArrowStyle = startStyle, e.startArrowSize = startSize, e.endArrowStyle = endStyle, e.endArrowSize = endSize;
    m_intfunDrawObjectEffects(ctx, kEffectLine, s.fx, e, 0);
    const i32 x2 = clampedSum(x, dx), y2 = clampedSum(y, dy);
    const int px1 = pixelX(ctx, x), py1 = pixelY(ctx, y), px2 = pixelX(ctx, x2), py2 = pixelY(ctx, y2);
    if (!effectsDrewAll(ctx, s)) {
        const Handle main = ctx.targetDc;
        if (arrows) {
            g_intfunDrawArrowLine(ctx, main, x, y, x2, y2, arrowLine(ctx, s, startStyle, startSize, endStyle, endSize), 1,
                                  1, 0, nullptr, ctx.dpi, ctx.zoom);
        } else {
            g_intfunMoveToEx(ctx, main, px1, py1);
            g_intfunLineTo(ctx, main, px2, py2);
        }
    }
    protocol(ctx, s, px1, py1, px2, py2, false);
    remember(ctx, s, Filled::None);
    return 0;
}

int DrawBox2(EngineContext& ctx, i32 index) {
    const u8* rec = currentRecord(ctx, kKindBox2, index);
    if (!rec) return 0;
    Shape s;
    s.kind = kKindBox2, s.index = index, s.rec = rec, s.fx = rec + offsetof(Box2Record, ext);
    s.lwidth = RPT_FIELD(Box2Record, lineWidth);
    s.styleByte = RPT_FIELD(Box2Record, penStyle), s.cap = RPT_FIELD(Box2Record, lineCap);
    s.join = RPT_FIELD(Box2Record, lineJoin), s.hasJoin = true;
    s.lineColor = static_cast<ColorRef>(RPT_FIELD(Box2Record, foreColor));
    s.backColor = static_cast<ColorRef>(RPT_FIELD(Box2Record, backColor));
    s.backMode = RPT_FIELD(Box2Record, backMode);
    s.fill = RPT_FIELD(Box2Record, fill);
    const i32 x = RPT_FIELD(Box2Record, x), y = RPT_FIELD(Box2Record, y);
    const i32 w = RPT_FIELD(Box2Record, width), h = RPT_FIELD(Box2Record, height);
    const i32 radius = RPT_FIELD(Box2Record, cornerRadius);
    const int corners = RPT_FIELD(Box2Record, roundCorners);
    if (culledBy(ctx, s, x, y, w, h, false)) return 0;
    if (!setUp(ctx, s, 0)) return -1;

    const DeviceBox d = deviceBox(ctx, x, y, w, h);
    const i16 frameWidth = loadLE<i16>(s.fx + offsetof(ExtAttrBlock, frameSize1));
    const bool framed = s.fx[offsetof(ExtAttrBlock, frameStyle)] != 0 && frameWidth != 0 && ctx.fastPrint == 0;
    ObjectEffectArgs e = effectArgs(s, x, y, w, h);
    e.cornerRadius = framed ? mmtotp(frameWidth) : radius;
    e.cornerBits = corners;
    if (framed) e.lwidth = 0;
    m_intfunDrawObjectEffects(ctx, kEffectBox, s.fx, e, 0);
    const bool drawn = !effectsDrewAll(ctx, s);
    if (framed) {
        if (drawn) {
            const Handle brush = fillBrush(ctx, s, d.left, d.top, d.right, d.bottom, false);
            m_intfunDrawFramedBox(ctx, brush, d.left, d.top, d.right + 1, d.bottom + 1, rec, index);
            if (brush) DeleteGdiObject(ctx, brush);
        }
        FlushDirtyRect(ctx);
        remember(ctx, s, Filled::None);
        return 0;
    }
    Filled filled = Filled::None;
    if (drawn) {
        const Handle main = ctx.targetDc;
        filled = drawFilled(ctx, s, kEffectBox, e, s.lwidth, d.left, d.top, d.right, d.bottom, [&] {
            if (radius != 0 && corners != 0) {
                // Corners are one Bezier each, with the control points at half the radius.
                const i32 r = std::min({tp2mm(w / 2), tp2mm(h / 2), radius});
                const std::int64_t big = std::int64_t{mm2px(r, ctx.dpi)} * ctx.zoom / 100;
                const int R = static_cast<int>(std::clamp<std::int64_t>(big, -(1 << 28), 1 << 28));
                DrawRoundedBoxPath(ctx, main, d.left, d.top, d.right, d.bottom, R, corners);
            } else if (ctx.outputKind == kOutputPageBitmap) {
                g_intfunRectangle(ctx, main, d.left, d.top, d.right, d.bottom);
            } else {
                g_intfunRectangle(ctx, main, d.left, d.top, d.right + 1, d.bottom + 1);
            }
        });
    }
    protocol(ctx, s, d.left, d.top, d.right, d.bottom, true);
    remember(ctx, s, filled);
    return 0;
}

int DrawCircle2(EngineContext& ctx, i32 index) {
    const u8* rec = currentRecord(ctx, kKindCircle2, index);
    if (!rec) return 0;
    Shape s;
    s.kind = kKindCircle2, s.index = index, s.rec = rec, s.fx = rec + offsetof(Circle2Record, ext);
    s.lwidth = RPT_FIELD(Circle2Record, lineWidth);
    s.styleByte = RPT_FIELD(Circle2Record, penStyle), s.cap = RPT_FIELD(Circle2Record, lineCap);
    s.lineColor = static_cast<ColorRef>(RPT_FIELD(Circle2Record, foreColor));
    s.backColor = static_cast<ColorRef>(RPT_FIELD(Circle2Record, backColor));
    s.backMode = RPT_FIELD(Circle2Record, backMode);
    s.fill = RPT_FIELD(Circle2Record, fill);
    const i32 x = RPT_FIELD(Circle2Record, x), y = RPT_FIELD(Circle2Record, y);
    const i32 w = RPT_FIELD(Circle2Record, width), h = RPT_FIELD(Circle2Record, height);
    if (culledBy(ctx, s, x, y, w, h, false)) return 0;
    if (!setUp(ctx, s, 0)) return -1;

    const DeviceBox d = deviceBox(ctx, x, y, w, h);
    const ObjectEffectArgs e = effectArgs(s, x, y, w, h);
    m_intfunDrawObjectEffects(ctx, kEffectCircle, s.fx, e, 0);
    const bool framed = s.fx[offsetof(ExtAttrBlock, frameStyle)] != 0 &&
                        loadLE<i16>(s.fx + offsetof(ExtAttrBlock, frameSize1)) != 0 && ctx.fastPrint == 0;
    Filled filled = Filled::None;
    if (!effectsDrewAll(ctx, s)) {
        if (framed) {
            const Handle brush = fillBrush(ctx, s, d.left, d.top, d.right, d.bottom, false);
            m_intfunDrawFramedCircle(ctx, brush, d.left, d.top, d.right + 1, d.bottom + 1, rec, index);
            if (brush) DeleteGdiObject(ctx, brush);
        } else {
            const Handle main = ctx.targetDc;
            filled = drawFilled(ctx, s, kEffectCircle, e, 0, d.left, d.top, d.right, d.bottom,
                                [&] { g_intfunEllipse(ctx, main, d.left, d.top, d.right, d.bottom); });
        }
    }
    protocol(ctx, s, d.left, d.top, d.right, d.bottom, true);
    remember(ctx, s, filled);
    return 0;
}

int DrawArc2(EngineContext& ctx, i32 index) {
    const u8* rec = currentRecord(ctx, kKindArc2, index);
    if (!rec) return 0;
    Shape s;
    s.kind = kKindArc2, s.index = index, s.rec = rec, s.fx = rec + offsetof(Arc2Record, ext);
    s.lwidth = RPT_FIELD(Arc2Record, lineWidth);
    s.styleByte = RPT_FIELD(Arc2Record, penStyle), s.cap = RPT_FIELD(Arc2Record, lineCap);
    s.join = RPT_FIELD(Arc2Record, lineJoin), s.hasJoin = true;
    s.lineColor = static_cast<ColorRef>(RPT_FIELD(Arc2Record, foreColor));
    s.backColor = static_cast<ColorRef>(RPT_FIELD(Arc2Record, backColor));
    s.backMode = RPT_FIELD(Arc2Record, backMode);
    s.fill = RPT_FIELD(Arc2Record, fill);
    const i32 x = RPT_FIELD(Arc2Record, x), y = RPT_FIELD(Arc2Record, y);
    const i32 w = RPT_FIELD(Arc2Record, width), h = RPT_FIELD(Arc2Record, height);
    const int kind = RPT_FIELD(Arc2Record, arcKind);
    const i32 sx = clampedSum(x, RPT_FIELD(Arc2Record, startX)), sy = clampedSum(y, RPT_FIELD(Arc2Record, startY));
    const i32 ex = clampedSum(x, RPT_FIELD(Arc2Record, endX)), ey = clampedSum(y, RPT_FIELD(Arc2Record, endY));
    if (culledBy(ctx, s, x, y, w, h, false)) return 0;
    if (!setUp(ctx, s, 0)) return -1;

    const DeviceBox d = deviceBox(ctx, x, y, w, h);
    ObjectEffectArgs e = effectArgs(s, x, y, w, h);
    e.arcKind = kind;
    e.arcStartX = sx, e.arcStartY = sy, e.arcEndX = ex, e.arcEndY = ey;
    m_intfunDrawObjectEffects(ctx, kEffectArc, s.fx, e, 0);
    Filled filled = Filled::None;
    if (!effectsDrewAll(ctx, s)) {
        const Handle main = ctx.targetDc;
        const int x1 = pixelX(ctx, sx), y1 = pixelY(ctx, sy), x2 = pixelX(ctx, ex), y2 = pixelY(ctx, ey);
        filled = drawFilled(ctx, s, kEffectArc, e, 0, d.left, d.top, d.right, d.bottom, [&] {
            if (kind == 1) g_intfunArc(ctx, main, d.left, d.top, d.right, d.bottom, x1, y1, x2, y2);
            else if (kind == 2) g_intfunPie(ctx, main, d.left, d.top, d.right, d.bottom, x1, y1, x2, y2);
            else if (kind == 3) g_intfunChord(ctx, main, d.left, d.top, d.right, d.bottom, x1, y1, x2, y2);
        });
    }
    protocol(ctx, s, d.left, d.top, d.right, d.bottom, true);
    remember(ctx, s, filled);
    return 0;
}

namespace {
int drawPolygon(EngineContext& ctx, i32 index) {
    const PageData* page = currentPageData(ctx);
    const u8* rec = page ? recordAt(*page, kKindPolygon2, index) : nullptr;
    if (!rec) return 0;
    const i32 count = RPT_FIELD(Polygon2Record, pointCount);
    if (count < 1) return -1;
    // The points run on in the records after the first; a count past the array draws nothing.
    if (!chainAt(*page, kKindPolygon2, index)) return -1;
    Shape s;
    s.kind = kKindPolygon2, s.index = index, s.rec = rec, s.fx = rec + offsetof(Polygon2Record, ext);
    s.lwidth = RPT_FIELD(Polygon2Record, lineWidth);
    s.styleByte = RPT_FIELD(Polygon2Record, penStyle), s.cap = RPT_FIELD(Polygon2Record, lineCap);
    s.join = RPT_FIELD(Polygon2Record, lineJoin), s.hasJoin = true;
    s.lineColor = static_cast<ColorRef>(RPT_FIELD(Polygon2Record, foreColor));
    s.backColor = static_cast<ColorRef>(RPT_FIELD(Polygon2Record, backColor));
    s.backMode = RPT_FIELD(Polygon2Record, backMode);
    s.fill = RPT_FIELD(Polygon2Record, fill);
    const int lineKind = RPT_FIELD(Polygon2Record, lineKind);
    const bool closed = RPT_FIELD(Polygon2Record, closed) == 1;
    const int startStyle = RPT_FIELD(Polygon2Record, startArrowStyle), startSize = RPT_FIELD(Polygon2Record, startArrowSize);
    const int endStyle = RPT_FIELD(Polygon2Record, endArrowStyle), endSize = RPT_FIELD(Polygon2Record, endArrowSize);
    const bool arrows = startStyle != 0 || endStyle != 0;
    const i32 bx = RPT_FIELD(Polygon2Record, x), by = RPT_FIELD(Polygon2Record, y);
    const i32 bw = RPT_FIELD(Polygon2Record, width), bh = RPT_FIELD(Polygon2Record, height);
    if (culledBy(ctx, s, bx, by, bw, bh, arrows)) return 0;

    // Point 0 is the record's own; point i adds its offset, found in the record i / 7 further on.
    std::vector<TwipPoint> pts(static_cast<std::size_t>(count));
    const std::int64_t x0 = field<i32>(rec, offsetof(Polygon2Record, px)), y0 = field<i32>(rec, offsetof(Polygon2Record, py));
    for (i32 i = 0; i < count; ++i) {
        const u8* r = rec + static_cast<std::size_t>(i / kPolygonPointsPerRecord) * sizeof(Polygon2Record);
        const std::size_t slot = static_cast<std::size_t>(i % kPolygonPointsPerRecord) * sizeof(i32);
        pts[static_cast<std::size_t>(i)] =
            i == 0 ? TwipPoint{x0, y0}
                   : TwipPoint{clampedSum(x0, field<i32>(r, offsetof(Polygon2Record, px) + slot)),
                               clampedSum(y0, field<i32>(r, offsetof(Polygon2Record, py) + slot))};
    }
    if (!setUp(ctx, s, closed ? 1 : 0)) return -1;

    // The effects take the points at their own resolution and the box the points span.
    const std::int64_t fxDpi = GetEffectDpi(ctx), fxZoom = GetEffectZoom(ctx);
    std::vector<Point> effectPoints(pts.size());
    std::int64_t minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        effectPoints[i] = {clampedSum(0, fxDpi * (pts[i].x * fxZoom / 100) / 1440), clampedSum(0, fxDpi * (pts[i].y * fxZoom / 100) / 1440)};
        minX = std::min(minX, pts[i].x), maxX = std::max(maxX, pts[i].x);
        minY = std::min(minY, pts[i].y), maxY = std::max(maxY, pts[i].y);
    }
    const i32 left = static_cast<i32>(minX), top = static_cast<i32>(minY);
    const i32 width = clampedSum(maxX, -minX), height = clampedSum(maxY, -minY);
    ObjectEffectArgs e = effectArgs(s, left, top, width, height);
    e.pointCount = count, e.points = effectPoints.data();
    e.closed = closed ? 1 : 0, e.lineKind = lineKind;
    e.startArrowStyle = startStyle, e.startArrowSize = startSize, e.endArrowStyle = endStyle, e.endArrowSize = endSize;
    m_intfunDrawObjectEffects(ctx, kEffectPolygon, s.fx, e, 0);

    const DeviceBox d = deviceBox(ctx, left, top, width, height);
    Filled filled = Filled::None;
    if (!effectsDrewAll(ctx, s)) {
        const Handle main = ctx.targetDc;
        auto toDevice = [&](const TwipPoint& t) { return Point{pixelX(ctx, clampedSum(0, t.x)), pixelY(ctx, clampedSum(0, t.y))}; };
        // An open polygon's heads sit on its first and last sides; the curve or line then runs
        // from and to their attachment points.
        auto heads = [&](Point& first, Point& last) {
            if (closed || pts.size() < 2) return;
            ArrowAttach at;
            if (startStyle != 0) {
                g_intfunDrawArrowLine(ctx, main, pts[0].x, pts[0].y, pts[1].x, pts[1].y,
                                      arrowLine(ctx, s, startStyle, startSize, 0, 0), 1, 0, 0, &at, ctx.dpi, ctx.zoom);
                first = at.start;
            }
            if (endStyle != 0) {
                const TwipPoint& a = pts[pts.size() - 2];
                const TwipPoint& b = pts.back();
                g_intfunDrawArrowLine(ctx, main, a.x, a.y, b.x, b.y, arrowLine(ctx, s, 0, 0, endStyle, endSize), 1, 0,
                                      0, &at, ctx.dpi, ctx.zoom);
                last = at.end;
            }
        };
        // Fewer than four points make no smooth curve: they are joined straight.
        const bool smooth = lineKind != 1 && pts.size() >= 4;
        filled = drawFilled(ctx, s, kEffectPolygon, e, 0, d.left, d.top, d.right, d.bottom, [&] {
            if (!smooth) {
                std::vector<Point> dev(pts.size());
                std::transform(pts.begin(), pts.end(), dev.begin(), toDevice);
                if (closed) {
                    g_intfunPolygon(ctx, main, dev);
                } else {
                    heads(dev.front(), dev.back());
                    g_intfunPolyline(ctx, main, dev);
                }
                return;
            }
            std::vector<Point> curve = smoothPathPoints(pts, closed, toDevice);
            if (closed) {
                g_intfunBeginPath(ctx, main);
                g_intfunPolyBezier(ctx, main, curve);
                g_intfunEndPath(ctx, main);
                g_intfunStrokeAndFillPath(ctx, main);
            } else {
                heads(curve.front(), curve.back());
                g_intfunPolyBezier(ctx, main, curve);
            }
        });
    }
    protocol(ctx, s, d.left, d.top, d.right, d.bottom, closed);
    remember(ctx, s, filled);
    return 0;
}
}  // namespace

int DrawPolygon2(EngineContext& ctx, i32 index) {
    try {
        return drawPolygon(ctx, index);
    } catch (const std::bad_alloc&) {
        return -2;  // no memory for the points
    }
}

}  // namespace rpt::engine::render
