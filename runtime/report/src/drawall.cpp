// The walk over a page's objects in z order, groups, and the neutral drawing state around it.
#include <cstring>

#include "device/device.h"
#include "device/fonts.h"
#include "report/draw.h"
#include "model/pagecheck.h"
#include "report/drawers.h"

namespace rpt::report {
namespace {

using namespace rpt::model;

// Values of job.drawMode. The first filters nothing, the second leaves out data objects, and the
// third leaves out shapes and text; kKindBig is decided by its own fixed field.
enum DrawModeValue { kModeAll = 1, kModeNoData = 2, kModeDataOnly = 3 };

// Relies on the kind numbers of each generation being contiguous from line to text. A kind
// inserted between them would be filtered as a shape too.
bool isShapeOrText(int kind) { return (kind >= kKindLine && kind <= kKindText) || (kind >= kKindLine2 && kind <= kKindText2); }
bool isDataKind(int kind) { return kind == kKindData || kind == kKindData2 || kind == kKindGrid; }

const u8* recordAt(const RuntimeJob& job, int kind, i32 index) {
    return job.slot().page.records[kind].data() + static_cast<std::size_t>(index) * GetStructureSize(kind);
}

i16 bigFixed(const RuntimeJob& job, i32 index) {
    return reinterpret_cast<const BigRecord*>(recordAt(job, kKindBig, index))->fixed;
}

// Calls the drawer of one object; kinds without a drawer are passed over.
void drawObject(RuntimeJob& job, int kind, i32 index, int depth) {
    switch (kind) {
        // Only the top-level list gets here with a group, at depth 0, so its members are drawn at
        // depth 1. Nested groups are called directly by GroupDraw.
        case kKindGroup: GroupDraw(job, index, depth + 1); break;
        case kKindLine: case kKindLine2: DrawLine(job, kind, index); break;
        case kKindBox: case kKindBox2: DrawBox(job, kind, index); break;
        case kKindCircle: case kKindCircle2: DrawCircle(job, kind, index); break;
        case kKindArc: case kKindArc2: DrawArc(job, kind, index); break;
        case kKindPolygon: case kKindPolygon2: DrawPolygon(job, kind, index); break;
        default: drawOtherObject(job, kind, index); break;
    }
}

// Whether the draw mode leaves out an object of the top level (group members follow their own rule).
bool skippedAtTop(const RuntimeJob& job, int kind, i32 index) {
    const int mode = job.drawMode;
    if (mode == kModeDataOnly && isShapeOrText(kind)) return true;
    if (mode == kModeNoData && isDataKind(kind)) return true;
    // Fixed 0 counts as data and 1 as form content. Any other value matches neither test, so such
    // an object is drawn in every mode.
    if (kind == kKindBig) {
        const i16 fixed = bigFixed(job, index);
        if (mode == kModeNoData && fixed == 0) return true;
        if (mode == kModeDataOnly && fixed == 1) return true;
    }
    return false;
}

// Differs from the top-level rule in one case: in data-only mode a kKindBig member with fixed 1 is
// still drawn.
bool skippedInGroup(const RuntimeJob& job, int kind, i32 index) {
    const int mode = job.drawMode;
    if (mode == kModeDataOnly && isShapeOrText(kind)) return true;
    if (mode == kModeNoData && isDataKind(kind)) return true;
    return kind == kKindBig && mode == kModeNoData && bigFixed(job, index) == 0;
}

// The remembered text font is cleared because the walk creates another font right after this call.
void fillDrawParams(RuntimeJob& job) {
    refreshDrawState(job);
    job.fontMemo = TextFontMemo{};
}

}  // namespace

int GroupDraw(RuntimeJob& job, i32 index, int depth) {
    // Groups were checked at load: members lie inside their tables and nesting is bounded.
    if (depth > kMaxGroupDepth) return 0;
    const auto* first = reinterpret_cast<const GroupRecord*>(recordAt(job, kKindGroup, index));
    // The count stands in the first record, and members beyond its capacity continue in the next
    // ones. Indexing first[] steps by sizeof(GroupRecord), so that size must equal the table's
    // stride for the kind.
    for (i32 j = 0; j < first->memberCount; ++j) {
        const GroupRecord& r = first[j / kGroupMembersPerRecord];
        const int kind = r.memberKinds[j % kGroupMembersPerRecord];
        const i32 member = r.memberIndexes[j % kGroupMembersPerRecord];
        // A nested group is entered without a mode test, since the test is made on each of its
        // members. The growing depth is what stops groups that contain each other.
        if (kind == kKindGroup) {
            GroupDraw(job, member, depth + 1);
            continue;
        }
        // Must come before any record access: kinds outside the range or without a structure size
        // have no records to address.
        if (kind <= kKindSeq || kind > kKindData2 || GetStructureSize(kind) == 0) continue;
        if (skippedInGroup(job, kind, member)) continue;
        drawObject(job, kind, member, depth);
    }
    return 0;
}

// Saves the drawing state, sets a neutral one, walks the sequence list and puts the state back.
// The font is not among the restored items, so a caller needing a particular font must choose it
// again afterwards. Results of single drawers are ignored.
int zevDrawAllObj(RuntimeJob& job) {
    auto& d = job.device;
    fillDrawParams(job);
    device::g_intfunCreateFont(d, 10, 5, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "DEFAULT", 100, 100);

    const int savedBackColor = device::g_intfunGetBkColor(d);
    const int savedBackMode = device::g_intfunGetBkMode(d);
    const int savedTextColor = device::g_intfunGetTextColor(d);
    const int savedOutline = job.direct.outline;
    const int savedOutlineColor = job.direct.outlineColor;
    device::g_intfunSetBkMode(d, 1);
    device::g_intfunSetBkColor(d, 0xFFFFFF);
    device::g_intfunSetTextColor(d, 0);
    int penStyle, penWidth, penColor, penJoin, penCap;
    device::g_intfunGetPen(d, &penStyle, &penWidth, &penColor, &penJoin, &penCap);
    // Each walk begins with a black pen of width 1 and, below, pattern 0 in black on white, so
    // nothing left by earlier drawing shows in the first object.
    device::g_intfunCreatePen(d, 0, 1, 0, 2, 2);
    int fillCode, fillFore, fillBack;
    device::g_intfunGetPattern(d, &fillCode, &fillFore, &fillBack);
    device::g_intfunPatternSet(d, 0, 0, 0xFFFFFF);

    const FormSlot& slot = job.slot();
    for (i32 i = 0; i < slot.count(kKindSeq); ++i) {
        const auto* e = reinterpret_cast<const SeqEntry*>(recordAt(job, kKindSeq, i));
        // The first invalid entry ends the whole walk, whereas an unusable kind or a filtered
        // object is merely passed over.
        if (e->valid != 1) break;
        const int kind = e->kind;
        if (kind <= kKindSeq || kind > kKindData2 || GetStructureSize(kind) == 0) continue;
        // Groups escape the mode test here because a group may mix data and shapes; GroupDraw
        // filters its members one by one.
        if (kind != kKindGroup && skippedAtTop(job, kind, e->index)) continue;
        const auto* head = reinterpret_cast<const RecordHead*>(recordAt(job, kind, e->index));
        // Invalid and grouped records are not drawn from the list; the message box of the desktop
        // has no counterpart here.
        if (head->valid != 1 || head->groupMember == 1) continue;
        drawObject(job, kind, e->index, 0);
    }

    device::g_intfunCreatePen(d, penStyle, penWidth, penColor, penJoin, penCap);
    device::g_intfunPatternSet(d, fillCode, fillFore, fillBack);
    device::g_intfunSetTextColor(d, savedTextColor);
    device::g_intfunSetBkMode(d, savedBackMode);
    device::g_intfunSetBkColor(d, savedBackColor);
    job.direct.outline = savedOutline;
    job.direct.outlineColor = savedOutlineColor;
    // The outline colour lives both in the job and in the device, so restoring the job's fields
    // alone would leave the device with the last drawn colour.
    device::g_intfunSetTextOutlineColor(d, savedOutlineColor);
    return 0;
}

}  // namespace rpt::report
