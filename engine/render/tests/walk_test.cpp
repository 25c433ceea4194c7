// The page walk: where it stops, which objects its filters pass, the "Draw Error" checks, the
// group walk, and the device state it sets up and puts back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "page_fixture.h"
#include "platform/services.h"
#include "recording_surface.h"

namespace rpt::engine::render::testing {
namespace {

using Drawn = std::vector<std::pair<int, i32>>;
// The drawers are free functions with no way to reach the fixture, so they log into these globals.
// The globals outlive each test, which is why SetUp empties them.
Drawn drawn;
int gridPerColumnCalls = 0;

// One instance per kind, so an entry holds the kind of the table slot the walk called, not
// something read from a record. Inside the tests a plain record(...) means the fixture's member
// function, which hides this template.
template <int Kind>
int record(EngineContext&, i32 index) {
    drawn.emplace_back(Kind, index);
    return -1;  // the walk ignores what drawers answer
}
int recordGridPerColumn(EngineContext&, i32 index) {
    ++gridPerColumnCalls;
    // The negated kind tells a per-column grid from one that went through the ordinary grid slot,
    // while both stay in one ordered log.
    drawn.emplace_back(-kKindGrid, index);
    return 0;
}

template <int... Kinds>
DrawerTable recordingTable(std::integer_sequence<int, Kinds...>) {
    // Slots 0 and 11 to 13 stay null on purpose: they stand for kinds that have no drawer, and the
    // walk must pass over them.
    DrawerTable t;
    ((t.byKind[Kinds] = (Kinds == 0 || (Kinds >= 11 && Kinds <= 13)) ? nullptr : record<Kinds>), ...);
    t.gridPerColumn = recordGridPerColumn;
    return t;
}

// Members are built before SetUp runs, so the recording device and drawers are already in place
// while the context is made. The device is declared before its override and so outlives it on the
// way down.
class WalkTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        drawn.clear();
        gridPerColumnCalls = 0;
        ctx->outputKind = kOutputScreen;
        // Different numbers for the two device contexts let a test pick out the target's calls
        // with device.on(1).
        ctx->targetDc = 1;
        ctx->referenceDc = 2;
        device.calls.clear();  // what making the context drew: its pattern bitmaps
    }
    int walk() { return drawAllObjects(*ctx); }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : messages.messages()) out.push_back(m.caption + ": " + m.text);
        return out;
    }

    RecordingSurface device;
    SurfaceOverride useDevice{device};
    // The sequence runs from 0 to 20, so a kind of 21 or more, or a negative one, lies outside the
    // table.
    DrawerOverride useDrawers{recordingTable(std::make_integer_sequence<int, 21>{})};
    platform::MessageRecorder messages;
};

TEST_F(WalkTest, AnEmptyPageDrawsNothing) {
    EXPECT_EQ(walk(), 0);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(WalkTest, TheWalkStopsAtTheFirstEntryNotInUse) {
    // Entry 2 is marked not in use. Entries 3 and 4 are in use again, so a walk that merely
    // skipped entry 2 would draw four objects instead of two.
    for (int i = 0; i < 5; ++i) seq(kKindLine2, record(kKindLine2), i == 2 ? 0 : 1);
    EXPECT_EQ(walk(), 0);
    EXPECT_EQ(drawn, (Drawn{{kKindLine2, 0}, {kKindLine2, 1}}));
}

TEST_F(WalkTest, TheWalkReadsNoFurtherThanTheEntryCountOrTheList) {
    for (int i = 0; i < 3; ++i) seq(kKindBox2, record(kKindBox2));
    // The count is the tighter limit here: three entries are listed but only the first two may be
    // read. Further down the list itself is the limit.
    ctx->slots[0].seqLength = 2;
    walk();
    EXPECT_EQ(drawn.size(), 2u);
    drawn.clear();
    ctx->slots[0].seqLength = 1000;  // longer than the list
    walk();
    EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(WalkTest, KindsWithoutDrawerArePassedOverSilently) {
    // 0, 11, 12 and 13 meet a null slot, while 21, -3 and 300 would index past the table. The text
    // object after them shows that the walk carries on.
    for (int kind : {0, 11, 12, 13, 21, -3, 300}) seq(kind, 0);
    seq(kKindText2, record(kKindText2));
    walk();
    EXPECT_EQ(drawn, (Drawn{{kKindText2, 0}}));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(WalkTest, RecordsThatCannotBeDrawnFromTheSequenceShowTheirDrawError) {
    // The number in the message is the reason: 1 for a record not in use or an index outside its
    // array, 2 for a group member met directly in the sequence.
    seq(kKindLine, record(kKindLine, 0));           // not in use
    seq(kKindBox2, record(kKindBox2, 1, 1));         // a group member
    seq(kKindCircle2, 57);                           // outside its array
    seq(kKindGroup, record(kKindGroup, 1, 1));       // a member group
    // A sound object placed last proves that none of the four errors ends the walk.
    seq(kKindData2, record(kKindData2));
    walk();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Draw Error: LINE 1", "Draw Error: BOX2 2", "Draw Error: CIRCLE2 1",
                                                 "Draw Error: GROUP 2"}));
    EXPECT_EQ(drawn, (Drawn{{kKindData2, 0}}));
}

// One object of every filtered kind; big objects both fixed and variable.
struct FilterCase {
    const char* name;
    i32 printing, drawMode, outputKind;
    std::vector<int> expected;  // kinds drawn; 100 fixed big, 101 variable big
};

class WalkFilterTest : public WalkTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(WalkFilterTest, DrawModeAndOutputKindLeaveOutTheirKinds) {
    const FilterCase& c = GetParam();
    for (int kind : {kKindLine, kKindText, kKindData, kKindGrid, kKindLine2, kKindText2, kKindData2})
        seq(kind, record(kind));
    const i32 fixedBig = record(kKindBig);
    // Only this big object gets the fixed flag; the next one keeps what record() left there and
    // counts as variable.
    storeLE<i16>(at(kKindBig, fixedBig) + offsetof(BigRecord, fixed), 1);
    seq(kKindBig, fixedBig);
    seq(kKindBig, record(kKindBig));
    ctx->printing = c.printing;
    ctx->drawModeFilter = c.drawMode;
    ctx->outputKind = c.outputKind;
    walk();
    std::vector<int> kinds;
    // Both big objects share a kind, so the record index decides between 100 and 101.
    for (const auto& [kind, index] : drawn) kinds.push_back(kind == kKindBig ? (index == fixedBig ? 100 : 101) : kind);
    EXPECT_EQ(kinds, c.expected) << c.name;
}

// Listed in the order the test puts them in the sequence, since the comparison is ordered.
const std::vector<int> kAll{kKindLine, kKindText, kKindData, kKindGrid, kKindLine2, kKindText2, kKindData2, 100, 101};

// The numbers are printing, draw mode and output kind. With printing at 1, modes 2 and 3 split the
// nine objects between them, five and four; with printing at 0 neither the mode nor kind 6 leaves
// anything out. Test names may not hold spaces or punctuation, so the index names the case and the
// description appears only on failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkFilterTest,
    ::testing::Values(
        FilterCase{"mode 2 outside report printing", 0, 2, 1, kAll},
        FilterCase{"mode 3 outside report printing", 0, 3, 1, kAll},
        FilterCase{"mode 1", 1, 1, 1, kAll},
        FilterCase{"other modes draw all", 1, 7, 1, kAll},
        FilterCase{"mode 2: no data", 1, 2, 1, {kKindLine, kKindText, kKindLine2, kKindText2, 100}},
        FilterCase{"mode 3: data only", 1, 3, 1, {kKindData, kKindGrid, kKindData2, 101}},
        FilterCase{"kind 6: images only", 1, 1, 6, {100, 101}},
        FilterCase{"kind 5: texts and data, no shapes", 1, 1, 5,
                   {kKindText, kKindData, kKindGrid, kKindText2, kKindData2, 100, 101}},
        FilterCase{"kind 7 as 5", 1, 1, 7, {kKindText, kKindData, kKindGrid, kKindText2, kKindData2, 100, 101}},
        FilterCase{"kind 6 outside report printing", 0, 1, 6, kAll}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(WalkTest, AGroupOf25MembersDrawsThemFromThreeRecordsInOrder) {
    std::vector<std::pair<int, i32>> members;
    // The last argument marks the record as a group member, which would raise an error in the
    // sequence but is right for an object reached through its group.
    for (int j = 0; j < 25; ++j) members.emplace_back(kKindLine2, record(kKindLine2, 1, 1));
    const i32 g = group(members);
    seq(kKindGroup, g);
    walk();
    ASSERT_EQ(drawn.size(), 25u);
    for (int j = 0; j < 25; ++j) EXPECT_EQ(drawn[j], std::make_pair(static_cast<int>(kKindLine2), static_cast<i32>(j)));
    EXPECT_TRUE(messages.messages().empty());  // members are not checked
}

// Directly in the sequence, mode 3 leaves a fixed big object out; inside a group it passes. The
// line beside it is still dropped, so the filter does apply to members.
TEST_F(WalkTest, InAGroupAFixedBigObjectIsDrawnInDrawMode3) {
    const i32 big = record(kKindBig, 1, 1);
    storeLE<i16>(at(kKindBig, big) + offsetof(BigRecord, fixed), 1);
    const i32 line = record(kKindLine2, 1, 1);
    seq(kKindGroup, group({{kKindBig, big}, {kKindLine2, line}}));
    ctx->printing = 1;
    ctx->drawModeFilter = 3;
    walk();
    EXPECT_EQ(drawn, (Drawn{{kKindBig, big}}));
}

TEST_F(WalkTest, GroupsNestDepthFirstAndACycleIsDrawnOnce) {
    const i32 a = record(kKindLine2, 1, 1), b = record(kKindLine2, 1, 1), c = record(kKindLine2, 1, 1);
    const i32 inner = group({{kKindLine2, b}, {kKindGroup, 0 /* set below */}}, 1);
    const i32 outer = group({{kKindLine2, a}, {kKindGroup, inner}, {kKindLine2, c}});
    // The outer group's index exists only once the inner group has been made, so the link back is
    // patched in afterwards. The walk draws a, enters the inner group, draws b, passes over the
    // outer group it is already in, and returns to draw c.
    setMember(inner, 1, kKindGroup, outer);  // the inner group holds the outer one: a cycle
    seq(kKindGroup, outer);
    walk();
    EXPECT_EQ(drawn, (Drawn{{kKindLine2, a}, {kKindLine2, b}, {kKindLine2, c}}));
}

TEST_F(WalkTest, GroupMembersOutsideTheirArraysAndCountsBeyondTheRecordsAreSkipped) {
    const i32 a = record(kKindBox2, 1, 1);
    const i32 g = group({{kKindBox2, 99}, {kKindBox2, -1}, {kKindBox2, a}, {42, 0}});
    // The count claims 2^30 members where four were stored, so the walk has to stop where the
    // group's records end. Of those four, 99 and -1 are bad indexes and 42 is no kind in the
    // table.
    storeLE<i32>(at(kKindGroup, g) + offsetof(GroupRecord, memberCount), 1 << 30);
    seq(kKindGroup, g);
    walk();
    EXPECT_EQ(drawn, (Drawn{{kKindBox2, a}}));
}

TEST_F(WalkTest, GridsWithANegativeFontNumberUseThePerColumnDrawer) {
    const i32 plain = record(kKindGrid), perColumn = record(kKindGrid);
    storeLE<i16>(at(kKindGrid, perColumn) + offsetof(GridRecord, fontNumber), -1);
    seq(kKindGrid, plain);
    seq(kKindGrid, perColumn);
    walk();
    EXPECT_EQ(drawn, (Drawn{{kKindGrid, plain}, {-kKindGrid, perColumn}}));
}

TEST_F(WalkTest, DeviceStateIsSetUpAndPutBackAroundTheWalk) {
    ctx->outputKind = kOutputScreen;
    // Background mode 2 differs from the 1 the walk sets, so putting it back leaves a call that
    // can be told apart.
    device.setBkMode(1, 2);
    device.setTextColor(1, 0x123456);
    // Without this the two calls above would themselves satisfy the checks for the restored
    // values.
    device.calls.clear();
    walk();
    const auto main = device.on(1);
    auto has = [&](const std::string& line) { return std::find(main.begin(), main.end(), line) != main.end(); };
    EXPECT_TRUE(has("bkmode 1 1"));
    EXPECT_TRUE(has("rop2 1 13"));
    EXPECT_TRUE(has("mapmode 1 1"));
    EXPECT_TRUE(has("arcdir 1 1"));
    // Put back: the text colour and background mode found before the walk.
    EXPECT_EQ(main.back(), "select 1 2002");  // the font found before, selected back last
    // 1193046 is 0x123456 in decimal, the colour set before the walk.
    EXPECT_TRUE(has("textcolor 1 1193046"));
    EXPECT_TRUE(has("bkmode 1 2"));
    // Every font, pen and brush the walk made is deleted.
    auto deleted = [&](const std::string& made) {
        // What follows the first space in a creation entry names the object, and the matching
        // delete call must carry the same text.
        const std::string line = "delete " + made.substr(made.find(' ') + 1);
        return std::find(device.calls.begin(), device.calls.end(), line) != device.calls.end();
    };
    for (const std::string& made : device.named("createFont")) EXPECT_TRUE(deleted(made)) << made;
    for (const std::string& made : device.named("createPen")) EXPECT_TRUE(deleted(made)) << made;
}

TEST_F(WalkTest, KindsFiveToSevenSkipTheDeviceSetUp) {
    ctx->outputKind = 6;
    seq(kKindBig, record(kKindBig));
    walk();
    // SetUp cleared the log after the context was made, so an empty log means the walk itself made
    // no device call, though it still reached the drawer.
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(WalkTest, TheTextEnvironmentIsFilledForTheTextEngines) {
    std::strcpy(ctx->header.kinsokuLineStart, ")]");
    std::strcpy(ctx->header.kinsokuLineEnd, "([{");
    ctx->clip = {100, 200, 300, 400};
    ctx->outputKind = kOutputPrinter;
    ctx->dpi = 600;
    // A leftover value, planted so that the check for -1 shows the walk resetting it.
    ctx->textEnv.fontNumber = 5;
    walk();
    const TextDrawEnv& t = ctx->textEnv;
    EXPECT_EQ(t.measureDc, ctx->targetDc);
    EXPECT_EQ(t.measureScale, 240);
    EXPECT_EQ(t.lineStartLength, 2);
    EXPECT_EQ(t.lineEndLength, 3);
    EXPECT_STREQ(t.lineEndList.data(), "([{");
    // The clip is given as x, y, width and height, the text environment wants edges: 100 + 300 =
    // 400 and 200 + 400 = 600.
    EXPECT_EQ(t.clipRight, 400);
    EXPECT_EQ(t.clipBottom, 600);
    EXPECT_EQ(t.fontNumber, -1);
    EXPECT_EQ(ctx->directDraw, 1);
}

}  // namespace
}  // namespace rpt::engine::render::testing
