// The designer's transient marks: clip rectangle, canvas clearing, rubber bands, selection
// handles and the sample box.
#include "engine/render/overlays.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/bytes.h"
#include "engine/export_guard.h"
#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/fill.h"
#include "engine/render/shapes.h"
#include "model/records.h"

namespace rpt::engine::render {

using namespace rpt::model;

namespace {

constexpr int kStockBlackBrush = 4;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr int kHandleHalf = 3;  // a handle covers 6 x 6 pixels around its point

// Out-of-range values stick at the nearest 32-bit limit instead of wrapping, so an oversized
// coordinate lands far off on the side it was heading for rather than on the opposite one.
i32 clampI32(std::int64_t v) {
    return static_cast<i32>(std::clamp<std::int64_t>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}
// The sum is formed in 64 bits and then clamped, so x + width cannot overflow: 2147483647 + 10
// stays 2147483647.
i32 add(i32 a, i32 b) { return clampI32(std::int64_t{a} + b); }

// Each corner of a shape is mapped on its own, and pixel sizes come from the difference of mapped
// points. Two shapes that share a coordinate therefore share the same pixel.
Point mapped(const EngineContext& ctx, i32 x, i32 y) { return {pixelX(ctx, x), pixelY(ctx, y)}; }

// A rubber band's device state and cosmetic pen on the main DC.
class BandPen {
public:
    // Members are initialised in the order they are declared, so dc_ has to stay declared before
    // pen_: the initialiser of pen_ already passes dc_ to prepare().
    BandPen(EngineContext& ctx, const BandStyle& st)
        : dc_(ctx.targetDc), pen_(prepare(dc_, st), st.style, st.width, static_cast<ColorRef>(st.color)) {}
    // Callers test this before drawing and return kPenFailed when it is false. The background
    // mode, background colour and ROP2 have already been set on the DC by then.
    bool made() const { return pen_.made(); }
    Handle dc() const { return dc_; }

private:
    // Returns the DC it was given so that the call fits inside the initialiser of pen_, which puts
    // the three mode changes before the pen is made.
    static Handle prepare(Handle dc, const BandStyle& st) {
        Surface& s = surface();
        s.setBkMode(dc, st.backMode);
        s.setBkColor(dc, static_cast<ColorRef>(st.backColor));
        s.setROP2(dc, st.rop2);
        return dc;
    }
    Handle dc_;
    SelectedPen pen_;
};

constexpr int kPenFailed = 1;
// The GDI null pen style: an outline drawn with it leaves no pixels, which is how DrawFillBox gets
// a box without a border.
constexpr int kPenNullStyle = 5;

// --- Selection handles ------------------------------------------------------------------------

void invertHandle(Handle dc, Point p) {
    // The right and bottom edges are exclusive, so a point at x = 100 covers columns 97 to 102.
    // Inverting the same rectangle a second time restores the pixels, which is how a repeated draw
    // takes the handles away again.
    surface().invertRect(dc, {p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf, p.y + kHandleHalf});
}

// Handles at the corners of (x, y, w, h): the first corner always, the opposite one when it is
// another pixel, the two others when the box has width and height and `fourCorners` asks.
void cornerHandles(const EngineContext& ctx, i32 x, i32 y, i32 w, i32 h, bool fourCorners) {
    const Handle dc = ctx.targetDc;
    const Point a = mapped(ctx, x, y), b = mapped(ctx, add(x, w), add(y, h));
    invertHandle(dc, a);
    // The comparison is made in pixels, not in record units: two different corners can map to one
    // pixel at a low resolution, and a second inversion there would wipe out the first handle.
    if (b.x != a.x || b.y != a.y) invertHandle(dc, b);
    // Both differences are needed. If a.x equals b.x, the point (b.x, a.y) is the first corner
    // again and inverting it would erase that handle.
    if (fourCorners && a.x != b.x && a.y != b.y) {
        invertHandle(dc, {b.x, a.y});
        invertHandle(dc, {a.x, b.y});
    }
}

template <typename T>
T at(const u8* r, std::size_t offset) {
    return loadLE<T>(r + offset);
}

// Vertex handles of a polygon: point 0 from the record, point i offset from it in the record
// i / 7 further on. A chain that runs past the array shows none.
void vertexHandles(const EngineContext& ctx, const PageData& page, i32 index, Handle brush) {
    // The loop below steps from record to record with no bounds test of its own, so it depends on
    // this lookup having accepted the chain.
    const u8* rec = chainAt(page, kKindPolygon2, index);
    if (!rec) return;
    const i32 count = at<i32>(rec, offsetof(Polygon2Record, pointCount));
    const i32 x0 = at<i32>(rec, offsetof(Polygon2Record, px)), y0 = at<i32>(rec, offsetof(Polygon2Record, py));
    for (i32 i = 0; i < count; ++i) {
        // Seven points fit in a record, so point 9 is in the record 9 / 7 = 1 further on, at slot
        // 9 % 7 = 2, which is 8 bytes past the start of px or py.
        const u8* r = rec + static_cast<std::size_t>(i / kPolygonPointsPerRecord) * sizeof(Polygon2Record);
        const std::size_t slot = static_cast<std::size_t>(i % kPolygonPointsPerRecord) * sizeof(i32);
        // Only point 0 is absolute. The first slot of each later record (point 7, 14 and so on) is
        // an offset from point 0 like the rest.
        const i32 x = i == 0 ? x0 : add(x0, at<i32>(r, offsetof(Polygon2Record, px) + slot));
        const i32 y = i == 0 ? y0 : add(y0, at<i32>(r, offsetof(Polygon2Record, py) + slot));
        const Point p = mapped(ctx, x, y);
        // Vertices are filled, not inverted, so overlapping vertices stay visible and drawing the
        // same handles again does not remove them.
        surface().fillRect(ctx.targetDc, {p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf, p.y + kHandleHalf},
                           brush);
    }
}

// Where a kind keeps its box: offsets of x, y, w, h.
struct BoxFields {
    std::size_t x, y, w, h;
};
constexpr BoxFields kGroupBox{offsetof(GroupRecord, x), offsetof(GroupRecord, y), offsetof(GroupRecord, width),
                              offsetof(GroupRecord, height)};
constexpr BoxFields kGridBox{offsetof(GridRecord, x), offsetof(GridRecord, y), offsetof(GridRecord, width),
                             offsetof(GridRecord, height)};
constexpr BoxFields kBigBox{offsetof(BigRecord, x), offsetof(BigRecord, y), offsetof(BigRecord, width),
                            offsetof(BigRecord, height)};
// A line has no width and height. Its dx and dy take their place, so the corner opposite (x, y) is
// the line's other end.
constexpr BoxFields kLineBox{offsetof(Line2Record, x), offsetof(Line2Record, y), offsetof(Line2Record, dx),
                             offsetof(Line2Record, dy)};
constexpr BoxFields kBoxBox{offsetof(Box2Record, x), offsetof(Box2Record, y), offsetof(Box2Record, width),
                            offsetof(Box2Record, height)};
constexpr BoxFields kCircleBox{offsetof(Circle2Record, x), offsetof(Circle2Record, y), offsetof(Circle2Record, width),
                               offsetof(Circle2Record, height)};
constexpr BoxFields kArcBox{offsetof(Arc2Record, x), offsetof(Arc2Record, y), offsetof(Arc2Record, width),
                            offsetof(Arc2Record, height)};
constexpr BoxFields kTextBox{offsetof(Text2Record, x), offsetof(Text2Record, y), offsetof(Text2Record, width),
                             offsetof(Text2Record, height)};

// Gives null for kinds without a box here, and objectHandles then draws nothing. Data2 records are
// read with the offsets of Text2Record, so these four fields must sit at the same place in both.
const BoxFields* boxFieldsOf(int kind) {
    switch (kind) {
        case kKindGroup: return &kGroupBox;
        case kKindGrid: return &kGridBox;
        case kKindBig: return &kBigBox;
        case kKindLine2: return &kLineBox;
        case kKindBox2: return &kBoxBox;
        case kKindCircle2: return &kCircleBox;
        case kKindArc2: return &kArcBox;
        case kKindText2:
        case kKindData2: return &kTextBox;
        default: return nullptr;
    }
}

void objectHandles(const EngineContext& ctx, const PageData& page, int kind, i32 index, Handle black) {
    const u8* rec = recordAt(page, kind, index);
    // The selected flag is read through RecordHead before the kind matters, so each kind handled
    // here must begin with that head. Only the exact value 1 counts as selected.
    if (!rec || at<i16>(rec, offsetof(RecordHead, selected)) != 1) return;
    // Polygons have to leave here, because boxFieldsOf has no entry for them.
    if (kind == kKindPolygon2) {
        vertexHandles(ctx, page, index, black);
        return;
    }
    const BoxFields* f = boxFieldsOf(kind);
    if (!f) return;
    const i32 x = at<i32>(rec, f->x), y = at<i32>(rec, f->y), w = at<i32>(rec, f->w), h = at<i32>(rec, f->h);
    // A line gets handles at its two ends only; the other two corners of its box are not on the
    // line.
    cornerHandles(ctx, x, y, w, h, kind != kKindLine2);
    if (kind != kKindArc2) return;
    // The arc's start and end points, relative to its box.
    const i32 sx = add(x, at<i32>(rec, offsetof(Arc2Record, startX))), sy = add(y, at<i32>(rec, offsetof(Arc2Record, startY)));
    const i32 ex = add(x, at<i32>(rec, offsetof(Arc2Record, endX))), ey = add(y, at<i32>(rec, offsetof(Arc2Record, endY)));
    // The end point is passed as a signed distance from the start: with sx = 100 and ex = 40 the
    // width is -60, and adding it gives 40 again. Start and end on the same pixel get a single
    // handle.
    cornerHandles(ctx, sx, sy, ex - sx, ey - sy, false);
}

}  // namespace

int PutClipInfo(EngineContext& ctx, i32 x, i32 y, i32 width, i32 height) {
    // The clip is kept in the caller's units and stored before the width is tested, so the context
    // also remembers the values of a call that removes the clip.
    ctx.clip = {x, y, width, height};
    // Only the width decides this; a height of zero or less still goes on to select a rectangle.
    if (width <= 0) {
        surface().selectClipRect(ctx.targetDc, nullptr);
        return 0;
    }
    // The far edges are mapped from the sums x + width and y + height, so they round in the same
    // way as a shape that ends at that coordinate.
    const Rect r{pixelX(ctx, x), pixelY(ctx, y), pixelX(ctx, add(x, width)), pixelY(ctx, add(y, height))};
    surface().selectClipRect(ctx.targetDc, &r);
    return 0;
}

int ClearPicture(EngineContext& ctx) {
    const Handle dc = ctx.targetDc;
    // A context without a target DC is not an error: there is nothing to clear and the result is
    // still 0.
    if (!dc) return 0;
    Surface& s = surface();
    s.setBkMode(dc, kOpaque);
    // White uses a stock brush, which belongs to the system. Any other colour needs a brush of its
    // own, and the same flag decides at the end whether to delete it.
    const bool white = static_cast<ColorRef>(ctx.backgroundColor) == kWhite;
    const Handle brush = white ? s.getStockObject(kWhiteBrush) : s.createSolidBrush(static_cast<ColorRef>(ctx.backgroundColor));
    // Converts 1/1440 inch to pixels, multiplying in 64 bits before dividing. The extra 1 makes up
    // for fillRect leaving out its right edge: 12240 at 96 dpi gives 816, and 817 also covers
    // column 816.
    const i32 right = clampI32(std::int64_t{ctx.pictureWidth} * ctx.dpi / 1440 + 1);
    const i32 bottom = clampI32(std::int64_t{ctx.pictureHeight} * ctx.dpi / 1440 + 1);
    s.fillRect(dc, {0, 0, right, bottom}, brush);
    if (!white && brush) s.deleteObject(brush);
    return 0;
}

int DrawSingleLine(EngineContext& ctx, i32 x1, i32 y1, i32 x2, i32 y2, const BandStyle& st) {
    BandPen pen(ctx, st);
    if (!pen.made()) return kPenFailed;
    Surface& s = surface();
    const Point a = mapped(ctx, x1, y1), b = mapped(ctx, x2, y2);
    s.moveTo(pen.dc(), a.x, a.y);
    s.lineTo(pen.dc(), b.x, b.y);
    // It also makes a line of zero length visible as one pixel, since the lineTo before it then
    // draws nothing.
    s.lineTo(pen.dc(), b.x + 1, b.y);  // a line leaves out its last pixel: this one sets it
    return 0;
}

int DrawSingleBox(EngineContext& ctx, i32 x1, i32 y1, i32 x2, i32 y2, const BandStyle& st) {
    BandPen pen(ctx, st);
    if (!pen.made()) return kPenFailed;
    Surface& s = surface();
    const Point a = mapped(ctx, x1, y1), b = mapped(ctx, x2, y2);
    // Each side leaves out its last pixel and the next side begins on it, so a thin pen sets every
    // corner once. With an inverting ROP2 a corner drawn twice would vanish.
    s.moveTo(pen.dc(), a.x, a.y);
    s.lineTo(pen.dc(), b.x, a.y);
    s.lineTo(pen.dc(), b.x, b.y);
    s.lineTo(pen.dc(), a.x, b.y);
    s.lineTo(pen.dc(), a.x, a.y);
    return 0;
}

int DrawSingleCircle(EngineContext& ctx, i32 x1, i32 y1, i32 x2, i32 y2, const BandStyle& st) {
    BandPen pen(ctx, st);
    if (!pen.made()) return kPenFailed;
    Surface& s = surface();
    // An ellipse is filled with whatever brush the DC holds, so one made for kFillNone is selected
    // for the call. If it cannot be made, the ellipse is drawn with the current brush.
    const Handle brush = CreateFillBrush(ctx, pen.dc(), kFillNone, static_cast<ColorRef>(st.color),
                                         static_cast<ColorRef>(st.backColor));
    const Handle previous = brush ? s.selectObject(pen.dc(), brush) : 0;
    const Point a = mapped(ctx, x1, y1), b = mapped(ctx, x2, y2);
    // The bounding box of an ellipse excludes its right and bottom edges; adding 1 lets the curve
    // reach the pixels of the second corner.
    s.ellipse(pen.dc(), a.x, a.y, b.x + 1, b.y + 1);
    // The earlier brush goes back first, because a GDI object should not be deleted while it is
    // selected in a DC.
    if (previous) s.selectObject(pen.dc(), previous);
    if (brush) s.deleteObject(brush);
    return 0;
}

int DrawSingleArc(EngineContext& ctx, i32 x1, i32 y1, i32 x2, i32 y2, i32 sx, i32 sy, i32 ex, i32 ey,
                  const BandStyle& st) {
    BandPen pen(ctx, st);
    if (!pen.made()) return kPenFailed;
    const Point a = mapped(ctx, x1, y1), b = mapped(ctx, x2, y2);
    // GDI uses these two points as directions from the centre of the ellipse, so they need not lie
    // on the curve itself.
    const Point start = mapped(ctx, sx, sy), end = mapped(ctx, ex, ey);
    surface().arc(pen.dc(), Surface::ArcShape::Arc, a.x, a.y, b.x, b.y, start.x, start.y, end.x, end.y);
    return 0;
}

int DrawSinglePolygon(EngineContext& ctx, const BandStyle& st) {
    BandPen pen(ctx, st);
    if (!pen.made()) return kPenFailed;
    const PolygonWorkBuffer& buf = ctx.polygon;
    // The smallest of the three counts wins and a negative pointCount becomes 0: a pointCount of 5
    // with 4 xs and 6 ys draws 4 points.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(buf.pointCount, 0)), buf.xs.size(), buf.ys.size()});
    if (n == 0) return 0;
    const bool closed = buf.closed == 1;
    Surface& s = surface();
    try {
        std::vector<TwipPoint> points(n);
        // Offset and point are added in 64 bits, and clamping waits until toDevice, so the
        // smoothing gets the exact sums.
        for (std::size_t i = 0; i < n; ++i)
            points[i] = {std::int64_t{buf.offsetX} + buf.xs[i], std::int64_t{buf.offsetY} + buf.ys[i]};
        auto toDevice = [&](const TwipPoint& t) { return mapped(ctx, clampI32(t.x), clampI32(t.y)); };
        // Three points or fewer are joined by straight lines whatever lineKind says.
        if (buf.lineKind == 1 || n <= 3) {
            std::vector<Point> device(n);
            std::transform(points.begin(), points.end(), device.begin(), toDevice);
            s.poly(pen.dc(), closed ? Surface::PolyShape::Polygon : Surface::PolyShape::Polyline, device);
            return 0;
        }
        const std::vector<Point> curve = smoothPathPoints(points, closed, toDevice);
        // PolyBezier only draws an outline. To fill a closed curve it is recorded as a path
        // between Begin and End, then stroked and filled with the brush the DC holds.
        if (closed) {
            s.path(pen.dc(), Surface::PathCall::Begin);
            s.poly(pen.dc(), Surface::PolyShape::PolyBezier, curve);
            s.path(pen.dc(), Surface::PathCall::End);
            s.path(pen.dc(), Surface::PathCall::StrokeAndFill);
        } else {
            s.poly(pen.dc(), Surface::PolyShape::PolyBezier, curve);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory for the point lists has its own result, distinct from kPenFailed.
        // The destructor of pen still runs on this way out.
        return -2;
    }
    return 0;
}

int ObjectsDrawSelectBox(EngineContext& ctx) {
    const PageSlot* slot = currentSlot(ctx);
    if (!slot) return -1;
    const PageData& page = slot->page;
    const i32 entries = entriesInUse(*slot);
    // A sequence that claims entries but has no records behind it is reported as -1, unlike an
    // empty one, which draws nothing and returns 0.
    if (slot->seqLength > 0 && page.records[kKindSeq].empty()) return -1;
    const Handle black = surface().getStockObject(kStockBlackBrush);
    for (i32 i = 0; i < entries; ++i) {
        const SeqEntry* e = entryAt(page, i);
        // The first missing or invalid entry ends the walk; it is not skipped, so entries after it
        // get no handles.
        if (!e || loadLE<i16>(reinterpret_cast<const u8*>(e) + offsetof(SeqEntry, valid)) != 1) break;
        const int kind = loadLE<i16>(reinterpret_cast<const u8*>(e) + offsetof(SeqEntry, kind));
        const i32 index = loadLE<i32>(reinterpret_cast<const u8*>(e) + offsetof(SeqEntry, index));
        objectHandles(ctx, page, kind, index, black);
    }
    return 0;
}

int DrawFillBox(EngineContext& ctx, Handle dc, i32 x, i32 y, i32 w, i32 h, i32 lwidth, i32 backMode, i32 fill,
                i32 radius, i32 cornerBits, ColorRef fore, ColorRef back) {
    // Without colour the box becomes black on white. This comes first because the background
    // colour, pen and brush below all use the replaced values.
    if (ctx.header.colorFlag == 0) fore = 0, back = kWhite;
    g_intfunSetROP2(ctx, dc, kR2CopyPen);
    g_intfunSetBkMode(ctx, dc, backMode);
    g_intfunSetBkColor(ctx, dc, back);
    Surface& s = surface();
    // The sign of lwidth picks the pen: -2 gives pen style 2 with width 0, a positive value a
    // solid pen of the width GetLineWidth returns, and 0 the null pen. Negating in 64 bits lets
    // the lowest 32-bit value clamp instead of overflowing.
    const Handle pen = lwidth < 0   ? s.createPen(clampI32(-std::int64_t{lwidth}), 0, fore)
                       : lwidth > 0 ? s.createPen(0, GetLineWidth(ctx, lwidth), fore)
                                    : s.createPen(kPenNullStyle, 0, fore);
    if (!pen) return kPenFailed;
    // Each selection hands back two earlier objects, and pen and brush keep separate pairs so that
    // each can be restored on its own.
    Handle oldPen1 = 0, oldPen2 = 0, oldBrush1 = 0, oldBrush2 = 0;
    g_intfunSelectObjectSave(ctx, dc, pen, &oldPen1, &oldPen2);
    const Handle brush = CreateFillBrush(ctx, dc, fill, fore, back);
    // A missing brush does not stop the box: it is drawn with the brush already selected, and the
    // matching restore below is skipped.
    if (brush) g_intfunSelectObjectSave(ctx, dc, brush, &oldBrush1, &oldBrush2);
    auto px = [&](std::int64_t v) { return clampI32(v * ctx.dpi / 1440); };
    // The far edges are summed before scaling, so boxes that touch in record units get the same
    // edge pixel. At 96 dpi, x = 1440 and w = 1440 give left 96 and right 192.
    const int left = px(x), top = px(y), right = px(std::int64_t{x} + w), bottom = px(std::int64_t{y} + h);
    if (radius != 0) {
        // The radius is limited to the shorter side while all three are still in record units: a
        // 600 by 300 box with radius 400 uses 300.
        const i32 r = std::min({w, h, radius});
        DrawRoundedBoxPath(ctx, dc, left, top, right, bottom, mm2px(r, ctx.dpi), cornerBits);
    } else {
        // Rectangle leaves out its right and bottom edges, hence the added 1 on both.
        g_intfunRectangle(ctx, dc, left, top, right + 1, bottom + 1);
    }
    g_intfunRestoreObjectDelete(ctx, dc, oldPen1, oldPen2);
    if (brush) g_intfunRestoreObjectDelete(ctx, dc, oldBrush1, oldBrush2);
    return 0;
}

}  // namespace rpt::engine::render

using namespace rpt::engine;
using render::BandStyle;

RPT_EXPORT std::int32_t zevPutClipInfo(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height) {
    return withContextForDrawing(handle, [&](EngineContext& ctx) { return render::PutClipInfo(ctx, x, y, width, height); });
}

RPT_EXPORT std::int32_t zevClearPicture(std::int32_t handle) {
    return withContextForDrawing(handle, [](EngineContext& ctx) { return render::ClearPicture(ctx); });
}

RPT_EXPORT std::int32_t zevDrawSingleLine(std::int32_t handle, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                          std::int32_t y2, std::int32_t penWidth, std::int32_t penStyle,
                                          std::int32_t backMode, std::int32_t rop2, std::int32_t penColor,
                                          std::int32_t backColor) {
    // The braces fill BandStyle by position, so this order must follow its declaration; a swap of
    // two values would still compile, as all six are 32-bit integers.
    const BandStyle st{penWidth, penStyle, backMode, rop2, penColor, backColor};
    return withContextForDrawing(handle, [&](EngineContext& ctx) { return render::DrawSingleLine(ctx, x1, y1, x2, y2, st); });
}

RPT_EXPORT std::int32_t zevDrawSingleBox(std::int32_t handle, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                         std::int32_t y2, std::int32_t penWidth, std::int32_t penStyle,
                                         std::int32_t backMode, std::int32_t rop2, std::int32_t penColor,
                                         std::int32_t backColor) {
    const BandStyle st{penWidth, penStyle, backMode, rop2, penColor, backColor};
    return withContextForDrawing(handle, [&](EngineContext& ctx) { return render::DrawSingleBox(ctx, x1, y1, x2, y2, st); });
}

RPT_EXPORT std::int32_t zevDrawSingleCircle(std::int32_t handle, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                            std::int32_t y2, std::int32_t penWidth, std::int32_t penStyle,
                                            std::int32_t backMode, std::int32_t rop2, std::int32_t penColor,
                                            std::int32_t backColor) {
    const BandStyle st{penWidth, penStyle, backMode, rop2, penColor, backColor};
    return withContextForDrawing(handle, [&](EngineContext& ctx) { return render::DrawSingleCircle(ctx, x1, y1, x2, y2, st); });
}

RPT_EXPORT std::int32_t zevDrawSingleArc(std::int32_t handle, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                         std::int32_t y2, std::int32_t startX, std::int32_t startY, std::int32_t endX,
                                         std::int32_t endY, std::int32_t penWidth, std::int32_t penStyle,
                                         std::int32_t backMode, std::int32_t rop2, std::int32_t penColor,
                                         std::int32_t backColor) {
    const BandStyle st{penWidth, penStyle, backMode, rop2, penColor, backColor};
    return withContextForDrawing(handle, [&](EngineContext& ctx) {
        return render::DrawSingleArc(ctx, x1, y1, x2, y2, startX, startY, endX, endY, st);
    });
}

RPT_EXPORT std::int32_t zevDrawSinglePolygon(std::int32_t handle, std::int32_t penWidth, std::int32_t penStyle,
                                             std::int32_t backMode, std::int32_t rop2, std::int32_t penColor,
                                             std::int32_t backColor) {
    // Only the style is passed in. The points come from the polygon buffer of the context, which
    // has to be filled for the same handle before this call.
    const BandStyle st{penWidth, penStyle, backMode, rop2, penColor, backColor};
    return withContextForDrawing(handle, [&](EngineContext& ctx) { return render::DrawSinglePolygon(ctx, st); });
}

RPT_EXPORT std::int32_t zevObjectsDrawSelectBox(std::int32_t handle) {
    return withContextForDrawing(handle, [](EngineContext& ctx) { return render::ObjectsDrawSelectBox(ctx); });
}

RPT_EXPORT std::int32_t zevDrawFillBox(std::int32_t handle, std::int32_t dc, std::int32_t x, std::int32_t y,
                                       std::int32_t w, std::int32_t h, std::int32_t lwidth, std::int32_t backMode,
                                       std::int32_t fill, std::int32_t radius, std::int32_t cornerBits,
                                       std::int32_t foreColor, std::int32_t backColor) {
    // The DC is a separate argument here, whereas the other drawing exports use the target DC of
    // the context. The signed colours are cast to ColorRef on the way in.
    return withContextForDrawing(handle, [&](EngineContext& ctx) {
        return render::DrawFillBox(ctx, dc, x, y, w, h, lwidth, backMode, fill, radius, cornerBits,
                                   static_cast<render::ColorRef>(foreColor), static_cast<render::ColorRef>(backColor));
    });
}
