/*
 * Holds the state behind the paper and label settings dialog: it turns stored twips into texts,
 * reacts to clicks and edits, and turns the texts back into twips on OK. The controls work on the
 * texts in c_, and checkPaperValues gathers them into values_. From there ok copies them to the
 * designer settings, or registerLabelSheet to a sheet. open must run before the dialog is shown,
 * since it loads the sheets and texts and resets the change state. That state decides whether ok
 * stores anything, whether cancel asks first and whether ShowPaperInfo redraws the view
 * afterwards.
 */
#include "designer/core/dialogs/form_info_dialog.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/common/units.h"
#include "designer/core/dialogs/file_info_dialog.h"
#include "designer/core/dialogs/label_sample.h"
#include "designer/core/dialogs/wizard_rules.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::uint32_t kLabelLineBlack = 0x000000, kLabelLineGrey = 0xB0B0B0;

// A length of the settings as the dialog shows it when it opens.
QString openingText(std::int32_t twips, std::int32_t areaScale, QStringView mmPattern) {
    // An inch has 1440 twips, so 12240 twips show as 8.5. The other branch goes through tenths of
    // a millimetre, hence the division by 10.
    if (areaScale == 1) return Format(twips / 1440.0, u"##0.##");
    return Format(TwipsToTenthMm(twips) / 10.0, mmPattern);
}

// Takes 64 bits because the right and bottom margins are differences of stored lengths; the result
// is clamped before it is formatted.
QString openingText(std::int64_t twips, std::int32_t areaScale) {
    return openingText(clampToInt32(twips), areaScale, u"##0.0");
}

}  // namespace

FormInfoDialog::FormInfoDialog(DesignerState& state, EngineApi& engine, MessagesPort& messages, FormInfoHost& host)
    : s_(state), engine_(engine), messages_(messages), host_(host) {
    // The user-size index kept for standard papers starts as "none", as the setting does, so that a
    // first OK does not count it as a change and a sheet registered with it stays valid.
    values_.userSizeIndex = -1;
}

void FormInfoDialog::open(bool labelTab) {
    // Loading.
    enableLabelItems(s_.LabelPrint != 0);
    // The result is not looked at here. A file that exists but could not be read gives an empty
    // list, and the table later refuses to write over it.
    sheets_.read(labelDefinitionFiles(s_.LabelDefineFile, s_.g_strUserFolder, s_.g_strInstallDir).read, messages_);
    c_.labelNames = sheets_.names();
    c_.formQuery = s_.g_strFormInfoText;
    c_.okEnabled = s_.g_lngReadOnly == 0;
    if (s_.g_lngStaticForm == 1) {
        c_.labelTabShown = true;
    } else {
        c_.selectedTab = kFormInfoPaperTab;
        c_.labelTabShown = false;
    }
    c_.queryTabShown = false;
    fillFromSettings();
    // Must follow fillFromSettings, whose option selections run the click code and mark the dialog
    // as edited.
    state_ = kFormInfoUnchanged;
    if (labelTab) selectTab(kFormInfoLabelTab);
}

void FormInfoDialog::fillFromSettings() {
    const PaperAttributes& p = s_.g_lngPaperAttr;
    // Paper code 12 is the user size in inches; other codes open in millimetres.
    s_.AreaScale = p.PaperSize == 12 ? 1 : 0;
    // The options come before the texts: selecting one may fill in the standard lengths of that
    // paper, which the stored lengths below then replace.
    if (p.PaperSize >= 3) selectPaperOption(std::min(p.PaperSize, kUserSizeOption));
    selectOrientOption(p.PaperOrient);
    c_.shownPaperImage = p.PaperOrient == 1 ? 1 : 2;

    c_.labelChecked = s_.LabelPrint != 0;
    c_.labelNo = {s_.LabelNo0, s_.LabelNo1};

    const std::int32_t scale = s_.AreaScale;
    c_.paperSize = {openingText(p.PaperWidth, scale), openingText(p.PaperHeight, scale)};
    // Order is left, top, right, bottom. The last two are not stored but derived: a width of 11906
    // with a print width of 10206 and a left margin of 850 leaves 11906 - 10206 - 850 = 850 on the
    // right.
    c_.margin = {openingText(p.DrawMarginX, scale), openingText(p.DrawMarginY, scale),
                 openingText(std::int64_t{p.PaperWidth} - p.DrawWidth - p.DrawMarginX, scale),
                 openingText(std::int64_t{p.PaperHeight} - p.DrawHeight - p.DrawMarginY, scale)};
    // Works from the texts just set, so it has to come after both the paper size and the margins.
    calcPrintArea(true);
    calcPrintArea(false);
    c_.lblPaperSize = c_.paperSize;
    c_.lblPrintSize = c_.printArea;
    c_.lblMargin = {c_.margin[0], c_.margin[1]};
    c_.labelGap = {openingText(s_.LabelGap0, scale, u"##0.#"), openingText(s_.LabelGap1, scale, u"##0.#")};
    c_.labelSize = {openingText(s_.LabelSize0, scale, u"##0.#"), openingText(s_.LabelSize1, scale, u"##0.#")};

    selectScaleOption(scale);
    if (p.PaperSize == 11) selectScaleOption(0);
    if (p.PaperSize == 12) selectScaleOption(1);

    // The stored count is held to the size of the name array, so the loop cannot run past it.
    const int count = std::clamp(s_.NFreeSizeCount, 0, kMaxUserPaperSizes);
    c_.freeSizeNames.clear();
    for (int n = 0; n < count; ++n) c_.freeSizeNames << s_.NFreeSizeName[static_cast<std::size_t>(n)];
    c_.userSizeOptionEnabled = count >= 1;
    c_.freeSizeIndex = -1;
}

// Choosing an option runs its click behaviour only when it was not chosen before.
void FormInfoDialog::selectPaperOption(std::int32_t code) {
    if (c_.paperOption == code) return;
    c_.paperOption = code;
    paperSizeSelected(code);
}

void FormInfoDialog::selectOrientOption(std::int32_t orientation) {
    if (c_.orientOption == orientation) return;
    clickOrient(orientation);
}

void FormInfoDialog::selectScaleOption(std::int32_t unit) {
    if (c_.scaleOption == unit) return;
    clickScale(unit);
}

// Unlike selectPaperOption, this also runs for the option already chosen, so clicking it again
// brings the standard lengths back over typed ones.
void FormInfoDialog::clickPaperSize(std::int32_t code) {
    if (code < 3 || code > kUserSizeOption) return;
    c_.paperOption = code;
    paperSizeSelected(code);
}

// Fills the paper texts for the chosen code. A user size brings its own orientation and unit, so
// those controls are disabled for it; a standard paper depends on the orientation chosen at the
// moment.
void FormInfoDialog::paperSizeSelected(std::int32_t code) {
    if (code == kUserSizeOption) {
        c_.orientScaleEnabled = false;
        freeSizeSelected();
        return;
    }
    c_.orientScaleEnabled = true;
    const auto fill = standardPaperFill(code, c_.orientOption == 1, s_);
    // A code without standard lengths leaves the texts, the unit and the change state as they are.
    if (!fill) return;
    selectScaleOption(fill->unit);
    showPaperTexts(fill->texts);
    state_ = kFormInfoEdited;
}

// The paper and margin texts of a chosen size, and the print area they leave.
void FormInfoDialog::showPaperTexts(const WizardPaperTexts& texts) {
    c_.paperSize = {texts.paperWidth, texts.paperHeight};
    c_.margin = texts.margins;
    calcPrintArea(true);
    calcPrintArea(false);
}

// Index -1 is accepted and means that no user size is chosen.
void FormInfoDialog::clickFreeSize(std::int32_t index) {
    if (index < -1 || index >= c_.freeSizeNames.size()) return;
    c_.freeSizeIndex = index;
    freeSizeSelected();
}

void FormInfoDialog::freeSizeSelected() {
    state_ = kFormInfoEdited;
    const std::int32_t n = c_.freeSizeIndex;
    if (n >= 0 && n < c_.freeSizeNames.size()) {
        // The names were listed from the settings in order from 0, so the same index finds the
        // size that belongs to the name.
        const WizardPaperFill fill = userPaperFill(s_.NFreeSize[static_cast<std::size_t>(n)]);
        selectScaleOption(fill.unit);
        // The user size's own orientation, without re-running the paper selection.
        c_.orientOption = fill.orientation;
        c_.shownPaperImage = c_.orientOption;
        showPaperTexts(fill.texts);
    }
    // Picking a size from the list also switches the paper option to the user size, even if a
    // standard paper was chosen before.
    c_.paperOption = kUserSizeOption;
    c_.orientScaleEnabled = false;
}

void FormInfoDialog::clickOrient(std::int32_t orientation) {
    if (orientation != 1 && orientation != 2) return;
    c_.orientOption = orientation;
    if (c_.paperOption >= 3 && c_.paperOption <= kUserSizeOption) {
        // The lengths depend on the orientation, so the paper is filled in again, which replaces
        // typed sizes and margins.
        paperSizeSelected(c_.paperOption);
        state_ = kFormInfoEdited;
    }
    // Read back from the option instead of the argument, because a chosen user size has put its
    // own orientation there.
    c_.shownPaperImage = c_.orientOption;
}

// Changes the unit alone and does not convert the texts: a "10" stays "10". Code that loads a size
// therefore writes the texts after setting the unit.
void FormInfoDialog::clickScale(std::int32_t unit) {
    if (unit != 0 && unit != 1) return;
    c_.scaleOption = unit;
    state_ = kFormInfoEdited;
}

// Recomputes one axis from the paper size and its two opposite margins: left and right (0 and 2)
// for the width, top and bottom (1 and 3) for the height.
void FormInfoDialog::calcPrintArea(bool horizontal) {
    if (horizontal)
        c_.printArea[0] = printAreaText(c_.paperSize[0], c_.margin[0], c_.margin[2]);
    else
        c_.printArea[1] = printAreaText(c_.paperSize[1], c_.margin[1], c_.margin[3]);
}

void FormInfoDialog::editPaperSize(int i, const QString& text) {
    if (i < 0 || i > 1) return;
    c_.paperSize[static_cast<std::size_t>(i)] = text;
    state_ = kFormInfoEdited;
    calcPrintArea(i == 0);
}

void FormInfoDialog::editMargin(int i, const QString& text) {
    if (i < 0 || i > 3) return;
    c_.margin[static_cast<std::size_t>(i)] = text;
    state_ = kFormInfoEdited;
    calcPrintArea(i == 0 || i == 2);
}

// A typed print area leaves the margins alone. It lasts until the paper size or a margin of the
// same axis is edited, when calcPrintArea replaces it.
void FormInfoDialog::editPrintArea(int i, const QString& text) {
    if (i < 0 || i > 1) return;
    c_.printArea[static_cast<std::size_t>(i)] = text;
    state_ = kFormInfoEdited;
}

void FormInfoDialog::editFormQuery(const QString& text) {
    c_.formQuery = text;
    state_ = kFormInfoEdited;
}

void FormInfoDialog::clickDefault() {
    state_ = kFormInfoEdited;
    if (c_.paperOption < 3 || c_.paperOption > kUserSizeOption) return;
    paperSizeSelected(c_.paperOption);
}

void FormInfoDialog::selectTab(int tab) {
    if (tab < kFormInfoPaperTab || tab > kFormInfoQueryTab) return;
    c_.selectedTab = tab;
    // The other tabs need no preparation. The label tab shows copies of the paper tab's texts,
    // which have to be refreshed each time it is chosen.
    if (tab != kFormInfoLabelTab) return;
    copySummaryCaptions();
    const bool mm = c_.scaleOption == 0;
    c_.lblScaleMode = mm ? QStringLiteral("(単位:ﾐﾘ)") : QStringLiteral("(単位:ｲﾝﾁ)");
    c_.labelFormat = mm ? QStringLiteral("###0.0") : QStringLiteral("###0.00");
}

// The label tab's summary of the paper tab.
void FormInfoDialog::copySummaryCaptions() {
    c_.lblPaperSize = c_.paperSize;
    // This copy is also the area that label sizes are fitted to, so label edits measure against
    // the print area as it was at the last copy.
    c_.lblPrintSize = c_.printArea;
    c_.lblMargin = {c_.margin[0], c_.margin[1]};
    c_.lblMargin2 = {c_.margin[2], c_.margin[3]};
}

void FormInfoDialog::clickLabelCheck(bool checked) {
    c_.labelChecked = checked;
    enableLabelItems(checked);
    state_ = kFormInfoEdited;
}

void FormInfoDialog::enableLabelItems(bool on) {
    c_.labelItemsEnabled = on;
    c_.labelLineColor = on ? kLabelLineBlack : kLabelLineGrey;
}

void FormInfoDialog::changeLabelNo(int i, std::int32_t value) {
    // The setter returns false for an axis other than 0 or 1, and then the dialog does not count
    // as edited.
    if (c_.setLabelNo(i, value, labelFallbackFormat())) state_ = kFormInfoEdited;
}

// The pattern a size is fitted with before the label tab set its own: millimetres only when chosen.
QString FormInfoDialog::labelFallbackFormat() const { return c_.scaleOption == 0 ? kLabelFormatMm : kLabelFormatInch; }

void FormInfoDialog::editLabelSize(int i, const QString& text) {
    if (c_.setLabelSize(i, text, labelFallbackFormat())) state_ = kFormInfoEdited;
}

void FormInfoDialog::editLabelGap(int i, const QString& text) {
    if (c_.setLabelGap(i, text, labelFallbackFormat())) state_ = kFormInfoEdited;
}

// Normalizes a length when its box is left, for example "25" to "25.0" under the pattern "###0.0".
// The array passed in is c_'s own size or gap, so the change shows directly.
void FormInfoDialog::leaveLabelLength(std::array<QString, 2>& texts, int i) {
    if (i < 0 || i > 1 || c_.labelFormat.isEmpty()) return;  // no pattern before the label tab was shown
    const auto a = static_cast<std::size_t>(i);
    const QString formatted = Format(Val(texts[a]), c_.labelFormat);
    if (formatted == texts[a]) return;
    // The new text is a change of the box like a typed one.
    texts[a] = formatted;
    // Fits the label size in both cases, since a reformatted gap can also change how much room the
    // labels have.
    c_.fitLabelSize(i, labelFallbackFormat());
    state_ = kFormInfoEdited;
}

void FormInfoDialog::leaveLabelSize(int i) { leaveLabelLength(c_.labelSize, i); }
void FormInfoDialog::leaveLabelGap(int i) { leaveLabelLength(c_.labelGap, i); }

bool FormInfoDialog::registerLabelSheet(const QString& typedName) {
    const auto name = sheets_.checkNewName(typedName, messages_);
    // checkPaperValues does more than check: it fills values_ from the texts, which append then
    // writes into the sheet. The name is tested first, so a bad name leaves values_ untouched.
    if (!name || !checkPaperValues()) return false;
    if (!sheets_.append(*name, values_)) return false;
    c_.labelNames = sheets_.names();
    state_ = kFormInfoSheetsChanged;
    return true;
}

void FormInfoDialog::deleteLabelSheet(int index) {
    // The sheet leaves the list in memory; the file changes when ok writes the table.
    if (!sheets_.remove(index)) return;
    c_.labelNames = sheets_.names();
    state_ = kFormInfoSheetsChanged;
}

bool FormInfoDialog::applyLabelSheet(int index) {
    const auto sheet = sheets_.valuesToApply(index, std::clamp(s_.NFreeSizeCount, 0, kMaxUserPaperSizes), messages_);
    if (!sheet) return false;
    // Carries over the sheet's user-size index, which checkPaperValues replaces only when the user
    // size option is chosen.
    values_ = *sheet;
    // The three selections may fill in standard lengths, so the sheet's own texts have to be set
    // after them.
    selectPaperOption(sheet->paperSize >= kUserSizeOption ? kUserSizeOption : sheet->paperSize);
    selectOrientOption(sheet->paperOrient);
    selectScaleOption(sheet->unit);
    const LabelSheetTexts texts = labelSheetTexts(*sheet);
    c_.paperSize = {texts.paperWidth, texts.paperHeight};
    c_.margin = texts.margins;
    calcPrintArea(true);
    calcPrintArea(false);
    // Needs the print area computed just above, and passes it to the label tab's captions.
    copySummaryCaptions();
    c_.labelGap = texts.labelGap;
    c_.labelSize = texts.labelSize;
    c_.labelNo = sheet->labelNo;
    state_ = kFormInfoEdited;
    return true;
}

// Reads the controls into values_ and tests them. values_ is overwritten even when the test fails,
// but the settings stay as they were, because ok copies them only after success.
bool FormInfoDialog::checkPaperValues() {
    PaperWorkingValues& v = values_;
    if (c_.paperOption >= 3 && c_.paperOption <= 10) {
        v.paperSize = c_.paperOption;
    } else if (c_.paperOption == kUserSizeOption) {
        // One option on screen stands for two stored codes: 11 in millimetres and 12 in inches.
        v.paperSize = c_.scaleOption == 0 ? 11 : 12;
        v.userSizeIndex = c_.freeSizeIndex;
    }
    if (c_.orientOption == 1 || c_.orientOption == 2) v.paperOrient = c_.orientOption;
    const LengthUnit u = unit();
    v.unit = u;
    const auto twips = [u](const QString& text) { return lengthTextToTwips(text, u); };
    v.paperWidth = twips(c_.paperSize[0]);
    v.paperHeight = twips(c_.paperSize[1]);
    v.drawWidth = twips(c_.printArea[0]);
    v.drawHeight = twips(c_.printArea[1]);
    v.drawMarginX = twips(c_.margin[0]);
    v.drawMarginY = twips(c_.margin[1]);
    v.labelSize = {twips(c_.labelSize[0]), twips(c_.labelSize[1])};
    v.labelGap = {twips(c_.labelGap[0]), twips(c_.labelGap[1])};
    v.labelNo = c_.labelNo;
    // On is stored as -1 and off as 0; open treats any nonzero value as on.
    v.labelPrint = c_.labelChecked ? -1 : 0;
    if (const auto problem = paperValuesProblem(v)) {
        messages_.show({*problem, kFormInfoTitle, MessageIcon::Exclamation, MessageButtons::Ok});
        return false;
    }
    return true;
}

// Returns true when the dialog may close. An untouched dialog closes without storing, pushing to
// the engine or marking the form as modified.
bool FormInfoDialog::ok() {
    if (state_ == kFormInfoUnchanged) return true;
    if (!checkPaperValues()) return false;
    // The sheets are written first: a failed write leaves the dialog open with nothing stored, so
    // the user can still keep them (another path in the options) or leave them by ｷｬﾝｾﾙ.
    if (sheets_.changed()) {
        const QString file = labelDefinitionFiles(s_.LabelDefineFile, s_.g_strUserFolder, s_.g_strInstallDir).write;
        // The user's own copy goes into the settings folder, which the first run has yet to make.
        if (s_.LabelDefineFile.isEmpty() && !file.isEmpty()) QDir().mkpath(QFileInfo(file).absolutePath());
        // Only a failed write stops here. With no file set, write has shown its message and the
        // paper settings are still stored.
        if (sheets_.write(file, messages_) == LabelSheetTable::WriteResult::Failed) return false;
    }
    const PaperWorkingValues& v = values_;
    PaperAttributes& p = s_.g_lngPaperAttr;
    const PaperAttributes stored{v.paperSize,  v.paperOrient, v.paperWidth,  v.paperHeight,
                                 v.drawWidth,  v.drawHeight,  v.drawMarginX, v.drawMarginY};
    // Both arrays list the label settings in the same order, so one comparison covers all seven;
    // the assignments below rely on that order too.
    const std::array<std::int32_t, 7> label{v.labelPrint,   v.labelNo[0],  v.labelNo[1], v.labelSize[0],
                                            v.labelSize[1], v.labelGap[0], v.labelGap[1]};
    const std::array<std::int32_t, 7> current{s_.LabelPrint, s_.LabelNo0,  s_.LabelNo1, s_.LabelSize0,
                                              s_.LabelSize1, s_.LabelGap0, s_.LabelGap1};
    const bool samePaper = p.PaperSize == stored.PaperSize && p.PaperOrient == stored.PaperOrient &&
                           p.PaperWidth == stored.PaperWidth && p.PaperHeight == stored.PaperHeight &&
                           p.DrawWidth == stored.DrawWidth && p.DrawHeight == stored.DrawHeight &&
                           p.DrawMarginX == stored.DrawMarginX && p.DrawMarginY == stored.DrawMarginY;
    // Compared before anything is stored, because p refers to the settings themselves and would
    // otherwise match its own new values.
    if (!samePaper || s_.g_lngFreeSizeIndex != v.userSizeIndex || label != current) {
        if (s_.g_lngStaticForm == 0 && s_.g_lngZoom != 100) host_.ResetZoomTo100();
        p = stored;
        s_.g_lngFreeSizeIndex = v.userSizeIndex;
        s_.LabelPrint = label[0];
        s_.LabelNo0 = label[1];
        s_.LabelNo1 = label[2];
        s_.LabelSize0 = label[3];
        s_.LabelSize1 = label[4];
        s_.LabelGap0 = label[5];
        s_.LabelGap1 = label[6];
        host_.SetPaperTools(p.PaperSize);
        host_.SetOrientTools(p.PaperOrient);
        state_ = kFormInfoStored;
    }
    // Stored outside the comparison, so an edit of the query text alone is kept too.
    s_.g_strFormInfoText = normalizedFormQuery(c_.formQuery);
    host_.SetPageExtent();

    // Built from the settings, so it has to follow every assignment above.
    engine_.putFormInfo(PushedFormInfo(s_));  // the engine reports its own failures

    if (s_.g_lngStaticForm == 0) host_.ReloadSections();
    host_.SetParamWindow();
    s_.g_lngModified = 1;
    return true;
}

// Registered or deleted sheets are lost by cancelling as edits are, so both ask first.
bool FormInfoDialog::cancel() {
    // After a successful store there is nothing left to lose, so that state closes without a
    // question, as an unchanged dialog does.
    if (state_ != kFormInfoEdited && state_ != kFormInfoSheetsChanged) return true;
    const MessageAnswer answer = messages_.show({QStringLiteral("保存しないで終了してもよろしいですか。"), kFormInfoTitle,
                                                 MessageIcon::None, MessageButtons::YesNo});
    return answer == MessageAnswer::Yes;
}

QString FormInfoDialog::helpTopic() const {
    return c_.selectedTab == kFormInfoPaperTab ? QStringLiteral("用紙の設定.htm")
                                               : QStringLiteral("ラベル印刷の設定.htm#ラベルの設定");
}

void FormInfoDialog::help() { engine_.htmlHelp(kHelpFile, helpTopic()); }

LabelSampleValues FormInfoDialog::sampleValues() const {
    return c_.sampleValues();
}

// Runs the whole dialog: load, show, then refresh the view. showModal has to return only after the
// dialog has closed, since the state is read right after it. The cursor port may be null.
void ShowPaperInfo(FormInfoDialog& dialog, bool labelTab, const std::function<void()>& showModal, DesignerState& s,
                   EngineApi& engine, FormInfoViewRefresh& view, CursorPort* cursor) {
    if (cursor) cursor->setPointer(PointerShape::Hourglass);
    dialog.open(labelTab);
    if (cursor) cursor->setPointer(PointerShape::Default);
    showModal();
    if (cursor) cursor->setPointer(PointerShape::Hourglass);
    // cancel leaves the state as it is, so the view is also redrawn after edits that were
    // abandoned.
    if (dialog.state() != kFormInfoUnchanged) {
        view.ScrollToOrigin();
        view.RefreshView();
        ClearDirtyRect(s);
        ClearEngineClip(engine);
        s.g_lngFullRedraw = 1;
        view.RedrawCanvas();
        view.SetMainCaption();
        view.SetScrollSteps();
    }
    dialog.resetState();
    if (cursor) cursor->setPointer(PointerShape::Default);
}

}  // namespace rpt::designer
