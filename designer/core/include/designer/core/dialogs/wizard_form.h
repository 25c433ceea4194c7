// The form-creation wizard without its widgets: five pages (the form to design, paper and
// orientation, margins, labels, grid pitches), the moves between them with their checks, opening a
// chosen form file, and the finish that applies paper, labels and grid to the open document. A
// widget layer mirrors `controls()` and forwards the user's actions.
#pragma once

#include <array>
#include <cstdint>

#include <QString>
#include <QStringList>

#include "designer/core/dialogs/label_sample.h"
#include "designer/core/dialogs/label_sheets.h"
#include "designer/core/dialogs/wizard_rules.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class MessagesPort;
class CursorPort;
class FileDialogPort;

// What the wizard asks of the main window.
class WizardHost {
public:
    virtual ~WizardHost() = default;
    // The unsaved-changes question before another form replaces the open one; false when the user
    // cancelled it or the save failed.
    virtual bool SaveChangesFirst() = 0;
    // 0 when the form was opened; a failure has been reported.
    virtual std::int32_t OpenFormFile(const QString& path) = 0;
    virtual void SetPaperTools(std::int32_t paperSize) = 0;
    virtual void SetOrientTools(std::int32_t orientation) = 0;
    virtual void SetPageExtent() = 0;
    virtual void SetParamWindow() = 0;
    // The canvas scroll bars, and a section form's section scroll bar, to 0.
    virtual void ScrollToOrigin() = 0;
    virtual void RefreshView() = 0;
    virtual void RedrawCanvas() = 0;
    virtual void SetMainCaption() = 0;
    virtual void SetScrollSteps() = 0;
    // Grid index 1..14 of each axis; the view redraws and the engine gets the pitch.
    virtual void ChangeGridPitchX(std::int16_t index) = 0;
    virtual void ChangeGridPitchY(std::int16_t index) = 0;
};

inline const QString kWizardHelpTopic = QStringLiteral("フォーム設定ウィザード.htm");
inline const QString kWizardCancelQuestion = QStringLiteral("ウィザードを終了してもよろしいですか？");
inline const QString kWizardChooseFormMessage = QStringLiteral("フォームを選択して下さい。");
inline const QString kWizardChooseOrientMessage = QStringLiteral("用紙方向を選択して下さい。");
inline const QString kWizardChoosePaperMessage = QStringLiteral("用紙サイズを選択して下さい。");
inline const QString kWizardChooseGridXMessage = QStringLiteral("ｸﾞﾘｯﾄﾞの間隔(横)を選択して下さい。");
inline const QString kWizardChooseGridYMessage = QStringLiteral("ｸﾞﾘｯﾄﾞの間隔(縦)を選択して下さい。");

inline constexpr int kWizardPageCount = 5;
inline constexpr int kWizardGridOptions = 14;
inline constexpr int kWizardRecentFiles = 6;

// The first page's file options.
enum WizardFileOption : std::int32_t { kWizardNoFile = -1, kWizardNewForm = 0, kWizardOpenFile = 1, kWizardRecentFile = 2 };

// The grid options' captions by axis, option i standing for grid index i + 1.
QStringList wizardGridCaptions(bool vertical);

struct WizardControls : LabelPanelTexts {
    int page = 1;
    bool prevEnabled = false, nextEnabled = false, finishEnabled = false;
    // Page 1.
    std::int32_t fileOption = kWizardNoFile;
    QString formFile;
    bool formFileEnabled = false;  // the path box and its "…" button
    QStringList recentFiles;
    std::int32_t recentIndex = -1;
    bool recentEnabled = false;
    bool dispInit = false;    // checked: show the wizard at start-up
    bool dispDialog = false;  // checked: do not show it
    // Page 2.
    std::int32_t orientation = 0;  // 1 portrait, 2 landscape, 0 none
    std::int32_t paperOption = 0;  // 3..11, 0 none
    bool userSizeEnabled = false;
    QStringList userSizes;
    std::int32_t userSizeIndex = -1;
    bool orientScaleEnabled = true;
    // Page 3; the print area follows the paper and margins (paper.printAreaWidth()).
    std::int32_t unit = -1;  // 0 millimetres, 1 inches, -1 none
    WizardPaperTexts paper;
    std::int32_t shownPaperImage = 1;  // the upright (1) or lying (2) sheet picture
    // Page 4, beside the counts, sizes, gaps and summary of `LabelPanelTexts`.
    bool labelPrint = false, labelItemsEnabled = false;
    QStringList labelNames;
    std::int32_t labelSheetIndex = -1;
    // Page 5: the chosen option of each axis, -1 none.
    std::int32_t gridX = -1, gridY = -1;
};

class WizardForm {
public:
    struct Services {
        MessagesPort& messages;
        WizardHost& host;
        FileDialogPort* fileDialog = nullptr;
        CursorPort* cursor = nullptr;
    };
    WizardForm(DesignerState& state, EngineApi& engine, Services services);

    // Loading: every choice empty, the recent files, the user sizes and the label sheets listed.
    void open();

    // Page 1.
    void clickFileOption(std::int32_t option);
    void editFormFile(const QString& path);
    void selectRecent(std::int32_t index);
    void clickDispInit(bool checked);
    void clickDispDialog(bool checked);
    // "…": the chosen path goes into the path box; nothing when the user cancels.
    void browseFormFile();

    // Pages 2 and 3.
    void clickOrient(std::int32_t orientation);
    void clickPaperSize(std::int32_t option);
    void clickFreeSize(std::int32_t index);
    void clickScale(std::int32_t unit);
    void clickDefault();
    void editPaperSize(int i, const QString& text);
    void editMargin(int i, const QString& text);

    // Page 4.
    void clickLabelCheck(bool checked);
    void changeLabelNo(int i, std::int32_t value);
    void editLabelSize(int i, const QString& text);
    void editLabelGap(int i, const QString& text);
    void leaveLabelSize(int i);
    void leaveLabelGap(int i);
    // False when the index names no sheet or its line is refused.
    bool applyLabelSheet(int index);
    LabelSampleValues sampleValues() const;

    // Page 5.
    void clickGridX(std::int32_t option);
    void clickGridY(std::int32_t option);

    // Buttons. `finish` and `cancel` return true when the wizard closes.
    void next();
    void prev();
    bool finish();
    bool cancel();
    void help();

    const WizardControls& controls() const { return c_; }
    const WizardFormValues& values() const { return values_; }

private:
    void setPageButtons();
    void copySummary();
    void paperOptionSelected(std::int32_t option);
    void applyFreeSize();
    void reapplyPaper();
    void selectPaperOption(std::int32_t option);
    void selectOrient(std::int32_t orientation);
    QString labelFallbackFormat() const;
    void leaveLabelLength(std::array<QString, 2>& texts, int i);
    bool openChosenFile();
    bool applySettings();
    LengthUnit unit() const { return c_.unit == 1 ? kUnitInch : kUnitMm; }
    void setPointer(PointerShape shape);
    void warn(const QString& text);

    DesignerState& s_;
    EngineApi& engine_;
    Services services_;
    WizardControls c_;
    WizardFormValues values_;
    LabelSheetTable sheets_;
};

}  // namespace rpt::designer
