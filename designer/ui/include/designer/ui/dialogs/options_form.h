// The environment options dialog (optionForm) and the folder picker (WorkDirForm) as Qt widgets:
// they mirror the models' controls and forward the user's actions to them.
#pragma once

#include <array>

#include <QDialog>

#include "designer/core/common/placement.h"
#include "designer/core/dialogs/folder_picker.h"
#include "designer/core/dialogs/options_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QTreeView;
class QFileSystemModel;

namespace rpt::designer::ui {

class OptionsForm final : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog from the settings at once.
    OptionsForm(DesignerState& state, EngineApi& engine, OptionsHost& host, const OptionsServices& services,
                QWidget* parent = nullptr);

    OptionsDialog& model() { return dialog_; }
    // Shows the model's controls in the widgets (without raising their edit signals).
    void showControls();

protected:
    // Centred over the main window at the first load after start-up, later where it last closed;
    // kept on the screen always.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildGeneralTab(QWidget* page);
    void buildUserSizeTab(QWidget* page);
    void buildMarginTab(QWidget* page);
    void okClicked();
    void cancelClicked();
    void focusRefused();

    ScreenMetrics screenMetrics() const;

    DesignerState& s_;
    OptionsDialog dialog_;
    const ScreenPort* screen_ = nullptr;
    bool placed_ = false;
    bool showing_ = false;
    QTabWidget* tabs_ = nullptr;
    std::array<QPushButton*, 3> colors_{};
    std::array<QRadioButton*, 4> memory_{};
    QScrollBar* undo_ = nullptr;
    QLabel* undoLabel_ = nullptr;
    std::array<QLineEdit*, kPathCount> paths_{};
    std::array<QCheckBox*, kCheckCount> checks_{};
    QLineEdit* dpi_ = nullptr;
    std::array<QRadioButton*, 2> scale_{}, orient_{};
    std::array<QLabel*, 2> paperImage_{};
    std::array<QLineEdit*, 2> paperSize_{}, printArea_{};
    std::array<QLineEdit*, 4> margin_{};
    QLineEdit* freeName_ = nullptr;
    QListWidget* freeSizes_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

// The folder picker: a folder tree from "/", the opened folder in LabelDirName.
class WorkDirForm final : public QDialog {
    Q_OBJECT
public:
    // Preset from g_strSelectedDirectory; OK writes the opened folder back there.
    WorkDirForm(DesignerState& state, MessagesPort* messages, const QString& caption, QWidget* parent = nullptr);

    // Opens a folder as a double click in the tree does.
    bool openFolder(const QString& path);
    const FolderPicker& picker() const { return picker_; }

private:
    DesignerState& s_;
    FolderPicker picker_;
    QLabel* label_ = nullptr;
    QTreeView* tree_ = nullptr;
    QFileSystemModel* model_ = nullptr;
};

}  // namespace rpt::designer::ui
