// Typing into widgets in tests: each character as a key press carrying its text (QTest maps only
// ASCII to keys), sent straight to the widget so that no window needs the focus.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>

inline void type(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Replaces a box's text as a user does: select all, then type.
inline void retype(QLineEdit* box, const QString& text) {
    box->selectAll();
    type(box, text);
}
