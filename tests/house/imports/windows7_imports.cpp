// A program whose imports Windows 7 SP1 has: a window class, a file and the tick count.
#include <windows.h>

int main() {
    const ULONGLONG ticks = GetTickCount64();  // Vista and later
    HANDLE file = CreateFileW(L"NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    return SetProcessDPIAware() && ticks > 0 ? 0 : 1;
}
