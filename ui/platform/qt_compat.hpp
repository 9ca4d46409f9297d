// The few places where Qt 6 (Linux, 64-bit Windows) and Qt 5.15 (the legacy 32-bit Windows
// program) differ in what the program uses; everything else is written once for both.
#pragma once

#include <QByteArray>
#include <QEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QPointF>
#include <QSettings>
#include <QString>
#include <QtGlobal>
#include <optional>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QEnterEvent>
#include <QKeyCombination>
#include <QStringDecoder>
#include <QStringEncoder>
#else
#include <QTextCodec>
#endif

namespace velmora::qt_compat {

// The event that QWidget::enterEvent receives.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using EnterEvent = QEnterEvent;
#else
using EnterEvent = QEvent;
#endif

// Where a mouse event happened, in the receiving widget's coordinates.
inline QPointF MousePosition(const QMouseEvent& event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event.position();
#else
    return event.localPos();
#endif
}

// The folder of Qt's own translations (qtbase_zh_CN.qm).
inline QString TranslationsPath() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

// A key pressed with modifiers, as a key sequence.
inline QKeySequence KeyWithModifiers(Qt::KeyboardModifiers modifiers, Qt::Key key) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QKeySequence(QKeyCombination(modifiers, key));
#else
    return QKeySequence(static_cast<int>(modifiers) | static_cast<int>(key));
#endif
}

// Qt's own GBK codec, where it is code page 936: Qt 6 has one only when built with ICU
// (Debian's is, the Windows build is not). Qt 5's "GBK" is the two-byte half of GB18030, which
// writes characters code page 936 has not (U+4DAE as FE 9F, say); on Windows the system's code
// page 936 stands in for it, so that the two Windows programs convert alike.
inline bool QtGbkAvailable() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QStringDecoder("GBK").isValid() && QStringEncoder("GBK").isValid();
#elif defined(Q_OS_WIN)
    return false;
#else
    return QTextCodec::codecForName("GBK") != nullptr;
#endif
}

// Well-formed GBK bytes to text through Qt's codec (only where QtGbkAvailable()).
inline QString QtDecodeGbk(const char* data, qsizetype size) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QStringDecoder decoder("GBK");
    return decoder.decode(QByteArrayView(data, size));
#else
    return QTextCodec::codecForName("GBK")->toUnicode(data, static_cast<int>(size));
#endif
}

// Text to GBK through Qt's codec; nothing when any character has no GBK form. The two Qts
// differ on such a character (Qt 6 writes "?"; Qt 5's GBK codec drops it), so the caller
// decides what it becomes.
inline std::optional<QByteArray> QtEncodeGbk(const QString& text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
#else
    QTextCodec::ConverterState state;
    QByteArray bytes =
        QTextCodec::codecForName("GBK")->fromUnicode(text.constData(), text.size(), &state);
    if (state.invalidChars > 0)
        return std::nullopt;
    return bytes;
#endif
}

// An INI file's values read and written as UTF-8: Qt 6 always does so, Qt 5 only when told (it
// reads Latin-1 otherwise, and a hand-edited file's Chinese would come out garbled).
inline void UseUtf8Ini([[maybe_unused]] QSettings& settings) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    settings.setIniCodec("UTF-8");
#endif
}

}  // namespace velmora::qt_compat
