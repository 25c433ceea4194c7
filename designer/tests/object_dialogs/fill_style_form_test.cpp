// The fill effect dialog model on fakes: one table over opening and applying the codes it can and
// cannot show in every kind of edit state (charts included), then the gradient variant marks, the
// samples it asks the engine for, stored values its bars cannot show, and fast print mode.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "designer/core/charts/chart_fill_tables.h"
#include "designer/core/object_dialogs/fill_style_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// The sample box has device context 7, preview j has 20 + j.
class RecordingSamples final : public FillSampleSurfaces {
public:
    // The count lets a test tell "sample redrawn" from "form left the box alone". The returned 7
    // turns up again as the device context in the recorded draw calls.
    std::int32_t clearSample() override {
        ++clears;
        return 7;
    }
    void refreshSample() override {}
    std::int32_t variantDc(int j) override { return 20 + j; }
    void refreshVariant(int) override {}
    int clears = 0;
};

// Members are built in declaration order, so log must stand before panels, and form comes last
// because its constructor is handed all the ports above it. A test fills s first and opens the
// form afterwards, since loading reads the state.
struct FillStyleFormFixture {
    DesignerState s;
    CallLog log;
    FakeSidePanelServices panels{log};
    FakeEngineApi engine;
    FakeScreen screen;  // 15 twips a pixel
    FakeColorDialog colorDialog;
    RecordingHelp help;
    RecordingSamples samples;
    FillStyleForm form{s, panels, engine, screen, colorDialog, help, samples};

    void open() {
        form.load();
        form.activate();
    }
};

// Colours hold red in the lowest byte and blue in the highest, so blue is 0xFF0000 and red
// 0x0000FF, the reverse of web notation.
constexpr std::int32_t kBlue = 0xFF0000, kRed = 0x0000FF, kGreen = 0x00FF00;

// Gradient and texture values that differ from every default, to see them pass through.
void storeEffects(DesignerState& s) {
    // A reference, so the assignments below land in the state itself. Texture values are stored 50
    // above what their bars show: 10, 60 and 90 appear as -40, 10 and 40.
    EffectAttributes& a = s.g_lngEffectAttr;
    a.GrdColorCount = 2;
    a.GrdShade = 30;
    a.GrdVariant = 3;
    a.GrdColor1 = 0x123456;
    a.GrdColor2 = 0x654321;
    a.TexHue = 10;
    a.TexLightness = 60;
    a.TexSaturation = 90;
    s.g_lngForeColor = {kRed, kGreen};
}

// One row of the table test. stored runs before the form loads, opened right after opening, edit
// before OK and applied after it. opened and edit may be null; stored and applied are called
// unchecked, so each row must supply them.
struct FillStyleFormCase {
    const char* name;
    std::int32_t editState;
    std::function<void(DesignerState&)> stored;
    std::function<void(const FillStyleFormFixture&)> opened;
    std::function<void(FillStyleFormFixture&)> edit;
    std::function<void(const DesignerState&)> applied;
    // The whole call log in order, not a subset. An empty list therefore states that nothing was
    // sent to the selection.
    QStringList sentToSelection;
};

// How a fill code maps to a control can be read from the rows and tests: a stock brush is its own
// index, a gradient is 101 plus its type (type 2 gives 103), a custom brush 201 plus its index
// (210 marks 9), a texture 300 plus its item (305 is item 5).
const FillStyleFormCase kFillStyleFormCases[] = {
    {"a gradient fill opens as a picture and is kept with its values", 152,
     [](DesignerState& s) { s.FillPattern = 103; storeEffects(s); },
     [](const FillStyleFormFixture& f) {
         EXPECT_EQ(f.form.controls().kind, kFillKindImage);
         EXPECT_EQ(f.form.controls().markedStock, -1);
         EXPECT_EQ(f.form.controls().markedCustom, -1);
         // With neither a stock nor a custom brush marked there is no pattern to draw, so the
         // sample box is not even cleared.
         EXPECT_EQ(f.samples.clears, 0);
     },
     nullptr,
     [](const DesignerState& s) {
         // A fresh state given the same effects serves as the expectation. Comparing the whole
         // struct also catches a change to a member that storeEffects leaves at its default.
         DesignerState expected;
         storeEffects(expected);
         EXPECT_EQ(s.FillPattern, 103);
         EXPECT_EQ(s.g_lngEffectAttr, expected.g_lngEffectAttr);
         EXPECT_EQ(s.g_lngForeColor.ForeColor, kRed);
     },
     {"ChangeSelectedAttributes(6, 103)", "ShowDefaultProperties()"}},
    {"a texture fill opens on its texture and is kept", 162,
     [](DesignerState& s) { s.FillPattern = 305; storeEffects(s); },
     [](const FillStyleFormFixture& f) {
         EXPECT_EQ(f.form.controls().kind, kFillKindImage);
         // Although the kind shown is the picture, the texture item is still set from the code,
         // 305 - 300 = 5, and that is what lets OK give 305 back.
         EXPECT_EQ(f.form.controls().textureItem, 5);
         // Bars run in the order hue, lightness, saturation, each the stored value less 50: 10 -
         // 50 = -40, 60 - 50 = 10, 90 - 50 = 40.
         EXPECT_EQ(f.form.controls().textureBars, (std::array<std::int32_t, 3>{-40, 10, 40}));
         EXPECT_EQ(f.form.controls().textureLabels[0], QStringLiteral("-40"));
     },
     nullptr,
     [](const DesignerState& s) {
         EXPECT_EQ(s.FillPattern, 305);
         EXPECT_EQ(s.g_lngEffectAttr.TexHue, 10);
         EXPECT_EQ(s.g_lngEffectAttr.TexSaturation, 90);
     },
     {"ChangeSelectedAttributes(6, 305)", "ShowDefaultProperties()"}},
    {"a custom brush: its hidden button marked, kept with the panels' colours", 152,
     [](DesignerState& s) { s.FillPattern = 210; s.g_lngForeColor = {kBlue, kGreen}; },
     [](const FillStyleFormFixture& f) {
         EXPECT_EQ(f.form.controls().markedCustom, 9);
         EXPECT_EQ(f.form.controls().kind, kFillKindPattern);
         const auto drawn = f.engine.callsNamed("drawPattern");
         // An ASSERT here leaves just this lambda, which is enough to protect the drawn[0] access
         // below; the rest of the case still runs.
         ASSERT_EQ(drawn.size(), 1u);
         // fore, back, texture 0, dc 7, code 210 at 0,0 over 81 x 75 pixels
         const auto& n = drawn[0].numbers;
         // Skips the first recorded number and compares the eleven after it.
         EXPECT_EQ(std::vector<std::int32_t>(n.begin() + 1, n.end()),
                   (std::vector<std::int32_t>{kBlue, kGreen, 0, 0, 0, 7, 210, 0, 0, 81, 75}));
     },
     [](FillStyleFormFixture& f) {
         // The fake dialog returns whatever answer holds, so it has to be set before the click.
         // Index 1 is the back colour, which is why only BackColor turns red below.
         f.colorDialog.answer = kRed;
         f.form.clickPatternColor(1);
     },
     [](const DesignerState& s) {
         EXPECT_EQ(s.FillPattern, 210);
         EXPECT_EQ(s.g_lngForeColor.ForeColor, kBlue);
         EXPECT_EQ(s.g_lngForeColor.BackColor, kRed);
     },
     {"ChangeSelectedAttributes(6, 210)", "ShowDefaultProperties()"}},
    {"a code of 12..100 with nothing selected: no sample, code and colours kept", 0,
     [](DesignerState& s) { s.FillPattern = 50; s.g_lngForeColor = {kBlue, kGreen}; },
     [](const FillStyleFormFixture& f) {
         EXPECT_EQ(f.form.controls().kind, kFillKindImage);
         EXPECT_EQ(f.form.controls().markedStock, -1);
         EXPECT_EQ(f.samples.clears, 0);
     },
     [](FillStyleFormFixture& f) {
         f.colorDialog.answer = kRed;
         f.form.clickPatternColor(0);  // switches the pattern kind on, with no brush marked
         f.form.clickImage(true);
     },
     [](const DesignerState& s) {
         // The picture kind is on at OK and no brush is marked, so the loaded code 50 survives.
         // The red picked for the panel is dropped for the same reason: panels are read with the
         // pattern kind on, and blue stays.
         EXPECT_EQ(s.FillPattern, 50);
         EXPECT_EQ(s.g_lngForeColor.ForeColor, kBlue);
     },
     {"ChangeSelectedAttributes(6, 50)", "ShowDefaultProperties()"}},
    {"a stock brush clicked, then the picture kind: the brush with the loaded colours", 172,
     [](DesignerState& s) { s.FillPattern = 3; s.g_lngForeColor = {kBlue, kGreen}; },
     nullptr,
     [](FillStyleFormFixture& f) {
         f.colorDialog.answer = kRed;
         f.form.clickPatternColor(0);
         f.form.clickStockBrush(8);
         f.form.clickImage(true);
     },
     [](const DesignerState& s) {
         // Code and colours part ways here: the brush mark moved from 3 to 8 and is taken even
         // under the picture kind, while the red panel is ignored and the loaded blue returns.
         EXPECT_EQ(s.FillPattern, 8);
         EXPECT_EQ(s.g_lngForeColor.ForeColor, kBlue);
     },
     {"ChangeSelectedAttributes(6, 8)", "ShowDefaultProperties()"}},
    {"a text opens on the plain fill and keeps it, taking the panel colours", 192,
     [](DesignerState& s) { s.FillPattern = 7; s.TextFillPattern = 9; s.g_lngForeColor = {kBlue, kGreen}; },
     [](const FillStyleFormFixture& f) {
         // Neither stored code counts for a text: FillPattern 7 and TextFillPattern 9 are both
         // passed over and brush 1 is marked.
         EXPECT_EQ(f.form.controls().markedStock, 1);
         EXPECT_EQ(f.s.TextFillPattern, 1);  // already at loading
     },
     [](FillStyleFormFixture& f) {
         f.colorDialog.answer = kRed;
         f.form.clickPatternColor(0);
         f.form.clickStockBrush(10);
     },
     [](const DesignerState& s) {
         // Brush 10 goes to the selection, as the expected call shows, but the current text fill
         // stays at 1 and the fill of the other objects at 7. The colours do follow the panels,
         // because clicking a brush leaves the pattern kind on.
         EXPECT_EQ(s.TextFillPattern, 1);
         EXPECT_EQ(s.FillPattern, 7);
         EXPECT_EQ(s.g_lngForeColor.ForeColor, kRed);
         EXPECT_EQ(s.g_lngForeColor.BackColor, kGreen);
     },
     {"ChangeSelectedAttributes(6, 10)", "ShowDefaultProperties()"}},
    {"a grid is a text kind too", 95,
     [](DesignerState& s) { s.FillPattern = 4; },
     [](const FillStyleFormFixture& f) { EXPECT_EQ(f.form.controls().markedStock, 1); },
     nullptr,
     [](const DesignerState& s) {
         EXPECT_EQ(s.TextFillPattern, 1);
         EXPECT_EQ(s.FillPattern, 4);
     },
     {"ChangeSelectedAttributes(6, 1)", "ShowDefaultProperties()"}},
    {"the chart wall: only its table changes", 135,
     [](DesignerState& s) {
         // Target 0 selects the wall table and 1 the floor table.
         s.g_intGraphFillTarget = 0;
         s.g_lngGraphWallFill = {8, kBlue, kGreen, -20, 70, 0, 0, 500, 1, 2, 99};
         // Eleven different numbers, so a write to any position of the wrong table would show up
         // in the comparison after OK.
         s.g_lngGraphFloorFill = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
         s.FillPattern = 4;
     },
     [](const FillStyleFormFixture& f) {
         EXPECT_EQ(f.form.controls().markedStock, 8);
         EXPECT_EQ(f.form.controls().patternColors, (std::array<std::uint32_t, 2>{kBlue, kGreen}));
         // A chart table holds the bar position itself, with no offset of 50: -20 in the table is
         // -20 on the bar, where the state's own attributes would hold 30.
         EXPECT_EQ(f.form.controls().textureBars[0], -20);
     },
     [](FillStyleFormFixture& f) { f.form.clickStockBrush(10); },
     [](const DesignerState& s) {
         // A colour count other than 1 comes back as 2; the lightness 70 and the shade 500, which
         // no bar shows, come back unchanged.
         EXPECT_EQ(s.g_lngGraphWallFill, (ChartFillTable{10, kBlue, kGreen, -20, 70, 0, 2, 500, 1, 2, 99}));
         EXPECT_EQ(s.g_lngGraphFloorFill, (ChartFillTable{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
         EXPECT_EQ(s.FillPattern, 4);
         // The ordinary fill attributes must still equal a default-built struct, which shows that
         // a chart edit stays out of them.
         EXPECT_EQ(s.g_lngEffectAttr, EffectAttributes{});
     },
     {}},
    {"the chart floor keeps integers no control can show", 132,
     [](DesignerState& s) {
         s.g_intGraphFillTarget = 1;
         // Extreme integers in the colour, hue and lightness positions would be damaged by
         // clamping or by a round trip through an offset. The colour count of 1 in the seventh
         // position is valid and comes back as 1, unlike the 0 in the wall case.
         s.g_lngGraphFloorFill = {-7, -1, INT_MAX, INT_MAX, INT_MIN, 50, 1, -3, 0, 0, -4};
     },
     [](const FillStyleFormFixture& f) { EXPECT_EQ(f.form.controls().kind, kFillKindImage); },
     nullptr,
     [](const DesignerState& s) {
         EXPECT_EQ(s.g_lngGraphFloorFill, (ChartFillTable{-7, -1, INT_MAX, INT_MAX, INT_MIN, 50, 1, -3, 0, 0, -4}));
         EXPECT_EQ(s.g_lngGraphWallFill, ChartFillTable{});
     },
     {}},
};

}  // namespace

// Runs each row on a fresh fixture: set the state, open, check the tabs, edit, OK, then check
// state and call log. A new state per row keeps one case's fill from leaking into the next.
TEST(FillStyleForm, OpensAndAppliesEachKindOfFill) {
    for (const FillStyleFormCase& c : kFillStyleFormCases) {
        SCOPED_TRACE(c.name);
        FillStyleFormFixture f;
        // Edit state and stored values must both be in place before open(), because loading
        // decides from them what to mark.
        f.s.g_lngEditState = c.editState;
        c.stored(f.s);
        f.open();
        EXPECT_EQ(f.form.controls().selectedTab, kFillTabPattern);
        EXPECT_FALSE(f.form.controls().tabVisible[kFillTabGradient]);
        EXPECT_FALSE(f.form.controls().tabVisible[kFillTabTexture]);
        // Hiding a tab is not enough by itself: the model must also refuse to select it, whatever
        // the edit state.
        EXPECT_FALSE(f.form.selectTab(kFillTabGradient));
        // Calling an empty std::function throws, hence the tests on the two optional steps.
        if (c.opened) c.opened(f);
        if (c.edit) c.edit(f);
        f.form.ok();
        // OK marks the form as modified even when the case edited nothing, charts included.
        EXPECT_EQ(f.s.g_lngModified, 1);
        c.applied(f.s);
        EXPECT_EQ(f.log.calls, c.sentToSelection);
    }
}

TEST(FillStyleForm, ApplyAgainStartsFromTheControlsAndLastApply) {
    FillStyleFormFixture f;
    f.s.g_lngEditState = 152;
    f.s.FillPattern = 2;
    f.s.g_lngForeColor = {kBlue, kGreen};
    f.open();
    f.colorDialog.answer = kRed;
    f.form.clickPatternColor(0);
    f.form.update();
    EXPECT_EQ(f.s.g_lngForeColor.ForeColor, kRed);
    f.form.clickImage(true);  // the panels are no longer read, the last apply's colours stay
    // Overwrites the state behind the form's back. If the second apply re-read the state it would
    // keep 0; red coming back proves the form writes its own copy from the last apply.
    f.s.g_lngForeColor.ForeColor = 0;
    f.form.update();
    EXPECT_EQ(f.s.g_lngForeColor.ForeColor, kRed);
    EXPECT_EQ(f.s.FillPattern, 2);
}

// Types 5 and 6 have two variants, types 0 and 3 have four. Mark 2 falls back to 0 on entering
// type 5 because its preview disappears, whereas mark 1 survives the move to type 6.
TEST(FillStyleForm, GradientTypesWithTwoVariantsMoveTheMarkAndHideTheLastPreviews) {
    FillStyleFormFixture f;
    f.s.g_lngEditState = 152;
    f.open();
    f.form.clickGradientType(0);
    f.form.clickVariant(2);
    EXPECT_EQ(f.form.controls().markedVariant, 2);
    f.form.clickGradientType(5);
    EXPECT_EQ(f.form.controls().markedVariant, 0);
    EXPECT_FALSE(f.form.controls().lastVariantsShown);
    f.form.clickVariant(3);  // hidden
    EXPECT_EQ(f.form.controls().markedVariant, 0);
    f.form.clickVariant(1);
    f.form.clickGradientType(6);  // a variant 1 or 2 stays marked
    EXPECT_EQ(f.form.controls().markedVariant, 1);
    f.form.clickGradientType(3);
    EXPECT_TRUE(f.form.controls().lastVariantsShown);

    f.form.ok();
    // Type 3 is stored as 101 + 3 = 104, and the mark, counted from 0, as a variant counted from
    // 1: mark 1 becomes 2.
    EXPECT_EQ(f.s.FillPattern, 104);
    EXPECT_EQ(f.s.g_lngEffectAttr.GrdVariant, 2);
}

// Both rounds click variant 1 and end with code 6, so the stored variant is the one thing that
// differs between them. The round that goes back to a brush must keep the old 4; the other stores
// 1 + 1 = 2.
TEST(FillStyleForm, TheVariantIsStoredOnlyWithTheGradientKindOn) {
    for (const bool gradientOn : {true, false}) {
        SCOPED_TRACE(gradientOn);
        FillStyleFormFixture f;
        f.s.g_lngEditState = 152;
        f.s.FillPattern = 6;
        f.s.g_lngEffectAttr.GrdVariant = 4;
        f.open();
        f.form.clickVariant(1);  // no type on: the code stays
        // Clicking the brush switches the kind from gradient to pattern without changing the code,
        // since 6 was loaded already.
        if (!gradientOn) f.form.clickStockBrush(6);
        f.form.ok();
        EXPECT_EQ(f.s.FillPattern, 6);
        EXPECT_EQ(f.s.g_lngEffectAttr.GrdVariant, gradientOn ? 2 : 4);
    }
}

TEST(FillStyleForm, SamplesAndPreviewsAskTheEngineInPixels) {
    FillStyleFormFixture f;
    f.s.g_lngEditState = 152;
    f.s.FillPattern = 0;
    f.s.g_lngEffectAttr.GrdColor1 = kBlue;
    // Loading without activating is enough for the four previews to be requested.
    f.form.load();
    // With no gradient type on, the previews get code 0 (the engine paints nothing).
    auto previews = f.engine.callsNamed("g_intfunDrawGrdSample");
    ASSERT_EQ(previews.size(), 4u);
    // Number by number: device context 20 + j in second place, then 60 x 40 pixels, colour count,
    // the two colours, shade, fill code and the variant counted from 1. Only the first colour was
    // set by this test; the rest are the state's defaults.
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(previews[static_cast<std::size_t>(j)].numbers,
                  (std::vector<std::int32_t>{0, 20 + j, 60, 40, 1, kBlue, 0xFFFFFF, 100, 0, j + 1}));
    f.form.changeShade(40);  // no type on: the gradient sample does nothing, not even clearing
    EXPECT_EQ(f.samples.clears, 0);

    f.form.clickGradientType(2);
    previews = f.engine.callsNamed("g_intfunDrawGrdSample");
    ASSERT_EQ(previews.size(), 13u);  // 4 at loading, 4 for the shade, 4 for the type, the sample
    // Calls 8 to 11 are the previews drawn for the type click, so index 11 is the last of them.
    // Position 8 holds the fill code, 101 + 2 = 103.
    EXPECT_EQ(previews[11].numbers[8], 103);
    // The large sample follows the previews. It goes to device context 7 at 81 x 75 pixels and
    // carries the new shade 40 and variant 1, the first one being marked.
    EXPECT_EQ(previews.back().numbers, (std::vector<std::int32_t>{0, 7, 81, 75, 1, kBlue, 0xFFFFFF, 40, 103, 1}));

    f.form.clickTexture(12);
    f.form.changeTextureBar(1, 70);  // held at the bar's end
    const auto texture = f.engine.callsNamed("drawPattern");
    ASSERT_EQ(texture.size(), 2u);
    // Lightness sits in the fifth position, between hue and saturation, and reads 50 rather than
    // 70 because the bar was limited before drawing. The count of 2 is one draw for the texture
    // click and one for the bar.
    EXPECT_EQ(texture.back().numbers, (std::vector<std::int32_t>{0, 0, 0, 0, 50, 0, 7, 312, 0, 0, 81, 75}));
    EXPECT_EQ(f.form.controls().textureLabels[1], QStringLiteral("50"));
    EXPECT_EQ(f.form.controls().kind, kFillKindTexture);
    f.form.ok();
    EXPECT_EQ(f.s.FillPattern, 312);
    // Back to the stored scale: bar position 50 plus 50 is 100.
    EXPECT_EQ(f.s.g_lngEffectAttr.TexLightness, 100);
}

TEST(FillStyleForm, StoredValuesTheBarsCannotShowAreKeptUntilMoved) {
    FillStyleFormFixture f;
    f.s.g_lngEditState = 152;
    f.s.g_lngEffectAttr.GrdShade = 180;
    f.s.g_lngEffectAttr.TexHue = 200;
    f.s.g_lngEffectAttr.TexLightness = -1;
    f.open();
    f.form.update();
    EXPECT_EQ(f.s.g_lngEffectAttr.GrdShade, 180);
    EXPECT_EQ(f.s.g_lngEffectAttr.TexHue, 200);
    EXPECT_EQ(f.s.g_lngEffectAttr.TexLightness, -1);
    f.form.changeShade(20);
    f.form.scrollTextureBar(0, -10);
    f.form.update();
    EXPECT_EQ(f.s.g_lngEffectAttr.GrdShade, 20);
    // The hue bar ends at -10, stored as -10 + 50 = 40; nothing of the old 200 remains.
    EXPECT_EQ(f.s.g_lngEffectAttr.TexHue, 40);
    EXPECT_EQ(f.s.g_lngEffectAttr.TexLightness, -1);
}

// The three effect clicks must be ignored outright, leaving kind and mark as loaded, while pattern
// colours and stock brushes keep working up to OK. PrintMode is set before opening because the
// form is expected to be restricted as soon as it opens.
TEST(FillStyleForm, FastPrintModeLeavesOnlyTheBrushesAndTheirColours) {
    FillStyleFormFixture f;
    f.s.g_lngEditState = 152;
    f.s.PrintMode = 1;
    f.s.FillPattern = 2;
    f.open();
    EXPECT_FALSE(f.form.controls().effectControlsEnabled);
    f.form.clickGradientType(1);
    f.form.clickTexture(3);
    f.form.clickCustomBrush(4);
    EXPECT_EQ(f.form.controls().kind, kFillKindPattern);
    EXPECT_EQ(f.form.controls().markedStock, 2);
    f.colorDialog.answer = kRed;
    f.form.clickPatternColor(1);
    f.form.clickStockBrush(9);
    f.form.ok();
    EXPECT_EQ(f.s.FillPattern, 9);
    EXPECT_EQ(f.s.g_lngForeColor.BackColor, kRed);
}

// Code 103 opens under the picture kind, so a pattern kind switched on by a cancelled dialog would
// be noticed. Leaving colorDialog.answer unset is what makes the fake cancel.
TEST(FillStyleForm, ColourDialogCancelAndHelp) {
    FillStyleFormFixture f;
    f.s.g_lngEditState = 152;
    f.s.FillPattern = 103;
    f.s.g_lngForeColor = {kBlue, kGreen};
    f.open();
    f.form.clickPatternColor(0);  // cancelled: nothing changes, the kind included
    // The dialog is offered the panel's present colour as its starting point.
    EXPECT_EQ(f.colorDialog.asked, (std::vector<std::uint32_t>{kBlue}));
    EXPECT_EQ(f.form.controls().kind, kFillKindImage);
    EXPECT_EQ(f.form.controls().patternColors[0], static_cast<std::uint32_t>(kBlue));
    // Option 1 brings up the second colour and takes the shade away; the two are not shown
    // together.
    f.form.clickGradientColorOption(1);
    EXPECT_TRUE(f.form.controls().secondGradientColorShown);
    EXPECT_FALSE(f.form.controls().shadeShown);
    f.form.help();
    EXPECT_EQ(f.help.topics, (std::vector<QString>{QStringLiteral("塗り潰し効果.htm")}));
}
