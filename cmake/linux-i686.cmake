# Builds for 32-bit x86 Linux with the host's GCC (-m32, Debian's g++-multilib), with the
# floating-point settings of the legacy 32-bit Windows program (cmake/mingw-w64-i686.cmake):
# SSE2 for double, the x87's 64-bit-mantissa long double. Used to run the core's suite as
# 32-bit code where 32-bit Wine cannot run. Programs are linked statically and run through
# scripts/lib/run-i686 (natively, or under QEMU's user-mode emulator where the kernel runs no
# 32-bit programs).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")

# Nothing of the 64-bit system's libraries or CMake packages (GoogleTest is then built from its
# sources, as for the Windows builds).
set(CMAKE_FIND_ROOT_PATH /nonexistent)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/run-i686)
