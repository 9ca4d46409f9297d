// The program's only fatal error: a message shown to the operator, then exit code -1.
#pragma once

#include <string_view>

namespace velmora {

// Receives the full text of the fatal error box ("运行时出错!..." with the message) in GBK.
// A handler must not return; if it does, the process ends with exit code -1 anyway.
using FatalErrorHandler = void (*)(std::string_view fullText);

// Installs the handler and returns the previous one. nullptr restores the default, which
// writes the text to standard error and ends the process with exit code -1.
FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler);

// The text of the box for a message: "运行时出错!\r\n\r\n错误信息：" + message + "\r\n" (GBK).
std::string FatalErrorText(std::string_view message);

[[noreturn]] void FatalError(std::string_view message);

}  // namespace velmora
