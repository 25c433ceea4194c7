// Delete, front and back, group and ungroup of the selection, each undone and redone.
#include "change_fixture.h"

namespace rpt::engine::testing {
namespace {

using OrderAndGroups = ChangeTest;

// Five boxes numbered 0 to 4 from the back.
std::vector<std::pair<int, i32>> boxesInOrder(const std::vector<i32>& boxes, std::initializer_list<int> order) {
    // The numbers in order are positions in boxes, while the drawing order holds record indexes.
    // Each number is therefore translated before it is paired with its kind.
    std::vector<std::pair<int, i32>> out;
    for (int i : order) out.emplace_back(kKindBox2, boxes[i]);
    return out;
}

TEST_F(OrderAndGroups, FrontAndBackMoveTheSelectedEntriesKeepingTheirOrder) {
    struct Case {
        const char* name;
        std::int32_t (*call)(std::int32_t);
        std::initializer_list<int> want;
    } cases[] = {{"front", zevObjectsForward, {0, 2, 4, 1, 3}}, {"back", zevObjectsBackward, {1, 3, 0, 2, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Running the fixture's teardown and setup by hand gives each case a new context;
        // otherwise the second one would start from the order the first one left.
        TearDown();
        SetUp();
        const auto boxes = putBoxes({{0, 0, 10, 10}, {1, 0, 10, 10}, {2, 0, 10, 10}, {3, 0, 10, 10}, {4, 0, 10, 10}});
        const Snapshot before = snapshot();
        selectOnly(kKindBox2, boxes[1]);
        selectAlso(kKindBox2, boxes[3]);
        ASSERT_EQ(c.call(handle), 0);
        EXPECT_EQ(order(), boxesInOrder(boxes, c.want));
        EXPECT_EQ(ctx->selection.count, 2);
        expectUndoRedo(before, snapshot());
        // The order is checked a second time because undo and redo have run in between and must
        // end in the same place as the direct call.
        EXPECT_EQ(order(), boxesInOrder(boxes, c.want));
    }
}

TEST_F(OrderAndGroups, FrontWithNothingSelectedLogsNothing) {
    putBoxes({{0, 0, 10, 10}});
    // putBoxes leaves its last box selected, so the selection has to be cleared to reach the case
    // with nothing selected.
    clearSelectionFlags(*ctx);
    const i32 pos = ctx->undo.writePos;
    EXPECT_EQ(zevObjectsForward(handle), -1);
    EXPECT_EQ(zevObjectsDelete(handle, 1), -1);
    // A refused command must not move the write position, or the next undo would meet a step that
    // changed nothing.
    EXPECT_EQ(ctx->undo.writePos, pos);
}

TEST_F(OrderAndGroups, DeletingAGroupOfThreeLinesAndUndoingIt) {
    std::vector<i32> lines;
    for (int i = 0; i < 3; ++i) {
        LineInfo l = lineInfo();
        l.x += 100 * i;
        ASSERT_EQ(putLine(l), 0);
        // A new line becomes the selection, which is where its record index can be read.
        lines.push_back(ctx->selection.index);
    }
    selectOnly(kKindLine2, lines[0]);
    selectAlso(kKindLine2, lines[1]);
    selectAlso(kKindLine2, lines[2]);
    ASSERT_EQ(zevObjectsGroup(handle, 1), 0);
    const i32 group = ctx->selection.index;
    ASSERT_EQ(order(), (std::vector<std::pair<int, i32>>{{kKindGroup, group}}));
    // Taken after grouping, so the undo has to bring back the group with its three lines and not
    // the loose lines.
    const Snapshot before = snapshot();

    ASSERT_EQ(zevObjectsDelete(handle, 1), 0);
    EXPECT_EQ(slot().seqLength, 0);
    // Deleting clears the valid flag but leaves the record in its place, so the indexes kept from
    // before can still be used to look at it. Members are invalidated along with their group.
    EXPECT_EQ(record<GroupRecord>(kKindGroup, group)->head.valid, 0);
    for (i32 l : lines) EXPECT_EQ(record<Line2Record>(kKindLine2, l)->head.valid, 0);
    EXPECT_EQ(ctx->selection.count, 0);
    expectUndoRedo(before, snapshot());
}

TEST_F(OrderAndGroups, TwelveObjectsTakeTwoGroupRecordsAndTheSelectionBox) {
    std::vector<std::array<i32, 4>> at;
    for (int i = 0; i < 12; ++i) at.push_back({100 * i, 50 * i, 100, 40});
    const auto boxes = putBoxes(at);
    const Snapshot before = snapshot();
    selectOnly(kKindBox2, boxes[0]);
    for (int i = 1; i < 12; ++i) selectAlso(kKindBox2, boxes[i]);
    ASSERT_EQ(zevObjectsGroup(handle, 1), 0);
    const i32 head = ctx->selection.index;
    // A group record has room for ten member indexes. With twelve members, slots 0 to 9 of the
    // head take boxes 0 to 9, and the next record takes boxes 10 and 11 in its slots 0 and 1. The
    // head alone gives the total.
    const auto* g0 = record<GroupRecord>(kKindGroup, head);
    const auto* g1 = record<GroupRecord>(kKindGroup, head + 1);
    EXPECT_EQ(g0->memberCount, 12);
    EXPECT_EQ(g1->head.valid, 1);
    EXPECT_EQ(g0->memberIndexes[9], boxes[9]);
    EXPECT_EQ(g1->memberIndexes[0], boxes[10]);
    EXPECT_EQ(g1->memberIndexes[1], boxes[11]);
    // The last box starts at (1100, 550) and measures 100 by 40, so the enclosing box ends at 1200
    // and 590.
    EXPECT_EQ((std::array<i32, 4>{g0->x, g0->y, g0->width, g0->height}), (std::array<i32, 4>{0, 0, 1200, 590}));
    for (i32 b : boxes) EXPECT_EQ(record<Box2Record>(kKindBox2, b)->head.groupMember, 1);
    EXPECT_EQ(order().size(), 1u);
    expectUndoRedo(before, snapshot());
}

TEST_F(OrderAndGroups, GroupingOneObjectIsRefused) {
    putBoxes({{0, 0, 10, 10}});
    // The box just created is still selected, so the refusal comes from having one object and not
    // from having none.
    EXPECT_EQ(zevObjectsGroup(handle, 1), -1);
}

TEST_F(OrderAndGroups, UngroupKeepsAnInnerGroupAndPutsTheMembersInFront) {
    const auto boxes = putBoxes({{0, 0, 10, 10}, {20, 0, 10, 10}, {40, 0, 10, 10}, {60, 0, 10, 10}});
    selectOnly(kKindBox2, boxes[0]);
    selectAlso(kKindBox2, boxes[1]);
    ASSERT_EQ(zevObjectsGroup(handle, 1), 0);
    const i32 inner = ctx->selection.index;
    // The inner group is still selected after it was made, so adding box 2 gives the outer group
    // two members: a group and a box.
    selectAlso(kKindBox2, boxes[2]);
    ASSERT_EQ(zevObjectsGroup(handle, 1), 0);
    const i32 outer = ctx->selection.index;
    // With the group at the back, the move to the front on ungrouping becomes visible: its members
    // have to pass box 3.
    ASSERT_EQ(zevObjectsBackward(handle), 0);  // the group now stands behind box 3
    ASSERT_EQ(order(), (std::vector<std::pair<int, i32>>{{kKindGroup, outer}, {kKindBox2, boxes[3]}}));
    const Snapshot before = snapshot();

    ASSERT_EQ(zevObjectsUngroup(handle, 1), 0);
    // Members keep the order in which they were grouped: box 2 stood behind the inner group.
    EXPECT_EQ(order(), (std::vector<std::pair<int, i32>>{{kKindBox2, boxes[3]}, {kKindBox2, boxes[2]}, {kKindGroup, inner}}));
    // Ungrouping leaves the released members selected, here box 2 and the inner group. The two
    // boxes inside that group do not count.
    EXPECT_EQ(ctx->selection.count, 2);
    EXPECT_EQ(record<GroupRecord>(kKindGroup, inner)->head.valid, 1);
    // Only one level is undone. The inner group stops being a member, while box 0 keeps its flag
    // because it still belongs to the inner group.
    EXPECT_EQ(record<GroupRecord>(kKindGroup, inner)->head.groupMember, 0);
    EXPECT_EQ(record<Box2Record>(kKindBox2, boxes[0])->head.groupMember, 1);
    EXPECT_EQ(record<GroupRecord>(kKindGroup, outer)->head.valid, 0);
    expectUndoRedo(before, snapshot());
}

TEST_F(OrderAndGroups, UngroupWithoutLoggingWritesNothing) {
    const auto boxes = putBoxes({{0, 0, 10, 10}, {20, 0, 10, 10}});
    selectOnly(kKindBox2, boxes[0]);
    selectAlso(kKindBox2, boxes[1]);
    // The last argument 0 turns logging off. The write position is read after this call, so the
    // check covers the ungrouping alone.
    ASSERT_EQ(zevObjectsGroup(handle, 0), 0);
    const i32 pos = ctx->undo.writePos;
    ASSERT_EQ(zevObjectsUngroup(handle, 0), 0);
    EXPECT_EQ(ctx->undo.writePos, pos);
    EXPECT_EQ(order().size(), 2u);
}

TEST_F(OrderAndGroups, DeviceContextAccessors) {
    // The value comes first and the handle second, the reverse of the zev calls above.
    EXPECT_EQ(bilSetHdc(77, handle), 0);
    EXPECT_EQ(bilGetHdc(handle), 77);
}

}  // namespace
}  // namespace rpt::engine::testing
