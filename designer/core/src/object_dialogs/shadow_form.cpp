/*
 * Runs the effects dialog, where checking one of shadow, fade-out and soft edge unchecks the other
 * two. load copies the effect attributes into the controls, the click methods keep the enabling of
 * the groups in step, and ApplyShadow writes everything back and then informs the panels. Fade-out
 * and soft edge share Effect3DOn and Effect3DMode, with the mode telling them apart. A stored bar
 * value outside the bar's range goes into kept_ and survives an apply until the user changes that
 * bar. In print mode 1 load switches the effects off, and the click and change methods then do
 * nothing.
 */
#include "designer/core/object_dialogs/shadow_form.h"

#include <algorithm>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/object_dialogs/color_chooser.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

bool inRange(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

// Indexed by bar, in the same order as kBarAttributes; a bar added or moved in one table needs the
// same place in the other and in the bar constants.
constexpr std::array<ShadowBarRange, kShadowBarCount> kBarRanges{{
    {-500, 3000, 100, 0}, {-500, 3000, 100, 0}, {50, 150, 10, 50}, {0, 75, 5, 0}, {0, 99, 5, 0},
    {0, 700, 100, 0}, {0, 2000, 100, 0}, {0, 2000, 100, 0}, {0, 700, 100, 0},
}};

// The effect attribute each bar shows and sets.
constexpr std::array<std::int32_t EffectAttributes::*, kShadowBarCount> kBarAttributes{
    &EffectAttributes::ShadowOffsetX,  &EffectAttributes::ShadowOffsetY,      &EffectAttributes::ShadowSize,
    &EffectAttributes::ShadowSlant,    &EffectAttributes::ShadowTransparency, &EffectAttributes::ShadowSoftEdge,
    &EffectAttributes::Effect3DOffsetX, &EffectAttributes::Effect3DOffsetY,   &EffectAttributes::SoftEdgeSize,
};

// ShadowType counts from 1 and this table from 0, so type 5 is the entry at index 4. The order
// must match the stored types.
constexpr std::array<const char*, kShadowTypeCount> kShadowTypeNames{
    "左上", "右上", "左下", "右下", "左斜め", "右斜め", "左上(内部)", "右上(内部)", "左下(内部)", "右下(内部)"};
constexpr std::array<const char*, kFadeDirectionCount> kDirectionNames{"左上", "右上", "左下", "右下"};

bool isBar(int bar) { return bar >= 0 && bar < kShadowBarCount; }

// Shapes 5 and 6 slant the shadow: only they take an escapement.
bool slants(int shapeIndex) { return shapeIndex == 4 || shapeIndex == 5; }

}  // namespace

// An index outside the table yields a default ShadowBarRange instead of reading past the table's
// end.
ShadowBarRange ShadowBarRangeOf(int bar) { return isBar(bar) ? kBarRanges[static_cast<std::size_t>(bar)] : ShadowBarRange{}; }

QString ShadowBarText(int bar, std::int32_t value) {
    switch (bar) {
    case kBarShadowSize: return QString::number(value) + QStringLiteral("%");
    case kBarEscapement:
    case kBarTransparency: return QString::number(value) + QStringLiteral("°");
    // The remaining bars hold hundredths of a millimetre: 250 is shown as 2.50 with its unit.
    default: return Format(value / 100.0, u"##0.00mm");
    }
}

QString ShadowTypeName(int type) {
    return inRange(type, 1, kShadowTypeCount) ? QString::fromUtf8(kShadowTypeNames[static_cast<std::size_t>(type - 1)])
                                              : QString();
}

QString FadeDirectionName(int index) {
    return inRange(index, 0, kFadeDirectionCount - 1) ? QString::fromUtf8(kDirectionNames[static_cast<std::size_t>(index)])
                                                      : QString();
}

ShadowForm::ShadowForm(DesignerState& state, SidePanelServices& panels, ColorDialogPort& colorDialog, HelpPort& help)
    : s_(state), panels_(panels), colorDialog_(colorDialog), help_(help) {}

// A value in range moves the bar and drops the kept one. A value out of range leaves the bar
// alone: a stored shadow size of 200 is above the limit of 150, so the label reads 200% and
// appliedBar returns 200, wherever the bar stands.
void ShadowForm::setBar(int bar, std::int32_t value) {
    const auto b = static_cast<std::size_t>(bar);
    const ShadowBarRange r = kBarRanges[b];
    if (inRange(value, r.min, r.max)) {
        c_.bars[b] = value;
        kept_[b].reset();
    } else {
        kept_[b] = value;  // the bar stays where it was; its label names the stored value
    }
    c_.labels[b] = ShadowBarText(bar, kept_[b].value_or(c_.bars[b]));
}

std::int32_t ShadowForm::appliedBar(int bar) const {
    const auto b = static_cast<std::size_t>(bar);
    return kept_[b].value_or(c_.bars[b]);
}

void ShadowForm::load() {
    c_ = ShadowFormControls{};
    kept_ = {};
    // The bars get their initial position before the stored values come in, because setBar does
    // not move a bar for a value out of range.
    for (int bar = 0; bar < kShadowBarCount; ++bar) c_.bars[static_cast<std::size_t>(bar)] = kBarRanges[static_cast<std::size_t>(bar)].initial;
    const EffectAttributes& a = s_.g_lngEffectAttr;

    // Remembered for ApplyShadow: a shadow that was on at opening and is now off still has to
    // reach the selected object as a change of effects.
    shadowAtOpening_ = a.ShadowOn;
    c_.shadowChecked = a.ShadowOn == 1;
    if (c_.shadowChecked && inRange(a.ShadowType, 1, kShadowTypeCount)) c_.shapePressed = a.ShadowType - 1;

    c_.shadowColor = static_cast<std::uint32_t>(a.ShadowColor);
    for (int bar = 0; bar < kShadowBarCount; ++bar) setBar(bar, a.*kBarAttributes[static_cast<std::size_t>(bar)]);

    if (a.Effect3DOn == 1) {
        if (a.Effect3DMode == kSoftEdgeMode) {
            c_.softEdgeChecked = true;
        } else {
            c_.fadeOutChecked = true;
            if (inRange(a.Effect3DMode, kFirstFadeMode, kFirstFadeMode + kFadeDirectionCount - 1))
                c_.directionPressed = a.Effect3DMode - kFirstFadeMode;
        }
    }
    c_.colors3D = {static_cast<std::uint32_t>(a.Effect3DColor1), static_cast<std::uint32_t>(a.Effect3DColor2)};
    c_.softEdgeColor = static_cast<std::uint32_t>(s_.g_lngForeColor.ForeColor);

    // A count of 1 is option 0; any other count opens as option 1, which an apply stores as 2.
    c_.colorOption = a.Effect3DColorCount == 1 ? 0 : 1;
    colorCountRule(c_.colorOption, true);

    EnableShadowGroup();
    EnableFadeOutGroup();
    EnableSoftEdgeGroup();
    c_.effectsEnabled = s_.PrintMode != 1;
    c_.tab = s_.g_intShadowTab;
}

void ShadowForm::EnableShadowGroup() {
    const bool on = c_.shadowChecked;
    c_.shadowGroupEnabled = on;
    c_.escapementEnabled = on;
    // With the shadow on but no shape pressed, the escapement stays enabled. Once a shape is
    // pressed it decides, which is why clickShape runs this method again.
    if (on && c_.shapePressed >= 0) c_.escapementEnabled = slants(c_.shapePressed);
}

void ShadowForm::EnableFadeOutGroup() {
    const bool on = c_.fadeOutChecked;
    c_.fadeOutGroupEnabled = on;
    c_.secondColorLabelEnabled = on;
    c_.secondColorPanelEnabled = on;
}

void ShadowForm::EnableSoftEdgeGroup() { c_.softEdgeGroupEnabled = c_.softEdgeChecked; }

// Option 1 stands for two colours and enables the second colour's controls; option 0 disables them
// when it is the selected one.
void ShadowForm::colorCountRule(int option, bool selected) {
    const bool enabled = option == 1 || !selected;
    c_.secondColorLabelEnabled = enabled;
    c_.secondColorPanelEnabled = enabled;
    c_.secondColorButtonEnabled = enabled;
}

void ShadowForm::clickShadow(bool checked) {
    if (!c_.effectsEnabled) return;
    c_.shadowChecked = checked;
    EnableShadowGroup();
    // This return ends the mutual calls: checking the shadow calls clickFadeOut(false), which
    // renews its own group and comes back without calling clickShadow.
    if (!checked) return;
    clickFadeOut(false);
    clickSoftEdge(false);
}

void ShadowForm::clickFadeOut(bool checked) {
    if (!c_.effectsEnabled) return;
    c_.fadeOutChecked = checked;
    EnableFadeOutGroup();
    if (!checked) return;
    clickShadow(false);
    clickSoftEdge(false);
}

void ShadowForm::clickSoftEdge(bool checked) {
    if (!c_.effectsEnabled) return;
    c_.softEdgeChecked = checked;
    EnableSoftEdgeGroup();
    if (!checked) return;
    clickShadow(false);
    clickFadeOut(false);
}

void ShadowForm::clickShape(int index) {
    if (!c_.effectsEnabled || !c_.shadowGroupEnabled || !inRange(index, 0, kShadowTypeCount - 1)) return;
    c_.shapePressed = index;
    EnableShadowGroup();
}

void ShadowForm::clickDirection(int index) {
    if (!c_.effectsEnabled || !c_.fadeOutGroupEnabled || !inRange(index, 0, kFadeDirectionCount - 1)) return;
    c_.directionPressed = index;
}

void ShadowForm::clickColorOption(int option) {
    if (!c_.effectsEnabled || !c_.fadeOutGroupEnabled || !inRange(option, 0, 1)) return;
    c_.colorOption = option;
    colorCountRule(option, true);
}

void ShadowForm::pickColor(std::uint32_t& panel) {
    // Without an answer from AskColor the panel keeps its colour.
    if (const std::optional<std::uint32_t> chosen = AskColor(s_, colorDialog_, panel)) panel = *chosen;
}

void ShadowForm::clickShadowColor() {
    if (c_.effectsEnabled && c_.shadowGroupEnabled) pickColor(c_.shadowColor);
}

void ShadowForm::click3DColor(int i) {
    // The second colour also needs its button enabled, which colorCountRule withholds while one
    // colour is selected.
    if (!c_.effectsEnabled || !inRange(i, 0, 1) || (i == 1 && !c_.secondColorButtonEnabled)) return;
    pickColor(c_.colors3D[static_cast<std::size_t>(i)]);
}

void ShadowForm::clickSoftEdgeColor() {
    if (c_.effectsEnabled && c_.softEdgeGroupEnabled) pickColor(c_.softEdgeColor);
}

void ShadowForm::changeBar(int bar, std::int32_t value) {
    if (!c_.effectsEnabled || !isBar(bar)) return;
    const ShadowBarRange r = kBarRanges[static_cast<std::size_t>(bar)];
    // Clamping brings the user's value into range, so setBar drops the kept value and an apply
    // stores the bar's own value from then on.
    setBar(bar, std::clamp(value, r.min, r.max));
}

void ShadowForm::help() { help_.showTopic(kShadowHelpTopic); }

void ShadowForm::ApplyShadow() {
    s_.g_lngModified = 1;
    EffectAttributes& a = s_.g_lngEffectAttr;
    a.ShadowOn = c_.shadowChecked ? 1 : 0;
    // With no shape pressed the stored type stays as it is, for instance one outside the known
    // shapes that load did not press.
    if (c_.shapePressed >= 0) a.ShadowType = c_.shapePressed + 1;
    a.ShadowColor = static_cast<std::int32_t>(c_.shadowColor);
    for (int bar = 0; bar < kShadowBarCount; ++bar) a.*kBarAttributes[static_cast<std::size_t>(bar)] = appliedBar(bar);

    if (c_.fadeOutChecked) {
        a.Effect3DOn = 1;
        if (c_.directionPressed >= 0) {
            a.Effect3DMode = kFirstFadeMode + c_.directionPressed;
        } else if (!inRange(a.Effect3DMode, kFirstFadeMode, kFirstFadeMode + kFadeDirectionCount - 1)) {
            // A fade-out needs a direction: a soft edge's or an unset mode would not fade out.
            a.Effect3DMode = kFirstFadeMode;
        }
    } else if (c_.softEdgeChecked) {
        a.Effect3DOn = 1;
        a.Effect3DMode = kSoftEdgeMode;
    } else {
        // Just the switch goes off here. Effect3DMode keeps its last value, which load ignores
        // while Effect3DOn is not 1.
        a.Effect3DOn = 0;
    }
    a.Effect3DColor1 = static_cast<std::int32_t>(c_.colors3D[0]);
    a.Effect3DColor2 = static_cast<std::int32_t>(c_.colors3D[1]);
    s_.g_lngForeColor.ForeColor = static_cast<std::int32_t>(c_.softEdgeColor);
    a.Effect3DColorCount = c_.colorOption == 0 ? 1 : 2;

    // The engine has no change of effects for several objects at once: a group or an area keeps
    // its objects, and the values serve the next new objects.
    const bool several = s_.g_lngEditState == kStateGroup || s_.g_lngEditState == kStateArea;
    if (!several) {
        if (shadowAtOpening_ == 1 || a.ShadowOn == 1) {
            panels_.ChangeSelectedAttributes(model::kAttrEffects, s_.FillPattern);
        } else {
            panels_.ChangeSelectedAttributes(model::kAttrForeColor, s_.g_lngForeColor.ForeColor);
        }
    }
    panels_.g_subSetParamWindow();
    panels_.ShowDefaultProperties();
}

}  // namespace rpt::designer
