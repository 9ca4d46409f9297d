#include "ui/platform/running_mark.hpp"

#include <windows.h>

namespace velmora {

namespace {

const wchar_t* MarkName() {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return reinterpret_cast<const wchar_t*>(kRunningMarkName);
}

}  // namespace

// Not owned, only held open: a second copy of the program opens the same mutex, and the mark
// stays until both have ended. Failing to make it costs only the installer's question.
RunningMark::RunningMark() : handle_(CreateMutexW(nullptr, FALSE, MarkName())) {}

RunningMark::~RunningMark() {
    if (handle_ != nullptr)
        CloseHandle(handle_);
}

bool IsRunningMarkHeld() {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, MarkName());
    if (mutex == nullptr)
        return false;
    CloseHandle(mutex);
    return true;
}

}  // namespace velmora
