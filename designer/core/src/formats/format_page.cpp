/*
 * Keeps the control values of a format page and its format text in step. A change to a control
 * updates values_ and goes through rebuild to a new text; a key typed in the text box is first
 * applied to a predicted text, checked, and then read back into values_. m_blnBuildFormat is
 * lowered while a text is being read into the controls, so that rebuild leaves the text alone
 * meanwhile. In the grid dialog setFormatText also hands the trimmed text to storeColumnFormat.
 */
#include "designer/core/formats/format_page.h"

#include <algorithm>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/key_filters.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/formats/edit_format_check.h"

namespace rpt::designer {
namespace {

// Typed lengths of the count boxes, in characters.
std::int32_t countKeyLimit(CountBox box) {
    switch (box) {
        case CountBox::kIntegerDigits: return 2;
        case CountBox::kDecimals: return 1;
        case CountBox::kTextColumns: return 4;
    }
    return 0;
}

QString withoutSelection(const QString& text, TextSelection s) {
    return text.left(s.start) + text.mid(s.start + s.length);
}

}  // namespace

FormatPage::FormatPage(FormatVariant variant, BeepPort& beep, ClipboardPort* clipboard)
    : variant_(variant), beep_(beep), clipboard_(clipboard) {
    if (variant_ == FormatVariant::kGridDialog) values_.decimals.clear();
}

const QString& FormatPage::countText(CountBox box) const {
    switch (box) {
        case CountBox::kIntegerDigits: return values_.integerDigits;
        case CountBox::kDecimals: return values_.decimals;
        case CountBox::kTextColumns: break;
    }
    return values_.textColumns;
}

// The cast only removes the const added here by as_const; the page itself is not const, so writing
// through the result is allowed.
QString& FormatPage::countRef(CountBox box) { return const_cast<QString&>(std::as_const(*this).countText(box)); }

int FormatPage::shownKind() const {
    // Uses the same fallback as MakeFormatString, so the kind shown matches the text that is
    // built.
    return values_.kind == kFormatText || values_.kind == kFormatNumber ? values_.kind : kFormatDateTime;
}

void FormatPage::rebuild() {
    if (m_blnBuildFormat) setFormatText(MakeFormatString(values_, variant_));
}

void FormatPage::setFormatText(const QString& text) {
    // formatText_ keeps its outer blanks; only the stored copy is trimmed.
    formatText_ = text;
    if (variant_ == FormatVariant::kGridDialog && storeColumnFormat) storeColumnFormat(TrimBlanks(formatText_));
}

void FormatPage::chooseKind(int kind) {
    values_.kind = kind;
    rebuild();
}

void FormatPage::setBlankFill(bool on) {
    values_.blankFill = on;
    rebuild();
}

void FormatPage::setComma(bool on) {
    values_.comma = on;
    rebuild();
}

void FormatPage::setZeroHide(bool on) {
    values_.zeroHide = on;
    rebuild();
}

void FormatPage::setLeadingZeros(bool on) {
    values_.leadingZeros = on;
    // With leading zeros on, buildNumber puts '0' in every digit place and ignores zeroHide, so
    // that choice is disabled but its value kept.
    values_.zeroHideEnabled = !on;
    rebuild();
}

void FormatPage::setDatePart(bool on) {
    values_.datePart = on;
    rebuild();
    values_.dateChoicesEnabled = on;
}

void FormatPage::setTimePart(bool on) {
    values_.timePart = on;
    rebuild();
    values_.timeChoicesEnabled = on;
}

void FormatPage::chooseDate(int index) {
    values_.dateChoice = index;
    rebuild();
}

void FormatPage::chooseTime(int index) {
    values_.timeChoice = index;
    rebuild();
}

void FormatPage::setCountText(CountBox box, const QString& text) {
    countRef(box) = text;
    rebuild();
}

std::int32_t FormatPage::spinLimit(CountBox box) const {
    switch (box) {
        case CountBox::kIntegerDigits: return 20;
        case CountBox::kDecimals: return kMaxDecimals;
        case CountBox::kTextColumns: break;
    }
    return variant_ == FormatVariant::kGridDialog ? kMaxGridTextColumns : kMaxTextColumns;
}

void FormatPage::spin(CountBox box, SpinArrow arrow) {
    const std::int32_t lowest = box == CountBox::kDecimals ? 0 : 1;
    // A count beyond 32 bits reads as 1.
    const std::int64_t count = roundHalfEven(Val(countRef(box))).value_or(1);
    // The limits apply only in the direction of the step: integer digits "30" go to 20 on up and
    // to 29 on down. Sixty-four bits leave room for the step at the ends of the 32-bit range.
    const std::int64_t stepped = arrow == SpinArrow::kUp ? std::min<std::int64_t>(count + 1, spinLimit(box))
                                                         : std::max<std::int64_t>(count - 1, lowest);
    setCountText(box, QString::number(stepped));
}

bool FormatPage::countKeyPress(CountBox box, std::int16_t key) const {
    return IsNumericKey(countText(box), key, countKeyLimit(box));
}

void FormatPage::readBack(const QString& text) {
    m_blnBuildFormat = false;
    SetFormatControls(values_, text, variant_);
    m_blnBuildFormat = true;
}

// True accepts the key; unless it is a copy, or a backspace with nothing to delete, formatText_
// and values_ already hold its result by then. A refused key changes neither.
bool FormatPage::formatKeyPress(char16_t key, TextSelection selection) {
    const qsizetype size = formatText_.size();
    // Start is clamped before length because the length limit depends on it: start 9 in a
    // three-character text becomes 3 with length 0.
    selection.start = std::clamp<qsizetype>(selection.start, 0, size);
    selection.length = std::clamp<qsizetype>(selection.length, 0, size - selection.start);
    if (key == kKeyCopy) return true;
    QString predicted;
    switch (key) {
        case kKeyBackspace:
            if (selection.length > 0) {
                predicted = withoutSelection(formatText_, selection);
            } else if (selection.start > 0) {
                predicted = withoutSelection(formatText_, {selection.start - 1, 1});
            } else {
                return true;  // nothing to delete
            }
            break;
        case kKeyPaste: {
            // Without a clipboard, or without text on it, the paste inserts nothing and so just
            // removes the selection.
            const QString pasted = clipboard_ ? clipboard_->text().value_or(QString()) : QString();
            predicted = formatText_.left(selection.start) + pasted + formatText_.mid(selection.start + selection.length);
            break;
        }
        case kKeyCut:
            predicted = withoutSelection(formatText_, selection);
            break;
        default:
            predicted = formatText_.left(selection.start) + QChar(key) + formatText_.mid(selection.start + selection.length);
            break;
    }
    if (BreaksInfoString(predicted) || !CheckEditFormat(predicted)) {
        beep_.beep();
        return false;
    }
    readBack(predicted);
    setFormatText(predicted);
    return true;
}

void FormatPage::formatKeyDown(int keyCode, TextSelection selection) {
    if (variant_ != FormatVariant::kGridDialog || keyCode != kKeyCodeDelete) return;
    const qsizetype size = formatText_.size();
    selection.start = std::clamp<qsizetype>(selection.start, 0, size);
    selection.length = std::clamp<qsizetype>(selection.length, 0, size - selection.start);
    if (selection.length == 0) {
        if (selection.start >= size) return;
        selection.length = 1;
    }
    const QString left = withoutSelection(formatText_, selection);
    readBack(left);
    setFormatText(left);
}

void FormatPage::formatTextChanged(const QString& text) { setFormatText(text); }

void FormatPage::formatKeyUp() {
    if (variant_ == FormatVariant::kGridDialog && storeColumnFormat) storeColumnFormat(TrimBlanks(formatText_));
}

// A blank format in the text dialog bypasses SetFormatControls, which would choose the date/time
// kind; the other values then keep what they held.
void FormatPage::showFormat(const QString& format) {
    m_blnBuildFormat = false;
    // The text is set directly, not built from the values, so a format the controls cannot express
    // stays as given.
    setFormatText(format);
    // The text dialog opens a field without a format on the text kind, its box left empty.
    if (variant_ == FormatVariant::kTextDialog && TrimBlanks(format).isEmpty())
        values_.kind = kFormatText;
    else
        SetFormatControls(values_, format, variant_);
    m_blnBuildFormat = true;
}

}  // namespace rpt::designer
