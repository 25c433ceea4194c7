/*
 * Holds the wizard's rules for paper and labels apart from its page handling. One group fills the
 * page texts from a standard paper, a user size or a label sheet; the other reads those texts back
 * into twips, stores them in WizardFormValues and reports the first problem found. Texts carry the
 * near and far margins, while the stored values keep the near margins and the print area, so each
 * direction derives what the other leaves out.
 */
#include "designer/core/dialogs/wizard_rules.h"

#include <algorithm>

#include "designer/core/common/numbers.h"
#include "designer/core/common/units.h"
#include "designer/core/document/paper_geometry.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_settings.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kLastStandardCode = 10;
constexpr std::int32_t kFirstInchCode = 9;

// 21000 hundredths become 210.0 and 21025 become 210.25.
QString hundredthsText(std::int64_t hundredths) { return Format(static_cast<double>(hundredths) / 100.0, u"##0.0#"); }

// True means that there was no problem and the page may be left; otherwise the message has been
// shown.
bool showProblem(const std::optional<QString>& problem, MessagesPort& messages) {
    if (!problem) return true;
    messages.show({*problem, kWizardTitle, MessageIcon::Exclamation, MessageButtons::Ok});
    return false;
}

}  // namespace

WizardFormValues emptyWizardFormValues() {
    WizardFormValues v;
    v.paperSize = v.userSizeIndex = v.paperOrient = v.unit = 0;
    v.labelNo = {0, 0};
    v.labelPrint = 0;
    return v;
}

QString WizardPaperTexts::printAreaWidth() const { return printAreaText(paperWidth, margins[0], margins[2]); }
QString WizardPaperTexts::printAreaHeight() const { return printAreaText(paperHeight, margins[1], margins[3]); }

// The code less one is the row in the paper table and in the margin settings. Landscape swaps
// width and height and reads the second column of the settings, which keep separate margins and
// areas for each orientation.
std::optional<WizardPaperFill> standardPaperFill(std::int32_t code, bool portraitSelected, const SettingsValues& settings) {
    if (code < kWizardFirstPaperOption || code > kLastStandardCode) return std::nullopt;
    const auto row = static_cast<std::size_t>(code - 1);
    const std::size_t o = portraitSelected ? 0 : 1;
    const PaperDimensions paper = PaperSizeTable()[row];
    const std::int64_t width = portraitSelected ? paper.width : paper.height;
    const std::int64_t height = portraitSelected ? paper.height : paper.width;
    const std::int64_t left = settings.PrintAreaMargin[row][0][o], top = settings.PrintAreaMargin[row][1][o];
    // The far margin is what the area and the near margin leave: a width of 11906 with an area of
    // 11000 and 400 on the left gives 506 on the right. The 64-bit type keeps odd settings from
    // overflowing.
    const std::int64_t right = width - settings.PrintAreaSize[row][0][o] - left;
    const std::int64_t bottom = height - settings.PrintAreaSize[row][1][o] - top;

    WizardPaperFill fill;
    // Codes 9 and 10 are shown in inches, the lower ones in millimetres.
    fill.unit = code >= kFirstInchCode ? kUnitInch : kUnitMm;
    fill.orientation = portraitSelected ? 1 : 2;
    const auto text = [&fill](std::int64_t twips) {
        const std::int32_t length = clampToInt32(twips);
        if (fill.unit == kUnitInch) return Format(TwipsToInch(length), u"#0.0#");
        return QString::number(TwipsToMm(length));
    };
    fill.texts = {text(width), text(height), {text(left), text(top), text(right), text(bottom)}};
    return fill;
}

// A user size is stored in hundredths of its own unit, not in twips. Unit 1 is millimetres and
// other values are inches; orientation 1 is portrait and other values are landscape. With a width
// of 21000, a left margin of 500 and an area of 20000, the right margin reads 5.0.
WizardPaperFill userPaperFill(const std::array<std::int32_t, 8>& size) {
    WizardPaperFill fill;
    fill.unit = size[kUserUnit] == 1 ? kUnitMm : kUnitInch;
    fill.orientation = size[kUserOrientation] == 1 ? 1 : 2;
    const std::int64_t width = size[kUserPaperWidth], height = size[kUserPaperHeight];
    const std::int64_t left = size[kUserMarginX], top = size[kUserMarginY];
    fill.texts = {hundredthsText(width), hundredthsText(height),
                  {hundredthsText(left), hundredthsText(top), hundredthsText(width - left - size[kUserDrawWidth]),
                   hundredthsText(height - top - size[kUserDrawHeight])}};
    return fill;
}

// A portrait size of 21000 by 29700 in millimetres ends in "X:210.0 Y:297.0 ", with the trailing
// blank included.
QString userSizeListEntry(const std::array<std::int32_t, 8>& size) {
    QString entry = size[kUserUnit] == 1 ? QStringLiteral("ﾐﾘ ") : QStringLiteral("ｲﾝﾁ ");
    entry += size[kUserOrientation] == 1 ? QStringLiteral("縦 ") : QStringLiteral("横 ");
    entry += QStringLiteral("X:") + hundredthsText(size[kUserPaperWidth]) + QLatin1Char(' ');
    entry += QStringLiteral("Y:") + hundredthsText(size[kUserPaperHeight]) + QLatin1Char(' ');
    return entry;
}

// Entries keep the order of NFreeSize, as the wizard uses the list index to find the size again.
// The count is capped at kMaxUserPaperSizes, and a count of 0 or less gives an empty list.
QStringList userSizeListEntries(const SettingsValues& settings) {
    QStringList entries;
    const std::int32_t count = std::min(settings.NFreeSizeCount, kMaxUserPaperSizes);
    for (std::int32_t n = 0; n < count; ++n) entries << userSizeListEntry(settings.NFreeSize[static_cast<std::size_t>(n)]);
    return entries;
}

// Values are written before they are checked, so a refused page leaves its numbers in place until
// the next attempt overwrites them. An option or orientation out of range leaves the earlier value
// standing.
bool CheckPaperValues(const WizardPaperPage& page, WizardFormValues& values, MessagesPort& messages) {
    if (page.paperOption >= kWizardFirstPaperOption && page.paperOption <= kWizardUserSizeOption) {
        values.paperSize = page.paperOption;
        if (page.paperOption == kWizardUserSizeOption) {
            // The page has one option for user sizes but the form has two paper codes, and the
            // unit picks between them.
            values.paperSize = page.unit == kUnitMm ? kFirstUserPaperCode : kLastUserPaperCode;
            values.userSizeIndex = page.userSizeIndex;
        }
    }
    if (page.orientation == 1 || page.orientation == 2) values.paperOrient = page.orientation;
    values.unit = page.unit;
    values.paperWidth = lengthTextToTwips(page.texts.paperWidth, page.unit);
    values.paperHeight = lengthTextToTwips(page.texts.paperHeight, page.unit);
    // The area is computed from the texts before conversion: 210 with margins of 10 and 15 is
    // converted as 185.
    values.drawWidth = lengthTextToTwips(page.texts.printAreaWidth(), page.unit);
    values.drawHeight = lengthTextToTwips(page.texts.printAreaHeight(), page.unit);
    values.drawMarginX = lengthTextToTwips(page.texts.margins[0], page.unit);
    values.drawMarginY = lengthTextToTwips(page.texts.margins[1], page.unit);
    return showProblem(paperAreaProblem(values, kWizardMinPaperTwips), messages);
}

bool CheckLabelValues(const WizardLabelPage& page, WizardFormValues& values, MessagesPort& messages) {
    for (std::size_t i = 0; i < 2; ++i) {
        values.labelSize[i] = lengthTextToTwips(page.size[i], page.unit);
        values.labelGap[i] = lengthTextToTwips(page.gap[i], page.unit);
    }
    values.labelNo = page.counts;
    // A set flag is stored as -1; labelValuesProblem skips sizes and gaps when it is 0.
    values.labelPrint = page.labelPrint ? -1 : 0;
    return showProblem(labelValuesProblem(values), messages);
}

// The reverse of the choice in CheckPaperValues: both user paper codes lead back to the one user
// size option. A unit other than inches counts as millimetres.
WizardSheetOptions sheetOptions(const LabelSheetValues& sheet) {
    WizardSheetOptions options;
    const bool user = sheet.paperSize == kFirstUserPaperCode || sheet.paperSize == kLastUserPaperCode;
    options.paperOption = user ? kWizardUserSizeOption : sheet.paperSize;
    options.orientation = sheet.paperOrient;
    options.unit = sheet.unit == kUnitInch ? kUnitInch : kUnitMm;
    return options;
}

WizardPaperTexts sheetPaperTexts(const LabelSheetValues& sheet) {
    const LabelSheetTexts texts = labelSheetTexts(sheet);
    return {texts.paperWidth, texts.paperHeight, texts.margins};
}

}  // namespace rpt::designer
