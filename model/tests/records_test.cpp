/*
 * Pins down the binary layout of page records and the rules built on it. Some tests compare sizes
 * and offsets with fixed numbers, others let FormBuilder lay out objects and look at the records
 * it produced, and the rest convert first-generation records or damage a page and expect
 * checkPageChains to refuse it. Raw byte offsets are used beside named fields so that a moved
 * field is noticed even when the code still compiles.
 */
#include "model/records.h"

#include <gtest/gtest.h>

#include <cstring>

#include "form_builder.h"
#include "model/pagecheck.h"

using namespace rpt::model;

TEST(Records, StructureSizesByKind) {
    // Kinds 11 to 13 and numbers outside 0 to 20 must give 0, which other code takes to mean that
    // there is no such record.
    const struct { int kind; int size; } table[] = {
        {0, 12}, {1, 92}, {2, 40}, {3, 48}, {4, 44}, {5, 60}, {6, 108}, {7, 104}, {8, 108}, {9, 104}, {10, 108},
        {11, 0}, {12, 0}, {13, 0}, {14, 108}, {15, 116}, {16, 112}, {17, 128}, {18, 180}, {19, 184}, {20, 184},
        {21, 0}, {-1, 0},
    };
    for (auto [kind, size] : table) EXPECT_EQ(GetStructureSize(kind), size) << "kind " << kind;
}

TEST(Records, ExtAttrBlockEndsEverySecondGenerationRecord) {
    // The block takes the last 56 bytes of each record, so in a line it starts at 52. The
    // conversion test below finds it by the same subtraction.
    EXPECT_EQ(offsetof(Line2Record, ext), 108u - 56);
    EXPECT_EQ(offsetof(Box2Record, ext), 116u - 56);
    EXPECT_EQ(offsetof(Circle2Record, ext), 112u - 56);
    EXPECT_EQ(offsetof(Arc2Record, ext), 128u - 56);
    EXPECT_EQ(offsetof(Polygon2Record, ext), 180u - 56);
    EXPECT_EQ(offsetof(Text2Record, ext), 184u - 56);
}

TEST(Records, ObjectDefaultsOfBothVariants) {
    ExtAttrBlock text{}, shape{};
    InitObjectDefaults(text, 1);
    InitObjectDefaults(shape, 0);
    EXPECT_EQ(text.frameSize1, 50);
    EXPECT_EQ(text.frameSize2, 0);
    EXPECT_EQ(shape.frameSize1, 500);
    EXPECT_EQ(shape.frameSize2, 250);
    // Looks at the defaults by position: depth3d (25) at byte 10, shadowSlant (45) at byte 26 and
    // softEdge3d (300) at byte 52. A reordered field would pass a test by name but fail here.
    const auto* b = reinterpret_cast<const rpt::u8*>(&shape);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 100);
    EXPECT_EQ(b[5], 50);
    EXPECT_EQ(b[9], 50);
    EXPECT_EQ(b[10], 25);
    EXPECT_EQ(rpt::loadLE<rpt::i32>(b + 20), 0xFFFFFF);
    EXPECT_EQ(b[24], 1);
    EXPECT_EQ(b[26], 45);
    EXPECT_EQ(rpt::loadLE<rpt::i16>(b + 36), 200);
    EXPECT_EQ(b[39], 2);
    EXPECT_EQ(rpt::loadLE<rpt::i16>(b + 52), 300);
}

TEST(Records, ChainLengthsAtTheirBoundaries) {
    // Each pair lies on both sides of a full record: 32 text bytes, 7 points, 10 group members, 56
    // grid bytes or 70 big bytes.
    const struct { int (*count)(rpt::i32); rpt::i32 n; int records; } table[] = {
        {textRecordCount, 32, 1}, {textRecordCount, 33, 2}, {textRecordCount, 20, 1},
        {polygonRecordCount, 7, 1}, {polygonRecordCount, 8, 2},
        {groupRecordCount, 10, 1}, {groupRecordCount, 11, 2},
        {gridRecordCount, 56, 1}, {gridRecordCount, 57, 2},
        {bigRecordCount, 70, 1}, {bigRecordCount, 71, 2},
        {textRecordCount, 0, 1},  // an empty text still owns its first record
    };
    for (auto [count, n, records] : table) EXPECT_EQ(count(n), records) << n;
}

TEST(Records, BuilderLaysOutContinuationRecords) {
    FormBuilder b;
    b.addPage("p");
    auto text = b.text(0, 0, 1000, 300, std::string(33, 'A'));
    auto poly = b.polygon({{100, 100}, {200, 100}, {300, 150}, {400, 200}, {500, 100}, {600, 300}, {700, 50}, {800, 80}},
                          false);
    auto uni = b.textUtf16(0, 0, 1000, 300, u"0123456789");
    // The record pointers taken below point into this page's arrays, so add all objects first;
    // later additions could move the arrays.
    PageData& p = b.page();

    const auto* t = p.record<Text2Record>(kKindText2, text.index);
    // Two records for the 33 bytes of the first text and one for the second, whose ten UTF-16
    // characters take 20 bytes.
    ASSERT_EQ(p.count(kKindText2), 3);
    EXPECT_EQ(t[1].head.valid, 1);
    // Only the first record of a chain carries the length. The second holds the 33rd byte and is
    // zero after it.
    EXPECT_EQ(t[1].textLength, 0);
    EXPECT_EQ(t[1].text[0], 'A');
    for (int i = 1; i < 32; ++i) EXPECT_EQ(t[1].text[i], 0);

    const auto* u = p.record<Text2Record>(kKindText2, uni.index);
    EXPECT_EQ(u->textLength, 20);
    EXPECT_EQ(u->utf16, 1);

    const auto* g = p.record<Polygon2Record>(kKindPolygon2, poly.index);
    ASSERT_EQ(p.count(kKindPolygon2), 2);
    EXPECT_EQ(g[0].px[0], 100);  // point 0 absolute
    EXPECT_EQ(g[0].px[1], 100);  // the others relative to point 0
    // The eighth point has x 800, stored as 800 - 100 relative to point 0, since only seven points
    // fit in the first record.
    EXPECT_EQ(g[1].px[0], 700);  // point 7 at position 0 of the second record
    EXPECT_EQ(g[1].pointCount, 0);
    EXPECT_TRUE(checkPageChains(p));
}

TEST(Records, TextStyleEncodings) {
    FormBuilder b;
    b.addPage("p");
    auto t = b.text(0, 0, 100, 100, "x");
    const auto* raw = reinterpret_cast<const rpt::u8*>(b.page().record<Text2Record>(kKindText2, t.index));
    // Neither setting is stored as 0 when it is zero, so a record that is merely cleared does not
    // have the defaults.
    EXPECT_EQ(raw[28], 128);                      // line pitch 0
    EXPECT_EQ(rpt::loadLE<rpt::i16>(raw + 40), 50);  // line distance 0 mm
}

TEST(Records, FirstGenerationConversion) {
    // Each pen offset equals the size of the old record: the pen style is the first byte behind
    // the copied part.
    const struct { int kind; rpt::i32 width; int penOffset; int widthOffset; } table[] = {
        {kKindLine, -2, 40, 12}, {kKindBox, -3, 48, 16}, {kKindCircle, -1, 44, 16},
        {kKindArc, -4, 60, 16}, {kKindPolygon, -2, 108, 20},
    };
    for (auto [kind, width, penOffset, widthOffset] : table) {
        // Both buffers exceed the largest record used here, and they are aligned because the
        // conversion accesses them as record structures.
        alignas(8) rpt::u8 old[200] = {};
        rpt::storeLE<rpt::i16>(old, 1);
        rpt::storeLE<rpt::i32>(old + widthOffset, width);
        alignas(8) rpt::u8 out[200];
        ASSERT_TRUE(convertFirstGeneration(kind, old, out, 0));
        EXPECT_EQ(out[penOffset], -width) << kind;
        EXPECT_EQ(rpt::loadLE<rpt::i32>(out + widthOffset), 0) << kind;
        const int ext = GetStructureSize(kind + 12) - 56;
        // Byte 12 of the block is frameSize1, and 500 shows that shapes get the non-text defaults.
        EXPECT_EQ(rpt::loadLE<rpt::i16>(out + ext + 12), 500) << kind;
    }
    // Null buffers are allowed here only because the kind is refused before they are used.
    EXPECT_FALSE(convertFirstGeneration(kKindGrid, nullptr, nullptr, 0));
}

TEST(Records, BoxCapAndJoinFollowRoundedCorners) {
    // Corner bits and radius must both be non-zero for a result of 0; each of the other two rows
    // lacks one of them.
    for (auto [bits, radius, expected] : {std::tuple{15, 200, 0}, {0, 200, 1}, {15, 0, 1}}) {
        BoxRecord old{};
        old.roundCorners = static_cast<rpt::i16>(bits);
        old.cornerRadius = radius;
        Box2Record out;
        convertFirstGeneration(kKindBox, &old, &out, 1);
        EXPECT_EQ(out.lineCap, expected);
        EXPECT_EQ(out.lineJoin, expected);
    }
}

TEST(Records, TextConversionSetsCharacterFill) {
    TextRecord old{};
    old.outline = 1;
    old.fill = 1;
    Text2Record out;
    // A switch of 1 keeps fill as stored, so only the clearing of outline is at work here.
    convertFirstGeneration(kKindText, &old, &out, 1);
    EXPECT_EQ(out.outline, 0);
    old = TextRecord{};
    old.fill = 5;
    convertFirstGeneration(kKindText, &old, &out, 0);
    EXPECT_EQ(out.fill, 1);
    EXPECT_EQ(out.ext.frameSize1, 50);
    // Same input with the other switch value: fill stays 5 instead of being forced to 1. Reusing
    // out is fine, as the conversion clears it first.
    convertFirstGeneration(kKindText, &old, &out, 1);
    EXPECT_EQ(out.fill, 5);
}

TEST(PageCheck, RefusesChainsOutsideTheirArrays) {
    FormBuilder b;
    b.addPage("p");
    // 40 bytes need two text records, so the page holds a real chain for the first case to damage.
    auto t = b.text(0, 0, 100, 100, std::string(40, 'x'));
    auto l = b.line(0, 0, 10, 10);
    b.group({t, l});
    EXPECT_TRUE(checkPageChains(b.page()));

    PageData broken = b.page();
    broken.record<Text2Record>(kKindText2, 0)->textLength = 100;  // claims 4 records, has 2
    EXPECT_FALSE(checkPageChains(broken));

    // Each case starts from a new copy, so that only its own damage can cause the refusal.
    broken = b.page();
    // Member 1 is the line, the only record in its array, so index 5 lies outside.
    broken.record<GroupRecord>(kKindGroup, 0)->memberIndexes[1] = 5;
    EXPECT_FALSE(checkPageChains(broken));

    broken = b.page();
    // Every index here is in range; the endless nesting is stopped by the depth limit in
    // groupInside.
    broken.record<GroupRecord>(kKindGroup, 0)->memberKinds[0] = 1;  // the group names itself
    broken.record<GroupRecord>(kKindGroup, 0)->memberIndexes[0] = 0;
    EXPECT_FALSE(checkPageChains(broken));

    broken = b.page();
    // Kind 12 lies between valid kinds but has no record size, so a plain range check would let it
    // through.
    broken.record<SeqEntry>(kKindSeq, 0)->kind = 12;
    EXPECT_FALSE(checkPageChains(broken));
}
