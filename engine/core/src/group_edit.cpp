// Grouping the selected objects into a new group and dissolving a selected group. Each is one
// edit step written in two parts that carry the same entry count, so that undo and redo take
// them together.
#include <algorithm>
#include <vector>

#include "engine/change.h"
#include "engine/export_guard.h"
#include "engine/record_arrays.h"
#include "engine/undo.h"
#include "engine/zev_change.h"
#include "model/pagecheck.h"

using namespace rpt::engine;
using namespace rpt::model;
using rpt::loadLE;
using rpt::storeLE;
using std::int32_t;

namespace {

bool groupable(int kind) {
    return kind == kKindGroup || kind == kKindGrid || kind == kKindBig || (kind >= kKindLine2 && kind <= kKindData2);
}


// Room in the log for a whole two-part step, checked and made before anything changes.
int reserveLog(EngineContext& ctx, i32 total) {
    if (total > ctx.undo.capacity) return -9;
    return m_intfunGrowUndoBuffer(ctx, total) == 0 ? 0 : -1;
}

// The first run of n group records that the reserve marked for this step.
i32 reservedGroupRun(const PageData& page, i32 n) {
    const int mark = editMarkOffset(kKindGroup);
    i32 run = 0;
    for (i32 i = 0; i < recordCount(page, kKindGroup); ++i) {
        const u8* rec = recordBytes(page, kKindGroup, i);
        const bool reserved = loadLE<i16>(rec) == 0 && rec[mark] == 1 && loadLE<i16>(rec + mark + 2) == kSousaNew;
        run = reserved ? run + 1 : 0;
        if (run == n) return i - n + 1;
    }
    return -1;
}

// Writes the new group's records from the selected top-level objects and links it on top of the
// z order. The head's index, or -1.
i32 buildGroup(EngineContext& ctx, PageSlot& slot, i32 g) {
    PageData& page = slot.page;
    i32 x = 0, y = 0, width = 0, height = 0;
    if (m_intfunSelectionBox(ctx, &x, &y, &width, &height) != 0) return -1;
    const i32 head = reservedGroupRun(page, g);
    if (head < 0 || slot.seqLength >= recordCount(page, kKindSeq)) return -1;
    auto* first = page.record<GroupRecord>(kKindGroup, head);
    first->head = RecordHead{1, 0, 0};
    first->x = x;
    first->y = y;
    first->width = width;
    first->height = height;
    i32 members = 0;
    const i32 entries = entriesInUse(slot);
    for (i32 e = 0; e < entries && members < g * kGroupMembersPerRecord; ++e) {
        const auto* entry = page.record<SeqEntry>(kKindSeq, e);
        if (entry->valid != 1) break;
        if (!groupable(entry->kind) || !chainInside(page, entry->kind, entry->index)) continue;
        if (reinterpret_cast<const RecordHead*>(recordBytes(page, entry->kind, entry->index))->selected != 1) continue;
        auto* holder = page.record<GroupRecord>(kKindGroup, head + members / kGroupMembersPerRecord);
        if (members % kGroupMembersPerRecord == 0 && holder != first) holder->head = RecordHead{1, 0, 0};
        holder->memberKinds[members % kGroupMembersPerRecord] = entry->kind;
        holder->memberIndexes[members % kGroupMembersPerRecord] = entry->index;
        ++members;
    }
    first->memberCount = members;
    auto* entry = page.record<SeqEntry>(kKindSeq, slot.seqLength);
    entry->valid = 1;
    entry->kind = kKindGroup;
    entry->index = head;
    ++slot.seqLength;
    return head;
}

int group(EngineContext& ctx, i32 log) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot || m_intfunSelectionRecount(ctx) != 0 || ctx.selection.count < 2) return -1;
    const i32 selected = ctx.selection.count;
    m_intfunSousaClearMarks(ctx);
    const i32 n = m_intfunSousaMarkSelected(ctx, kSousaGroup, nullptr);
    if (n < 1) return -1;
    m_intfunSousaClearMarks(ctx);
    const i32 g = (selected + kGroupMembersPerRecord - 1) / kGroupMembersPerRecord;
    const i32 total = n + 1 + g;
    if (log == 1) {
        if (const int r = reserveLog(ctx, total); r != 0) return r;
    }
    if (m_intfunGroupReserve(ctx, g, 0) < 0) return -1;
    if (log == 1) {
        if (const int r = m_intfunSousaSaveBefore(ctx, total, g + 1); r != 0) return r;
    }
    const i32 head = buildGroup(ctx, *slot, g);
    if (head < 0) {
        if (log == 1) m_intfunUndoStepBack(ctx, g + 1);
        return -1;
    }
    if (log == 1) m_intfunSousaSaveAfter(ctx, g + 1);

    // Second part: the members leave the sequence list and become group members.
    m_intfunSousaClearMarks(ctx);
    i32 memberRecords = 0;
    const i32 c = m_intfunSousaMarkSelected(ctx, kSousaGroup, &memberRecords);
    if (c < 1) return -1;
    if (log == 1) {
        if (const int r = m_intfunSousaSaveBefore(ctx, total, c); r != 0) return r;
    }
    m_intfunSousaApplyMarks(ctx, 1);
    if (log == 1) m_intfunSousaSaveAfter(ctx, memberRecords);

    clearSelectionFlags(ctx);
    const i32 entries = entriesInUse(*slot);
    if (entries < 1) return -1;
    const auto* last = slot->page.record<SeqEntry>(kKindSeq, entries - 1);
    if (last->valid != 1 || last->kind != kKindGroup || last->index != head) return -1;
    slot->page.record<GroupRecord>(kKindGroup, head)->head.selected = 1;
    ctx.selection = SelectionState{1, kKindGroup, head};
    return 0;
}

struct Member {
    int kind;
    i32 index;
};

// The members of the group at `head`, each checked against the page; false when the group's
// chain or a member lies outside its array.
bool readMembers(const PageData& page, i32 head, std::vector<Member>& out) {
    if (!chainInside(page, kKindGroup, head)) return false;
    const auto* first = page.record<GroupRecord>(kKindGroup, head);
    for (i32 i = 0; i < first->memberCount; ++i) {
        const auto* holder = page.record<GroupRecord>(kKindGroup, head + i / kGroupMembersPerRecord);
        const int kind = holder->memberKinds[i % kGroupMembersPerRecord];
        const i32 index = holder->memberIndexes[i % kGroupMembersPerRecord];
        if (!groupable(kind) || !chainInside(page, kind, index)) return false;
        out.push_back({kind, index});
    }
    return true;
}

// The list position of the first selected top-level group; -1 when there is none.
i32 selectedGroupEntry(const PageSlot& slot) {
    const PageData& page = slot.page;
    const i32 entries = entriesInUse(slot);
    for (i32 e = 0; e < entries; ++e) {
        const auto* entry = page.record<SeqEntry>(kKindSeq, e);
        if (entry->valid != 1) break;
        if (entry->kind != kKindGroup || entry->index < 0 || entry->index >= recordCount(page, kKindGroup)) continue;
        const auto& h = page.record<GroupRecord>(kKindGroup, entry->index)->head;
        if (h.valid == 1 && h.groupMember != 1 && h.selected == 1) return e;
    }
    return -1;
}

int ungroup(EngineContext& ctx, i32 log) {
    PageSlot* slot = currentSlot(ctx);
    if (!slot || m_intfunSelectionRecount(ctx) != 0 || ctx.selection.count != 1) return -1;
    PageData& page = slot->page;
    const i32 s = selectedGroupEntry(*slot);
    if (s < 0) return -1;
    const i32 h = page.record<SeqEntry>(kKindSeq, s)->index;
    std::vector<Member> members;
    if (!readMembers(page, h, members)) return -1;
    const i32 m = static_cast<i32>(members.size());
    const i32 g = groupRecordCount(m);

    i32 k = 0;
    for (const Member& mem : members) k += chainRecordCount(mem.kind, recordBytes(page, mem.kind, mem.index));
    const i32 total = m + k + 1 + g;
    if (log == 1) {
        if (const int r = reserveLog(ctx, total); r != 0) return r;
    }

    // The members' new entries stand at the end of the list, in front of every other object.
    const i32 inUse = entriesInUse(*slot);
    const i32 allocated = recordCount(page, kKindSeq);
    if (allocated < inUse + m && !growRecords(page, kKindSeq, std::max(m, 1))) return -1;
    clearSelectionFlags(ctx);
    m_intfunSousaClearMarks(ctx);
    slot->seqLength = inUse;
    for (i32 i = 0; i < m; ++i) markForStep(recordBytes(page, kKindSeq, inUse + i), kKindSeq, kSousaNew);
    for (const Member& mem : members) {
        const i32 chain = chainRecordCount(mem.kind, recordBytes(page, mem.kind, mem.index));
        for (i32 r = 0; r < chain; ++r) markForStep(recordBytes(page, mem.kind, mem.index + r), mem.kind, kSousaUngroup);
    }
    if (log == 1) {
        if (const int r = m_intfunSousaSaveBefore(ctx, total, m + k); r != 0) return r;
    }
    ctx.selection.count = 0;
    for (const Member& mem : members) {
        auto* head = reinterpret_cast<RecordHead*>(recordBytes(page, mem.kind, mem.index));
        head->groupMember = 0;
        head->selected = 1;
        ++ctx.selection.count;
        auto* entry = page.record<SeqEntry>(kKindSeq, slot->seqLength);
        entry->valid = 1;
        entry->kind = static_cast<i16>(mem.kind);
        entry->index = mem.index;
        ++slot->seqLength;
    }
    if (log == 1) m_intfunSousaSaveAfter(ctx, m + k);

    // Second part: the group's entry leaves the list and its records become free.
    m_intfunSousaClearMarks(ctx);
    markForStep(recordBytes(page, kKindSeq, s), kKindSeq, kSousaDelete);
    for (i32 r = 0; r < g; ++r) markForStep(recordBytes(page, kKindGroup, h + r), kKindGroup, kSousaDelete);
    if (log == 1) {
        if (const int r = m_intfunSousaSaveBefore(ctx, total, g + 1); r != 0) return r;
    }
    m_intfunSousaApplyMarks(ctx, 1);
    if (log == 1) m_intfunSousaSaveAfter(ctx, g + 1);
    return 0;
}

}  // namespace

RPT_EXPORT int32_t zevObjectsGroup(int32_t handle, int32_t log) {
    return withContext(handle, [&](EngineContext& ctx) { return group(ctx, log); });
}

RPT_EXPORT int32_t zevObjectsUngroup(int32_t handle, int32_t log) {
    return withContext(handle, [&](EngineContext& ctx) { return ungroup(ctx, log); });
}
