// The one place where the program's GBK texts meet Qt's Unicode strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace velmora {

// True when a GBK codec is usable (Qt's own, or the C library's iconv as a fallback).
bool GbkAvailable();

QString FromGbk(std::string_view gbk);
std::string ToGbk(const QString& text);

// For files and libraries that want UTF-8 (the workbook writer).
std::string GbkToUtf8(std::string_view gbk);

}  // namespace velmora
