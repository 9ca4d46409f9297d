# Cross-builds for 32-bit Windows with Debian's MinGW-w64 (POSIX threads flavour), for the
# legacy program (Windows 7 SP1 and later, 32- and 64-bit).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VELMORA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# On i686 GCC keeps double in x87 registers (80 bits) unless told otherwise: every step would
# be rounded twice, first to 64 bits of mantissa and again when stored, and the core's results
# could differ from those of the 64-bit builds. SSE2 computes double exactly as x86-64 does
# (any Pentium 4 or later). long double stays the x87's 64-bit-mantissa type, as the
# extended-precision steps need.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
