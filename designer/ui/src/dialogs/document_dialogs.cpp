/*
 * Holds the file information, password, new password and new form dialogs, and the functions that
 * open them. Each form keeps a reference to a model that decides what is accepted, where the focus
 * goes and whether the dialog may close; the form builds the widgets, passes input on and shows
 * the result. The show functions declare the model before the form, so the form is destroyed first
 * and its reference stays valid. Two event filters handle Enter and double clicks, one for the
 * file information boxes and one shared by the password forms.
 */
#include "designer/ui/dialogs/document_dialogs.h"

#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/key_filters.h"
#include "designer/core/dialogs/options_dialog.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/dialogs/form_info_form.h"
#include "platform/services.h"

namespace rpt::designer::ui {
namespace {

// The carriage return character code, which is how both Enter keys are reported to the key
// handlers.
constexpr std::int16_t kEnter = 13;

// Qt tells the main Return key from the one on the keypad, so both are tested. Modifiers are
// ignored: Shift+Enter counts as Enter too.
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The face the line-break boxes show their characters in, as the platform maps it.
QFont kinsokuFont(const QFont& base) {
    QFont font = base;
    const QByteArray face = ConvertString(QStringLiteral("ＭＳ ゴシック"));
    // Without a mapped family the box keeps the family it already had.
    if (const auto family = platform::mappedFamily(std::string_view(face.constData(), face.size())))
        font.setFamily(QString::fromStdString(*family));
    return font;
}

QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// --- FileInfo -----------------------------------------------------------------------------------

FileInfoForm::FileInfoForm(FileInfoDialog& model, QWidget* owner, const ScreenMetrics& screen)
    : QDialog(owner), model_(model) {
    setWindowTitle(kFileInfoCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Runs before any widget is filled, because showModel, the OK state and the placement below
    // all read from the opened model.
    model_.open();

    auto* frame1 = new QFrame(this);
    auto* texts = new QFormLayout(frame1);
    auto* name = new QLineEdit(frame1);
    auto* creator = new QLineEdit(frame1);
    auto* description = new QPlainTextEdit(frame1);
    description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next box instead of putting a tab character into the description.
    description->setTabChangesFocus(true);
    texts->addRow(QStringLiteral("フォームファイル名称"), name);
    texts->addRow(QStringLiteral("作成者"), creator);
    texts->addRow(QStringLiteral("ファイルの説明"), description);

    auto* frame2 = new QGroupBox(QStringLiteral("禁則文字"), this);
    auto* lists = new QFormLayout(frame2);
    auto* head = new QLineEdit(frame2);
    auto* tail = new QLineEdit(frame2);
    head->setFont(kinsokuFont(head->font()));
    tail->setFont(kinsokuFont(tail->font()));
    defaults_ = button(QStringLiteral("初期値に戻す"), frame2);
    lists->addRow(defaults_);
    lists->addRow(QStringLiteral("行頭禁則文字"), head);
    lists->addRow(QStringLiteral("行末禁則文字"), tail);

    // The three flags are carried but not shown.
    auto* frame3 = new QFrame(this);
    frame3->hide();
    auto* flagLayout = new QVBoxLayout(frame3);
    flags_ = {new QCheckBox(QStringLiteral("文字列のパターン描画を行なう"), frame3),
              new QCheckBox(QStringLiteral("ｶﾗｰ描画を行なう"), frame3),
              new QCheckBox(QStringLiteral("高速印刷モードにする"), frame3)};
    for (QCheckBox* c : flags_) flagLayout->addWidget(c);

    ok_ = button(QStringLiteral("OK"), this);
    cancel_ = button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    help_ = button(QStringLiteral("ﾍﾙﾌﾟ"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(frame2);
    layout->addWidget(frame3);
    layout->addLayout(buttons);

    // The order must follow the numbering of FileInfoBox: eventFilter and showModel turn a
    // position from 0 up straight into a box value by a cast.
    boxes_ = {name, creator, description, head, tail};
    const std::array<FileInfoBox, 4> lineBoxes{FileInfoBox::FormName, FileInfoBox::Creator, FileInfoBox::KinsokuHead,
                                               FileInfoBox::KinsokuTail};
    for (FileInfoBox b : lineBoxes) {
        auto* edit = static_cast<QLineEdit*>(box(b));
        new TextBoxFilter(edit, TextBoxFilter::Kind::ByteLimit, FileInfoByteLimit(b));
        connect(edit, &QLineEdit::textChanged, this, [this, b](const QString& text) { model_.editText(b, text); });
    }
    // The description gets no byte filter like the line boxes; a text that the model refuses is
    // undone after the change instead.
    connect(description, &QPlainTextEdit::textChanged, this, &FileInfoForm::descriptionEdited);
    // Installed after the byte filters, so Enter is seen first.
    for (QWidget* w : boxes_) w->installEventFilter(this);
    // A toggle of one flag sends all three, since setFlags takes them together, in the order of
    // flags_.
    for (std::size_t i = 0; i < flags_.size(); ++i)
        connect(flags_[i], &QCheckBox::toggled, this,
                [this] { model_.setFlags(flags_[0]->isChecked(), flags_[1]->isChecked(), flags_[2]->isChecked()); });

    connect(defaults_, &QPushButton::clicked, this, [this] {
        // The model resets its own values first; showModel then copies them into the boxes.
        model_.clickDefaults();
        showModel();
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The dialog closes only if the model agrees. When ok returns false it stays open with the
        // input intact, and cancel below works the same way.
        if (model_.ok()) accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (model_.cancel()) reject();
    });
    connect(help_, &QPushButton::clicked, this, [this] { model_.help(); });

    showModel();
    ok_->setEnabled(model_.controls().okEnabled);
    const WindowRect shown = fitToLayout(this, kFileInfoDesignedRect, screen);
    // Placed last, once the layout is complete, because the position depends on the final width
    // and height. Without an owner the model gets an empty rectangle in its place.
    applyWindowRect(this, model_.place(owner ? windowRectTwips(owner, screen) : WindowRect{}, shown.width, shown.height, screen),
                    screen);
}

QString FileInfoForm::boxText(FileInfoBox b) const {
    // The description is the only QPlainTextEdit among the boxes; the others are line edits, and
    // the static casts here and below rely on that.
    if (b == FileInfoBox::Description) return static_cast<QPlainTextEdit*>(box(b))->toPlainText();
    return static_cast<QLineEdit*>(box(b))->text();
}

void FileInfoForm::showModel() {
    const FileInfoControls& c = model_.controls();
    for (int i = 0; i < kFileInfoBoxCount; ++i) {
        const auto b = static_cast<FileInfoBox>(i);
        // Boxes that already match are skipped, since setting a text again would move the cursor
        // and drop the undo history.
        if (boxText(b) == c.box(b)) continue;
        if (b == FileInfoBox::Description) {
            const QSignalBlocker blocker(box(b));
            static_cast<QPlainTextEdit*>(box(b))->setPlainText(c.box(b));
        } else {
            // Signals are not blocked here, so a changed text returns to the model through
            // textChanged and editText.
            static_cast<QLineEdit*>(box(b))->setText(c.box(b));
        }
    }
    const std::array<bool, 3> flags{c.fontPath, c.colorMode, c.printMode};
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        // The toggled handler reads all three boxes, so a half-finished update must not reach it.
        // With all boxes off and the model holding on, on, off, setting the first box would
        // otherwise report on, off, off and wipe the model's second flag.
        const QSignalBlocker blocker(flags_[i]);
        flags_[i]->setChecked(flags[i]);
    }
}

// Offers the whole text to the model after each change. If it is accepted nothing more is done; if
// not, the box is set back to the model's text, with signals blocked so that this does not call
// the method again.
void FileInfoForm::descriptionEdited() {
    auto* edit = static_cast<QPlainTextEdit*>(box(FileInfoBox::Description));
    const QString text = edit->toPlainText();
    if (model_.editText(FileInfoBox::Description, text)) return;
    // A refused paste or key: the box shows what the model holds.
    const QSignalBlocker blocker(edit);
    // Read before setPlainText, which puts the cursor back at the start.
    const int cursor = edit->textCursor().position();
    edit->setPlainText(model_.controls().box(FileInfoBox::Description));
    QTextCursor c = edit->textCursor();
    // The restored text can be shorter than the refused one: with the cursor at 12 after a paste
    // and 9 characters in the model, the cursor goes to 9, the end of the text.
    c.setPosition(std::min(cursor, static_cast<int>(edit->toPlainText().size())));
    edit->setTextCursor(c);
}

QWidget* FileInfoForm::focusTarget(FileInfoFocus focus) const {
    if (focus == FileInfoFocus::Ok) return ok_;
    if (focus == FileInfoFocus::Cancel) return cancel_;
    // Apart from Ok and Cancel, which are handled above, the focus values share their numbers with
    // FileInfoBox, so the cast is enough. A new value that is not a box needs its own test before
    // this line.
    return box(static_cast<FileInfoBox>(static_cast<int>(focus)));
}

bool FileInfoForm::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < kFileInfoBoxCount; ++i) {
        if (watched != boxes_[static_cast<std::size_t>(i)]) continue;
        const auto b = static_cast<FileInfoBox>(i);
        if (isEnter(event)) {
            std::int16_t key = kEnter;
            // The model names the next widget, or nothing to leave the focus where it is. Enter is
            // swallowed in both cases, so it neither types a line break in the description nor
            // reaches the dialog.
            if (const auto next = model_.keyPress(b, key)) focusTarget(*next)->setFocus();
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick && b != FileInfoBox::Description) {
            // Returning true keeps the line edit from handling the double click itself, which
            // would select a single word.
            SelectAllText(static_cast<QLineEdit*>(box(b)));
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            static_cast<QPlainTextEdit*>(box(b))->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Password boxes -------------------------------------------------------------------------------

QLineEdit* PasswordBoxes::addPasswordBox(PasswordFocus role) {
    auto* box = new QLineEdit(this);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(kPasswordBoxLength);
    // No input method: the box takes letters and digits only.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    new TextBoxFilter(box, TextBoxFilter::Kind::Password, kPasswordKeyLimit);
    // Installed after the password filter because Qt asks the filter installed last first, so
    // Enter is handled here.
    box->installEventFilter(this);
    // The role is what eventFilter looks up for a watched object. Objects without an entry fall
    // through to QDialog.
    roles_[box] = role;
    return box;
}

bool PasswordBoxes::eventFilter(QObject* watched, QEvent* event) {
    const auto it = roles_.find(watched);
    if (it != roles_.end()) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (isEnter(event)) {
            std::int16_t key = kEnter;
            // The next focus depends on the box's role and on its present text. There may be none,
            // and focusTarget may return null, so both are checked before the focus moves.
            if (const auto next = PasswordKeyPress(it->second, box->text(), key))
                if (QWidget* target = focusTarget(*next)) target->setFocus();
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::FocusIn) {
            SelectAllText(box);
            // A double click ends here so that the selection of the whole text stands. FocusIn has
            // to go on to the box, which still needs it for its own focus handling.
            if (event->type() == QEvent::MouseButtonDblClick) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

PasswordForm::PasswordForm(PasswordDialog& model, QWidget* owner) : PasswordBoxes(owner), model_(model) {
    setWindowTitle(kPasswordCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    model_.load();
    // The only box of this form takes the role of a new password, although it is used to enter an
    // existing one.
    txtPassword_ = addPasswordBox(PasswordFocus::New);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    readOnly_ = new QPushButton(QStringLiteral("読み取り専用で開く"), this);
    for (QPushButton* b : {ok_, cancel_, readOnly_}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(readOnly_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtPassword_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (model_.ok(txtPassword_->text())) {
            accept();
            return;
        }
        // After a refused password the dialog stays open with the text selected, so typing
        // replaces it at once.
        SelectAllText(txtPassword_);
        txtPassword_->setFocus();
    });
    connect(readOnly_, &QPushButton::clicked, this, [this] {
        model_.openReadOnly();
        // Opening read-only also ends with accept, so the dialog result does not tell it from a
        // correct password; that difference is left to the model.
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        model_.cancel();
        reject();
    });
    txtPassword_->setFocus();
}

// With a single box there is only one place to go on to, so the requested focus is ignored and OK
// is returned.
QWidget* PasswordForm::focusTarget(PasswordFocus) const { return ok_; }

PassNewForm::PassNewForm(PassNewDialog& model, QWidget* owner) : PasswordBoxes(owner), model_(model) {
    setWindowTitle(kPassNewCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblPassOld_ = new QLabel(QStringLiteral("旧パスワード"), this);
    txtPassOld_ = addPasswordBox(PasswordFocus::Old);
    txtPassword_ = addPasswordBox(PasswordFocus::New);
    txtPassword2_ = addPasswordBox(PasswordFocus::Confirm);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    for (QPushButton* b : {ok_, cancel_}) b->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(lblPassOld_, txtPassOld_);
    form->addRow(QStringLiteral("新パスワード"), txtPassword_);
    form->addRow(QStringLiteral("確認"), txtPassword2_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // All three texts go to the model in one call. The form compares nothing itself and stays
        // open when the model returns false.
        if (model_.ok(txtPassOld_->text(), txtPassword_->text(), txtPassword2_->text())) accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void PassNewForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Cleared on each show, so no password typed earlier is left in the boxes.
    for (QLineEdit* box : {txtPassOld_, txtPassword_, txtPassword2_}) box->clear();
    const bool old = model_.oldPasswordEnabled();
    lblPassOld_->setEnabled(old);
    txtPassOld_->setEnabled(old);
    // Comes after the boxes are enabled or disabled, because a disabled widget cannot take the
    // focus.
    focusTarget(model_.firstFocus())->setFocus();
}

QWidget* PassNewForm::focusTarget(PasswordFocus focus) const {
    switch (focus) {
    case PasswordFocus::Old:
        return txtPassOld_;
    case PasswordFocus::New:
        return txtPassword_;
    case PasswordFocus::Confirm:
        return txtPassword2_;
    case PasswordFocus::Ok:
        return ok_;
    }
    // Reached only for a value outside the four cases; PasswordBoxes::eventFilter tests for null
    // before using the result.
    return nullptr;
}

// --- newFile --------------------------------------------------------------------------------------

NewFileForm::NewFileForm(NewFileDialog& model, QWidget* owner) : QDialog(owner), model_(model) {
    setWindowTitle(kNewFileCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Must come before the option is checked below, which reads the kind from the model.
    model_.load();
    auto* prompt = new QLabel(QStringLiteral("フォームの形式を選択して下さい。"), this);
    options_ = {new QRadioButton(QStringLiteral("固定フォーム"), this),
                new QRadioButton(QStringLiteral("可変フォーム"), this)};
    option(model_.kind())->setChecked(true);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(options_[0]);
    layout->addWidget(options_[1]);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The second option stands for SectionForm; in any other state the choice is PageForm.
        model_.selectKind(options_[1]->isChecked() ? NewFormKind::SectionForm : NewFormKind::PageForm);
        // The dialog stays, inert, through the pause; the model unloads it.
        ok_->setEnabled(false);
        cancel_->setEnabled(false);
        // The form closes only when the model calls back. Until then the disabled OK button also
        // serves as the mark that a choice is under way, which reject tests.
        model_.ok([this] { accept(); });
    });
    connect(cancel_, &QPushButton::clicked, this, &NewFileForm::reject);
}

// Overrides the QDialog slot, so Escape and the title bar's close button come through here as well
// as Cancel. While OK is disabled the call is ignored, otherwise the dialog could be closed in the
// middle of the pause.
void NewFileForm::reject() {
    if (!ok_->isEnabled()) return;
    model_.cancel();
    QDialog::reject();
}

// --- Opener ---------------------------------------------------------------------------------------

void DocumentDialogsUi::showFileInfo() {
    FileInfoDialog model(s_, engine_, services_.fileInfo);
    FileInfoForm form(model, services_.owner, services_.screen);
    form.exec();
}

void DocumentDialogsUi::showPassNew() {
    PassNewDialog model(s_, engine_, services_.fileInfo.canvas, services_.newFile.ports.messages);
    PassNewForm form(model, services_.owner);
    form.exec();
}

void DocumentDialogsUi::showPassword() {
    PasswordDialog model(s_, engine_, services_.newFile.ports.messages);
    PasswordForm form(model, services_.owner);
    form.exec();
}

void DocumentDialogsUi::showNewFile() {
    NewFileDialog model(s_, engine_, services_.newFile);
    NewFileForm form(model, services_.owner);
    form.exec();
    // Stops the wait timer while model and form still exist, since both are destroyed when this
    // function returns. The timer port is optional.
    if (TimerPort* timers = services_.newFile.ports.timers) timers->stop(kNewFileWaitTimer);
}

void DocumentDialogsUi::showOptionForm() {
    if (services_.otherDialogs) services_.otherDialogs->open(kOptionsFormName);
}

// Every caller shows the dialog modally, so the show mode has no other value to follow.
void DocumentDialogsUi::showPaperInfo(bool labelTab, std::int32_t) {
    // The dedicated form info port is preferred because it can be told which tab to show. The
    // fallback opens the dialog by name only, so labelTab is lost there; with neither present the
    // call does nothing.
    if (services_.formInfo)
        services_.formInfo->show(labelTab);
    else if (services_.otherDialogs)
        services_.otherDialogs->open(QStringLiteral("PaperInfo"));
}

}  // namespace rpt::designer::ui
