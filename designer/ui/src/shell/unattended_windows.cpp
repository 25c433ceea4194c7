/*
 * Keeps dialogs from holding up a run that nobody is watching. An event filter on the whole
 * application notices each dialog as it is shown, writes its texts to a log and queues an answer.
 * Message boxes get a button click, and other dialogs are rejected.
 */
#include "designer/ui/shell/unattended_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace rpt::designer::ui {
namespace {

// The texts of the buttons of a window, in the order they were made.
QStringList buttonTexts(const QWidget& window) {
    QStringList texts;
    // isVisibleTo asks whether the button would show along with its window, so hidden buttons are
    // left out whatever the window's own state.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty() && button->isVisibleTo(&window)) texts << button->text();
    return texts;
}

// Every list of a dialog: "name=item|item|...".
QStringList listContents(const QWidget& window) {
    // Combo boxes come first, then list widgets. A combo named size with two entries gives
    // "size=A4|A3", and an empty one gives "size=".
    QStringList lists;
    for (const QComboBox* combo : window.findChildren<QComboBox*>()) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        lists << combo->objectName() + QLatin1Char('=') + items.join(QLatin1Char('|'));
    }
    for (const QListWidget* list : window.findChildren<QListWidget*>()) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        lists << list->objectName() + QLatin1Char('=') + items.join(QLatin1Char('|'));
    }
    return lists;
}

// Prefers Yes, then OK, and otherwise takes the first button the box has.
void answer(QMessageBox& box) {
    for (QMessageBox::StandardButton choice : {QMessageBox::Yes, QMessageBox::Ok}) {
        if (QAbstractButton* button = box.button(choice)) {
            button->click();
            return;
        }
    }
    if (!box.buttons().isEmpty()) box.buttons().first()->click();
}

}  // namespace

// Appending keeps the lines of earlier runs. The application object must exist before this one is
// made and still exist when it is destroyed.
UnattendedWindows::UnattendedWindows(const QString& logPath) : log_(logPath) {
    log_.open(QIODevice::WriteOnly | QIODevice::Append);
    qApp->installEventFilter(this);
}

UnattendedWindows::~UnattendedWindows() { qApp->removeEventFilter(this); }

void UnattendedWindows::write(const QString& line) {
    log_.write(line.toUtf8() + '\n');
    // Flushed line by line, so the log is up to date even if the program stops abruptly.
    log_.flush();
}

bool UnattendedWindows::eventFilter(QObject* watched, QEvent* event) {
    // Every path returns false: the filter only watches, and the dialog still receives its event.
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow()) return false;
    // Answered once the dialog's own event loop runs.
    QPointer<QDialog> shown(dialog);
    // A message box is a QDialog too, so it has to be tested for first, or it would be rejected
    // instead of answered.
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        write(box->text());
        write(QLatin1Char('\t') + buttonTexts(*box).join(QStringLiteral(" / ")));
        // A zero timer fires from the event loop, after the current show has finished. With the
        // box as context, the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [shown] {
            if (auto* b = qobject_cast<QMessageBox*>(shown.data())) answer(*b);
        });
    } else {
        // One line for each dialog, such as "[Title] OK / Cancel ; size=A4|A3".
        QString line = QLatin1Char('[') + dialog->windowTitle() + QStringLiteral("] ") +
                       buttonTexts(*dialog).join(QStringLiteral(" / "));
        if (const QStringList lists = listContents(*dialog); !lists.isEmpty())
            line += QStringLiteral(" ; ") + lists.join(QStringLiteral(" ; "));
        write(line);
        QTimer::singleShot(0, dialog, [shown] {
            if (shown) shown->reject();
        });
    }
    return false;
}

}  // namespace rpt::designer::ui
