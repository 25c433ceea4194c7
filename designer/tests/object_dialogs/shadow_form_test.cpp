// The effects dialog model on fakes: one table over opening and applying the three effects (the
// redraw each apply asks of the selection included), then the group rules, the value labels at the
// bars' ends, stored values the controls cannot show, several objects and fast print mode.
#include <gtest/gtest.h>

#include <functional>

#include "designer/core/object_dialogs/shadow_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// Unlike a fixture that loads by itself, this one leaves load() to the test, which must set the
// state before it. The form comes last because it refers to the members above.
struct ShadowFormFixture {
    DesignerState s;
    CallLog log;
    FakeSidePanelServices panels{log};
    FakeColorDialog colorDialog;
    RecordingHelp help;
    ShadowForm form{s, panels, colorDialog, help};
};

// Two calls in one string, split at the bar by the table test. They close an apply in this order,
// whether or not a redraw comes first.
const QString kAfterApply = QStringLiteral("g_subSetParamWindow()|ShowDefaultProperties()");

// One row of the table test. stored runs before load(), opened checks the controls after it, edit
// acts as the user and applied checks the state after ok(). The first three may be null; applied
// is called without a check and must be set.
struct ShadowFormCase {
    const char* name;
    std::int32_t editState;
    std::function<void(DesignerState&)> stored;
    std::function<void(const ShadowFormControls&)> opened;
    std::function<void(ShadowForm&)> edit;
    std::function<void(const EffectAttributes&)> applied;
    QString redraw;  // the attribute setter's call, empty for none
};

// States 152, 192 and 0 expect a setter call ahead of the closing pair, while 15 (a group) and 210
// (several objects) expect none. With a shadow before or after the edit the call carries 100 and
// 11; otherwise it carries 2 and a colour.
const ShadowFormCase kShadowFormCases[] = {
    {"shadow off opens with no shape; checking it alone keeps type 1", 152, nullptr,
     [](const ShadowFormControls& c) {
         EXPECT_FALSE(c.shadowChecked);
         // -1 means that no button is pressed.
         EXPECT_EQ(c.shapePressed, -1);
         EXPECT_FALSE(c.shadowGroupEnabled);
         EXPECT_FALSE(c.fadeOutGroupEnabled);
         EXPECT_FALSE(c.softEdgeGroupEnabled);
         EXPECT_EQ(c.colorOption, 1);
         // The labels show the defaults even while their groups are disabled; an offset of 100
         // reads as 1.00mm.
         EXPECT_EQ(c.labels[kBarOffsetX], QStringLiteral("1.00mm"));
         EXPECT_EQ(c.labels[kBarShadowSize], QStringLiteral("100%"));
         EXPECT_EQ(c.labels[kBarEscapement], QStringLiteral("45°"));
     },
     [](ShadowForm& f) { f.clickShadow(true); },
     [](const EffectAttributes& a) {
         EXPECT_EQ(a.ShadowOn, 1);
         // With no shape pressed, the stored type 1 remains.
         EXPECT_EQ(a.ShadowType, 1);
         EXPECT_EQ(a.Effect3DOn, 0);
     },
     "ChangeSelectedAttributes(100, 11)"},
    {"a shadow on at opening shows its shape; switching it off still redraws the shadow", 192,
     [](DesignerState& s) { s.g_lngEffectAttr.ShadowOn = 1; s.g_lngEffectAttr.ShadowType = 6; },
     [](const ShadowFormControls& c) {
         EXPECT_TRUE(c.shadowChecked);
         // Buttons count from 0 and stored types from 1, so type 6 presses button 5.
         EXPECT_EQ(c.shapePressed, 5);
         EXPECT_TRUE(c.escapementEnabled);
     },
     [](ShadowForm& f) { f.clickShadow(false); },
     [](const EffectAttributes& a) {
         EXPECT_EQ(a.ShadowOn, 0);
         // Switching off clears only the switch; the type survives. The redraw below is still the
         // shadow's, because a shadow was on when the dialog opened.
         EXPECT_EQ(a.ShadowType, 6);
     },
     "ChangeSelectedAttributes(100, 11)"},
    {"no shadow before or after: the soft-edge colour is sent as fore colour", 152,
     [](DesignerState& s) { s.g_lngForeColor.ForeColor = 0x0000FF; },
     nullptr,
     [](ShadowForm& f) { f.clickSoftEdge(true); },
     [](const EffectAttributes& a) {
         // Soft edge and fade-out share this switch and are told apart by the mode: 25 is the soft
         // edge, 21 to 24 are the fade-out directions. The 255 sent below is the 0x0000FF stored
         // above.
         EXPECT_EQ(a.Effect3DOn, 1);
         EXPECT_EQ(a.Effect3DMode, 25);
     },
     "ChangeSelectedAttributes(2, 255)"},
    {"fade-out after a soft edge without a direction fades toward the upper left", 152,
     [](DesignerState& s) { s.g_lngEffectAttr.Effect3DOn = 1; s.g_lngEffectAttr.Effect3DMode = 25; },
     [](const ShadowFormControls& c) {
         EXPECT_TRUE(c.softEdgeChecked);
         EXPECT_TRUE(c.softEdgeGroupEnabled);
     },
     [](ShadowForm& f) { f.clickFadeOut(true); },
     [](const EffectAttributes& a) {
         EXPECT_EQ(a.Effect3DOn, 1);
         // 25 names no direction, so the fade-out falls back to the first one, 21.
         EXPECT_EQ(a.Effect3DMode, 21);
     },
     "ChangeSelectedAttributes(2, 0)"},
    {"fade-out from the defaults without a direction", 0, nullptr, nullptr,
     [](ShadowForm& f) { f.clickFadeOut(true); },
     [](const EffectAttributes& a) { EXPECT_EQ(a.Effect3DMode, 21); },
     "ChangeSelectedAttributes(2, 0)"},
    {"a stored direction stays when none is pressed anew; a pressed one replaces it", 152,
     [](DesignerState& s) { s.g_lngEffectAttr.Effect3DOn = 1; s.g_lngEffectAttr.Effect3DMode = 23; },
     [](const ShadowFormControls& c) {
         EXPECT_TRUE(c.fadeOutChecked);
         // The direction is the mode minus 21: 23 opens as button 2, and pressing button 1 stores
         // 22.
         EXPECT_EQ(c.directionPressed, 2);
     },
     [](ShadowForm& f) { f.clickDirection(1); },
     [](const EffectAttributes& a) { EXPECT_EQ(a.Effect3DMode, 22); },
     "ChangeSelectedAttributes(2, 0)"},
    {"a mode no button shows opens as fade-out without a direction", 152,
     [](DesignerState& s) { s.g_lngEffectAttr.Effect3DOn = 1; s.g_lngEffectAttr.Effect3DMode = 40; },
     [](const ShadowFormControls& c) {
         EXPECT_TRUE(c.fadeOutChecked);
         // 40 matches no button. Although nothing is edited, the apply below replaces it with 21.
         EXPECT_EQ(c.directionPressed, -1);
     },
     nullptr,
     [](const EffectAttributes& a) { EXPECT_EQ(a.Effect3DMode, 21); },
     "ChangeSelectedAttributes(2, 0)"},
    {"a shadow type no button shows checks the shadow and presses nothing", 152,
     [](DesignerState& s) { s.g_lngEffectAttr.ShadowOn = 1; s.g_lngEffectAttr.ShadowType = 14; },
     [](const ShadowFormControls& c) {
         EXPECT_TRUE(c.shadowChecked);
         // Type 14 also has no button, but unlike an unknown mode it is stored again unchanged.
         EXPECT_EQ(c.shapePressed, -1);
         EXPECT_TRUE(c.escapementEnabled);
     },
     nullptr,
     [](const EffectAttributes& a) { EXPECT_EQ(a.ShadowType, 14); },
     "ChangeSelectedAttributes(100, 11)"},
    {"one colour locks the second colour's button and stores count 1", 152,
     [](DesignerState& s) { s.g_lngEffectAttr.Effect3DOn = 1; s.g_lngEffectAttr.Effect3DMode = 21; },
     nullptr,
     [](ShadowForm& f) {
         f.clickColorOption(0);
         EXPECT_FALSE(f.controls().secondColorButtonEnabled);
         EXPECT_FALSE(f.controls().secondColorPanelEnabled);
     },
     [](const EffectAttributes& a) {
         // Only the count drops to 1; the second colour keeps its stored value.
         EXPECT_EQ(a.Effect3DColorCount, 1);
         EXPECT_EQ(a.Effect3DColor2, 0xFFFFFF);
     },
     "ChangeSelectedAttributes(2, 0)"},
    {"a group keeps its objects", 15, [](DesignerState& s) { s.g_lngEffectAttr.ShadowOn = 1; }, nullptr,
     [](ShadowForm& f) { f.changeBar(kBarOffsetX, 300); },
     [](const EffectAttributes& a) { EXPECT_EQ(a.ShadowOffsetX, 300); }, QString()},
    {"several objects keep theirs, also with the shadow off", 210, nullptr, nullptr,
     [](ShadowForm& f) { f.clickSoftEdge(true); },
     [](const EffectAttributes& a) { EXPECT_EQ(a.Effect3DMode, 25); }, QString()},
};

}  // namespace

TEST(ShadowForm, OpensAndAppliesEachEffect) {
    for (const ShadowFormCase& c : kShadowFormCases) {
        SCOPED_TRACE(c.name);
        ShadowFormFixture f;
        f.s.g_lngEditState = c.editState;
        if (c.stored) c.stored(f.s);
        // load() must follow the stored values, since it fills the controls from the state.
        f.form.load();
        if (c.opened) c.opened(f.form.controls());
        if (c.edit) c.edit(f.form);
        f.form.ok();
        // ok() marks the report as modified even in the rows without an edit.
        EXPECT_EQ(f.s.g_lngModified, 1);
        c.applied(f.s.g_lngEffectAttr);
        QStringList expected;
        if (!c.redraw.isEmpty()) expected << c.redraw;
        expected << kAfterApply.split(QLatin1Char('|'));
        // The whole log is compared, so a missing, extra or misplaced call fails the row.
        EXPECT_EQ(f.log.calls, expected);
    }
}

TEST(ShadowForm, EscapementOnlyForTheSlantingShapes) {
    ShadowFormFixture f;
    f.form.load();
    f.form.clickShape(4);  // refused while the shadow is off
    EXPECT_EQ(f.form.controls().shapePressed, -1);
    f.form.clickShadow(true);
    // With no shape pressed yet the escapement is open; the loop then shows that only shapes 4 and
    // 5 keep it so.
    EXPECT_TRUE(f.form.controls().escapementEnabled);
    for (int shape = 0; shape < kShadowTypeCount; ++shape) {
        f.form.clickShape(shape);
        EXPECT_EQ(f.form.controls().escapementEnabled, shape == 4 || shape == 5) << shape;
    }
    f.form.ok();
    // The loop ended on the last button, index 9, which is stored as type 10.
    EXPECT_EQ(f.s.g_lngEffectAttr.ShadowType, 10);
}

TEST(ShadowForm, OneEffectAtATimeAndNoneStoresBothSwitchesOff) {
    ShadowFormFixture f;
    f.s.g_lngEffectAttr.ShadowOn = 1;
    // The mode is stored while its switch is off, so the test can tell whether clicking through
    // the effects alters it.
    f.s.g_lngEffectAttr.Effect3DMode = 24;
    f.s.g_lngForeColor.ForeColor = 0x00FF00;
    // Copied before load() as the base for the expected result at the end.
    const EffectAttributes before = f.s.g_lngEffectAttr;
    f.form.load();
    f.form.clickFadeOut(true);
    EXPECT_FALSE(f.form.controls().shadowChecked);
    EXPECT_FALSE(f.form.controls().shadowGroupEnabled);
    EXPECT_TRUE(f.form.controls().fadeOutGroupEnabled);
    f.form.clickSoftEdge(true);
    EXPECT_FALSE(f.form.controls().fadeOutChecked);
    EXPECT_FALSE(f.form.controls().fadeOutGroupEnabled);
    f.form.clickShadow(true);
    EXPECT_FALSE(f.form.controls().softEdgeChecked);
    f.form.clickShadow(false);
    EXPECT_FALSE(f.form.controls().fadeOutChecked || f.form.controls().softEdgeChecked || f.form.controls().shadowChecked);
    f.form.ok();
    // Only the two switches may differ. Mode 24 must survive although fade-out and soft edge were
    // both on for a while.
    EffectAttributes expected = before;
    expected.ShadowOn = 0;
    expected.Effect3DOn = 0;
    EXPECT_EQ(f.s.g_lngEffectAttr, expected);
    EXPECT_EQ(f.s.g_lngForeColor.ForeColor, 0x00FF00);
}

TEST(ShadowForm, ValueLabelsAtTheBarsEnds) {
    struct End {
        int bar;
        std::int32_t value;
        const char* label;
    };
    // Lengths are in hundredths of a millimetre. Values past an end are held there: -900 becomes
    // -500 and reads -5.00mm, 2500 becomes 2000, a transparency of 120 becomes 99 and a size of 10
    // becomes 50. Values within the range, such as 700 or 75, are shown as they are.
    const End ends[] = {{kBarOffsetX, -900, "-5.00mm"}, {kBarOffsetY, 3000, "30.00mm"}, {kBar3DOffsetX, -1, "0.00mm"},
                        {kBar3DOffsetY, 2500, "20.00mm"}, {kBarTransparency, 0, "0°"}, {kBarTransparency, 120, "99°"},
                        {kBarShadowSize, 10, "50%"}, {kBar3DSoft, 700, "7.00mm"}, {kBarEscapement, 75, "75°"}};
    ShadowFormFixture f;
    f.form.load();
    for (const End& e : ends) {
        f.form.changeBar(e.bar, e.value);
        // The degree sign lies outside ASCII, so the label is decoded as UTF-8.
        EXPECT_EQ(f.form.controls().labels[static_cast<std::size_t>(e.bar)], QString::fromUtf8(e.label)) << e.bar;
    }
}

TEST(ShadowForm, StoredValuesTheBarsCannotShowAreKeptUntilMoved) {
    ShadowFormFixture f;
    f.s.g_lngEffectAttr.ShadowOffsetX = 4000;
    f.s.g_lngEffectAttr.ShadowSize = 10;
    f.s.g_lngEffectAttr.SoftEdgeSize = -3;
    f.form.load();
    // An offset out of range puts the bar at 0 while its label still shows the stored 40.00mm; a
    // size of 10 puts its bar at the lower end, 50.
    EXPECT_EQ(f.form.controls().bars[kBarOffsetX], 0);
    EXPECT_EQ(f.form.controls().bars[kBarShadowSize], 50);
    EXPECT_EQ(f.form.controls().labels[kBarOffsetX], QStringLiteral("40.00mm"));
    f.form.changeBar(kBarShadowSize, 120);
    f.form.update();
    // Only the moved bar is written back. Storing the bar positions instead would turn 4000 into 0
    // and lose the -3.
    EXPECT_EQ(f.s.g_lngEffectAttr.ShadowOffsetX, 4000);
    EXPECT_EQ(f.s.g_lngEffectAttr.ShadowSize, 120);
    EXPECT_EQ(f.s.g_lngEffectAttr.SoftEdgeSize, -3);
}

TEST(ShadowForm, ColoursArePickedThroughTheColourDialog) {
    ShadowFormFixture f;
    f.s.g_lngEffectAttr.ShadowOn = 1;
    f.s.g_lngEffectAttr.ShadowColor = 0x111111;
    f.form.load();
    f.colorDialog.answer = 0x0000FF;
    f.form.clickShadowColor();
    f.form.clickSoftEdgeColor();  // the soft-edge group is off
    // An empty answer stands for a cancelled colour dialog, after which the colour must stay as it
    // was.
    f.colorDialog.answer.reset();
    f.form.click3DColor(0);  // cancelled
    f.form.ok();
    // Two entries for three clicks: the locked button never opened the dialog. Each entry is the
    // colour offered at the start, first the stored shadow colour.
    EXPECT_EQ(f.colorDialog.asked, (std::vector<std::uint32_t>{0x111111, 0}));
    EXPECT_EQ(f.s.g_lngEffectAttr.ShadowColor, 0x0000FF);
    EXPECT_EQ(f.s.g_lngEffectAttr.Effect3DColor1, 0);
}

TEST(ShadowForm, FastPrintModeDisablesEveryEffectYetStores) {
    ShadowFormFixture f;
    f.s.PrintMode = 1;
    f.s.g_intShadowTab = 1;
    // A value other than 0, so that the bar change below would show if it got through.
    f.s.g_lngEffectAttr.ShadowOffsetX = 250;
    f.form.load();
    EXPECT_FALSE(f.form.controls().effectsEnabled);
    // The tab comes from the state, also in this mode.
    EXPECT_EQ(f.form.controls().tab, 1);
    // This click and the bar change after it must have no effect, as the unchanged switch and the
    // offset of 250 show below.
    f.form.clickShadow(true);
    f.form.changeBar(kBarOffsetX, 0);
    f.form.ok();
    // The apply itself still runs and marks the report as modified.
    EXPECT_EQ(f.s.g_lngModified, 1);
    EXPECT_EQ(f.s.g_lngEffectAttr.ShadowOn, 0);
    EXPECT_EQ(f.s.g_lngEffectAttr.ShadowOffsetX, 250);
    f.form.help();
    EXPECT_EQ(f.help.topics, (std::vector<QString>{QStringLiteral("特殊効果00000019.htm")}));
}
