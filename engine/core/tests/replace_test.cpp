// Replacing the selected object's record chain: one joined undo step, refusals that change nothing.
#include <string>

#include "change_fixture.h"

namespace rpt::engine::testing {
namespace {

using Replace = ChangeTest;

// The text sits between two boxes, so its new chain has to come back at list position 1; a
// replacement that was merely appended would end up behind the second box.
TEST_F(Replace, ALongerTextGetsANewChainInTheSamePlace) {
    const i32 box = putBoxes({{0, 0, 10, 10}})[0];
    ASSERT_EQ(putText(std::string(20, 'a')), 0);
    // Kept because the selection moves on to the new chain later, while the undo checks have to
    // look at the old record under its old index.
    const i32 oldHead = ctx->selection.index;
    putBoxes({{0, 0, 10, 10}});
    selectOnly(kKindText2, oldHead);
    const Snapshot before = snapshot();

    TextInfo t;
    fillTextInfo(t, 100);
    const ExtAttrBlock e = effects(3);
    const std::string text(100, 'b');
    ASSERT_EQ(zevTextChangeInfo2(handle, &t, &e, text.c_str()), 0);
    const i32 head = ctx->selection.index;
    EXPECT_EQ(order()[0], std::make_pair(int{kKindBox2}, box));
    EXPECT_EQ(order()[1], std::make_pair(int{kKindText2}, head));
    EXPECT_EQ(record<Text2Record>(kKindText2, head)->textLength, 100);
    std::string back(101, '\0');
    ASSERT_EQ(zevTextGetString(handle, back.data(), 0), 0);
    EXPECT_EQ(back.substr(0, 100), text);
    const Snapshot after = snapshot();

    i32 kind = 0;
    // The replacement consists of a deletion and a creation. The 1 returned is the number of
    // objects selected afterwards, here the old text.
    EXPECT_EQ(zevSousaUndo(handle, &kind), 1) << "one undo takes back both parts";
    EXPECT_EQ(kind, kKindText2);
    EXPECT_TRUE(withoutMarks(snapshot()) == withoutMarks(before));
    EXPECT_EQ(record<Text2Record>(kKindText2, oldHead)->textLength, 20);
    EXPECT_EQ(record<Text2Record>(kKindText2, oldHead)->head.selected, 1);
    EXPECT_GE(zevSousaRedo(handle, &kind), 0);
    EXPECT_TRUE(withoutMarks(snapshot()) == withoutMarks(after));
}

TEST_F(Replace, RefusalsLeaveThePageAndLogAlone) {
    ASSERT_EQ(putPolygon({{0, 0}, {100, 0}, {100, 100}}), 0);
    const i32 polygon = ctx->selection.index;
    const PolygonInfo pi = polygonInfo();
    const ExtAttrBlock e = effects(9);
    ASSERT_EQ(zevPushPolygonPoint(handle, 0, 0, 0, 1, 1), 0);
    ASSERT_EQ(zevPushPolygonPoint(handle, 5, 5, 1, 1, 1), 0);
    ASSERT_EQ(zevPushPolygonPoint(handle, 50, 5, 2, 1, 1), 0);
    selectOnly(kKindPolygon2, polygon);
    const Snapshot before = snapshot();
    const i32 pos = ctx->undo.writePos;
    EXPECT_EQ(zevPolygonChangeInfo2(handle, &pi, &e), -1) << "two points";
    EXPECT_EQ(zevGridChangeInfo2(handle, 0, 0, 10, 10, 0, 0, 128, 0, 0, 1, 100, 100, 0, 0, ""), -1);
    EXPECT_TRUE(withoutMarks(snapshot()) == withoutMarks(before));
    // The page comparison cannot show a logged step, so the write position is checked separately.
    EXPECT_EQ(ctx->undo.writePos, pos);

    ASSERT_EQ(putText("abc"), 0);
    const i32 text = ctx->selection.index;
    selectOnly(kKindText2, text);
    selectAlso(kKindPolygon2, polygon);
    TextInfo t;
    fillTextInfo(t, 3);
    // Text and stated length agree at 3 bytes, which leaves the second selected object as the
    // reason for the refusal.
    EXPECT_EQ(zevTextChangeInfo2(handle, &t, &e, "xyz"), -1) << "two selected";

    selectOnly(kKindText2, text);
    t.rtf = 1;
    // Taken anew because the text added since the first snapshot has changed the page.
    const Snapshot withText = snapshot();
    EXPECT_EQ(zevTextChangeInfo2(handle, &t, &e, "{\\rtf1 x}"), 1) << "no converter";
    EXPECT_TRUE(withoutMarks(snapshot()) == withoutMarks(withText));
}

// Three slots hold two entries plus the end marker. The old 6-byte field needs exactly two, its
// list entry and one record, but 70 bytes need three records and a list entry. The deletion alone
// would therefore pass, and the call has to refuse with -9 before the old field is lost.
TEST_F(Replace, AReplacementThatCannotBeLoggedWholeDeletesNothing) {
    ASSERT_EQ(putData("F1\tabc"), 0);
    const Snapshot before = snapshot();
    ctx->undo.capacity = 3;  // the deletion (entry and record) fits, the new chain does not
    DataInfo d;
    fillTextInfo(d, 70);
    d.fieldNumber = 17;
    const ExtAttrBlock e = effects(5);
    const std::string text = "F1\t" + std::string(67, 'z');
    EXPECT_EQ(zevDataChangeInfo2(handle, &d, &e, text.c_str()), -9);
    EXPECT_TRUE(withoutMarks(snapshot()) == withoutMarks(before));
    ctx->undo.capacity = 2730;
    // The arguments are the same as in the refused call, so the ring size alone decided the
    // outcome.
    ASSERT_EQ(zevDataChangeInfo2(handle, &d, &e, text.c_str()), 0);
    EXPECT_EQ(record<Text2Record>(kKindData2, ctx->selection.index)->textLength, 70);
}

TEST_F(Replace, GridAndBigObjectsTakeNewChains) {
    const std::string grid = "G1\t" + std::string(60, '1');
    ASSERT_EQ(zevGridPutInfo(handle, 0, 0, 500, 500, 10, 1, 128, 0, 0, 1, 100, 100, 0, 0, grid.c_str()), 0);
    ASSERT_EQ(zevGridChangeInfo2(handle, 0, 0, 500, 500, static_cast<i32>(grid.size()), 1, 128, 0, 0, 1, 100, 100, 0,
                                 0, grid.c_str()),
              0);
    // The record stores its text length as an i16, hence the cast; the value is 3 + 60 = 63.
    EXPECT_EQ(record<GridRecord>(kKindGrid, ctx->selection.index)->textLength, static_cast<i16>(grid.size()));
    const std::string data(150, 'd');
    ASSERT_EQ(zevBigPutInfo(handle, 0, 0, 500, 500, 1, 12, 5, 0, "hello"), 0);
    ASSERT_EQ(zevBigChangeInfo2(handle, 0, 0, 500, 500, 1, 12, 150, 0, data.c_str()), 0);
    const i32 big = ctx->selection.index;
    EXPECT_EQ(record<BigRecord>(kKindBig, big)->dataLength, 150);
    // Chain records follow each other from the head, so big + 2 is the third one. Its valid flag
    // shows that 150 bytes were spread over continuation records, where "hello" had been before.
    EXPECT_EQ(record<BigRecord>(kKindBig, big + 2)->head.valid, 1);
}

}  // namespace
}  // namespace rpt::engine::testing
