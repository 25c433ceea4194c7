/*
 * Fills the text form's controls from the designer state's text, effect and outline attributes.
 * SetTextFormValues picks the font, runs numbered steps 1 to 17, sets two controls outside the
 * trap, then runs steps 18 to 21. A refused value stops the sequence, and its step number goes
 * into an error message, while controls filled before it keep their new values. Steps 12 and 13
 * also correct the state itself. The font list methods at the end work on the same font combo that
 * the fill selects from.
 */
#include "designer/core/object_dialogs/text_form_values.h"

#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/object_dialogs/text_form.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

// Step 19 puts this over the amount that untrapped() has already set from the state.
constexpr std::int32_t kNewObjectTransformAmount = 70;
// These bounds must match the case labels in fill(). The split after 17 is where untrapped() runs.
constexpr std::int32_t kFirstTrappedStep = 1, kLastFirstRun = 17, kFirstSecondRun = 18, kLastStep = 21;

bool inStates(std::int32_t state, std::int32_t first, std::int32_t last) { return state >= first && state <= last; }
bool textState(std::int32_t state) { return inStates(state, 190, 199); }
bool dataFieldState(std::int32_t state) { return inStates(state, 200, 209); }

// A bar takes a value of its range and an option group turns on one of its options; any other value
// is refused and the control keeps what it had.
bool assign(TextFormControl& c, std::int32_t value) {
    // Refusal returns before either write, so the touched flag survives along with the value.
    if (!TextFormCanShow(c, value)) return false;
    c.value = value;
    c.touched = false;
    return true;
}

// A check box takes 0 (off) or 1 (on).
bool check(TextFormControl& c, std::int32_t value) {
    if (value != 0 && value != 1) return false;
    c.checked = value == 1;
    c.touched = false;
    return true;
}

// Takes a bool, so unlike check() it has nothing to refuse and cannot fail a step.
void show(TextFormControl& c, bool on) {
    c.checked = on;
    c.touched = false;
}

class Filler {
public:
    // t_ refers to the text attributes inside s, so a write through it changes the designer state
    // and not a copy.
    Filler(DesignerState& s, TextFormControls& f) : s_(s), t_(s.g_lngTextAttr), f_(f) {}

    // The font list's entry FontNo; a number the list lacks leaves it as it was.
    void selectFont() {
        if (t_.FontNo >= 0 && t_.FontNo < f_.ComboScreenFontItems.size()) {
            f_.ComboScreenFont.value = t_.FontNo;
            f_.ComboScreenFont.touched = false;
        }
    }

    // Runs the steps in order; the first that fails ends the run and is answered, 0 when none did.
    int run(int first, int last) {
        // A failure at step 5 leaves steps 1 to 4 applied and 6 onwards not run.
        for (int step = first; step <= last; ++step)
            if (!fill(step)) return step;
        return 0;
    }

    // Set outside the trap: a value the control refuses is skipped.
    void untrapped() {
        // The result is dropped on purpose of the step count: a refusal here neither stops the
        // fill nor reports a number.
        assign(f_.scrTransValue, s_.g_lngEffectAttr.TransformDegree);
        f_.chkUnicode.visible = textState(s_.g_lngEditState);
        show(f_.chkUnicode, s_.TextCharSet != 0);
    }

private:
    // Answers false when the step's value is refused. A step that sets several controls may have
    // changed some of them by then.
    bool fill(int step) {
        const EffectAttributes& e = s_.g_lngEffectAttr;
        switch (step) {
        case 1: {
            // FontSize counts tenths of a point and the bar takes whole points. A tie goes to the
            // even number: 105 gives 10.5 and so 10, 115 gives 11.5 and so 12. No result from the
            // rounding fails the step.
            const std::optional<std::int32_t> points = roundHalfEven(t_.FontSize / 10.0);
            return points && assign(f_.HScrollFontsize, *points);
        }
        // The label is made from the unrounded size, so 105 keeps the half point that the bar
        // drops.
        case 2: f_.LabelFontsize.text = ShortestDecimal(t_.FontSize / 10.0) + QStringLiteral("ﾎﾟｲﾝﾄ"); return true;
        case 3:
            // The label is written only once the bar has accepted the value, so the two never
            // disagree after a refusal.
            if (!assign(f_.HScrollYokobai, t_.YokoBai)) return false;
            f_.LabelYokobai.text = TextFormPercentText(t_.YokoBai);
            return true;
        case 4:
            if (!assign(f_.HScrollFontangle, t_.FontAngle)) return false;
            f_.LabelFontangle.text = TextFormAngleText(t_.FontAngle);
            return true;
        case 5: return assign(f_.OptionPlace, t_.TextPlace);
        case 6: return assign(f_.OptionTextAngle, t_.TextAngle);
        case 7:
            // The chain stops at the first refusal: a FontBold of 2 leaves the italic box already
            // set and the last two boxes untouched.
            return check(f_.CheckItalic, t_.FontItalic) && check(f_.CheckBold, t_.FontBold) &&
                   check(f_.CheckWordlap, t_.WordLap) && check(f_.CheckOutline, t_.TextOutline);
        case 8: {
            // The names bind by position, so they must follow the member order of the outline
            // attributes; reordering members of one type there would swap values here without an
            // error.
            const auto& [width, colour, style, cap, join] = s_.g_lngOutlineAttr;
            if (!assign(f_.HScrollLwidth, width)) return false;
            f_.pnlLineColor.value = colour;
            return assign(f_.OptionLineStyle, style) && assign(f_.optLineCap, cap) && assign(f_.optLineJoin, join);
        }
        case 9: return check(f_.CheckKinsoku, t_.Kinsoku) && lineFeed();
        case 10:
            // CharPitch is stored with 128 added so that it can go below zero: 128 shows as 0, 130
            // as 2 and 126 as -2.
            if (!assign(f_.OptionUnderline, t_.UnderLine) || !assign(f_.OptionDeleteline, t_.DeleteLine) ||
                !assign(f_.HScrollCharpitch, t_.CharPitch - 128))
                return false;
            f_.LabelCharpitch.text = TextFormPointText(t_.CharPitch - 128);
            return true;
        case 11:
            // LinePitch carries the same 128 offset, while Indent is shown as stored.
            if (!assign(f_.HScrollLinepitch, t_.LinePitch - 128)) return false;
            f_.LabelLinePitch.text = TextFormPointText(t_.LinePitch - 128);
            if (!assign(f_.HScrollIndent, t_.Indent)) return false;
            f_.LabelIndent.text = TextFormPointText(t_.Indent);
            return true;
        case 12:
            // A column count outside 1 to 5 is replaced in the state, and its pitch is reset with
            // it: 7 becomes one column with pitch 0.
            if (t_.DanSuu < 1 || t_.DanSuu > 5) {
                t_.DanSuu = 1;
                t_.DanPitch = 0;
            }
            if (!assign(f_.HScrollDansuu, t_.DanSuu)) return false;
            f_.LabelDansuu.text = TextFormColumnsText(t_.DanSuu);
            return true;
        case 13:
            // Must come before step 14, which hands the pitch to its bar. 100 is kept, 101 becomes
            // 0.
            if (t_.DanPitch < 0 || t_.DanPitch > 100) t_.DanPitch = 0;
            return true;
        case 14:
            if (!assign(f_.HScrollDanPitch, t_.DanPitch)) return false;
            f_.LabelDanpitch.text = TextFormPointText(t_.DanPitch);
            if (!assign(f_.HScrollLineDistance, t_.LineDistance)) return false;
            f_.LabelLineDistance.text = TextFormLineDistanceText(t_.LineDistance);
            return true;
        case 15: return fineOffsets();
        case 16:
            f_.txtQuery.text = s_.g_strQuery;
            f_.txtCalc.text = s_.g_strCalcExpression;
            show(f_.CheckKeyRegist, s_.g_strKeywordFlag != QLatin1String("0"));
            return true;
        case 17:
            // With kind 0 only the check box is cleared; the list and the picture keep their
            // earlier values.
            if (e.TransformKind == 0) return check(f_.chkTrans, 0);
            if (!check(f_.chkTrans, 1) || !assign(f_.ListView1, e.TransformKind)) return false;
            f_.pictTex.value = e.TransformKind;
            return true;
        case 18:
            f_.tabText[kTextTabQuery].enabled = dataFieldState(s_.g_lngEditState);
            f_.selectedTab = kTextTabLayout;
            return true;
        case 19:
            // The first three states of each range get the fixed amount; state 193, for example,
            // keeps the one taken from the state.
            if (inStates(s_.g_lngEditState, 190, 192) || inStates(s_.g_lngEditState, 200, 202))
                return assign(f_.scrTransValue, kNewObjectTransformAmount);
            return true;
        case 20:
            return assign(f_.optStyle, e.TextSlot.FrameStyle) && assign(f_.scrFrameSize, e.TextSlot.FrameSize) &&
                   assign(f_.scrDegree, e.TextSlot.Depth3D);
        case 21: f_.tabText[kTextTabOutline].visible = true; return true;
        default: return true;
        }
    }

    // 順改行 and 逆改行 leave the vertical alignment disabled with none on; 改行なし enables it and
    // turns on LineFeed - 2. The text box of the mode is the one shown, as the option's click shows it.
    bool lineFeed() {
        // LineFeed packs two settings: 0 and 1 are the option itself, while 2 and up mean option 2
        // plus an alignment. So 3 turns on option 2 and alignment 1.
        const bool noBreak = t_.LineFeed >= 2;
        if (!assign(f_.OptionLineFeed, noBreak ? 2 : t_.LineFeed)) return false;
        f_.txtStaticText[0].visible = !noBreak;
        f_.txtStaticText[1].visible = noBreak;
        f_.optAlnV.enabled = noBreak;
        if (!noBreak) {
            // Written directly because -1 stands for no option on, whereas assign() turns one on.
            f_.optAlnV.value = -1;
            f_.optAlnV.touched = false;
            return true;
        }
        return assign(f_.optAlnV, t_.LineFeed - 2);
    }

    // The labels read the bars as they hold the offsets.
    bool fineOffsets() {
        // One array holds both offsets, X at 0 and Y at 1. If Y is refused, the X bar has already
        // moved, but the labels and enabled flags stay as they were.
        if (!assign(f_.HScrollFieldX, s_.g_lngFineOffsetX[0]) || !assign(f_.HScrollFieldY, s_.g_lngFineOffsetX[1]))
            return false;
        f_.LabelFieldX.text = TextFormTenthsText(f_.HScrollFieldX.value);
        f_.LabelFieldY.text = TextFormTenthsText(f_.HScrollFieldY.value);
        for (TextFormControl* c : {&f_.HScrollFieldX, &f_.HScrollFieldY, &f_.LabelFieldX, &f_.LabelFieldY, &f_.Frame7})
            c->enabled = true;
        return true;
    }

    DesignerState& s_;
    TextAttributes& t_;
    TextFormControls& f_;
};

}  // namespace

void SetTextFormValues(DesignerState& s, TextFormControls& form, MessagesPort& messages) {
    Filler filler(s, form);
    filler.selectFont();
    int failed = filler.run(kFirstTrappedStep, kLastFirstRun);
    // A failure in the first run skips both untrapped() and the second run.
    if (failed == 0) {
        filler.untrapped();
        failed = filler.run(kFirstSecondRun, kLastStep);
    }
    if (failed == 0) return;
    // Step 5 with a 10.5 point font adds " MA2 5:F=105": the size is given in stored tenths.
    const QString text = kInvalidPropertyValue + QStringLiteral(" MA2 ") + QString::number(failed) + QStringLiteral(":F=") +
                         QString::number(s.g_lngTextAttr.FontSize);
    messages.show({text, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
}

std::int32_t TextFormFontList::count() const { return static_cast<std::int32_t>(form_.ComboScreenFontItems.size()); }
// An index outside the list gives an empty string.
QString TextFormFontList::itemText(std::int32_t index) const { return form_.ComboScreenFontItems.value(index); }
void TextFormFontList::clear() {
    form_.ComboScreenFontItems.clear();
    // The selection goes with the entries, so it cannot point at one that no longer exists.
    form_.ComboScreenFont.value = -1;
}
void TextFormFontList::addItem(const QString& text) { form_.ComboScreenFontItems << text; }
std::int32_t TextFormFontList::listIndex() const { return form_.ComboScreenFont.value; }
// An index outside the list clears the selection: with three entries, 3 becomes -1.
void TextFormFontList::setListIndex(std::int32_t index) { form_.ComboScreenFont.value = index >= 0 && index < count() ? index : -1; }

}  // namespace rpt::designer
