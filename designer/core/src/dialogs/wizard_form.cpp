/*
 * Runs a five-page wizard that either opens an existing form or sets paper, labels and grid of the
 * current one. The click and edit methods change the controls in c_. Leaving page 3 or 4 by next()
 * converts their texts into values_, and finish() on the last page writes values_ and the chosen
 * grid to the designer state, the engine and the host. Apart from the start-up setting
 * DispFormWizard, which is written at the click, the designer state is left alone until finish().
 * open() must run before the pages are used, as it fills the lists and resets both stores.
 */
#include "designer/core/dialogs/wizard_form.h"

#include <algorithm>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/dialogs/file_info_dialog.h"
#include "designer/core/document/file_commands.h"
#include "designer/core/document/paper_geometry.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

// Three metric pitches come first, then eleven per inch, such as 7.5LPI for the vertical direction
// and 7.5CPI for the horizontal one.
QStringList wizardGridCaptions(bool vertical) {
    QStringList captions{QStringLiteral("10mm"), QStringLiteral("5mm"), QStringLiteral("1mm")};
    const QString unit = vertical ? QStringLiteral("LPI") : QStringLiteral("CPI");
    for (const char* n : {"5", "6", "7.5", "8", "9", "10", "12", "15", "16", "20", "30"})
        captions << QLatin1String(n) + unit;
    return captions;
}

WizardForm::WizardForm(DesignerState& state, EngineApi& engine, Services services)
    : s_(state), engine_(engine), services_(services), values_(emptyWizardFormValues()) {}

// Controls and values are reset first, so a second opening shows nothing of the last one. The
// buttons come last because they depend on the page and file option set by that reset.
void WizardForm::open() {
    c_ = WizardControls{};
    values_ = emptyWizardFormValues();
    // The recent files up to the first empty entry.
    for (int i = 0; i < kWizardRecentFiles; ++i) {
        const QString path = s_.g_strLastFiles[static_cast<std::size_t>(i)].trimmed();
        if (path.isEmpty()) break;
        c_.recentFiles << path;
    }
    c_.userSizes = userSizeListEntries(s_);
    c_.userSizeEnabled = !c_.userSizes.isEmpty();
    sheets_.read(labelDefinitionFiles(s_.LabelDefineFile, s_.g_strUserFolder, s_.g_strInstallDir).read, services_.messages,
                 kWizardTitle);
    c_.labelNames = sheets_.names();
    c_.dispInit = s_.DispFormWizard != 0;
    c_.dispDialog = false;
    setPageButtons();
}

// Page 1 ------------------------------------------------------------------------------------------

void WizardForm::clickFileOption(std::int32_t option) {
    if (option < kWizardNewForm || option > kWizardRecentFile) return;
    c_.fileOption = option;
    setPageButtons();
}

void WizardForm::editFormFile(const QString& path) { c_.formFile = path; }

void WizardForm::selectRecent(std::int32_t index) {
    // An index outside the list becomes -1, which openChosenFile takes as no choice and answers
    // with a warning.
    c_.recentIndex = index >= 0 && index < c_.recentFiles.size() ? index : -1;
}

// This box and the one of clickDispDialog write the same setting with opposite senses: checked
// here stores -1, checked there stores 0. The later click decides.
void WizardForm::clickDispInit(bool checked) {
    c_.dispInit = checked;
    s_.DispFormWizard = checked ? -1 : 0;
}

void WizardForm::clickDispDialog(bool checked) {
    c_.dispDialog = checked;
    s_.DispFormWizard = checked ? 0 : -1;
}

void WizardForm::browseFormFile() {
    if (!services_.fileDialog) return;
    FileDialogRequest request;
    request.title = kOpenDialogTitle;
    request.filter = kFormFileFilter;
    request.defaultExtension = kFormFileExtension;
    // The dialog starts in the folder of the current form, or in the install folder while no form
    // has a file name.
    request.initialFolder = s_.g_strCurrentFile.isEmpty() ? s_.g_strInstallDir : GetDirName(s_.g_strCurrentFile);
    request.askOverwrite = false;
    const std::optional<QString> path = services_.fileDialog->openFile(request);
    setPointer(PointerShape::Default);
    // A cancelled dialog returns no path, and the text already in the box stays.
    if (path) c_.formFile = *path;
}

// Pages 2 and 3 -----------------------------------------------------------------------------------

void WizardForm::clickOrient(std::int32_t orientation) {
    if (orientation != 1 && orientation != 2) return;
    // The orientation must be set before the paper is applied again, because a standard paper
    // takes its width, height and margins from it.
    c_.orientation = orientation;
    reapplyPaper();
    // A user size re-applied brings its own orientation; the clicked one stands.
    c_.orientation = orientation;
    c_.shownPaperImage = orientation;
}

// Unlike a click, selecting what is already chosen does nothing, so the paper texts are not filled
// again. The same holds for selectPaperOption.
void WizardForm::selectOrient(std::int32_t orientation) {
    if (c_.orientation != orientation) clickOrient(orientation);
}

void WizardForm::clickPaperSize(std::int32_t option) {
    if (option < kWizardFirstPaperOption || option > kWizardUserSizeOption) return;
    if (option == kWizardUserSizeOption && !c_.userSizeEnabled) return;
    c_.paperOption = option;
    paperOptionSelected(option);
}

void WizardForm::selectPaperOption(std::int32_t option) {
    if (c_.paperOption != option) clickPaperSize(option);
}

// Fills the page for an option. A user size carries its own unit and orientation, so those choices
// are disabled for it; a standard paper enables them and is laid out in the orientation now
// selected. Where there is no standard fill, unit and texts stay as they were.
void WizardForm::paperOptionSelected(std::int32_t option) {
    if (option == kWizardUserSizeOption) {
        c_.orientScaleEnabled = false;
        applyFreeSize();
        return;
    }
    c_.orientScaleEnabled = true;
    const auto fill = standardPaperFill(option, c_.orientation == 1, s_);
    if (!fill) return;
    c_.unit = fill->unit;
    c_.paper = fill->texts;
}

void WizardForm::clickFreeSize(std::int32_t index) {
    // The index -1 is accepted as no selection. applyFreeSize then keeps the present texts, but
    // still makes the user size the chosen paper option.
    if (index < -1 || index >= c_.userSizes.size()) return;
    c_.userSizeIndex = index;
    applyFreeSize();
}

// The user size brings its own unit and orientation; its values stay in that unit.
void WizardForm::applyFreeSize() {
    const std::int32_t n = c_.userSizeIndex;
    if (n >= 0 && n < c_.userSizes.size()) {
        const WizardPaperFill fill = userPaperFill(s_.NFreeSize[static_cast<std::size_t>(n)]);
        c_.unit = fill.unit;
        c_.orientation = fill.orientation;
        c_.shownPaperImage = fill.orientation;
        c_.paper = fill.texts;
    }
    c_.paperOption = kWizardUserSizeOption;
    c_.orientScaleEnabled = false;
}

// Before a paper is chosen the option is 0 and nothing is filled.
void WizardForm::reapplyPaper() {
    if (c_.paperOption >= kWizardFirstPaperOption && c_.paperOption <= kWizardUserSizeOption)
        paperOptionSelected(c_.paperOption);
}

// Only the unit changes. The texts keep their numbers, so 210 is from then on read in the new
// unit.
void WizardForm::clickScale(std::int32_t unit) {
    if (unit == 0 || unit == 1) c_.unit = unit;
}

// Filling the chosen paper again replaces sizes and margins edited by hand with the paper's own.
void WizardForm::clickDefault() { reapplyPaper(); }

void WizardForm::editPaperSize(int i, const QString& text) {
    if (i == 0) c_.paper.paperWidth = text;
    if (i == 1) c_.paper.paperHeight = text;
}

// The margins are indexed 0 left, 1 top, 2 right, 3 bottom; the summary and the print area texts
// rely on this order.
void WizardForm::editMargin(int i, const QString& text) {
    if (i >= 0 && i < 4) c_.paper.margins[static_cast<std::size_t>(i)] = text;
}

// Page 4 ------------------------------------------------------------------------------------------

void WizardForm::clickLabelCheck(bool checked) {
    c_.labelPrint = checked;
    c_.labelItemsEnabled = checked;
}

void WizardForm::changeLabelNo(int i, std::int32_t value) { c_.setLabelNo(i, value, labelFallbackFormat()); }

// The pattern a size is fitted with before the label page set its own: that of the chosen unit.
QString WizardForm::labelFallbackFormat() const { return c_.unit == 1 ? kLabelFormatInch : kLabelFormatMm; }

void WizardForm::editLabelSize(int i, const QString& text) { c_.setLabelSize(i, text, labelFallbackFormat()); }

void WizardForm::editLabelGap(int i, const QString& text) { c_.setLabelGap(i, text, labelFallbackFormat()); }

// Serves sizes and gaps alike, taking the array to work on by reference. Nothing happens until
// page 4 has set the label format, and an empty box stays empty instead of turning into a zero.
// The label size is fitted again only if formatting changed the text.
void WizardForm::leaveLabelLength(std::array<QString, 2>& texts, int i) {
    if (i < 0 || i > 1 || c_.labelFormat.isEmpty()) return;
    const auto a = static_cast<std::size_t>(i);
    if (texts[a].isEmpty()) return;
    const QString formatted = Format(Val(texts[a]), c_.labelFormat);
    if (formatted == texts[a]) return;
    texts[a] = formatted;
    c_.fitLabelSize(i, labelFallbackFormat());
}

void WizardForm::leaveLabelSize(int i) { leaveLabelLength(c_.labelSize, i); }
void WizardForm::leaveLabelGap(int i) { leaveLabelLength(c_.labelGap, i); }

// The sheet's values stand in the record at once; the options follow in the order paper, orientation,
// unit (each running its own filling), then the sheet's own texts replace what those wrote.
bool WizardForm::applyLabelSheet(int index) {
    // Without a usable sheet the method ends here, before controls or values are touched.
    const auto sheet = sheets_.valuesToApply(index, static_cast<std::int32_t>(c_.userSizes.size()),
                                             services_.messages, kWizardTitle);
    if (!sheet) return false;
    c_.labelSheetIndex = index;
    values_ = *sheet;
    const WizardSheetOptions options = sheetOptions(*sheet);
    selectPaperOption(options.paperOption);
    selectOrient(options.orientation);
    clickScale(options.unit);
    // The counts are assigned directly and not through setLabelNo, as the fitting is done at the
    // end, once the sheet's gaps and sizes are in place.
    c_.labelNo = sheet->labelNo;
    c_.paper = sheetPaperTexts(*sheet);
    copySummary();
    const LabelSheetTexts texts = labelSheetTexts(*sheet);
    c_.labelGap = texts.labelGap;
    c_.labelSize = texts.labelSize;
    c_.fitLabelSize(0, labelFallbackFormat());
    c_.fitLabelSize(1, labelFallbackFormat());
    return true;
}

// The labels are copies and do not follow later edits, so this runs again whenever page 4 is set
// up and after a sheet has replaced the paper texts.
void WizardForm::copySummary() {
    c_.lblPaperSize = {c_.paper.paperWidth, c_.paper.paperHeight};
    c_.lblPrintSize = {c_.paper.printAreaWidth(), c_.paper.printAreaHeight()};
    c_.lblMargin = {c_.paper.margins[0], c_.paper.margins[1]};
    c_.lblMargin2 = {c_.paper.margins[2], c_.paper.margins[3]};
}

LabelSampleValues WizardForm::sampleValues() const {
    return c_.sampleValues();
}

// Page 5 ------------------------------------------------------------------------------------------

void WizardForm::clickGridX(std::int32_t option) {
    if (option >= 0 && option < kWizardGridOptions) c_.gridX = option;
}

void WizardForm::clickGridY(std::int32_t option) {
    if (option >= 0 && option < kWizardGridOptions) c_.gridY = option;
}

// Buttons -----------------------------------------------------------------------------------------

void WizardForm::setPageButtons() {
    c_.prevEnabled = c_.nextEnabled = c_.finishEnabled = false;
    switch (c_.page) {
    case 1:
        if (c_.fileOption == kWizardNewForm) {
            c_.nextEnabled = true;
            c_.recentEnabled = c_.formFileEnabled = false;
        } else if (c_.fileOption == kWizardOpenFile) {
            c_.finishEnabled = c_.formFileEnabled = true;
            c_.recentEnabled = false;
        } else if (c_.fileOption == kWizardRecentFile) {
            c_.finishEnabled = c_.recentEnabled = true;
            c_.formFileEnabled = false;
        }
        break;
    case 4: {
        // The unit may have changed on an earlier page, so summary, unit caption and label format
        // are renewed on every arrival here.
        copySummary();
        const bool mm = c_.unit == 0;
        c_.lblScaleMode = mm ? QStringLiteral("(単位:ﾐﾘ)") : QStringLiteral("(単位:ｲﾝﾁ)");
        c_.labelFormat = mm ? kLabelFormatMm : kLabelFormatInch;
        c_.prevEnabled = c_.nextEnabled = true;
        break;
    }
    case 5:
        c_.prevEnabled = c_.finishEnabled = true;
        break;
    default:
        c_.prevEnabled = c_.nextEnabled = true;
        break;
    }
}

// Moves on only when the current page passes its check; otherwise a message is shown and the page
// stays. Page 2 needs an orientation and a paper, where 0 means not chosen. The checks of pages 3
// and 4 also write into values_, from which applySettings later takes its numbers.
void WizardForm::next() {
    switch (c_.page) {
    case 1:
        if (c_.fileOption == kWizardNewForm) c_.page = 2;
        break;
    case 2:
        if (c_.orientation == 0)
            warn(kWizardChooseOrientMessage);
        else if (c_.paperOption == 0)
            warn(kWizardChoosePaperMessage);
        else
            c_.page = 3;
        break;
    case 3:
        if (CheckPaperValues({c_.paperOption, c_.userSizeIndex, c_.orientation, unit(), c_.paper}, values_,
                             services_.messages))
            c_.page = 4;
        break;
    case 4:
        if (CheckLabelValues({c_.labelPrint, c_.labelNo, c_.labelSize, c_.labelGap, unit()}, values_,
                             services_.messages))
            c_.page = 5;
        break;
    default:
        break;
    }
    setPageButtons();
}

void WizardForm::prev() {
    if (c_.page > 1) --c_.page;
    setPageButtons();
}

// Page 1 finishes by opening a file, the last page by applying the settings. False tells the
// caller that the wizard stays open.
bool WizardForm::finish() {
    if (c_.page == 1 && c_.finishEnabled) return openChosenFile();
    if (c_.page == kWizardPageCount) return applySettings();
    return false;
}

bool WizardForm::openChosenFile() {
    QString path;
    if (c_.fileOption == kWizardOpenFile)
        path = c_.formFile;
    else if (c_.recentIndex >= 0 && c_.recentIndex < c_.recentFiles.size())
        path = c_.recentFiles[c_.recentIndex];
    if (path.isEmpty()) {
        warn(kWizardChooseFormMessage);
        return false;
    }
    // The open form's edits are offered for saving before another form replaces it; cancelling
    // the question keeps the wizard open.
    if (!services_.host.SaveChangesFirst()) return false;
    setPointer(PointerShape::Hourglass);
    // A failed open has been reported and leaves the open form as it was, its modified flag too.
    if (services_.host.OpenFormFile(path) == 0) s_.g_lngModified = 0;
    services_.host.SetMainCaption();
    setPointer(PointerShape::Default);
    // The result is true even after a failed open, so the wizard ends in that case too.
    return true;
}

// Applies values_ and the grid in three steps: compare with the present state, store, then bring
// engine and host up to date. The comparison decides whether the form counts as modified.
bool WizardForm::applySettings() {
    const std::int32_t h = c_.gridX, v = c_.gridY;
    if (h < 0) {
        warn(kWizardChooseGridXMessage);
        return false;
    }
    if (v < 0) {
        warn(kWizardChooseGridYMessage);
        return false;
    }
    const WizardFormValues& w = values_;
    const PaperAttributes paper{w.paperSize,  w.paperOrient, w.paperWidth,  w.paperHeight,
                                w.drawWidth,  w.drawHeight,  w.drawMarginX, w.drawMarginY};
    // Both label arrays share one order: print flag, two counts, two sizes, two gaps. Index 4 is
    // the label height, which the comparison for a section form leaves out.
    const std::array<std::int32_t, 7> label{w.labelPrint,   w.labelNo[0],  w.labelNo[1], w.labelSize[0],
                                            w.labelSize[1], w.labelGap[0], w.labelGap[1]};
    const std::array<std::int32_t, 7> current{s_.LabelPrint, s_.LabelNo0,  s_.LabelNo1, s_.LabelSize0,
                                              s_.LabelSize1, s_.LabelGap0, s_.LabelGap1};
    // This is a reference to the live state and not a copy, so the comparison has to be finished
    // before g_lngPaperAttr is overwritten below.
    const PaperAttributes& was = s_.g_lngPaperAttr;
    const bool samePaper = was.PaperSize == paper.PaperSize && was.PaperOrient == paper.PaperOrient &&
                           was.PaperWidth == paper.PaperWidth && was.PaperHeight == paper.PaperHeight &&
                           was.DrawWidth == paper.DrawWidth && was.DrawHeight == paper.DrawHeight &&
                           was.DrawMarginX == paper.DrawMarginX && was.DrawMarginY == paper.DrawMarginY;
    const bool sectionForm = s_.g_lngStaticForm == 0;
    // A section form keeps its current section's height where a page form keeps its label height.
    const bool sameLabels = sectionForm ? std::equal(label.begin(), label.begin() + 4, current.begin()) &&
                                              std::equal(label.begin() + 5, label.end(), current.begin() + 5)
                                        : label == current;
    // The state counts grid options from 1 and the page from 0, so option 3 is compared with a
    // stored 4.
    const bool sameGrid = s_.g_lngGridWidthIndex[0] == h + 1 && s_.g_lngGridWidthIndex[1] == v + 1;
    // The user-size number only means something while a user size is the paper.
    const bool userPaper = paper.PaperSize == kFirstUserPaperCode || paper.PaperSize == kLastUserPaperCode;
    const bool sameUserSize = !userPaper || s_.g_lngFreeSizeIndex == w.userSizeIndex;
    // For a section form LabelSize1 holds the height of the current section; it is kept here and
    // written back in place of the sheet's label height.
    const std::int32_t sectionHeight = s_.LabelSize1;

    s_.g_lngPaperAttr = paper;
    s_.g_lngFreeSizeIndex = w.userSizeIndex;
    s_.LabelPrint = label[0];
    s_.LabelNo0 = label[1];
    s_.LabelNo1 = label[2];
    s_.LabelSize0 = label[3];
    s_.LabelSize1 = sectionForm ? sectionHeight : label[4];
    s_.LabelGap0 = label[5];
    s_.LabelGap1 = label[6];
    if (!samePaper || !sameUserSize || !sameLabels || !sameGrid) s_.g_lngModified = 1;

    WizardHost& host = services_.host;
    host.SetPaperTools(paper.PaperSize);
    host.SetOrientTools(paper.PaperOrient);
    host.SetPageExtent();
    // The form query stays as it is: the push sends the page's own query back.
    engine_.putFormInfo(PushedFormInfo(s_));
    host.SetParamWindow();
    host.ScrollToOrigin();
    host.RefreshView();
    // The partial redraw area and the engine's clip are dropped and a full redraw is requested
    // before the canvas draws, since the whole page may have changed.
    ClearDirtyRect(s_);
    ClearEngineClip(engine_);
    s_.g_lngFullRedraw = 1;
    host.RedrawCanvas();
    host.SetMainCaption();
    host.SetScrollSteps();
    // The grid is changed through the host, with the option numbers counted from 1 again.
    host.ChangeGridPitchX(static_cast<std::int16_t>(h + 1));
    host.ChangeGridPitchY(static_cast<std::int16_t>(v + 1));
    return true;
}

// Only a Yes lets the wizard close. Nothing is undone here: a start-up setting already changed by
// a click stays changed.
bool WizardForm::cancel() {
    return services_.messages.show({kWizardCancelQuestion, kWizardTitle, MessageIcon::None, MessageButtons::YesNo}) ==
           MessageAnswer::Yes;
}

void WizardForm::help() { engine_.htmlHelp(kHelpFile, kWizardHelpTopic); }

// The cursor service is optional, while messages and host are used without a test and must be
// supplied.
void WizardForm::setPointer(PointerShape shape) {
    if (services_.cursor) services_.cursor->setPointer(shape);
}

void WizardForm::warn(const QString& text) {
    services_.messages.show({text, kWizardTitle, MessageIcon::Exclamation, MessageButtons::Ok});
}

}  // namespace rpt::designer
