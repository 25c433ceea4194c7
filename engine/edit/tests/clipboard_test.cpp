// Copy and paste through the platform clipboard: the text written for each kind, round trips,
// placement, field renaming, undo entries and refusals of malformed texts.
#include <algorithm>
#include <cstring>
#include <sstream>

#include "edit_fixture.h"
#include "engine/edit/cliptext.h"
#include "engine/edit/paste.h"

namespace rpt::engine::edit::testing {
namespace {

// Splits on CR LF pairs only, so a lone CR or LF stays inside its line. A CR LF at the very end
// adds no empty element, which lets the tests count records by size(); a last line without a break
// is still returned.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at));
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// A plain split at each comma, with no regard for quotes. The slot counts in the tests hold only
// because the payloads used there contain no comma. An empty value after a final comma is dropped,
// since getline finds nothing more to read.
std::vector<std::string> values(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    for (std::string v; std::getline(ss, v, ',');) out.push_back(v);
    return out;
}

using Copy = EditTest;

// Selects nine objects, copies them, and checks the slot count of each line and a few slots by
// position. The positions are the text format itself, so a slot added or moved in the writer
// shifts these indexes.
TEST_F(Copy, WritesHeaderAndOneLinePerKindInZOrder) {
    ctx->currentPage = 1;
    line(1000, 1000, 500, 0);
    box(2000, 1500, 1000, 800, 215);  // a gradient code is written as its plain fill
    circle(3000, 3000, 400, 400);
    arc(500, 4000, 1000, 1000);
    polygon({{100, 100}, {600, 100}, {600, 900}});
    text(4000, 500, "ab\r\ncd", 300);
    grid(500, 6000, 3000, 900, "G1\t3");
    big(5000, 6000, kBigChart, "C1\t0");
    big(5000, 8000, kBigBarcode, "B1\t1\t2");
    i32 kind = 0;
    ASSERT_EQ(zevObjectsSelectAll(handle, &kind), 9);
    ASSERT_EQ(zevObjectsCopy(handle), 0);
    const auto ls = lines(clipboard());
    ASSERT_EQ(ls.size(), 9u);  // header and eight objects: the chart is not written
    // The second and third values are the context's window, 77 from the fixture, and currentPage.
    // The box is given as left, top, width and height: the barcode reaches 5000 + 2000 = 7000 and
    // 8000 + 1000 = 9000, and taking off 100 leaves 6900 and 8900.
    EXPECT_EQ(ls[0], "23015,77,1,100,100,6900,8900");  // box from (100,100) to (7000,9000)
    const int kinds[] = {14, 15, 16, 17, 18, 19, 9, 10};
    // The second term is the variable part after the fixed slots: three points give six
    // coordinates, while the definition or text of the last three kinds is a single value. Lines,
    // boxes and circles have no variable part.
    const std::size_t counts[] = {46, 46, 43, 49, 51 + 6, 69 + 1, 15 + 1, 9 + 1};
    for (int i = 0; i < 8; ++i) {
        const auto v = values(ls[static_cast<std::size_t>(i) + 1]);
        EXPECT_EQ(v[0], std::to_string(kinds[i]));
        EXPECT_EQ(v.size(), counts[i]) << "kind " << kinds[i];
    }
    EXPECT_EQ(values(ls[1]).back(), "1");  // the line's last effect slot
    EXPECT_EQ(values(ls[2])[7], "7");      // fill 215 simplified
    const auto poly = values(ls[5]);
    EXPECT_EQ(poly[12], "3");
    // The third point (600,900) is written as 600 - 100 = 500 and 900 - 100 = 800, so each later
    // point is relative to the first one and not to its neighbour.
    EXPECT_EQ(std::vector<std::string>(poly.begin() + 51, poly.end()),
              (std::vector<std::string>{"100", "100", "500", "0", "500", "800"}));  // first absolute, others relative
    const auto t = values(ls[6]);
    EXPECT_EQ(t[6], "270");  // angle 300 written as its quadrant
    // Slot 28 counts the bytes of the text: two letters, CR LF, two letters. Each break byte is
    // replaced by one other byte, so the count is the same before and after escaping.
    EXPECT_EQ(t[28], "6");
    // The literal is cut in two because a hex escape takes every hex digit that follows; written
    // as one string, c and d would become part of the \x07 escape.
    EXPECT_EQ(t[69], std::string("ab\x06\x07" "cd"));  // breaks escaped, no CR or LF inside the line
    EXPECT_EQ(values(ls[8])[9], "B1\t1\t2");
}

// Each angle goes to the nearest multiple of 90, with the halfway value going up: 44 gives 0 and
// 45 gives 90. From 315 on the result wraps to 0 instead of 360, and -10 also ends at 0.
TEST_F(Copy, AnglesWrittenAsQuadrants) {
    const std::pair<i32, std::string> cases[] = {{-10, "0"}, {44, "0"}, {45, "90"}, {134, "90"}, {135, "180"},
                                                 {224, "180"}, {225, "270"}, {300, "270"}, {315, "0"}, {350, "0"}};
    for (const auto& [angle, written] : cases) {
        zevObjectsUnselect(handle);
        text(100, 100, "x", angle);
        ASSERT_EQ(zevObjectsCopy(handle), 0);
        EXPECT_EQ(values(lines(clipboard())[1])[6], written) << angle;
    }
}

// Replaces the RTF converter with one that returns fixed UTF-16 bytes, then checks the stored
// length, the written digits and the way back. TearDown puts the real services back.
TEST_F(Copy, Utf16TextAsNibbles) {
    TextInfo t = textInfo<TextInfo>(100, 100, 2000, 500, 9);
    t.rtf = 1;
    const ExtAttrBlock e{};
    rpt::platform::services().convertRtf = [](const char*, std::span<std::uint8_t> out) -> std::optional<int> {
        // あ CR LF and the two code units that the converter adds at the end.
        const std::uint8_t utf16[] = {0x42, 0x30, 0x0D, 0x00, 0x0A, 0x00, 0x78, 0x00, 0x79, 0x00};
        std::memcpy(out.data(), utf16, sizeof utf16);
        return static_cast<int>(sizeof utf16);
    };
    ASSERT_EQ(zevTextPutInfo(handle, &t, &e, "{\\rtf1 x}"), 0);
    ASSERT_EQ(zevObjectsCopy(handle), 0);
    const auto v = values(lines(clipboard())[1]);
    // The converter returns 10 bytes, and the two extra code units take 4 of them, which leaves 6.
    // The slot counts these bytes and not the 12 characters written for them, so a reader has to
    // take two characters per byte.
    EXPECT_EQ(v[28], "6");
    EXPECT_EQ(v[68], "1");
    // Each byte becomes two characters, high half first, and each half is written as '0' plus its
    // value. Values above 9 therefore run on into the characters after '9': 13 gives '=' and 10
    // gives ':'. No comma or line break can arise this way.
    EXPECT_EQ(v[69], "42300=000:00");  // 0x0D is "0=", 0x0A "0:"
    // Pasted back, the same bytes and flag.
    ASSERT_EQ(zevObjectsPaste(handle, 0, 0, nullptr), 1);
    const auto& made = rec<Text2Record>(kKindText2, ctx->selection.index);
    EXPECT_EQ(made.utf16, 1);
    EXPECT_EQ(made.textLength, 6);
    EXPECT_EQ(std::memcmp(made.text, "\x42\x30\x0D\x00\x0A\x00", 6), 0);
}

// A copy that fails returns -1 and must leave the earlier clipboard text in place, whether nothing
// is selected, the platform refuses the text or the handle is unknown.
TEST_F(Copy, NothingSelectedOrClipboardRefusesLeavesClipboardAlone) {
    setClipboard("before");
    EXPECT_EQ(zevObjectsCopy(handle), -1);  // nothing selected
    EXPECT_EQ(clipboard(), "before");
    box(100, 100, 500, 500);
    rpt::platform::services().setClipboardText = [](std::string_view) { return false; };
    EXPECT_EQ(zevObjectsCopy(handle), -1);
    // Puts the working setter back for the rest of the test. The check after it relies on the
    // reset leaving the clipboard's text alone.
    rpt::platform::resetServices();
    EXPECT_EQ(clipboard(), "before");
    EXPECT_EQ(zevObjectsCopy(0), -1);  // unknown context
}

// Builds the group by pasting text, since the members of a group are the lines that follow its own
// line. The second value of the group line is the member count, and it has to match the member
// lines that the copy really writes.
TEST_F(Copy, GroupCountsOnlyTheMembersWritten) {
    setClipboard(
        "23015,1,1,0,0,3000,3000\r\n"
        "1,2,0,0,3000,3000\r\n"
        "14,0,0,3000,3000,1,1,0,0,0,0,0,0,0,0"
        ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n"
        "10,0,0,1000,1000,4,0,0,11,B1\tx\r\n");
    // The group and its two members count as one pasted object, and the selection points at the
    // group.
    ASSERT_EQ(zevObjectsPaste(handle, 0, 1, nullptr), 1);
    const i32 head = ctx->selection.index;
    ASSERT_EQ(ctx->selection.kind, kKindGroup);
    // Turn the barcode member into a chart: the copy leaves it out and counts one member.
    auto& g = rec<GroupRecord>(kKindGroup, head);
    rec<BigRecord>(kKindBig, g.memberIndexes[1]).type = kBigChart;
    ASSERT_EQ(zevObjectsCopy(handle), 0);
    const auto ls = lines(clipboard());
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_EQ(ls[1], "1,1,0,0,3000,3000");
    EXPECT_EQ(values(ls[2])[0], "14");
}

using Paste = EditTest;

// Copies one object of each kind and pastes them into the same window. The boxes must move by 120
// twips both ways and keep their size, names must be made unique, and the whole paste must form
// one undo step.
TEST_F(Paste, RoundTripOfEveryKindSamePlace) {
    line(1000, 1000, 500, -300);
    box(2000, 1500, 1000, 800, 7);
    circle(3000, 3000, 400, 400);
    arc(500, 4000, 1000, 1000);
    // Eight points are one more than a first record holds, so this polygon is a chain of two
    // records. The 42 bytes of the text below also need two; the undo count at the end depends on
    // both.
    polygon({{100, 100}, {600, 100}, {600, 900}, {50, 900}, {60, 950}, {70, 960}, {80, 970}, {90, 980}});
    text(4000, 500, std::string(40, 'T') + "\r\n");
    data(4000, 1500, "TEXT09\tA\tB");
    grid(500, 6000, 3000, 900, "GRID\t3\t0");
    big(5000, 8000, kBigBarcode, "BAR\t1\t2");
    i32 kind = 0;
    ASSERT_EQ(zevObjectsSelectAll(handle, &kind), 9);
    std::vector<std::pair<int, i32>> originals;
    for (i32 p = 0; p < ctx->slots[ctx->currentSlot].seqLength; ++p) {
        const SeqEntry* e = entryAt(page(), p);
        originals.emplace_back(e->kind, e->index);
    }
    ASSERT_EQ(zevObjectsCopy(handle), 0);
    // Taken after the objects were made and copied, so the difference computed later covers the
    // paste alone.
    const i32 before = ctx->undo.writePos;
    ASSERT_EQ(zevObjectsPaste(handle, 1, 0, &kind), 9);
    EXPECT_EQ(kind, kKindBig);
    EXPECT_EQ(ctx->selection.count, 9);
    // The pasted objects follow the originals in the sequence list, in the same order.
    for (std::size_t i = 0; i < originals.size(); ++i) {
        const SeqEntry* e = entryAt(page(), static_cast<i32>(originals.size() + i));
        ASSERT_EQ(e->kind, originals[i].first);
        const u8* was = recordAt(page(), e->kind, originals[i].second);
        const u8* now = recordAt(page(), e->kind, e->index);
        EXPECT_FALSE(isSelected(was));
        EXPECT_TRUE(isSelected(now));
        const Rect a = objectBox(e->kind, was), b = objectBox(e->kind, now);
        EXPECT_EQ(b.left - a.left, 120) << "kind " << e->kind;
        EXPECT_EQ(b.top - a.top, 120);
        EXPECT_EQ(b.right - b.left, a.right - a.left);
        EXPECT_EQ(b.bottom - b.top, a.bottom - a.top);
    }
    // Gives the record index of the k-th pasted object. It works only because the paste appends to
    // the sequence list in copy order, which the loop above has just checked.
    auto pasted = [&](int k) { return entryAt(page(), static_cast<i32>(originals.size()) + k)->index; };
    const auto& l0 = rec<Line2Record>(kKindLine2, originals[0].second);
    const auto& l1 = rec<Line2Record>(kKindLine2, pasted(0));
    EXPECT_EQ(std::memcmp(&l0.lineWidth, &l1.lineWidth, 4), 0);
    EXPECT_EQ(l1.dy, -300);
    EXPECT_EQ(l1.endArrowSize, 9);
    EXPECT_EQ(l1.ext.softEdge3d, 1);  // the line's last slot
    const auto& b1 = rec<Box2Record>(kKindBox2, pasted(1));
    EXPECT_EQ(b1.fill, 7);
    EXPECT_EQ(b1.cornerRadius, 250);
    EXPECT_EQ(b1.roundCorners, 5);
    EXPECT_EQ(b1.lineJoin, 2);
    const auto& a1 = rec<Arc2Record>(kKindArc2, pasted(3));
    EXPECT_EQ(a1.startX, 1000);
    EXPECT_EQ(a1.endY, 1000);
    EXPECT_EQ(a1.arcKind, 2);
    const auto& p0 = rec<Polygon2Record>(kKindPolygon2, originals[4].second);
    const auto& p1 = rec<Polygon2Record>(kKindPolygon2, pasted(4));
    EXPECT_EQ(p1.pointCount, 8);
    // Only the first point is absolute, so moving the polygon changes this one value; the relative
    // points, also those in the second record, stay as they were.
    EXPECT_EQ(p1.px[0], p0.px[0] + 120);
    EXPECT_EQ(rec<Polygon2Record>(kKindPolygon2, pasted(4) + 1).px[0],
              rec<Polygon2Record>(kKindPolygon2, originals[4].second + 1).px[0]);  // point 7, relative
    EXPECT_EQ(chainPayload(page(), kKindText2, pasted(5)), std::string(40, 'T') + "\r\n");
    const auto& t1 = rec<Text2Record>(kKindText2, pasted(5));
    EXPECT_EQ(t1.indent, -7);
    EXPECT_EQ(t1.columns, 2);
    EXPECT_EQ(t1.outlineWidth, 250);
    EXPECT_EQ(chainPayload(page(), kKindData2, pasted(6)), "TEXT10\tA\tB");  // renamed, same width
    EXPECT_EQ(rec<Text2Record>(kKindData2, pasted(6)).fieldNumber, 17);
    EXPECT_EQ(chainPayload(page(), kKindGrid, pasted(7)), "GRID_2\t3\t0");
    EXPECT_EQ(rec<GridRecord>(kKindGrid, pasted(7)).fontNumber, -1);
    EXPECT_EQ(chainPayload(page(), kKindBig, pasted(8)), "BAR_2\t1\t2");
    EXPECT_EQ(rec<BigRecord>(kKindBig, pasted(8)).type, kBigBarcode);
    // One undo step: an entry per record and sequence entry created, each with code 6.
    const i32 entries = ctx->undo.writePos - before;
    // Nine sequence entries plus eleven records make 20. The two 2s are the polygon and the text,
    // which take two records each.
    EXPECT_EQ(entries, 9 + 1 + 1 + 1 + 1 + 2 + 2 + 1 + 1 + 1);  // entries, and records of the chains
    // Entries are read straight through from the old position, so this holds only while the step
    // does not wrap round the end of the ring. Every entry carries the size of its whole step in
    // its first four bytes.
    for (i32 i = before; i < before + entries; ++i) {
        const u8* e = ctx->undo.ring.data() + static_cast<std::size_t>(i) * kUndoEntryBytes;
        EXPECT_EQ(loadLE<i32>(e), entries);
        EXPECT_EQ(loadLE<i32>(e + 4), 6);
    }
}

TEST_F(Paste, AnotherWindowKeepsPositionsAndChecksTheFormArea) {
    box(1000, 2000, 3000, 1000);
    i32 kind = 0;
    zevObjectsSelectAll(handle, &kind);
    ASSERT_EQ(zevObjectsCopy(handle), 0);
    // The header names window 77, so for window 88 the text comes from elsewhere: the object keeps
    // x = 1000 and does not get the 120 twip shift of a paste into its own window.
    const std::int32_t other = open(88);
    ASSERT_EQ(zevObjectsPaste(other, 1, 0, &kind), 1);
    EXPECT_EQ(kind, kKindBox2);
    EXPECT_EQ(rec<Box2Record>(kKindBox2, findContext(other)->selection.index, other).x, 1000);

    // A copied box 1 twip wider than the form area: -3, nothing made; mode 1 places it anyway.
    setClipboard("23015,1,1,0,0,11001,100\r\n3,10,10,11001,100,0,1,0,0,0,0,0\r\n");
    const std::int32_t third = open(99);
    EXPECT_EQ(zevObjectsPaste(third, 1, 0, &kind), -3);
    EXPECT_EQ(allValidObjects(third), 0);
    EXPECT_EQ(zevObjectsPaste(third, 1, 1, &kind), 1);
    EXPECT_EQ(kind, kKindBox2);  // a first-generation line becomes its successor
    EXPECT_EQ(rec<Box2Record>(kKindBox2, findContext(third)->selection.index, third).x, 10);
    // Without the box values another window refuses the text.
    setClipboard("23015,1,1,0,0\r\n3,10,10,100,100,0,1,0,0,0,0,0\r\n");
    // Mode 0 needs the width and height from the header to compare them with the form area. With
    // only five header values the comparison is impossible and the paste fails before anything is
    // made.
    EXPECT_EQ(zevObjectsPaste(third, 1, 0, &kind), -1);
}

// Lines of the older kinds 2, 7, 8 and 6 are read and stored as the newer records. Mode 1 keeps
// the positions, so the values can be compared as written in the text.
TEST_F(Paste, FirstGenerationLinesAndExtendedTexts) {
    setClipboard(
        "23015,1,1,0,0,100,100\r\n"
        "2,100,200,300,400,5,1,255,0\r\n"
        "7,3,1,1,0,100,0,0,100,128,128,0,0,0,0,0,0,0,0,50,10,20,300,400,0,0,0,0,-12,-5,3,4,HELLO\x06\x07WORLD\r\n"
        "8,3,1,1,0,100,0,0,100,128,128,0,0,0,0,0,0,0,0,50,10,20,300,400,0,0,0,0,4,9,F1\tx\r\n"
        "6,0,0,0,1,1,5,1,0,1,2,0,2,10,10,20,30\r\n");
    i32 kind = 0;
    ASSERT_EQ(zevObjectsPaste(handle, 1, 1, &kind), 4);
    EXPECT_EQ(kind, kKindPolygon2);
    const SeqEntry* e = entryAt(page(), 0);
    EXPECT_EQ(e->kind, kKindLine2);
    const auto& l = rec<Line2Record>(kKindLine2, e->index);
    EXPECT_EQ(l.dy, 400);
    EXPECT_EQ(l.ext.textureHue, 50);  // effects of a new object
    const auto& t = rec<Text2Record>(kKindText2, entryAt(page(), 1)->index);
    // The text line has -12 in its count slot: the sign tells that indent and columns, here -5 and
    // 3, follow before the text, and the length is 12. The data line has a positive 4, so it gets
    // the single column of a new object.
    EXPECT_EQ(t.textLength, 12);
    EXPECT_EQ(t.indent, -5);
    EXPECT_EQ(t.columns, 3);
    EXPECT_EQ(std::string(t.text, 12), "HELLO\r\nWORLD");
    const auto& d = rec<Text2Record>(kKindData2, entryAt(page(), 2)->index);
    EXPECT_EQ(d.fieldNumber, 9);
    EXPECT_EQ(d.columns, 1);
    const auto& p = rec<Polygon2Record>(kKindPolygon2, entryAt(page(), 3)->index);
    EXPECT_EQ(p.pointCount, 2);
    EXPECT_EQ(p.closed, 1);
    EXPECT_EQ(p.px[1], 20);
}

// Every refusal must come before the first object is made, even when good lines precede the bad
// one. That is why all cases can share one context: the page has to be empty again after each.
TEST_F(Paste, MalformedTextsCreateNothing) {
    const std::string head = "23015,77,1,0,0,100,100\r\n";
    // With the kind in front this gives the 46 values of a complete line of kind 14, so such a
    // line is never the cause of a refusal here.
    const std::string zeros45 = [] {
        std::string s;
        for (int i = 0; i < 45; ++i) s += ",0";
        return s;
    }();
    // The loop fills slots 13 to 50, and 20002 coordinates follow, two for each of the 10001
    // points. Nothing is missing from the line, so the number of points is the only reason left to
    // refuse it.
    const std::string points10001 = [] {
        std::string s = "18,0,0,0,0,1,1,0,1,0,0,0,10001";
        for (int i = 13; i < 51; ++i) s += ",0";
        for (int i = 0; i < 20002; ++i) s += ",1";
        return s + "\r\n";
    }();
    const std::pair<const char*, std::string> cases[] = {
        {"signature", "23016,77,1,0,0,100,100\r\n14" + zeros45 + "\r\n"},
        {"empty text", ""},
        {"short line", head + "14,0,0,1,1\r\n"},
        {"value lost to the next line", head + "15,0,0,1,1\r\n14" + zeros45 + "\r\n"},
        {"payload past the end", head + "10,0,0,10,10,50,0,0,11,B\tshort\r\n"},
        {"payload count short", head + "10,0,0,10,10,3,0,0,11,B\tlonger\r\n"},
        {"negative count", head + "9,0,0,0,10,10,-4,0,0,0,0,0,0,0,0,G\t1\r\n"},
        {"count beyond the field", head + "9,0,0,0,10,10,40000,0,0,0,0,0,0,0,0,G\t1\r\n"},
        {"no points", head + "6,0,0,0,1,1,5,1,0,1,2,0,0\r\n"},
        {"points missing", head + "6,0,0,0,1,1,5,1,0,1,2,0,3,1,1,2,2\r\n"},
        {"too many points", head + points10001},
        {"group member of no kind", head + "1,2,0,0,10,10\r\n14" + zeros45 + "\r\n12,0\r\n"},
        {"group without members", head + "1,3,0,0,10,10\r\n"},
        {"bad line after good ones", head + "14" + zeros45 + "\r\n14,1,2\r\n"},
    };
    for (const auto& [what, text] : cases) {
        setClipboard(text);
        // A value that the paste would not return, to show that a failed call leaves the output
        // argument untouched.
        i32 kind = -5;
        EXPECT_EQ(zevObjectsPaste(handle, 1, 0, &kind), -1) << what;
        EXPECT_EQ(kind, -5) << what;
        EXPECT_EQ(allValidObjects(), 0) << what;
        EXPECT_EQ(ctx->selection.count, 0) << what;
    }
}

// Kinds 0, 12 and 99 are passed over, the first line of kind 14 is read, and the line with an
// empty kind ends the reading, so the second line of kind 14 is not reached. Inside a group, by
// contrast, a line of kind 12 makes the paste fail.
TEST_F(Paste, SkipsUnknownKindsAndStopsAtAnEmptyKind) {
    const std::string zeros45 = [] {
        std::string s;
        for (int i = 0; i < 45; ++i) s += ",0";
        return s;
    }();
    setClipboard("23015,77,1,0,0,100,100\r\n0,1,2\r\n12\r\n99,x\r\n14" + zeros45 + "\r\n,\r\n14" + zeros45 + "\r\n");
    EXPECT_EQ(zevObjectsPaste(handle, 0, 1, nullptr), 1);
    EXPECT_EQ(validObjects(kKindLine2), 1);
    setClipboard("23015,77,1,0,0,100,100\r\n");
    i32 kind = 0;
    // A valid header without objects is a success with 0 objects, unlike an empty text, which
    // gives -1.
    EXPECT_EQ(zevObjectsPaste(handle, 0, 1, &kind), 0);
}

// A member count larger than the lines present is no error as long as one member is read; the
// stored count is lowered to the 2 members found. Members move by 120 with their group but are not
// selected themselves.
TEST_F(Paste, GroupKeepsOnlyTheMembersRead) {
    const std::string zeros45 = [] {
        std::string s;
        for (int i = 0; i < 45; ++i) s += ",0";
        return s;
    }();
    // Twelve members declared, two lines present.
    setClipboard("23015,77,1,0,0,100,100\r\n1,12,0,0,3000,3000\r\n14" + zeros45 + "\r\n16" + zeros45.substr(0, 42 * 2) +
                 "\r\n");
    i32 kind = 0;
    ASSERT_EQ(zevObjectsPaste(handle, 1, 0, &kind), 1);
    ASSERT_EQ(kind, kKindGroup);
    const auto& g = rec<GroupRecord>(kKindGroup, ctx->selection.index);
    EXPECT_EQ(g.memberCount, 2);
    EXPECT_EQ(g.x, 120);
    EXPECT_EQ(g.memberKinds[0], kKindLine2);
    EXPECT_EQ(g.memberKinds[1], kKindCircle2);
    EXPECT_EQ(g.memberKinds[2], 0);
    EXPECT_EQ(validObjects(kKindGroup), 1);
    EXPECT_EQ(recordCount(page(), kKindGroup), 1);
    const auto& member = rec<Line2Record>(kKindLine2, g.memberIndexes[0]);
    EXPECT_EQ(member.head.groupMember, 1);
    EXPECT_EQ(member.head.selected, 0);
    EXPECT_EQ(member.x, 120);
}

// The size of the step is compared with the log's capacity before anything is created, so -9
// leaves the page with its two boxes. Each box takes one entry for its record and one for its
// place in the sequence.
TEST_F(Paste, StepLargerThanTheLogIsRefused) {
    box(100, 100, 500, 500);
    box(700, 100, 500, 500);
    i32 kind = 0;
    zevObjectsSelectAll(handle, &kind);
    ASSERT_EQ(zevObjectsCopy(handle), 0);
    ctx->undo.capacity = 3;  // two boxes need four entries
    EXPECT_EQ(zevObjectsPaste(handle, 1, 0, &kind), -9);
    EXPECT_EQ(validObjects(kKindBox2), 2);
    EXPECT_EQ(zevObjectsPaste(handle, 0, 0, &kind), 2);  // without logging it goes through
    EXPECT_EQ(validObjects(kKindBox2), 4);
}

// Trailing digits are counted up and keep their leading zeros, but may grow by a digit, as C9
// does. A name without trailing digits gets "_2".
TEST(FieldNames, Renaming) {
    const std::pair<std::string, std::string> cases[] = {
        {"TEXT09", "TEXT10"}, {"B009", "B010"}, {"C9", "C10"}, {"NAME", "NAME_2"}, {"NAME_2", "NAME_3"},
        {"X123456789", "X123456790"},  // only the last eight digits count
        {std::string(29, 'A'), std::string(29, 'A') + "_"},  // cut to 30 bytes
    };
    for (const auto& [from, to] : cases) EXPECT_EQ(nextFieldName(from), to) << from;
}

// F becomes F_2, which the page already has, and then F_3. F_2 then tries F_3, which this same
// paste has just used, and ends at F_4, so names must be checked against the objects pasted so far
// too.
TEST_F(Paste, UniqueNamesAcrossThePageAndThePaste) {
    data(100, 100, "F\tx");
    data(100, 900, "F_2\tx");
    data(100, 1700, std::string(31, 'L') + "\tx");  // too long to rename
    i32 kind = 0;
    zevObjectsSelectAll(handle, &kind);
    ASSERT_EQ(zevObjectsCopy(handle), 0);
    ASSERT_EQ(zevObjectsPaste(handle, 0, 0, &kind), 3);
    const i32 base = 3;
    EXPECT_EQ(chainPayload(page(), kKindData2, entryAt(page(), base)->index), "F_3\tx");
    EXPECT_EQ(chainPayload(page(), kKindData2, entryAt(page(), base + 1)->index), "F_4\tx");
    EXPECT_EQ(chainPayload(page(), kKindData2, entryAt(page(), base + 2)->index), std::string(31, 'L') + "\tx");
}

// Renaming A tries A_2 to A_101, exactly 100 names, and all of them are taken. After that the
// search gives up and the fixed name "$$$$" is used; the rest of the definition is kept.
TEST_F(Paste, HundredClashesGiveDollars) {
    // Fill the page with A and A_2 .. A_101 so that every try clashes.
    std::string text = "23015,1,1,0,0,10,10\r\n";
    // These are slots 0 to 27. The lambda adds the byte count as slot 28, the tail fills 29 to 68,
    // and the definition lands in slot 69, as in the lines that a copy writes.
    const std::string head = "20,3,1,1,0,100,0,0,100,128,128,0,0,0,0,0,0,0,0,50,10,20,300,400,0,0,0,0,";
    std::string tail;
    for (int i = 29; i < 69; ++i) tail += ",0";
    auto line = [&](const std::string& def) { return head + std::to_string(def.size()) + tail + "," + def + "\r\n"; };
    text += line("A\t1");
    for (int i = 2; i <= 101; ++i) text += line("A_" + std::to_string(i) + "\t1");
    setClipboard(text);
    ASSERT_EQ(zevObjectsPaste(handle, 0, 1, nullptr), 101);
    setClipboard("23015,1,1,0,0,10,10\r\n" + line("A\t1"));
    ASSERT_EQ(zevObjectsPaste(handle, 0, 1, nullptr), 1);
    EXPECT_EQ(chainPayload(page(), kKindData2, ctx->selection.index), "$$$$\t1");
}

// Checks the reader alone, without a context. Leading spaces are skipped, "3x" reads as 3 and an
// empty value as 0. A line of kind 2 has nine values, so "extra" is dropped without an error.
TEST(ClipReader, QuotedCommasAndValueConversion) {
    const auto doc = readClipText("23015,1,1,0,0,10,10\r\n2,\"1,5\",  -7,3x,,9,0,0,0,extra\r\n");
    ASSERT_TRUE(std::holds_alternative<ClipDocument>(doc));
    const auto& o = std::get<ClipDocument>(doc).objects.at(0);
    EXPECT_EQ(o.values, (std::vector<i32>{2, 1, -7, 3, 0, 9, 0, 0, 0}));  // "1,5" is one value, read as 1
}

}  // namespace
}  // namespace rpt::engine::edit::testing
