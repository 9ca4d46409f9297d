#include "ui/platform/gbk.hpp"

#include <algorithm>
#include <optional>

#include "ui/platform/gbk_system.hpp"
#include "ui/platform/qt_compat.hpp"

namespace velmora {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';
constexpr char kUnmappable = '?';
// Characters that some codecs write as one byte that is no GBK (code page 936's additions):
// the euro sign at 0x80 and U+F8F5 at 0xFF.
constexpr char16_t kEuroSign = u'\u20AC';
constexpr char16_t kPrivateFF = u'\uF8F5';

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

bool IsTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

bool QtHasGbk() {
    static const bool valid = qt_compat::QtGbkAvailable();
    return valid;
}

// Well-formed GBK through whichever codec there is.
QString DecodeWellFormed(std::string_view gbk) {
    if (gbk.empty())
        return {};
    if (QtHasGbk())
        return qt_compat::QtDecodeGbk(gbk.data(), static_cast<qsizetype>(gbk.size()));
    return detail::SystemFromGbk(gbk);
}

// The whole text, or nothing when a character has no GBK form.
std::optional<std::string> EncodeAll(const QString& text) {
    if (QtHasGbk()) {
        const std::optional<QByteArray> bytes = qt_compat::QtEncodeGbk(text);
        if (!bytes)
            return std::nullopt;
        return std::string(bytes->constData(), static_cast<std::size_t>(bytes->size()));
    }
    return detail::SystemToGbk(text);
}

// Character by character, "?" for each one without a GBK form: the codecs differ there (Qt 5's
// drops such a character, and a surrogate pair twice), so none of them is asked to.
std::string EncodeEachCharacter(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            out += static_cast<char>(c.unicode());
            continue;
        }
        if (c.isSurrogate()) {
            // A pair is one character beyond U+FFFF, which GBK has none of.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            out += kUnmappable;
            continue;
        }
        if (c.unicode() == kEuroSign || c.unicode() == kPrivateFF) {
            out += kUnmappable;
            continue;
        }
        const std::optional<std::string> one = EncodeAll(QString(c));
        out += one && !one->empty() ? *one : std::string(1, kUnmappable);
    }
    return out;
}

}  // namespace

bool GbkAvailable() {
    return QtHasGbk() || detail::SystemHasGbk();
}

QString FromGbk(GbkView gbk) {
    const std::string_view bytes = gbk.bytes();
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Well-formed runs go to the codec whole; each byte that begins no pair is one U+FFFD.
    QString out;
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
        } else if (IsLeadByte(b) && i + 1 < bytes.size() &&
                   IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
            i += 2;
        } else {
            out += DecodeWellFormed(bytes.substr(runStart, i - runStart));
            out += QChar(kReplacement);
            runStart = ++i;
        }
    }
    if (runStart == 0)
        return DecodeWellFormed(bytes);
    out += DecodeWellFormed(bytes.substr(runStart));
    return out;
}

GbkText ToGbk(const QString& text) {
    bool ascii = true;
    bool careful = false;  // a character that no codec is asked to write
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            if (c.isSurrogate() || c.unicode() == kEuroSign || c.unicode() == kPrivateFF)
                careful = true;
        }
    }
    if (ascii)
        return GbkText(text.toLatin1().toStdString());
    if (!careful) {
        if (std::optional<std::string> bytes = EncodeAll(text))
            return GbkText(std::move(*bytes));
    }
    return GbkText(EncodeEachCharacter(text));
}

QString FromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string GbkToUtf8(GbkView gbk) {
    if (IsAscii(gbk.bytes()))
        return std::string(gbk.bytes());
    return ToUtf8(FromGbk(gbk));
}

}  // namespace velmora
