#include "ui/platform/gbk.hpp"

#include <algorithm>

#include "ui/platform/gbk_system.hpp"
#include "ui/platform/qt_compat.hpp"

namespace velmora {
namespace {

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool QtHasGbk() {
    static const bool valid = qt_compat::QtGbkAvailable();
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
        return qt_compat::QtDecodeGbk(gbk.data(), static_cast<qsizetype>(gbk.size()));
    }
    return detail::SystemFromGbk(gbk);
}

std::string ToGbk(const QString& text) {
    bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return text.toLatin1().toStdString();
    if (QtHasGbk()) {
        const QByteArray bytes = qt_compat::QtEncodeGbk(text);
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
