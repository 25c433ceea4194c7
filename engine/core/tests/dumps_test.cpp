// The debug listings of the current page and of the undo log on the clipboard.
#include "objects_fixture.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;
using namespace rpt::model;

// An empty page is no error: both listings succeed and put an empty string on the clipboard. The
// undo selectors run from 0 to 2, and a number on either side gives -1.
TEST_F(ObjectsTest, NewFormListsNothing) {
    ASSERT_EQ(zevDbgPrintObj(handle), 0);
    EXPECT_EQ(clipboard, std::string());
    ASSERT_EQ(zevDbgPrintUndo(handle), 0);
    EXPECT_EQ(clipboard, std::string());
    for (int selector : {0, 1, 2}) EXPECT_EQ(zevDbgUndoGet(handle, selector), 0);
    EXPECT_EQ(zevDbgUndoGet(handle, 3), -1);
    EXPECT_EQ(zevDbgUndoGet(handle, -1), -1);
}

TEST_F(ObjectsTest, ListingsShowTheCreatedObjectAndItsUndoStep) {
    BoxInfo box = boxInfo();
    const ExtAttrBlock e = effects(0);
    ASSERT_EQ(zevBoxPutInfo(handle, &box, &e), 0);
    ASSERT_EQ(zevDbgPrintObj(handle), 0);
    // Second-generation records are not listed: the page shows only its sequence entry.
    EXPECT_EQ(clipboard, "SEQ 0 valid=1 obj=15 nptr=0 sF=1 sS=6\r\n");
    // One creation logs two entries, the sequence entry and then the box record. Both carry no=2
    // because that number is the count of entries in the step, not a position in it.
    ASSERT_EQ(zevDbgPrintUndo(handle), 0);
    EXPECT_EQ(clipboard, "UNDO 0 no=2 sousa=6 obj=0 ptr=0\r\nUNDO 1 no=2 sousa=6 obj=15 ptr=0\r\n");
}

// The records are written straight into the page's arrays, since the put calls create
// second-generation records, which this listing leaves out.
TEST_F(ObjectsTest, ListingShowsGroupsAndFirstGenerationRecords) {
    ASSERT_TRUE(growRecords(page(), kKindGroup, 1));
    auto* g = record<GroupRecord>(kKindGroup, 0);
    g->head.valid = 1;
    // Only two members are set, yet the listing prints six pairs, with the unused ones as zeros.
    g->memberCount = 2;
    g->x = 10; g->y = 20; g->width = 30; g->height = 40;
    g->memberKinds[0] = kKindLine; g->memberIndexes[0] = 1;
    g->memberKinds[1] = kKindText; g->memberIndexes[1] = 0;
    ASSERT_TRUE(growRecords(page(), kKindLine, 2));  // the first line is free and not listed
    // The listed number is the array index, so this line stays LIN 1 although record 0 is skipped.
    auto* l = record<LineRecord>(kKindLine, 1);
    *l = LineRecord{{1, 1, 0}, 2, {1, 0, 8}, -2, 100, 200, 300, -400, 0xFF, 0xFFFFFF};
    ASSERT_TRUE(growRecords(page(), kKindBox, 1));
    auto* b = record<BoxRecord>(kKindBox, 0);
    *b = BoxRecord{{1, 0, 1}, 1, 3, {0, 0, 0}, 5, 65561, 1, 2, 3, 4, 0x10, 0x20, 250};
    ASSERT_TRUE(growRecords(page(), kKindText, 1));
    auto* t = record<TextRecord>(kKindText, 0);
    t->head.valid = 1;
    t->head.groupMember = 1;
    t->x = 7; t->y = 8; t->width = 9; t->height = 10;
    t->textColor = 11; t->backColor = 12; t->textLength = 13;

    ASSERT_EQ(zevDbgPrintObj(handle), 0);
    EXPECT_EQ(clipboard,
              "GRP 0 valid=1 group=0 select=0 sF=0 sS=0 num=2 sx=10 sy=20 width=30 height=40 o0=2 n0=1 o1=7 n1=0 "
              "o2=0 n2=0 o3=0 n3=0 o4=0 n4=0 o5=0 n5=0\r\n"
              "LIN 1 valid=1 group=1 select=0 lstyle=2 bmode=2 sF=1 sS=8 lwidth=-2 sx=100 sy=200 width=300 "
              "height=-400 fc=255 bc=16777215\r\n"
              "BOX 0 valid=1 group=0 select=1 lstyle=0 bmode=1 fpat=3 sF=0 sS=0 lwidth=65561 sx=1 sy=2 width=3 "
              "height=4 fc=16 bc=32 round=250 corners=5\r\n"
              "TEXT 0 valid=1 group=1 select=0 sF=0 sS=0 sx=7 sy=8 width=9 height=10 fc=11 bc=12 textLen=13\r\n");

    // Comes last because the replaced service no longer fills `clipboard`. A refused clipboard
    // makes both listings return -1.
    rpt::platform::services().setClipboardText = [](std::string_view) { return false; };
    EXPECT_EQ(zevDbgPrintObj(handle), -1);
    EXPECT_EQ(zevDbgPrintUndo(handle), -1);
}
