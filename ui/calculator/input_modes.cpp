/*
 * Limits what can be typed into an edit box and tidies its text when the focus leaves.
 * SetInputMode attaches an InputModeFilter, which checks typed and input-method characters with
 * KeyAccepted and hands the whole text to RewriteText on losing the focus. RewriteText reads the
 * number at the start of the text, clamps it, formats it and turns a bare zero into empty text.
 * The character check ignores position, so "1-2" can be typed and becomes "1" only in the
 * rewriting.
 */
#include "ui/calculator/input_modes.hpp"

#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace velmora {
namespace {

// Just these six ASCII characters are skipped; a full-width space ends the reading, and the text
// then counts as holding no number.
bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

// ASCII digits only, unlike QChar::isDigit: the callers subtract u'0' or narrow the character to
// char, which would spoil digits of other scripts.
bool IsDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

qsizetype SkipBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text.at(i)))
        ++i;
    return i;
}

// The whole number a text begins with (0 when it holds none), clamped to [low, high].
std::int64_t LeadingWholeNumber(const QString& text, std::int64_t low, std::int64_t high) {
    qsizetype i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    std::int64_t magnitude = 0;
    constexpr std::int64_t kCap = std::int64_t{1} << 40;  // far beyond any bound; no overflow
    // The largest step is 10 * 2^40 + 9, about 1.1e13, which fits 64 bits; a longer run of digits
    // stays at the cap and ends at the caller's bound.
    for (; i < text.size() && IsDigit(text.at(i)); ++i)
        magnitude = std::min(kCap, magnitude * 10 + (text.at(i).unicode() - u'0'));
    return std::clamp(negative ? -magnitude : magnitude, low, high);
}

// The decimal number a text begins with: sign, digits with at most one point and at least
// one digit, then an optional exponent. 0 when it holds none.
double LeadingDecimalNumber(const QString& text) {
    qsizetype i = SkipBlanks(text);
    // Holds the number without its sign, because std::from_chars refuses a leading "+"; the sign
    // is applied at the end.
    std::string number;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int digits = 0;
    int wholeDigits = 0;  // significant digits before the point, for telling overflow
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (IsDigit(c)) {
            ++digits;
            // Leading zeros do not count: "007.5" gives 1 and "0.5" gives 0.
            if (!point && (wholeDigits > 0 || c != u'0'))
                ++wholeDigits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        number += static_cast<char>(c.unicode());
    }
    if (digits == 0)
        return 0;
    long exponent = 0;
    // An exponent cannot be typed, but RewriteText writes one itself: "1234567" becomes
    // "1.23457e+06", which must read back as the same number when the focus is lost again.
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        std::string part = "e";
        if (j < text.size() && (text.at(j) == u'-' || text.at(j) == u'+'))
            part += static_cast<char>(text.at(j++).unicode());
        const qsizetype firstDigit = j;
        for (; j < text.size() && IsDigit(text.at(j)) && part.size() < 12; ++j)
            part += static_cast<char>(text.at(j).unicode());
        // An "e" with no digit after it is dropped, so "2e+" reads as 2.
        if (j > firstDigit) {
            number += part;
            // Parsing starts after the "e" and also after a "+", which from_chars does not take; a
            // "-" is left for it to read.
            std::from_chars(part.data() + 1 + (part[1] == '+' ? 1 : 0), part.data() + part.size(),
                            exponent);
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large gives the largest magnitude, too small gives zero.
        const bool overflow = wholeDigits + exponent > 0;
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

QString WithoutZero(QString text) {
    // "-0" comes from the decimal mode, where a negative zero, or a negative number too small for
    // single precision, keeps its sign.
    if (text == QLatin1String("0") || text == QLatin1String("-0"))
        return {};
    return text;
}

class InputModeFilter : public QObject {
  public:
    // The edit box is the parent, so the filter is destroyed with it.
    InputModeFilter(QLineEdit* edit, InputMode mode) : QObject(edit), mode_(mode) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast holds because SetInputMode, which creates these filters, installs each on a
        // QLineEdit.
        auto* edit = static_cast<QLineEdit*>(watched);
        switch (event->type()) {
            case QEvent::KeyPress: {
                // Shortcuts (Ctrl+V and the like) are not typing, whatever text they carry.
                const auto* key = static_cast<QKeyEvent*>(event);
                constexpr auto kShortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
                // Returning true swallows the key before the box sees it.
                return (key->modifiers() & kShortcut) == 0 && !accepts(key->text());
            }
            case QEvent::InputMethod:
                return filterCommit(edit, static_cast<QInputMethodEvent*>(event));
            case QEvent::FocusOut:
                // A popup such as the context menu takes the focus only for a while, so a
                // half-typed number is left alone.
                if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                    const QString rewritten = RewriteText(mode_, edit->text());
                    // Set only on a real change, as setText also moves the cursor and clears the
                    // undo history.
                    if (rewritten != edit->text())
                        edit->setText(rewritten);
                }
                // The box must still receive the event to do its own work on losing the focus.
                return false;
            default:
                return false;
        }
    }

  private:
    // Keys without a printable character (editing keys, shortcuts such as Ctrl+V) pass.
    bool accepts(const QString& typed) const {
        return std::all_of(typed.begin(), typed.end(),
                           [this](QChar c) { return !c.isPrint() || KeyAccepted(mode_, c); });
    }

    // Text from an input method is filtered like typed keys.
    bool filterCommit(QLineEdit* edit, QInputMethodEvent* event) {
        const QString commit = event->commitString();
        if (accepts(commit))
            return false;
        QString kept;
        for (QChar c : commit) {
            if (KeyAccepted(mode_, c))
                kept += c;
        }
        // The replacement event keeps the preedit text, attributes and replaced range, so the
        // composition stays in step even when no character is kept: "12a" commits "12", "a"
        // commits nothing.
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
        edit->event(&filtered);  // straight to the box: no filter sees it twice
        return true;
    }

    InputMode mode_;
};

}  // namespace

bool KeyAccepted(InputMode mode, QChar character) {
    switch (mode) {
        case InputMode::AnyText:
            return true;
        case InputMode::WholeNumber:
        case InputMode::ShortWholeNumber:
            return IsDigit(character) || character == u'-';
        case InputMode::DecimalNumber:
            return IsDigit(character) || character == u'-' || character == u'.';
    }
    return false;
}

QString RewriteText(InputMode mode, const QString& text) {
    switch (mode) {
        case InputMode::AnyText:
            return text;
        case InputMode::WholeNumber:
            // "12.7" gives "12", "3000000000" gives "2147483647", and "abc" gives 0, hence empty
            // text.
            return WithoutZero(
                QString::number(LeadingWholeNumber(text, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max())));
        case InputMode::ShortWholeNumber:
            return WithoutZero(QString::number(LeadingWholeNumber(text, -32768, 32767)));
        case InputMode::DecimalNumber: {
            // A number beyond single precision is held at its largest finite value.
            const double value =
                std::clamp(LeadingDecimalNumber(text), -static_cast<double>(FLT_MAX),
                           static_cast<double>(FLT_MAX));
            // The clamp has to come first, since converting a double beyond the float range is
            // undefined.
            const float single = static_cast<float>(value);
            std::array<char, 32> buffer{};
            // Six significant digits with a point in every locale; the longest results, such as
            // "-3.40282e+38", take 12 of the 32 characters.
            const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), single,
                                              std::chars_format::general, 6);
            return WithoutZero(QString::fromLatin1(
                buffer.data(), static_cast<qsizetype>(result.ptr - buffer.data())));
        }
    }
    return text;
}

void SetInputMode(QLineEdit* edit, InputMode mode) {
    if (mode == InputMode::AnyText)
        return;
    // A second call for the same box adds another filter beside the first instead of replacing it.
    edit->installEventFilter(new InputModeFilter(edit, mode));
}

}  // namespace velmora
