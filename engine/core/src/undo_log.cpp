// The operation log of the current page: edit marks, the ring of log entries with its growth and
// wrap-around, the before- and after-images of a step, and the routines that carry out marks.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "base/export.h"
#include "engine/context_table.h"
#include "engine/create.h"
#include "engine/record_arrays.h"
#include "engine/services.h"
#include "engine/undo.h"

namespace rpt::engine {

using namespace rpt::model;

namespace {

// Record kinds that take part in edit steps, in the order their records are logged.
constexpr int kLoggedKinds[] = {kKindGroup, kKindLine2, kKindBox2,  kKindCircle2, kKindArc2,
                                kKindPolygon2, kKindText2, kKindData2, kKindGrid, kKindBig};

constexpr int kSelectedAt = offsetof(RecordHead, selected);

// This test and kLoggedKinds must name the same kinds. One accepted here but absent from the list
// could be marked, yet would never be logged, applied or cleared. The range test relies on the
// kinds from kKindLine2 to kKindData2 being numbered without a foreign one between.
bool takesPartInSteps(int kind) { return kind == kKindGroup || kind == kKindGrid || kind == kKindBig ||
                                         (kind >= kKindLine2 && kind <= kKindData2); }

// The mark offset is -1 for a kind that takes no part in steps, so such kinds must be filtered out
// before this is called.
bool isMarked(const u8* r, int kind) { return r[sousaMarkOffset(kind)] == 1; }

void mark(u8* r, int kind, i32 code) { markForStep(r, kind, static_cast<i16>(code)); }

// Visits every marked sequence entry and record in log order: visit(kind, index, bytes).
template <typename F>
void forEachMarked(PageData& page, F&& visit) {
    // Sequence entries are visited from the last to the first, records in ascending order. The
    // before- and after-images are paired by nothing but this order, so a change here must hold
    // for both saving routines.
    for (i32 i = recordCount(page, kKindSeq) - 1; i >= 0; --i) {
        u8* e = recordBytes(page, kKindSeq, i);
        if (isMarked(e, kKindSeq)) visit(kKindSeq, i, e);
    }
    for (int kind : kLoggedKinds) {
        const i32 n = recordCount(page, kind);
        for (i32 i = 0; i < n; ++i) {
            u8* r = recordBytes(page, kind, i);
            if (isMarked(r, kind)) visit(kind, i, r);
        }
    }
}

i32 countMarked(PageData& page) {
    i32 n = 0;
    forEachMarked(page, [&](int, i32, const u8*) { ++n; });
    return n;
}

// The pointer goes stale when the ring is resized, so growth has to be complete before entries are
// written.
u8* entryAt(UndoBuffer& u, i32 slot) { return u.ring.data() + static_cast<std::size_t>(slot) * kUndoEntryBytes; }

// The ring holds inUse entries and the spare slot of the end marker.
void ensureRingSlots(UndoBuffer& u) {
    // With 10 entries in use the ring needs 11 slots. It is only ever enlarged here, and the new
    // bytes are zero.
    const std::size_t need = (static_cast<std::size_t>(std::max(u.inUse, 0)) + 1) * kUndoEntryBytes;
    if (u.ring.size() < need) u.ring.resize(need, 0);
}

// Marks the records of a chain that starts at `head`: the head and its continuation records,
// as many as the head's count or length asks for and the array holds.
void markChain(PageData& page, int kind, i32 head, i32 code) {
    const i32 n = recordCount(page, kind);
    if (head < 0 || head >= n) return;
    const i32 chain = chainRecordCount(kind, recordBytes(page, kind, head));
    // The sum is formed in 64 bits so that a huge stored length cannot wrap. Head 5 with a chain
    // of 4 in an array of 7 marks records 5 and 6.
    const i32 last = static_cast<i32>(std::min<std::int64_t>(std::int64_t{head} + chain, n));
    for (i32 i = head; i < last; ++i) mark(recordBytes(page, kind, i), kind, code);
}

// The box of a selected object in absolute twips, 64-bit so that no sum wraps.
struct Extent {
    std::int64_t left, top, right, bottom;
};
Extent objectExtent(int kind, const u8* r) {
    auto box = [&](int at) {
        // This relies on x, y, width and height lying in four consecutive 32-bit fields from the
        // given offset.
        const std::int64_t x = loadLE<i32>(r + at), y = loadLE<i32>(r + at + 4);
        return Extent{x, y, x + loadLE<i32>(r + at + 8), y + loadLE<i32>(r + at + 12)};
    };
    switch (kind) {
        case kKindGroup: return box(offsetof(GroupRecord, x));
        case kKindGrid: case kKindBig: return box(offsetof(GridRecord, x));
        case kKindLine2: {
            const std::int64_t x1 = loadLE<i32>(r + offsetof(Line2Record, x));
            const std::int64_t y1 = loadLE<i32>(r + offsetof(Line2Record, y));
            // A line stores its far end as a signed distance, so it may run left or up: x 500 with
            // dx -200 gives left 300 and right 500. The minimum and maximum below put the edges in
            // order.
            const std::int64_t x2 = x1 + loadLE<i32>(r + offsetof(Line2Record, dx));
            const std::int64_t y2 = y1 + loadLE<i32>(r + offsetof(Line2Record, dy));
            return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        }
        case kKindBox2: case kKindCircle2: case kKindArc2: return box(offsetof(Box2Record, x));
        case kKindPolygon2: return box(offsetof(Polygon2Record, x));
        default: return box(offsetof(Text2Record, x));  // texts and data fields
    }
}

}  // namespace

// ---- Entries ------------------------------------------------------------------------------------

SousaEntry undoEntryHead(const UndoBuffer& u, i32 slot) {
    const u8* e = u.ring.data() + static_cast<std::size_t>(slot) * kUndoEntryBytes;
    // The four words are the step number, the operation code, the record kind and the record
    // index, as m_intfunSousaSaveBefore writes them.
    return {loadLE<i32>(e), loadLE<i32>(e + 4), loadLE<i32>(e + 8), loadLE<i32>(e + 12)};
}

const u8* undoEntryImage(const UndoBuffer& u, i32 slot, bool after) {
    return u.ring.data() + static_cast<std::size_t>(slot) * kUndoEntryBytes + (after ? kUndoAfterAt : kUndoBeforeAt);
}

// ---- Marks --------------------------------------------------------------------------------------

int sousaMarkOffset(int kind) {
    // Sequence entries keep their step flag at a place of their own. In both layouts the operation
    // code follows two bytes after the flag, which the clearing, logging and applying code depends
    // on.
    if (kind == kKindSeq) return static_cast<int>(offsetof(SeqEntry, stepFlag));
    return takesPartInSteps(kind) ? editMarkOffset(kind) : -1;
}

int m_intfunSousaClearMarks(EngineContext& ctx) {
    // The count is reset even when there is no current page, so a stale step size is not carried
    // on.
    ctx.undo.stepRecordCount = 0;
    PageSlot* slot = currentSlot(ctx);
    if (!slot) return 0;
    auto clear = [&](int kind) {
        const int at = sousaMarkOffset(kind);
        const i32 n = recordCount(slot->page, kind);
        for (i32 i = 0; i < n; ++i) {
            u8* r = recordBytes(slot->page, kind, i);
            r[at] = 0;                    // step flag
            storeLE<i16>(r + at + 2, 0);  // operation code; the locked byte between stays
        }
    };
    clear(kKindSeq);
    for (int kind : kLoggedKinds) clear(kind);
    return 0;
}

int m_intfunSousaMarkGroup(EngineContext& ctx, i32 groupIndex, i32 code) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot) return -1;
    PageData& page = slot->page;
    const i32 groups = recordCount(page, kKindGroup);
    if (groupIndex < 0 || groupIndex >= groups) return -1;
    if (isMarked(recordBytes(page, kKindGroup, groupIndex), kKindGroup)) return -1;
    mark(recordBytes(page, kKindGroup, groupIndex), kKindGroup, code);
    // For grouping only the group's first record gets the code and the members stay unmarked. The
    // other codes go on to mark everything the group contains.
    if (code == kSousaGroup) return 0;

    // Nested groups are walked with a work list, not recursion: a form file decides how deep
    // they go. A group already marked is not entered twice, so a cycle ends.
    std::vector<i32> pending{groupIndex};
    while (!pending.empty()) {
        const i32 head = pending.back();
        pending.pop_back();
        // A negative member count is read as 0, so a damaged group simply has no members.
        const i32 members = std::max(loadLE<i32>(recordBytes(page, kKindGroup, head) + offsetof(GroupRecord, memberCount)), 0);
        for (i32 i = 0; i < members; ++i) {
            // The members of a large group spill over into the records after its head. If a record
            // held 10 members, member 23 would be slot 3 of record head + 2. The walk ends where
            // the array does.
            const std::int64_t holder = std::int64_t{head} + i / kGroupMembersPerRecord;
            if (holder >= groups) break;
            u8* g = recordBytes(page, kKindGroup, static_cast<i32>(holder));
            // Marking the holder is what brings the group's continuation records into the step;
            // for the head it merely repeats the mark.
            mark(g, kKindGroup, code);
            const int k = i % kGroupMembersPerRecord;
            const int kind = loadLE<i16>(g + offsetof(GroupRecord, memberKinds) + 2 * k);
            const i32 index = loadLE<i32>(g + offsetof(GroupRecord, memberIndexes) + 4 * k);
            if (kind == kKindGroup) {
                // An index outside the array and a group that is already marked are both passed
                // over, and the walk goes on with the next member.
                if (index < 0 || index >= groups || isMarked(recordBytes(page, kKindGroup, index), kKindGroup)) continue;
                mark(recordBytes(page, kKindGroup, index), kKindGroup, code);
                pending.push_back(index);
            } else if (takesPartInSteps(kind)) {
                markChain(page, kind, index, code);
            }
        }
    }
    return 0;
}

i32 m_intfunSousaMarkSelected(EngineContext& ctx, i32 code, i32* recordCountOut) {
    PageSlot* slot = currentSlot(ctx);
    if (recordCountOut) *recordCountOut = 0;
    if (!slot) return -1;
    PageData& page = slot->page;
    // A replace is split in two: the records are marked as deleted while their sequence entries
    // are marked as changed, so the entries keep their places in the list.
    const i32 recordCode = code == kSousaReplace ? kSousaDelete : code;
    const i32 entryCode = code == kSousaReplace ? kSousaChange : code;

    const i32 entries = recordCount(page, kKindSeq);
    for (i32 i = 0; i < entries; ++i) {
        u8* e = recordBytes(page, kKindSeq, i);
        // The list is kept without gaps, so the first entry that is not valid ends it.
        if (loadLE<i16>(e + offsetof(SeqEntry, valid)) != 1) break;
        const int kind = loadLE<i16>(e + offsetof(SeqEntry, kind));
        const i32 index = loadLE<i32>(e + offsetof(SeqEntry, index));
        // Kind and index come from the stored entry and are checked before they are used to
        // address a record.
        if (!takesPartInSteps(kind) || index < 0 || index >= recordCount(page, kind)) continue;
        const u8* r = recordBytes(page, kind, index);
        // A record already marked, for instance as a member of a group handled earlier, keeps its
        // first code, and its sequence entry is not marked by this pass.
        if (loadLE<i16>(r + kSelectedAt) != 1 || isMarked(r, kind)) continue;
        // A plain change leaves the entry unmarked, so only the records themselves enter the step.
        if (code != kSousaChange) mark(e, kKindSeq, entryCode);
        if (kind == kKindGroup) m_intfunSousaMarkGroup(ctx, index, recordCode);
        else markChain(page, kind, index, recordCode);
    }

    // The totals are counted afresh over the page, so they include chain and group continuation
    // records as well as marks set before this call. With 5 records and 2 entries the result is 7,
    // while recordCountOut and stepRecordCount get 5.
    i32 total = 0, markedEntries = 0;
    forEachMarked(page, [&](int kind, i32, const u8*) {
        ++total;
        if (kind == kKindSeq) ++markedEntries;
    });
    ctx.undo.stepRecordCount = total - markedEntries;
    if (recordCountOut) *recordCountOut = total - markedEntries;
    return total;
}

int m_intfunSousaApplyMarks(EngineContext& ctx, int mode) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot) return 0;
    PageData& page = slot->page;
    if (mode == 1) {
        // Marked entries leave the list; the others close up in their order. Only entries that
        // stood among those in use lower the count in use.
        const i32 entries = recordCount(page, kKindSeq);
        const std::size_t size = sizeof(SeqEntry);
        i32 kept = 0, removedInUse = 0;
        for (i32 i = 0; i < entries; ++i) {
            u8* e = recordBytes(page, kKindSeq, i);
            if (isMarked(e, kKindSeq)) {
                // With 5 entries in use and those at 1 and 3 marked, two are removed and the
                // length becomes 3. Marked entries beyond the length are dropped without being
                // subtracted.
                if (i < slot->seqLength) ++removedInUse;
                continue;
            }
            if (kept != i) std::memmove(recordBytes(page, kKindSeq, kept), e, size);
            ++kept;
        }
        slot->seqLength = std::clamp(slot->seqLength - removedInUse, 0, entries);
        // The cleared tail has a valid flag of 0, which is what stops the walks that do not use
        // seqLength.
        for (i32 i = slot->seqLength; i < entries; ++i) std::memset(recordBytes(page, kKindSeq, i), 0, size);
    }
    for (int kind : kLoggedKinds) {
        const i32 n = recordCount(page, kind);
        const int at = sousaMarkOffset(kind);
        for (i32 i = 0; i < n; ++i) {
            u8* r = recordBytes(page, kind, i);
            if (r[at] != 1) continue;
            const i16 code = loadLE<i16>(r + at + 2);
            if (code == kSousaDelete) {
                // Deleting only clears the valid flag. The record stays in its place, so the
                // indexes held by sequence entries and groups keep pointing at the same records.
                storeLE<i16>(r + offsetof(RecordHead, valid), 0);
                if (kind >= kKindLine2) RenderCacheFreeObject(ctx, kind, i);
            } else if (code == kSousaGroup) {
                storeLE<i16>(r + offsetof(RecordHead, groupMember), 1);
            }
        }
    }
    return 0;
}

int m_intfunGroupReserve(EngineContext& ctx, i32 n, int mode) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot || n < 1) return -1;
    PageData& page = slot->page;
    const bool skipMarked = mode == 1 || mode == 2;
    // In modes 1 and 2 free records that already carry a mark are skipped, so several reservations
    // in one step do not receive the same records.
    i32 at = findFreeRun(page, kKindGroup, n, skipMarked);
    if (at < 0) {
        if (!growRecords(page, kKindGroup, n)) return -1;
        // Growing by n records makes room for an unbroken run, and the search is repeated to find
        // where it starts.
        at = findFreeRun(page, kKindGroup, n, skipMarked);
        if (at < 0) return -1;
    }
    for (i32 i = 0; i < n; ++i) mark(recordBytes(page, kKindGroup, at + i), kKindGroup, kSousaNew);
    // Mode 2 reserves the group records alone. The other modes add a sequence entry, which is the
    // 1 in n + 1.
    if (mode == 2) return n;
    return m_intfunSeqReserve(ctx) < 0 ? -1 : n + 1;
}

// ---- The log ------------------------------------------------------------------------------------

int clearUndoBuffer(EngineContext& ctx) {
    UndoBuffer& u = ctx.undo;
    u.inUse = 0;
    u.writePos = 0;
    u.endPos = 0;
    // Swapping with an empty vector gives the memory back, which clear() need not do. The ring
    // then starts again with one zeroed slot for the end marker.
    std::vector<u8>().swap(u.ring);
    u.ring.assign(kUndoEntryBytes, 0);
    return 0;
}

int m_intfunGrowUndoBuffer(EngineContext& ctx, i32 n) {
    UndoBuffer& u = ctx.undo;
    // The need is measured from the write position, so entries freed by stepping back are reused
    // before the ring grows. With capacity 100, 10 in use, position 8 and n 5 it grows to 13. From
    // position 98 it stops at 100 and the step wraps.
    const std::int64_t wanted = std::int64_t{u.writePos} + std::max(n, 0);
    try {
        if (u.inUse < u.capacity && u.inUse < wanted) {
            const i32 grown = static_cast<i32>(std::min<std::int64_t>(u.capacity, wanted));
            u.ring.resize((static_cast<std::size_t>(grown) + 1) * kUndoEntryBytes, 0);
            // The count in use is raised only after the resize has succeeded, so it never exceeds
            // what the ring holds.
            u.inUse = grown;
        }
        ensureRingSlots(u);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

int m_intfunSousaSaveBefore(EngineContext& ctx, i32 no, i32 n) {
    UndoBuffer& u = ctx.undo;
    PageSlot* slot = currentSlot(ctx);
    if (!slot) return -1;
    // The ring must hold the whole step and the end marker after it: a step of capacity entries
    // would put the marker over its own first entry and could never be undone, so it is refused
    // like a larger one and the caller may repeat without logging.
    const i32 need = std::max(n, countMarked(slot->page));
    if (need >= u.capacity) return -9;
    if (m_intfunGrowUndoBuffer(ctx, need) != 0) return -1;
    forEachMarked(slot->page, [&](int kind, i32 index, const u8* bytes) {
        // The step goes on at slot 0 when it reaches the end of the entries in use, overwriting
        // the oldest ones there.
        if (u.writePos >= u.inUse) u.writePos = 0;
        u8* e = entryAt(u, u.writePos);
        storeLE<i32>(e, no);
        storeLE<i32>(e + 4, loadLE<i16>(bytes + sousaMarkOffset(kind) + 2));
        storeLE<i32>(e + 8, kind);
        storeLE<i32>(e + 12, index);
        std::memcpy(e + kUndoBeforeAt, bytes, static_cast<std::size_t>(GetStructureSize(kind)));
        ++u.writePos;
    });
    // In a ring at full capacity the position returns to 0, and the marker takes the place of the
    // oldest entry. A ring that can still grow keeps the marker in its spare slot.
    if (u.inUse == u.capacity && u.writePos >= u.inUse) u.writePos = 0;
    u.endPos = u.writePos;
    // Step number 0 denotes the end. The write position stays on the marker, so the next step
    // overwrites it.
    storeLE<i32>(entryAt(u, u.writePos), 0);  // end marker
    return 0;
}

int m_intfunSousaSaveAfter(EngineContext& ctx, i32 n) {
    UndoBuffer& u = ctx.undo;
    PageSlot* slot = currentSlot(ctx);
    if (!slot || n < 1 || u.inUse < 1) return 0;
    ensureRingSlots(u);
    // The step begins n entries before the write position: with 100 in use, position 2 and n 5
    // this is -3, hence slot 97, and the images go to 97, 98, 99, 0 and 1. The marks must be the
    // same ones as at m_intfunSousaSaveBefore, otherwise images land in the entries of other
    // records.
    i32 at = u.writePos - std::min(n, u.inUse);
    if (at < 0) at += u.inUse;
    i32 left = n;  // never more than the step's own entries
    forEachMarked(slot->page, [&](int kind, i32, const u8* bytes) {
        if (left <= 0) return;
        if (at >= u.inUse) at = 0;
        std::memcpy(entryAt(u, at) + kUndoAfterAt, bytes, static_cast<std::size_t>(GetStructureSize(kind)));
        ++at;
        --left;
    });
    return 0;
}

void m_intfunUndoStepBack(EngineContext& ctx, i32 n) {
    UndoBuffer& u = ctx.undo;
    // This is the same backward wrap as in m_intfunSousaSaveAfter, but the write position itself
    // moves. The number is limited to the entries in use, so one subtraction is enough to wrap.
    i32 pos = u.writePos - std::clamp(n, 0, std::max(u.inUse, 0));
    if (pos < 0) pos += u.inUse;
    u.writePos = std::max(pos, 0);
    u.endPos = u.writePos;
    if (static_cast<std::size_t>(u.writePos) * kUndoEntryBytes < u.ring.size())
        storeLE<i32>(entryAt(u, u.writePos), 0);
}

// ---- Selection helpers --------------------------------------------------------------------------

int m_intfunSelectionBox(EngineContext& ctx, i32* x, i32* y, i32* width, i32* height) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot) return -1;
    const PageData& page = slot->page;
    // The start values lie at opposite extremes so that the first selected object replaces them.
    // Any one left unchanged means there is no box to report.
    std::int64_t left = std::numeric_limits<i32>::max(), top = left;
    std::int64_t right = -1000000, bottom = right;
    const i32 entries = recordCount(page, kKindSeq);
    for (i32 i = 0; i < entries; ++i) {
        const u8* e = recordBytes(page, kKindSeq, i);
        if (loadLE<i16>(e + offsetof(SeqEntry, valid)) != 1) break;
        const int kind = loadLE<i16>(e + offsetof(SeqEntry, kind));
        const i32 index = loadLE<i32>(e + offsetof(SeqEntry, index));
        if (!takesPartInSteps(kind) || index < 0 || index >= recordCount(page, kind)) continue;
        const u8* r = recordBytes(page, kind, index);
        if (loadLE<i16>(r + kSelectedAt) != 1) continue;
        const Extent b = objectExtent(kind, r);
        left = std::min(left, b.left);
        top = std::min(top, b.top);
        right = std::max(right, b.right);
        bottom = std::max(bottom, b.bottom);
    }
    if (left == std::numeric_limits<i32>::max() || top == std::numeric_limits<i32>::max() || right == -1000000 ||
        bottom == -1000000)
        return -1;
    const std::int64_t w = right - left, h = bottom - top;
    constexpr std::int64_t kMax = std::numeric_limits<i32>::max();
    // The box must have both a width and a height: a single horizontal line gives h 0 and the
    // result -1. The outputs are written only after these checks, so they keep their values on
    // failure.
    if (w < 1 || h < 1 || w > kMax || h > kMax || left < std::numeric_limits<i32>::min() ||
        top < std::numeric_limits<i32>::min())
        return -1;
    if (x) *x = static_cast<i32>(left);
    if (y) *y = static_cast<i32>(top);
    if (width) *width = static_cast<i32>(w);
    if (height) *height = static_cast<i32>(h);
    return 0;
}

int m_intfunSelectionRecount(EngineContext& ctx) {
    PageSlot* slot = currentSlot(ctx);
    // On this -1 the stored selection is left as it was; it is replaced only at the end, from a
    // fresh local state.
    if (!slot || slot->page.records[kKindSeq].empty()) return -1;
    const PageData& page = slot->page;
    SelectionState s{};
    // The length in use limits this walk instead of the entries' valid flags, and it is capped by
    // the records actually present.
    const i32 entries = std::min(slot->seqLength, recordCount(page, kKindSeq));
    for (i32 i = 0; i < entries; ++i) {
        const u8* e = recordBytes(page, kKindSeq, i);
        const int kind = loadLE<i16>(e + offsetof(SeqEntry, kind));
        const i32 index = loadLE<i32>(e + offsetof(SeqEntry, index));
        if (!takesPartInSteps(kind) || index < 0 || index >= recordCount(page, kind)) continue;
        const u8* r = recordBytes(page, kind, index);
        // Group members are passed over, so a selected group counts once, through its own record.
        if (loadLE<i16>(r) != 1 || loadLE<i16>(r + offsetof(RecordHead, groupMember)) == 1 ||
            loadLE<i16>(r + kSelectedAt) != 1)
            continue;
        ++s.count;
        // Each hit overwrites kind and index, so they describe the last object counted. They
        // identify the whole selection only when the count is 1.
        s.kind = kind;
        s.index = index;
    }
    ctx.selection = s;
    return 0;
}

}  // namespace rpt::engine
