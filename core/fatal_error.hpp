// The program's only fatal error: a message shown to the operator, then exit code -1.
#pragma once

#include "core/gbk_text.hpp"

namespace velmora {

// Receives the full text of the fatal error box ("运行时出错!..." with the message).
// A handler must not return; if it does, the process ends with exit code -1 anyway.
using FatalErrorHandler = void (*)(GbkView fullText);

// Installs the handler and returns the previous one. nullptr restores the default, which
// writes the text to standard error and ends the process with exit code -1.
FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler);

// The text of the box for a message: "运行时出错!\r\n\r\n错误信息：" + message + "\r\n" (GBK).
GbkText FatalErrorText(GbkView message);

[[noreturn]] void FatalError(GbkView message);

}  // namespace velmora
