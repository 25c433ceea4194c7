/*
 * Translates both ways between a format string and the FormatValues behind the format controls.
 * MakeFormatString builds the string for the chosen kind; SetFormatControls reads one back, taking
 * the kind from its first character. The two code tables serve both directions, so an index chosen
 * in a list and an index found in a string mean the same entry. FormatVariant decides the column
 * limit, the trimming of blanks and the way the date and time lists are enabled.
 */
#include "designer/core/formats/edit_formats.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/numbers.h"

namespace rpt::designer {
namespace {

struct CodeAndCaption {
    const char16_t* code;
    const char16_t* caption;
};

constexpr std::array<CodeAndCaption, kDateCodeCount> kDateCodes{{
    {u"YYYY/MM/DD", u"2005/08/31"},
    {u"MM/DD", u"08/31"},
    {u"YYYY年MM月DD日", u"2005年08月31日"},
    {u"MM月DD日", u"08月31日"},
    {u"GE年MM月DD日", u"H17年08月31日"},
    {u"GGE年MM月DD日", u"平17年08月31日"},
    {u"GGGE年MM月DD日", u"平成17年08月31日"},
}};

constexpr std::array<CodeAndCaption, kTimeCodeCount> kTimeCodes{{
    {u"HH:NN:SS", u"08:02:05"},
    {u"HH:NN", u"08:52"},
    {u"HH時NN分SS秒", u"08時52分05秒"},
    {u"HH時NN分", u"08時52分"},
}};

template <std::size_t N>
QString pick(const std::array<CodeAndCaption, N>& table, int index, bool caption) {
    // An index outside the table yields an empty string, which buildDateTime treats as a missing
    // part.
    if (index < 0 || index >= static_cast<int>(N)) return {};
    return QString::fromUtf16(caption ? table[static_cast<std::size_t>(index)].caption
                                      : table[static_cast<std::size_t>(index)].code);
}

// With five integer digits, two decimals and the comma on, the result is "##,##0.00"; leadingZeros
// makes it "00,000.00", and zeroHide without leadingZeros makes it "##,###.##".
QString buildNumber(const FormatValues& v) {
    const std::int32_t digits = ReadFormatCount(v.integerDigits, 1, kMaxIntegerDigits);
    const std::int32_t decimals = ReadFormatCount(v.decimals, 0, kMaxDecimals);
    const QChar optional = v.zeroHide ? u'#' : u'0';
    const QChar units = v.leadingZeros ? QChar(u'0') : optional;
    const QChar fill = v.leadingZeros ? u'0' : u'#';
    // Built from the units digit leftwards, so the groups of three count from the right.
    QString integer(units);
    for (std::int32_t i = 2; i <= digits; ++i) {
        // The fourth digit from the right has i = 4 and the seventh i = 7; each gets its comma
        // first.
        if (v.comma && i % 3 == 1) integer.append(u',');
        integer.append(fill);
    }
    std::reverse(integer.begin(), integer.end());
    if (decimals > 0) integer += u'.' + QString(decimals, v.leadingZeros ? QChar(u'0') : optional);
    return integer;
}

QString buildDateTime(const FormatValues& v) {
    const QString date = v.datePart ? DateFormatCode(v.dateChoice) : QString();
    const QString time = v.timePart ? TimeFormatCode(v.timeChoice) : QString();
    if (!date.isEmpty() && !time.isEmpty()) return date + u' ' + time;
    return date.isEmpty() ? time : date;
}

// A surrogate pair counts once because its low half is skipped.
qsizetype characterCount(QStringView s) {
    qsizetype n = 0;
    for (const QChar c : s)
        if (!c.isLowSurrogate()) ++n;
    return n;
}

void readNumber(FormatValues& v, QStringView s) {
    const qsizetype point = s.indexOf(u'.');
    const QStringView integer = point < 0 ? s : s.left(point);
    const qsizetype digits = integer.count(u'#') + integer.count(u'0');
    const bool anyHash = s.contains(u'#');
    v.kind = kFormatNumber;
    v.integerDigits = QString::number(digits);
    // Leading zeros are inferred from the absence of '#': "000" sets them, while "##0" does not
    // and, because of its '0', also leaves zeroHide off.
    v.leadingZeros = !anyHash;
    v.zeroHideEnabled = anyHash;
    v.comma = s.contains(u',');
    v.zeroHide = !s.contains(u'0');
    // Only what follows the point counts as decimals; without a point the box is cleared rather
    // than set to "0".
    v.decimals = point < 0 ? QString() : QString::number(characterCount(s.mid(point + 1)));
}

template <std::size_t N>
int firstMatch(const std::array<CodeAndCaption, N>& table, const QString& upper, bool atStart) {
    for (std::size_t i = 0; i < N; ++i) {
        const QString code = QString::fromUtf16(table[i].code);
        if (atStart ? upper.startsWith(code) : upper.endsWith(code)) return static_cast<int>(i);
    }
    return kNoChoice;
}

void readDateTime(FormatValues& v, QStringView s, FormatVariant variant) {
    v.kind = kFormatDateTime;
    v.dateChoice = kNoChoice;
    v.timeChoice = kNoChoice;
    const QString upper = s.toString().toUpper();
    v.datePart = upper.contains(u'Y') || upper.contains(u'M') || upper.contains(u'D') || upper.contains(u'G');
    // The date is matched at the front and the time at the end, as buildDateTime joins them:
    // "YYYY/MM/DD HH:NN" gives date index 0 and time index 1. Matched at the end, "YYYY/MM/DD"
    // would also fit "MM/DD".
    if (v.datePart) v.dateChoice = firstMatch(kDateCodes, upper, true);
    v.timePart = upper.contains(u'H') || upper.contains(u'N') || upper.contains(u'S');
    if (v.timePart) v.timeChoice = firstMatch(kTimeCodes, upper, false);
    if (variant == FormatVariant::kGridDialog) {
        v.dateChoicesEnabled = v.dateChoice != kNoChoice;
        v.timeChoicesEnabled = v.timeChoice != kNoChoice;
    }
}

}  // namespace

QString DateFormatCode(int index) { return pick(kDateCodes, index, false); }
QString TimeFormatCode(int index) { return pick(kTimeCodes, index, false); }
QString DateFormatCaption(int index) { return pick(kDateCodes, index, true); }
QString TimeFormatCaption(int index) { return pick(kTimeCodes, index, true); }

QString FormatKindCaption(int kind) {
    switch (kind) {
        case kFormatText: return QStringLiteral("文字型");
        case kFormatNumber: return QStringLiteral("数値型");
        case kFormatDateTime: return QStringLiteral("日付型");
        default: return {};
    }
}

std::int32_t ReadFormatCount(QStringView box, std::int32_t lowest, std::int32_t highest) {
    // Clamping before rounding keeps a huge typed number within the range of the 32-bit result.
    const double clamped = std::clamp(Val(box), static_cast<double>(lowest), static_cast<double>(highest));
    return roundHalfEvenOr(clamped, lowest);
}

// For text, zero columns give an empty string. Kinds other than text and number build a date and
// time.
QString MakeFormatString(const FormatValues& values, FormatVariant variant) {
    switch (values.kind) {
        case kFormatText: {
            const std::int32_t most = variant == FormatVariant::kGridDialog ? kMaxGridTextColumns : kMaxTextColumns;
            return QString(ReadFormatCount(values.textColumns, 0, most), values.blankFill ? u'@' : u'&');
        }
        case kFormatNumber: return buildNumber(values);
        default: return buildDateTime(values);
    }
}

void SetFormatControls(FormatValues& values, QStringView format, FormatVariant variant) {
    // The grid dialog reads its box without the blanks at both ends.
    const QString text = variant == FormatVariant::kGridDialog ? TrimBlanks(format.toString()) : format.toString();
    // The view points into text, so that string must live until the readers are done.
    const QStringView s = text;
    const QChar first = s.isEmpty() ? QChar() : s.front();
    if (first == u'&' || first == u'@') {
        values.kind = kFormatText;
        values.blankFill = first == u'@';
        values.textColumns = QString::number(characterCount(s));
    } else if (first == u'0' || first == u'#') {
        readNumber(values, s);
    } else {
        // An empty format ends up here too, giving the date/time kind with neither part set.
        readDateTime(values, s, variant);
    }
    // The text dialog's choices follow their check boxes, whatever the kind.
    if (variant == FormatVariant::kTextDialog) {
        values.dateChoicesEnabled = values.datePart;
        values.timeChoicesEnabled = values.timePart;
    }
}

}  // namespace rpt::designer
