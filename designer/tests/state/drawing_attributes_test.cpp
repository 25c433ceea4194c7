// The current drawing attributes: the effects record's defaults, the record copies of each kind
// with their rules, the overflow stop, the fill samples and the palette.
#include <gtest/gtest.h>

#include <cstring>

#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/color_palette.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Checks how the drawing attributes held in a DesignerState become the 56-byte effects block and
// the box, arc, polygon, line and data records, and how they are read back. The getters fill the
// record they are given and leave the matching effects block in g_udtEffectInfo; the setters take
// their effects from that same member, so a test fills it before calling one. The record tests
// start from the state ResetV7Attributes makes and compare raw bytes, often with kDefaultEffects.
// The last tests follow the fill code into the engine's drawing calls, and the palette into the
// toolbar's colour tools, through fakes.
QByteArray bytes(const ExtAttrBlock& b) { return FakeEngineApi::raw(b); }

// The defaults, byte for byte.
const QByteArray kDefaultEffects = QByteArray::fromHex(
    "016401000032323200321900f401fa0000000000ffffff0001642d3200000000"
    "64006400c8000002c800c80000000000ffffff002c010000");

// Fills the block with 0xA5, a byte that does not occur in kDefaultEffects, so a byte the tested
// code skipped cannot pass for a default it wrote.
ExtAttrBlock garbage() {
    ExtAttrBlock b;
    std::memset(&b, 0xA5, sizeof b);
    return b;
}

// GoogleTest builds a new fixture object for each test, so changes a test makes to s do not reach
// the next one.
class Attributes : public ::testing::Test {
protected:
    void SetUp() override {
        // fromHex skips characters that are not hex digits, so a slip in the literal would shorten
        // the expected block without a message. The rows hold 32 and 24 bytes, 56 together; a
        // failed ASSERT here keeps the test body from running.
        ASSERT_EQ(kDefaultEffects.size(), 56);
        ResetV7Attributes(s);
    }
    DesignerState s;
};

}  // namespace

TEST_F(Attributes, DefaultEffectInfoWritesExactlyTheDefaultsOverAnyContent) {
    ExtAttrBlock b = garbage();
    EXPECT_EQ(bytes(DefaultEffectInfo(b)), kDefaultEffects);
    // The reset attributes give the same block back, bytes 54..55 excepted, which stay as they were.
    ExtAttrBlock fromAttributes = garbage();
    // The last argument picks the slot that supplies bytes 10 to 15: 0 takes the ordinary one, 1
    // the text one.
    ASSERT_EQ(GetEffectInfo(s, fromAttributes, 0), AttributeResult::Ok);
    EXPECT_EQ(bytes(fromAttributes).first(54), kDefaultEffects.first(54));
    EXPECT_EQ(bytes(fromAttributes).mid(54), QByteArray("\xa5\xa5"));
    // The text slot resets to 25, 0, 100, 0.
    ASSERT_EQ(GetEffectInfo(s, fromAttributes, 1), AttributeResult::Ok);
    // The six bytes are two single bytes and two little-endian 16-bit values: 0x19 is 25, then 0,
    // then 64 00 is 100, then 0.
    EXPECT_EQ(bytes(fromAttributes).mid(10, 6), QByteArray::fromHex("190064000000"));
}

TEST_F(Attributes, ResetRulesAndRecordCopies) {
    struct Case {
        const char* what;
        // arrange changes a freshly reset state, and check makes the tested call and looks at the
        // result. Both are plain function pointers, so the lambdas capture nothing and work on the
        // state they are handed.
        void (*arrange)(DesignerState&);
        void (*check)(DesignerState&);
    } cases[] = {
        {"a gradient fill becomes plain, the text fill 1 and the back mode opaque",
         [](DesignerState& s) { s.FillPattern = 105; s.TextFillPattern = 7; s.BackMode = 1; },
         [](DesignerState& s) {
             ResetEffectAttributes(s);
             EXPECT_EQ(s.FillPattern, 1);
             EXPECT_EQ(s.TextFillPattern, 1);
             EXPECT_EQ(s.BackMode, 2);
         }},
        {"a hatch stays", [](DesignerState& s) { s.FillPattern = 11; },
         [](DesignerState& s) {
             ResetEffectAttributes(s);
             // Set against the case above, this shows the reset depends on the fill code: gradient
             // 105 falls back to 1, while hatch 11 is kept.
             EXPECT_EQ(s.FillPattern, 11);
         }},
        {"a box carries its frame style in byte 11",
         [](DesignerState& s) { s.g_lngEffectAttr.OrdinarySlot.FrameStyle = 3; },
         [](DesignerState& s) {
             BoxInfo r{};
             ASSERT_EQ(GetBoxInfo(s, r), AttributeResult::Ok);
             // The record r has no part in this check: the frame style travels in the effects
             // block, which the getter leaves in the state.
             EXPECT_EQ(s.g_udtEffectInfo.frameStyle, 3);
         }},
        {"arcs have no frame: 25, 0, 500, 250",
         [](DesignerState& s) { s.g_lngEffectAttr.OrdinarySlot = {40, 3, 1000, 900}; },
         [](DesignerState& s) {
             ArcInfo r{};
             ASSERT_EQ(GetArcInfo(s, r), AttributeResult::Ok);
             // The slot holds 40, 3, 1000 and 900, yet the defaults come out: 0x19 is 25, the
             // style is 0, f4 01 is 0x01F4 or 500, and fa 00 is 250.
             EXPECT_EQ(bytes(s.g_udtEffectInfo).mid(10, 6), QByteArray::fromHex("1900f401fa00"));
         }},
        {"polygons have no frame either",
         [](DesignerState& s) { s.g_lngEffectAttr.OrdinarySlot = {40, 3, 1000, 900}; },
         [](DesignerState& s) {
             PolygonInfo r{};
             ASSERT_EQ(GetPolygonInfo(s, r), AttributeResult::Ok);
             EXPECT_EQ(bytes(s.g_udtEffectInfo).mid(10, 6), QByteArray::fromHex("1900f401fa00"));
         }},
        {"a line keeps only the texture saturation of the fill effects",
         [](DesignerState& s) {
             EffectAttributes& a = s.g_lngEffectAttr;
             // Each value here differs from its default, so a fill effect that slipped into a
             // line's block would show up in the comparisons below.
             a.GrdColorCount = 2; a.GrdShade = 10; a.GrdVariant = 4;
             a.TexHue = 0; a.TexLightness = 100; a.TexSaturation = 77;
             a.GrdColor1 = 0x123456; a.GrdColor2 = 0x654321;
             a.ShadowOn = 1;
         },
         [](DesignerState& s) {
             LineInfo r{};
             ASSERT_EQ(GetLineInfo(s, r), AttributeResult::Ok);
             const QByteArray b = bytes(s.g_udtEffectInfo);
             // Bytes 0 to 2 hold the gradient's colour count, shade and variant, and bytes 5 and 6
             // the texture's hue and lightness. They must be back at their defaults although the
             // state holds other values.
             EXPECT_EQ(b.first(3), kDefaultEffects.first(3));
             EXPECT_EQ(b.mid(5, 2), kDefaultEffects.mid(5, 2));
             EXPECT_EQ(static_cast<int>(b[7]), 77);
             // These 14 bytes cover the frame values at 10 to 15 and the two gradient colours at
             // 16 to 23.
             EXPECT_EQ(b.mid(10, 14), kDefaultEffects.mid(10, 14));
             EXPECT_EQ(static_cast<int>(b[3]), 1);  // the shadow is not a fill effect
         }},
        {"a select button: all-zero record but box, colour, length, number and its six codes",
         [](DesignerState& s) {
             // Kind 2 makes GetDataInfo write a select button. The font size, outline, fine offset
             // and shadow set below are there to prove that they do not leak into its record.
             s.g_intFieldKind = 2;
             s.g_lngSelX = {100, 200, 300, 400};
             s.g_lngForeColor = {0xFF, 0xFFFF};
             s.g_lngTextLength = 12;
             s.g_lngFieldNo = 5;
             s.g_lngSelectButtonAttr = {11, 12, 15, 13, 11, 2};
             s.g_lngTextAttr.FontSize = 200;
             s.g_lngOutlineAttr = {3, 4, 5, 6, 7};
             s.g_lngFineOffsetX = {9, 9};
             s.TextFillPattern = 7;
             s.g_lngEffectAttr.ShadowOn = 1;
         },
         [](DesignerState& s) {
             DataInfo r;
             // The record starts full of 0x5A, so the comparison with a zeroed one fails if the
             // getter leaves an unused field as it found it.
             std::memset(&r, 0x5A, sizeof r);
             ASSERT_EQ(GetDataInfo(s, r), AttributeResult::Ok);
             DataInfo expected{};
             expected.x = 100; expected.y = 200; expected.width = 300; expected.height = 400;
             expected.textColor = 0xFF; expected.textLength = 12; expected.fieldNumber = 5;
             expected.strikeOut = 11; expected.kinsoku = 12; expected.wordWrap = 15;
             expected.lineFeed = 13; expected.outline = 11; expected.lineDistance = 2;
             EXPECT_EQ(FakeEngineApi::raw(r), FakeEngineApi::raw(expected));
             // The whole block is the default one, bytes 54 and 55 included, and the shadow
             // switched on in the state does not appear in it.
             EXPECT_EQ(bytes(s.g_udtEffectInfo), kDefaultEffects);
             // Reading a select button leaves the text fill alone, whereas the text field case
             // below forces it to 1.
             EXPECT_EQ(s.TextFillPattern, 7);
         }},
        {"a text field: fill forced to 1 and the text slot",
         [](DesignerState& s) {
             s.g_intFieldKind = 1;
             s.TextFillPattern = 7;
             s.g_lngEffectAttr.TextSlot = {30, 2, 80, 0};
         },
         [](DesignerState& s) {
             DataInfo r{};
             ASSERT_EQ(GetDataInfo(s, r), AttributeResult::Ok);
             EXPECT_EQ(r.fill, 1);
             // The getter changes the state as well as the record: 7 becomes 1 in TextFillPattern
             // too, so calling it is not free of side effects.
             EXPECT_EQ(s.TextFillPattern, 1);
             EXPECT_EQ(bytes(s.g_udtEffectInfo).mid(10, 6), QByteArray::fromHex("1e0250000000"));
         }},
        {"SetDataInfo with word wrap 11 reads a select button and touches nothing else",
         [](DesignerState& s) { s.g_lngTextAttr.FontSize = 333; s.g_lngEffectAttr.ShadowOn = 1; },
         [](DesignerState& s) {
             DataInfo r{};
             r.fieldNumber = 4;
             r.fontSize = 90;
             r.strikeOut = 13; r.kinsoku = 11; r.wordWrap = 11; r.lineFeed = 12; r.outline = 0; r.lineDistance = 1;
             // The effects block is filled with garbage so that reading it for a select button
             // would change g_lngEffectAttr and fail the comparison below.
             s.g_udtEffectInfo = garbage();
             const EffectAttributes effects = s.g_lngEffectAttr;
             SetDataInfo(s, r);
             // The setter finds the kind from the record's word wrap: 11 gives kind 2 here, and 10
             // gives kind 1 in the next case.
             EXPECT_EQ(s.g_intFieldKind, 2);
             EXPECT_EQ(s.g_lngFieldNo, 4);
             EXPECT_EQ(s.g_lngSelectButtonAttr, (SelectButtonAttributes{13, 11, 11, 12, 0, 1}));
             // The record carried a font size of 90; keeping 333 shows that the text attributes
             // are not read for a select button.
             EXPECT_EQ(s.g_lngTextAttr.FontSize, 333);
             EXPECT_EQ(s.g_lngEffectAttr, effects);
         }},
        {"SetDataInfo with word wrap 10 reads a text field",
         [](DesignerState& s) { s.TextFillPattern = 9; },
         [](DesignerState& s) {
             DataInfo r{};
             r.wordWrap = 10;
             r.fontSize = 90;
             r.fill = 5;
             ExtAttrBlock e;
             DefaultEffectInfo(e);
             e.depth3d = 40;
             s.g_udtEffectInfo = e;
             SetDataInfo(s, r);
             EXPECT_EQ(s.g_intFieldKind, 1);
             EXPECT_EQ(s.g_lngTextAttr.WordLap, 10);
             EXPECT_EQ(s.g_lngTextAttr.FontSize, 90);
             // Neither the 9 in the state nor the 5 in the record survives: a text field's fill
             // ends as 1 when it is read, just as when it is written.
             EXPECT_EQ(s.TextFillPattern, 1);
             EXPECT_EQ(s.g_lngEffectAttr.TextSlot.Depth3D, 40);
             // The block's depth of 40 goes to the text slot alone; the ordinary slot keeps its
             // reset value of 25.
             EXPECT_EQ(s.g_lngEffectAttr.OrdinarySlot.Depth3D, 25);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This local state hides the fixture's s, so no case sees what an earlier one left behind.
        // An ASSERT that fails inside a lambda leaves just that lambda, and the remaining cases
        // still run.
        DesignerState s;
        ResetV7Attributes(s);
        c.arrange(s);
        c.check(s);
    }
}

TEST_F(Attributes, ValuesOutsideTheirFieldStopTheCopyWithOverflow) {
    // A byte field of the effects record: bytes before it written, it and the later ones untouched.
    s.g_lngEffectAttr.GrdShade = 256;
    ExtAttrBlock b = garbage();
    // The shade is byte 1 and holds at most 255, so 256 stops the copy after byte 0 has been
    // written. A caller that gets Overflow therefore holds a partly filled block.
    EXPECT_EQ(GetEffectInfo(s, b, 0), AttributeResult::Overflow);
    EXPECT_EQ(static_cast<unsigned char>(bytes(b)[0]), 1);
    EXPECT_EQ(bytes(b).mid(1), bytes(garbage()).mid(1));
    s.g_lngEffectAttr.GrdShade = -1;
    EXPECT_EQ(GetEffectInfo(s, b, 0), AttributeResult::Overflow);
    s.g_lngEffectAttr.GrdShade = 255;
    EXPECT_EQ(GetEffectInfo(s, b, 0), AttributeResult::Ok);

    // A 16-bit field of a record: the later fields keep what they held.
    s.LStyle = 32768;
    s.LineJoin = 2;
    BoxInfo box;
    std::memset(&box, 0x5A, sizeof box);
    s.g_lngSelX = {1, 2, 3, 4};
    // The shade was left at 255, which fits, so the line style of 32768, one above the largest
    // signed 16-bit value, is what stops this copy.
    EXPECT_EQ(GetBoxInfo(s, box), AttributeResult::Overflow);
    EXPECT_EQ(box.x, 1);
    EXPECT_EQ(box.backColor, 0xFFFFFF);
    // 0x5A5A is the filler from the memset: x and the back colour come before the pen style and
    // are written, while the pen style and the line join after it are not.
    EXPECT_EQ(box.penStyle, 0x5A5A);
    EXPECT_EQ(box.lineJoin, 0x5A5A);
    s.LStyle = -32768;
    EXPECT_EQ(GetBoxInfo(s, box), AttributeResult::Ok);
    EXPECT_EQ(box.penStyle, -32768);
    EXPECT_EQ(box.lineJoin, 2);
}

TEST_F(Attributes, RecordsReadBackAreWidenedAndTakenWhole) {
    ExtAttrBlock e;
    DefaultEffectInfo(e);
    e.gradientShade = 200;   // a byte above 127 stays positive
    e.shadowOffsetX = -500;  // 16-bit fields are signed
    // SetBoxInfo takes its effects from here and not from a parameter, so the block must be in
    // place before the call.
    s.g_udtEffectInfo = e;
    BoxInfo r{};
    r.penStyle = -2;
    // The setter does no range check on the fill: 999 arrives in FillPattern unchanged.
    r.fill = 999;
    SetBoxInfo(s, r);
    EXPECT_EQ(s.g_lngEffectAttr.GrdShade, 200);
    EXPECT_EQ(s.g_lngEffectAttr.ShadowOffsetX, -500);
    EXPECT_EQ(s.LStyle, -2);
    EXPECT_EQ(s.FillPattern, 999);
    // Getter after setter gives the same bytes back.
    BoxInfo again{};
    ASSERT_EQ(GetBoxInfo(s, again), AttributeResult::Ok);
    EXPECT_EQ(FakeEngineApi::raw(again), FakeEngineApi::raw(r));
    EXPECT_EQ(bytes(s.g_udtEffectInfo), bytes(e));
}

TEST_F(Attributes, FillSamplesDispatchOnTheFillCode) {
    FakeEngineApi engine;
    FakeScreen screen({28800, 17280, 15, 15});
    struct Case {
        // Codes 250, 108, -1 and 341 must draw nothing. Of the others, 107 goes to the gradient
        // call and 11, 203 and 340 go to drawPattern.
        std::int32_t fill;
        std::vector<std::string> calls;
        std::vector<std::int32_t> numbers;  // of the one call, after the handle
    } cases[] = {
        {250, {}, {}},
        {108, {}, {}},
        {-1, {}, {}},
        {341, {}, {}},
        {11, {"drawPattern"}, {0xFF, 0xFFFFFF, 0, 0, 0, 9, 11, 0, 0, 68, 23}},
        {203, {"drawPattern"}, {0xFF, 0xFFFFFF, 0, 0, 0, 9, 203, 0, 0, 68, 23}},
        {107, {"g_intfunDrawGrdSample"}, {9, 68, 23, 2, 0x112233, 0x445566, 30, 107, 3}},
        {340, {"drawPattern"}, {0, 0, -10, 0, 20, 9, 340, 0, 0, 68, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        engine.clearCalls();
        // The same arguments serve each case, so the expected numbers show what a kind uses: 11
        // and 203 pass the two colours and zeros for the adjustments, while 340 passes zero
        // colours and the adjustments -10, 0 and 20.
        DrawFillSample(engine, screen, 9, kFillSampleWidth, kFillSampleHeight, c.fill, 0xFF, 0xFFFFFF, -10, 0, 20, 2,
                       0x112233, 0x445566, 30, 3);
        EXPECT_EQ(engine.callNames(), c.calls);
        // Cases that expect no call have no numbers, and skipping them avoids indexing an empty
        // call list.
        if (!c.numbers.empty()) {
            std::vector<std::int32_t> got = engine.calls()[0].numbers;
            // The first recorded number is the engine handle, which the table leaves out.
            got.erase(got.begin());
            EXPECT_EQ(got, c.numbers);
        }
    }
}

TEST_F(Attributes, SampleBoxTakesTheTextFillForTextsAndPaintsThroughThePanel) {
    FakeEngineApi engine;
    FakeScreen screen({28800, 17280, 15, 15});
    CallLog log;
    FakeSidePanelServices panels(log);
    panels.sampleBoxDc = 42;
    s.g_lngEditState = 195;  // a text tool
    s.TextFillPattern = 104;
    s.FillPattern = 11;
    s.g_lngEffectAttr.TexHue = 60;
    DrawFillSampleBox(s, engine, screen, panels);
    // Code 104 still decides what is painted, since FillPattern 11 would have led to drawPattern,
    // but afterwards the state holds the plain fill 1.
    EXPECT_EQ(s.TextFillPattern, 1);
    ASSERT_EQ(engine.callNames(), std::vector<std::string>{"g_intfunDrawGrdSample"});
    // The handle is still at index 0 here, so index 1 is the device context the panel supplied.
    EXPECT_EQ(engine.calls()[0].numbers[1], 42);
    EXPECT_EQ(log.calls, (QStringList{"ClearFillSampleBox()", "RefreshFillSampleBox()"}));

    engine.clearCalls();
    s.g_lngEditState = 20;
    DrawFillSampleBox(s, engine, screen, panels);
    ASSERT_EQ(engine.callNames(), std::vector<std::string>{"drawPattern"});
    // With a tool that is not a text tool the ordinary fill is used. Counting the handle, index 7
    // of a drawPattern call is the fill code.
    EXPECT_EQ(engine.calls()[0].numbers[7], 11);
}

TEST(ColorPalette, DefaultsAndTools) {
    DesignerState s;
    // Filling with -1 first makes a cell that was never set differ from black, which is 0.
    s.g_lngColorPalette.fill(-1);
    InitColorPalette(s);
    EXPECT_EQ(s.g_lngColorPalette[0], 0xFFFFFF);
    EXPECT_EQ(s.g_lngColorPalette[1], 0);
    EXPECT_EQ(s.g_lngColorPalette[2], 0xFFFFFF);  // white again, a real cell
    EXPECT_EQ(s.g_lngColorPalette[7], 0);         // black again
    EXPECT_EQ(s.g_lngColorPalette[8], 255);       // pure red: the low byte
    EXPECT_EQ(s.g_lngColorPalette[10], 0xFF0000); // pure blue: the high byte of the three
    // Colours keep red in the low byte, then green, then blue. The shifts bind tighter than the
    // ors, so this is red 255, green 251 and blue 240.
    EXPECT_EQ(s.g_lngColorPalette[14], 255 | 251 << 8 | 240 << 16);
    EXPECT_EQ(s.g_lngColorPalette[31], 128 | 64 << 8);

    // Records tool clicks so the test can prove that setting the colours from code raises none;
    // the other events are ignored.
    struct Events : ToolEvents {
        void toolClick(const QString& id) override { clicks << id; }
        void comboChange(const QString&) override {}
        void editChange(const QString&) override {}
        void bandModified(int, const QString&) override {}
        QStringList clicks;
    } events;
    ToolRegistry tools;
    tools.setEvents(&events);
    // Green and red in the first two cells tell them apart: cell 0 has to reach the back colour
    // tool and cell 1 the fore colour tool.
    s.g_lngColorPalette[0] = 0x00FF00;
    s.g_lngColorPalette[1] = 0x0000FF;
    SetColorTools(s, tools);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_ForeColor")).color, 0x0000FFu);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_BackColor")).color, 0x00FF00u);
    EXPECT_TRUE(events.clicks.isEmpty());
    // The suppress flag must be 0 again after the call, or later clicks by the user could be taken
    // for the program's own.
    EXPECT_EQ(s.g_intToolSuppress, 0);
    EXPECT_FALSE(tools.tool(QStringLiteral("ID_DispPallette")).visible);
}
