// Sizing an effect's off-screen bitmap and drawing one object alone into it at the effect
// resolution: as a black silhouette, with a brush the effect chose, or with its own fill.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/render/arrowheads.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/effects.h"
#include "engine/render/fill.h"
#include "engine/render/offscreen.h"
#include "engine/render/shapes.h"
#include "engine/text/text_pens.h"

namespace rpt::engine::render {

namespace {

using i64 = std::int64_t;

i32 clamp32(i64 v) {
    return static_cast<i32>(std::clamp<i64>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}

constexpr int kBlackBrush = 4;  // the stock black brush

// Any of these passes draws the outline in black, since only the shape matters then and not the
// object's colour.
bool anyPass(const EffectParams& p) { return p.silhouettePass != 0 || p.shadowPass != 0 || p.innerPass != 0; }

bool hasArrow(const EffectParams& p) { return p.startArrowStyle != 0 || p.endArrowStyle != 0; }

i64 scaledPenWidth(const EngineContext& ctx, const EffectParams& p, i32 dpi, i32 zoom) {
    return GetLineWidthScaled(ctx, p.lineWidth, dpi, zoom);
}

// The pen and brush a renderer selects into the off-screen DC, put back when it ends.
class EffectTools {
public:
    // Selects the pen and, if asked, a brush. keepBrush leaves whatever brush the effect already
    // put in the DC, and a line passes withBrush as false because it has no interior.
    EffectTools(EngineContext& ctx, Handle dc, const EffectParams& p, i32 dpi, i32 zoom, bool withBrush)
        : dc_(dc) {
        Surface& s = surface();
        const ColorRef colour = anyPass(p) ? 0 : p.foreColor;
        // Style 5 draws no outline. A line is exempt from the outline switch, since without its
        // stroke nothing would be left of it.
        const i32 style = p.outline == 0 && p.shape != kEffectLine ? 5 : p.lineStyle;
        const i32 width = clamp32(scaledPenWidth(ctx, p, dpi, zoom));
        pen_ = g_intfunCreatePen(ctx, width, style, colour, p.lineCap, p.lineJoin);
        if (pen_) oldPen_ = s.selectObject(dc, pen_);
        if (!withBrush || p.keepBrush != 0) return;
        // Silhouette and inner passes fill in solid black. A pass with only shadowPass set still
        // takes the object's own fill here, although its pen is black.
        if (p.silhouettePass != 0 || p.innerPass != 0) brush_ = CreateFillBrush(ctx, dc, kFillSolid, 0, 0);
        else if (p.fillCode != kFillNone) brush_ = CreateFillBrush(ctx, dc, p.fillCode, p.foreColor, p.backColor);
        else brush_ = 0;
        // The stock null brush leaves the interior unpainted, both for an object without fill and
        // when brush creation fails. It is not stored in brush_, so the destructor does not try to
        // delete it.
        const Handle chosen = brush_ ? brush_ : s.getStockObject(kNullBrush);
        oldBrush_ = s.selectObject(dc, chosen);
    }
    // Runs on every return path of a renderer, including the error returns. Each tool is
    // deselected before it is deleted, as GDI requires.
    ~EffectTools() {
        Surface& s = surface();
        if (oldPen_) s.selectObject(dc_, oldPen_);
        if (pen_) s.deleteObject(pen_);
        if (oldBrush_) s.selectObject(dc_, oldBrush_);
        if (brush_) s.deleteObject(brush_);
    }
    // A copy would restore and delete the same handles a second time.
    EffectTools(const EffectTools&) = delete;
    EffectTools& operator=(const EffectTools&) = delete;

private:
    Handle dc_;
    Handle pen_ = 0, oldPen_ = 0, brush_ = 0, oldBrush_ = 0;
};

// The object's rectangle in bitmap pixels, its left and top on the margins.
struct Placed {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// Subtracts the object's page position and puts its corner on the margins. With x1 = 1000, x2 =
// 3000 and a margin of 100, the edges are 100 and 2100, which at 96 dpi and zoom 100 are pixels 3
// and 79. The far edge is converted as a position, not as a width added to the near pixel.
Placed placeRect(const EffectParams& p, i32 mx, i32 my, i32 dpi, i32 zoom) {
    const i64 w = i64{p.x2} - p.x1, h = i64{p.y2} - p.y1;
    return {effectPixels(mx, dpi, zoom), effectPixels(my, dpi, zoom), effectPixels(clamp32(mx + w), dpi, zoom),
            effectPixels(clamp32(my + h), dpi, zoom)};
}
// A point of page space (0.01 mm) moved like the rectangle.
Point placePoint(const EffectParams& p, i32 x, i32 y, i32 mx, i32 my, i32 dpi, i32 zoom) {
    return {effectPixels(clamp32(i64{x} - p.x1 + mx), dpi, zoom), effectPixels(clamp32(i64{y} - p.y1 + my), dpi, zoom)};
}

// Collects the arrow settings with the pen width already scaled to the bitmap. The colour is black
// in any pass and also when colorFlag is not 1, so arrowheads can differ from a shaft drawn in
// foreColor.
ArrowLine arrowsOf(const EngineContext& ctx, const EffectParams& p, i32 dpi, i32 zoom) {
    ArrowLine a;
    a.w96 = GetLineWidth96(ctx, p.lineWidth);
    a.cap = p.lineCap;
    a.penStyle = p.lineStyle;
    a.penWidth = clamp32(scaledPenWidth(ctx, p, dpi, zoom));
    a.color = anyPass(p) || ctx.header.colorFlag != 1 ? 0 : p.foreColor;
    a.startStyle = p.startArrowStyle, a.startSize = p.startArrowSize;
    a.endStyle = p.endArrowStyle, a.endSize = p.endArrowSize;
    return a;
}

// The sum is taken in 64 bits, so two coordinates near the limit do not overflow before the
// halving.
Point midpoint(Point a, Point b) { return {static_cast<int>((i64{a.x} + b.x) / 2), static_cast<int>((i64{a.y} + b.y) / 2)}; }

// The Bezier points of a smooth polygon as the polygon drawer makes them.
std::vector<Point> bezierPoints(const std::vector<Point>& q, bool closed) {
    const int n = static_cast<int>(q.size());
    std::vector<Point> out;
    out.reserve(static_cast<std::size_t>(n) * 2 + 4);
    auto lerp = [&](double f) {
        return Point{static_cast<int>(q[0].x + f * (q[n - 1].x - q[0].x)),
                     static_cast<int>(q[0].y + f * (q[n - 1].y - q[0].y))};
    };
    if (closed) {
        // A closed curve starts and ends at the middle of its first edge. Four corners give m01,
        // q1, q2, m23, q3, q0, m01: seven points, or two segments.
        out.push_back(midpoint(q[0], q[1]));
        for (int i = 1; i < n; ++i) {
            if (i % 2 == 1 && i > 2) out.push_back(midpoint(q[i - 1], q[i]));
            out.push_back(q[i]);
        }
        // An odd corner count leaves the last segment short of points. Two points at thirds of the
        // closing edge, the one nearer the last corner first, fill it: five corners then give ten
        // points, or three segments.
        if (n % 2 == 1) {
            out.push_back(lerp(2.0 / 3.0));
            out.push_back(lerp(1.0 / 3.0));
        }
        out.push_back(q[0]);
        out.push_back(midpoint(q[0], q[1]));
    } else {
        out.push_back(q[0]);
        for (int i = 1; i < n; ++i) {
            const bool last = i == n - 1;
            // The last point follows its own rule, so that an open curve ends exactly on the last
            // corner. Five corners give q0, q1, q2, m23, q3, m34, q4, while four need no midpoint
            // at all.
            if (last ? n % 2 == 1 : (i % 2 == 1 && i > 2)) out.push_back(midpoint(q[i - 1], q[i]));
            out.push_back(q[i]);
        }
    }
    // PolyBezier takes 3k + 1 points.
    while (out.size() > 1 && (out.size() - 1) % 3 != 0) out.pop_back();
    return out;
}

// Ends the path the caller began on this DC, then strokes and fills it with the selected tools.
// The two failures have separate codes so a caller can tell which step stopped.
i32 pathResult(EngineContext& ctx, Handle dc) {
    if (!g_intfunEndPath(ctx, dc)) return kEffectEndPathFailed;
    if (!g_intfunStrokeAndFillPath(ctx, dc)) return kEffectStrokeAndFillFailed;
    return 0;
}

}  // namespace

// Goes from 0.01 mm through twips and zoom to pixels, truncating at each step: 2540 at 96 dpi and
// zoom 150 becomes 1440, 2160 and then 144. Renderers must share this conversion for their edges
// to meet.
i32 effectPixels(i32 v, i32 dpi, i32 zoom) { return clamp32(i64{dpi} * (i64{zoom} * mmtotp(v) / 100) / 1440); }

// Returns the full 64-bit size without clamping, unlike effectPixels, so an oversized side stays
// recognisable as such.
std::int64_t effectBitmapSide(i32 v, i32 dpi, i32 zoom) { return i64{text::mmtopx(v, dpi)} * zoom / 100; }

// Finds the unpadded box in 0.01 mm. It also writes p.textMargin for text, which
// m_subGetEffectMargins reads, so this call has to come first.
void m_subGetEffectExtent(const EngineContext& ctx, EffectParams& p, i32& left, i32& top, i32& width, i32& height) {
    switch (p.shape) {
        case kEffectLine:
            // The two ends may be given in either order, so the corner is the smaller coordinate
            // on each axis and the size is an absolute distance.
            left = std::min(p.x1, p.x2), top = std::min(p.y1, p.y2);
            width = clamp32(std::llabs(i64{p.x2} - p.x1)), height = clamp32(std::llabs(i64{p.y2} - p.y1));
            break;
        case kEffectText: {
            // The canvas conversion run backwards, then twips to 0.01 mm.
            const i64 dpi = ctx.dpi > 0 ? ctx.dpi : 96, zoom = ctx.zoom > 0 ? ctx.zoom : 100;
            auto back = [&](i32 px, i32 scroll, i32 frame) {
                // For text, x1 and y1 hold pixels, not 0.01 mm as for other shapes. Scroll is
                // added and frame removed before zoom is undone, the reverse of mapAxis. With
                // neither set, pixel 96 at 96 dpi and zoom 100 gives 1440 twips and then 2538.
                return clamp32((i64{px} * 1440 / dpi + scroll - frame) * 100 / zoom * 1763 / 1000);
            };
            left = back(p.x1, ctx.viewOriginX, ctx.viewDisplacementX);
            top = back(p.y1, ctx.viewOriginY, ctx.viewDisplacementY);
            const i64 g = i64{p.fontHeight} * 3526 / 1000 * p.widthRatio / 100;
            const i64 h = i64{tp2mm(clamp32(i64{p.fontHeight} * 2))} * 4 / 3;
            // The text box is a square with a margin of h on both sides. A fontHeight of 200 at
            // widthRatio 100 gives g = 705 and h = 940, so the side is 2585, and path text
            // enlarges it to 3877.
            i64 side = g + 2 * h;
            p.textMargin = clamp32(h);
            if (p.pathText == 1) side = side * 3 / 2;
            width = height = clamp32(side);
            break;
        }
        default:
            left = p.x1, top = p.y1;
            width = clamp32(i64{p.x2} - p.x1), height = clamp32(i64{p.y2} - p.y1);
            break;
    }
    // For these types the room for the offset is added here; m_subGetEffectMargins later moves
    // only the margins for them, so the offset is not counted twice.
    if (p.effectType >= 21 && p.effectType <= 24) {
        width = clamp32(i64{width} + p.offsetX);
        height = clamp32(i64{height} + p.offsetY);
    }
}

// width and height come in as the bare extent and go out padded, while the margins are outputs
// only. A second call on its own results would pad them again. All sums run in 64 bits and are
// clamped at the end.
void m_subGetEffectMargins(const EngineContext& ctx, const EffectParams& p, i32& width, i32& height, i32& marginX,
                           i32& marginY, i32 dpi, i32 zoom) {
    i64 w = width, h = height;
    i64 mx = p.shape == kEffectText ? p.textMargin : 0, my = mx;
    const i32 type = p.effectType;
    // Glyph shifts are in pixels and are converted to 0.01 mm first. They move the text inside the
    // bitmap without enlarging it.
    if (p.shape == kEffectText && (p.glyphShiftX != 0 || p.glyphShiftY != 0)) {
        mx += px2mm(p.glyphShiftX, dpi);
        my += px2mm(p.glyphShiftY, dpi);
    }
    if (type == 5 || type == 6) {
        // The slant shifts the top against the bottom by height times the tangent of the angle,
        // with 20 percent to spare: height 1000 at 30 degrees adds 692. It must use h before the
        // soft edge and pen are added. Only type 5 moves the object right by that amount.
        const i64 s = static_cast<i64>(static_cast<double>(h) * std::tan(p.escapement * 3.141593 / 180) * 1.2);
        w += s;
        if (type == 5) mx += s;
    }
    // The soft edge spreads outward on all four sides, so the size grows by twice its width and
    // the margins by one.
    if ((type >= 1 && type <= 10) || type == 25) {
        w += 2 * i64{p.softEdge}, h += 2 * i64{p.softEdge};
        mx += p.softEdge, my += p.softEdge;
    }
    // Allows a whole pen width on each side, where a centred stroke reaches out by only half of
    // one.
    const i64 e = px2mm(clamp32(scaledPenWidth(ctx, p, dpi, zoom)), dpi);
    w += 2 * e, h += 2 * e, mx += e, my += e;
    // The bitmap grows by the offset on both axes, and the type decides on which side the room
    // lies. Type 7 moves the object right and down, 8 only down, 9 only right, and 10 leaves the
    // room at the right and bottom.
    if (type >= 7 && type <= 10) {
        w += p.offsetX, h += p.offsetY;
        if (type == 7 || type == 9) mx += p.offsetX;
        if (type == 7 || type == 8) my += p.offsetY;
    }
    if (type == 21 || type == 23) mx += p.offsetX;
    if (type == 21 || type == 22) my += p.offsetY;
    // Only an open shape has ends that can carry arrowheads, so arrow styles left on a closed
    // polygon add no room.
    const bool openShape = p.shape == kEffectLine || (p.shape == kEffectPolygon && p.closed != 1);
    if (openShape && hasArrow(p)) {
        const i64 b = e;  // the same scaled pen width in 0.01 mm
        // Five pen widths are kept free on each side for the arrowheads: with b = 50 the size
        // grows by 500 and the margins by 250.
        w += 10 * b, h += 10 * b, mx += 5 * b, my += 5 * b;
    }
    width = clamp32(w), height = clamp32(h), marginX = clamp32(mx), marginY = clamp32(my);
}

// Sends the object to the renderer for its shape. An unknown shape draws nothing and returns 0,
// the same value as success, so the result does not prove that something was drawn.
i32 m_intfunDrawEffectObject(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock& ext, i32 mx, i32 my,
                             i32 dpi, i32 zoom) {
    switch (p.shape) {
        case kEffectLine: return m_intfunEffectLine(ctx, dc, p, ext, mx, my, dpi, zoom);
        case kEffectBox: return m_intfunEffectBox(ctx, dc, p, ext, mx, my, dpi, zoom);
        case kEffectCircle: return m_intfunEffectCircle(ctx, dc, p, ext, mx, my, dpi, zoom);
        case kEffectArc: return m_intfunEffectArc(ctx, dc, p, ext, mx, my, dpi, zoom);
        case kEffectPolygon: return m_intfunEffectPolygon(ctx, dc, p, ext, mx, my, dpi, zoom);
        case kEffectText: return m_intfunEffectText(ctx, dc, p, ext, mx, my, dpi, zoom);
        case kEffectImage: return m_intfunEffectImage(ctx, dc, p, ext, mx, my, dpi, zoom);
        default: return 0;
    }
}

// The direction from first to second point is kept, because the start and end arrow styles depend
// on it; only the common corner is subtracted.
i32 m_intfunEffectLine(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock&, i32 mx, i32 my, i32 dpi,
                       i32 zoom) {
    EffectTools tools(ctx, dc, p, dpi, zoom, false);
    // The line runs from its first point; the margins place the extent's corner.
    const i32 left = std::min(p.x1, p.x2), top = std::min(p.y1, p.y2);
    const Point a{effectPixels(clamp32(i64{p.x1} - left + mx), dpi, zoom), effectPixels(clamp32(i64{p.y1} - top + my), dpi, zoom)};
    const Point b{effectPixels(clamp32(i64{p.x2} - left + mx), dpi, zoom), effectPixels(clamp32(i64{p.y2} - top + my), dpi, zoom)};
    // With an arrow at either end the arrow routine takes over the whole line, so the plain stroke
    // below must not run as well.
    if (hasArrow(p)) {
        g_intfunDrawArrowLine(ctx, dc, a.x, a.y, b.x, b.y, arrowsOf(ctx, p, dpi, zoom), 0, 1, 1, nullptr, dpi, zoom);
        return 0;
    }
    if (!g_intfunMoveToEx(ctx, dc, a.x, a.y)) return kEffectMoveToFailed;
    if (!g_intfunLineTo(ctx, dc, b.x, b.y)) return kEffectLineToFailed;
    return 0;
}

i32 m_intfunEffectBox(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock&, i32 mx, i32 my, i32 dpi,
                      i32 zoom) {
    EffectTools tools(ctx, dc, p, dpi, zoom, true);
    g_intfunSetBkMode(ctx, dc, p.backMode == kOpaque ? kOpaque : kTransparent);
    const Placed r = placeRect(p, mx, my, dpi, zoom);
    // Each bit rounds one corner: 1 top left, 2 top right, 4 bottom left, 8 bottom right. With no
    // bit set or a zero radius the plain rectangle is drawn instead.
    const int corners = p.cornerFlags & 15;
    if (p.cornerRadius > 0 && corners != 0) {
        const i64 w = i64{p.x2} - p.x1, h = i64{p.y2} - p.y1;
        // The radius is held to half the shorter side, so neighbouring arcs cannot overlap. A
        // reversed box would make it negative, which the next line raises to zero.
        const i32 radius = clamp32(std::min<i64>({p.cornerRadius, w / 2, h / 2}));
        const int rp = clamp32(i64{zoom} * text::mmtopx(std::max(radius, 0), dpi) / 100);
        // The control points sit half a radius from the corner. With rp = 20 the arc begins 20
        // pixels away and its controls lie 10 away, slightly flatter than a true quarter circle.
        const int half = rp / 2;
        auto corner = [&](int bit) { return (corners & bit) != 0; };
        std::vector<Point> pts;
        if (!g_intfunBeginPath(ctx, dc)) return kEffectBeginPathFailed;
        // The outline starts just below a rounded top left corner, because the last curve ends at
        // that same point and so closes the figure.
        const Point start = corner(1) ? Point{r.left, r.top + rp} : Point{r.left, r.top};
        if (!g_intfunMoveToEx(ctx, dc, start.x, start.y)) return kEffectMoveToFailed;
        auto line = [&](Point to) { return g_intfunLineTo(ctx, dc, to.x, to.y) != 0; };
        auto bezier = [&](Point c1, Point c2, Point to) {
            const Point seg[3] = {c1, c2, to};
            return g_intfunPolyBezierTo(ctx, dc, seg) != 0;
        };
        // Down the left edge, along the bottom, up the right edge, back along the top.
        if (corner(4)) {
            if (!line({r.left, r.bottom - rp})) return kEffectLineToFailed;
            if (!bezier({r.left, r.bottom - half}, {r.left + half, r.bottom}, {r.left + rp, r.bottom}))
                return kEffectPolyBezierToFailed;
        } else if (!line({r.left, r.bottom})) return kEffectLineToFailed;
        if (corner(8)) {
            if (!line({r.right - rp, r.bottom})) return kEffectLineToFailed;
            if (!bezier({r.right - half, r.bottom}, {r.right, r.bottom - half}, {r.right, r.bottom - rp}))
                return kEffectPolyBezierToFailed;
        } else if (!line({r.right, r.bottom})) return kEffectLineToFailed;
        if (corner(2)) {
            if (!line({r.right, r.top + rp})) return kEffectLineToFailed;
            if (!bezier({r.right, r.top + half}, {r.right - half, r.top}, {r.right - rp, r.top}))
                return kEffectPolyBezierToFailed;
        } else if (!line({r.right, r.top})) return kEffectLineToFailed;
        if (corner(1)) {
            if (!line({r.left + rp, r.top})) return kEffectLineToFailed;
            if (!bezier({r.left + half, r.top}, {r.left, r.top + half}, {r.left, r.top + rp}))
                return kEffectPolyBezierToFailed;
        } else if (!line({r.left, r.top})) return kEffectLineToFailed;
        return pathResult(ctx, dc);
    }
    // The extra pixel makes up for GDI leaving out the right and bottom edges.
    if (!g_intfunRectangle(ctx, dc, r.left, r.top, r.right + 1, r.bottom + 1)) return kEffectRectangleFailed;
    return 0;
}

i32 m_intfunEffectCircle(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock&, i32 mx, i32 my, i32 dpi,
                         i32 zoom) {
    EffectTools tools(ctx, dc, p, dpi, zoom, true);
    g_intfunSetBkMode(ctx, dc, p.backMode == kOpaque ? kOpaque : kTransparent);
    const Placed r = placeRect(p, mx, my, dpi, zoom);
    if (!g_intfunEllipse(ctx, dc, r.left, r.top, r.right, r.bottom)) return kEffectEllipseFailed;
    return 0;
}

i32 m_intfunEffectArc(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock&, i32 mx, i32 my, i32 dpi,
                      i32 zoom) {
    // An unknown mode leaves before any tool is made, so the DC stays untouched.
    if (p.arcMode < 1 || p.arcMode > 3) return 0;
    EffectTools tools(ctx, dc, p, dpi, zoom, true);
    g_intfunSetBkMode(ctx, dc, p.backMode == kOpaque ? kOpaque : kTransparent);
    const Placed r = placeRect(p, mx, my, dpi, zoom);
    // The radial points give the directions at which the arc starts and ends. They must move
    // together with the rectangle, or the angles seen from its centre would change.
    const Point a = placePoint(p, p.radialX1, p.radialY1, mx, my, dpi, zoom);
    const Point b = placePoint(p, p.radialX2, p.radialY2, mx, my, dpi, zoom);
    // Mode 1 strokes the open curve only; 2 and 3 also fill, closing it through the centre or with
    // a straight chord.
    if (p.arcMode == 1) g_intfunArc(ctx, dc, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y);
    else if (p.arcMode == 2) g_intfunPie(ctx, dc, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y);
    else g_intfunChord(ctx, dc, r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y);
    return 0;
}

i32 m_intfunEffectPolygon(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock&, i32 mx, i32 my, i32 dpi,
                          i32 zoom) {
    // The smoothing and arrow code index a first and second point, so fewer than two are turned
    // away here.
    if (p.pointCount < 2 || p.points == nullptr) return 0;
    EffectTools tools(ctx, dc, p, dpi, zoom, true);
    g_intfunSetBkMode(ctx, dc, p.backMode == kOpaque ? kOpaque : kTransparent);
    // The points are in page pixels at the effect resolution: move them like the rectangle.
    const int dx = effectPixels(mx, dpi, zoom) - effectPixels(p.x1, dpi, zoom);
    // The margin is in 0.01 mm and the points are in pixels, so the shift is the difference of two
    // converted positions, not a conversion of their difference.
    const int dy = effectPixels(my, dpi, zoom) - effectPixels(p.y1, dpi, zoom);
    std::vector<Point> q(static_cast<std::size_t>(p.pointCount));
    for (int i = 0; i < p.pointCount; ++i)
        q[static_cast<std::size_t>(i)] = {clamp32(i64{p.points[i].x} + dx), clamp32(i64{p.points[i].y} + dy)};
    const bool closed = p.closed == 1;
    // A smooth curve needs four points; fewer are drawn straight, as the polygon drawer does.
    const bool straight = p.straight == 1 || q.size() < 4;
    // Pulls the open ends back to the points where the arrowheads attach, so the stroke does not
    // run through a tip. Each end is handled with a copy whose other style is cleared, and only
    // that end is then replaced. The start goes first, so with two points the second call already
    // sees the moved start.
    auto shorten = [&](std::vector<Point>& pts) {
        if (closed || !hasArrow(p) || pts.size() < 2) return;
        ArrowAttach at;
        const ArrowLine arrows = arrowsOf(ctx, p, dpi, zoom);
        if (p.startArrowStyle != 0) {
            ArrowLine one = arrows;
            one.endStyle = 0;
            g_intfunDrawArrowLine(ctx, dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y, one, 0, 0, 1, &at, dpi, zoom);
            pts.front() = at.start;
        }
        if (p.endArrowStyle != 0) {
            ArrowLine one = arrows;
            one.startStyle = 0;
            const std::size_t n = pts.size();
            g_intfunDrawArrowLine(ctx, dc, pts[n - 2].x, pts[n - 2].y, pts[n - 1].x, pts[n - 1].y, one, 0, 0, 1, &at,
                                  dpi, zoom);
            pts.back() = at.end;
        }
    };
    if (straight) {
        // A closed polygon is filled with the selected brush and joined back to its first point;
        // an open one is only stroked.
        if (closed) return g_intfunPolygon(ctx, dc, q) ? 0 : kEffectPolygonFailed;
        shorten(q);
        return g_intfunPolyline(ctx, dc, q) ? 0 : kEffectPolylineFailed;
    }
    std::vector<Point> curve = bezierPoints(q, closed);
    // PolyBezier by itself only strokes, so a closed curve is recorded as a path that pathResult
    // can also fill.
    if (closed) {
        if (!g_intfunBeginPath(ctx, dc)) return kEffectBeginPathFailed;
        if (!g_intfunPolyBezier(ctx, dc, curve)) return kEffectPolyBezierFailed;
        return pathResult(ctx, dc);
    }
    // Shortening comes after the conversion, so the neighbour of each end is a Bezier control
    // point and the arrow follows the curve's tangent there.
    shorten(curve);
    return g_intfunPolyBezier(ctx, dc, curve) ? 0 : kEffectPolyBezierFailed;
}

// Draws nothing for empty text. wideText wins when both strings are present, and charCount must
// then count its 16-bit units; for the narrow string it counts bytes.
i32 m_intfunEffectText(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock&, i32 mx, i32 my, i32 dpi,
                       i32 zoom) {
    if (p.charCount <= 0 || (p.text == nullptr && p.wideText == nullptr)) return 0;
    Surface& s = surface();
    auto twips = [](i32 v) { return v * 1000 / 1763.888888888889; };
    // Rounds to the nearest pixel where effectPixels truncates: a margin of 940 at 96 dpi and zoom
    // 100 gives 36 here and 35 there.
    const int x = static_cast<int>(std::floor(zoom * twips(mx) / 100 * dpi / 1440 + 0.5));
    const int y = static_cast<int>(std::floor(dpi * (zoom * twips(my) / 100) / 1440 + 0.5));
    const bool pass = anyPass(p);
    const ColorRef colour = pass ? 0 : p.foreColor;
    // For text, lineWidth is converted as a length like the margins, not through the line width
    // rules that EffectTools applies to the other shapes.
    const int penWidth = clamp32(i64{zoom} * text::mmtopx(p.lineWidth, dpi) / 100);
    const bool outlined = p.outline != 0 && p.lineStyle != 5;
    Handle pen = outlined ? g_intfunCreatePen(ctx, std::max(penWidth, 1), p.lineStyle, colour, p.lineCap, p.lineJoin)
                          : s.getStockObject(kNullPen);
    const Handle oldPen = pen ? s.selectObject(dc, pen) : 0;
    // The font is selected here only for path text that has none selected yet. Otherwise the
    // caller must already have put the right font into the DC.
    const Handle oldFont = p.pathText == 1 && p.fontSelected == 0 && p.font ? s.selectObject(dc, p.font) : 0;
    // Black is forced only for the silhouette and inner passes. In other cases the brush already
    // in the DC stays, which is how an effect's own brush reaches the glyphs.
    const Handle oldBrush =
        pass && p.silhouettePass + p.innerPass != 0 ? s.selectObject(dc, s.getStockObject(kBlackBrush)) : 0;
    auto textOut = [&] {
        if (p.wideText)
            return g_intfunTextOutW(ctx, dc, x, y, std::u16string_view(p.wideText, static_cast<std::size_t>(p.charCount)));
        return g_intfunTextOut(ctx, dc, x, y, std::string_view(p.text, static_cast<std::size_t>(p.charCount)));
    };
    i32 result = 0;
    // Plain text output colours glyphs with the text colour and ignores pen and brush. An outline
    // or a chosen brush therefore needs the glyphs as a path.
    if (p.effectType == 25 || p.keepBrush != 0 || outlined) {
        g_intfunBeginPath(ctx, dc);
        // The background must be transparent while the path is recorded, since opaque mode would
        // add the text's background box to it as well. The object's own mode is set again before
        // filling.
        g_intfunSetBkMode(ctx, dc, kTransparent);
        textOut();
        g_intfunEndPath(ctx, dc);
        g_intfunSetBkMode(ctx, dc, p.backMode == kOpaque ? kOpaque : kTransparent);
        if (!g_intfunStrokeAndFillPath(ctx, dc)) result = kEffectStrokeAndFillFailed;
    } else {
        g_intfunSetTextColor(ctx, dc, colour);
        g_intfunSetBkMode(ctx, dc, p.backMode == kOpaque ? kOpaque : kTransparent);
        textOut();
    }
    if (oldBrush) s.selectObject(dc, oldBrush);
    if (oldFont) s.selectObject(dc, oldFont);
    if (oldPen) s.selectObject(dc, oldPen);
    // Only a created pen is deleted; without an outline the handle is the stock null pen. The old
    // pen is already back in the DC at this point.
    if (outlined && pen) s.deleteObject(pen);
    return result;
}

i32 m_intfunEffectImage(EngineContext& ctx, Handle dc, EffectParams& p, const ExtAttrBlock&, i32 mx, i32 my, i32 dpi,
                        i32 zoom) {
    // The dark pixels win over the silhouette when both kinds of pass are set. A missing variant
    // draws nothing and returns 0, with no fallback to the normal pixels.
    const u8* pixels = p.shadowPass != 0 || p.innerPass != 0 ? p.darkPixels
                       : p.silhouettePass != 0               ? p.silhouettePixels
                                                             : p.normalPixels;
    if (pixels == nullptr || p.imageWidth <= 0 || p.imageHeight <= 0) return 0;
    // The row size comes from dibRowBytes, and the chosen buffer must hold that many bytes for
    // every row, because the span built from it trusts this count.
    const std::size_t bytes = static_cast<std::size_t>(dibRowBytes(p.imageWidth) * p.imageHeight);
    // Source and target sizes are equal, so the picture is not scaled. The buffers must already be
    // at the effect resolution; dpi and zoom affect only the position.
    g_intfunStretchDIBits(ctx, dc, effectPixels(mx, dpi, zoom), effectPixels(my, dpi, zoom), p.imageWidth,
                          p.imageHeight, std::span<const u8>(pixels, bytes), p.imageWidth, p.imageHeight, kSrcCopy);
    return 0;
}

// Ignores its arguments and returns 0, the renderers' success value, so it can stand where an
// effect call is expected.
i32 m_intfunTextEffectNone(EngineContext&, const void*, const ExtAttrBlock*) { return 0; }
EngineContext& m_intfunPassContext(EngineContext& ctx) { return ctx; }

}  // namespace rpt::engine::render
