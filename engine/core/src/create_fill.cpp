// Filling the records of a new object from the designer's attributes and linking it into the
// page's z order.
#include <algorithm>
#include <cstring>

#include "engine/create.h"
#include "engine/record_arrays.h"

namespace rpt::engine {

using namespace rpt::model;

namespace {

// Keeps the low 16 bits, as the record fields are narrower than the designer's values: 70000
// becomes 4464 and -1 stays -1.
i16 low16(i32 v) { return static_cast<i16>(v); }
// Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255.
u8 low8(i32 v) { return static_cast<u8>(v); }

// Writes a chain of n records of `kind` into the first run of free records and links it. Every
// record is cleared first (so a reused slot keeps nothing of the object it held before) except its
// step flag and operation code, which the reserve set; fill(record, r) writes record r of the chain.
template <typename F>
i32 placeChain(EngineContext& ctx, int kind, i32 n, int mode, i32 entry, F&& fill) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot || n < 1) return -1;
    PageData& page = slot->page;
    const i32 at = findFreeRun(page, kind, n, false);
    // Nothing is written until this check and the entry check below have passed, so a page without
    // a long enough run or a usable entry stays as it was.
    if (at < 0) return -1;
    // A member pasted as part of a group gets no entry in the z order, so the entry limits are not
    // applied to it.
    const bool member = mode == kModePasteMember;
    const i32 seqAllocated = recordCount(page, kKindSeq);
    // kNoEntry appends behind the last used entry; any other value names an entry to overwrite,
    // which keeps that place in the z order. With 50 entries allocated, positions 0 to 49 are
    // usable, so appending at length 50 fails.
    const i32 seqAt = entry == kNoEntry ? slot->seqLength : entry;
    if (!member && (seqAt < 0 || seqAt >= seqAllocated)) return -1;

    const std::size_t size = static_cast<std::size_t>(GetStructureSize(kind));
    const int mark = editMarkOffset(kind);
    for (i32 r = 0; r < n; ++r) {
        u8* rec = recordBytes(page, kind, at + r);
        const u8 stepFlag = rec[mark];
        const i16 opCode = loadLE<i16>(rec + mark + 2);
        std::memset(rec, 0, size);
        rec[mark] = stepFlag;
        storeLE<i16>(rec + mark + 2, opCode);
        // Set on every record of the chain, not just the first, and ahead of fill, which finds the
        // rest of the record zeroed and need write only what is not zero.
        storeLE<i16>(rec, 1);  // valid
        fill(rec, r);
    }
    // Only the first record carries the group and selection flags; in the others the clear left
    // them at zero. A group member is not selected by itself.
    auto* head = reinterpret_cast<RecordHead*>(recordBytes(page, kind, at));
    head->groupMember = member ? 1 : 0;
    head->selected = member ? 0 : 1;
    if (!member) {
        // The entry names the kind and the first record only. Appending at length 5 writes entry 5
        // and makes the length 6; overwriting entry 2 leaves the length at 5.
        auto* e = reinterpret_cast<SeqEntry*>(recordBytes(page, kKindSeq, seqAt));
        e->valid = 1;
        e->kind = static_cast<i16>(kind);
        e->index = at;
        if (entry == kNoEntry) ++slot->seqLength;
    }
    return at;
}

// Copies share r of a payload of `length` bytes into a record's room of `room` bytes.
void copyShare(char* dst, const u8* payload, i32 length, int room, i32 r) {
    // With a length of 250 and a room of 100, shares 0 and 1 take 100 bytes, share 2 starts at 200
    // and takes 50, and share 3 comes out negative and copies nothing. Bytes past a short share
    // stay zero from the clear in placeChain; a full share gets no terminator.
    const std::int64_t start = std::int64_t{r} * room;
    const std::int64_t n = std::min<std::int64_t>(room, length - start);
    if (n > 0) std::memcpy(dst, payload + start, static_cast<std::size_t>(n));
}

bool payloadUsable(const void* payload, i32 length) { return payload && length > 0 && length <= kMaxChainText; }

// Serves text and data objects, whose infos share these field names. The field number, the utf16
// flag and ext are left to placeText, which takes them as separate arguments.
template <typename Info>
void setTextAttributes(Text2Record& t, const Info& in) {
    t.backMode = low16(in.backMode);
    t.fill = low16(in.fill);
    t.align = low16(in.align);
    t.widthRatio = low16(in.widthRatio);
    t.fontNumber = low16(in.fontNumber);
    t.rotation = low16(in.rotation);
    t.direction = low16(in.direction);
    t.fontSize = low16(in.fontSize);
    t.textLength = low16(in.textLength);
    t.linePitch = low8(in.linePitch);
    t.charPitch = low8(in.charPitch);
    t.bold = low8(in.bold);
    t.italic = low8(in.italic);
    t.underline = low8(in.underline);
    t.strikeOut = low8(in.strikeOut);
    t.kinsoku = low8(in.kinsoku);
    t.wordWrap = low8(in.wordWrap);
    t.lineFeed = low8(in.lineFeed);
    t.outline = low8(in.outline);
    t.columns = low8(in.columns);
    t.columnGap = low8(in.columnGap);
    t.lineDistance = low16(in.lineDistance);
    t.indent = low16(in.indent);
    t.x = in.x;
    t.y = in.y;
    t.width = in.width;
    t.height = in.height;
    t.textColor = in.textColor;
    t.backColor = in.backColor;
    t.fineX = low16(in.fineX);
    t.fineY = low16(in.fineY);
    t.outlineWidth = in.outlineWidth;
    t.outlineColor = in.outlineColor;
    t.outlinePenStyle = low8(in.outlinePenStyle);
    t.outlineCap = low8(in.outlineCap);
    t.outlineJoin = low8(in.outlineJoin);
}

// Writes a text or data object; both use the Text2Record layout and differ in the kind, the field
// number and the utf16 flag. Each record gets its share of the bytes, and the first one also the
// attributes.
template <typename Info>
i32 placeText(EngineContext& ctx, int kind, int mode, const Info& info, const ExtAttrBlock& ext, const u8* bytes,
              i32 entry, i16 fieldNumber, i16 utf16) {
    if (!payloadUsable(bytes, info.textLength)) return -1;
    return placeChain(ctx, kind, textRecordCount(info.textLength), mode, entry, [&](u8* rec, i32 r) {
        auto& t = *reinterpret_cast<Text2Record*>(rec);
        copyShare(t.text, bytes, info.textLength, kTextBytesPerRecord, r);
        if (r > 0) return;
        setTextAttributes(t, info);
        t.fieldNumber = fieldNumber;
        t.utf16 = utf16;
        t.ext = ext;
    });
}

}  // namespace

// A line takes a single record and has no entry parameter, so outside a group paste it goes to the
// end of the z order.
int m_intfunLineSet(EngineContext& ctx, int mode, const LineInfo& in, const ExtAttrBlock& ext) {
    return placeChain(ctx, kKindLine2, 1, mode, kNoEntry, [&](u8* rec, i32) {
        auto& l = *reinterpret_cast<Line2Record*>(rec);
        l.x = in.x;
        l.y = in.y;
        l.dx = in.dx;
        l.dy = in.dy;
        l.lineWidth = in.lineWidth;
        l.backMode = low16(in.backMode);
        l.lineColor = in.lineColor;
        l.backColor = in.backColor;
        l.penStyle = low8(in.penStyle);
        l.lineCap = low8(in.lineCap);
        l.startArrowStyle = low8(in.startArrowStyle);
        l.startArrowSize = low8(in.startArrowSize);
        l.endArrowStyle = low8(in.endArrowStyle);
        l.endArrowSize = low8(in.endArrowSize);
        l.ext = ext;
    });
}

int m_intfunBoxSet(EngineContext& ctx, int mode, const BoxInfo& in, const ExtAttrBlock& ext) {
    return placeChain(ctx, kKindBox2, 1, mode, kNoEntry, [&](u8* rec, i32) {
        auto& b = *reinterpret_cast<Box2Record*>(rec);
        b.x = in.x;
        b.y = in.y;
        b.width = in.width;
        b.height = in.height;
        b.lineWidth = in.lineWidth;
        b.backMode = low16(in.backMode);
        b.fill = low16(in.fill);
        b.cornerRadius = in.cornerRadius;
        b.roundCorners = low16(in.roundCorners);
        b.foreColor = in.foreColor;
        b.backColor = in.backColor;
        b.penStyle = low8(in.penStyle);
        b.lineCap = low8(in.lineCap);
        b.lineJoin = low8(in.lineJoin);
        b.ext = ext;
    });
}

int m_intfunCircleSet(EngineContext& ctx, int mode, const CircleInfo& in, const ExtAttrBlock& ext) {
    return placeChain(ctx, kKindCircle2, 1, mode, kNoEntry, [&](u8* rec, i32) {
        auto& c = *reinterpret_cast<Circle2Record*>(rec);
        c.x = in.x;
        c.y = in.y;
        c.width = in.width;
        c.height = in.height;
        c.lineWidth = in.lineWidth;
        c.backMode = low16(in.backMode);
        c.fill = low16(in.fill);
        c.foreColor = in.foreColor;
        c.backColor = in.backColor;
        c.penStyle = low8(in.penStyle);
        c.lineCap = low8(in.lineCap);
        c.ext = ext;
    });
}

// The start and end points are stored as they come, independent of any turning round of the box
// before the call.
int m_intfunArcSet(EngineContext& ctx, int mode, const ArcInfo& in, const ExtAttrBlock& ext) {
    return placeChain(ctx, kKindArc2, 1, mode, kNoEntry, [&](u8* rec, i32) {
        auto& a = *reinterpret_cast<Arc2Record*>(rec);
        a.x = in.x;
        a.y = in.y;
        a.width = in.width;
        a.height = in.height;
        a.startX = in.startX;
        a.startY = in.startY;
        a.endX = in.endX;
        a.endY = in.endY;
        a.arcKind = low16(in.arcKind);
        a.lineWidth = in.lineWidth;
        a.backMode = low16(in.backMode);
        a.fill = low16(in.fill);
        a.foreColor = in.foreColor;
        a.backColor = in.backColor;
        a.penStyle = low8(in.penStyle);
        a.lineCap = low8(in.lineCap);
        a.lineJoin = low8(in.lineJoin);
        a.ext = ext;
    });
}

// Writes the polygon held in the work buffer and leaves the buffer as it is. Point i goes to
// record i / kPolygonPointsPerRecord, slot i % kPolygonPointsPerRecord; the point count and the
// surrounding box come from the buffer, the attributes from the info.
int m_intfunPolygonSet(EngineContext& ctx, int mode, const PolygonInfo& in, const ExtAttrBlock& ext, i32 entry) {
    const PolygonWorkBuffer& buf = ctx.polygon;
    const auto box = m_intfunPolygonWorkBox(ctx);
    if (!box || buf.pointCount < 1 || buf.xs.size() < static_cast<std::size_t>(buf.pointCount)) return -1;
    const i32 n = buf.pointCount;
    // Point 0 is absolute, the others relative to it; the differences wrap like the i32 fields
    // they land in, and the getter's sums wrap back to the same points.
    const i32 x0 = buf.xs[0], y0 = buf.ys[0];
    return placeChain(ctx, kKindPolygon2, polygonRecordCount(n), mode, entry, [&](u8* rec, i32 r) {
        auto& p = *reinterpret_cast<Polygon2Record*>(rec);
        for (int k = 0; k < kPolygonPointsPerRecord; ++k) {
            const i32 i = r * kPolygonPointsPerRecord + k;
            if (i >= n) break;
            if (i == 0) {
                // The offset of a moved polygon goes into point 0 alone, as the rest are distances
                // from it and move along. Points (10, 10) and (30, 15) with offset (100, 0) are
                // stored as (110, 10) and (20, 5).
                p.px[0] = static_cast<i32>(std::int64_t{x0} + buf.offsetX);
                p.py[0] = static_cast<i32>(std::int64_t{y0} + buf.offsetY);
            } else {
                p.px[k] = static_cast<i32>(std::int64_t{buf.xs[i]} - x0);
                p.py[k] = static_cast<i32>(std::int64_t{buf.ys[i]} - y0);
            }
        }
        if (r > 0) return;
        p.pointCount = n;
        p.x = box->x;
        p.y = box->y;
        p.width = box->width;
        p.height = box->height;
        p.lineKind = low16(in.lineKind);
        // Taken from the info, not from the closed flag of the work buffer.
        p.closed = low16(in.closed);
        p.lineWidth = in.lineWidth;
        p.backMode = low16(in.backMode);
        p.fill = low16(in.fill);
        p.foreColor = in.foreColor;
        p.backColor = in.backColor;
        p.penStyle = low8(in.penStyle);
        p.lineCap = low8(in.lineCap);
        p.lineJoin = low8(in.lineJoin);
        p.startArrowStyle = low8(in.startArrowStyle);
        p.startArrowSize = low8(in.startArrowSize);
        p.endArrowStyle = low8(in.endArrowStyle);
        p.endArrowSize = low8(in.endArrowSize);
        p.ext = ext;
    });
}

// textLength in the info must count the bytes of whichever source is chosen: for rtf 1 the
// converted UTF-16, otherwise the text itself. The utf16 pointer is not read unless rtf is 1, so
// it may be null for other texts.
int m_intfunTextSet(EngineContext& ctx, int mode, const TextInfo& info, const ExtAttrBlock& ext, const char* text,
                    const u8* utf16, i32 entry) {
    const u8* bytes = info.rtf == 1 ? utf16 : reinterpret_cast<const u8*>(text);
    return placeText(ctx, kKindText2, mode, info, ext, bytes, entry, 0, info.rtf);
}

int m_intfunDataSet(EngineContext& ctx, int mode, const DataInfo& info, const ExtAttrBlock& ext, const char* text,
                    i32 entry) {
    return placeText(ctx, kKindData2, mode, info, ext, reinterpret_cast<const u8*>(text), entry,
                     low16(info.fieldNumber), 0);
}

// Grid objects have their own record layout and room for text, so the share size used here must be
// the one gridRecordCount reckons with, or the tail of a text would be lost.
int m_intfunGridSet(EngineContext& ctx, int mode, const GridValues& v, const char* text, i32 entry) {
    if (!payloadUsable(text, v.textLength)) return -1;
    const auto* bytes = reinterpret_cast<const u8*>(text);
    return placeChain(ctx, kKindGrid, gridRecordCount(v.textLength), mode, entry, [&](u8* rec, i32 r) {
        auto& g = *reinterpret_cast<GridRecord*>(rec);
        copyShare(g.text, bytes, v.textLength, kGridTextBytesPerRecord, r);
        if (r > 0) return;
        g.textLength = low16(v.textLength);
        g.x = v.x;
        g.y = v.y;
        g.width = v.width;
        g.height = v.height;
        g.fieldNumber = low16(v.fieldNumber);
        g.charPitch = low8(v.charPitch);
        g.bold = low8(v.bold);
        g.italic = low8(v.italic);
        g.fontNumber = low16(v.fontNumber);
        g.fontSize = low16(v.fontSize);
        g.widthRatio = low16(v.widthRatio);
        g.textColor = v.textColor;
        g.backColor = v.backColor;
    });
}

// The data is copied by length, zero bytes included, and spread over the chain like text; the
// first record alone carries the length, position and other values.
int m_intfunBigSet(EngineContext& ctx, int mode, const BigValues& v, const char* data, i32 entry) {
    if (!payloadUsable(data, v.dataLength)) return -1;
    const auto* bytes = reinterpret_cast<const u8*>(data);
    return placeChain(ctx, kKindBig, bigRecordCount(v.dataLength), mode, entry, [&](u8* rec, i32 r) {
        auto& b = *reinterpret_cast<BigRecord*>(rec);
        copyShare(b.data, bytes, v.dataLength, kBigDataBytesPerRecord, r);
        if (r > 0) return;
        b.dataLength = low16(v.dataLength);
        b.x = v.x;
        b.y = v.y;
        b.width = v.width;
        b.height = v.height;
        b.fixed = low16(v.fixed);
        b.type = low16(v.type);
        b.fieldNumber = low16(v.fieldNumber);
    });
}

}  // namespace rpt::engine
