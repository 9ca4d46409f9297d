// The system's own GBK conversions, for when Qt was built without a GBK codec: the C
// library's iconv on POSIX systems, code page 936 on Windows. Used by gbk.cpp only, which
// hands them well-formed GBK and deals with the characters GBK cannot hold itself.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::detail {

bool SystemHasGbk();
// Well-formed GBK (see gbk.hpp) to text; a pair the system does not know gives U+FFFD.
QString SystemFromGbk(std::string_view gbk);
// Nothing when any character of the text has no GBK form.
std::optional<std::string> SystemToGbk(const QString& text);

}  // namespace velmora::detail
