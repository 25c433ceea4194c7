// The form information dialog without its widgets: the state of its controls, what each control's
// event does to that state, the checks, and OK storing the values in the settings and sending them
// to the engine. A widget layer mirrors `controls()` and forwards the user's actions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QString>
#include <QStringList>

#include "designer/core/dialogs/label_sample.h"
#include "designer/core/dialogs/label_sheets.h"
#include "designer/core/dialogs/paper_values.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class MessagesPort;
class CursorPort;
struct WizardPaperTexts;

// What OK asks of the main window beside the settings and the engine.
class FormInfoHost {
public:
    virtual ~FormInfoHost() = default;
    virtual void SetPaperTools(std::int32_t paperSize) = 0;
    virtual void SetOrientTools(std::int32_t orientation) = 0;
    virtual void ResetZoomTo100() = 0;  // a section form shown at another zoom
    virtual void SetPageExtent() = 0;   // brings the page and drawing extents up to date
    virtual void ReloadSections() = 0;  // a section form: engine info, splitter, canvas size, sections
    virtual void SetParamWindow() = 0;
};

// The dialog's change state, kept by the opener between showing and dealing with the closed dialog.
enum FormInfoState : std::int32_t {
    kFormInfoUnchanged = 0,
    kFormInfoEdited = 1,
    kFormInfoStored = 2,
    kFormInfoSheetsChanged = -1,  // a label sheet was registered or deleted
};

inline constexpr int kFormInfoPaperTab = 1, kFormInfoLabelTab = 2, kFormInfoQueryTab = 3;
inline constexpr std::int32_t kUserSizeOption = 11;

struct FormInfoControls : LabelPanelTexts {
    std::int32_t paperOption = 0;  // 3..11, 0 while none is chosen
    bool userSizeOptionEnabled = false;
    QStringList freeSizeNames;
    std::int32_t freeSizeIndex = -1;
    std::int32_t orientOption = 0;  // 1 portrait, 2 landscape, 0 none
    std::int32_t scaleOption = -1;  // 0 millimetres, 1 inches, -1 none
    bool orientScaleEnabled = true;
    std::int32_t shownPaperImage = 1;  // the upright (1) or lying (2) sheet picture
    std::array<QString, 2> paperSize;  // width, height
    std::array<QString, 4> margin;     // left, top, right, bottom
    std::array<QString, 2> printArea;  // computed from the paper and margins
    // Label tab.
    bool labelChecked = false;
    bool labelItemsEnabled = false;
    std::uint32_t labelLineColor = 0xB0B0B0;  // RGB: black while the items are enabled
    QStringList labelNames;
    // Query tab and buttons.
    QString formQuery;
    bool okEnabled = true;
    int selectedTab = kFormInfoPaperTab;
    bool labelTabShown = true, queryTabShown = false;
};

class FormInfoDialog {
public:
    FormInfoDialog(DesignerState& state, EngineApi& engine, MessagesPort& messages, FormInfoHost& host);

    // Loads and fills the dialog from the settings, on the label tab when `labelTab`; the state ends 0.
    void open(bool labelTab);

    // Events of the paper tab.
    void clickPaperSize(std::int32_t code);
    void clickFreeSize(std::int32_t index);
    void clickOrient(std::int32_t orientation);
    void clickScale(std::int32_t unit);
    void editPaperSize(int i, const QString& text);
    void editMargin(int i, const QString& text);
    void editPrintArea(int i, const QString& text);
    void editFormQuery(const QString& text);
    void clickDefault();
    void selectTab(int tab);

    // Events of the label tab.
    void clickLabelCheck(bool checked);
    void enableLabelItems(bool on);
    // Each of these shrinks the axis' label size when the labels no longer fit the print area.
    void changeLabelNo(int i, std::int32_t value);
    void editLabelSize(int i, const QString& text);
    void editLabelGap(int i, const QString& text);
    // A label size or gap text left by the focus: written again with the label tab's number pattern.
    void leaveLabelSize(int i);
    void leaveLabelGap(int i);
    // Registers the working values under `typedName`; false when the name or a value is refused.
    bool registerLabelSheet(const QString& typedName);
    void deleteLabelSheet(int index);
    // Applies sheet `index`; false when it is out of range or its line is refused.
    bool applyLabelSheet(int index);

    // Reads the working values from the controls and checks them; warns and returns false on the first
    // failing check.
    bool checkPaperValues();
    // OK: true when the dialog closes.
    bool ok();
    // ｷｬﾝｾﾙ: true when the dialog closes (after an edit only when the user agrees).
    bool cancel();
    QString helpTopic() const;
    // ﾍﾙﾌﾟ: the topic of the selected tab in the help file.
    void help();

    // What the preview shows: the numbers of the label tab's captions and texts.
    LabelSampleValues sampleValues() const;

    const FormInfoControls& controls() const { return c_; }
    const PaperWorkingValues& workingValues() const { return values_; }
    std::int32_t state() const { return state_; }
    // The opener sets the state back to 0 once it has dealt with the closed dialog.
    void resetState() { state_ = kFormInfoUnchanged; }
    bool labelFileChanged() const { return sheets_.changed(); }

private:
    void selectPaperOption(std::int32_t code);
    void selectOrientOption(std::int32_t orientation);
    void selectScaleOption(std::int32_t unit);
    void paperSizeSelected(std::int32_t code);
    void showPaperTexts(const WizardPaperTexts& texts);
    void freeSizeSelected();
    void calcPrintArea(bool horizontal);
    void copySummaryCaptions();
    QString labelFallbackFormat() const;
    void leaveLabelLength(std::array<QString, 2>& texts, int i);
    void fillFromSettings();
    LengthUnit unit() const { return c_.scaleOption == 0 ? kUnitMm : kUnitInch; }

    DesignerState& s_;
    EngineApi& engine_;
    MessagesPort& messages_;
    FormInfoHost& host_;
    FormInfoControls c_;
    PaperWorkingValues values_;
    LabelSheetTable sheets_;
    std::int32_t state_ = kFormInfoUnchanged;
};

// What the main window does after the dialog closed with its state not 0.
class FormInfoViewRefresh {
public:
    virtual ~FormInfoViewRefresh() = default;
    // The canvas scroll bars, and for a section form the section view's horizontal one, to 0.
    virtual void ScrollToOrigin() = 0;
    virtual void RefreshView() = 0;
    virtual void RedrawCanvas() = 0;  // the whole canvas (the full-redraw flag is set)
    virtual void SetMainCaption() = 0;
    virtual void SetScrollSteps() = 0;
};

// Opens the dialog on the paper or the label tab, shows it through `showModal` (which returns when
// the dialog has closed), then brings the main window up to date when the dialog reports a change,
// a stored one or one left unstored; the state ends 0.
void ShowPaperInfo(FormInfoDialog& dialog, bool labelTab, const std::function<void()>& showModal, DesignerState& s,
                   EngineApi& engine, FormInfoViewRefresh& view, CursorPort* cursor);

}  // namespace rpt::designer
