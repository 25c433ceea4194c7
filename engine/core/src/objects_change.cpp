// Changing every selected object at once: one attribute named by its code, a move (with grid
// snapping), scaling from one box into another, and giving objects of one kind the edge or size of
// a reference object among them. Members of selected groups change with their group.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>

#include "engine/change.h"
#include "engine/export_guard.h"
#include "engine/record_arrays.h"
#include "engine/undo.h"
#include "engine/zev_change.h"
#include "model/attr_codes.h"
#include "model/pagecheck.h"

using namespace rpt::engine;
using namespace rpt::model;
using rpt::loadLE;
using rpt::storeLE;
using std::int32_t;

namespace {

// Kinds in the order their marked records are changed.
constexpr int kChangeOrder[] = {kKindGroup, kKindLine2, kKindBox2, kKindCircle2, kKindArc2,
                                kKindPolygon2, kKindText2, kKindData2, kKindGrid, kKindBig};

// Codes 50 to 53 address the box a zevObjectsResize reference gives its edge or size to.
constexpr int kAttrX = kAttrLeft;

// Offset of a kind's box (x, y, width, height as four i32; a line's start and delta); -1 for the
// polygon, whose box follows its points.
int boxOffset(int kind) {
    switch (kind) {
        case kKindGroup: case kKindLine2: return 16;
        case kKindBox2: case kKindCircle2: case kKindArc2: return 20;
        case kKindText2: case kKindData2: return 44;
        case kKindGrid: case kKindBig: return 12;
        default: return -1;
    }
}

// Offset of the point 0 of a polygon, as x and y arrays.
constexpr int kPolygonX0 = 44, kPolygonY0 = 72;

i32 wrap(std::int64_t v) { return static_cast<i32>(static_cast<std::uint32_t>(v)); }

void addTo(u8* rec, int at, i32 delta) { storeLE<i32>(rec + at, wrap(std::int64_t{loadLE<i32>(rec + at)} + delta)); }

void storeWidth(u8* rec, int at, int width, i32 v) {
    if (width == 1) rec[at] = static_cast<u8>(v);
    else if (width == 2) storeLE<i16>(rec + at, static_cast<i16>(v));
    else storeLE<i32>(rec + at, v);
}

// A record that heads its object's chain (continuation records hold 0 in their count or length).
bool isHead(int kind, const u8* rec) {
    switch (kind) {
        case kKindPolygon2: return loadLE<i32>(rec + 40) > 0;
        case kKindText2: case kKindData2: return loadLE<i16>(rec + 26) > 0;
        case kKindGrid: return loadLE<i16>(rec + 10) > 0;
        case kKindBig: return loadLE<i16>(rec + 34) > 0;
        default: return true;
    }
}

bool isMarked(int kind, const u8* rec) { return rec[editMarkOffset(kind)] == 1; }

// Visits the marked records to change: visit(kind, index, bytes).
template <typename F>
void forEachMarkedHead(PageData& page, F&& visit) {
    for (int kind : kChangeOrder) {
        const i32 n = recordCount(page, kind);
        for (i32 i = 0; i < n; ++i) {
            u8* rec = recordBytes(page, kind, i);
            if (isMarked(kind, rec) && isHead(kind, rec)) visit(kind, i, rec);
        }
    }
}

// Applies fn(x, y) to each point of a polygon chain after point 0 (its offsets from point 0).
template <typename F>
void forEachRelativePoint(PageData& page, i32 head, F&& fn) {
    if (!chainInside(page, kKindPolygon2, head)) return;
    const i32 n = page.record<Polygon2Record>(kKindPolygon2, head)->pointCount;
    for (i32 i = 1; i < n; ++i) {
        auto* r = page.record<Polygon2Record>(kKindPolygon2, head + i / kPolygonPointsPerRecord);
        fn(r->px[i % kPolygonPointsPerRecord], r->py[i % kPolygonPointsPerRecord]);
    }
}

// The common frame: marks the selection (code 8), logs when asked, changes every marked record.
template <typename F>
int changeMarked(EngineContext& ctx, i32 log, F&& change) {
    PageData* page = editablePage(ctx);
    if (!page || ctx.selection.count < 1) return -1;
    m_intfunSousaClearMarks(ctx);
    const i32 n = m_intfunSousaMarkSelected(ctx, kSousaChange, nullptr);
    if (n < 1) return -1;
    if (log == 1) {
        if (const int r = m_intfunSousaSaveBefore(ctx, n, n); r != 0) return r;
    }
    forEachMarkedHead(*page, [&](int kind, i32 index, u8* rec) { change(*page, kind, index, rec); });
    if (log == 1) m_intfunSousaSaveAfter(ctx, n);
    return 0;
}

// Snaps the box or points of a moved top-level object: its position in modes 3 and 4, its size
// (and an arc's end points on its ellipse) in mode 4.
void snapMoved(EngineContext& ctx, PageData& page, int kind, i32 index, u8* rec) {
    const i32 mode = ctx.gridAttachMode;
    if ((mode != 3 && mode != 4) || loadLE<i16>(rec + 2) != 0) return;
    const int at = kind == kKindPolygon2 ? -1 : boxOffset(kind);
    const int xAt = at >= 0 ? at : kPolygonX0, yAt = at >= 0 ? at + 4 : kPolygonY0;
    storeLE<i32>(rec + xAt, m_intfunSnapX(ctx, loadLE<i32>(rec + xAt)));
    storeLE<i32>(rec + yAt, m_intfunSnapY(ctx, loadLE<i32>(rec + yAt)));
    if (mode != 4) return;
    if (kind == kKindPolygon2) {
        forEachRelativePoint(page, index, [&](i32& x, i32& y) {
            x = m_intfunSnapX(ctx, x);
            y = m_intfunSnapY(ctx, y);
        });
        return;
    }
    storeLE<i32>(rec + at + 8, m_intfunSnapX(ctx, loadLE<i32>(rec + at + 8)));
    storeLE<i32>(rec + at + 12, m_intfunSnapY(ctx, loadLE<i32>(rec + at + 12)));
    if (kind == kKindArc2) {
        auto& arc = *reinterpret_cast<Arc2Record*>(rec);
        arcGridAttach(1, arc.x, arc.y, arc.width, arc.height, arc.startX, arc.startY);
        arcGridAttach(1, arc.x, arc.y, arc.width, arc.height, arc.endX, arc.endY);
    }
}

void moveRecord(EngineContext& ctx, PageData& page, int kind, i32 index, u8* rec, i32 a, i32 b) {
    if (kind == kKindPolygon2) {
        addTo(rec, kPolygonX0, a);
        addTo(rec, kPolygonY0, b);
    } else {
        addTo(rec, boxOffset(kind), a);
        addTo(rec, boxOffset(kind) + 4, b);
    }
    snapMoved(ctx, page, kind, index, rec);
    if (kind == kKindPolygon2) m_intfunPolygonChainBox(page, index);
}

void setAttribute(int kind, u8* rec, i32 code, i32 a) {
    for (const AttrSlot& s : kAttrSlots)
        if (s.code == code && s.kind == kind) storeWidth(rec, s.offset, s.width, a);
}

// Scaling of one coordinate or extent, in 64 bits; the result keeps the low 32 bits as the i32
// arithmetic it stands for would wherever that does not overflow.
struct Scale {
    i32 oldOrigin, newOrigin, oldExtent, newExtent;
    i32 position(i32 v) const {
        const __int128 scaled = (static_cast<__int128>(v) - oldOrigin) * newExtent / oldExtent + newOrigin;
        return static_cast<i32>(static_cast<std::uint32_t>(scaled));
    }
    i32 size(i32 v) const { return wrap(std::int64_t{v} * newExtent / oldExtent); }
};

void scaleRecord(PageData& page, int kind, i32 index, u8* rec, const Scale& sx, const Scale& sy) {
    auto pos = [&](int at, const Scale& s) { storeLE<i32>(rec + at, s.position(loadLE<i32>(rec + at))); };
    auto size = [&](int at, const Scale& s) { storeLE<i32>(rec + at, s.size(loadLE<i32>(rec + at))); };
    if (kind == kKindPolygon2) {
        pos(kPolygonX0, sx);
        pos(kPolygonY0, sy);
        forEachRelativePoint(page, index, [&](i32& x, i32& y) {
            x = sx.size(x);
            y = sy.size(y);
        });
        m_intfunPolygonChainBox(page, index);
        return;
    }
    const int at = boxOffset(kind);
    pos(at, sx);
    pos(at + 4, sy);
    size(at + 8, sx);
    size(at + 12, sy);
    if (kind == kKindArc2) {
        size(36, sx);
        size(40, sy);
        size(44, sx);
        size(48, sy);
    }
}

// The objects of one kind that zevObjectsResize aligns, with the reference among them.
struct ResizeSet {
    i32 objects = 0;
    i32 records = 0;
    const u8* reference = nullptr;
};

bool resizable(int kind) {
    return kind == kKindLine2 || kind == kKindBox2 || kind == kKindText2 || kind == kKindData2;
}

// Marks the selected top-level objects of `kind` (texts with their chains) and picks the reference:
// for the x edge the topmost (then leftmost) object, for the others the leftmost (then topmost).
ResizeSet markForResize(EngineContext& ctx, PageData& page, int kind, i32 code) {
    ResizeSet set;
    const PageSlot& slot = *currentSlot(ctx);
    const int at = boxOffset(kind);
    const i32 entries = std::min(slot.seqLength, recordCount(page, kKindSeq));
    for (i32 e = 0; e < entries; ++e) {
        const auto* entry = page.record<SeqEntry>(kKindSeq, e);
        if (entry->valid != 1) break;
        if (entry->kind != kind || !chainInside(page, kind, entry->index)) continue;
        u8* rec = recordBytes(page, kind, entry->index);
        if (loadLE<i16>(rec + 4) != 1 || isMarked(kind, rec)) continue;
        const i32 chain = chainRecordCount(kind, rec);
        for (i32 r = 0; r < chain; ++r) markForStep(recordBytes(page, kind, entry->index + r), kind, kSousaChange);
        ++set.objects;
        set.records += chain;
        const i32 x = loadLE<i32>(rec + at), y = loadLE<i32>(rec + at + 4);
        if (!set.reference) {
            set.reference = rec;
            continue;
        }
        const i32 rx = loadLE<i32>(set.reference + at), ry = loadLE<i32>(set.reference + at + 4);
        const bool better = code == kAttrX ? (y < ry || (y == ry && x < rx)) : (x < rx || (x == rx && y < ry));
        if (better) set.reference = rec;
    }
    return set;
}

int resize(EngineContext& ctx, i32 kind, i32 code) {
    PageData* page = editablePage(ctx);
    if (!page || ctx.selection.count < 2) return -1;
    m_intfunSousaClearMarks(ctx);
    if (!resizable(kind) || code < kAttrX || code > kAttrHeight) return -1;
    const ResizeSet set = markForResize(ctx, *page, kind, code);
    if (set.objects < 2) return -1;
    const int at = boxOffset(kind) + 4 * (code - kAttrX);
    const i32 value = loadLE<i32>(set.reference + at);
    if (const int r = m_intfunSousaSaveBefore(ctx, set.records, set.records); r != 0) return r;
    forEachMarkedHead(*page, [&](int k, i32, u8* rec) {
        if (k == kind) storeLE<i32>(rec + at, value);
    });
    m_intfunSousaSaveAfter(ctx, set.records);
    return 0;
}

}  // namespace

RPT_EXPORT int32_t zevObjectsChangeInfo(int32_t handle, int32_t code, int32_t a, int32_t b, int32_t log) {
    return withContext(handle, [&](EngineContext& ctx) {
        return changeMarked(ctx, log, [&](PageData& page, int kind, i32 index, u8* rec) {
            if (code == kAttrMove) moveRecord(ctx, page, kind, index, rec, a, b);
            else setAttribute(kind, rec, code, a);
        });
    });
}

RPT_EXPORT int32_t zevObjectsChangeSize(int32_t handle, int32_t oldX, int32_t oldY, int32_t oldWidth,
                                        int32_t oldHeight, int32_t newX, int32_t newY, int32_t newWidth,
                                        int32_t newHeight, int32_t log) {
    return withContext(handle, [&](EngineContext& ctx) {
        if (oldWidth == 0 || oldHeight == 0) return -1;  // nothing to scale from
        const Scale sx{oldX, newX, oldWidth, newWidth}, sy{oldY, newY, oldHeight, newHeight};
        return changeMarked(ctx, log, [&](PageData& page, int kind, i32 index, u8* rec) {
            scaleRecord(page, kind, index, rec, sx, sy);
        });
    });
}

RPT_EXPORT int32_t zevObjectsResize(int32_t handle, int32_t kind, int32_t code) {
    return withContext(handle, [&](EngineContext& ctx) { return resize(ctx, kind, code); });
}
