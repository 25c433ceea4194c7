// Finding a dialog's named controls in tests: a name the dialog lacks fails the test.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

template <typename T>
T* child(const QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

template <typename T>
T* child(const QWidget& w, const QString& name) {
    return child<T>(&w, name);
}
