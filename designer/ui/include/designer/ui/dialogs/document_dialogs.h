// The file information, password and new-form dialogs on Qt widgets, each over its model; and the
// document dialogs' opener the main window calls. User changes go to the model; what the model
// refuses is put back in the box.
#pragma once

#include <array>
#include <map>
#include <memory>

#include <QDialog>

#include "designer/core/common/neighbours.h"
#include "designer/core/dialogs/file_info_dialog.h"
#include "designer/core/dialogs/new_file_dialog.h"
#include "designer/core/dialogs/password_dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace rpt::designer {
class DialogRegistry;
}

namespace rpt::designer::ui {

class FormInfoOpener;

// FileInfo: "ファイル情報".
class FileInfoForm final : public QDialog {
    Q_OBJECT
public:
    // Loads the model and places the dialog over `owner` (centred the first time after start-up).
    FileInfoForm(FileInfoDialog& model, QWidget* owner, const ScreenMetrics& screen);

    QWidget* box(FileInfoBox b) const { return boxes_[static_cast<std::size_t>(b)]; }
    QString boxText(FileInfoBox b) const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* defaultsButton() const { return defaults_; }
    QCheckBox* flagBox(int i) const { return flags_[static_cast<std::size_t>(i)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showModel();
    void descriptionEdited();
    QWidget* focusTarget(FileInfoFocus focus) const;

    FileInfoDialog& model_;
    std::array<QWidget*, kFileInfoBoxCount> boxes_{};
    std::array<QCheckBox*, 3> flags_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* defaults_ = nullptr;
};

// Enter in a password box moves the focus; other keys and pastes are judged by the password
// filter. The boxes show "*" for each character and hold at most 31.
class PasswordBoxes : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    QLineEdit* addPasswordBox(PasswordFocus role);
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual QWidget* focusTarget(PasswordFocus focus) const = 0;

private:
    std::map<QObject*, PasswordFocus> roles_;
};

// frmPassword: "パスワード".
class PasswordForm final : public PasswordBoxes {
    Q_OBJECT
public:
    PasswordForm(PasswordDialog& model, QWidget* owner);
    QLineEdit* passwordBox() const { return txtPassword_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* readOnlyButton() const { return readOnly_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    QWidget* focusTarget(PasswordFocus focus) const override;

private:
    PasswordDialog& model_;
    QLineEdit* txtPassword_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* readOnly_ = nullptr;
};

// frmPassNew: "パスワード登録".
class PassNewForm final : public PasswordBoxes {
    Q_OBJECT
public:
    PassNewForm(PassNewDialog& model, QWidget* owner);
    QLineEdit* oldBox() const { return txtPassOld_; }
    QLineEdit* newBox() const { return txtPassword_; }
    QLineEdit* confirmBox() const { return txtPassword2_; }
    QLabel* oldLabel() const { return lblPassOld_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    QWidget* focusTarget(PasswordFocus focus) const override;

private:
    PassNewDialog& model_;
    QLabel* lblPassOld_ = nullptr;
    QLineEdit* txtPassOld_ = nullptr;
    QLineEdit* txtPassword_ = nullptr;
    QLineEdit* txtPassword2_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// newFile: "新規作成".
class NewFileForm final : public QDialog {
    Q_OBJECT
public:
    NewFileForm(NewFileDialog& model, QWidget* owner);
    QRadioButton* option(NewFormKind kind) const { return options_[static_cast<std::size_t>(kind)]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    // ｷｬﾝｾﾙ and the close box: the answer stays "cancelled"; ignored while OK's steps run.
    void reject() override;

private:
    NewFileDialog& model_;
    std::array<QRadioButton*, 2> options_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

struct DocumentDialogsServices {
    FileInfoServices fileInfo;
    NewFileServices newFile;  // its ports' messages also serve the password dialogs
    ScreenMetrics screen;
    QWidget* owner = nullptr;
    DialogRegistry* otherDialogs = nullptr;  // "optionForm", and "PaperInfo" without an opener below
    FormInfoOpener* formInfo = nullptr;      // opens "PaperInfo" on the tab asked for
};

// The document dialogs as the main window opens them, each modally over a fresh model.
class DocumentDialogsUi final : public DocumentDialogServices {
public:
    DocumentDialogsUi(DesignerState& state, EngineApi& engine, const DocumentDialogsServices& services)
        : s_(state), engine_(engine), services_(services) {}
    void showFileInfo() override;
    void showPassNew() override;
    void showPassword() override;
    void showNewFile() override;
    void showOptionForm() override;
    void showPaperInfo(bool labelTab, std::int32_t showMode) override;
    // The opener registered once the main window's parts exist (it outlives these dialogs).
    void setFormInfo(FormInfoOpener* opener) { services_.formInfo = opener; }

private:
    DesignerState& s_;
    EngineApi& engine_;
    DocumentDialogsServices services_;
};

}  // namespace rpt::designer::ui
