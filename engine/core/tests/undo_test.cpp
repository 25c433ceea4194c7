// The operation log and undo/redo: ring growth and wrap-around, steps too large for the ring,
// marking, carrying out marks, the selection box, and do -> undo -> redo of every operation code
// on small pages, compared byte for byte with the page before and after each step.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/undo.h"
#include "objects_fixture.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;
using namespace rpt::model;
using rpt::loadLE;
using rpt::storeLE;

namespace {

constexpr int kSteppedKinds[] = {kKindGroup, kKindGrid,     kKindBig,   kKindLine2, kKindBox2,
                                 kKindCircle2, kKindArc2, kKindPolygon2, kKindText2, kKindData2};

// The page's record arrays without what means nothing outside a step or is the selection's:
// edit marks (step flag and operation code) and select flags are zeroed, and the free records
// that a step left at the end of an array it grew are cut off.
struct PageImage {
    std::vector<std::vector<u8>> arrays;
    i32 inUse = 0;
    bool operator==(const PageImage&) const = default;
};

class UndoTest : public ObjectsTest {
protected:
    PageImage image() {
        PageImage out{{}, slot().seqLength};
        for (int kind = 0; kind < kKindCount; ++kind) {
            std::vector<u8> bytes = page().records[kind];
            const int mark = sousaMarkOffset(kind);
            const std::size_t size = static_cast<std::size_t>(GetStructureSize(kind));
            for (std::size_t at = 0; mark >= 0 && at + size <= bytes.size(); at += size) {
                bytes[at + mark] = 0;
                bytes[at + mark + 2] = bytes[at + mark + 3] = 0;
                if (kind != kKindSeq) bytes[at + 4] = bytes[at + 5] = 0;
            }
            while (size > 0 && bytes.size() >= size &&
                   std::all_of(bytes.end() - static_cast<std::ptrdiff_t>(size), bytes.end(), [](u8 b) { return b == 0; }))
                bytes.resize(bytes.size() - size);
            out.arrays.push_back(std::move(bytes));
        }
        return out;
    }

    // The sequence list in use as (kind, index) pairs, back to front.
    std::vector<std::pair<i32, i32>> order() {
        std::vector<std::pair<i32, i32>> out;
        for (i32 i = 0; i < slot().seqLength; ++i) {
            const auto* e = record<SeqEntry>(kKindSeq, i);
            out.emplace_back(e->kind, e->index);
        }
        return out;
    }

    u8* rec(int kind, i32 index) { return recordBytes(page(), kind, index); }
    i16 selectFlag(int kind, i32 index) { return loadLE<i16>(rec(kind, index) + 4); }
    i16 validFlag(int kind, i32 index) { return loadLE<i16>(rec(kind, index)); }

    // Only the objects at these list positions selected.
    void selectAt(std::vector<i32> positions) {
        for (int kind : kSteppedKinds)
            for (i32 i = 0; i < count(kind); ++i) storeLE<i16>(rec(kind, i) + 4, 0);
        for (i32 p : positions) {
            const auto* e = record<SeqEntry>(kKindSeq, p);
            storeLE<i16>(rec(e->kind, e->index) + 4, 1);
        }
        ASSERT_EQ(m_intfunSelectionRecount(*ctx), 0);
    }

    int putBox(i32 x = 1440) {
        BoxInfo b = boxInfo();
        b.x = x;
        const ExtAttrBlock e = effects(2);
        return zevBoxPutInfo(handle, &b, &e);
    }
    int putCircle() {
        CircleInfo c = circleInfo();
        const ExtAttrBlock e = effects(4);
        return zevCirclePutInfo(handle, &c, &e);
    }
    int putArc() {
        ArcInfo a = arcInfo();
        const ExtAttrBlock e = effects(6);
        return zevArcPutInfo(handle, &a, &e);
    }
    int putGrid(const std::string& text) {
        return zevGridPutInfo(handle, 100, 200, 3000, 900, static_cast<i32>(text.size()), 4, 130, 1, 0, -1, 90, 100,
                              0x102030, 0xFFFFFF, text.c_str());
    }
    int putBig(const std::string& data) {
        return zevBigPutInfo(handle, 300, 400, 1500, 1500, 0, kBigBarcode, static_cast<i32>(data.size()), 7,
                             data.c_str());
    }
    int putLineAt(i32 x, i32 y, i32 dx, i32 dy) {
        LineInfo l = lineInfo();
        l.x = x; l.y = y; l.dx = dx; l.dy = dy;
        return putLine(l);
    }
    int putPolygonOf(int points) {
        std::vector<std::pair<i32, i32>> pts;
        for (int i = 0; i < points; ++i) pts.emplace_back(1000 + 97 * i, 2000 + (i % 2) * 300 + 11 * i);
        return putPolygon(pts);
    }

    // A change step on the selection as the change exports run it: every byte after the record
    // head and edit mark of every marked record is altered.
    int changeSelection() {
        m_intfunSousaClearMarks(*ctx);
        const i32 n = m_intfunSousaMarkSelected(*ctx, kSousaChange, nullptr);
        if (n < 1) return -1;
        if (int r = m_intfunSousaSaveBefore(*ctx, n, n); r != 0) return r;
        for (int kind : kSteppedKinds)
            for (i32 i = 0; i < count(kind); ++i) {
                u8* r = rec(kind, i);
                if (r[sousaMarkOffset(kind)] != 1) continue;
                for (i32 b = 14; b < GetStructureSize(kind); ++b) r[b] ^= static_cast<u8>(0x5A + b);
            }
        return m_intfunSousaSaveAfter(*ctx, n);
    }

    int deleteSelection() {
        m_intfunSousaClearMarks(*ctx);
        const i32 n = m_intfunSousaMarkSelected(*ctx, kSousaDelete, nullptr);
        if (n < 1) return -1;
        if (int r = m_intfunSousaSaveBefore(*ctx, n, n); r != 0) return r;
        m_intfunSousaApplyMarks(*ctx, 1);
        ctx->selection = SelectionState{};
        return 0;
    }

    // Front (code 9) or back (code 10): the marked entries move, in their order, to the end or
    // the start of the list.
    int moveSelection(i32 code) {
        m_intfunSousaClearMarks(*ctx);
        const i32 n = m_intfunSousaMarkSelected(*ctx, code, nullptr);
        if (n < 1) return -1;
        if (int r = m_intfunSousaSaveBefore(*ctx, n, n); r != 0) return r;
        std::vector<SeqEntry> moved, others;
        for (i32 i = 0; i < slot().seqLength; ++i) {
            const SeqEntry e = *record<SeqEntry>(kKindSeq, i);
            (e.stepFlag == 1 ? moved : others).push_back(e);
        }
        std::vector<SeqEntry> list = code == kSousaToFront ? others : moved;
        const auto& tail = code == kSousaToFront ? moved : others;
        list.insert(list.end(), tail.begin(), tail.end());
        std::memcpy(rec(kKindSeq, 0), list.data(), list.size() * sizeof(SeqEntry));
        return 0;
    }

    // Grouping the selection as one logged step written in two parts: the new group records and
    // its entry (code 6), then the members' entries leaving the list and their records joining
    // the group (code 11). Both parts carry the step's total.
    int groupSelection() {
        if (m_intfunSelectionRecount(*ctx) != 0 || ctx->selection.count < 2) return -1;
        const i32 selected = ctx->selection.count;
        m_intfunSousaClearMarks(*ctx);
        const i32 n = m_intfunSousaMarkSelected(*ctx, kSousaGroup, nullptr);
        m_intfunSousaClearMarks(*ctx);
        const i32 g = (selected + 9) / 10;
        const i32 total = n + 1 + g;
        if (m_intfunGroupReserve(*ctx, g, 0) != g + 1) return -1;
        if (int r = m_intfunSousaSaveBefore(*ctx, total, g + 1); r != 0) return r;
        i32 x, y, w, h;
        if (m_intfunSelectionBox(*ctx, &x, &y, &w, &h) != 0) return -1;
        i32 head = -1;
        for (i32 i = 0; i < count(kKindGroup) && head < 0; ++i)
            if (record<GroupRecord>(kKindGroup, i)->mark.stepFlag == 1) head = i;
        i32 member = 0;
        for (i32 p = 0; p < slot().seqLength; ++p) {
            const auto* e = record<SeqEntry>(kKindSeq, p);
            if (selectFlag(e->kind, e->index) != 1) continue;
            auto* gr = record<GroupRecord>(kKindGroup, head + member / 10);
            gr->head.valid = 1;
            gr->memberKinds[member % 10] = e->kind;
            gr->memberIndexes[member % 10] = e->index;
            ++member;
        }
        auto* hr = record<GroupRecord>(kKindGroup, head);
        hr->memberCount = member;
        hr->x = x; hr->y = y; hr->width = w; hr->height = h;
        auto* entry = record<SeqEntry>(kKindSeq, slot().seqLength++);
        entry->valid = 1;
        entry->kind = kKindGroup;
        entry->index = head;
        m_intfunSousaSaveAfter(*ctx, g + 1);

        m_intfunSousaClearMarks(*ctx);
        i32 records = 0;
        const i32 c = m_intfunSousaMarkSelected(*ctx, kSousaGroup, &records);
        if (int r = m_intfunSousaSaveBefore(*ctx, total, c); r != 0) return r;
        m_intfunSousaApplyMarks(*ctx, 1);
        m_intfunSousaSaveAfter(*ctx, records);
        selectAt({slot().seqLength - 1});
        return 0;
    }

    // Ungrouping the one selected group as one logged two-part step: new entries for the members
    // at the end of the list (code 6) with the members' records (code 12), then the group's entry
    // and records deleted (code 7).
    int ungroupSelection(i32 position) {
        const auto* ge = record<SeqEntry>(kKindSeq, position);
        const i32 head = ge->index;
        const i32 m = record<GroupRecord>(kKindGroup, head)->memberCount;
        const i32 g = (m + 9) / 10;
        m_intfunSousaClearMarks(*ctx);
        if (count(kKindSeq) < slot().seqLength + m && !growRecords(page(), kKindSeq, m)) return -1;
        for (i32 i = 0; i < m; ++i) markForStep(rec(kKindSeq, slot().seqLength + i), kKindSeq, kSousaNew);
        i32 k = 0;
        for (i32 i = 0; i < m; ++i) {
            const auto* gr = record<GroupRecord>(kKindGroup, head + i / 10);
            const int kind = gr->memberKinds[i % 10];
            const i32 index = gr->memberIndexes[i % 10];
            const i32 chain = chainRecordCount(kind, rec(kind, index));
            for (i32 r = 0; r < chain; ++r, ++k) markForStep(rec(kind, index + r), kind, kSousaUngroup);
        }
        const i32 total = m + k + 1 + g;
        if (int r = m_intfunSousaSaveBefore(*ctx, total, m + k); r != 0) return r;
        for (i32 i = 0; i < m; ++i) {
            const auto* gr = record<GroupRecord>(kKindGroup, head + i / 10);
            const int kind = gr->memberKinds[i % 10];
            const i32 index = gr->memberIndexes[i % 10];
            const i32 chain = chainRecordCount(kind, rec(kind, index));
            for (i32 r = 0; r < chain; ++r) storeLE<i16>(rec(kind, index + r) + 2, 0);
            storeLE<i16>(rec(kind, index) + 4, 1);
            auto* e = record<SeqEntry>(kKindSeq, slot().seqLength++);
            e->valid = 1;
            e->kind = static_cast<i16>(kind);
            e->index = index;
        }
        m_intfunSousaSaveAfter(*ctx, m + k);
        m_intfunSousaClearMarks(*ctx);
        markForStep(rec(kKindSeq, position), kKindSeq, kSousaDelete);
        for (i32 i = 0; i < g; ++i) markForStep(rec(kKindGroup, head + i), kKindGroup, kSousaDelete);
        if (int r = m_intfunSousaSaveBefore(*ctx, total, g + 1); r != 0) return r;
        m_intfunSousaApplyMarks(*ctx, 1);
        m_intfunSousaSaveAfter(*ctx, g + 1);
        return 0;
    }

    // Makes the objects at these list positions members of a new group, without logging: group
    // records at the end of the group array, members flagged, their entries replaced by one
    // entry of the group at the end of the list. The group's head index.
    i32 groupAt(std::vector<i32> positions) {
        std::vector<std::pair<i32, i32>> members;
        for (i32 p : positions) {
            const auto* e = record<SeqEntry>(kKindSeq, p);
            members.emplace_back(e->kind, e->index);
        }
        const i32 m = static_cast<i32>(members.size());
        const i32 head = count(kKindGroup);
        EXPECT_TRUE(growRecords(page(), kKindGroup, groupRecordCount(m)));
        for (i32 i = 0; i < m; ++i) {
            auto* g = record<GroupRecord>(kKindGroup, head + i / 10);
            g->head.valid = 1;
            g->memberKinds[i % 10] = static_cast<i16>(members[i].first);
            g->memberIndexes[i % 10] = members[i].second;
            const i32 chain = chainRecordCount(members[i].first, rec(members[i].first, members[i].second));
            for (i32 r = 0; r < chain; ++r) storeLE<i16>(rec(members[i].first, members[i].second + r) + 2, 1);
        }
        auto* h = record<GroupRecord>(kKindGroup, head);
        h->memberCount = m;
        h->x = 100; h->y = 100; h->width = 5000; h->height = 5000;
        std::vector<SeqEntry> kept;
        for (i32 i = 0; i < slot().seqLength; ++i)
            if (std::find(positions.begin(), positions.end(), i) == positions.end())
                kept.push_back(*record<SeqEntry>(kKindSeq, i));
        kept.push_back(SeqEntry{1, kKindGroup, 0, 0, 0, head});
        std::memset(rec(kKindSeq, 0), 0, page().records[kKindSeq].size());
        std::memcpy(rec(kKindSeq, 0), kept.data(), kept.size() * sizeof(SeqEntry));
        slot().seqLength = static_cast<i32>(kept.size());
        return head;
    }

    i32 undo() {
        i32 kind = -7;
        const i32 r = zevSousaUndo(handle, &kind);
        lastKind = kind;
        return r;
    }
    i32 redo() {
        i32 kind = -7;
        const i32 r = zevSousaRedo(handle, &kind);
        lastKind = kind;
        return r;
    }
    i32 entryNo(i32 slotIndex) { return undoEntryHead(ctx->undo, slotIndex).no; }

    i32 lastKind = 0;
};

}  // namespace

// A capacity of five: two line steps fill slots 0 to 3; a three-entry data field then writes slots
// 4, 0 and 1, puts the end marker into slot 2 and so cuts the second line's step.
TEST_F(UndoTest, StepsWrapTheRingAndTheEndMarkerCutsTheOldestStep) {
    ctx->undo.capacity = 5;
    ASSERT_EQ(putLineAt(0, 0, 100, 100), 0);
    EXPECT_EQ(ctx->undo.inUse, 2);
    EXPECT_EQ(ctx->undo.writePos, 2);
    EXPECT_EQ(ctx->undo.endPos, 2);
    EXPECT_EQ(entryNo(2), 0);
    ASSERT_EQ(putLineAt(0, 500, 100, 100), 0);
    EXPECT_EQ(ctx->undo.inUse, 4);
    EXPECT_EQ(ctx->undo.writePos, 4);
    const PageImage twoLines = image();

    ASSERT_EQ(putData(std::string(33, 'd')), 0);
    EXPECT_EQ(ctx->undo.inUse, 5);
    EXPECT_EQ(ctx->undo.writePos, 2);
    EXPECT_EQ(ctx->undo.endPos, 2);
    const i32 expected[][4] = {{3, 6, 20, 0}, {3, 6, 20, 1}, {0, 0, 0, 0}, {2, 6, 14, 1}, {3, 6, 0, 2}};
    for (i32 s = 0; s < 5; ++s) {
        const SousaEntry h = undoEntryHead(ctx->undo, s);
        if (s == 2) {
            EXPECT_EQ(h.no, 0) << "end marker";
            continue;
        }
        EXPECT_EQ((std::vector<i32>{h.no, h.sousa, h.obj, h.ptr}),
                  (std::vector<i32>(expected[s], expected[s] + 4))) << "slot " << s;
    }
    const PageImage withData = image();

    EXPECT_EQ(undo(), 0);
    EXPECT_EQ(image(), twoLines);
    EXPECT_EQ(ctx->undo.writePos, 4);
    EXPECT_EQ(undo(), -1) << "the second line's first entry lies under the end marker";
    EXPECT_EQ(image(), twoLines);
    EXPECT_EQ(ctx->undo.writePos, 4);

    EXPECT_EQ(redo(), 1);
    EXPECT_EQ(lastKind, kKindData2);
    EXPECT_EQ(image(), withData);
    EXPECT_EQ(ctx->undo.writePos, 2);
    EXPECT_EQ(redo(), -1);
}

// A step must leave room for the end marker: capacity - 1 entries fit, capacity and more do
// not, and a refused step leaves the log and the objects as they were.
TEST_F(UndoTest, StepsThatDoNotFitTheRingAreRefused) {
    struct Case {
        i32 capacity;
        int expected;
    };
    for (const Case c : {Case{4, 0}, Case{3, -1}, Case{2, -1}}) {
        SCOPED_TRACE(c.capacity);
        ASSERT_EQ(zevClearUndoBuffer(handle), 0);
        ctx->undo.capacity = c.capacity;
        const i32 objects = slot().seqLength;
        const PageImage before = image();
        const std::vector<u8> ring = ctx->undo.ring;
        EXPECT_EQ(putData(std::string(33, 'x')), c.expected);  // three entries
        if (c.expected == 0) {
            EXPECT_EQ(slot().seqLength, objects + 1);
            EXPECT_EQ(ctx->undo.writePos, 3);
            continue;
        }
        EXPECT_EQ(image(), before) << "reserved records are left free";
        EXPECT_EQ(ctx->undo.inUse, 0);
        EXPECT_EQ(ctx->undo.writePos, 0);
        EXPECT_EQ(ctx->undo.endPos, 0);
        EXPECT_EQ(ctx->undo.ring, ring);
    }
    // Directly: a claimed size above the capacity is refused as well.
    ASSERT_EQ(zevClearUndoBuffer(handle), 0);
    ctx->undo.capacity = 10;
    EXPECT_EQ(m_intfunSousaSaveBefore(*ctx, 11, 11), -9);
    EXPECT_EQ(ctx->undo.inUse, 0);
}

// Every creator: create -> undo -> redo, then a change of the new object -> undo -> redo, each
// compared with the page before and after; then the two undos in a row and the two redos.
TEST_F(UndoTest, CreateAndChangeOfEveryKindUndoAndRedo) {
    struct Case {
        const char* name;
        int kind;
        i32 records;
        std::function<int()> create;
    };
    const std::vector<Case> cases = {
        {"line", kKindLine2, 1, [this] { return putLine(); }},
        {"box", kKindBox2, 1, [this] { return putBox(); }},
        {"circle", kKindCircle2, 1, [this] { return putCircle(); }},
        {"arc", kKindArc2, 1, [this] { return putArc(); }},
        {"polygon of 15 points", kKindPolygon2, 3, [this] { return putPolygonOf(15); }},
        {"text of 70 bytes", kKindText2, 3, [this] { return putText(std::string(70, 't')); }},
        {"data field", kKindData2, 2, [this] { return putData("field\tx" + std::string(30, 'v')); }},
        {"grid of 56 bytes", kKindGrid, 1, [this] { return putGrid("g\t" + std::string(54, 'c')); }},
        {"big object", kKindBig, 2, [this] { return putBig("bc\t" + std::string(80, '1')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(zevClearUndoBuffer(handle), 0);
        ASSERT_EQ(putBox(9000), 0);  // a neighbour that must stay as it is
        const PageImage before = image();
        ASSERT_EQ(c.create(), 0);
        const PageImage created = image();
        const i32 at = ctx->selection.index;

        EXPECT_EQ(undo(), 0);
        EXPECT_EQ(image(), before);
        EXPECT_EQ(redo(), 1);
        EXPECT_EQ(lastKind, c.kind);
        EXPECT_EQ(image(), created);
        EXPECT_EQ(ctx->selection.index, at);

        selectAt({slot().seqLength - 1});
        i32 records = 0;
        m_intfunSousaClearMarks(*ctx);
        EXPECT_EQ(m_intfunSousaMarkSelected(*ctx, kSousaChange, &records), c.records);
        EXPECT_EQ(records, c.records);
        ASSERT_EQ(changeSelection(), 0);
        const PageImage changed = image();
        ASSERT_NE(changed, created);

        EXPECT_EQ(undo(), 1);
        EXPECT_EQ(lastKind, c.kind);
        EXPECT_EQ(image(), created);
        EXPECT_EQ(selectFlag(c.kind, at), 1);
        EXPECT_EQ(redo(), 1);
        EXPECT_EQ(image(), changed);

        EXPECT_EQ(undo(), 1);
        EXPECT_EQ(undo(), 0);
        EXPECT_EQ(image(), before);
        EXPECT_EQ(redo(), 1);
        EXPECT_EQ(redo(), 1);
        EXPECT_EQ(image(), changed);
        EXPECT_EQ(redo(), -1);

        // A new step after an undo drops the undone step.
        EXPECT_EQ(undo(), 1);
        ASSERT_EQ(putLine(), 0);
        EXPECT_EQ(redo(), -1);
    }
}

TEST_F(UndoTest, NothingToUndoOrRedo) {
    EXPECT_EQ(undo(), -1) << "empty log";
    EXPECT_EQ(redo(), -1);
    ASSERT_EQ(putLine(), 0);
    EXPECT_EQ(redo(), -1) << "directly after a new step";
    EXPECT_EQ(undo(), 0);
    EXPECT_EQ(undo(), -1) << "unwrapped ring at position 0";
    EXPECT_EQ(zevSousaUndo(0, nullptr), -1);
    EXPECT_EQ(zevSousaRedo(987654, nullptr), -1);
}

// Seven objects; those at list positions 2 and 5 are deleted. Undo puts them back into their
// places, selected; redo removes them again.
TEST_F(UndoTest, DeleteUndoRestoresTheOrderAndSelectsTheObjects) {
    ASSERT_EQ(putLineAt(0, 0, 10, 10), 0);
    ASSERT_EQ(putBox(), 0);
    ASSERT_EQ(putCircle(), 0);                  // position 2
    ASSERT_EQ(putLineAt(0, 100, 10, 10), 0);
    ASSERT_EQ(putText(std::string(40, 'a')), 0);
    ASSERT_EQ(putArc(), 0);                     // position 5
    ASSERT_EQ(putBox(3000), 0);
    const auto listBefore = order();
    selectAt({2, 5});
    const PageImage before = image();

    ASSERT_EQ(deleteSelection(), 0);
    const PageImage deleted = image();
    EXPECT_EQ(slot().seqLength, 5);
    EXPECT_EQ(validFlag(kKindCircle2, 0), 0);
    EXPECT_EQ(validFlag(kKindArc2, 0), 0);

    EXPECT_EQ(undo(), 2);
    EXPECT_EQ(lastKind, kKindArc2);
    EXPECT_EQ(order(), listBefore);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(selectFlag(kKindCircle2, 0), 1);
    EXPECT_EQ(selectFlag(kKindArc2, 0), 1);
    EXPECT_EQ(ctx->selection.index, 0);

    EXPECT_EQ(redo(), 0);
    EXPECT_EQ(image(), deleted);
}

// Objects 1 to 5 from the back, 2 and 4 selected: front gives 1 3 5 2 4, back 2 4 1 3 5; undo
// brings back 1 to 5 and redo the moved order.
TEST_F(UndoTest, FrontAndBackUndoAndRedo) {
    for (const i32 code : {kSousaToFront, kSousaToBack}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(zevFreeAllMemory(handle), 0);
        for (i32 i = 1; i <= 5; ++i) ASSERT_EQ(putLineAt(100 * i, 0, 10, 10), 0);  // line i has index i - 1
        auto lines = [](std::vector<i32> numbers) {
            std::vector<std::pair<i32, i32>> out;
            for (i32 n : numbers) out.emplace_back(kKindLine2, n - 1);
            return out;
        };
        selectAt({1, 3});
        const PageImage before = image();
        ASSERT_EQ(moveSelection(code), 0);
        const auto moved = code == kSousaToFront ? lines({1, 3, 5, 2, 4}) : lines({2, 4, 1, 3, 5});
        ASSERT_EQ(order(), moved);

        EXPECT_EQ(undo(), 0);
        EXPECT_EQ(order(), lines({1, 2, 3, 4, 5}));
        EXPECT_EQ(image(), before);
        EXPECT_EQ(redo(), 0);
        EXPECT_EQ(order(), moved);
        EXPECT_EQ(undo(), 0);
        EXPECT_EQ(order(), lines({1, 2, 3, 4, 5}));
    }
}

TEST_F(UndoTest, JoinedStepsUndoAndRedoAsOne) {
    EXPECT_EQ(zevUndoNoChange(handle), -1) << "empty log";
    const PageImage empty = image();
    ASSERT_EQ(putData(std::string(33, 'd')), 0);  // 3 entries
    EXPECT_EQ(zevUndoNoChange(handle), -1) << "one step";
    ASSERT_EQ(putLine(), 0);                      // 2 entries
    const PageImage both = image();
    EXPECT_EQ(zevUndoNoChange(handle), 0);
    for (i32 s = 0; s < 5; ++s) EXPECT_EQ(entryNo(s), 5) << s;
    EXPECT_EQ(entryNo(5), 0);

    EXPECT_EQ(undo(), 0);
    EXPECT_EQ(image(), empty);
    EXPECT_EQ(ctx->undo.writePos, 0);
    EXPECT_EQ(redo(), 2) << "both new objects selected";
    EXPECT_EQ(lastKind, kKindLine2);
    EXPECT_EQ(image(), both);

    // An undone step is not joined with the one before it: only steps before pos count.
    EXPECT_EQ(undo(), 0);
    ASSERT_EQ(putLine(), 0);
    EXPECT_EQ(zevUndoNoChange(handle), -1);
}

// Marks by code: a group and its members (nested), only its head for grouping, no sequence entry
// for a change, and entries 8 with records 7 for a replacement.
TEST_F(UndoTest, MarkingTheSelectionByCode) {
    ASSERT_EQ(putLineAt(0, 0, 10, 10), 0);          // 0
    ASSERT_EQ(putLineAt(0, 50, 10, 10), 0);         // 1
    ASSERT_EQ(putText(std::string(70, 'q')), 0);    // 2: three records
    ASSERT_EQ(putBox(), 0);                         // 3
    const i32 inner = groupAt({0, 1});              // list: text, box, inner
    const i32 outer = groupAt({0, 2});              // list: box, outer(text, inner)
    ASSERT_EQ(order().size(), 2u);
    selectAt({1});

    struct Case {
        i32 code;
        i32 total, records;
        i16 entryCode;      // of the outer group's entry; 0 when unmarked
        bool membersMarked;
        i16 recordCode;
    };
    const Case cases[] = {
        {kSousaDelete, 1 + 2 + 3 + 2, 2 + 3 + 2, kSousaDelete, true, kSousaDelete},
        {kSousaGroup, 2, 1, kSousaGroup, false, kSousaGroup},
        {kSousaChange, 7, 7, 0, true, kSousaChange},
        {kSousaReplace, 8, 7, kSousaChange, true, kSousaDelete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_intfunSousaClearMarks(*ctx);
        i32 records = -1;
        EXPECT_EQ(m_intfunSousaMarkSelected(*ctx, c.code, &records), c.total);
        EXPECT_EQ(records, c.records);
        const auto* entry = record<SeqEntry>(kKindSeq, 1);
        EXPECT_EQ(entry->stepFlag, c.entryCode != 0 ? 1 : 0);
        EXPECT_EQ(entry->opCode, c.entryCode);
        EXPECT_EQ(record<SeqEntry>(kKindSeq, 0)->stepFlag, 0) << "the unselected box";
        EXPECT_EQ(record<GroupRecord>(kKindGroup, outer)->mark.opCode, c.recordCode);
        EXPECT_EQ(record<GroupRecord>(kKindGroup, inner)->mark.stepFlag, c.membersMarked ? 1 : 0);
        for (i32 r = 0; r < 3; ++r) EXPECT_EQ(rec(kKindText2, r)[10], c.membersMarked ? 1 : 0);
        EXPECT_EQ(rec(kKindLine2, 1)[8], c.membersMarked ? 1 : 0);
        EXPECT_EQ(rec(kKindBox2, 0)[10], 0);
    }
    // A group already marked is not marked twice.
    EXPECT_EQ(m_intfunSousaMarkGroup(*ctx, outer, kSousaDelete), -1);
}

// A group of twelve objects takes two group records; deleting the group marks and frees both
// with every member, and undo brings all of them back selected through their group.
TEST_F(UndoTest, DeletingAGroupOfTwelveAndUndoingIt) {
    for (i32 i = 0; i < 12; ++i) ASSERT_EQ(putLineAt(100 * i, 0, 10, 20), 0);
    std::vector<i32> all(12);
    for (i32 i = 0; i < 12; ++i) all[i] = i;
    const i32 head = groupAt(all);
    ASSERT_EQ(count(kKindGroup), 2);
    selectAt({0});
    const PageImage before = image();
    const i32 pos = ctx->undo.writePos;

    ASSERT_EQ(deleteSelection(), 0);
    EXPECT_EQ(slot().seqLength, 0);
    EXPECT_EQ(validFlag(kKindGroup, head), 0);
    EXPECT_EQ(validFlag(kKindGroup, head + 1), 0);
    for (i32 i = 0; i < 12; ++i) EXPECT_EQ(validFlag(kKindLine2, i), 0);
    EXPECT_EQ(ctx->undo.writePos - pos, 1 + 2 + 12);

    EXPECT_EQ(undo(), 1) << "members are counted through their group";
    EXPECT_EQ(lastKind, kKindGroup);
    EXPECT_EQ(image(), before);
}

// Grouping (codes 6 and 11 in one two-part step): undo takes the group away and puts the members
// back at their old list positions, selected; redo makes the group again.
TEST_F(UndoTest, GroupStepUndoAndRedo) {
    ASSERT_EQ(putLineAt(0, 0, 400, 300), 0);       // 0
    ASSERT_EQ(putBox(), 0);                        // 1
    ASSERT_EQ(putText(std::string(40, 'm')), 0);   // 2: two records
    ASSERT_EQ(putCircle(), 0);                     // 3
    const auto listBefore = order();
    selectAt({0, 2});
    const PageImage before = image();
    const i32 pos = ctx->undo.writePos;

    ASSERT_EQ(groupSelection(), 0);
    const PageImage grouped = image();
    EXPECT_EQ(order(), (std::vector<std::pair<i32, i32>>{{kKindBox2, 0}, {kKindCircle2, 0}, {kKindGroup, 0}}));
    EXPECT_EQ(loadLE<i16>(rec(kKindText2, 1) + 2), 1) << "continuation records join the group too";
    const i32 total = entryNo(ctx->undo.writePos - 1);
    EXPECT_EQ(total, 2 + 1 + 2 + 1 + 1);  // member entries, member records, group record, group entry
    EXPECT_EQ(ctx->undo.writePos, pos + total);

    EXPECT_EQ(undo(), 2);
    EXPECT_EQ(lastKind, kKindText2);
    EXPECT_EQ(order(), listBefore);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(selectFlag(kKindLine2, 0), 1);
    EXPECT_EQ(selectFlag(kKindText2, 0), 1);
    EXPECT_EQ(selectFlag(kKindBox2, 0), 0);

    EXPECT_EQ(redo(), 1);
    EXPECT_EQ(lastKind, kKindGroup);
    EXPECT_EQ(image(), grouped);
    EXPECT_EQ(undo(), 2);
    EXPECT_EQ(image(), before);
}

// Ungrouping (codes 6, 12 and 7 in one two-part step): undo brings the group back, selected, with
// its members inside; redo puts the members at the end of the list again.
TEST_F(UndoTest, UngroupStepUndoAndRedo) {
    ASSERT_EQ(putLineAt(0, 0, 400, 300), 0);
    ASSERT_EQ(putText(std::string(40, 'm')), 0);
    ASSERT_EQ(putCircle(), 0);
    groupAt({0, 1});  // list: circle, group(line, text)
    selectAt({1});
    ASSERT_EQ(zevClearUndoBuffer(handle), 0);
    const PageImage before = image();

    ASSERT_EQ(ungroupSelection(1), 0);
    const PageImage ungrouped = image();
    EXPECT_EQ(order(), (std::vector<std::pair<i32, i32>>{{kKindCircle2, 0}, {kKindLine2, 0}, {kKindText2, 0}}));
    EXPECT_EQ(validFlag(kKindGroup, 0), 0);
    EXPECT_EQ(entryNo(0), 2 + 3 + 1 + 1);

    EXPECT_EQ(undo(), 1);
    EXPECT_EQ(lastKind, kKindGroup);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(selectFlag(kKindGroup, 0), 1);

    EXPECT_EQ(redo(), 2);
    EXPECT_EQ(image(), ungrouped);
    EXPECT_EQ(undo(), 1);
    EXPECT_EQ(image(), before);
}

TEST_F(UndoTest, ApplyingMarksClosesTheSequenceList) {
    for (i32 i = 0; i < 5; ++i) ASSERT_EQ(putLineAt(100 * i, 0, 10, 10), 0);
    m_intfunSousaClearMarks(*ctx);
    for (i32 p : {1, 2, 4}) markForStep(rec(kKindSeq, p), kKindSeq, kSousaDelete);
    EXPECT_EQ(m_intfunSousaApplyMarks(*ctx, 1), 0);
    EXPECT_EQ(slot().seqLength, 2);
    EXPECT_EQ(order(), (std::vector<std::pair<i32, i32>>{{kKindLine2, 0}, {kKindLine2, 3}}));
    for (i32 p = 2; p < count(kKindSeq); ++p)
        EXPECT_TRUE(std::all_of(rec(kKindSeq, p), rec(kKindSeq, p) + 12, [](u8 b) { return b == 0; })) << p;
    for (i32 i = 0; i < 5; ++i) EXPECT_EQ(validFlag(kKindLine2, i), 1) << "entries only, records keep";
}

TEST_F(UndoTest, SelectionBoxAndRecount) {
    i32 x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(m_intfunSelectionBox(*ctx, &x, &y, &w, &h), -1) << "nothing selected";
    ASSERT_EQ(putLineAt(500, 400, -200, -100), 0);
    EXPECT_EQ(m_intfunSelectionBox(*ctx, &x, &y, &w, &h), 0);
    EXPECT_EQ((std::vector<i32>{x, y, w, h}), (std::vector<i32>{300, 300, 200, 100}));

    ASSERT_EQ(putLineAt(1000, 0, 0, 800), 0);  // vertical: no width
    selectAt({1});
    EXPECT_EQ(m_intfunSelectionBox(*ctx, &x, &y, &w, &h), -1);
    selectAt({0, 1});
    EXPECT_EQ(m_intfunSelectionBox(*ctx, &x, &y, &w, &h), 0);
    EXPECT_EQ((std::vector<i32>{x, y, w, h}), (std::vector<i32>{300, 0, 700, 800}));
    EXPECT_EQ(ctx->selection.count, 2);
    EXPECT_EQ(ctx->selection.index, 1);
}
