/*
 * Runs the text property dialog for fixed texts, edit states 190 to 199, and data fields, 200 to
 * 209. load fills the controls and clears their touched marks, activate then shows the text and
 * tabs, and the edit methods mark what the user changes. An apply builds newValues, in which
 * untouched controls keep the stored value, validates them, skips the engine when an existing
 * object would not change, and otherwise calls sendToEngine. That method writes the designer state
 * first, because the engine records are built from it. m_blnObjectExists separates changing an
 * object from creating one.
 */
#include "designer/core/object_dialogs/text_form.h"

#include <algorithm>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/in_place_entry.h"  // kNotConvertible
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/key_filters.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/common/unicode_escapes.h"
#include "designer/core/engine/attribute_setter.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

using Member = TextFormControl TextFormControls::*;

constexpr std::int32_t kNewTextFieldCode = 20;
// Character and line pitch are stored with 128 added: a bar at -3 is stored as 125, one at 0 as
// 128.
constexpr std::int32_t kPitchBias = 128;
constexpr std::int32_t kPrintModeFast = 1;
const QString kCountSuffix = QStringLiteral("桁");

QString plainNumber(std::int32_t v) { return QString::number(v); }

bool inRange(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }
bool isTextState(std::int32_t state) { return inRange(state, 190, 199); }
bool isDataState(std::int32_t state) { return inRange(state, 200, 209); }
// In these states newValues takes the transform amount from its bar even when the user left the
// bar alone.
bool isNewObjectState(std::int32_t state) { return inRange(state, 190, 192) || inRange(state, 200, 202); }
// Kinds 19 to 22 have no adjustable amount, so setTransValueEnabling switches the amount's
// controls off for them.
bool transformHasAmount(std::int32_t kind) { return !inRange(kind, 19, 22); }

// Every single control, so that a new fill starts with nothing touched.
template <typename F>
void forEachControl(TextFormControls& c, F f) {
    // load does not rebuild c_, so a control absent here could carry its touched mark from one
    // opening to the next, and newValues would then store it as if the user had set it. The array
    // members are walked separately, since a Member pointer names a single control.
    for (Member m : {&TextFormControls::OptionPlace, &TextFormControls::OptionTextAngle, &TextFormControls::OptionLineFeed,
                     &TextFormControls::optAlnV, &TextFormControls::CheckKinsoku, &TextFormControls::CheckWordlap,
                     &TextFormControls::HScrollCharpitch, &TextFormControls::LabelCharpitch,
                     &TextFormControls::HScrollLinepitch, &TextFormControls::LabelLinePitch,
                     &TextFormControls::HScrollIndent, &TextFormControls::LabelIndent, &TextFormControls::HScrollDansuu,
                     &TextFormControls::LabelDansuu, &TextFormControls::HScrollDanPitch, &TextFormControls::LabelDanpitch,
                     &TextFormControls::HScrollFieldX, &TextFormControls::LabelFieldX, &TextFormControls::HScrollFieldY,
                     &TextFormControls::LabelFieldY, &TextFormControls::Label2, &TextFormControls::Frame3,
                     &TextFormControls::Frame5, &TextFormControls::Frame10, &TextFormControls::Frame7,
                     &TextFormControls::ComboScreenFont, &TextFormControls::HScrollFontsize, &TextFormControls::LabelFontsize,
                     &TextFormControls::HScrollYokobai, &TextFormControls::LabelYokobai, &TextFormControls::HScrollFontangle,
                     &TextFormControls::LabelFontangle, &TextFormControls::CheckBold, &TextFormControls::CheckItalic,
                     &TextFormControls::OptionUnderline, &TextFormControls::OptionDeleteline,
                     &TextFormControls::HScrollLineDistance, &TextFormControls::LabelLineDistance, &TextFormControls::Frame4,
                     &TextFormControls::Frame6, &TextFormControls::chkUnicode, &TextFormControls::lblTextCols,
                     &TextFormControls::txtFormat, &TextFormControls::fraStyle, &TextFormControls::optStyle,
                     &TextFormControls::scrFrameSize, &TextFormControls::LabelFrameSize, &TextFormControls::scrDegree,
                     &TextFormControls::LabelFrameDegree, &TextFormControls::CheckOutline, &TextFormControls::frmOutlineType,
                     &TextFormControls::frmOutlineWidth, &TextFormControls::fraLineCap, &TextFormControls::fraLineJoin,
                     &TextFormControls::frmLineColor, &TextFormControls::OptionLineStyle, &TextFormControls::HScrollLwidth,
                     &TextFormControls::LabelLwidth, &TextFormControls::optLineCap, &TextFormControls::optLineJoin,
                     &TextFormControls::pnlLineColor, &TextFormControls::btnLineColor, &TextFormControls::chkTrans,
                     &TextFormControls::ListView1, &TextFormControls::pictTex, &TextFormControls::lblTrans,
                     &TextFormControls::lblTransValue, &TextFormControls::scrTransValue, &TextFormControls::lblQuery,
                     &TextFormControls::txtQuery, &TextFormControls::txtCalc, &TextFormControls::CheckKeyRegist})
        f(c.*m);
    for (auto& item : c.Label3) f(item);
    for (auto& item : c.Label7) f(item);
    for (auto& item : c.txtStaticText) f(item);
    for (auto& item : c.lblFrame) f(item);
}

// The index of an option group's option that is on; a group with none on reads as 0.
std::int32_t optionIndex(const TextFormControl& group) { return std::max(group.value, 0); }

}  // namespace

QString TextFormPointText(std::int32_t points) { return QString::number(points) + QStringLiteral("ﾎﾟｲﾝﾄ"); }
QString TextFormTenthsText(std::int32_t tenths) { return Format(tenths / 10.0, u"#0.0") + QStringLiteral("ﾐﾘ"); }
// The stored distance counts from 50: 65 reads as 1.5 mm, 50 as 0.0 and 35 as -1.5.
QString TextFormLineDistanceText(std::int32_t value) { return TextFormTenthsText(value - 50); }
QString TextFormOutlineWidthText(std::int32_t hundredths) {
    return Format(hundredths / 100.0, u"0.00") + QStringLiteral("ﾐﾘ");
}
QString TextFormPercentText(std::int32_t percent) { return QString::number(percent) + QLatin1Char('%'); }
QString TextFormAngleText(std::int32_t degrees) { return QString::number(degrees) + QStringLiteral("ﾟ"); }
QString TextFormColumnsText(std::int32_t columns) { return QString::number(columns) + QStringLiteral("段"); }

// Rounds to a quarter turn with borders at 45, 135 and 225: 44 gives 0, 45 gives 90 and 225 gives
// 270. Values near 360 stay at 270 and do not wrap round to 0.
std::int32_t SnapFontAngle(std::int32_t value) {
    if (value <= 44) return 0;
    if (value <= 134) return 90;
    if (value <= 224) return 180;
    return 270;
}

QString TextFormHelpTopic(int tab) {
    const QString text = QStringLiteral("文字プロパティの設定.htm");
    const QString field = QStringLiteral("テキストフィールド.htm");
    switch (tab) {
    case kTextTabFont: return text + QStringLiteral("#２．フォントタブ");
    case kTextTabText: return text + QStringLiteral("#３．文字タブ");
    case kTextTabFormat: return field + QStringLiteral("#３．テキストフィールドプロパティの設定");
    case kTextTab3D: return text + QStringLiteral("#４．３Ｄタブ");
    case kTextTabOutline: return text + QStringLiteral("#５．輪郭線タブ");
    case kTextTabTransform: return text + QStringLiteral("#６．変形タブ");
    case kTextTabQuery: return field + QStringLiteral("#計算式");
    default: return text;
    }
}

// Ties each bar to its label and to the function that words its value; setLabel searches this
// table by member pointer. A bar without an entry still moves, but its label keeps the old text.
const std::array<TextFormBarSpec, 15>& TextFormBars() {
    using C = TextFormControls;
    static const std::array<TextFormBarSpec, 15> bars{{
        {&C::HScrollCharpitch, &C::LabelCharpitch, TextFormPointText},
        {&C::HScrollLinepitch, &C::LabelLinePitch, TextFormPointText},
        {&C::HScrollIndent, &C::LabelIndent, TextFormPointText},
        {&C::HScrollDansuu, &C::LabelDansuu, TextFormColumnsText},
        {&C::HScrollDanPitch, &C::LabelDanpitch, TextFormPointText},
        {&C::HScrollFieldX, &C::LabelFieldX, TextFormTenthsText},
        {&C::HScrollFieldY, &C::LabelFieldY, TextFormTenthsText},
        {&C::HScrollFontsize, &C::LabelFontsize, TextFormPointText},
        {&C::HScrollYokobai, &C::LabelYokobai, TextFormPercentText},
        {&C::HScrollFontangle, &C::LabelFontangle, TextFormAngleText},
        {&C::HScrollLineDistance, &C::LabelLineDistance, TextFormLineDistanceText},
        {&C::HScrollLwidth, &C::LabelLwidth, TextFormOutlineWidthText},
        {&C::scrFrameSize, &C::LabelFrameSize, TextFormPercentText},
        {&C::scrDegree, &C::LabelFrameDegree, plainNumber},
        {&C::scrTransValue, &C::lblTransValue, plainNumber},
    }};
    return bars;
}

// Everything an apply stores, in the attributes' own encodings.
struct TextForm::Values {
    TextAttributes text;
    // Index 0 is the horizontal offset and index 1 the vertical one, set from HScrollFieldX and
    // HScrollFieldY.
    std::array<std::int32_t, 2> fine{};
    // In this order: line width, line colour, line style, cap, join.
    std::array<std::int32_t, 5> outline{};
    EffectSlot slot3d;
    std::int32_t transformKind = 0, transformAmount = 0;
    std::int32_t charSet = 0;
    QString string;  // the text (its stored form) or the edit format
    QString plain;   // what the text box shows
    QString query, calc, keywordFlag;

    // Everything but the text part.
    bool sameAttributes(const Values& o) const {
        return text == o.text && fine == o.fine && outline == o.outline && slot3d == o.slot3d &&
               transformKind == o.transformKind && transformAmount == o.transformAmount && charSet == o.charSet;
    }
};

TextForm::TextForm(DesignerState& state, TextFormServices services) : s_(state), services_(std::move(services)) {}

bool TextForm::isDataField() const { return isDataState(s_.g_lngEditState); }

// Returns true when g_lngTextFormLoaded was still 0, and sets it. activate has to follow, since it
// works from the line feed option and the transform box that fillControls sets here.
bool TextForm::load() {
    c_.m_blnBuildFormat = true;
    const bool first = s_.g_lngTextFormLoaded == 0;
    if (first) s_.g_lngTextFormLoaded = 1;
    if (services_.fontNames) c_.ComboScreenFontItems = services_.fontNames();
    // The last index of the list is set before TextFormCanShow judges the font index. A font the
    // list cannot show leaves -1 in the box, and because the box is then untouched, an apply still
    // keeps the stored font number.
    c_.ComboScreenFont.max = static_cast<std::int32_t>(c_.ComboScreenFontItems.size()) - 1;
    const std::int32_t index = services_.fontIndex ? services_.fontIndex() : s_.g_lngTextAttr.FontNo;
    c_.ComboScreenFont.value = TextFormCanShow(c_.ComboScreenFont, index) ? index : -1;
    if (services_.fillControls) services_.fillControls(c_);
    // Reads CheckOutline, so it has to follow fillControls.
    setOutlineEnabling();
    if (s_.g_lngEditState == 201) {
        c_.m_blnObjectExists = false;
        // State 201 is a field still to be created; without this, activate would put the previous
        // object's string into the format box.
        s_.g_strObjectString.clear();
    } else {
        c_.m_blnObjectExists = true;
    }
    // The query box works only while g_lngStaticForm is not 0. newValues follows the same rule and
    // empties a data field's query when it is 0.
    const bool pageForm = s_.g_lngStaticForm != 0;
    c_.lblQuery.enabled = c_.txtQuery.enabled = pageForm;
    if (!pageForm) c_.txtQuery.text.clear();
    // Last step, because filling may have marked controls; from here on a mark stands for a change
    // made through the dialog.
    forEachControl(c_, [](TextFormControl& control) { control.touched = false; });
    return first;
}

void TextForm::activate() {
    c_.m_intTransKind = static_cast<std::int16_t>(s_.g_lngEffectAttr.TransformKind);
    if (inRange(c_.m_intTransKind, 1, kTransformKindCount)) c_.ListView1.value = c_.m_intTransKind;
    setTransValueEnabling(c_.m_intTransKind);
    setTextExtItems(c_.chkTrans.checked);

    const bool effects = s_.PrintMode != kPrintModeFast;
    for (TextFormControl* control : {&c_.fraStyle, &c_.optStyle, &c_.lblFrame[0], &c_.lblFrame[1], &c_.scrFrameSize,
                                     &c_.scrDegree, &c_.chkTrans, &c_.lblTransValue, &c_.scrTransValue, &c_.lblTrans,
                                     &c_.pictTex, &c_.ListView1})
        control->enabled = effects;

    if (!isDataField()) {
        // Option 2 means no line feed and shows box 1; the other options show box 0. newValues
        // picks the box to read by the same rule, so a change here needs the same change there and
        // in chooseOption.
        const bool noLineFeed = c_.OptionLineFeed.value == 2;
        c_.txtStaticText[0].visible = !noLineFeed;
        c_.txtStaticText[1].visible = noLineFeed;
        c_.tabText[kTextTabFormat].visible = false;
        const bool unicode = isTextState(s_.g_lngEditState) && s_.TextCharSet == 1;
        QString shown = s_.g_strObjectString;
        if (unicode) {
            // The stored escape form; one the designer cannot read is shown as it stands.
            shown = UnescapeUnicodeText(s_.g_strObjectString.trimmed()).value_or(s_.g_strObjectString.trimmed());
        }
        for (auto& box : c_.txtStaticText) box.text = shown;
        showTextLength(shown);
    } else {
        // A data field has an edit format in place of a text, so the text tab is hidden and the
        // format tab is opened.
        c_.tabText[kTextTabText].visible = false;
        c_.selectedTab = kTextTabFormat;
        c_.txtFormat.text = s_.g_strObjectString.trimmed();
    }
    // selectTab refuses a hidden tab, so these three cannot be chosen through it once activate has
    // run.
    for (int tab : {kTextTab3D, kTextTabTransform, kTextTabQuery}) c_.tabText[tab].visible = false;
}

// Counts UTF-16 units for a text stored with character set 1, otherwise the bytes of its ANSI
// form: あA counts 2 in the first case and 3 in the second.
void TextForm::showTextLength(const QString& text) {
    const bool characters = isTextState(s_.g_lngEditState) && s_.TextCharSet == 1;
    const auto length = characters ? static_cast<std::int32_t>(text.size()) : LenAnsi(text);
    c_.lblTextCols.text = QString::number(length) + kCountSuffix;
}

void TextForm::setLabel(Member bar) {
    for (const TextFormBarSpec& spec : TextFormBars()) {
        if (spec.bar != bar) continue;
        if (spec.label) (c_.*spec.label).text = spec.labelText((c_.*bar).value);
        return;
    }
}

// The value is clamped to the bar's range and then, for the font angle, snapped to a quarter turn:
// 100 becomes 90. The label comes last because setLabel reads the stored control value.
void TextForm::changeBar(Member bar, std::int32_t value) {
    TextFormControl& control = c_.*bar;
    value = std::clamp(value, control.min, control.max);
    if (bar == &TextFormControls::HScrollFontangle) value = SnapFontAngle(value);
    control.value = value;
    control.touched = true;
    setLabel(bar);
}

void TextForm::chooseOption(Member group, std::int32_t index) {
    TextFormControl& control = c_.*group;
    if (!TextFormCanShow(control, index)) return;
    control.value = index;
    control.touched = true;
    if (group == &TextFormControls::OptionLineFeed) {
        const bool noLineFeed = index == 2;
        c_.txtStaticText[0].visible = !noLineFeed;
        c_.txtStaticText[1].visible = noLineFeed;
        c_.optAlnV.enabled = noLineFeed;
        // The alignment is part of the stored line feed value, so one must be on as soon as option
        // 2 is chosen. The first becomes the default and is marked like a user's choice.
        if (noLineFeed && c_.optAlnV.value < 0) {
            c_.optAlnV.value = 0;
            c_.optAlnV.touched = true;
        }
    } else if (group == &TextFormControls::optStyle) {
        const bool on = index != 0;
        for (TextFormControl* c : {&c_.lblFrame[0], &c_.lblFrame[1], &c_.scrFrameSize, &c_.scrDegree, &c_.LabelFrameSize,
                                   &c_.LabelFrameDegree})
            c->enabled = on;
    }
}

// Besides storing the box, renews the controls that depend on it: the outline group for
// CheckOutline, the amount and layout controls for chkTrans.
void TextForm::setCheck(Member box, bool on) {
    TextFormControl& control = c_.*box;
    control.checked = on;
    control.touched = true;
    if (box == &TextFormControls::CheckOutline) {
        setOutlineEnabling();
    } else if (box == &TextFormControls::chkTrans) {
        for (TextFormControl* c : {&c_.lblTrans, &c_.lblTransValue, &c_.scrTransValue, &c_.pictTex}) c->enabled = on;
        setTextExtItems(on);
    }
}

void TextForm::chooseFont(std::int32_t index) {
    if (!TextFormCanShow(c_.ComboScreenFont, index)) return;
    c_.ComboScreenFont.value = index;
    c_.ComboScreenFont.touched = true;
}

void TextForm::chooseTransform(std::int32_t kind) {
    if (!inRange(kind, 1, kTransformKindCount)) return;
    // While the box is on, newValues stores m_intTransKind and not the list's value. activate
    // starts it from the stored kind, so checking the box without choosing a kind keeps that one.
    c_.m_intTransKind = static_cast<std::int16_t>(kind);
    c_.ListView1.value = kind;
    c_.ListView1.touched = true;
    c_.pictTex.value = kind;
    setTransValueEnabling(kind);
    if (!c_.chkTrans.checked) {
        setCheck(&TextFormControls::chkTrans, true);
    }
    // With the box already on, its click does not run again: the amount keeps the kind's enabling.
}

void TextForm::editText(int box, const QString& text) {
    if (box < 0 || box > 1) return;
    c_.txtStaticText[static_cast<std::size_t>(box)].text = text;
    c_.txtStaticText[static_cast<std::size_t>(box)].touched = true;
    showTextLength(text);
}

// Previews the count as if the key were added at the end of the text. Neither the text nor its
// touched mark changes; editText does that.
void TextForm::keyInText(int box, QChar key) {
    if (box < 0 || box > 1) return;
    c_.lblTextCols.text = QString::number(LenAnsi(c_.txtStaticText[static_cast<std::size_t>(box)].text + key)) + kCountSuffix;
}

void TextForm::editFormat(const QString& format) {
    c_.txtFormat.text = format;
    c_.txtFormat.touched = true;
}

void TextForm::editQuery(const QString& text) {
    c_.txtQuery.text = text;
    c_.txtQuery.touched = true;
}

void TextForm::editCalc(const QString& text) {
    c_.txtCalc.text = text;
    c_.txtCalc.touched = true;
}

// Judges one key before it enters the box. Code 8 is backspace and passes even when the box is
// full. txtCalc has its own byte limit, other boxes get the query limit. With one byte left, a
// single-byte key fits and a double-byte key is refused.
bool TextForm::acceptsKey(Member box, QChar key) const {
    const std::int32_t limit = box == &TextFormControls::txtCalc ? kCalcKeyBytes : kQueryKeyBytes;
    const QString& text = (c_.*box).text;
    if (key.unicode() == 8) return true;
    if (text.size() >= kTextFormBoxChars) return false;
    // A typed key is refused once the bytes reach the limit; a double-byte one counts a byte more.
    return LenAnsi(text) + LenAnsi(QString(key)) <= limit;
}

// Judges the whole text as it would stand after the edit, so a length of exactly kTextFormBoxChars
// passes here, whereas acceptsKey refuses another key once that length is reached.
bool TextForm::acceptsText(Member box, const QString& resulting) const {
    const std::int32_t limit = box == &TextFormControls::txtCalc ? kCalcKeyBytes : kQueryKeyBytes;
    return resulting.size() <= kTextFormBoxChars && AcceptsLimitedText(resulting, limit);
}

void TextForm::chooseLineColor() {
    if (!services_.colorDialog) return;
    const auto chosen =
        services_.colorDialog->chooseColor(static_cast<std::uint32_t>(c_.pnlLineColor.value), customColors_);
    // Without a choice both the colour and its touched mark stay as they were, so an outline
    // colour not changed before is stored unaltered.
    if (!chosen) return;
    c_.pnlLineColor.value = static_cast<std::int32_t>(*chosen);
    c_.pnlLineColor.touched = true;
}

bool TextForm::selectTab(int tab) {
    // Tabs count from 1, so 0 is refused like a number above kTextTabCount.
    if (tab < 1 || tab > kTextTabCount) return false;
    const TextFormTabState& state = c_.tabText[static_cast<std::size_t>(tab)];
    if (!state.visible || !state.enabled) return false;
    c_.selectedTab = tab;
    return true;
}

void TextForm::setOutlineEnabling() {
    const bool on = c_.CheckOutline.checked;
    for (TextFormControl* c : {&c_.frmOutlineType, &c_.frmOutlineWidth, &c_.fraLineCap, &c_.fraLineJoin, &c_.frmLineColor,
                               &c_.HScrollLwidth, &c_.LabelLwidth, &c_.OptionLineStyle, &c_.optLineCap, &c_.optLineJoin,
                               &c_.pnlLineColor, &c_.btnLineColor})
        c->enabled = on;
}

void TextForm::setTransValueEnabling(std::int32_t kind) {
    const bool amount = transformHasAmount(kind);
    c_.lblTrans.enabled = c_.lblTransValue.enabled = c_.scrTransValue.enabled = amount;
}

// Takes the transform switch, not the wanted enabling: a transform that is on disables the
// spacing, placement and line controls, and switching it off enables them again.
void TextForm::setTextExtItems(bool transformOn) {
    const bool on = !transformOn;
    for (TextFormControl* c :
         {&c_.Label2, &c_.LabelCharpitch, &c_.HScrollCharpitch, &c_.LabelLinePitch, &c_.HScrollLinepitch, &c_.LabelIndent,
          &c_.HScrollIndent, &c_.LabelDansuu, &c_.HScrollDansuu, &c_.LabelDanpitch, &c_.HScrollDanPitch,
          &c_.HScrollLineDistance, &c_.LabelLineDistance, &c_.Frame3, &c_.OptionPlace, &c_.Frame5, &c_.OptionLineFeed,
          &c_.Frame10, &c_.OptionTextAngle, &c_.Frame7, &c_.Label7[0], &c_.Label7[1], &c_.HScrollFieldX,
          &c_.HScrollFieldY, &c_.LabelFieldX, &c_.LabelFieldY, &c_.CheckKinsoku, &c_.CheckWordlap, &c_.Frame4,
          &c_.Frame6, &c_.OptionUnderline, &c_.OptionDeleteline})
        c->enabled = on;
    for (auto& label : c_.Label3) label.enabled = on;
}

// Snapshot of what the state holds, used as the starting point of newValues and as the old side of
// the comparison in ApplyTextProps. plain stays empty here and is filled by newValues.
TextForm::Values TextForm::currentValues() const {
    Values v;
    v.text = s_.g_lngTextAttr;
    v.fine = s_.g_lngFineOffsetX;
    v.outline = s_.g_lngOutlineAttr;
    v.slot3d = s_.g_lngEffectAttr.TextSlot;
    v.transformKind = s_.g_lngEffectAttr.TransformKind;
    v.transformAmount = s_.g_lngEffectAttr.TransformDegree;
    v.charSet = s_.TextCharSet;
    v.string = s_.g_strObjectString;
    v.query = s_.g_strQuery;
    v.calc = s_.g_strCalcExpression;
    v.keywordFlag = s_.g_strKeywordFlag;
    return v;
}

TextForm::Values TextForm::newValues() const {
    Values v = currentValues();
    // A control the user left alone keeps its attribute as stored, also a value it cannot show.
    auto take = [](const TextFormControl& c, std::int32_t& attribute, std::int32_t value) {
        if (c.touched) attribute = value;
    };
    auto bar = [&](const TextFormControl& c, std::int32_t& attribute, std::int32_t bias = 0) {
        take(c, attribute, c.value + bias);
    };
    auto option = [&](const TextFormControl& c, std::int32_t& attribute) { take(c, attribute, optionIndex(c)); };
    auto check = [&](const TextFormControl& c, std::int32_t& attribute) { take(c, attribute, c.checked ? 1 : 0); };

    TextAttributes& t = v.text;
    option(c_.OptionPlace, t.TextPlace);
    option(c_.OptionTextAngle, t.TextAngle);
    // Two groups share one attribute, so touching either recomputes it from both. Options 0 and 1
    // are stored as they are, option 2 as 2 plus the alignment: option 2 with alignment 1 gives 3.
    if (c_.OptionLineFeed.touched || c_.optAlnV.touched) {
        const std::int32_t feed = optionIndex(c_.OptionLineFeed);
        t.LineFeed = feed < 2 ? feed : 2 + optionIndex(c_.optAlnV);
    }
    check(c_.CheckKinsoku, t.Kinsoku);
    check(c_.CheckWordlap, t.WordLap);
    bar(c_.HScrollCharpitch, t.CharPitch, kPitchBias);
    bar(c_.HScrollLinepitch, t.LinePitch, kPitchBias);
    bar(c_.HScrollIndent, t.Indent);
    bar(c_.HScrollDansuu, t.DanSuu);
    bar(c_.HScrollDanPitch, t.DanPitch);
    bar(c_.HScrollFieldX, v.fine[0]);
    bar(c_.HScrollFieldY, v.fine[1]);
    take(c_.ComboScreenFont, t.FontNo, c_.ComboScreenFont.value);
    // The bar counts whole points and the attribute tenths of a point: 12 becomes 120.
    take(c_.HScrollFontsize, t.FontSize, c_.HScrollFontsize.value * 10);
    bar(c_.HScrollYokobai, t.YokoBai);
    bar(c_.HScrollFontangle, t.FontAngle);
    check(c_.CheckBold, t.FontBold);
    check(c_.CheckItalic, t.FontItalic);
    option(c_.OptionUnderline, t.UnderLine);
    option(c_.OptionDeleteline, t.DeleteLine);
    bar(c_.HScrollLineDistance, t.LineDistance);
    option(c_.optStyle, v.slot3d.FrameStyle);
    bar(c_.scrFrameSize, v.slot3d.FrameSize);
    bar(c_.scrDegree, v.slot3d.Depth3D);
    check(c_.CheckOutline, t.TextOutline);
    bar(c_.HScrollLwidth, v.outline[0]);
    take(c_.pnlLineColor, v.outline[1], c_.pnlLineColor.value);
    option(c_.OptionLineStyle, v.outline[2]);
    option(c_.optLineCap, v.outline[3]);
    option(c_.optLineJoin, v.outline[4]);
    // Switch and kind are one attribute in which 0 means no transform. Unchecking stores 0, while
    // m_intTransKind still holds the last kind should the box be checked again.
    if (c_.chkTrans.touched || c_.ListView1.touched) v.transformKind = c_.chkTrans.checked ? c_.m_intTransKind : 0;
    // A new object takes the amount the filler gave it.
    if (c_.scrTransValue.touched || isNewObjectState(s_.g_lngEditState)) v.transformAmount = c_.scrTransValue.value;

    if (isDataField()) {
        v.string = c_.txtFormat.text;
        v.plain = v.string;
        if (s_.g_lngStaticForm == 0) v.query.clear();
        else if (c_.txtQuery.touched) v.query = c_.txtQuery.text;
        if (c_.txtCalc.touched) v.calc = c_.txtCalc.text;
        if (c_.CheckKeyRegist.touched) v.keywordFlag = c_.CheckKeyRegist.checked ? QStringLiteral("1") : QStringLiteral("0");
    } else {
        // The box follows the line feed value computed above, not the stored one, so a change of
        // line feed in the same apply already reads the other box.
        v.plain = c_.txtStaticText[t.LineFeed >= 2 ? 1 : 0].text;
        if (c_.chkUnicode.touched) v.charSet = c_.chkUnicode.checked ? 1 : 0;
        // Character set 1 stores the escaped form, which activate turns back for display; plain
        // keeps the readable text for the check on empty input.
        v.string = v.charSet == 1 ? EscapeUnicodeText(v.plain) : v.plain;
    }
    return v;
}

bool TextForm::failed() {
    services_.messages.show({kTextApplyFailed, kTextPropsCaption, MessageIcon::Critical, MessageButtons::Ok});
    return false;
}

// Returns true also when there was nothing to send. On false the user has already been shown a
// message, and for the three input checks the tab concerned has been selected. Those checks come
// before sendToEngine, so refused input does not replace the stored attributes.
bool TextForm::ApplyTextProps() {
    s_.g_lngModified = 1;
    const Values now = currentValues();
    const Values v = newValues();
    const bool dataField = isDataField();

    if (!dataField && v.plain.trimmed().isEmpty()) {
        c_.selectedTab = kTextTabText;
        services_.messages.show({kEnterTextMessage, kTextPropsCaption, MessageIcon::None, MessageButtons::Ok});
        return false;
    }
    if (dataField && v.string.trimmed().isEmpty()) {
        c_.selectedTab = kTextTabFormat;
        services_.messages.show({kEnterFormatMessage, kTextPropsCaption, MessageIcon::None, MessageButtons::Ok});
        return false;
    }
    // The engine takes texts as CP932: a text without that form would come back changed.
    const QString& sent = v.string;
    // The stored form is tested, so a text with character set 1 is judged after escaping. For a
    // data field the calculation and the query must convert as well.
    if (!toCp932Lossless(sent) || (dataField && (!toCp932Lossless(v.calc) || !toCp932Lossless(v.query)))) {
        c_.selectedTab = dataField ? kTextTabFormat : kTextTabText;
        services_.messages.show({kNotConvertible, kTextPropsCaption, MessageIcon::Exclamation, MessageButtons::Ok});
        return false;
    }

    // Stays true for a new object, whose string has to be sent in any case.
    bool textChanged = true;
    if (c_.m_blnObjectExists) {
        // The outer blanks of the stored string are ignored in the comparison. A text with
        // character set 1 before or after the edit counts as changed at each apply, so it is sent
        // again even if nothing else differs.
        textChanged = now.string.trimmed() != v.string || (!dataField && (v.charSet == 1 || now.charSet == 1));
        if (dataField)
            textChanged = textChanged || v.query != now.query || v.calc != now.calc || v.keywordFlag != now.keywordFlag;
        if (!textChanged && v.sameAttributes(now)) return true;
    }
    return sendToEngine(v, textChanged);
}

// Changes a text, changes a field, or creates a field in state 201. In the remaining states the
// engine is not called: the values just stay in the designer state and the result is true.
bool TextForm::sendToEngine(const Values& v, bool textChanged) {
    const bool dataField = isDataField();
    const QString previousName = s_.g_strFieldName;
    // Only a creation takes a new name; the old one is saved above because a refused creation puts
    // it back.
    if (!c_.m_blnObjectExists && services_.makeNewFieldName) s_.g_strFieldName = services_.makeNewFieldName(kNewTextFieldCode);

    s_.g_lngTextAttr = v.text;
    s_.g_lngFineOffsetX = v.fine;
    s_.g_lngOutlineAttr = v.outline;
    s_.g_lngEffectAttr.TextSlot = v.slot3d;
    s_.g_lngEffectAttr.TransformKind = v.transformKind;
    s_.g_lngEffectAttr.TransformDegree = v.transformAmount;
    s_.g_strObjectString = v.string;
    if (isTextState(s_.g_lngEditState)) s_.TextCharSet = v.charSet;
    if (dataField) {
        s_.g_strQuery = v.query;
        s_.g_strCalcExpression = v.calc;
        s_.g_strKeywordFlag = v.keywordFlag;
    }

    services_.panels.ShowDefaultProperties();
    // The dirty area starts afresh from the current selection, so the redraw after the engine call
    // does not include areas left from earlier work.
    ClearDirtyRect(s_);
    AddDirtyRect(s_, s_.g_lngSelX[0], s_.g_lngSelX[1], s_.g_lngSelX[2], s_.g_lngSelX[3]);

    EngineApi& engine = services_.engine;
    const std::int32_t state = s_.g_lngEditState;
    auto redraw = [this] {
        if (services_.redrawDirtyRect) services_.redrawDirtyRect();
    };
    // A change the engine refused leaves the object as it was: the attributes are read back from it.
    auto changeFailed = [this] {
        if (services_.rereadSelection) services_.rereadSelection();
        return failed();
    };

    if (state == 192 || state == 195) {
        if (textChanged) {
            // The byte length has to be in the state before GetTextInfo fills the record that goes
            // with the string. The call without a string in the other branch leaves the length
            // alone.
            s_.g_lngTextLength = LenAnsi(v.string);
            if (GetTextInfo(s_, s_.g_udtTextInfo) != AttributeResult::Ok) return failed();
            const std::int32_t result = engine.textChange2(s_.g_udtTextInfo, s_.g_udtEffectInfo, v.string);
            // Comes before the result is judged, so the area is redrawn after a refused change
            // too.
            redraw();
            // 1: the engine could not convert the text's stored form.
            if (result < 0 || result == 1) return changeFailed();
        } else {
            if (GetTextInfo(s_, s_.g_udtTextInfo) != AttributeResult::Ok) return failed();
            const std::int32_t result = engine.textChange(s_.g_udtTextInfo, s_.g_udtEffectInfo);
            redraw();
            if (result < 0) return changeFailed();
        }
    } else if ((state == 201 || state == 202 || state == 205) && c_.m_blnObjectExists) {
        // Also reached in state 201 once an apply has created the field: from then on the same
        // dialog changes that field.
        if (textChanged) {
            const QString info = DataFieldInfoString(s_);
            s_.g_lngTextLength = LenAnsi(info);
            if (GetDataInfo(s_, s_.g_udtDataInfo) != AttributeResult::Ok) return failed();
            const std::int32_t result = engine.dataChange2(s_.g_udtDataInfo, s_.g_udtEffectInfo, info);
            redraw();
            if (result < 0) return changeFailed();
        } else {
            if (GetDataInfo(s_, s_.g_udtDataInfo) != AttributeResult::Ok) return failed();
            const std::int32_t result = engine.dataChange(s_.g_udtDataInfo, s_.g_udtEffectInfo);
            redraw();
            if (result < 0) return changeFailed();
        }
    } else if (state == 201) {
        // The number is taken first, because the info string and the record are both built from
        // the state after it.
        s_.g_lngFieldNo = engine.nextFieldNo();
        const QString info = DataFieldInfoString(s_);
        s_.g_lngTextLength = LenAnsi(info);
        // Preset to failure, so that a record GetDataInfo could not fill leaves by the same path
        // as a refused dataPut. Creation succeeds on 0 alone, whereas the field changes above fail
        // on negative results.
        std::int32_t result = -1;
        if (GetDataInfo(s_, s_.g_udtDataInfo) == AttributeResult::Ok)
            result = engine.dataPut(s_.g_udtDataInfo, s_.g_udtEffectInfo, info);
        if (result != 0) {
            // Nothing was made: the dialog stays in creation mode and the name is not taken.
            s_.g_strFieldName = previousName;
            return failed();
        }
        if (services_.addFieldNameItem) services_.addFieldNameItem(s_.g_strFieldName.trimmed());
        services_.panels.RefreshFieldList();
        // Set only after success, so the next apply changes this field and does not create a
        // second one under another name.
        c_.m_blnObjectExists = true;
        redraw();
    }
    return true;
}

// The parameter window is renewed only after a successful apply; the result tells the caller
// whether the values were taken. update does the same without reporting back.
bool TextForm::ok() {
    if (!ApplyTextProps()) return false;
    services_.panels.g_subSetParamWindow();
    return true;
}

void TextForm::update() {
    if (ApplyTextProps()) services_.panels.g_subSetParamWindow();
}

void TextForm::help() { services_.help.showTopic(TextFormHelpTopic(c_.selectedTab)); }

}  // namespace rpt::designer
