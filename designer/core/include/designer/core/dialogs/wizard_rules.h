// The form-creation wizard's paper, margin and label rules without its widgets: what a standard or
// user paper size fills into the margin page, the user-size list, the checks that read the margin
// and label pages into the wizard's record, and the option choices of an applied label sheet.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

#include "designer/core/common/ports.h"
#include "designer/core/dialogs/label_sheets.h"
#include "designer/core/dialogs/paper_values.h"

namespace rpt::designer {

struct SettingsValues;

// Title of the wizard and of its messages.
inline const QString kWizardTitle = QStringLiteral("フォーム設定ウィザード");

// The wizard's paper and print area are at least one inch.
inline constexpr std::int32_t kWizardMinPaperTwips = 1440;

// The paper size option that stands for both user-size codes (11 millimetres, 12 inches).
inline constexpr std::int32_t kWizardUserSizeOption = 11;
inline constexpr std::int32_t kWizardFirstPaperOption = 3;

// The record the finish applies: the paper, margin and label values in twips, in the field order of
// a label sheet. The wizard opens with every field 0 (see emptyWizardFormValues).
using WizardFormValues = PaperWorkingValues;
WizardFormValues emptyWizardFormValues();

// The margin page's boxes in the display unit. The print area is never typed: it is always the
// paper less both margins of its axis.
struct WizardPaperTexts {
    QString paperWidth, paperHeight;
    std::array<QString, 4> margins;  // left, top, right, bottom
    QString printAreaWidth() const;
    QString printAreaHeight() const;
    bool operator==(const WizardPaperTexts&) const = default;
};

// A paper option's filling of the margin page.
struct WizardPaperFill {
    LengthUnit unit = kUnitMm;
    std::int32_t orientation = 1;  // the orientation option to select; standard sizes keep the user's
    WizardPaperTexts texts;
    bool operator==(const WizardPaperFill&) const = default;
};

// A standard size (codes 3 to 10): millimetre papers in whole millimetres, the two inch papers in
// inches through "#0.0#". Landscape unless `portraitSelected` (so also before any orientation is
// chosen); margins from the default print areas of the settings. nullopt for another code.
std::optional<WizardPaperFill> standardPaperFill(std::int32_t code, bool portraitSelected, const SettingsValues& settings);

// A user paper size (NFreeSize n): its own unit and orientation, its hundredths divided by 100
// through "##0.0#"; the right and bottom margins are taken on the stored hundredths.
WizardPaperFill userPaperFill(const std::array<std::int32_t, 8>& size);

// The user-size list: one entry per defined size (at most 30), e.g. "ﾐﾘ 縦 X:210.0 Y:297.0 ".
QString userSizeListEntry(const std::array<std::int32_t, 8>& size);
QStringList userSizeListEntries(const SettingsValues& settings);

// The selections and boxes of the paper and margin pages.
struct WizardPaperPage {
    std::int32_t paperOption = 0;  // selected OptPaperSize index 3..11, 0 none
    std::int32_t userSizeIndex = -1;
    std::int32_t orientation = 0;  // 1 portrait, 2 landscape, 0 none
    LengthUnit unit = kUnitMm;
    WizardPaperTexts texts;
};

// Reads the pages into the paper fields of `values` (stored even when a check fails; a field whose
// option is unselected keeps its value), then checks them: paper and print area 1440 to 56736 twips
// and the print area with its left or top margin within the paper. On a failure its message is shown
// with the wizard's title and the result is false.
bool CheckPaperValues(const WizardPaperPage& page, WizardFormValues& values, MessagesPort& messages);

// The label page as read by its check.
struct WizardLabelPage {
    bool labelPrint = false;
    std::array<std::int32_t, 2> counts{1, 1};  // across, down
    std::array<QString, 2> size, gap;          // width and height; horizontal and vertical
    LengthUnit unit = kUnitMm;
};

// Reads the label page into the label fields of `values`; while label printing is on, label sizes
// must be 1 to 56736 twips and gaps 0 to 56736, else the message is shown and the result is false.
bool CheckLabelValues(const WizardLabelPage& page, WizardFormValues& values, MessagesPort& messages);

// The options an applied sheet selects: the user-size option for codes 11 and 12, else the code's
// own; its orientation and unit. The user-size list's choice is left as it is.
struct WizardSheetOptions {
    std::int32_t paperOption = 0, orientation = 1;
    LengthUnit unit = kUnitMm;
    bool operator==(const WizardSheetOptions&) const = default;
};
WizardSheetOptions sheetOptions(const LabelSheetValues& sheet);

// The margin page's boxes of an applied sheet, as labelSheetTexts shows them in the sheet's unit, so
// that the recomputed print area is the sheet's.
WizardPaperTexts sheetPaperTexts(const LabelSheetValues& sheet);

}  // namespace rpt::designer
