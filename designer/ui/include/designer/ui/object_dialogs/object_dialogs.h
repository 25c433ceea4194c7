// The barcode dialog (barForm) and the image dialog (ImageForm) as Qt widgets over their models,
// and their openers, registered by name: "barForm" is filled from the current barcode's string and
// shown by its filler, "ImageForm" loads itself from the current image when it opens.
#pragma once

#include <array>

#include <QDialog>

#include "designer/core/object_dialogs/bar_form.h"
#include "designer/core/object_dialogs/image_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace rpt::designer {
class DialogRegistry;
class ScreenPort;
}  // namespace rpt::designer

namespace rpt::designer::ui {

struct DialogOpenerParts;

// Centres a dialog over the main window at its first loading in a run.
void CentreAtFirstLoad(QDialog* dialog, DesignerState& s, const QString& name, const ScreenPort& screen,
                       QWidget* mainWindow);

// barForm: mirrors the model's controls; programmatic changes run no handler.
class BarFormView final : public QDialog {
    Q_OBJECT
public:
    BarFormView(DesignerState& state, const ObjectDialogContext& context, const ScreenPort& screen, QWidget* mainWindow);
    void load(const BarFormValues& values);
    const BarForm& model() const { return form_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildWholeTab();
    QWidget* buildSizeTab();
    QWidget* buildQrTab(bool micro);
    QWidget* buildPdfTab(bool micro);
    QWidget* scrollRow(BarScroll scroll, const QString& name);
    QComboBox* makeList(BarList list, const QString& name);
    void dataEdited();
    bool apply();
    void mirror();

    DesignerState& s_;
    ObjectDialogContext context_;
    BarForm form_;
    const ScreenPort& screen_;
    QWidget* mainWindow_;
    QTabWidget* tabs_ = nullptr;
    QButtonGroup* shubetu_ = nullptr;
    QButtonGroup* kinds_ = nullptr;
    QButtonGroup* angles_ = nullptr;
    QButtonGroup* qrLevels_ = nullptr;
    QButtonGroup* microQrLevels_ = nullptr;
    QLabel* codeLabel_ = nullptr;
    QPlainTextEdit* data_ = nullptr;
    QString acceptedData_;
    QCheckBox* checkDigit_ = nullptr;
    std::array<QGroupBox*, 4> frames_{};  // bar length, bar widths, gap, space widths
    std::array<QScrollBar*, kBarScrollCount> scrolls_{};
    std::array<QLabel*, kBarScrollCount> panels_{};
    std::array<QComboBox*, kBarListCount> lists_{};
    bool mirroring_ = false;
};

// ImageForm: one tab of options; mirrors the model.
class ImageFormView final : public QDialog {
    Q_OBJECT
public:
    ImageFormView(DesignerState& state, const ObjectDialogContext& context, const ScreenPort& screen,
                  QWidget* mainWindow);
    void load();
    const ImageForm& model() const { return form_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void mirror();

    DesignerState& s_;
    ImageForm form_;
    const ScreenPort& screen_;
    QWidget* mainWindow_;
    QButtonGroup* shubetu_ = nullptr;
    QButtonGroup* dpiOptions_ = nullptr;
    QButtonGroup* backModes_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QPushButton* fileButton_ = nullptr;
    QScrollBar* dpi_ = nullptr;
    QLabel* dpiLabel_ = nullptr;
    bool mirroring_ = false;
};

// Registers the barcode dialog's filler and opener and the image dialog's opener; nothing without
// the state, the engine and a screen.
void registerObjectDialogs(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
