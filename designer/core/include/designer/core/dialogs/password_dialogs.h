// The two password dialogs without their widgets: frmPassword asks for the password of a protected
// form being opened, frmPassNew sets, changes or removes the open form's password. Both compare and
// store the engine's digest only; the typed texts stay in the widgets' boxes and are never kept,
// logged or shown here.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class CanvasServices;
class EngineApi;
class MessagesPort;

// The title of message boxes without a title of their own.
inline const QString kApplicationTitle = QStringLiteral("TamberReport Linux20");
inline const QString kPasswordCaption = QStringLiteral("パスワード");
inline const QString kPassNewCaption = QStringLiteral("パスワード登録");
inline const QString kWrongPassword = QStringLiteral("パスワードが違います。");
inline const QString kOldPasswordMissing = QStringLiteral("旧パスワードを入力して下さい。");
inline const QString kWrongOldPassword = QStringLiteral("旧パスワードが違います。");
inline const QString kPasswordMissing = QStringLiteral("パスワードを入力して下さい。");
inline const QString kConfirmationDiffers =
    QStringLiteral("[確認]ボックスのパスワードが違います。再入力して下さい。");
inline const QString kPasswordRegistered = QStringLiteral("パスワードが登録されました。");
inline const QString kPasswordChanged = QStringLiteral("パスワードが変更されました。");

// A password box holds at most 31 characters; typed keys stop at 30 bytes.
inline constexpr int kPasswordBoxLength = 31;
inline constexpr std::int32_t kPasswordKeyLimit = 30;

// The answers of frmPassword (g_intPasswordAnswer).
inline constexpr std::int16_t kPasswordCancelled = 0, kPasswordAccepted = 1, kPasswordReadOnly = 2;

// The password boxes of both dialogs, in their Enter order, and the buttons Enter reaches.
enum class PasswordFocus : int { Old, New, Confirm, Ok };

// Enter (13) in a password box is consumed and moves the focus (the answer); any other key goes
// through the password filter (a refused key becomes 0).
std::optional<PasswordFocus> PasswordKeyPress(PasswordFocus box, const QString& text, std::int16_t& key);

// frmPassword.
class PasswordDialog {
public:
    PasswordDialog(DesignerState& state, EngineApi& engine, MessagesPort* messages);
    void load();  // the answer starts as "cancelled"
    // OK: true (answer 1, the dialog closes) when the text's digest is the form's; otherwise the
    // message, and the caller selects the box's text and gives it the focus.
    bool ok(const QString& password);
    void openReadOnly();  // answer 2, the dialog closes
    void cancel();        // answer 0, the dialog closes

private:
    DesignerState& s_;
    EngineApi& engine_;
    MessagesPort* messages_;
};

// frmPassNew.
class PassNewDialog {
public:
    PassNewDialog(DesignerState& state, EngineApi& engine, CanvasServices* canvas, MessagesPort* messages);
    // Activation: whether the old-password box is enabled (the form has a password), and the box
    // that takes the focus. The caller empties the three boxes.
    bool oldPasswordEnabled() const;
    PasswordFocus firstFocus() const { return oldPasswordEnabled() ? PasswordFocus::Old : PasswordFocus::New; }
    // OK: the checks in order, the first failing one gives its message and keeps the dialog open
    // (false); else the new digest is stored and handed to the engine (true, the dialog closes).
    bool ok(const QString& oldPassword, const QString& newPassword, const QString& confirmation);

private:
    void say(const QString& text);

    DesignerState& s_;
    EngineApi& engine_;
    CanvasServices* canvas_;
    MessagesPort* messages_;
};

}  // namespace rpt::designer
