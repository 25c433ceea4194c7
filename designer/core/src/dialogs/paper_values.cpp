/*
 * Turns the length texts of paper and label pages into twips and judges the results. The
 * conversion saturates instead of overflowing, so a far too large size still reaches the range
 * checks as a large number and is refused there. The checks return the message to show, or nullopt
 * for a pass, and stop at the first problem in the order paper size, print area, area plus margin,
 * labels.
 */
#include "designer/core/dialogs/paper_values.h"

#include <cmath>
#include <limits>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/units.h"

namespace rpt::designer {

namespace {


std::int32_t saturated(double value) {
    // NaN compares false with both limits and would reach the cast, whose result is then
    // undefined.
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

std::int32_t roundSaturated(double value) {
    if (auto rounded = roundHalfEven(value)) return *rounded;
    return saturated(value);
}

bool within(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

}  // namespace

// An inch text of 8.5 gives 12240 twips. A millimetre text is first rounded to hundredths, so
// 210.004 counts as 21000 before it becomes twips.
std::int32_t lengthTextToTwips(QStringView text, LengthUnit unit) {
    const double value = Val(text);
    if (unit == kUnitInch) return roundSaturated(value * 1440.0);
    const double hundredths = value * 100.0;
    if (!roundHalfEven(hundredths)) return saturated(hundredths);  // far beyond any check's bound either way
    return saturated(HundredthMmToTwips(*roundHalfEven(hundredths)));
}

QString printAreaText(QStringView paper, QStringView marginBefore, QStringView marginAfter) {
    return ShortestDecimal(Val(paper) - Val(marginBefore) - Val(marginAfter));
}

// A line break at either end becomes a blank in the loop, hence the second trim. The cut to the
// byte limit comes last, so that trimmed blanks use up none of it.
QString normalizedFormQuery(const QString& text) {
    QString query = TrimBlanks(text);
    for (QChar& c : query)
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return LeftAnsi(TrimBlanks(query), kMaxFormQueryBytes);
}

std::optional<QString> paperAreaProblem(const PaperWorkingValues& v, std::int32_t minTwips) {
    const QString paperSize = QStringLiteral("用紙サイズエラー");
    const QString printArea = QStringLiteral("印字領域サイズエラー");
    const QString areaAndMargin = QStringLiteral("印字領域サイズ、マージンエラー");
    if (!within(v.paperWidth, minTwips, kMaxLengthTwips)) return paperSize;
    if (!within(v.paperHeight, minTwips, kMaxLengthTwips)) return paperSize;
    if (!within(v.drawWidth, minTwips, kMaxLengthTwips)) return printArea;
    if (!within(v.drawHeight, minTwips, kMaxLengthTwips)) return printArea;
    // Sums in 64 bits: a huge negative margin must not wrap into a pass.
    if (std::int64_t{v.paperWidth} < std::int64_t{v.drawWidth} + v.drawMarginX) return areaAndMargin;
    // Equality passes: a height of 11906 holds an area of 11000 with a margin of 906, but not of
    // 907.
    if (std::int64_t{v.paperHeight} < std::int64_t{v.drawHeight} + v.drawMarginY) return areaAndMargin;
    return std::nullopt;
}

// With label printing off, leftover sizes and gaps are not looked at. A gap may be 0, a size must
// be at least 1.
std::optional<QString> labelValuesProblem(const PaperWorkingValues& v) {
    if (v.labelPrint == 0) return std::nullopt;
    for (std::int32_t size : v.labelSize)
        if (!within(size, 1, kMaxLengthTwips)) return QStringLiteral("ラベルサイズエラー");
    for (std::int32_t gap : v.labelGap)
        if (!within(gap, 0, kMaxLengthTwips)) return QStringLiteral("ラベル間隔エラー");
    return std::nullopt;
}

std::optional<QString> paperValuesProblem(const PaperWorkingValues& v) {
    if (auto problem = paperAreaProblem(v, kMinPaperTwips)) return problem;
    return labelValuesProblem(v);
}

}  // namespace rpt::designer
