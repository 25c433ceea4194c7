// Edit formats of data fields and grid columns: the values of the format page (kind, counts, switches,
// date and time choices) and the two conversions between them and the format string. The text dialog
// and the grid dialog read strings slightly apart (FormatVariant); both build the same strings.
#pragma once

#include <cstdint>

#include <QString>
#include <QStringView>

namespace rpt::designer {

enum class FormatVariant { kTextDialog, kGridDialog };

// FormatKind: 0 text, 1 number, 2 date and time; kNoKind (nothing chosen) builds as date and time.
inline constexpr int kFormatText = 0;
inline constexpr int kFormatNumber = 1;
inline constexpr int kFormatDateTime = 2;
inline constexpr int kNoKind = -1;
inline constexpr int kNoChoice = -1;

inline constexpr int kDateCodeCount = 7;
inline constexpr int kTimeCodeCount = 4;
// The codes by choice index, and the sample that captions each choice.
QString DateFormatCode(int index);
QString TimeFormatCode(int index);
QString DateFormatCaption(int index);
QString TimeFormatCaption(int index);
// The captions of the three kinds, by kind.
QString FormatKindCaption(int kind);

// The largest counts that a built string takes; larger counts build these. The text column count of
// a grid column stops at the length its format box holds.
inline constexpr std::int32_t kMaxTextColumns = 9999;
inline constexpr std::int32_t kMaxGridTextColumns = 256;
inline constexpr std::int32_t kMaxIntegerDigits = 99;
inline constexpr std::int32_t kMaxDecimals = 9;

// The state of the format page. Count boxes hold text, as the user typed it; switches are 0 or 1.
struct FormatValues {
    int kind = kFormatText;
    QString textColumns;
    bool blankFill = false;
    QString integerDigits = QStringLiteral("2");
    QString decimals = QStringLiteral("2");  // the grid dialog opens with it empty
    bool comma = false;
    bool leadingZeros = false;
    bool zeroHide = false;
    bool zeroHideEnabled = true;
    bool datePart = false;
    int dateChoice = kNoChoice;
    bool dateChoicesEnabled = false;
    bool timePart = false;
    int timeChoice = kNoChoice;
    bool timeChoicesEnabled = false;

    bool operator==(const FormatValues&) const = default;
};

// A count box's number: its leading number rounded half to even, limited to [lowest, highest] (a
// number beyond 32 bits takes the nearer limit).
std::int32_t ReadFormatCount(QStringView box, std::int32_t lowest, std::int32_t highest);

// The string that the values describe; empty for text of no columns, or date and time without a part.
QString MakeFormatString(const FormatValues& values, FormatVariant variant);

// Reads a format string into the values: its first character chooses the kind, each kind's values
// are read from the characters, and the other kinds' values stay as they were.
void SetFormatControls(FormatValues& values, QStringView format, FormatVariant variant);

}  // namespace rpt::designer
