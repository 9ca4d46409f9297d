// How the system reports a process that ended with exit code -1: POSIX keeps the low eight
// bits (255); Windows keeps the whole 32-bit value.
#pragma once

namespace velmora {

#ifdef _WIN32
inline constexpr int kExitCodeMinusOneAsSeen = -1;
#else
inline constexpr int kExitCodeMinusOneAsSeen = 255;
#endif

}  // namespace velmora
