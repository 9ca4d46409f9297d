#include "ui/platform/gbk.hpp"

#include <iconv.h>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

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

// Converts with the C library when Qt was built without a GBK codec.
std::string IconvConvert(const char* to, const char* from, std::string_view input) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (inLeft == 0 || outLeft == 0)
            break;
        // Skip a byte that does not convert rather than losing the rest of the text.
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

bool GbkAvailable() {
    if (QtHasGbk())
        return true;
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

QString FromGbk(std::string_view gbk) {
    if (IsAscii(gbk))
        return QString::fromLatin1(gbk.data(), static_cast<qsizetype>(gbk.size()));
    if (QtHasGbk()) {
        QStringDecoder decoder("GBK");
        return decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
    }
    return QString::fromStdString(IconvConvert("UTF-8", "GBK", gbk));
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
    const QByteArray utf8 = text.toUtf8();
    return IconvConvert("GBK", "UTF-8",
                        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string GbkToUtf8(std::string_view gbk) {
    if (IsAscii(gbk))
        return std::string(gbk);
    return FromGbk(gbk).toStdString();
}

}  // namespace velmora
