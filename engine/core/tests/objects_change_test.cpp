// Changing, moving, scaling and aligning the whole selection.
#include <cstring>

#include "change_fixture.h"

namespace rpt::engine::testing {
namespace {

using WholeSelection = ChangeTest;

TEST_F(WholeSelection, ColourReachesGroupMembersButNotTheGroupRecord) {
    ASSERT_EQ(putLine(), 0);
    const i32 l1 = ctx->selection.index;
    ASSERT_EQ(putLine(), 0);
    const i32 l2 = ctx->selection.index;
    // The second line is still selected from its creation, so adding the first makes a selection
    // of two, enough for a group.
    selectAlso(kKindLine2, l1);
    ASSERT_EQ(zevObjectsGroup(handle, 1), 0);
    const i32 group = ctx->selection.index;
    const i32 box = putBoxes({{0, 0, 100, 100}})[0];
    selectAlso(kKindGroup, group);
    const GroupRecord groupBefore = *record<GroupRecord>(kKindGroup, group);
    const Snapshot before = snapshot();

    ASSERT_EQ(zevObjectsChangeInfo(handle, 2, 255, 0, 1), 0);
    EXPECT_EQ(record<Box2Record>(kKindBox2, box)->foreColor, 255);
    EXPECT_EQ(record<Line2Record>(kKindLine2, l1)->lineColor, 255);
    EXPECT_EQ(record<Line2Record>(kKindLine2, l2)->lineColor, 255);
    GroupRecord groupAfter = *record<GroupRecord>(kKindGroup, group);
    // The mark is the one member allowed to change, so it is copied back before the whole record
    // is compared byte by byte.
    groupAfter.mark = groupBefore.mark;
    EXPECT_EQ(std::memcmp(&groupAfter, &groupBefore, sizeof groupBefore), 0);
    expectUndoRedo(before, snapshot());
}

TEST_F(WholeSelection, AnAttributeALineLacksStillRecordsTheStep) {
    ASSERT_EQ(putLine(), 0);
    const i32 line = ctx->selection.index;
    const Line2Record before = *record<Line2Record>(kKindLine2, line);
    const i32 pos = ctx->undo.writePos;
    ASSERT_EQ(zevObjectsChangeInfo(handle, 6, 3, 0, 1), 0);
    // The step is counted even though lines have no such attribute, so one undo still answers to
    // one command.
    EXPECT_EQ(ctx->undo.writePos, pos + 1);
    EXPECT_EQ(std::memcmp(record<Line2Record>(kKindLine2, line), &before, 8), 0);
}

TEST_F(WholeSelection, MovesSnapToTheGridByMode) {
    struct Case {
        // The box moves from 100 to 115. Mode 1 leaves it there, while modes 3 and 4 pull it back
        // to 100. Mode 4 also snaps the size, turning the width of 190 into 200.
        i32 mode, wantX;
    } cases[] = {{3, 100}, {4, 100}, {1, 115}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TearDown();
        SetUp();
        const i32 box = putBoxes({{100, 100, 190, 100}})[0];
        page().block.info.settings[kSetGridPitchX] = 10000;
        page().block.info.settings[kSetGridPitchY] = 10000;
        ctx->gridAttachMode = c.mode;
        ASSERT_EQ(zevObjectsChangeInfo(handle, 1, 15, 0, 1), 0);
        EXPECT_EQ(record<Box2Record>(kKindBox2, box)->x, c.wantX);
        EXPECT_EQ(record<Box2Record>(kKindBox2, box)->width, c.mode == 4 ? 200 : 190);
    }
}

TEST_F(WholeSelection, MovedGroupMembersMoveUnsnapped) {
    const auto boxes = putBoxes({{103, 0, 10, 10}, {207, 0, 10, 10}});
    selectAlso(kKindBox2, boxes[0]);
    ASSERT_EQ(zevObjectsGroup(handle, 1), 0);
    page().block.info.settings[kSetGridPitchX] = 10000;
    // This is a mode that snaps a single box in the test above. The members still move by exactly
    // 15, from 103 to 118 and from 207 to 222, so their distance inside the group is kept.
    ctx->gridAttachMode = 3;
    ASSERT_EQ(zevObjectsChangeInfo(handle, 1, 15, 0, 1), 0);
    EXPECT_EQ(record<Box2Record>(kKindBox2, boxes[0])->x, 118);
    EXPECT_EQ(record<Box2Record>(kKindBox2, boxes[1])->x, 222);
}

TEST_F(WholeSelection, ScalingMapsTheOldBoxOntoTheNew) {
    const i32 box = putBoxes({{500, 250, 100, 50}})[0];
    const Snapshot before = snapshot();
    ASSERT_EQ(zevObjectsChangeSize(handle, 0, 0, 1000, 500, 100, 100, 2000, 1000, 1), 0);
    const auto* b = record<Box2Record>(kKindBox2, box);
    // The old box of 1000 by 500 becomes 2000 by 1000 with its corner at (100, 100), a factor of 2
    // both ways. So x is 100 + 500 * 2 = 1100, y is 100 + 250 * 2 = 600, and the size doubles to
    // 200 by 100.
    EXPECT_EQ((std::array<i32, 4>{b->x, b->y, b->width, b->height}), (std::array<i32, 4>{1100, 600, 200, 100}));
    expectUndoRedo(before, snapshot());
    // An old box without width or height gives no scale factor, so both calls are refused.
    EXPECT_EQ(zevObjectsChangeSize(handle, 0, 0, 0, 500, 0, 0, 10, 10, 1), -1);
    EXPECT_EQ(zevObjectsChangeSize(handle, 0, 0, 10, 0, 0, 0, 10, 10, 1), -1);
}

TEST_F(WholeSelection, ResizeTakesTheReferenceLinesEdgeOrSize) {
    struct Case {
        i32 code;
        i32 want;
        // A pointer to member lets one loop check a different field for each code.
        i32 Line2Record::*field;
    } cases[] = {{52, 50, &Line2Record::dx}, {50, 400, &Line2Record::x}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        // Each row is x, y and dx. Code 52 gives all three lines the dx of 50 from the second row,
        // and code 50 gives them the x of 400 from the third, so the two codes do not take their
        // value from the same line.
        const std::array<std::array<i32, 3>, 3> lines{{{100, 500, 300}, {100, 200, 50}, {400, 0, 10}}};
        std::vector<i32> idx;
        for (const auto& l : lines) {
            LineInfo info = lineInfo();
            info.x = l[0];
            info.y = l[1];
            info.dx = l[2];
            ASSERT_EQ(putLine(info), 0);
            idx.push_back(ctx->selection.index);
        }
        selectAlso(kKindLine2, idx[0]);
        selectAlso(kKindLine2, idx[1]);
        const Snapshot before = snapshot();
        ASSERT_EQ(zevObjectsResize(handle, kKindLine2, c.code), 0);
        for (i32 i : idx) EXPECT_EQ(record<Line2Record>(kKindLine2, i)->*c.field, c.want);
        expectUndoRedo(before, snapshot());
        // Only lines are selected, so naming circles as the kind is refused.
        EXPECT_EQ(zevObjectsResize(handle, kKindCircle2, c.code), -1);
    }
}

}  // namespace
}  // namespace rpt::engine::testing
