// The form information dialog's working values: the page's paper, print area, margins and label
// layout in twips, read from the dialog's texts in millimetres or inches and checked before they are
// stored or kept as a label sheet.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>
#include <QStringView>

namespace rpt::designer {

// The length units of the dialog (the setting AreaScale and a label sheet's unit field).
enum LengthUnit : std::int32_t { kUnitMm = 0, kUnitInch = 1 };

// Lengths in twips. The field order is also the order of a label sheet's values.
struct PaperWorkingValues {
    std::int32_t paperSize = 5;       // 3..12, the codes of the setting PaperSize
    std::int32_t userSizeIndex = -1;  // position in the user paper sizes, -1 for none
    std::int32_t paperOrient = 1;     // 1 portrait, 2 landscape
    std::int32_t unit = kUnitMm;
    std::int32_t paperWidth = 0, paperHeight = 0;
    std::int32_t drawWidth = 0, drawHeight = 0;
    std::int32_t drawMarginX = 0, drawMarginY = 0;
    std::array<std::int32_t, 2> labelSize{};  // across, down
    std::array<std::int32_t, 2> labelGap{};
    std::array<std::int32_t, 2> labelNo{1, 1};
    std::int32_t labelPrint = -1;  // -1 on, 0 off
    bool operator==(const PaperWorkingValues&) const = default;
};

// The bounds of the length checks: the form information dialog's smallest paper and print area
// (12 mm), and the largest length anywhere (39.4 inches).
inline constexpr std::int32_t kMinPaperTwips = 680;
inline constexpr std::int32_t kMaxLengthTwips = 56736;

// A length text in twips: its leading number in millimetres through hundredths of a millimetre
// (halves to even) and HundredthMmToTwips, or in inches times 1440 (halves to even). A number beyond
// 32 bits saturates, so that the range checks refuse it.
std::int32_t lengthTextToTwips(QStringView text, LengthUnit unit);

// A print-area text: the paper length less both margins of the axis, as the shortest decimal.
QString printAreaText(QStringView paper, QStringView marginBefore, QStringView marginAfter);

// The warning of the first check the values fail, in the dialog's order; nullopt when all pass.
// Paper and print area 680..56736 twips, the print area and left or top margin within the paper,
// and, while label printing is on, label sizes 1..56736 and gaps 0..56736.
std::optional<QString> paperValuesProblem(const PaperWorkingValues& values);
// The paper and print-area checks alone, with paper and print area from `minTwips` to 56736.
std::optional<QString> paperAreaProblem(const PaperWorkingValues& values, std::int32_t minTwips);
// The label checks alone; nullopt while label printing is off.
std::optional<QString> labelValuesProblem(const PaperWorkingValues& values);

// The longest form query the engine keeps, in CP932 bytes.
inline constexpr std::int32_t kMaxFormQueryBytes = 1024;
// The form query as OK stores it: one line (TAB, CR and LF each become a blank), blanks trimmed at
// both ends, cut at a character boundary within 1024 CP932 bytes.
QString normalizedFormQuery(const QString& text);

}  // namespace rpt::designer
