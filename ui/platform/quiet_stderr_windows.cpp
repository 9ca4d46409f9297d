/*
 * Points stderr's descriptor at NUL for the object's lifetime, keeping a duplicate to restore.
 */
#include "ui/platform/quiet_stderr.hpp"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace velmora {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    const int stderrFd = _fileno(stderr);
    saved_ = _dup(stderrFd);
    const int null = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    if (saved_ >= 0 && null >= 0)
        _dup2(null, stderrFd);
    if (null >= 0)
        _close(null);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0)
        return;
    // Flushed before the descriptor is restored, so text buffered meanwhile does not surface
    // afterwards.
    std::fflush(stderr);
    _dup2(saved_, _fileno(stderr));
    _close(saved_);
}

}  // namespace velmora
