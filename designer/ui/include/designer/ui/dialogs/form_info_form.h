// The form information dialog (PaperInfo, "フォーム情報") as Qt widgets over its model, and its
// opener: the widgets mirror the model's controls and forward the user's actions to it.
#pragma once

#include <array>
#include <memory>

#include <QDialog>
#include <QImage>

#include "designer/core/common/placement.h"
#include "designer/core/dialogs/form_info_dialog.h"
#include "designer/ui/dialogs/paper_widgets.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace rpt::designer {
class DialogRegistry;
}

namespace rpt::designer::ui {

struct PaperBoxes;

class FormInfoForm final : public QDialog {
    Q_OBJECT
public:
    // Shows the controls of an opened model; placed by the caller.
    FormInfoForm(FormInfoDialog& model, QWidget* owner);

    // Shows the model's controls in the widgets (without raising their edit signals) and redraws
    // the preview.
    void showModel();
    const QImage& sample() const { return sample_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPaperTab(QWidget* page);
    void buildLabelTab(QWidget* page);
    void buildQueryTab(QWidget* page);
    // Runs a user action on the model, then shows what it left.
    template <typename Action>
    void act(Action action);
    PaperBoxes paperBoxes() const;
    void drawSample();
    void nameEdited(const QString& text);

    FormInfoDialog& model_;
    bool showing_ = false;
    QTabWidget* tabs_ = nullptr;
    std::array<QRadioButton*, 9> paperOptions_{};  // codes 3..11
    QComboBox* freeSize_ = nullptr;
    std::array<QRadioButton*, 2> orient_{}, scale_{};
    std::array<QWidget*, 2> orientFrames_{};  // the orientation and unit frames
    std::array<QLabel*, 2> paperImage_{};
    std::array<QLineEdit*, 2> paperSize_{}, printArea_{};
    std::array<QLineEdit*, 4> margin_{};
    QPushButton* default_ = nullptr;
    // Label tab.
    QCheckBox* chkLabel_ = nullptr;
    LabelPanelWidgets label_;
    std::array<QFrame*, 12> lines_{};
    QLabel* picSample_ = nullptr;
    QComboBox* labelName_ = nullptr;
    QString acceptedName_;
    QPushButton* regist_ = nullptr;
    QPushButton* delete_ = nullptr;
    std::vector<QWidget*> labelItems_;  // what the check box enables
    QPlainTextEdit* query_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    QImage sample_;
};

// The dialog's size and place as designed, in twips.
inline constexpr WindowRect kFormInfoDesignedRect{2025, 825, 7620, 4965};

// m_subShowPaperInfo with the dialog's widgets. One model serves every showing, so its working
// values and label pattern carry from one opening to the next.
class FormInfoOpener {
public:
    struct Services {
        MessagesPort* messages = nullptr;
        CursorPort* cursor = nullptr;
        FormInfoHost* host = nullptr;         // what OK asks of the main window
        FormInfoViewRefresh* view = nullptr;  // what the main window does after a change
        ScreenMetrics screen;
        QWidget* owner = nullptr;
    };
    FormInfoOpener(DesignerState& state, EngineApi& engine, const Services& services);
    ~FormInfoOpener();

    // Opens the dialog modally, on the label tab when `labelTab`.
    void show(bool labelTab);
    // Registers "PaperInfo" (the paper tab, as ID_Paper and the property panel open it).
    void registerIn(DialogRegistry& registry);

    // The form while it is shown (tests drive it through this); null otherwise.
    FormInfoForm* form() const { return form_; }
    FormInfoDialog& model() { return model_; }

private:
    DesignerState& s_;
    EngineApi& engine_;
    Services services_;
    FormInfoDialog model_;
    FormInfoForm* form_ = nullptr;
};

// Registers "PaperInfo" on an opener the registry keeps (its model lives as long as the registration);
// the opener is returned for callers that open the label tab too.
std::shared_ptr<FormInfoOpener> registerFormInfoOpener(DialogRegistry& registry, DesignerState& state, EngineApi& engine,
                                                       const FormInfoOpener::Services& services);

}  // namespace rpt::designer::ui
