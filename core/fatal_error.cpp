/*
 * Builds the text of a fatal error, passes it to the installed handler if there is one, and
 * otherwise writes it to standard error and ends the process.
 */
#include "core/fatal_error.hpp"

#include <cstdio>
#include <cstdlib>

namespace velmora {
namespace {
FatalErrorHandler g_handler = nullptr;
}

FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler) {
    FatalErrorHandler previous = g_handler;
    g_handler = handler;
    return previous;
}

GbkText FatalErrorText(GbkView message) {
    // "运行时出错!\r\n\r\n错误信息："
    GbkText text(
        "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!"
        "\r\n\r\n\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA");
    text += message;
    text += GbkView("\r\n");
    return text;
}

void FatalError(GbkView message) {
    const GbkText text = FatalErrorText(message);
    if (g_handler != nullptr)
        g_handler(text);
    std::fwrite(text.bytes().data(), 1, text.size(), stderr);
    // std::_Exit runs no destructors or atexit functions and may leave streams unflushed, so the
    // flush comes first.
    std::fflush(stderr);
    std::_Exit(-1);
}

}  // namespace velmora
