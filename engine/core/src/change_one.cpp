// Changing the one selected object from an attribute dialog: each kind's attribute record is
// mapped field by field onto the stored record; a change that differs from what is stored is
// written as one edit step.
#include <cstring>
#include <span>

#include "engine/change.h"
#include "engine/export_guard.h"
#include "engine/record_arrays.h"
#include "engine/services.h"
#include "engine/undo.h"
#include "engine/zev_change.h"
#include "model/pagecheck.h"

using namespace rpt::engine;
using namespace rpt::model;
using rpt::loadLE;
using rpt::storeLE;
using std::int32_t;

namespace {

// One field of an attribute record and where it is stored. Widths are in bytes; a narrower
// record field keeps the low bits. Position fields (x and y) are compared apart from the rest.
struct FieldMap {
    // from and to are byte offsets, the first into the caller's attribute record, the second into
    // the stored record.
    int from;
    int fromWidth;
    int to;
    int toWidth;
    bool position = false;
};

// Offsets count from the start of the effects block, not of the record.
struct ByteRange {
    int first, last;  // inclusive
};

// Ties one object kind to its field map and effects block, so that compare and applyChange need no
// code of their own for each kind. Both work from the same map: a field missing from it is neither
// compared nor written.
struct ChangeTable {
    int kind;
    std::span<const FieldMap> fields;
    // When this is -1 the caller must pass a null effects pointer, because compare adds the offset
    // without testing it.
    int extAt;                               // -1: the kind has no effects block
    std::span<const ByteRange> extCompared;  // effects bytes whose difference counts as a change
    bool dropsRenderings;
};

constexpr FieldMap P(int from, int to) { return {from, 4, to, 4, true}; }
constexpr FieldMap I(int from, int to) { return {from, 4, to, 4}; }
constexpr FieldMap H(int from, int to) { return {from, 4, to, 2}; }  // i32 into i16
constexpr FieldMap B(int from, int to) { return {from, 4, to, 1}; }  // i32 into a byte
constexpr FieldMap HB(int from, int to) { return {from, 2, to, 1}; } // i16 into a byte
constexpr FieldMap HH(int from, int to) { return {from, 2, to, 2}; } // i16 into i16

// Each pair gives the source offset, then the target offset: H(20, 6) reads four bytes at 20 and
// stores the low two at 6. These are literal numbers, so a layout change in either record has to
// be carried over here by hand.
constexpr FieldMap kLineFields[] = {P(0, 16),    P(4, 20),    I(8, 24),    I(12, 28),   I(16, 12),
                                    H(20, 6),    I(24, 32),   I(28, 36),   HB(32, 40),  HB(34, 41),
                                    HB(36, 42),  HB(38, 43),  HB(40, 44),  HB(42, 45)};
constexpr FieldMap kBoxFields[] = {P(0, 20),  P(4, 24),  I(8, 28),   I(12, 32),  I(16, 16),  H(20, 6),
                                   H(24, 8),  I(28, 44), H(32, 14),  I(36, 36),  I(40, 40),  HB(44, 48),
                                   HB(46, 49), HB(48, 50)};
constexpr FieldMap kCircleFields[] = {P(0, 20),  P(4, 24),  I(8, 28),  I(12, 32),  I(16, 16),
                                      H(20, 6),  H(24, 8),  I(28, 36), I(32, 40),  HB(36, 44), HB(38, 45)};
constexpr FieldMap kArcFields[] = {P(0, 20),  P(4, 24),  I(8, 28),   I(12, 32),  I(16, 36),  I(20, 40),
                                   I(24, 44), I(28, 48), H(32, 14),  I(36, 16),  H(40, 6),   H(44, 8),
                                   I(48, 52), I(52, 56), HB(56, 60), HB(58, 61), HB(60, 62)};

// The part static texts and data fields share, up to the fine offsets.
#define RPT_TEXT_COMMON_FIELDS                                                                       \
    P(0, 44), P(4, 48), I(8, 52), I(12, 56), I(16, 60), I(20, 64), H(24, 6), H(28, 8), H(32, 14),      \
        H(36, 16), H(40, 18), H(44, 20), H(48, 22), H(52, 24), B(56, 28), B(60, 29), H(64, 42),        \
        B(68, 30), B(72, 31), B(76, 32), B(80, 33), B(84, 34), B(88, 35), B(92, 36), B(96, 37),         \
        B(100, 38), B(104, 39), H(108, 40), H(116, 100), H(120, 102)
constexpr FieldMap kTextFields[] = {RPT_TEXT_COMMON_FIELDS, HH(124, 106), I(128, 108),
                                    HB(132, 112), HB(134, 113), HB(136, 114)};
// The extra field at 124 shifts what follows by four bytes against kTextFields: the i16 stored at
// 106 comes from 128 here and from 124 there.
constexpr FieldMap kDataFields[] = {RPT_TEXT_COMMON_FIELDS, H(124, 104), HH(128, 106), I(132, 108),
                                    HB(136, 112), HB(138, 113), HB(140, 114)};
#undef RPT_TEXT_COMMON_FIELDS

// Grid and big objects take their values one by one, as i32 slots 0, 4, 8, ...
constexpr FieldMap kGridFields[] = {P(0, 12),   P(4, 16),   I(8, 20),   I(12, 24),  H(20, 28), B(24, 30),
                                    B(28, 31),  B(32, 32),  H(36, 34),  H(40, 36),  H(44, 38), I(48, 40),
                                    I(52, 44)};
// There is no position entry, so compare never reports a moved polygon. Its place changes only
// through its points, which writePolygonPoints stores.
constexpr FieldMap kPolygonFields[] = {H(0, 14),  H(4, 16),   I(8, 20),   H(12, 6),   H(16, 8),   I(20, 100),
                                       I(24, 104), HB(28, 108), HB(30, 109), HB(32, 110), HB(34, 120), HB(36, 121),
                                       HB(38, 122), HB(40, 123)};
// Slot 24, the data length, is left out on purpose: zevBigChangeInfo has already required it to
// equal the stored one. kGridFields omits slot 16, the text length, for the same reason.
constexpr FieldMap kBigFields[] = {P(0, 12), P(4, 16), I(8, 20), I(12, 24), H(16, 28), H(20, 30), H(28, 32)};

// A difference outside these ranges does not make an edit step by itself. Once another difference
// causes one, the whole effects block is copied, including the bytes that were not compared.
constexpr ByteRange kLineExt[] = {{3, 4}, {24, 53}};
constexpr ByteRange kShapeExt[] = {{0, 7}, {10, 53}};
constexpr ByteRange kArcExt[] = {{0, 7}, {16, 53}};
constexpr ByteRange kTextExt[] = {{0, 53}};

constexpr ChangeTable kLine{kKindLine2, kLineFields, 52, kLineExt, true};
constexpr ChangeTable kBox{kKindBox2, kBoxFields, 60, kShapeExt, true};
constexpr ChangeTable kCircle{kKindCircle2, kCircleFields, 56, kShapeExt, true};
constexpr ChangeTable kArc{kKindArc2, kArcFields, 72, kArcExt, true};
constexpr ChangeTable kPolygon{kKindPolygon2, kPolygonFields, 124, kArcExt, true};
constexpr ChangeTable kText{kKindText2, kTextFields, 128, kTextExt, true};
constexpr ChangeTable kData{kKindData2, kDataFields, 128, kTextExt, true};
constexpr ChangeTable kGrid{kKindGrid, kGridFields, -1, {}, false};
constexpr ChangeTable kBig{kKindBig, kBigFields, -1, {}, false};

// Two-byte fields are sign-extended, so a negative i16 stays negative until it is narrowed for
// storing.
i32 readInfo(const u8* info, int at, int width) {
    return width == 2 ? loadLE<i16>(info + at) : loadLE<i32>(info + at);
}

// The new value is narrowed exactly as storeField narrows it. A value of 300 for a one-byte field
// equals a stored 44, so a call that would leave the bytes as they are does not count as a change.
bool fieldEqual(const u8* rec, const FieldMap& f, i32 v) {
    switch (f.toWidth) {
        case 1: return rec[f.to] == static_cast<u8>(v);
        case 2: return loadLE<i16>(rec + f.to) == static_cast<i16>(v);
        default: return loadLE<i32>(rec + f.to) == v;
    }
}

void storeField(u8* rec, const FieldMap& f, i32 v) {
    switch (f.toWidth) {
        case 1: rec[f.to] = static_cast<u8>(v); break;
        case 2: storeLE<i16>(rec + f.to, static_cast<i16>(v)); break;
        default: storeLE<i32>(rec + f.to, v); break;
    }
}

// The head record of the one selected object of `kind`, or null.
u8* selectedHead(EngineContext& ctx, int kind) {
    PageData* page = editablePage(ctx);
    if (!page || ctx.selection.count != 1 || ctx.selection.kind != kind) return nullptr;
    // The index comes from the selection state, so it has to pass this check against the page
    // before it is turned into a pointer.
    if (!chainInside(*page, kind, ctx.selection.index)) return nullptr;
    return recordBytes(*page, kind, ctx.selection.index);
}

// The two flags are kept apart because a pure move still needs an edit step but leaves the
// object's cached renderings usable.
struct Difference {
    bool attributes = false;
    bool position = false;
};

Difference compare(const ChangeTable& t, const u8* rec, const u8* info, const ExtAttrBlock* ext) {
    Difference d;
    for (const FieldMap& f : t.fields) {
        if (fieldEqual(rec, f, readInfo(info, f.from, f.fromWidth))) continue;
        (f.position ? d.position : d.attributes) = true;
    }
    if (ext) {
        const auto* given = reinterpret_cast<const u8*>(ext);
        for (const ByteRange& r : t.extCompared)
            if (std::memcmp(rec + t.extAt + r.first, given + r.first, static_cast<std::size_t>(r.last - r.first + 1)))
                d.attributes = true;
    }
    return d;
}

// The edit step of a change: marks the selection (code 8), pushes the before-images, writes every
// mapped field and the effects block, and adds the after-images.
int applyChange(EngineContext& ctx, const ChangeTable& t, const u8* info, const ExtAttrBlock* ext, Difference d) {
    // An unchanged object gives -1, the same result as a refused call, and adds nothing to the
    // undo log.
    if (!d.attributes && !d.position) return -1;
    m_intfunSousaClearMarks(ctx);
    const int n = m_intfunSousaMarkSelected(ctx, kSousaChange, nullptr);
    if (n < 1) return -1;
    // The before-images must be taken before the first field is written, or undo would restore the
    // new values. When saving fails, its code is returned and the record is still untouched.
    if (const int r = m_intfunSousaSaveBefore(ctx, n, n); r != 0) return r;
    // Both callers have already found this head with the same selection, so the lookup is repeated
    // here only to get a writable pointer.
    u8* rec = selectedHead(ctx, t.kind);
    for (const FieldMap& f : t.fields) storeField(rec, f, readInfo(info, f.from, f.fromWidth));
    if (ext && t.extAt >= 0) std::memcpy(rec + t.extAt, ext, sizeof(ExtAttrBlock));
    // Width and height count as attributes, so a resize drops the renderings while a change of x
    // or y alone keeps them.
    if (d.attributes && t.dropsRenderings) RenderCacheFreeObject(ctx, t.kind, ctx.selection.index);
    // Has to follow the last write, so that redo gets the complete new record.
    m_intfunSousaSaveAfter(ctx, n);
    return 0;
}

int changeSelected(EngineContext& ctx, const ChangeTable& t, const void* info, const ExtAttrBlock* ext) {
    // Kinds with an effects block require one from the caller; grids and big objects pass null.
    if (!info || (t.extAt >= 0 && !ext)) return -1;
    const u8* rec = selectedHead(ctx, t.kind);
    if (!rec) return -1;
    const auto* bytes = static_cast<const u8*>(info);
    return applyChange(ctx, t, bytes, ext, compare(t, rec, bytes, ext));
}

// A negative extent is turned round so that the box starts at its smaller corner.
void normalise(i32& origin, i32& extent) {
    if (extent >= 0) return;
    // Origin 100 with extent -30 becomes origin 70 with extent 30. The origin has to be moved
    // first, while the extent is still negative.
    origin = static_cast<i32>(std::int64_t{origin} + extent);
    extent = static_cast<i32>(-std::int64_t{extent});
}

template <typename Info>
int changeBoxLike(int32_t handle, const ChangeTable& t, Info* info, const ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        // Checked before normalising, so a call with the wrong selection leaves the caller's
        // record as it was.
        if (!info || !ext || !selectedHead(ctx, t.kind)) return -1;
        // This changes the caller's record in place. It must come before the comparison: a box
        // given from its opposite corner then compares equal to the same box already stored, and
        // no edit step is made.
        normalise(info->x, info->width);
        normalise(info->y, info->height);
        return changeSelected(ctx, t, info, ext);
    });
}

// Texts and data fields also count a different text length as a change; the text itself is
// rewritten only by a replacement of the chain.
template <typename Info>
int changeTextLike(EngineContext& ctx, const ChangeTable& t, const Info* info, const ExtAttrBlock* ext) {
    if (!info || !ext) return -1;
    const u8* rec = selectedHead(ctx, t.kind);
    if (!rec) return -1;
    const auto& stored = *reinterpret_cast<const Text2Record*>(rec);
    const bool lengthDiffers = stored.textLength != info->textLength;
    // A data field's check-field setting (word wrap 11 and above) is what lets its length differ.
    if (t.kind == kKindData2 && stored.wordWrap < 11 && lengthDiffers) return -1;
    const auto* bytes = reinterpret_cast<const u8*>(info);
    Difference d = compare(t, rec, bytes, ext);
    // A different length alone is enough for an edit step. As it is counted as an attribute, it
    // also drops the cached renderings.
    d.attributes = d.attributes || lengthDiffers;
    return applyChange(ctx, t, bytes, ext, d);
}

// Writes the work buffer's points over the polygon's chain: point 0 absolute, the others relative
// to it, then the box of the buffer.
void writePolygonPoints(EngineContext& ctx, i32 head) {
    // The buffer must hold as many points as the chain was built for, since records are
    // overwritten but never added; changePolygon checks this first.
    PageData& page = *editablePage(ctx);
    const PolygonWorkBuffer& buf = ctx.polygon;
    const std::int64_t x0 = buf.xs[0], y0 = buf.ys[0];
    auto* first = page.record<Polygon2Record>(kKindPolygon2, head);
    // The buffer's offset goes into point 0 only, because the others are stored as differences.
    // With x values 100 and 140 and an offset of 10, 110 and 40 are stored, which puts the second
    // point at 150.
    first->px[0] = static_cast<i32>(x0 + buf.offsetX);
    first->py[0] = static_cast<i32>(y0 + buf.offsetY);
    for (i32 i = 1; i < buf.pointCount; ++i) {
        auto* r = page.record<Polygon2Record>(kKindPolygon2, head + i / kPolygonPointsPerRecord);
        r->px[i % kPolygonPointsPerRecord] = static_cast<i32>(buf.xs[i] - x0);
        r->py[i % kPolygonPointsPerRecord] = static_cast<i32>(buf.ys[i] - y0);
    }
    // When the work buffer yields no box, the head keeps its previous one.
    if (const auto box = m_intfunPolygonWorkBox(ctx)) {
        first->x = box->x;
        first->y = box->y;
        first->width = box->width;
        first->height = box->height;
    }
}

// Attributes and points can change independently, and either is enough for one edit step that
// covers both. The point count must match the stored polygon even if only attributes differ.
int changePolygon(EngineContext& ctx, i32 pointCount, const PolygonInfo* info, const ExtAttrBlock* ext) {
    if (!info || !ext) return -1;
    const u8* rec = selectedHead(ctx, kKindPolygon2);
    if (!rec || reinterpret_cast<const Polygon2Record*>(rec)->pointCount != pointCount) return -1;
    const PolygonWorkBuffer& buf = ctx.polygon;
    // The flag says whether the work buffer holds edited points. For any value but 1 the buffer is
    // ignored and its size does not matter.
    const bool pointsChanged = buf.changed == 1;
    // Changed points are written only when the buffer really holds that many.
    if (pointsChanged && (pointCount < 1 || buf.pointCount != pointCount || buf.xs.size() < static_cast<std::size_t>(pointCount) ||
                          buf.ys.size() < static_cast<std::size_t>(pointCount)))
        return -1;
    const auto* bytes = reinterpret_cast<const u8*>(info);
    const Difference d = compare(kPolygon, rec, bytes, ext);
    if (!d.attributes && !pointsChanged) return -1;

    m_intfunSousaClearMarks(ctx);
    const int n = m_intfunSousaMarkSelected(ctx, kSousaChange, nullptr);
    if (n < 1) return -1;
    if (const int r = m_intfunSousaSaveBefore(ctx, n, n); r != 0) return r;
    const i32 head = ctx.selection.index;
    u8* target = selectedHead(ctx, kKindPolygon2);
    // A change of points alone skips this block, so effects bytes outside the compared ranges are
    // then left as stored.
    if (d.attributes) {
        for (const FieldMap& f : kPolygon.fields) storeField(target, f, readInfo(bytes, f.from, f.fromWidth));
        std::memcpy(target + kPolygon.extAt, ext, sizeof(ExtAttrBlock));
    }
    if (pointsChanged) writePolygonPoints(ctx, head);
    // Needs no condition, as this line is reached only when attributes or points have changed.
    RenderCacheFreeObject(ctx, kKindPolygon2, head);
    m_intfunSousaSaveAfter(ctx, n);
    // Cleared only after success: a repeated call does not write the same points again, while a
    // call that failed earlier leaves the edited points pending.
    ctx.polygon.changed = 0;
    return 0;
}

}  // namespace

RPT_EXPORT int32_t zevPolygonChangeInfo(int32_t handle, int32_t pointCount, const PolygonInfo* info,
                                        const ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) { return changePolygon(ctx, pointCount, info, ext); });
}

// Extents are taken as given. Unlike boxes, circles and arcs, a line with a negative width or
// height is not turned round.
RPT_EXPORT int32_t zevLineChangeInfo(int32_t handle, const LineInfo* info, const ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) { return changeSelected(ctx, kLine, info, ext); });
}

RPT_EXPORT int32_t zevBoxChangeInfo(int32_t handle, BoxInfo* info, const ExtAttrBlock* ext) {
    return changeBoxLike(handle, kBox, info, ext);
}

RPT_EXPORT int32_t zevCircleChangeInfo(int32_t handle, CircleInfo* info, const ExtAttrBlock* ext) {
    return changeBoxLike(handle, kCircle, info, ext);
}

RPT_EXPORT int32_t zevArcChangeInfo(int32_t handle, ArcInfo* info, const ExtAttrBlock* ext) {
    return changeBoxLike(handle, kArc, info, ext);
}

RPT_EXPORT int32_t zevTextChangeInfo(int32_t handle, const TextInfo* info, const ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) { return changeTextLike(ctx, kText, info, ext); });
}

RPT_EXPORT int32_t zevDataChangeInfo(int32_t handle, const DataInfo* info, const ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) { return changeTextLike(ctx, kData, info, ext); });
}

RPT_EXPORT int32_t zevGridChangeInfo(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height,
                                     int32_t textLength, int32_t fieldNumber, int32_t charPitch, int32_t bold,
                                     int32_t italic, int32_t fontNumber, int32_t fontSize, int32_t widthRatio,
                                     int32_t textColor, int32_t backColor) {
    return withContext(handle, [&](EngineContext& ctx) {
        const u8* rec = selectedHead(ctx, kKindGrid);
        // The length has no entry in kGridFields and so would be dropped without notice; a call
        // that gives a different one is refused instead.
        if (!rec || reinterpret_cast<const GridRecord*>(rec)->textLength != textLength) return -1;
        // The order is fixed by kGridFields, where value k is read at byte 4 × k: fontNumber is
        // value 9 and is read at 36. The text length only keeps its slot filled so that later
        // values stay in place.
        const i32 values[] = {x,       y,        width,      height,     textLength, fieldNumber, charPitch,
                              bold,    italic,   fontNumber, fontSize,   widthRatio, textColor,   backColor};
        return changeSelected(ctx, kGrid, values, nullptr);
    });
}

RPT_EXPORT int32_t zevBigChangeInfo(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height,
                                    int32_t fixed, int32_t type, int32_t dataLength, int32_t fieldNumber) {
    return withContext(handle, [&](EngineContext& ctx) {
        const u8* rec = selectedHead(ctx, kKindBig);
        // As for grids, a different data length is refused, because this call replaces only the
        // attributes and not the data.
        if (!rec || reinterpret_cast<const BigRecord*>(rec)->dataLength != dataLength) return -1;
        // Value k is read at byte 4 × k of kBigFields, so fieldNumber, value 7, is read at 28.
        // Inserting a value here shifts all later offsets.
        const i32 values[] = {x, y, width, height, fixed, type, dataLength, fieldNumber};
        return changeSelected(ctx, kBig, values, nullptr);
    });
}
