// The system's own GBK conversions, for when Qt was built without a GBK codec: the C
// library's iconv on POSIX systems, code page 936 on Windows. Used by gbk.cpp only.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace velmora::detail {

bool SystemHasGbk();
// A byte or character that does not convert is skipped (or replaced), never the rest lost.
QString SystemFromGbk(std::string_view gbk);
std::string SystemToGbk(const QString& text);

}  // namespace velmora::detail
