// The part of the editing engine's undo log that the context, page and creation code rely on:
// emptying the ring, clearing the edit marks and pushing the before- and after-images of a step.
#include <algorithm>
#include <cstring>
#include <new>

#include "base/export.h"
#include "engine/context_table.h"
#include "engine/services.h"
#include "engine/zev_core.h"

namespace rpt::engine {

using namespace rpt::model;

namespace {

// An entry is a head followed by two images of equal size: the record before the step, then the
// record after it.
static_assert(kUndoHeadBytes + 2 * kUndoImageBytes == kUndoEntryBytes);

// Record kinds that take part in edit steps, in the order their records are logged.
constexpr int kLoggedKinds[] = {kKindGroup, kKindLine2, kKindBox2,  kKindCircle2, kKindArc2,
                                kKindPolygon2, kKindText2, kKindData2, kKindGrid, kKindBig};

PageData& currentPage(EngineContext& ctx) { return ctx.slots[ctx.currentSlot].page; }

// Counts from the bytes actually held, not from the page block's counts, so the loops below stay
// inside the array.
i32 recordsIn(const PageData& page, int kind) {
    return static_cast<i32>(page.records[kind].size() / static_cast<std::size_t>(GetStructureSize(kind)));
}

u8* recordAt(PageData& page, int kind, i32 index) {
    return page.records[kind].data() + static_cast<std::size_t>(index) * GetStructureSize(kind);
}

// Byte offset of the edit mark inside a record or sequence entry of `kind`.
int markOffset(int kind) { return kind == kKindSeq ? static_cast<int>(offsetof(SeqEntry, stepFlag)) : editMarkOffset(kind); }

// Visits every marked sequence entry and record in log order: visit(kind, index, bytes).
template <typename F>
void forEachMarked(PageData& page, F&& visit) {
    // Sequence entries are visited from the highest index down, records upwards. The before and
    // after passes both rely on this one order to pair their images, so changing it affects both.
    for (i32 i = recordsIn(page, kKindSeq) - 1; i >= 0; --i) {
        u8* e = recordAt(page, kKindSeq, i);
        if (e[markOffset(kKindSeq)] == 1) visit(kKindSeq, i, e);
    }
    for (int kind : kLoggedKinds) {
        const int mark = markOffset(kind);
        const i32 n = recordsIn(page, kind);
        for (i32 i = 0; i < n; ++i) {
            u8* r = recordAt(page, kind, i);
            if (r[mark] == 1) visit(kind, i, r);
        }
    }
}

u8* entryAt(EngineContext& ctx, i32 slot) {
    return ctx.undo.ring.data() + static_cast<std::size_t>(slot) * kUndoEntryBytes;
}

// The ring holds inUse entries and the spare slot of the end marker.
void ensureRingSlots(EngineContext& ctx) {
    // With inUse = 8 the ring needs 9 entries.
    const std::size_t need = (static_cast<std::size_t>(ctx.undo.inUse) + 1) * kUndoEntryBytes;
    if (ctx.undo.ring.size() < need) ctx.undo.ring.resize(need, 0);
}

}  // namespace

// Swapping with an empty vector gives the old memory back, which clear() would not do. One zeroed
// entry remains as the end marker's slot.
int clearUndoBuffer(EngineContext& ctx) {
    ctx.undo.inUse = 0;
    ctx.undo.writePos = 0;
    ctx.undo.endPos = 0;
    std::vector<u8>().swap(ctx.undo.ring);
    ctx.undo.ring.assign(kUndoEntryBytes, 0);
    return 0;
}

int m_intfunSousaClearMarks(EngineContext& ctx) {
    if (ctx.currentSlot < 0 || ctx.currentSlot >= kSlotCount) return 0;
    PageData& page = currentPage(ctx);
    auto clear = [&](int kind) {
        const int mark = markOffset(kind);
        const i32 n = recordsIn(page, kind);
        for (i32 i = 0; i < n; ++i) {
            u8* r = recordAt(page, kind, i);
            r[mark] = 0;                  // step flag
            storeLE<i16>(r + mark + 2, 0);  // operation code; the locked byte between stays
        }
    };
    clear(kKindSeq);
    for (int kind : kLoggedKinds) clear(kind);
    ctx.undo.stepRecordCount = 0;
    return 0;
}

// Makes room for n more entries, up to the capacity. With writePos 5 and n = 3, inUse rises to 8;
// with a capacity of 6 it stops at 6 and the step wraps over the oldest entries.
int m_intfunGrowUndoBuffer(EngineContext& ctx, i32 n) {
    UndoBuffer& u = ctx.undo;
    const std::int64_t wanted = std::int64_t{u.writePos} + n;
    try {
        if (u.inUse < u.capacity && u.inUse < wanted) {
            const i32 grown = static_cast<i32>(std::min<std::int64_t>(u.capacity, wanted));
            u.ring.resize((static_cast<std::size_t>(grown) + 1) * kUndoEntryBytes, 0);
            // Set after the resize, so a failed allocation leaves inUse matching the ring.
            u.inUse = grown;
        }
        ensureRingSlots(ctx);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

// Logs the marked records as they stand, so it must run after marking and before the change. Each
// entry's head stores no, the operation code, the kind and the index; n should equal the number of
// marked records, since the after pass steps back by it.
int m_intfunSousaSaveBefore(EngineContext& ctx, i32 no, i32 n) {
    UndoBuffer& u = ctx.undo;
    if (n > u.capacity) return -9;
    if (m_intfunGrowUndoBuffer(ctx, n) != 0) return -1;
    if (ctx.currentSlot < 0 || ctx.currentSlot >= kSlotCount) return -1;
    forEachMarked(currentPage(ctx), [&](int kind, i32 index, const u8* bytes) {
        if (u.writePos >= u.inUse) u.writePos = 0;
        u8* e = entryAt(ctx, u.writePos);
        storeLE<i32>(e, no);
        storeLE<i32>(e + 4, loadLE<i16>(bytes + markOffset(kind) + 2));
        storeLE<i32>(e + 8, kind);
        storeLE<i32>(e + 12, index);
        // Copies just the size of this kind; the rest of the image area keeps its earlier bytes.
        std::memcpy(e + kUndoHeadBytes, bytes, static_cast<std::size_t>(GetStructureSize(kind)));
        ++u.writePos;
    });
    // A ring at full capacity wraps, so the marker lands on entry 0. A ring that can still grow
    // puts it in the spare slot instead.
    if (u.inUse == u.capacity && u.writePos >= u.inUse) u.writePos = 0;
    u.endPos = u.writePos;
    storeLE<i32>(entryAt(ctx, u.writePos), 0);  // end marker
    return 0;
}

// Fills in the second image of the entries the before pass just wrote. The same records must still
// be marked, or images end up in the wrong entries. With writePos 2, n = 5 and inUse 10, it starts
// at slot 7 and wraps to end at slot 1.
int m_intfunSousaSaveAfter(EngineContext& ctx, i32 n) {
    UndoBuffer& u = ctx.undo;
    ensureRingSlots(ctx);
    if (ctx.currentSlot < 0 || ctx.currentSlot >= kSlotCount) return 0;
    i32 slot = u.writePos - n;
    if (slot < 0) slot += u.inUse;
    if (slot < 0) slot = 0;
    forEachMarked(currentPage(ctx), [&](int kind, i32, const u8* bytes) {
        if (slot >= u.inUse) slot = 0;
        std::memcpy(entryAt(ctx, slot) + kUndoHeadBytes + kUndoImageBytes, bytes,
                    static_cast<std::size_t>(GetStructureSize(kind)));
        ++slot;
    });
    return 0;
}

// Moves the positions back over n entries, wrapping below zero; the ring's bytes and inUse stay as
// they are.
void m_intfunUndoStepBack(EngineContext& ctx, i32 n) {
    UndoBuffer& u = ctx.undo;
    i32 pos = u.writePos - n;
    if (pos < 0) pos += u.inUse;
    u.writePos = std::max(pos, 0);
    u.endPos = u.writePos;
}

}  // namespace rpt::engine

RPT_EXPORT std::int32_t zevClearUndoBuffer(std::int32_t handle) {
    return rpt::guarded<std::int32_t>(-2, [&]() -> std::int32_t {
        auto* ctx = rpt::engine::findContext(handle);
        return ctx ? rpt::engine::clearUndoBuffer(*ctx) : -1;
    });
}
