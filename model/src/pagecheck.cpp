/*
 * Tests that the objects named by a page's sequence entries, directly or through groups, lie
 * wholly inside the page's record arrays. checkPageChains walks the entries and hands plain
 * objects to chainInside and groups to groupInside, which checks the group's own chain before it
 * reads members and then recurses into nested groups.
 */
#include "model/pagecheck.h"

namespace rpt::model {

namespace {

bool isObjectKind(int kind) { return kind >= kKindGroup && kind <= kKindData2 && GetStructureSize(kind) > 0; }

bool groupInside(const PageData& page, i32 index, int depth) {
    // The depth limit also ends a group that contains itself. The chain test must pass before the
    // loop, which reads the continuation records.
    if (depth > kMaxGroupDepth || !chainInside(page, kKindGroup, index)) return false;
    const auto* first = page.record<GroupRecord>(kKindGroup, index);
    const i32 n = first->memberCount;
    for (i32 i = 0; i < n; ++i) {
        const auto* rec = page.record<GroupRecord>(kKindGroup, index + i / kGroupMembersPerRecord);
        const int kind = rec->memberKinds[i % kGroupMembersPerRecord];
        const i32 member = rec->memberIndexes[i % kGroupMembersPerRecord];
        if (!isObjectKind(kind)) return false;
        if (kind == kKindGroup ? !groupInside(page, member, depth + 1) : !chainInside(page, kind, member))
            return false;
    }
    return true;
}

}  // namespace

bool chainInside(const PageData& page, int kind, i32 index) {
    if (!isObjectKind(kind) || index < 0 || index >= page.count(kind)) return false;
    const int records = chainRecordCount(kind, page.records[kind].data() +
                                                   static_cast<std::size_t>(index) * GetStructureSize(kind));
    // Added in 64 bits so that a large record count cannot overflow: index 3 with 2 records needs
    // a count of at least 5.
    return static_cast<int64_t>(index) + records <= page.count(kind);
}

bool checkPageChains(const PageData& page) {
    for (i32 i = 0; i < page.count(kKindSeq); ++i) {
        const auto* e = page.record<SeqEntry>(kKindSeq, i);
        if (e->valid != 1) break;  // entries in use are kept together at the front
        if (e->kind == kKindGroup ? !groupInside(page, e->index, 0) : !chainInside(page, e->kind, e->index))
            return false;
    }
    return true;
}

}  // namespace rpt::model
