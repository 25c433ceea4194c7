// The field information window (frmFieldInfo) on Qt widgets over its headless model, and its
// opener, registered by name: each opening builds the window afresh with the listing the text
// dialogs were handed.
#pragma once

#include <QDialog>

#include "designer/core/common/placement.h"
#include "designer/core/tools/field_info_window.h"

class QAction;
class QFrame;
class QPlainTextEdit;

namespace rpt::designer {
class DialogRegistry;
class ScreenPort;
}  // namespace rpt::designer

namespace rpt::designer::ui {

struct DialogOpenerParts;

class FieldInfoView final : public QDialog {
    Q_OBJECT
public:
    // `owner` is the main window the Load event centres the window over (none: left where it is).
    FieldInfoView(const QString& listing, FileDialogPort& files, MessagesPort& messages, const ScreenPort& screen,
                  QWidget* owner);

    QPlainTextEdit* textBox() const { return text_; }
    QFrame* strip() const { return strip_; }
    QAction* saveItem() const { return save_; }
    QAction* endItem() const { return end_; }
    // What the last save came to (Cancelled before any).
    FieldInfoWindow::SaveResult lastSave() const { return lastSave_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutClient();

    FieldInfoWindow window_;
    const ScreenPort& screen_;
    QWidget* client_ = nullptr;
    QFrame* strip_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QAction* save_ = nullptr;
    QAction* end_ = nullptr;
    FieldInfoWindow::SaveResult lastSave_ = FieldInfoWindow::SaveResult::Cancelled;
};

// Registers "frmFieldInfo". Needs parts.textDialogs (the listing), the file dialog, message and
// screen ports.
void registerFieldInfoWindow(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
