// The drawers of first-generation lines, boxes, circles, arcs and polygons: no effects, no
// arrowheads; a pen from the record's lwidth, a fill brush from its fill code, the shape, and the
// draw attribute cache kept so that the next object makes only what changed.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

#include "base/bytes.h"
#include "engine/page_reader.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/fill.h"
#include "engine/render/page_walk.h"
#include "engine/render/shapes.h"
#include "model/records.h"

namespace rpt::engine::render {

using namespace rpt::model;

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr int kPenSolid = 0, kPenNull = 5;
// Pen styles an lwidth below 0 may name: dash, dot, dash-dot, dash-dot-dot.
constexpr int kFirstStyle = 1, kLastStyle = 4;

// The member pointer is never followed: it only lets T be deduced from the field's declared type,
// while the offset says where the bytes lie. Fields are thus loaded one by one from the raw record
// bytes, and no Record object has to exist at that address.
template <typename Record, typename T>
T get(const u8* rec, T Record::*, std::size_t offset) {
    return loadLE<T>(rec + offset);
}
// Needs a local named `rec` at the place of use. The width of the load follows the field's
// declaration, so changing a field's type in the record changes what is read here too.
#define RPT_GET(Record, name) get(rec, &Record::name, offsetof(Record, name))

// On these two outputs setUp() sets the background mode, background colour and brush for every
// shape without trusting the cached values.
bool paged(const EngineContext& ctx) {
    return ctx.outputKind == kOutputPrinter || ctx.outputKind == kOutputPageBitmap;
}

// The values every first-generation shape reads from its record.
struct Plain {
    // The record kind decides the pen for an lwidth of 0 and whether a brush is chosen at all.
    int kind = 0;
    i32 lwidth = 0;
    i32 backMode = 0;
    i32 fill = 0;
    ColorRef line = 0, back = 0;  // as drawn (the colour rule applied)
};

// Unless the colour flag is 1, the record's colours are dropped: a red line on a yellow ground
// becomes black (0) on white. The fill code is passed on unchanged, so a hatch stays a hatch, only
// in black and white.
Plain plainOf(const EngineContext& ctx, int kind, i32 lwidth, i32 backMode, i32 fill, i32 line, i32 back) {
    const bool colour = ctx.header.colorFlag == 1;
    Plain p;
    p.kind = kind, p.lwidth = lwidth, p.backMode = backMode, p.fill = fill;
    p.line = colour ? static_cast<ColorRef>(line) : 0;
    p.back = colour ? static_cast<ColorRef>(back) : kWhite;
    return p;
}

// The pen rule: a negative lwidth names a style drawn with the thinnest pen (a style outside the
// four line styles draws solid); 0 is no outline, except on a line, where it is the width 1.
struct PenSpec {
    int style = kPenSolid;
    i32 width = 0;
};
// For example, an lwidth of -2 gives style 2 with width 0, and -7 gives a solid pen with width 0,
// since 7 lies outside the range 1 to 4.
PenSpec penSpec(const EngineContext& ctx, const Plain& p) {
    if (p.lwidth < 0) {
        // Widened before the sign is turned, because the smallest 32-bit value has no positive
        // counterpart in 32 bits.
        const std::int64_t style = -std::int64_t{p.lwidth};
        return {style >= kFirstStyle && style <= kLastStyle ? static_cast<int>(style) : kPenSolid, 0};
    }
    if (p.lwidth == 0) return p.kind == kKindLine ? PenSpec{kPenSolid, GetLineWidth(ctx, 1)} : PenSpec{kPenNull, 0};
    return {kPenSolid, std::max<i32>(0, GetLineWidth(ctx, p.lwidth))};
}

// Direct-draw flag, background mode and colour, pen and (for closed kinds) brush; false when the
// pen cannot be made.
bool setUp(EngineContext& ctx, const Plain& p, int closed) {
    SetDirectDrawFlag(ctx, p.kind, p.kind == kKindLine ? 0 : p.fill, closed, nullptr);
    const Handle main = ctx.targetDc;
    DrawAttrCache& a = ctx.attrs;
    const bool everyTime = paged(ctx);
    if (everyTime || p.backMode != a.bkMode) g_intfunSetBkMode(ctx, main, p.backMode);
    if (everyTime || p.kind == kKindLine || static_cast<i32>(p.back) != a.bkColor) g_intfunSetBkColor(ctx, main, p.back);
    // Here only the printer forces a new pen; on a page bitmap an equal lwidth and colour keep the
    // selected one. The raw lwidth is compared, not the pixel width penSpec() derives from it.
    if (ctx.outputKind == kOutputPrinter || p.lwidth != a.penWidth || static_cast<i32>(p.line) != a.penColor) {
        const PenSpec spec = penSpec(ctx, p);
        const Handle pen = surface().createPen(spec.style, spec.width, p.line);
        if (!pen) return false;
        g_intfunSelectObjectDelete(ctx, main, pen);
    }
    // A line has no inside, so it is finished once its pen is selected.
    if (p.kind == kKindLine) return true;
    // The brush is built from the fill code, the line colour and the back colour, so a change in
    // one of them calls for a new one.
    if (everyTime || p.fill != a.brushStyle || static_cast<i32>(p.back) != a.bkColor ||
        static_cast<i32>(p.line) != a.brushColor || static_cast<i32>(p.line) != a.textColor) {
        const Handle brush = CreateFillBrush(ctx, main, p.fill, p.line, p.back);
        // Unlike a missing pen, a missing brush is no error: the selected brush stays and the
        // shape is still drawn.
        if (brush) g_intfunSelectObjectDelete(ctx, main, brush);
    }
    return true;
}

// Called after the shape has been drawn, so that the cache describes what setUp() last asked for.
// An attribute newly compared in setUp() has to be stored here as well, or the comparison would
// work on a stale value.
void remember(EngineContext& ctx, const Plain& p) {
    DrawAttrCache& a = ctx.attrs;
    a.penColor = a.brushColor = a.textColor = static_cast<i32>(p.line);
    a.bkColor = static_cast<i32>(p.back);
    a.penWidth = p.lwidth;
    a.bkMode = p.backMode;
    if (p.kind == kKindLine) return;
    a.brushStyle = p.fill;
    // With the white fill the stored text colour is white instead of the line colour. The
    // comparison in setUp() then fails for a following closed shape whose line is not white, and
    // that shape gets a new brush.
    if (p.fill == kFillWhite) a.textColor = static_cast<i32>(kWhite);
}

// The outline of a box with rounded corners, running down the left side first; r in pixels.
void roundedBox(EngineContext& ctx, Handle dc, const DeviceBox& d, int corners, int r) {
    const int l = d.left, t = d.top, rt = d.right, b = d.bottom, h = r / 2;
    g_intfunBeginPath(ctx, dc);
    // The start must be the point where the last corner call ends: below the arc when the top left
    // corner is round, otherwise the corner itself.
    g_intfunMoveToEx(ctx, dc, l, (corners & 1) ? t + r : t);
    // Each call also draws the straight edge leading to its corner, so all four are needed, and in
    // this order, even when only one corner is round.
    auto corner = [&](int bit, Point before, Point c1, Point c2, Point after, Point square) {
        if (!(corners & bit)) {
            g_intfunLineTo(ctx, dc, square.x, square.y);
            return;
        }
        g_intfunLineTo(ctx, dc, before.x, before.y);
        // Three points are enough, because PolyBezierTo takes the current position, here `before`,
        // as the start of the curve.
        const Point bezier[3] = {c1, c2, after};
        g_intfunPolyBezierTo(ctx, dc, bezier);
    };
    // The control points lie half a radius from the corner. With l = 10, b = 100 and r = 20 the
    // edge stops at (10, 80), and the curve runs by (10, 90) and (20, 100) to (30, 100).
    corner(4, {l, b - r}, {l, b - h}, {l + h, b}, {l + r, b}, {l, b});
    corner(8, {rt - r, b}, {rt - h, b}, {rt, b - h}, {rt, b - r}, {rt, b});
    corner(2, {rt, t + r}, {rt, t + h}, {rt - h, t}, {rt - r, t}, {rt, t});
    corner(1, {l + r, t}, {l + h, t}, {l, t + h}, {l, t + r}, {l, t});
    g_intfunEndPath(ctx, dc);
    g_intfunStrokeAndFillPath(ctx, dc);
}

// The points of a first-generation polygon in twips, -1 when its count is below 1 or runs past
// the records that follow it in the array.
int polygonPoints(const PageData& page, i32 index, std::vector<TwipPoint>& pts) {
    const u8* rec = recordAt(page, kKindPolygon, index);
    const i32 count = RPT_GET(PolygonRecord, pointCount);
    if (count < 1) return -1;
    // Rounds up to whole records: if a record held 4 points, 9 points would take (9 + 3) / 4 = 3
    // records. The sum is made in 64 bits so that a huge count cannot overflow.
    const std::int64_t records = (std::int64_t{count} + kPolygonPointsPerRecord - 1) / kPolygonPointsPerRecord;
    // Has to come before the resize and the loop, which rely on the count: it bounds both the
    // memory asked for and the records read.
    if (index + records > recordCount(page, kKindPolygon)) return -1;
    pts.resize(static_cast<std::size_t>(count));
    const std::int64_t x0 = loadLE<i32>(rec + offsetof(PolygonRecord, px));
    const std::int64_t y0 = loadLE<i32>(rec + offsetof(PolygonRecord, py));
    for (i32 i = 0; i < count; ++i) {
        // Point i lies i / kPolygonPointsPerRecord records after the first one, in the slot given
        // by the remainder. The origin is still taken from the first record when later ones are
        // read.
        const u8* r = rec + static_cast<std::size_t>(i / kPolygonPointsPerRecord) * sizeof(PolygonRecord);
        const std::size_t slot = static_cast<std::size_t>(i % kPolygonPointsPerRecord) * sizeof(i32);
        pts[static_cast<std::size_t>(i)] =
            i == 0 ? TwipPoint{x0, y0}
                   : TwipPoint{clampedSum(x0, loadLE<i32>(r + offsetof(PolygonRecord, px) + slot)),
                               clampedSum(y0, loadLE<i32>(r + offsetof(PolygonRecord, py) + slot))};
    }
    return 0;
}

// Gives 0 when the polygon is drawn, absent or culled, and -1 when its points are unusable or the
// pen cannot be made. Running out of memory leaves as an exception, which DrawPolygon() turns into
// a code.
int drawPolygon(EngineContext& ctx, i32 index) {
    const PageData* page = currentPageData(ctx);
    const u8* rec = page ? recordAt(*page, kKindPolygon, index) : nullptr;
    if (!rec) return 0;
    const i32 x = RPT_GET(PolygonRecord, x), y = RPT_GET(PolygonRecord, y);
    const i32 w = RPT_GET(PolygonRecord, width), h = RPT_GET(PolygonRecord, height);
    if (culled(ctx, x, y, w, h)) return 0;
    std::vector<TwipPoint> pts;
    // Read before setUp(), so a polygon with a bad count changes nothing in the device context.
    if (polygonPoints(*page, index, pts) != 0) return -1;
    const bool closed = RPT_GET(PolygonRecord, closed) == 1;
    const Plain p = plainOf(ctx, kKindPolygon, RPT_GET(PolygonRecord, lineWidth), RPT_GET(PolygonRecord, backMode),
                            RPT_GET(PolygonRecord, fill), RPT_GET(PolygonRecord, foreColor),
                            RPT_GET(PolygonRecord, backColor));
    if (!setUp(ctx, p, closed ? 1 : 0)) return -1;
    const Handle main = ctx.targetDc;
    auto toDevice = [&](const TwipPoint& t) { return Point{pixelX(ctx, clampedSum(0, t.x)), pixelY(ctx, clampedSum(0, t.y))}; };
    // With three points or fewer the outline stays straight, even when the record asks for a
    // curve.
    if (RPT_GET(PolygonRecord, lineKind) == 1 || pts.size() <= 3) {
        std::vector<Point> dev(pts.size());
        std::transform(pts.begin(), pts.end(), dev.begin(), toDevice);
        if (closed) g_intfunPolygon(ctx, main, dev);
        else g_intfunPolyline(ctx, main, dev);
    } else {
        const std::vector<Point> curve = smoothPathPoints(pts, closed, toDevice);
        // PolyBezier only strokes. A closed curve therefore goes through a path, which can be
        // filled and outlined together.
        if (closed) {
            g_intfunBeginPath(ctx, main);
            g_intfunPolyBezier(ctx, main, curve);
            g_intfunEndPath(ctx, main);
            g_intfunStrokeAndFillPath(ctx, main);
        } else {
            g_intfunPolyBezier(ctx, main, curve);
        }
    }
    FlushDirtyRect(ctx);
    remember(ctx, p);
    return 0;
}

}  // namespace

// The record holds a start and an extent, not two end points; a negative extent runs left or up.
// Returns -1 only when the pen cannot be made; a missing or culled line counts as success.
int DrawLine(EngineContext& ctx, i32 index) {
    const u8* rec = currentRecord(ctx, kKindLine, index);
    if (!rec) return 0;
    const i32 x = RPT_GET(LineRecord, x), y = RPT_GET(LineRecord, y);
    const i32 dx = RPT_GET(LineRecord, dx), dy = RPT_GET(LineRecord, dy);
    if (culled(ctx, x, y, dx, dy)) return 0;
    const Plain p = plainOf(ctx, kKindLine, RPT_GET(LineRecord, lineWidth), RPT_GET(LineRecord, backMode), 0,
                            RPT_GET(LineRecord, lineColor), RPT_GET(LineRecord, backColor));
    if (!setUp(ctx, p, 0)) return -1;
    const Handle main = ctx.targetDc;
    // The end is summed in twips and then converted, rather than adding a converted length, so
    // another shape starting at that same twip position lands on the same pixel.
    const int endX = pixelX(ctx, clampedSum(x, dx)), endY = pixelY(ctx, clampedSum(y, dy));
    g_intfunMoveToEx(ctx, main, pixelX(ctx, x), pixelY(ctx, y));
    g_intfunLineTo(ctx, main, endX, endY);
    // A line leaves its end pixel out; one more step to the right paints it.
    g_intfunLineTo(ctx, main, endX == std::numeric_limits<int>::max() ? endX : endX + 1, endY);
    FlushDirtyRect(ctx);
    remember(ctx, p);
    return 0;
}

// Rounding needs both a radius and at least one corner bit; with either at 0 the plain rectangle
// is drawn.
int DrawBox(EngineContext& ctx, i32 index) {
    const u8* rec = currentRecord(ctx, kKindBox, index);
    if (!rec) return 0;
    const i32 x = RPT_GET(BoxRecord, x), y = RPT_GET(BoxRecord, y);
    const i32 w = RPT_GET(BoxRecord, width), h = RPT_GET(BoxRecord, height);
    if (culled(ctx, x, y, w, h)) return 0;
    const Plain p = plainOf(ctx, kKindBox, RPT_GET(BoxRecord, lineWidth), RPT_GET(BoxRecord, backMode),
                            RPT_GET(BoxRecord, fill), RPT_GET(BoxRecord, foreColor), RPT_GET(BoxRecord, backColor));
    if (!setUp(ctx, p, 0)) return -1;
    const Handle main = ctx.targetDc;
    const DeviceBox d = deviceBox(ctx, x, y, w, h);
    const i32 radius = RPT_GET(BoxRecord, cornerRadius);
    const int corners = RPT_GET(BoxRecord, roundCorners);
    if (radius != 0 && corners != 0) {
        // The smallest of the radius (0.01 mm) and the sides (twips), compared as they stand.
        const i32 r = std::min({radius, w, h});
        // The zoom is a percentage: 20 pixels become 30 at 150. The product is made in 64 bits,
        // and the clamp below keeps the narrowing to int in range.
        const std::int64_t px = std::int64_t{mm2px(r, ctx.dpi)} * ctx.zoom / 100;
        roundedBox(ctx, main, d, corners, static_cast<int>(std::clamp<std::int64_t>(px, -(1 << 28), 1 << 28)));
    } else {
        // Rectangle leaves out its right and bottom edge coordinates, so one is added to each to
        // cover the box's last column and row. The path in roundedBox() runs through its
        // coordinates and needs no such step.
        g_intfunRectangle(ctx, main, d.left, d.top, clampedSum(d.right, 1), clampedSum(d.bottom, 1));
    }
    FlushDirtyRect(ctx);
    remember(ctx, p);
    return 0;
}

int DrawCircle(EngineContext& ctx, i32 index) {
    const u8* rec = currentRecord(ctx, kKindCircle, index);
    if (!rec) return 0;
    const i32 x = RPT_GET(CircleRecord, x), y = RPT_GET(CircleRecord, y);
    const i32 w = RPT_GET(CircleRecord, width), h = RPT_GET(CircleRecord, height);
    if (culled(ctx, x, y, w, h)) return 0;
    const Plain p = plainOf(ctx, kKindCircle, RPT_GET(CircleRecord, lineWidth), RPT_GET(CircleRecord, backMode),
                            RPT_GET(CircleRecord, fill), RPT_GET(CircleRecord, foreColor),
                            RPT_GET(CircleRecord, backColor));
    if (!setUp(ctx, p, 0)) return -1;
    // The ellipse is fitted into the device box as it stands, without the extra pixel DrawBox()
    // adds.
    const DeviceBox d = deviceBox(ctx, x, y, w, h);
    g_intfunEllipse(ctx, ctx.targetDc, d.left, d.top, d.right, d.bottom);
    FlushDirtyRect(ctx);
    remember(ctx, p);
    return 0;
}

int DrawArc(EngineContext& ctx, i32 index) {
    const u8* rec = currentRecord(ctx, kKindArc, index);
    if (!rec) return 0;
    const i32 x = RPT_GET(ArcRecord, x), y = RPT_GET(ArcRecord, y);
    const i32 w = RPT_GET(ArcRecord, width), h = RPT_GET(ArcRecord, height);
    if (culled(ctx, x, y, w, h)) return 0;
    const Plain p = plainOf(ctx, kKindArc, RPT_GET(ArcRecord, lineWidth), RPT_GET(ArcRecord, backMode),
                            RPT_GET(ArcRecord, fill), RPT_GET(ArcRecord, foreColor), RPT_GET(ArcRecord, backColor));
    if (!setUp(ctx, p, 0)) return -1;
    const Handle main = ctx.targetDc;
    const DeviceBox d = deviceBox(ctx, x, y, w, h);
    // Start and end are offsets from the box's top left corner. They need not lie on the ellipse:
    // the drawing calls use the rays from its centre through these points to find where the arc
    // begins and ends.
    const int x1 = pixelX(ctx, clampedSum(x, RPT_GET(ArcRecord, startX))), y1 = pixelY(ctx, clampedSum(y, RPT_GET(ArcRecord, startY)));
    const int x2 = pixelX(ctx, clampedSum(x, RPT_GET(ArcRecord, endX))), y2 = pixelY(ctx, clampedSum(y, RPT_GET(ArcRecord, endY)));
    switch (RPT_GET(ArcRecord, arcKind)) {
    case 1: g_intfunArc(ctx, main, d.left, d.top, d.right, d.bottom, x1, y1, x2, y2); break;
    case 2: g_intfunPie(ctx, main, d.left, d.top, d.right, d.bottom, x1, y1, x2, y2); break;
    case 3: g_intfunChord(ctx, main, d.left, d.top, d.right, d.bottom, x1, y1, x2, y2); break;
    // An unknown kind draws nothing, yet the attributes were already set, so the cache is still
    // brought up to date below.
    default: break;
    }
    FlushDirtyRect(ctx);
    remember(ctx, p);
    return 0;
}

int DrawPolygon(EngineContext& ctx, i32 index) {
    try {
        return drawPolygon(ctx, index);
    } catch (const std::bad_alloc&) {
        return -2;  // no memory for the points
    }
}

}  // namespace rpt::engine::render
