#include "ui/platform/gbk_system.hpp"

#include <iconv.h>

namespace velmora::detail {
namespace {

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

bool SystemHasGbk() {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

QString SystemFromGbk(std::string_view gbk) {
    return QString::fromStdString(IconvConvert("UTF-8", "GBK", gbk));
}

std::string SystemToGbk(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return IconvConvert("GBK", "UTF-8",
                        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace velmora::detail
