// Getters of the selected object's attributes: the exact inverse of the creators. Record fields
// are widened into the attribute records: i16 sign-extended, bytes zero-extended (biased values
// come back biased, as stored).
#include <algorithm>
#include <new>

#include "engine/create.h"
#include "engine/export_guard.h"
#include "engine/record_arrays.h"
#include "engine/selected_object.h"
#include "engine/zev_objects.h"
#include "model/pagecheck.h"

using namespace rpt::engine;
using namespace rpt::model;
using std::int32_t;

namespace rpt::engine {

// Returns the first record of the one selected object, or null when there is no current page slot,
// when the selection count is not exactly 1, or when the selected object is of another kind. The
// selection state in the context decides, not the flags in the records. chainInside runs before
// the address is formed, so a caller may walk on from the head through the rest of the chain. The
// pointer leads into the page's own record array, not to a copy.
const u8* selectedRecord(const EngineContext& ctx, int kind) {
    const PageSlot* slot = currentSlot(ctx);
    if (!slot || ctx.selection.count != 1 || ctx.selection.kind != kind) return nullptr;
    if (!chainInside(slot->page, kind, ctx.selection.index)) return nullptr;
    return recordBytes(slot->page, kind, ctx.selection.index);
}

}  // namespace rpt::engine

namespace {

// Serves both static texts and data fields: a data record is passed as a Text2Record, and Info is
// whichever attribute record has the same field names. What the two kinds do not share, and the
// extended attributes, are filled in by the callers. A field added here must exist in both
// attribute records or one of the two calls no longer compiles.
template <typename Info>
void getTextAttributes(const Text2Record& t, Info& out) {
    out.x = t.x;
    out.y = t.y;
    out.width = t.width;
    out.height = t.height;
    out.textColor = t.textColor;
    out.backColor = t.backColor;
    out.backMode = t.backMode;
    out.fill = t.fill;
    out.align = t.align;
    out.widthRatio = t.widthRatio;
    out.fontNumber = t.fontNumber;
    out.rotation = t.rotation;
    out.direction = t.direction;
    out.fontSize = t.fontSize;
    out.linePitch = t.linePitch;
    out.charPitch = t.charPitch;
    out.indent = t.indent;
    out.bold = t.bold;
    out.italic = t.italic;
    out.underline = t.underline;
    out.strikeOut = t.strikeOut;
    out.kinsoku = t.kinsoku;
    out.wordWrap = t.wordWrap;
    out.lineFeed = t.lineFeed;
    out.outline = t.outline;
    out.columns = t.columns;
    out.columnGap = t.columnGap;
    out.lineDistance = t.lineDistance;
    // Counts the bytes of the whole chain, not of this record's share. A caller can size its
    // buffer from it: plain text needs textLength + 1 bytes. A UTF-16 text read by
    // zevTextGetString takes up to 8 characters per unit plus braces and zero byte, so a length of
    // 20 means 10 units and at most 83 bytes.
    out.textLength = t.textLength;
    out.fineX = t.fineX;
    out.fineY = t.fineY;
    out.outlineWidth = t.outlineWidth;
    out.outlineColor = t.outlineColor;
    out.outlinePenStyle = t.outlinePenStyle;
    out.outlineCap = t.outlineCap;
    out.outlineJoin = t.outlineJoin;
}

// Rebuilds the polygon's absolute points in the work buffer; false when memory fails (the buffer
// is then empty).
bool loadPolygonPoints(EngineContext& ctx, const Polygon2Record* first) {
    PolygonWorkBuffer& buf = ctx.polygon;
    // Swapping with an empty temporary gives the old memory back, which clear() would not do. With
    // the count set to 0 as well, a failed allocation below cannot leave points of an earlier
    // polygon behind.
    std::vector<i32>().swap(buf.xs);
    std::vector<i32>().swap(buf.ys);
    buf.pointCount = 0;
    // The count stands in the head record for the whole chain, so it may exceed one record's
    // share.
    const i32 n = first->pointCount;
    if (n > 0) {
        try {
            buf.xs.resize(static_cast<std::size_t>(n));
            buf.ys.resize(static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            // The first resize may have succeeded before the second one threw, so both arrays are
            // emptied to keep them the same length.
            std::vector<i32>().swap(buf.xs);
            std::vector<i32>().swap(buf.ys);
            return false;
        }
        // Point 0 is stored as an absolute position and each later point as its distance from
        // point 0, not from the point before it. Stored x values 100, 30, 50 therefore become 100,
        // 130, 150.
        const i32 x0 = first->px[0], y0 = first->py[0];
        for (i32 i = 0; i < n; ++i) {
            // The records of a chain lie next to each other, so plain indexing from the head
            // reaches them. With 7 points to a record, point 9 would be slot 2 of first[1].
            const Polygon2Record& r = first[i / kPolygonPointsPerRecord];
            const int k = i % kPolygonPointsPerRecord;
            // The sum is formed in 64 bits because two i32 values can overflow, which is undefined
            // for signed arithmetic; the cast then keeps the low 32 bits.
            buf.xs[i] = i == 0 ? x0 : static_cast<i32>(std::int64_t{x0} + r.px[k]);
            buf.ys[i] = i == 0 ? y0 : static_cast<i32>(std::int64_t{y0} + r.py[k]);
        }
    }
    // The points are absolute now. An offset left from earlier use would be added again by
    // zevPolygonGetBoxSize.
    buf.offsetX = 0;
    buf.offsetY = 0;
    // A zero or negative stored count gives an empty buffer and still counts as success.
    buf.pointCount = n > 0 ? n : 0;
    buf.lineKind = first->lineKind;
    buf.closed = first->closed;
    return true;
}

}  // namespace

RPT_EXPORT int32_t zevGroupGetInfo(int32_t handle, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* g = selectedAs<GroupRecord>(ctx, kKindGroup);
        // Everything is tested before the first write, so a refused call leaves the caller's
        // variables as they were.
        if (!g || !x || !y || !width || !height) return -1;
        *x = g->x;
        *y = g->y;
        *width = g->width;
        *height = g->height;
        return 0;
    });
}

RPT_EXPORT int32_t zevLineGetInfo(int32_t handle, LineInfo* out, ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* l = selectedAs<Line2Record>(ctx, kKindLine2);
        if (!l || !out || !ext) return -1;
        out->x = l->x;
        out->y = l->y;
        // A line is kept as a start point and a signed delta, not as a box: x = 100 with dx = -40
        // ends at 60.
        out->dx = l->dx;
        out->dy = l->dy;
        out->lineWidth = l->lineWidth;
        out->backMode = l->backMode;
        out->lineColor = l->lineColor;
        out->backColor = l->backColor;
        out->penStyle = l->penStyle;
        out->lineCap = l->lineCap;
        out->startArrowStyle = l->startArrowStyle;
        out->startArrowSize = l->startArrowSize;
        out->endArrowStyle = l->endArrowStyle;
        out->endArrowSize = l->endArrowSize;
        *ext = l->ext;
        return 0;
    });
}

RPT_EXPORT int32_t zevBoxGetInfo(int32_t handle, BoxInfo* out, ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* b = selectedAs<Box2Record>(ctx, kKindBox2);
        if (!b || !out || !ext) return -1;
        out->x = b->x;
        out->y = b->y;
        out->width = b->width;
        out->height = b->height;
        out->lineWidth = b->lineWidth;
        out->backMode = b->backMode;
        out->fill = b->fill;
        out->cornerRadius = b->cornerRadius;
        out->roundCorners = b->roundCorners;
        out->foreColor = b->foreColor;
        out->backColor = b->backColor;
        out->penStyle = b->penStyle;
        out->lineCap = b->lineCap;
        out->lineJoin = b->lineJoin;
        *ext = b->ext;
        return 0;
    });
}

RPT_EXPORT int32_t zevCircleGetInfo(int32_t handle, CircleInfo* out, ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* c = selectedAs<Circle2Record>(ctx, kKindCircle2);
        if (!c || !out || !ext) return -1;
        out->x = c->x;
        out->y = c->y;
        out->width = c->width;
        out->height = c->height;
        out->lineWidth = c->lineWidth;
        out->backMode = c->backMode;
        out->fill = c->fill;
        out->foreColor = c->foreColor;
        out->backColor = c->backColor;
        out->penStyle = c->penStyle;
        out->lineCap = c->lineCap;
        *ext = c->ext;
        return 0;
    });
}

RPT_EXPORT int32_t zevArcGetInfo(int32_t handle, ArcInfo* out, ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* a = selectedAs<Arc2Record>(ctx, kKindArc2);
        if (!a || !out || !ext) return -1;
        out->x = a->x;
        out->y = a->y;
        out->width = a->width;
        out->height = a->height;
        // The start and end points are not page positions. Moving an arc adds the distance to x
        // and y alone, and scaling treats these four values as extents, without the origin shift.
        out->startX = a->startX;
        out->startY = a->startY;
        out->endX = a->endX;
        out->endY = a->endY;
        out->arcKind = a->arcKind;
        out->lineWidth = a->lineWidth;
        out->backMode = a->backMode;
        out->fill = a->fill;
        out->foreColor = a->foreColor;
        out->backColor = a->backColor;
        out->penStyle = a->penStyle;
        out->lineCap = a->lineCap;
        out->lineJoin = a->lineJoin;
        *ext = a->ext;
        return 0;
    });
}

// Besides filling the attributes, this getter replaces the contents of the context's polygon work
// buffer with the selected polygon's points. Any points held there before are lost.
RPT_EXPORT int32_t zevPolygonGetInfo(int32_t handle, int32_t* x, int32_t* y, int32_t* width, int32_t* height,
                                     int32_t* pointCount, PolygonInfo* out, ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* p = selectedAs<Polygon2Record>(ctx, kKindPolygon2);
        if (!p || !x || !y || !width || !height || !pointCount || !out || !ext) return -1;
        *x = p->x;
        *y = p->y;
        *width = p->width;
        *height = p->height;
        *pointCount = p->pointCount;
        out->lineKind = p->lineKind;
        out->closed = p->closed;
        out->lineWidth = p->lineWidth;
        out->backMode = p->backMode;
        out->fill = p->fill;
        out->foreColor = p->foreColor;
        out->backColor = p->backColor;
        out->penStyle = p->penStyle;
        out->lineCap = p->lineCap;
        out->lineJoin = p->lineJoin;
        out->startArrowStyle = p->startArrowStyle;
        out->startArrowSize = p->startArrowSize;
        out->endArrowStyle = p->endArrowStyle;
        out->endArrowSize = p->endArrowSize;
        *ext = p->ext;
        // Loading comes last, so when memory fails the call returns -1 although the attributes
        // have already been written; the result must be checked before the points are used.
        return loadPolygonPoints(ctx, p) ? 0 : -1;
    });
}

RPT_EXPORT int32_t zevTextGetInfo(int32_t handle, TextInfo* out, ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* t = selectedAs<Text2Record>(ctx, kKindText2);
        if (!t || !out || !ext) return -1;
        getTextAttributes(*t, *out);
        // When this is 1, zevTextGetString delivers a list of RTF escapes in braces instead of the
        // stored bytes.
        out->rtf = t->utf16;
        *ext = t->ext;
        return 0;
    });
}

RPT_EXPORT int32_t zevDataGetInfo(int32_t handle, DataInfo* out, ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* d = selectedAs<Data2Record>(ctx, kKindData2);
        if (!d || !out || !ext) return -1;
        getTextAttributes(*d, *out);
        out->fieldNumber = d->fieldNumber;
        *ext = d->ext;
        return 0;
    });
}

RPT_EXPORT int32_t zevGridGetInfo(int32_t handle, int32_t* x, int32_t* y, int32_t* width, int32_t* height,
                                  int32_t* textLength, int32_t* fieldNumber, int32_t* charPitch, int32_t* bold,
                                  int32_t* italic, int32_t* fontNumber, int32_t* fontSize, int32_t* widthRatio,
                                  int32_t* textColor, int32_t* backColor) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* g = selectedAs<GridRecord>(ctx, kKindGrid);
        // Walking the pointers as a list covers all fourteen outputs in one test; an output added
        // to the signature must be added here too. Both this test and the one for the record
        // precede the first write.
        for (int32_t* p : {x, y, width, height, textLength, fieldNumber, charPitch, bold, italic, fontNumber, fontSize,
                           widthRatio, textColor, backColor})
            if (!p) return -1;
        if (!g) return -1;
        *x = g->x;
        *y = g->y;
        *width = g->width;
        *height = g->height;
        *textLength = g->textLength;
        *fieldNumber = g->fieldNumber;
        *charPitch = g->charPitch;
        *bold = g->bold;
        *italic = g->italic;
        *fontNumber = g->fontNumber;
        *fontSize = g->fontSize;
        *widthRatio = g->widthRatio;
        *textColor = g->textColor;
        *backColor = g->backColor;
        return 0;
    });
}

// The data itself is fetched with zevBigGetString, which writes dataLength bytes and a closing
// zero, so its buffer needs dataLength + 1 bytes.
RPT_EXPORT int32_t zevBigGetInfo(int32_t handle, int32_t* x, int32_t* y, int32_t* width, int32_t* height,
                                 int32_t* fixed, int32_t* type, int32_t* dataLength, int32_t* fieldNumber) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* b = selectedAs<BigRecord>(ctx, kKindBig);
        if (!b || !x || !y || !width || !height || !fixed || !type || !dataLength || !fieldNumber) return -1;
        *x = b->x;
        *y = b->y;
        *width = b->width;
        *height = b->height;
        *fixed = b->fixed;
        *type = b->type;
        *dataLength = b->dataLength;
        *fieldNumber = b->fieldNumber;
        return 0;
    });
}

// Measures the polygon work buffer, not the selected object, so the points must have been loaded
// first, for instance by zevPolygonGetInfo. The selection is not looked at.
RPT_EXPORT int32_t zevPolygonGetBoxSize(int32_t handle, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    return withContext(handle, [&](EngineContext& ctx) {
        if (!x || !y || !width || !height) return -1;
        // The largest values start at -1000000 twips: points at or below it never raise them.
        constexpr i32 kLowest = -1000000;
        // The largest i32, so that any smaller coordinate lowers the minimum; it also serves below
        // as the sign that no point did.
        constexpr i32 kHighest = 2147483647;
        i32 minX = kHighest, minY = kHighest, maxX = kLowest, maxY = kLowest;
        const PolygonWorkBuffer& buf = ctx.polygon;
        // The count is limited to the shorter array and a negative one becomes 0, so the loop
        // stays inside both: a count of 5 with 4 x and 3 y values reads 3 points.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(buf.pointCount, 0)),
                                                    std::min(buf.xs.size(), buf.ys.size()));
        // Points (100, 50), (130, 90) and (80, 70) give minima 80 and 50 and maxima 130 and 90.
        // With an offset of (10, 0) the box is reported at (90, 50), 50 wide and 40 high: the
        // offset shifts the corner and leaves the size alone.
        for (std::size_t i = 0; i < n; ++i) {
            minX = std::min(minX, buf.xs[i]);
            minY = std::min(minY, buf.ys[i]);
            maxX = std::max(maxX, buf.xs[i]);
            maxY = std::max(maxY, buf.ys[i]);
        }
        // A bound still at its starting value means there is no box to report, as with an empty
        // buffer; the outputs then stay untouched.
        if (minX == kHighest || minY == kHighest || maxX == kLowest || maxY == kLowest) return -1;
        *x = static_cast<i32>(std::int64_t{minX} + buf.offsetX);
        *y = static_cast<i32>(std::int64_t{minY} + buf.offsetY);
        *width = static_cast<i32>(std::int64_t{maxX} - minX);
        *height = static_cast<i32>(std::int64_t{maxY} - minY);
        return 0;
    });
}
