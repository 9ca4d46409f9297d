// The one place where the program's texts change encoding: GBK (GbkText, the core's texts, the
// price list grid's cells and title), UTF-8 (every plain std::string: the ledger, the export's
// cells, error reasons, the C libraries) and Qt's QString.
//
// GBK here is GBK proper: ASCII, and pairs of a lead byte 0x81..0xFE and a trail byte
// 0x40..0xFE other than 0x7F. Whichever codec does the work (Qt 6's, Qt 5's, the system's), the
// texts that are not GBK are treated alike:
//   - reading GBK, a byte that begins no such pair (0x80, 0xFF, a lead byte before a byte that
//     cannot follow it, a lead byte at the end) gives one U+FFFD, and the next byte is read
//     afresh: nothing after it is lost;
//   - writing GBK, a character that GBK cannot hold (刘䶮's 䶮, anything beyond U+FFFF, a lone
//     surrogate, the euro sign that code page 936 puts at 0x80) gives one "?".
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/gbk_text.hpp"

namespace velmora {

// True when a GBK codec is usable (Qt's own, or the system's as a fallback).
bool GbkAvailable();

QString FromGbk(GbkView gbk);
GbkText ToGbk(const QString& text);

// UTF-8 from and to Qt's strings.
QString FromUtf8(std::string_view utf8);
std::string ToUtf8(const QString& text);

// GBK to UTF-8 without a QString in between for ASCII (the workbook writer's cells).
std::string GbkToUtf8(GbkView gbk);

}  // namespace velmora
