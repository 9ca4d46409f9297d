// Input modes of edit boxes: which typed characters a box accepts, and how it rewrites its
// text when it loses the focus. Pasted text is not filtered but is rewritten like typed text.
#pragma once

#include <QString>

class QLineEdit;

namespace velmora {

enum class InputMode {
    // Every key; the text is never rewritten.
    AnyText,
    // Digits and "-"; rewritten to the whole number the text begins with, clamped to the
    // 32-bit signed range.
    WholeNumber,
    // Digits and "-"; the same, clamped to -32768 ... 32767.
    ShortWholeNumber,
    // Digits, "-" and "."; rewritten to the decimal number the text begins with, rounded to
    // single precision and written as "%.6g" does.
    DecimalNumber,
};

// Whether a typed character gets into a box of this mode.
bool KeyAccepted(InputMode mode, QChar character);

// The text a box of this mode shows once it has lost the focus. A result of "0" is the
// empty text: a box never shows a bare zero.
QString RewriteText(InputMode mode, const QString& text);

// Gives the box its mode: installs the key filter and the rewriting on losing the focus.
void SetInputMode(QLineEdit* edit, InputMode mode);

}  // namespace velmora
