// The grid field dialog (gridForm) on Qt widgets over its headless model: the tabs "全体" and
// "列情報" with the column's edit-format frame, and its opener, registered by name.
#pragma once

#include <array>

#include <QDialog>

#include "designer/core/object_dialogs/grid_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTabWidget;

namespace rpt::designer {
class BeepPort;
class ClipboardPort;
class DialogRegistry;
class ScreenPort;
}  // namespace rpt::designer

namespace rpt::designer::ui {

class FormatView;
struct DialogOpenerParts;

// Mirrors the model's controls; programmatic changes run no handler.
class GridFormView final : public QDialog {
    Q_OBJECT
public:
    GridFormView(DesignerState& state, GridFormServices services, BeepPort& beep, ClipboardPort* clipboard,
                 const ScreenPort& screen, QWidget* mainWindow);
    // The Load event: fills the dialog from the selected grid, centred at the first load of the run.
    void load();
    const GridForm& model() const { return form_; }
    FormatView* formatView() const { return formatView_; }

private:
    QWidget* buildWholeTab();
    QWidget* buildColumnTab();
    // A bar with its value label beside it; `changed` runs the model's handler.
    QScrollBar* addBar(QWidget* host, const QString& name, QLabel*& label, const QString& labelName,
                       void (GridForm::*changed)(std::int32_t));
    void mirror();

    DesignerState& s_;
    GridForm form_;
    const ScreenPort& screen_;
    QWidget* mainWindow_;
    bool mirroring_ = false;

    QTabWidget* tabs_ = nullptr;
    // 全体
    QScrollBar* cols_ = nullptr;
    QScrollBar* rows_ = nullptr;
    QScrollBar* fieldWidth_ = nullptr;
    QScrollBar* fieldHeight_ = nullptr;
    QLabel* labelCols_ = nullptr;
    QLabel* labelRows_ = nullptr;
    std::array<QLabel*, 2> labelFieldWidth_{};
    std::array<QLabel*, 2> labelFieldHeight_{};
    std::array<QComboBox*, 3> ruleLists_{};
    QComboBox* ruleList3d_ = nullptr;
    QCheckBox* threeD_ = nullptr;
    QCheckBox* dataRowsOnly_ = nullptr;
    QCheckBox* vertical_ = nullptr;
    QLabel* lblQuery_ = nullptr;
    QLineEdit* query_ = nullptr;
    // 列情報
    QScrollBar* colNo_ = nullptr;
    QLabel* labelColNo_ = nullptr;
    QComboBox* font_ = nullptr;
    QScrollBar* fontSize_ = nullptr;
    QScrollBar* yokobai_ = nullptr;
    QScrollBar* charPitch_ = nullptr;
    QScrollBar* linePitch_ = nullptr;
    QScrollBar* colWidth_ = nullptr;
    QScrollBar* offsetX_ = nullptr;
    QScrollBar* offsetY_ = nullptr;
    QScrollBar* lineFeed_ = nullptr;
    QLabel* labelFontSize_ = nullptr;
    QLabel* labelYokobai_ = nullptr;
    QLabel* labelCharPitch_ = nullptr;
    QLabel* labelLinePitch_ = nullptr;
    QLabel* labelColWidth_ = nullptr;
    QLabel* labelOffsetX_ = nullptr;
    QLabel* labelOffsetY_ = nullptr;
    QLabel* labelLineFeed_ = nullptr;
    QComboBox* alignment_ = nullptr;
    QComboBox* verticalPlace_ = nullptr;
    QCheckBox* multiline_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QCheckBox* keyword_ = nullptr;
    QLineEdit* colName_ = nullptr;
    FormatView* formatView_ = nullptr;
};

// Registers "gridForm" when the parts it needs are there: it is built afresh at each opening and
// shown modally.
void registerGridForm(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
