// Objects made by the creators come back unchanged through the getters, and the records hold each
// attribute at its place in the form file's layout.
#include <cstring>

#include "objects_fixture.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;
using namespace rpt::model;
using rpt::loadLE;

namespace {

// Compares the raw bytes of two objects, so a member that a getter leaves unfilled shows up here
// without a check of its own. On a mismatch the message gives the first differing byte, which can
// be matched to a member of the struct.
template <typename T>
::testing::AssertionResult sameBytes(const T& a, const T& b) {
    if (std::memcmp(&a, &b, sizeof(T)) == 0) return ::testing::AssertionSuccess();
    auto* pa = reinterpret_cast<const u8*>(&a);
    auto* pb = reinterpret_cast<const u8*>(&b);
    // The search has no end bound. It stops only because memcmp has already found a difference, so
    // it must stay behind that early return.
    std::size_t i = 0;
    while (pa[i] == pb[i]) ++i;
    // The bytes are turned into ints so that the stream prints numbers and not characters.
    return ::testing::AssertionFailure() << "first difference at byte " << i << ": " << int{pa[i]} << " vs " << int{pb[i]};
}

// A field of a stored record: its offset, its width in bytes and the value it must hold.
struct Field {
    int offset;
    // 1 reads an unsigned byte, 2 a signed 16-bit value, and any other number falls through to a
    // signed 32-bit read. A byte of 200 is therefore expected as 200, while a 16-bit -7 is
    // expected as -7.
    int width;
    std::int64_t value;
};

// Reads the record through byte offsets instead of its struct members. A member that moved would
// still pass a round trip through creator and getter, since both would move with it, but it fails
// here.
void expectFields(const u8* record, std::initializer_list<Field> fields) {
    for (const Field& f : fields) {
        // A failed EXPECT_EQ would show two bare numbers from a shared helper; the trace adds
        // which offset of the table was being read.
        SCOPED_TRACE(::testing::Message() << "offset " << f.offset);
        const std::int64_t got = f.width == 1   ? record[f.offset]
                                 : f.width == 2 ? loadLE<i16>(record + f.offset)
                                                : loadLE<i32>(record + f.offset);
        EXPECT_EQ(got, f.value);
    }
}

}  // namespace

TEST_F(ObjectsTest, ShapesComeBackAsTheyWereCreated) {
    // Each shape is stored with an effects block of its own, and the same block is compared again
    // when that shape is read back.
    const ExtAttrBlock e1 = effects(1), e2 = effects(2), e3 = effects(3), e4 = effects(4);
    LineInfo line = lineInfo();
    BoxInfo box = boxInfo();
    CircleInfo circle = circleInfo();
    ArcInfo arc = arcInfo();
    ASSERT_EQ(zevLinePutInfo(handle, &line, &e1), 0);
    ASSERT_EQ(zevBoxPutInfo(handle, &box, &e2), 0);
    ASSERT_EQ(zevCirclePutInfo(handle, &circle, &e3), 0);
    ASSERT_EQ(zevArcPutInfo(handle, &arc, &e4), 0);

    // The records hold every attribute at its place in the file layout.
    expectFields(page().records[kKindLine2].data(),
                 {{0, 2, 1}, {4, 2, 1}, {6, 2, 2}, {12, 4, 65561}, {16, 4, 1000}, {20, 4, 2000}, {24, 4, -300},
                  {28, 4, 400}, {32, 4, 0x112233}, {36, 4, 0x445566}, {40, 1, 3}, {41, 1, 1}, {42, 1, 4}, {43, 1, 5},
                  {44, 1, 2}, {45, 1, 9}, {52, 1, e1.gradientColorCount}});
    expectFields(page().records[kKindBox2].data(),
                 {{6, 2, 1}, {8, 2, 37}, {14, 2, 5}, {16, 4, 65561}, {20, 4, 1440}, {24, 4, 1440}, {28, 4, 2880},
                  {32, 4, 1440}, {36, 4, 0xFF}, {40, 4, 0xFFFFFF}, {44, 4, 250}, {48, 1, 2}, {49, 1, 1}, {50, 1, 2}});
    expectFields(page().records[kKindCircle2].data(),
                 {{6, 2, 2}, {8, 2, 12}, {16, 4, 65586}, {20, 4, 3000}, {24, 4, 3100}, {28, 4, 1200}, {32, 4, 800},
                  {36, 4, 0x00FF00}, {40, 4, 0xABCDEF}, {44, 1, 4}, {45, 1, 2}});
    expectFields(page().records[kKindArc2].data(),
                 {{6, 2, 1}, {8, 2, 0}, {14, 2, 2}, {16, 4, 65580}, {20, 4, 5000}, {24, 4, 5100}, {28, 4, 2000},
                  {32, 4, 1000}, {36, 4, 2000}, {40, 4, 500}, {44, 4, 0}, {48, 4, 500}, {52, 4, 0x123456},
                  {56, 4, 0x654321}, {60, 1, 1}, {61, 1, 2}, {62, 1, 1}});

    struct Case {
        int kind;
        // Each getter takes its own info type, so the calls are wrapped in lambdas of one
        // signature. An ASSERT_EQ that fails inside one returns from that lambda only, and the
        // loop goes on to the next kind.
        std::function<void()> check;
    };
    const Case cases[] = {
        {kKindLine2, [&] { LineInfo o{}; ExtAttrBlock x{}; ASSERT_EQ(zevLineGetInfo(handle, &o, &x), 0);
                           EXPECT_TRUE(sameBytes(o, line)); EXPECT_TRUE(sameBytes(x, e1)); }},
        {kKindBox2, [&] { BoxInfo o{}; ExtAttrBlock x{}; ASSERT_EQ(zevBoxGetInfo(handle, &o, &x), 0);
                          EXPECT_TRUE(sameBytes(o, box)); EXPECT_TRUE(sameBytes(x, e2)); }},
        {kKindCircle2, [&] { CircleInfo o{}; ExtAttrBlock x{}; ASSERT_EQ(zevCircleGetInfo(handle, &o, &x), 0);
                             EXPECT_TRUE(sameBytes(o, circle)); EXPECT_TRUE(sameBytes(x, e3)); }},
        {kKindArc2, [&] { ArcInfo o{}; ExtAttrBlock x{}; ASSERT_EQ(zevArcGetInfo(handle, &o, &x), 0);
                          EXPECT_TRUE(sameBytes(o, arc)); EXPECT_TRUE(sameBytes(x, e4)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The getters take no index; they read the object named by the selection. The selection
        // must be set before the check runs, because creating four shapes cannot leave all of them
        // selected at once.
        select(c.kind, 0);
        c.check();
    }
}

// Takes a polygon through three forms: the absolute points passed in, the records with offsets
// from point 0, and the work buffer, which must hold absolute points again after the getter.
TEST_F(ObjectsTest, PolygonComesBackWithItsPointsInTheWorkBuffer) {
    const std::vector<std::pair<i32, i32>> points = {{1000, 1000}, {3000, 800},  {4000, 2000}, {3500, 4000},
                                                     {2000, 4500}, {900, 3000},  {500, 2000},  {700, 1200}};
    ASSERT_EQ(putPolygon(points), 0);
    ASSERT_EQ(count(kKindPolygon2), 2);  // 8 points: seven in the first record, one in the second
    const auto* first = record<Polygon2Record>(kKindPolygon2, 0);
    EXPECT_EQ(first->px[0], 1000);
    EXPECT_EQ(first->px[1], 2000);  // relative to point 0
    // Point 7 is (700, 1200), so its stored y is 1200 - 1000 = 200. The second record still counts
    // from point 0 of the first record and has no origin of its own.
    EXPECT_EQ(record<Polygon2Record>(kKindPolygon2, 1)->py[0], 200);
    // The continuation record carries points but a count of zero, so code that walks the records
    // must not take the number of points from it.
    EXPECT_EQ(record<Polygon2Record>(kKindPolygon2, 1)->pointCount, 0);

    // The work buffer is emptied and moved; the getter reloads it as absolute points.
    ASSERT_EQ(zevPushPolygonPoint(handle, 0, 0, 0, 0, 0), 0);
    // These three values differ from what a fresh buffer might hold, so the checks below can tell
    // what the getter resets (the offset) from what it must keep (changed and currentVertex).
    ctx->polygon.offsetX = 50;
    ctx->polygon.changed = 1;
    ctx->polygon.currentVertex = 4;
    i32 x = 0, y = 0, w = 0, h = 0, n = 0;
    PolygonInfo info{};
    ExtAttrBlock ext{};
    ASSERT_EQ(zevPolygonGetInfo(handle, &x, &y, &w, &h, &n, &info, &ext), 0);
    // The box follows from the points: x runs from 500 to 4000, giving a width of 3500, and y from
    // 800 to 4500, giving a height of 3700. The last value is the number of points.
    EXPECT_EQ(std::vector<i32>({x, y, w, h, n}), std::vector<i32>({500, 800, 3500, 3700, 8}));
    EXPECT_TRUE(sameBytes(info, polygonInfo()));
    EXPECT_TRUE(sameBytes(ext, effects(9)));
    const PolygonWorkBuffer& buf = ctx->polygon;
    ASSERT_EQ(buf.pointCount, 8);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(buf.xs[i], points[i].first) << i;
        EXPECT_EQ(buf.ys[i], points[i].second) << i;
    }
    EXPECT_EQ(buf.closed, 1);
    EXPECT_EQ(buf.lineKind, 1);
    EXPECT_EQ(buf.offsetX, 0);
    EXPECT_EQ(buf.changed, 1);  // the editing engine's own state is left alone
    EXPECT_EQ(buf.currentVertex, 4);

    EXPECT_EQ(zevPolygonGetBoxSize(handle, &x, &y, &w, &h), 0);
    EXPECT_EQ(std::vector<i32>({x, y, w, h}), std::vector<i32>({500, 800, 3500, 3700}));
    // The box size depends on the points in the work buffer: with the buffer emptied again, the
    // call that just succeeded answers -1.
    ASSERT_EQ(zevPushPolygonPoint(handle, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(zevPolygonGetBoxSize(handle, &x, &y, &w, &h), -1);
}

TEST_F(ObjectsTest, TextAndDataFieldComeBackWithTheirTexts) {
    const std::string text = "Invoice total, carried over from the previous page";  // 50 bytes, two records
    ASSERT_EQ(putText(text), 0);
    // The head up to the last tab is 17 bytes and the filler 20, so the whole string has 37 bytes.
    // That length is what the expected DataInfo gets further down.
    const std::string info = "amount\t#,##0\t\t\t0\t" + std::string(20, 'q');
    ASSERT_EQ(putData(info), 0);

    expectFields(page().records[kKindText2].data(),
                 {{6, 2, 1}, {8, 2, 1}, {14, 2, 2}, {16, 2, 150}, {18, 2, 3}, {20, 2, 90}, {22, 2, 1}, {24, 2, 120},
                  {26, 2, 50}, {28, 1, 118}, {29, 1, 200}, {30, 1, 1}, {32, 1, 5}, {33, 1, 6}, {36, 1, 3},
                  {38, 1, 2}, {39, 1, 4}, {40, 2, 45}, {42, 2, -7}, {44, 4, 1440}, {48, 4, 7200}, {52, 4, 5000},
                  {56, 4, 600}, {60, 4, 0xFF}, {64, 4, 0xFFFFFF}, {100, 2, -12}, {102, 2, 30}, {104, 2, 0},
                  {106, 2, 250}, {108, 4, 0x00AA00}, {112, 1, 2}, {113, 1, 1}, {114, 1, 2}, {116, 2, 0}});
    const auto* cont = record<Text2Record>(kKindText2, 1);
    // A continuation record is marked valid like the first one but is not selected and has a
    // length of 0. The full length of 50 stands in the first record, at offset 26.
    EXPECT_EQ(cont->head.valid, 1);
    EXPECT_EQ(cont->head.selected, 0);
    EXPECT_EQ(cont->textLength, 0);
    // The first record takes bytes 0 to 31 of the text, which leaves 50 - 32 = 18 bytes for the
    // second. The other 14 bytes of its text area must be zero.
    EXPECT_EQ(std::string(cont->text, 18), text.substr(32));
    EXPECT_EQ(std::string(cont->text + 18, 14), std::string(14, '\0'));
    EXPECT_EQ(record<Data2Record>(kKindData2, 0)->fieldNumber, 17);

    select(kKindText2, 0);
    TextInfo t{}, expected{};
    fillTextInfo(expected, 50);
    ExtAttrBlock ext{};
    ASSERT_EQ(zevTextGetInfo(handle, &t, &ext), 0);
    EXPECT_TRUE(sameBytes(t, expected));
    EXPECT_EQ(t.linePitch, 118);  // biased bytes come back as stored
    EXPECT_EQ(t.indent, -7);      // i16 fields are sign-extended
    EXPECT_TRUE(sameBytes(ext, effects(3)));
    // The buffer is longer than the text and filled with a marker. Comparing two bytes past the
    // text shows that the getter writes one terminator at index 50 and leaves index 51 alone. The
    // 0 passed as the last argument does not shorten the result.
    std::string buffer(text.size() + 8, '#');
    ASSERT_EQ(zevTextGetString(handle, buffer.data(), 0), 0);
    EXPECT_EQ(buffer.substr(0, text.size() + 2), text + '\0' + '#');

    select(kKindData2, 0);
    DataInfo d{}, expectedData{};
    // The expected DataInfo is filled by the same helper as the expected TextInfo, so only the
    // length and the field number are particular to it.
    fillTextInfo(expectedData, static_cast<i32>(info.size()));
    expectedData.fieldNumber = 17;
    ASSERT_EQ(zevDataGetInfo(handle, &d, &ext), 0);
    EXPECT_TRUE(sameBytes(d, expectedData));
    EXPECT_TRUE(sameBytes(ext, effects(5)));
    // Here the buffer is an exact fit, text plus terminator, so comparing the whole string covers
    // the last byte as well.
    buffer.assign(info.size() + 1, '#');
    ASSERT_EQ(zevDataGetString(handle, buffer.data()), 0);
    EXPECT_EQ(buffer, info + '\0');
}

TEST_F(ObjectsTest, GridAndBigObjectComeBackWithTheirTexts) {
    // The closing h differs from the bytes before it, so a last byte that is lost or replaced
    // while joining the two records shows in the comparison.
    const std::string grid = std::string(56, 'g') + "h";  // 57 bytes: two records
    ASSERT_EQ(zevGridPutInfo(handle, 100, 200, 3000, 1500, 57, 12, 130, 1, 0, -1, 105, 90, 0x111111, 0xEEEEEE,
                             grid.c_str()), 0);
    // The tab belongs to the text: 8 bytes for the head and 70 for the filler make the 78 passed
    // as the length.
    const std::string big = "CODE128\t" + std::string(70, 'b');  // 78 bytes: two records
    ASSERT_EQ(zevBigPutInfo(handle, 300, 400, 2000, 800, 0, kBigBarcode, 78, 21, big.c_str()), 0);
    EXPECT_EQ(count(kKindGrid), 2);
    EXPECT_EQ(count(kKindBig), 2);
    // The length 57 is the fifth argument but is stored at offset 10, ahead of the position. The
    // -1 at offset 34 needs the signed 16-bit read.
    expectFields(page().records[kKindGrid].data(),
                 {{10, 2, 57}, {12, 4, 100}, {16, 4, 200}, {20, 4, 3000}, {24, 4, 1500}, {28, 2, 12}, {30, 1, 130},
                  {31, 1, 1}, {32, 1, 0}, {34, 2, -1}, {36, 2, 105}, {38, 2, 90}, {40, 4, 0x111111}, {44, 4, 0xEEEEEE}});
    // The record keeps 21 at offset 32 and the length 78 at offset 34, while creator and getter
    // both pass the length first. Swapping either side alone would break the round trip.
    expectFields(page().records[kKindBig].data(),
                 {{12, 4, 300}, {16, 4, 400}, {20, 4, 2000}, {24, 4, 800}, {28, 2, 0}, {30, 2, 11}, {32, 2, 21},
                  {34, 2, 78}});

    select(kKindGrid, 0);
    i32 g[14] = {};
    ASSERT_EQ(zevGridGetInfo(handle, &g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6], &g[7], &g[8], &g[9], &g[10],
                             &g[11], &g[12], &g[13]), 0);
    EXPECT_EQ(std::vector<i32>(g, g + 14),
              std::vector<i32>({100, 200, 3000, 1500, 57, 12, 130, 1, 0, -1, 105, 90, 0x111111, 0xEEEEEE}));
    std::string buffer(60, '#');
    ASSERT_EQ(zevGridGetString(handle, buffer.data()), 0);
    EXPECT_EQ(buffer.substr(0, 59), grid + '\0' + '#');

    select(kKindBig, 0);
    i32 b[8] = {};
    ASSERT_EQ(zevBigGetInfo(handle, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7]), 0);
    EXPECT_EQ(std::vector<i32>(b, b + 8), std::vector<i32>({300, 400, 2000, 800, 0, 11, 78, 21}));
    buffer.assign(79, '#');
    ASSERT_EQ(zevBigGetString(handle, buffer.data()), 0);
    EXPECT_EQ(buffer, big + '\0');
}

TEST_F(ObjectsTest, GroupBoxComesFromTheGroupRecord) {
    // The record is built by hand instead of by grouping objects, so the getter is tested on its
    // own. It has to be added before its pointer can be taken.
    ASSERT_TRUE(growRecords(page(), kKindGroup, 1));
    auto* g = record<GroupRecord>(kKindGroup, 0);
    g->head.valid = 1;
    g->x = 10; g->y = 20; g->width = 30; g->height = 40;
    select(kKindGroup, 0);
    i32 v[4] = {};
    ASSERT_EQ(zevGroupGetInfo(handle, &v[0], &v[1], &v[2], &v[3]), 0);
    EXPECT_EQ(std::vector<i32>(v, v + 4), std::vector<i32>({10, 20, 30, 40}));
}

TEST_F(ObjectsTest, GettersRefuseAnythingButOneObjectOfTheirKind) {
    ASSERT_EQ(putLine(), 0);
    ASSERT_EQ(putLine(), 0);
    // The struct gets a byte pattern that a getter would hardly write, so the comparison after the
    // refused call proves that the output was left as it was.
    BoxInfo untouched;
    std::memset(&untouched, 0xAB, sizeof untouched);
    BoxInfo out = untouched;
    ExtAttrBlock ext{};
    select(kKindLine2, 0);
    EXPECT_EQ(zevBoxGetInfo(handle, &out, &ext), -1);  // a line is selected
    EXPECT_TRUE(sameBytes(out, untouched));
    LineInfo line{};
    // Kind and index name a line that exists, the second one created above. Only the count of 2
    // makes this selection wrong for a getter.
    ctx->selection = SelectionState{2, kKindLine2, 1};
    EXPECT_EQ(zevLineGetInfo(handle, &line, &ext), -1);  // two objects
    ctx->selection = SelectionState{};
    EXPECT_EQ(zevLineGetInfo(handle, &line, &ext), -1);  // none
    select(kKindLine2, 5);
    EXPECT_EQ(zevLineGetInfo(handle, &line, &ext), -1);  // an index past the array
    char text[8];
    // No text was created in this test, so even index 0 of this kind has no record behind it.
    select(kKindText2, 0);
    EXPECT_EQ(zevTextGetString(handle, text, 8), -1);
    EXPECT_EQ(zevLineGetInfo(0, &line, &ext), -1);  // unknown context
}
