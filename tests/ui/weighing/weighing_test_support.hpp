// Test support: the weighing window's controls found by their names and its buttons clicked.
#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace velmora::test {

template <typename T>
T* Find(QWidget* window, const char* name) {
    T* widget = window->findChild<T*>(QString::fromUtf8(name));
    if (widget == nullptr)
        qFatal("no control %s", name);
    return widget;
}

inline void Click(QWidget* window, const char* name) {
    Find<QPushButton>(window, name)->click();
}

}  // namespace velmora::test
