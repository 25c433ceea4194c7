// Selection through the exports: pointer hits in z order, the selected object's handles, rubber
// band, select all, field names, the area of the selection and locks.
#include "edit_fixture.h"

namespace rpt::engine::edit::testing {
namespace {

using Selection = EditTest;

// The hit test also selects what it hits, so a repeated click at one point works its way down the
// stack. Each call passes over objects already selected and adds the next one beneath, until none
// is left and it answers -1.
TEST_F(Selection, PointerTakesTheUpperObjectThenTheOneBelow) {
    box(1000, 1000, 2000, 2000, 7);  // filled: hit anywhere inside
    const i32 lower = ctx->selection.index;
    box(1500, 1500, 2000, 2000, 7);
    const i32 upper = ctx->selection.index;
    // Drawing a box leaves it selected, as the index reads above rely on. Without clearing that,
    // the first click would start with the upper box already taken.
    zevObjectsUnselect(handle);
    i32 kind = 0, index = 0;
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 2000, 2000, &kind, &index), kKindBox2);
    EXPECT_EQ(index, upper);
    // The return value describes the whole selection, now two objects, while index names the one
    // just added.
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 2000, 2000, &kind, &index), kKindMultiple);
    EXPECT_EQ(index, lower);
    EXPECT_EQ(ctx->selection.count, 2);
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 2000, 2000, &kind, &index), -1);  // nothing below
    kind = 0;
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 9000, 9000, &kind, &index), -1);
}

// The point (2000, 2000) lies 1000 twips from every edge, far beyond any tolerance, so only a
// filled interior can answer there. The point (1030, 2000) lies 30 twips inside the left edge and
// counts as the outline.
TEST_F(Selection, EmptyBoxIsHitOnItsOutlineOnly) {
    box(1000, 1000, 2000, 2000, 0);
    const i32 index = ctx->selection.index;
    zevObjectsUnselect(handle);
    i32 kind = 0, at = 0;
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 2000, 2000, &kind, &at), -1);
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 1030, 2000, &kind, &at), kKindBox2);
    zevObjectsUnselect(handle);
    // The record is changed in place between clicks, so the same box is tried as empty, filled and
    // shadowed. The selection is cleared each time, since a box already selected would be passed
    // over.
    rec<Box2Record>(kKindBox2, index).fill = 3;
    kind = 0;
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 2000, 2000, &kind, &at), kKindBox2);
    zevObjectsUnselect(handle);
    rec<Box2Record>(kKindBox2, index).fill = 0;
    rec<Box2Record>(kKindBox2, index).ext.shadowOn = 1;  // a shadow also fills it
    kind = 0;
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 2000, 2000, &kind, &at), kKindBox2);
}

// The two squares differ only in position and in the last argument, 1 for closed and 0 for open.
TEST_F(Selection, ClosedPolygonHitInsideOpenOneNot) {
    polygon({{1000, 1000}, {3000, 1000}, {3000, 3000}, {1000, 3000}}, 1);
    polygon({{5000, 1000}, {7000, 1000}, {7000, 3000}, {5000, 3000}}, 0);
    zevObjectsUnselect(handle);
    i32 kind = 0, at = 0;
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 2000, 2000, &kind, &at), kKindPolygon2);
    zevObjectsUnselect(handle);
    kind = 0;
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 6000, 2000, &kind, &at), -1);
    i32 several = -1, before = 0, after = 0;
    // This click on the first corner selects the closed polygon, which the handle checks below
    // need: they look at the current selection and not at the whole page.
    ASSERT_EQ(zevCursorGetObjectInfo(handle, 1000, 1000, &kind, &at), kKindPolygon2);
    EXPECT_EQ(zevCursorCheckSelectObject(handle, 2000, 2000, &several, &before, &after), kHitPolygonInside);
    // The second corner is at (3000, 1000), so the point is 10 twips off. The vertex number is
    // left in the context, counted from 0, hence 1. Starting several at -1 shows that the call
    // itself writes the 0.
    EXPECT_EQ(zevCursorCheckSelectObject(handle, 3010, 1000, &several, &before, &after), kHitPolygonVertex);
    EXPECT_EQ(ctx->polygon.currentVertex, 1);
    EXPECT_EQ(several, 0);
}

// The tolerance is 72 twips at zoom 100 and 36 at zoom 200, so the outermost x that still hits the
// corner at 1000 moves from 928 to 964.
TEST_F(Selection, HandlesOfTheSelectionAtZoom) {
    box(1000, 1000, 2000, 1000, 7);
    i32 several = -1, before = 0, after = 0;
    ctx->zoom = 100;
    EXPECT_EQ(zevCursorCheckSelectObject(handle, 928, 928, &several, &before, &after), kHitTopLeft);
    EXPECT_EQ(zevCursorCheckSelectObject(handle, 927, 928, &several, &before, &after), kHitNone);
    ctx->zoom = 200;
    EXPECT_EQ(zevCursorCheckSelectObject(handle, 964, 1000, &several, &before, &after), kHitTopLeft);
    EXPECT_EQ(zevCursorCheckSelectObject(handle, 963, 1000, &several, &before, &after), kHitNone);
    // Two objects: the box around both, and `several` set.
    line(5000, 5000, 1000, 0);
    i32 kind = 0;
    // The box ends at (3000, 2000) and the line at (6000, 5000). Their common box runs from (1000,
    // 1000) to (6000, 5000), which gives the size 5000 by 4000 and puts the bottom right handle on
    // the line's end.
    ASSERT_EQ(zevObjectsSelectAll(handle, &kind), 2);
    EXPECT_EQ(zevCursorCheckSelectObject(handle, 6000, 5000, &several, &before, &after), kHitBottomRight);
    EXPECT_EQ(several, 1);
    i32 x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(zevAreaGetSize(handle, &x, &y, &w, &h), 0);
    EXPECT_EQ((std::vector<i32>{x, y, w, h}), (std::vector<i32>{1000, 1000, 5000, 4000}));
    zevObjectsUnselect(handle);
    EXPECT_EQ(zevCursorCheckSelectObject(handle, 6000, 5000, &several, &before, &after), -1);
    EXPECT_EQ(zevAreaGetSize(handle, &x, &y, &w, &h), -1);  // fewer than two
}

// The columns start at x 1000, so the dividers stand at 1000 + 500 = 1500 and 1500 + 700 = 2200.
// The code is 100 plus the divider's number from 0, and before and after receive the sizes of the
// columns on either side.
TEST_F(Selection, GridDividersReportTheirCells) {
    std::string def = "G1\t3\t0\t0";
    for (int size : {500, 700, 300}) def += "\t" + std::to_string(size) + "\t0\t0\t0\t0";
    def += "\t0\t0\t0\t0\t0";
    grid(1000, 1000, 1500, 900, def);
    i32 several = 0, before = 0, after = 0;
    EXPECT_EQ(zevCursorCheckSelectObject(handle, 1500, 1400, &several, &before, &after), 100);
    EXPECT_EQ((std::pair{before, after}), (std::pair{500, 700}));
    EXPECT_EQ(zevCursorCheckSelectObject(handle, 2200, 1400, &several, &before, &after), 101);
    EXPECT_EQ((std::pair{before, after}), (std::pair{700, 300}));
}

// The band takes the first box, the line and the text "x". The second text has no characters and
// the last box is not wholly inside, so both stay out; selecting all takes these two as well.
TEST_F(Selection, RubberBandTakesWholeObjectsWithContent) {
    box(1000, 1000, 1000, 1000);
    line(3000, 1000, -500, 800);  // box (2500, 1000) to (3000, 1800)
    box(1500, 5000, 1000, 1000);  // cut by the band
    text(1000, 2500, "x");
    const i32 emptyText = [&] {
        text(1000, 3200, "y");
        return ctx->selection.index;
    }();
    // The length is cleared after the text is made, which leaves an object that has a place on the
    // page but no content.
    rec<Text2Record>(kKindText2, emptyText).textLength = 0;
    i32 kind = 0;
    EXPECT_EQ(zevObjectsSelect(handle, &kind, 900, 900, 3200, 4500), 3);
    EXPECT_EQ(kind, kKindText2);
    EXPECT_EQ(zevObjectsSelectAll(handle, &kind), 5);  // all, content or not
}

// The name of a field is what stands before the tab in its text. PRICE sits in a pasted group and
// PRICE2 stands alone, so a comparison by prefix would confuse the two.
TEST_F(Selection, FieldFoundByNameAlsoInsideAGroup) {
    std::string tail;
    // The row below spells out items 0 to 28. These 40 zeros fill items 29 to 68, which puts the
    // name and text at item 69.
    for (int i = 29; i < 69; ++i) tail += ",0";
    setClipboard("23015,1,1,0,0,10,10\r\n1,1,0,0,3000,3000\r\n"
                 "20,3,1,1,0,100,0,0,100,128,128,0,0,0,0,0,0,0,0,50,10,20,300,400,0,0,0,0,7" + tail + ",PRICE\tx\r\n");
    ASSERT_EQ(zevObjectsPaste(handle, 0, 1, nullptr), 1);
    data(5000, 5000, "PRICE2\tx");
    const i32 loose = ctx->selection.index;
    zevObjectsUnselect(handle);
    i32 kind = 0, index = 0;
    EXPECT_EQ(zevFieldGetObjectInfo(handle, "PRICE2", &kind, &index), kKindData2);
    EXPECT_EQ(index, loose);
    const auto& g = rec<GroupRecord>(kKindGroup, 0);
    EXPECT_EQ(zevFieldGetObjectInfo(handle, "PRICE", &kind, &index), kKindData2);
    // A field inside a group is reported as its record index plus 100000, which tells it from a
    // loose field with the same index.
    EXPECT_EQ(index, g.memberIndexes[0] + 100000);
    EXPECT_EQ(zevFieldGetObjectInfo(handle, "PRIC", &kind, &index), -1);  // a prefix is not the name
}

using Locks = EditTest;

// Only the upper box is selected when the lock is set, so the lower one must stay free. Locking
// also drops the selection, as a locked object may not remain in it.
TEST_F(Locks, LockedObjectsAreNotReachedByThePointerOrTheSelection) {
    box(1000, 1000, 2000, 2000, 7);
    const i32 lower = ctx->selection.index;
    box(1500, 1500, 2000, 2000, 7);
    const i32 upper = ctx->selection.index;
    i32 kind = 0, index = 0;
    zevObjectsUnselect(handle);
    ASSERT_EQ(zevCursorGetObjectInfo(handle, 2000, 2000, &kind, &index), kKindBox2);
    EXPECT_EQ(zevSelectObjectsLock(handle), 0);
    EXPECT_EQ(ctx->selection.count, 0);
    EXPECT_EQ(rec<Box2Record>(kKindBox2, upper).mark.locked, 1);
    EXPECT_EQ(rec<Box2Record>(kKindBox2, lower).mark.locked, 0);
    kind = 0;
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 2000, 2000, &kind, &index), kKindBox2);
    EXPECT_EQ(index, lower);  // the click reaches what lies beneath

    // The click above left the lower box selected, but this call locks both boxes whatever is
    // selected, so selecting all then finds nothing.
    EXPECT_EQ(zevAllObjectsLock(handle), 0);
    EXPECT_EQ(zevObjectsSelectAll(handle, &kind), 0);
    EXPECT_EQ(zevObjectsUnlock(handle), 0);
    EXPECT_EQ(zevObjectsSelectAll(handle, &kind), 2);
    EXPECT_EQ(zevObjectsUnlock(handle), 0);  // nothing locked: nothing changes, selection kept
    EXPECT_EQ(ctx->selection.count, 2);
}

// The group's row announces 11 members and the loop adds as many rows, each of 46 items. Pasting
// leaves the group selected, so the lock reaches its head record and no member.
TEST_F(Locks, LockingAGroupLeavesItsMembersFree) {
    std::string zeros;
    for (int i = 0; i < 45; ++i) zeros += ",0";
    std::string text = "23015,1,1,0,0,10,10\r\n1,11,0,0,3000,3000\r\n";
    for (int i = 0; i < 11; ++i) text += "14" + zeros + "\r\n";
    setClipboard(text);
    ASSERT_EQ(zevObjectsPaste(handle, 0, 1, nullptr), 1);
    const i32 head = ctx->selection.index;
    EXPECT_EQ(zevSelectObjectsLock(handle), 0);
    EXPECT_EQ(rec<GroupRecord>(kKindGroup, head).mark.locked, 1);
    EXPECT_EQ(rec<Line2Record>(kKindLine2, rec<GroupRecord>(kKindGroup, head).memberIndexes[0]).mark.locked, 0);
    i32 kind = 0, index = 0;
    // The members are still unlocked here, yet the click finds none of them: a locked group hides
    // its members from the pointer.
    EXPECT_EQ(zevCursorGetObjectInfo(handle, 1000, 1000, &kind, &index), -1);
    EXPECT_EQ(zevAllObjectsLock(handle), 0);  // every record, members included
    EXPECT_EQ(rec<Line2Record>(kKindLine2, rec<GroupRecord>(kKindGroup, head).memberIndexes[0]).mark.locked, 1);
}

}  // namespace
}  // namespace rpt::engine::edit::testing
