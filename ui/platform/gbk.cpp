#include "ui/platform/gbk.hpp"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

#include "ui/platform/gbk_system.hpp"

namespace velmora {
namespace {

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool QtHasGbk() {
    static const bool valid = QStringDecoder("GBK").isValid() && QStringEncoder("GBK").isValid();
    return valid;
}

}  // namespace

bool GbkAvailable() {
    return QtHasGbk() || detail::SystemHasGbk();
}

QString FromGbk(std::string_view gbk) {
    if (IsAscii(gbk))
        return QString::fromLatin1(gbk.data(), static_cast<qsizetype>(gbk.size()));
    if (QtHasGbk()) {
        QStringDecoder decoder("GBK");
        return decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
    }
    return detail::SystemFromGbk(gbk);
}

std::string ToGbk(const QString& text) {
    bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return text.toLatin1().toStdString();
    if (QtHasGbk()) {
        QStringEncoder encoder("GBK");
        QByteArray bytes = encoder.encode(text);
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return detail::SystemToGbk(text);
}

std::string GbkToUtf8(std::string_view gbk) {
    if (IsAscii(gbk))
        return std::string(gbk);
    return FromGbk(gbk).toStdString();
}

}  // namespace velmora
