#include "ui/platform/gbk_system.hpp"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace velmora::detail {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// Converts with the C library when Qt was built without a GBK codec. With `replace`, a
// sequence that does not convert becomes U+FFFD (`input` is well-formed GBK, so it is one pair
// or one byte); without, the conversion stops there and gives nothing.
std::optional<std::string> IconvConvert(const char* to, const char* from, std::string_view input,
                                        bool replace) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    bool failed = false;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (!replace || (errno != EILSEQ && errno != EINVAL) || outLeft < kReplacementUtf8.size()) {
            failed = true;
            break;
        }
        const std::size_t skipped = static_cast<unsigned char>(*in) >= 0x80 && inLeft >= 2 ? 2 : 1;
        in += skipped;
        inLeft -= skipped;
        outPtr = std::copy(kReplacementUtf8.begin(), kReplacementUtf8.end(), outPtr);
        outLeft -= kReplacementUtf8.size();
    }
    iconv_close(cd);
    if (failed)
        return std::nullopt;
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
    const std::optional<std::string> utf8 = IconvConvert("UTF-8", "GBK", gbk, true);
    if (!utf8)
        return {};
    return QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size()));
}

std::optional<std::string> SystemToGbk(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return IconvConvert("GBK", "UTF-8",
                        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                        false);
}

}  // namespace velmora::detail
