// The form-creation wizard (WizFormCreate, "フォーム設定ウィザード") as Qt widgets over its model,
// and its registration under that name: five pages in a stack without headers, changed only by the
// buttons below them.
#pragma once

#include <array>
#include <memory>

#include <QDialog>
#include <QImage>

#include "designer/core/common/placement.h"
#include "designer/core/dialogs/wizard_form.h"
#include "designer/ui/dialogs/paper_widgets.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QWidget;

namespace rpt::designer {
class DialogRegistry;
}  // namespace rpt::designer

namespace rpt::designer::ui {

struct PaperBoxes;

struct DialogOpenerParts;

inline const QString kWizFormCreateName = QStringLiteral("WizFormCreate");
// The dialog's size as designed, in twips.
inline constexpr WindowRect kWizardDesignedRect{0, 0, 7335, 5250};

class WizFormCreate final : public QDialog {
    Q_OBJECT
public:
    // Shows the controls of an opened model; placed by the caller.
    WizFormCreate(WizardForm& model, QWidget* owner);

    void showModel();
    const QImage& sample() const { return sample_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFilePage();
    QWidget* buildPaperPage();
    QWidget* buildMarginPage();
    QWidget* buildLabelPage();
    QWidget* buildGridPage();
    template <typename Action>
    void act(Action action);
    PaperBoxes paperBoxes() const;
    void finish();

    WizardForm& model_;
    bool showing_ = false;
    QStackedWidget* pages_ = nullptr;
    QPushButton *cancel_ = nullptr, *prev_ = nullptr, *next_ = nullptr, *ok_ = nullptr, *help_ = nullptr;
    // Page 1.
    std::array<QRadioButton*, 3> fileOptions_{};
    QLineEdit* formFile_ = nullptr;
    QPushButton* browse_ = nullptr;
    QListWidget* recent_ = nullptr;
    QCheckBox *dispInit_ = nullptr, *dispDialog_ = nullptr;
    // Page 2.
    std::array<QRadioButton*, 2> orient_{};
    std::array<QRadioButton*, 9> paperOptions_{};  // 3..11
    QComboBox* freeSize_ = nullptr;
    QWidget *orientFrame_ = nullptr, *scaleFrame_ = nullptr;
    QLabel* orientPicture_ = nullptr;
    // Page 3.
    std::array<QRadioButton*, 2> scale_{};
    std::array<QLineEdit*, 2> paperSize_{}, printArea_{};
    std::array<QLineEdit*, 4> margin_{};
    std::array<QLabel*, 2> paperImage_{};
    // Page 4.
    QCheckBox* chkLabel_ = nullptr;
    QComboBox* labelName_ = nullptr;
    LabelPanelWidgets label_;
    QLabel* picSample_ = nullptr;
    // Page 5.
    std::array<QRadioButton*, kWizardGridOptions> gridX_{}, gridY_{};
    QImage sample_;
};

// Shows the wizard modally, centred over its owner. The wizard while it is shown is handed to
// `onShown` (tests drive it through this).
class WizardOpener {
public:
    struct Services {
        MessagesPort* messages = nullptr;
        FileDialogPort* fileDialog = nullptr;
        CursorPort* cursor = nullptr;
        WizardHost* host = nullptr;
        ScreenMetrics screen;
        QWidget* owner = nullptr;
    };
    WizardOpener(DesignerState& state, EngineApi& engine, const Services& services);
    void show();
    WizFormCreate* form() const { return form_; }

private:
    DesignerState& s_;
    EngineApi& engine_;
    Services services_;
    WizFormCreate* form_ = nullptr;
};

// Registers "WizFormCreate" when the parts it needs are given (state, engine, messages, the form
// information host and view, the view settings, the save question and the open); returns its opener,
// null when not registered.
std::shared_ptr<WizardOpener> registerWizardForm(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
