// Changing the one selected object, the polygon work buffer, snapping and arc attachment.
#include <cstring>

#include "change_fixture.h"

namespace rpt::engine::testing {
namespace {

using ChangeOne = ChangeTest;

// A negative width means the box extends to the left of x. 1000 with -300 is stored as x = 700 and
// width 300, and the caller's own struct is corrected in the same way.
TEST_F(ChangeOne, BoxWithNegativeWidthIsStoredNormalisedAndUndoneByteForByte) {
    const i32 box = putBoxes({{1000, 500, 400, 200}})[0];
    const Snapshot before = snapshot();
    BoxInfo info{};
    ExtAttrBlock ext{};
    ASSERT_EQ(zevBoxGetInfo(handle, &info, &ext), 0);
    info.width = -300;
    ASSERT_EQ(zevBoxChangeInfo(handle, &info, &ext), 0);
    EXPECT_EQ(info.x, 700);
    EXPECT_EQ(info.width, 300);
    BoxInfo back{};
    ASSERT_EQ(zevBoxGetInfo(handle, &back, &ext), 0);
    EXPECT_EQ(back.x, 700);
    EXPECT_EQ(back.width, 300);
    EXPECT_EQ(record<Box2Record>(kKindBox2, box)->x, 700);
    // Compares whole page snapshots, so a stray write to another record would show as well.
    expectUndoRedo(before, snapshot());
}

TEST_F(ChangeOne, LineChangesAreLoggedOnlyWhenSomethingDiffersAndOnlyAttributesDropRenderings) {
    ASSERT_EQ(putLine(), 0);
    const i32 line = ctx->selection.index;
    LineInfo info{};
    ExtAttrBlock ext{};
    ASSERT_EQ(zevLineGetInfo(handle, &info, &ext), 0);
    // The write position shows whether a step was logged: it must stand still after a refused
    // change and advance by one entry after a real one.
    const i32 pos = ctx->undo.writePos;
    EXPECT_EQ(zevLineChangeInfo(handle, &info, &ext), -1);
    EXPECT_EQ(ctx->undo.writePos, pos);

    // Plants one live rendering for the line, and renderKind tells later whether the slot was
    // freed.
    auto cacheLine = [&] {
        ctx->renderCache.assign(1, RenderCacheEntry{});
        ctx->renderCache[0].renderKind = 1;
        ctx->renderCache[0].objectKind = kKindLine2;
        ctx->renderCache[0].objectIndex = static_cast<i16>(line);
    };
    cacheLine();
    info.x += 50;
    ASSERT_EQ(zevLineChangeInfo(handle, &info, &ext), 0);
    EXPECT_EQ(ctx->undo.writePos, pos + 1);
    EXPECT_EQ(ctx->renderCache[0].renderKind, 1) << "a pure move keeps the rendering";
    EXPECT_EQ(record<Line2Record>(kKindLine2, line)->x, info.x);

    // The colour alters how the line looks, so its rendering must go, while the move before it
    // could keep the same image.
    info.lineColor = 0x00ABCDEF;
    ASSERT_EQ(zevLineChangeInfo(handle, &info, &ext), 0);
    EXPECT_EQ(ctx->renderCache[0].renderKind, 0);
    EXPECT_EQ(record<Line2Record>(kKindLine2, line)->lineColor, 0x00ABCDEF);
}

// A change counts only if one of the compared effect bytes differs. The set depends on the kind,
// so a box and an arc are tried with different bytes.
TEST_F(ChangeOne, EffectBytesOutsideTheComparedSetAreNotAChange) {
    const i32 box = putBoxes({{0, 0, 100, 100}})[0];
    BoxInfo b{};
    ExtAttrBlock e{};
    ASSERT_EQ(zevBoxGetInfo(handle, &b, &e), 0);
    // The flipped bits guarantee a value different from the stored one, so the -1 comes from the
    // comparison and not from equal data.
    e.textTransform ^= 0x55;  // byte 8
    EXPECT_EQ(zevBoxChangeInfo(handle, &b, &e), -1);
    EXPECT_NE(record<Box2Record>(kKindBox2, box)->ext.textTransform, e.textTransform);
    // textTransform still holds the altered value from above, so the memcmp below also proves that
    // an ignored byte is stored once a counted byte differs.
    e.shadowOn ^= 1;  // byte 3 counts, and the whole block is written
    EXPECT_EQ(zevBoxChangeInfo(handle, &b, &e), 0);
    EXPECT_EQ(std::memcmp(&record<Box2Record>(kKindBox2, box)->ext, &e, sizeof e), 0);

    ArcInfo a = arcInfo();
    ExtAttrBlock ae = effects(4);
    ASSERT_EQ(zevArcPutInfo(handle, &a, &ae), 0);
    ASSERT_EQ(zevArcGetInfo(handle, &a, &ae), 0);
    ae.frameSize1 += 3;  // byte 12
    EXPECT_EQ(zevArcChangeInfo(handle, &a, &ae), -1);
}

TEST_F(ChangeOne, EveryChangeRefusesASelectionOfTwo) {
    ASSERT_EQ(putLine(), 0);
    const i32 line = ctx->selection.index;
    const i32 box = putBoxes({{0, 0, 100, 100}})[0];
    // Creating the box moved the selection to it, so the line is selected alone first and the box
    // is added after.
    selectOnly(kKindLine2, line);
    selectAlso(kKindBox2, box);
    ASSERT_EQ(ctx->selection.count, 2);
    LineInfo l = lineInfo();
    BoxInfo b = boxInfo();
    const ExtAttrBlock e = effects(1);
    EXPECT_EQ(zevLineChangeInfo(handle, &l, &e), -1);
    EXPECT_EQ(zevBoxChangeInfo(handle, &b, &e), -1);
    EXPECT_EQ(zevBigChangeInfo(handle, 0, 0, 1, 1, 0, 11, 1, 0), -1);
}

TEST_F(ChangeOne, TextLengthMustMatchForADataFieldWithoutCheckField) {
    ASSERT_EQ(putData("F1\tabc"), 0);
    DataInfo d{};
    ExtAttrBlock e{};
    ASSERT_EQ(zevDataGetInfo(handle, &d, &e), 0);
    // The text itself cannot be changed through this call, so a length that disagrees with the
    // stored text is refused.
    d.textLength += 1;
    EXPECT_EQ(zevDataChangeInfo(handle, &d, &e), -1);
    // With the length restored, the font size is the only difference left, and the change goes
    // through.
    d.textLength -= 1;
    d.fontSize = 200;
    EXPECT_EQ(zevDataChangeInfo(handle, &d, &e), 0);
    DataInfo back{};
    ASSERT_EQ(zevDataGetInfo(handle, &back, &e), 0);
    EXPECT_EQ(back.fontSize, 200);
}

// The pitch is in hundredths of the value's unit. 28346 means steps of 283.46 with the midpoint at
// 141.73, so 140 falls to 0 and 142 rises to 283. A pitch of zero or below leaves the value
// unchanged.
TEST(Snapping, RoundsToThePitchHalvesAwayFromZero) {
    struct Case {
        i32 v, pitch, want;
    } cases[] = {{140, 28346, 0}, {142, 28346, 283}, {-142, 28346, -283}, {115, 10000, 100},
                 {150, 10000, 200}, {-150, 10000, -200}, {123, 0, 123}, {123, -5, 123}};
    for (const Case& c : cases) EXPECT_EQ(snapToPitch(c.v, c.pitch), c.want) << c.v << " pitch " << c.pitch;
}

// The first circle has centre (500, 500) and radius 500. The point lies about 26.6 degrees above
// the horizontal but lands at 30 degrees: 500 + 433 = 933 and 500 - 250 = 250. The second call
// passes 0 as its first argument.
TEST(ArcAttach, PointsLandOnTheEllipse) {
    i32 px = 900, py = 300;
    EXPECT_EQ(zevArcGridAttach(1, 0, 0, 1000, 1000, &px, &py), 0);
    EXPECT_EQ(px, 933);
    EXPECT_EQ(py, 250);
    px = 500, py = -40;  // straight above the centre
    EXPECT_EQ(zevArcGridAttach(0, 0, 0, 1000, 600, &px, &py), 0);
    EXPECT_EQ(px, 500);
    EXPECT_EQ(py, 0);
}

TEST_F(ChangeOne, CutOnTheClosingEdgeOfATriangleInsertsPointZero) {
    PolygonInfo info = polygonInfo();
    info.closed = 1;
    ASSERT_EQ(putPolygon({{0, 0}, {1000, 0}, {0, 1000}}, info), 0);
    // Cutting works on the buffer in the context, so the closed flag is set there as well. Without
    // the closing edge, the point (0, 500) would lie on no edge.
    ctx->polygon.closed = 1;
    ctx->zoom = 100;
    ASSERT_EQ(zevPolygonCut(handle, 0, 500), 0);  // on the edge from (0, 1000) back to (0, 0)
    ASSERT_EQ(ctx->polygon.pointCount, 4);
    // The new point goes in front of the old first one, which moves up to index 1.
    EXPECT_EQ(ctx->polygon.xs[0], 0);
    EXPECT_EQ(ctx->polygon.ys[0], 500);
    EXPECT_EQ(ctx->polygon.changed, 1);
    // This point is far from every edge, so nothing is inserted.
    EXPECT_EQ(zevPolygonCut(handle, 3000, 3000), -1);
}

// The point is 50 twips from the edge between (0, 0) and (1000, 0). That is outside the 36 allowed
// at zoom 200 but inside the 72 at zoom 50; below full zoom the tolerance no longer grows.
TEST_F(ChangeOne, CutToleranceShrinksAboveFullZoom) {
    ASSERT_EQ(putPolygon({{0, 0}, {1000, 0}, {1000, 1000}}), 0);
    ctx->zoom = 200;  // 36 twips
    EXPECT_EQ(zevPolygonCut(handle, 500, 50), -1);
    ctx->zoom = 50;  // still 72
    EXPECT_EQ(zevPolygonCut(handle, 500, 50), 0);
    EXPECT_EQ(ctx->polygon.xs[1], 500);
}

TEST_F(ChangeOne, PolygonPointsAreRewrittenOnlyWhenTheBufferChanged) {
    ASSERT_EQ(putPolygon({{100, 100}, {1100, 100}, {1100, 900}}), 0);
    const i32 head = ctx->selection.index;
    i32 x, y, w, h, n;
    PolygonInfo info{};
    ExtAttrBlock ext{};
    ASSERT_EQ(zevPolygonGetInfo(handle, &x, &y, &w, &h, &n, &info, &ext), 0);
    // Cleared by hand so that the first call meets an unchanged buffer and unchanged attributes.
    // The second call is refused because its point count differs from the buffer's.
    ctx->polygon.changed = 0;
    EXPECT_EQ(zevPolygonChangeInfo(handle, n, &info, &ext), -1);
    EXPECT_EQ(zevPolygonChangeInfo(handle, n + 1, &info, &ext), -1);

    const Snapshot before = snapshot();
    // The arguments are offsets for the start point: 100 + 40 = 140 and 100 - 20 = 80.
    ASSERT_EQ(zevPolygonChangeStartPtr(handle, 40, -20), 0);
    ctx->polygon.currentVertex = 2;
    ASSERT_EQ(zevPolygonChangeMidPtr(handle, 1500, 1300), 0);
    ASSERT_EQ(zevPolygonChangeInfo(handle, n, &info, &ext), 0);
    EXPECT_EQ(ctx->polygon.changed, 0);
    const auto* p = record<Polygon2Record>(kKindPolygon2, head);
    EXPECT_EQ(p->px[0], 140);
    EXPECT_EQ(p->py[0], 80);
    EXPECT_EQ(p->px[2], 1400);
    EXPECT_EQ(p->py[2], 1200);
    EXPECT_EQ(p->x, 140);
    EXPECT_EQ(p->width, 1400);
    EXPECT_EQ(p->height, 1200);
    expectUndoRedo(before, snapshot());

    // The polygon has three points, so vertex 9 does not exist and the call is refused.
    ctx->polygon.currentVertex = 9;
    EXPECT_EQ(zevPolygonChangeMidPtr(handle, 0, 0), -1);
}

TEST_F(ChangeOne, PolygonGridAttachSnapsEveryBufferPoint) {
    ASSERT_EQ(putPolygon({{140, 142}, {-142, 300}, {0, 0}}), 0);
    // A pitch of 283.46 on both axes takes 140 to 0, 142 and 300 to 283, and -142 to -283.
    page().block.info.settings[kSetGridPitchX] = 28346;
    page().block.info.settings[kSetGridPitchY] = 28346;
    ASSERT_EQ(zevPolygonGridAttach(handle), 0);
    EXPECT_EQ(ctx->polygon.xs, (std::vector<i32>{0, -283, 0}));
    EXPECT_EQ(ctx->polygon.ys, (std::vector<i32>{283, 283, 0}));
}

}  // namespace
}  // namespace rpt::engine::testing

namespace rpt::engine::testing {
namespace {

// Cached effect images of two boxes: deleting one, undoing and redoing the delete drop that box's
// entries alone, whatever their render kind and sub-key, and leave the slots in place for reuse.
TEST_F(ChangeOne, DeletingAnObjectAndUndoingItDropOnlyItsCachedImages) {
    const std::vector<i32> boxes = putBoxes({{0, 0, 100, 100}, {300, 0, 100, 100}});
    // Slots 0 and 2 belong to the first box under different render kinds and sub-keys, slot 1 to
    // the second. Each action empties slots, so the cache is filled again before the next one.
    auto cache = [&] {
        ctx->renderCache.assign(3, RenderCacheEntry{});
        const std::array<std::array<i16, 3>, 3> keys = {
            {{2, static_cast<i16>(boxes[0]), 0}, {5, static_cast<i16>(boxes[1]), 0}, {4, static_cast<i16>(boxes[0]), 7}}};
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ctx->renderCache[i].renderKind = keys[i][0];
            ctx->renderCache[i].objectKind = kKindBox2;
            ctx->renderCache[i].objectIndex = keys[i][1];
            ctx->renderCache[i].subKey = keys[i][2];
            ctx->renderCache[i].pixels.assign(12, 0);
        }
    };
    auto live = [&] {
        std::vector<i16> kinds;
        for (const RenderCacheEntry& e : ctx->renderCache) kinds.push_back(e.renderKind);
        return kinds;
    };
    selectOnly(kKindBox2, boxes[0]);
    cache();
    ASSERT_EQ(zevObjectsDelete(handle, 1), 0);
    EXPECT_EQ(live(), (std::vector<i16>{0, 5, 0}));
    EXPECT_TRUE(ctx->renderCache[0].pixels.empty());
    cache();
    i32 kind = 0;
    // Undo selects the restored box and returns 1. Redo deletes it again, leaving nothing
    // selected, and returns 0.
    ASSERT_EQ(zevSousaUndo(handle, &kind), 1);
    EXPECT_EQ(live(), (std::vector<i16>{0, 5, 0}));
    cache();
    ASSERT_EQ(zevSousaRedo(handle, &kind), 0);
    EXPECT_EQ(live(), (std::vector<i16>{0, 5, 0}));
}

}  // namespace
}  // namespace rpt::engine::testing
