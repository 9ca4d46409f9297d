// A program that imports what Windows 7 SP1 lacks: the address wait of Windows 8 (through its
// API set DLL), the window DPI of Windows 10 1607 and the DPI awareness context of 1703.
#ifndef WINVER
#define WINVER 0x0A00
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#include <windows.h>

int main() {
    volatile LONG value = 0;
    LONG undesired = 1;
    WaitOnAddress(&value, &undesired, sizeof(value), 0);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    return static_cast<int>(GetDpiForWindow(GetDesktopWindow()) == 0);
}
