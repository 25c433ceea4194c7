/*
 * Checks a typed password against the digest held in g_lngPasswordSet, and registers, changes or
 * removes that password. Typed text is compared by its engine digest, and a stored digest of 0
 * means that no password is set. The asking dialog leaves its outcome in g_intPasswordAnswer,
 * while the dialog for a new password writes the digest and hands it on to the engine.
 */
#include "designer/core/dialogs/password_dialogs.h"

#include "designer/core/common/key_filters.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::int16_t kEnterKey = 13;

void message(MessagesPort* messages, const QString& text) {
    if (messages) messages->show({text, kApplicationTitle, MessageIcon::None, MessageButtons::Ok});
}

// The engine's digest of a typed password; nullopt for a text the engine cannot take (the boxes'
// filters let none through), which matches no digest.
std::optional<std::int32_t> digestOf(EngineApi& engine, const QString& password) {
    if (!AcceptsPasswordText(password, kPasswordKeyLimit)) return std::nullopt;
    const std::int32_t d = engine.getPassword(password);
    if (d == EngineApi::kNotSent) return std::nullopt;
    return d;
}

}  // namespace

// Enter is swallowed by setting the key to 0 and leads to the next enumerator of PasswordFocus, so
// the order of that enum is the order of the boxes. Other keys go through the filter, which may
// change the key in place.
std::optional<PasswordFocus> PasswordKeyPress(PasswordFocus box, const QString& text, std::int16_t& key) {
    if (key == kEnterKey) {
        key = 0;
        return static_cast<PasswordFocus>(static_cast<int>(box) + 1);
    }
    FilterPasswordKey(text, kPasswordKeyLimit, key);
    return std::nullopt;
}

PasswordDialog::PasswordDialog(DesignerState& state, EngineApi& engine, MessagesPort* messages)
    : s_(state), engine_(engine), messages_(messages) {}

// The answer starts as cancelled, so a dialog closed without a choice does not leave an earlier
// acceptance standing.
void PasswordDialog::load() { s_.g_intPasswordAnswer = kPasswordCancelled; }

bool PasswordDialog::ok(const QString& password) {
    // A nullopt digest differs from every stored number, so a text the engine cannot take ends in
    // the wrong password message.
    if (digestOf(engine_, password) == s_.g_lngPasswordSet) {
        s_.g_intPasswordAnswer = kPasswordAccepted;
        return true;
    }
    message(messages_, kWrongPassword);
    return false;
}

void PasswordDialog::openReadOnly() { s_.g_intPasswordAnswer = kPasswordReadOnly; }

void PasswordDialog::cancel() { s_.g_intPasswordAnswer = kPasswordCancelled; }

PassNewDialog::PassNewDialog(DesignerState& state, EngineApi& engine, CanvasServices* canvas, MessagesPort* messages)
    : s_(state), engine_(engine), canvas_(canvas), messages_(messages) {}

bool PassNewDialog::oldPasswordEnabled() const { return s_.g_lngPasswordSet != 0; }

void PassNewDialog::say(const QString& text) { message(messages_, text); }

bool PassNewDialog::ok(const QString& oldPassword, const QString& newPassword, const QString& confirmation) {
    const bool hadPassword = s_.g_lngPasswordSet != 0;
    if (hadPassword) {
        if (oldPassword.isEmpty()) {
            say(kOldPasswordMissing);
            return false;
        }
        if (digestOf(engine_, oldPassword) != s_.g_lngPasswordSet) {
            say(kWrongOldPassword);
            return false;
        }
    } else if (newPassword.isEmpty()) {
        say(kPasswordMissing);
        return false;
    }
    if (newPassword != confirmation) {
        say(kConfirmationDiffers);
        return false;
    }
    // An empty new password gets this far only when an old one was confirmed; the digest then
    // stays 0, which removes the password.
    std::int32_t digest = 0;
    if (!newPassword.isEmpty()) {
        const std::optional<std::int32_t> d = digestOf(engine_, newPassword);
        if (!d) {
            say(kPasswordMissing);
            return false;
        }
        digest = *d;
    }
    // The digest is stored before PutEngineInfo is called, and the form is marked modified only on
    // this path, after the checks have passed.
    s_.g_lngPasswordSet = digest;
    if (canvas_) canvas_->PutEngineInfo();
    say(hadPassword ? kPasswordChanged : kPasswordRegistered);
    s_.g_lngModified = 1;
    return true;
}

}  // namespace rpt::designer
