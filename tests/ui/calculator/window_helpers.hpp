// Test helpers for windows: finding controls by name, typing, pasting, input-method text.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace velmora::test {

// The control of `window` whose object name is `name`; fails the test when there is none.
template <typename T>
T* Control(QWidget* window, const char* name) {
    T* control = window->findChild<T*>(QString::fromUtf8(name));
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}

inline QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QStringLiteral("<none>");
}

// Types text into the focused box as the operator would: ASCII as key clicks, anything
// else as the commit of an input method (key clicks cannot carry it).
inline void TypeText(QWidget* box, const QString& text) {
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        QTest::keyClicks(box, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

// Focuses the box, empties it and types the text.
inline void Enter(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    TypeText(box, text);
}

// Pastes text into the box through the clipboard with Ctrl+V.
inline void Paste(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace velmora::test
