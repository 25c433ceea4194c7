// Creating objects: the edit step each creation records, free records reused and arrays grown,
// the polygon point buffer, RTF texts through the converter, and the failures that create nothing.
#include <cstring>

#include "objects_fixture.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;
using namespace rpt::model;
using rpt::loadLE;

namespace {

struct UndoEntry {
    i32 no, sousa, obj, ptr;
    std::vector<u8> before, after;
};

UndoEntry undoEntry(const EngineContext& ctx, i32 slot) {
    const u8* e = ctx.undo.ring.data() + static_cast<std::size_t>(slot) * kUndoEntryBytes;
    return {loadLE<i32>(e), loadLE<i32>(e + 4), loadLE<i32>(e + 8), loadLE<i32>(e + 12),
            std::vector<u8>(e + 16, e + 16 + 184), std::vector<u8>(e + 200, e + 200 + 184)};
}

// A fake converter that writes the given UTF-16 units and a terminating zero unit.
void installConverter(std::vector<char16_t> units, int result = 1) {
    rpt::platform::services().convertRtf = [units, result](const char* rtf, std::span<std::uint8_t> out)
        -> std::optional<int> {
        EXPECT_STREQ(rtf, "{\\rtf1 x}");
        EXPECT_EQ(out.size(), 10000u);
        for (std::size_t i = 0; i < units.size(); ++i) {
            out[2 * i] = static_cast<u8>(units[i] & 0xFF);
            out[2 * i + 1] = static_cast<u8>(units[i] >> 8);
        }
        return result;
    };
}

}  // namespace

TEST_F(ObjectsTest, CreationRecordsOneUndoStepAndSelectsTheNewObject) {
    // A 33-byte data field takes two records and, with its sequence entry, three log entries.
    ASSERT_EQ(putData(std::string(33, 'd')), 0);
    EXPECT_EQ(count(kKindData2), 2);
    EXPECT_EQ(slot().seqLength, 1);
    EXPECT_EQ(ctx->selection.count, 1);
    EXPECT_EQ(ctx->selection.kind, kKindData2);
    EXPECT_EQ(ctx->selection.index, 0);
    EXPECT_EQ(zevDbgUndoGet(handle, 0), 3);
    EXPECT_EQ(zevDbgUndoGet(handle, 1), 3);
    EXPECT_EQ(zevDbgUndoGet(handle, 2), 3);

    // Sequence entry first, then the records in index order; before-images free, after-images in use.
    const UndoEntry seq = undoEntry(*ctx, 0), r0 = undoEntry(*ctx, 1), r1 = undoEntry(*ctx, 2);
    EXPECT_EQ(std::vector<i32>({seq.no, seq.sousa, seq.obj, seq.ptr}), std::vector<i32>({3, 6, 0, 0}));
    EXPECT_EQ(std::vector<i32>({r0.no, r0.sousa, r0.obj, r0.ptr}), std::vector<i32>({3, 6, 20, 0}));
    EXPECT_EQ(std::vector<i32>({r1.no, r1.sousa, r1.obj, r1.ptr}), std::vector<i32>({3, 6, 20, 1}));
    EXPECT_EQ(loadLE<i16>(seq.before.data()), 0);
    EXPECT_EQ(loadLE<i16>(seq.after.data()), 1);
    EXPECT_EQ(loadLE<i16>(seq.after.data() + 2), kKindData2);
    EXPECT_EQ(loadLE<i16>(r0.before.data()), 0);
    EXPECT_EQ(std::memcmp(r0.after.data(), record<Data2Record>(kKindData2, 0), sizeof(Data2Record)), 0);
    EXPECT_EQ(std::memcmp(r1.after.data(), record<Data2Record>(kKindData2, 1), sizeof(Data2Record)), 0);
    EXPECT_EQ(undoEntry(*ctx, 3).no, 0);  // end marker

    // The next creation clears the marks of the last one and appends on top of the z order.
    ASSERT_EQ(putLine(), 0);
    EXPECT_EQ(record<Data2Record>(kKindData2, 0)->mark.stepFlag, 0);
    EXPECT_EQ(record<Data2Record>(kKindData2, 0)->head.selected, 1);  // other selections are left as they are
    const auto* seqEntries = reinterpret_cast<const SeqEntry*>(page().records[kKindSeq].data());
    EXPECT_EQ(seqEntries[1].kind, kKindLine2);
    EXPECT_EQ(seqEntries[1].stepFlag, 1);
    EXPECT_EQ(zevDbgUndoGet(handle, 1), 5);
    EXPECT_EQ(undoEntry(*ctx, 3).no, 2);
}

TEST_F(ObjectsTest, FreeRecordsAreReusedAndFullArraysGrowByTheChain) {
    ASSERT_EQ(putLine(), 0);
    ASSERT_EQ(putLine(), 0);
    ASSERT_EQ(putLine(), 0);
    ASSERT_EQ(count(kKindLine2), 3);
    // The middle line was deleted: its record is free, and the next line takes it.
    record<Line2Record>(kKindLine2, 1)->head.valid = 0;
    record<Line2Record>(kKindLine2, 1)->mark.locked = 1;
    ASSERT_EQ(putLine(), 0);
    EXPECT_EQ(count(kKindLine2), 3);
    EXPECT_EQ(ctx->selection.index, 1);
    EXPECT_EQ(record<Line2Record>(kKindLine2, 1)->mark.locked, 0);  // nothing of the old object stays

    ASSERT_EQ(putText("short"), 0);
    ASSERT_EQ(count(kKindText2), 1);
    ASSERT_EQ(putText(std::string(70, 't')), 0);  // no free record: the array grows by exactly 3
    EXPECT_EQ(count(kKindText2), 4);
    EXPECT_EQ(ctx->selection.index, 1);
    // A free tail joins the new records: one free record at the end, a chain of two needs one more.
    record<Text2Record>(kKindText2, 3)->head.valid = 0;
    record<Text2Record>(kKindText2, 1)->textLength = 64;
    ASSERT_EQ(putText(std::string(40, 'u')), 0);
    EXPECT_EQ(count(kKindText2), 6);
    EXPECT_EQ(ctx->selection.index, 3);
}

TEST_F(ObjectsTest, BoxCircleAndArcAreTurnedToPositiveSizes) {
    BoxInfo box = boxInfo();
    box.x = 1000;
    box.width = -100;
    box.y = 500;
    box.height = -50;
    const ExtAttrBlock e = effects(0);
    ASSERT_EQ(zevBoxPutInfo(handle, &box, &e), 0);
    EXPECT_EQ(std::vector<i32>({box.x, box.y, box.width, box.height}), std::vector<i32>({900, 450, 100, 50}));
    EXPECT_EQ(record<Box2Record>(kKindBox2, 0)->x, 900);
    EXPECT_EQ(record<Box2Record>(kKindBox2, 0)->width, 100);

    ArcInfo arc = arcInfo();
    arc.width = -2000;
    ASSERT_EQ(zevArcPutInfo(handle, &arc, &e), 0);
    EXPECT_EQ(arc.x, 3000);
    EXPECT_EQ(arc.width, 2000);
    EXPECT_EQ(arc.startX, 2000);  // the start and end points are left as given

    CircleInfo circle = circleInfo();
    circle.height = -800;
    ASSERT_EQ(zevCirclePutInfo(handle, &circle, &e), 0);
    EXPECT_EQ(record<Circle2Record>(kKindCircle2, 0)->y, 2300);
}

TEST_F(ObjectsTest, PolygonPointsArePushedOneByOne) {
    ASSERT_EQ(zevPushPolygonPoint(handle, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(zevPushPolygonPoint(handle, 100, 100, 1, 1, 1), 0);
    EXPECT_EQ(zevPushPolygonPoint(handle, 200, 100, 2, 1, 1), 0);
    EXPECT_EQ(zevPushPolygonPoint(handle, 200, 100, 3, 1, 1), -2);  // the same point again
    EXPECT_EQ(ctx->polygon.pointCount, 2);
    const PolygonInfo info = polygonInfo();
    const ExtAttrBlock e = effects(0);
    ctx->selection = SelectionState{1, kKindLine2, 0};
    EXPECT_EQ(zevPolygonPutInfo(handle, &info, &e), -1);  // two points are not a polygon
    EXPECT_EQ(ctx->selection.count, 0);
    EXPECT_EQ(zevPushPolygonPoint(handle, 150, 300, 3, 1, 1), 0);
    ASSERT_EQ(zevPolygonPutInfo(handle, &info, &e), 0);
    EXPECT_EQ(count(kKindPolygon2), 1);
    EXPECT_EQ(ctx->polygon.pointCount, 3);  // the buffer stays filled
    EXPECT_EQ(zevPushPolygonPoint(handle, 1, 1, 10001, 1, 1), -1);

    // A smaller number drops the points behind it.
    EXPECT_EQ(zevPushPolygonPoint(handle, 500, 500, 2, 1, 1), 0);
    EXPECT_EQ(ctx->polygon.pointCount, 2);
    EXPECT_EQ(ctx->polygon.xs, std::vector<i32>({100, 500}));
}

TEST_F(ObjectsTest, TenThousandPointPolygonTakes1429Records) {
    std::vector<std::pair<i32, i32>> points;
    for (i32 i = 0; i < 10000; ++i) points.emplace_back(1000 + i % 100 * 50, 1000 + i / 100 * 40 + (i % 2));
    ASSERT_EQ(putPolygon(points), 0);
    EXPECT_EQ(count(kKindPolygon2), 1429);
    EXPECT_EQ(zevDbgUndoGet(handle, 0), 1430);
    ASSERT_EQ(zevPushPolygonPoint(handle, 0, 0, 0, 0, 0), 0);
    i32 x, y, w, h, n;
    PolygonInfo info;
    ExtAttrBlock ext;
    ASSERT_EQ(zevPolygonGetInfo(handle, &x, &y, &w, &h, &n, &info, &ext), 0);
    EXPECT_EQ(n, 10000);
    EXPECT_EQ(std::vector<i32>({x, y, w, h}), std::vector<i32>({1000, 1000, 4950, 3961}));
    for (i32 i = 0; i < 10000; i += 997) {
        EXPECT_EQ(ctx->polygon.xs[i], points[i].first) << i;
        EXPECT_EQ(ctx->polygon.ys[i], points[i].second) << i;
    }
    EXPECT_EQ(ctx->polygon.xs[9999], points[9999].first);
}

TEST_F(ObjectsTest, EmptyTextsCreateNothing) {
    ASSERT_EQ(putLine(), 0);
    const SelectionState lineSelected = ctx->selection;
    EXPECT_EQ(putText(""), -1);  // a static text leaves the selection as it was
    EXPECT_EQ(ctx->selection.count, lineSelected.count);
    EXPECT_EQ(putData(""), -1);  // a data field clears it first
    EXPECT_EQ(ctx->selection.count, 0);
    EXPECT_EQ(zevGridPutInfo(handle, 0, 0, 1, 1, 0, 1, 128, 0, 0, -1, 100, 100, 0, 0, ""), -1);
    EXPECT_EQ(zevBigPutInfo(handle, 0, 0, 1, 1, 0, kBigImage, 0, 1, ""), -1);
    // Lengths the i16 length field cannot hold are refused rather than stored wrapped.
    const std::string huge(40000, 'x');
    EXPECT_EQ(zevBigPutInfo(handle, 0, 0, 1, 1, 0, kBigImage, 40000, 1, huge.c_str()), -1);
    EXPECT_EQ(count(kKindText2) + count(kKindData2) + count(kKindGrid) + count(kKindBig), 0);
    EXPECT_EQ(slot().seqLength, 1);
}

TEST_F(ObjectsTest, UndoLogTooSmallForTheStepCreatesNothing) {
    ASSERT_EQ(zevPutUndoBufferSize(handle, 0), 0);
    EXPECT_EQ(putLine(), -1);
    EXPECT_EQ(slot().seqLength, 0);
    EXPECT_EQ(ctx->selection.count, 0);
    // The reserved records stay free (and marked) in the grown arrays.
    ASSERT_EQ(count(kKindLine2), 1);
    EXPECT_EQ(record<Line2Record>(kKindLine2, 0)->head.valid, 0);
    EXPECT_EQ(zevDbgUndoGet(handle, 0), 0);
}

TEST_F(ObjectsTest, FullUndoRingWrapsAndCutsTheOldestStep) {
    ctx->undo.capacity = 5;
    ASSERT_EQ(putLine(), 0);  // slots 0, 1
    ASSERT_EQ(putLine(), 0);  // slots 2, 3
    ASSERT_EQ(zevDbgUndoGet(handle, 1), 4);
    ASSERT_EQ(putData(std::string(40, 'd')), 0);  // three entries: slots 4, 0, 1
    EXPECT_EQ(zevDbgUndoGet(handle, 0), 5);
    EXPECT_EQ(zevDbgUndoGet(handle, 1), 2);
    EXPECT_EQ(zevDbgUndoGet(handle, 2), 2);
    EXPECT_EQ(undoEntry(*ctx, 4).obj, 0);
    EXPECT_EQ(undoEntry(*ctx, 1).obj, kKindData2);
    EXPECT_EQ(undoEntry(*ctx, 1).ptr, 1);
    EXPECT_EQ(undoEntry(*ctx, 2).no, 0);  // the oldest remaining step is cut
    EXPECT_EQ(loadLE<i16>(undoEntry(*ctx, 1).after.data() + 26), 0);  // continuation record's after-image
    EXPECT_EQ(loadLE<i16>(undoEntry(*ctx, 0).after.data() + 26), 40);
}

TEST_F(ObjectsTest, RtfTextsAreStoredAsTheConvertersUtf16) {
    struct Case {
        const char* name;
        std::vector<char16_t> units;
        int converterResult;
        int expected;
        i32 storedLength;
    };
    const Case cases[] = {
        {"four units keep the first two", {0x3042, 0x0041, 0x000D, 0x000A}, 1, 0, 4},
        {"two units leave nothing", {0x3042, 0x0041}, 1, -1, 0},
        {"the converter fails", {0x3042, 0x0041, 0x0042, 0x0043}, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installConverter(c.units, c.converterResult);
        const i32 before = count(kKindText2);
        EXPECT_EQ(putText("{\\rtf1 x}", 1), c.expected);
        if (c.expected != 0) {
            EXPECT_EQ(count(kKindText2), before);
            continue;
        }
        const auto* t = record<Text2Record>(kKindText2, ctx->selection.index);
        EXPECT_EQ(t->textLength, c.storedLength);
        EXPECT_EQ(t->utf16, 1);
        EXPECT_EQ(std::string(t->text, 6), std::string("\x42\x30\x41\x00\x00\x00", 6));
    }
}

TEST_F(ObjectsTest, RtfTextWithoutAConverterReturnsOneAndCreatesNothing) {
    ASSERT_EQ(putLine(), 0);
    const i32 steps = zevDbgUndoGet(handle, 1);
    // The default converter is looked for only beside the program, where none is installed.
    EXPECT_EQ(putText("{\\rtf1 x}", 1), 1);
    EXPECT_EQ(count(kKindText2), 0);
    EXPECT_EQ(ctx->selection.kind, kKindLine2);
    EXPECT_EQ(zevDbgUndoGet(handle, 1), steps);
}

TEST_F(ObjectsTest, Utf16TextComesBackAsRtfEscapes) {
    struct Case {
        std::vector<char16_t> units;  // what the converter writes; its last two units are dropped
        const char* expected;
    };
    const Case cases[] = {
        {{0x3042, 0x0041, 0x0D, 0x0A}, "{\\u12354?\\u0065?}"},
        {{0x3042, 0x0000, 0x0041, 0x0D, 0x0A}, "{\\u12354?\\u0065?}"},  // zero units are skipped
        {{0xFFFF, 0x0007, 0x0D, 0x0A}, "{\\u65535?\\u0007?}"},
    };
    for (const Case& c : cases) {
        installConverter(c.units);
        // A converter output with an inner zero unit ends there; write that text straight instead.
        if (std::find(c.units.begin(), c.units.end(), 0) != c.units.end()) {
            rpt::platform::services().convertRtf = nullptr;
            TextInfo t;
            fillTextInfo(t, 6);
            const ExtAttrBlock e = effects(0);
            ctx->selection = SelectionState{};
            ASSERT_GE(m_intfunTextReserve(*ctx, 1, kModeCreate, 1), 1);
            t.rtf = 1;
            const u8 bytes[] = {0x42, 0x30, 0x00, 0x00, 0x41, 0x00};
            const i32 at = m_intfunTextSet(*ctx, kModeCreate, t, e, nullptr, bytes, kNoEntry);
            ASSERT_GE(at, 0);
            select(kKindText2, at);
        } else {
            ASSERT_EQ(putText("{\\rtf1 x}", 1), 0);
        }
        const i32 length = record<Text2Record>(kKindText2, ctx->selection.index)->textLength;
        std::string buffer(4 * length + 3, '#');
        ASSERT_EQ(zevTextGetString(handle, buffer.data(), length), 0);
        EXPECT_STREQ(buffer.c_str(), c.expected);
    }
}
