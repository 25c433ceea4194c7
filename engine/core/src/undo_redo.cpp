// Undo and redo: the steps of the operation log replayed on the current page, and the joining of
// the two newest steps into one.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/export_guard.h"
#include "engine/record_arrays.h"
#include "engine/services.h"
#include "engine/undo.h"

namespace rpt::engine {

using namespace rpt::model;

namespace {

// These kinds have a RecordHead at the start of their records. The list drives both the clearing
// of the select flags and the check of which kinds undo and redo may write to. kKindSeq is left
// out because the sequence has its own branch in Replay.
constexpr int kSelectableKinds[] = {kKindGroup, kKindGrid,     kKindBig,   kKindLine2, kKindBox2,
                                    kKindCircle2, kKindArc2, kKindPolygon2, kKindText2, kKindData2};

constexpr std::size_t kSeqBytes = sizeof(SeqEntry);

bool loggedKind(int kind) { return std::find(std::begin(kSelectableKinds), std::end(kSelectableKinds), kind) != std::end(kSelectableKinds); }

// Clears the flag in every allocated record, valid or not. Replay::select then counts up from
// zero, so the count handed back covers the records of the replayed step alone.
void unselectPage(EngineContext& ctx, PageData& page) {
    for (int kind : kSelectableKinds) {
        const i32 n = recordCount(page, kind);
        for (i32 i = 0; i < n; ++i) storeLE<i16>(recordBytes(page, kind, i) + offsetof(RecordHead, selected), 0);
    }
    ctx.selection.count = 0;  // kind and index keep their values, as the designer's unselect leaves them
}

// Slot arithmetic of the ring: a slot before 0 continues at the top, one at inUse at 0.
i32 wrapBack(const UndoBuffer& u, i32 slot) { return slot < 0 ? slot + u.inUse : slot; }
// Both wraps correct by one turn only, so a slot may lie at most inUse outside the range. The
// callers see to this by refusing a step count above inUse first.
i32 wrapForward(const UndoBuffer& u, i32 slot) { return slot >= u.inUse ? slot - u.inUse : slot; }

// Whether every entry of a step of slots.size() entries carries that count.
bool stepIntact(const UndoBuffer& u, const std::vector<i32>& slots) {
    // The count is repeated in each entry of a step, so a step that newer entries have partly
    // overwritten shows up as a mismatch.
    const i32 n = static_cast<i32>(slots.size());
    return std::all_of(slots.begin(), slots.end(), [&](i32 s) { return undoEntryHead(u, s).no == n; });
}

// What undo and redo do to one record or sequence entry.
class Replay {
public:
    Replay(EngineContext& ctx, PageSlot& slot) : ctx_(ctx), slot_(slot), page_(slot.page) {}

    // Puts the image from before the step back for one log entry. An entry whose index is out of
    // range is skipped silently, and the rest of the step still runs.
    void undo(i32 s) {
        const SousaEntry h = undoEntryHead(ctx_.undo, s);
        const u8* image = undoEntryImage(ctx_.undo, s, false);
        if (h.obj == kKindSeq) {
            const i32 p = h.ptr;
            if (!entryInRange(p)) return;
            switch (h.sousa) {
                // Nothing is shifted here, so this suits an entry that was appended at the end of
                // the list in use.
                case kSousaNew: putEntry(p, image); setInUse(slot_.seqLength - 1); break;
                // With 6 entries allocated and p = 2, 6 - 1 - 2 = 3 entries move from slots 2-4 to
                // 3-5 and slot 2 takes the image. What stood in slot 5 is lost, which is a spare
                // entry as long as seqLength is below the allocated count.
                case kSousaDelete: case kSousaGroup: case kSousaUngroup:
                    // Back into its old place: the entries from p up move one up, the last allocated drops.
                    std::memmove(entry(p + 1), entry(p), static_cast<std::size_t>(entries() - 1 - p) * kSeqBytes);
                    putEntry(p, image);
                    setInUse(slot_.seqLength + 1);
                    break;
                case kSousaChange: putEntry(p, image); break;
                // If B of A B C D went to the front, the list is A C D B. Undo has p = 1 and last
                // = 3, moves C D up to slots 2-3 over the B there, and writes B at 1. seqLength
                // stays the same.
                case kSousaToFront: {
                    const i32 last = std::min(slot_.seqLength, entries()) - 1;
                    if (p < last) std::memmove(entry(p + 1), entry(p), static_cast<std::size_t>(last - p) * kSeqBytes);
                    putEntry(p, image);
                    break;
                }
                // The mirror case: C of A B C D sent to the back gives C A B D. With p = 2, A B
                // move down to slots 0-1 and C is written at 2.
                case kSousaToBack:
                    if (p > 0) std::memmove(entry(0), entry(1), static_cast<std::size_t>(p) * kSeqBytes);
                    putEntry(p, image);
                    break;
                default: break;
            }
            return;
        }
        if (!recordInRange(h.obj, h.ptr)) return;
        switch (h.sousa) {
            // An undone creation is not selected, so undoing a step of creations alone returns 0,
            // which is still a success.
            case kSousaNew: putRecord(h.obj, h.ptr, image); break;
            case kSousaDelete: case kSousaChange: case kSousaGroup: case kSousaUngroup:
                putRecord(h.obj, h.ptr, image);
                // Selecting has to follow putRecord, because the copied image covers the whole
                // record including its select flag.
                select(h.obj, h.ptr);
                break;
            default: break;
        }
    }

    void redo(i32 s) {
        const SousaEntry h = undoEntryHead(ctx_.undo, s);
        const u8* image = undoEntryImage(ctx_.undo, s, true);
        if (h.obj == kKindSeq) {
            const i32 p = h.ptr;
            if (!entryInRange(p)) return;
            switch (h.sousa) {
                case kSousaNew: case kSousaUngroup: putEntry(p, image); setInUse(slot_.seqLength + 1); break;
                case kSousaChange: putEntry(p, image); break;
                // Closes the gap at p and zeroes the last allocated entry, which would otherwise
                // be left as a duplicate of its neighbour. With 6 entries and p = 2, slots 3-5
                // move to 2-4 and slot 5 is cleared.
                case kSousaDelete: case kSousaGroup:
                    std::memmove(entry(p), entry(p + 1), static_cast<std::size_t>(entries() - 1 - p) * kSeqBytes);
                    std::memset(entry(entries() - 1), 0, kSeqBytes);
                    setInUse(slot_.seqLength - 1);
                    break;
                // To-front and to-back have no case here because sousaRedo hands such a step to
                // redoLayerOrder as a whole.
                default: break;
            }
            return;
        }
        if (!recordInRange(h.obj, h.ptr)) return;
        switch (h.sousa) {
            case kSousaNew: case kSousaUngroup: case kSousaChange:
                putRecord(h.obj, h.ptr, image);
                select(h.obj, h.ptr);
                break;
            // Only the valid flag is cleared. The other bytes and the record's index stay, so the
            // indexes of other records do not shift, and the after image is not needed.
            case kSousaDelete:
                dropRenderings(h.obj, h.ptr);
                storeLE<i16>(recordBytes(page_, h.obj, h.ptr) + offsetof(RecordHead, valid), 0);
                break;
            case kSousaGroup: putRecord(h.obj, h.ptr, image); break;
            default: break;
        }
    }

    // Redo of a to-front or to-back step: the moved entries, taken from their recorded positions
    // in their order, go to the top or the bottom of the list in use.
    void redoLayerOrder(const std::vector<i32>& slots, bool toFront) {
        const i32 used = std::min(slot_.seqLength, entries());
        std::vector<bool> moving(static_cast<std::size_t>(std::max(used, 0)), false);
        // The recorded positions refer to the list before the step. Marking them all first and
        // rebuilding once keeps them correct, whatever the order of the log entries.
        for (i32 s : slots) {
            const SousaEntry h = undoEntryHead(ctx_.undo, s);
            if (h.obj == kKindSeq && h.ptr >= 0 && h.ptr < used) moving[static_cast<std::size_t>(h.ptr)] = true;
        }
        std::vector<u8> moved, others;
        for (i32 i = 0; i < used; ++i) {
            auto& to = moving[static_cast<std::size_t>(i)] ? moved : others;
            to.insert(to.end(), entry(i), entry(i) + kSeqBytes);
        }
        // For A B C D with positions 1 and 2 marked, moved is B C and others is A D. To front
        // gives A D B C, to back gives B C A D.
        std::vector<u8> list = toFront ? others : moved;
        const auto& tail = toFront ? moved : others;
        list.insert(list.end(), tail.begin(), tail.end());
        if (!list.empty()) std::memcpy(entry(0), list.data(), list.size());
    }

private:
    i32 entries() const { return recordCount(page_, kKindSeq); }
    u8* entry(i32 p) { return recordBytes(page_, kKindSeq, p); }
    bool entryInRange(i32 p) const { return p >= 0 && p < entries(); }
    // The kind is tested first, so recordCount is asked only about kinds in the list.
    bool recordInRange(i32 kind, i32 index) const {
        return loggedKind(kind) && index >= 0 && index < recordCount(page_, kind);
    }
    void putEntry(i32 p, const u8* image) { std::memcpy(entry(p), image, kSeqBytes); }
    // Keeps the length between 0 and the allocated count, so later loops over the list in use stay
    // inside the array.
    void setInUse(i32 n) { slot_.seqLength = std::clamp(n, 0, entries()); }
    void dropRenderings(i32 kind, i32 index) {
        if (kind >= kKindLine2) RenderCacheFreeObject(ctx_, kind, index);
    }
    // Cached renderings are found by kind and index, not by content, so they must go whenever the
    // record under that index is replaced.
    void putRecord(i32 kind, i32 index, const u8* image) {
        dropRenderings(kind, index);
        std::memcpy(recordBytes(page_, kind, index), image, static_cast<std::size_t>(GetStructureSize(kind)));
    }
    void select(i32 kind, i32 index) {
        storeLE<i16>(recordBytes(page_, kind, index) + offsetof(RecordHead, selected), 1);
        ++ctx_.selection.count;
        ctx_.selection.kind = kind;
        ctx_.selection.index = index;
    }

    EngineContext& ctx_;
    PageSlot& slot_;
    PageData& page_;
};

// With several records selected, the recount settles the selection. With one or none, the values
// from select stand, and after none the kind is still that of the earlier selection.
i32 finish(EngineContext& ctx, i32* kind) {
    if (ctx.selection.count > 1) m_intfunSelectionRecount(ctx);
    if (kind) *kind = ctx.selection.kind;
    return ctx.selection.count;
}

}  // namespace

// Returns the number of selected objects, or -1 when there is nothing to undo or the log does not
// hold a whole step. All refusals come before unselectPage, so -1 leaves page, selection and
// writePos as they were.
i32 sousaUndo(EngineContext& ctx, i32* kind) {
    UndoBuffer& u = ctx.undo;
    PageSlot* slot = currentSlot(ctx);
    if (!slot || u.inUse < 1 || u.writePos > u.inUse) return -1;
    const bool wrapped = u.inUse == u.capacity;
    const i32 last = u.writePos - 1;
    if (last < 0 && !wrapped) return -1;
    const i32 n = undoEntryHead(u, wrapBack(u, last)).no;
    if (n < 1 || n > u.inUse) return -1;
    if (!wrapped && u.writePos < n) return -1;  // an unwrapped ring holds no step across slot 0

    std::vector<i32> slots;  // oldest first
    // In a full ring of 5 with writePos 1 and n = 3, the slots -2, -1, 0 become 3, 4, 0.
    for (i32 k = 0; k < n; ++k) slots.push_back(wrapBack(u, u.writePos - n + k));
    if (!stepIntact(u, slots)) return -1;

    unselectPage(ctx, slot->page);
    Replay replay(ctx, *slot);
    // The order matters when several entries moved. B and C of A B C D sent to the back give B C A
    // D, and undo must put C back at 2 first, then B at 1; to-front needs the lowest position
    // first. A log that records high positions before low ones therefore runs oldest first here
    // and newest first otherwise.
    const bool toBack = std::any_of(slots.begin(), slots.end(),
                                    [&](i32 s) { return undoEntryHead(u, s).sousa == kSousaToBack; });
    if (toBack) {
        for (i32 s : slots) replay.undo(s);
    } else {
        for (auto it = slots.rbegin(); it != slots.rend(); ++it) replay.undo(*it);
    }
    // Stands on the first slot of the undone step, where redo starts reading. endPos is left
    // alone, so the step stays available.
    u.writePos = wrapBack(u, u.writePos - n);
    return finish(ctx, kind);
}

// Runs the step that starts at writePos; writePos equal to endPos means nothing has been undone.
// As in sousaUndo, every check comes before the first write to the page.
i32 sousaRedo(EngineContext& ctx, i32* kind) {
    UndoBuffer& u = ctx.undo;
    PageSlot* slot = currentSlot(ctx);
    if (!slot || u.inUse < 1 || u.writePos == u.endPos || u.writePos >= u.inUse) return -1;
    const i32 n = undoEntryHead(u, u.writePos).no;
    if (n < 1 || n > u.inUse) return -1;

    std::vector<i32> slots;  // oldest first
    for (i32 k = 0; k < n; ++k) slots.push_back(wrapForward(u, u.writePos + k));
    if (!stepIntact(u, slots)) return -1;

    unselectPage(ctx, slot->page);
    Replay replay(ctx, *slot);
    bool toFront = false, layerOrder = false;
    for (i32 s : slots) {
        const i32 code = undoEntryHead(u, s).sousa;
        // A single to-front entry sends all moved entries of the step to the front.
        if (code == kSousaToFront) toFront = layerOrder = true;
        if (code == kSousaToBack) layerOrder = true;
    }
    if (layerOrder) {
        replay.redoLayerOrder(slots, toFront);
    } else {
        for (i32 s : slots) replay.redo(s);
    }
    // Only a full ring continues at slot 0; below capacity pos may stand at inUse, before the spare slot.
    u.writePos += n;
    if (u.inUse == u.capacity && u.writePos >= u.inUse) u.writePos -= u.inUse;
    return finish(ctx, kind);
}

// Makes the two newest steps undo and redo as one by writing their total into every entry of both.
// Steps of 2 and 3 entries become one of 5. The page is not touched, and -1 means no two whole
// steps were found.
i32 undoNoChange(EngineContext& ctx) {
    UndoBuffer& u = ctx.undo;
    if (u.inUse < 1 || u.writePos > u.inUse) return -1;
    const bool wrapped = u.inUse == u.capacity;
    // Walking back past slot 0 only continues at the top in a ring that has wrapped.
    auto back = [&](i32 slot) { return slot >= 0 ? slot : wrapped ? slot + u.inUse : -1; };
    const i32 last = back(u.writePos - 1);
    if (last < 0) return -1;
    const i32 a = undoEntryHead(u, last).no;
    if (a < 1 || a >= u.inUse) return -1;
    // The newest step fills a slots below writePos, so the previous one ends just beneath. With
    // writePos 6 and a = 2, that is slot 3.
    const i32 previous = back(u.writePos - a - 1);
    if (previous < 0) return -1;
    const i32 b = undoEntryHead(u, previous).no;
    // The sum is formed in 64 bits, since a damaged count could overflow i32 and slip past the
    // limit.
    if (b < 1 || std::int64_t{a} + b > u.inUse) return -1;
    const i32 joined = a + b;
    // All slots are checked before any is written, so a refusal cannot leave a half-joined step.
    for (i32 i = 0; i < joined; ++i) {
        const i32 s = back(u.writePos - 1 - i);
        if (s < 0) return -1;  // an unwrapped ring holds fewer than a + b entries before pos
    }
    for (i32 i = 0; i < joined; ++i) {
        // The step count is the first i32 of an entry, so it is stored at offset 0.
        u8* e = u.ring.data() + static_cast<std::size_t>(wrapBack(u, u.writePos - 1 - i)) * kUndoEntryBytes;
        storeLE<i32>(e, joined);
    }
    return 0;
}

}  // namespace rpt::engine

using rpt::engine::EngineContext;

RPT_EXPORT std::int32_t zevSousaUndo(std::int32_t handle, std::int32_t* kind) {
    return rpt::engine::withContext(handle, [&](EngineContext& ctx) { return rpt::engine::sousaUndo(ctx, kind); });
}

RPT_EXPORT std::int32_t zevSousaRedo(std::int32_t handle, std::int32_t* kind) {
    return rpt::engine::withContext(handle, [&](EngineContext& ctx) { return rpt::engine::sousaRedo(ctx, kind); });
}

RPT_EXPORT std::int32_t zevUndoNoChange(std::int32_t handle) {
    return rpt::engine::withContext(handle, [&](EngineContext& ctx) { return rpt::engine::undoNoChange(ctx); });
}

RPT_EXPORT std::int32_t zevClearUndoBuffer(std::int32_t handle) {
    return rpt::engine::withContext(handle, [&](EngineContext& ctx) { return rpt::engine::clearUndoBuffer(ctx); });
}
