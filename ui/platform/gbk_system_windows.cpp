#include "ui/platform/gbk_system.hpp"

#include <windows.h>

namespace velmora::detail {
namespace {

constexpr UINT kGbkCodePage = 936;

}  // namespace

bool SystemHasGbk() {
    CPINFO info;
    return GetCPInfo(kGbkCodePage, &info) != 0;
}

QString SystemFromGbk(std::string_view gbk) {
    const int size = static_cast<int>(gbk.size());
    const int length = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, nullptr, 0);
    if (length <= 0)
        return {};
    QString out(length, QChar(u'\0'));
    MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, reinterpret_cast<wchar_t*>(out.data()),
                        length);
    return out;
}

std::optional<std::string> SystemToGbk(const QString& text) {
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int size = static_cast<int>(text.size());
    // No best fit ("é" is in GBK, but "ő" must not quietly become "o"), and a word when the
    // default character stood in for one that has no GBK form.
    constexpr DWORD kFlags = WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    const int length =
        WideCharToMultiByte(kGbkCodePage, kFlags, wide, size, nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault)
        return std::nullopt;
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kGbkCodePage, kFlags, wide, size, out.data(), length, nullptr, nullptr);
    return out;
}

}  // namespace velmora::detail
