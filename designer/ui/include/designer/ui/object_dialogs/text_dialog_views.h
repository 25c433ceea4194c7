// The text and data-field dialog (textForm) and the select-button dialog (checkBox) on Qt widgets
// over their headless models, and their openers, registered by name.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QDialog>

#include "designer/core/object_dialogs/select_button_form.h"
#include "designer/core/object_dialogs/text_form.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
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

// The picture of a transform kind (1..26) and of a select-button shape (1..9), drawn in code.
QPixmap TransformPicture(int kind);
QPixmap SelectButtonPicture(int style);

// Mirrors the model's controls; programmatic changes run no handler.
class TextFormView final : public QDialog {
    Q_OBJECT
public:
    TextFormView(DesignerState& state, TextFormServices services, BeepPort& beep, ClipboardPort* clipboard,
                 const ScreenPort& screen, QWidget* mainWindow);
    // The Load and activation events.
    void load();
    // The controls filled again from the current attributes while the dialog is open.
    void fillValues(const std::function<void(TextFormControls&)>& fill);
    const TextForm& model() const { return form_; }
    TextForm& model() { return form_; }

protected:
    // Activation: the dialog is moved back inside the screen.
    void showEvent(QShowEvent* event) override;

private:
    using Member = TextFormControl TextFormControls::*;
    struct Bound {
        Member member;
        QWidget* widget;
    };
    QScrollBar* bar(Member member, const QString& name);
    QLabel* label(Member member, const QString& name);
    QWidget* group(Member member, const QString& name, const QString& caption, const QStringList& options);
    QCheckBox* check(Member member, const QString& name, const QString& caption);
    QWidget* barRow(const QString& caption, Member bar, const QString& barName, Member label, const QString& labelName);
    QWidget* buildLayoutTab();
    QWidget* buildFontTab();
    QWidget* buildTextTab();
    QWidget* build3DTab();
    QWidget* buildOutlineTab();
    QWidget* buildTransformTab();
    QWidget* buildQueryTab();
    void takeTexts();
    void mirror();

    DesignerState& s_;
    TextForm form_;
    const ScreenPort& screen_;
    QWidget* mainWindow_;
    bool mirroring_ = false;
    std::vector<Bound> bars_, labels_, checks_;
    std::vector<std::pair<Member, QButtonGroup*>> groups_;
    QTabWidget* tabs_ = nullptr;
    QComboBox* font_ = nullptr;
    std::array<QPlainTextEdit*, 2> texts_{};
    QLabel* textCols_ = nullptr;
    FormatView* formatView_ = nullptr;
    QLabel* lineColor_ = nullptr;
    QPushButton* lineColorButton_ = nullptr;
    QListWidget* transforms_ = nullptr;
    QLabel* transformPicture_ = nullptr;
    QLineEdit* query_ = nullptr;
    QLineEdit* calc_ = nullptr;
};

class SelectButtonView final : public QDialog {
    Q_OBJECT
public:
    // Without a screen the dialog stays where it is shown.
    SelectButtonView(DesignerState& state, SelectButtonServices services, QWidget* owner,
                     const ScreenPort* screen = nullptr);
    void load();
    const SelectButtonForm& model() const { return form_; }

protected:
    // Activation: the dialog is moved back inside the screen.
    void showEvent(QShowEvent* event) override;

private:
    void mirror();

    SelectButtonForm form_;
    const ScreenPort* screen_ = nullptr;
    QButtonGroup* styles_ = nullptr;
    QButtonGroup* sizes_ = nullptr;
    QButtonGroup* hpos_ = nullptr;
    QButtonGroup* vpos_ = nullptr;
    QComboBox* lineWidth_ = nullptr;
    QLabel* lineWidthLabel_ = nullptr;
    QCheckBox* optionType_ = nullptr;
    QWidget* spin_ = nullptr;  // spinSelMax: its two arrows
    QAbstractButton* spinUp_ = nullptr;
    QAbstractButton* spinDown_ = nullptr;
    QLabel* selMax_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
};

// Registers "textForm" and "checkBox" when the parts they need are there; each is built afresh at
// each opening and shown modally.
void registerTextDialogs(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
