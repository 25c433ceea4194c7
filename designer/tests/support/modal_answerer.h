// Answers whatever modal window or popup is up, as a person clicking through would: a message box
// with Yes, else OK, else its first button; any other dialog is cancelled; a popup or any other modal
// window is closed. It looks every few milliseconds, so it also answers windows opened from nested
// event loops (a box shown while another is up, a dialog that asks again after a cancel).
#pragma once

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QVariant>

class ModalAnswerer {
public:
    ModalAnswerer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerOne(); });
        timer_.start();
    }
    // Called once for each message box, before it is answered.
    std::function<void(const QMessageBox&)> onBox;
    QStringList boxes;    // "title: text" of each message box, in order
    QStringList dialogs;  // class and title of each other window closed

private:
    void answerOne() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            note(*popup);
            popup->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Boxes shown one after another may reuse one address: the mark lives on the box itself.
            if (!box->property(kAnsweredMark).toBool()) {
                box->setProperty(kAnsweredMark, true);
                boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
                if (onBox) onBox(*box);
            }
            QAbstractButton* button = box->button(QMessageBox::Yes);
            if (!button) button = box->button(QMessageBox::Ok);
            if (!button && !box->buttons().isEmpty()) button = box->buttons().front();
            if (button) button->click();
            return;
        }
        note(*modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();  // a password, conversion or other question: cancelled
        else
            modal->close();
    }
    void note(QWidget& window) {
        if (window.property(kAnsweredMark).toBool()) return;
        window.setProperty(kAnsweredMark, true);
        dialogs << QString::fromLatin1(window.metaObject()->className()) + QStringLiteral(" [") +
                       window.windowTitle() + QLatin1Char(']');
    }

    static constexpr const char* kAnsweredMark = "answeredByTest";
    QTimer timer_;
};
