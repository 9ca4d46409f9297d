# Fails when a source file under core/, ledger/ or ui/ includes an operating-system header (POSIX or
# Win32) anywhere but in ui/platform/, the one place a port to another system has to touch.
# Usage: cmake -DROOT=<source tree> -P os_headers.cmake
if(NOT ROOT)
    message(FATAL_ERROR "ROOT is not set")
endif()

set(os_header_pattern
    "#[ \t]*include[ \t]*<(unistd|fcntl|windows|winbase|winnt|io|direct|process|pwd|grp|dirent|spawn|signal|dlfcn|termios|shlobj|shellapi|winsock2?|ws2tcpip)\\.h>|#[ \t]*include[ \t]*<(sys|arpa|netinet)/")

file(GLOB_RECURSE sources LIST_DIRECTORIES false
    "${ROOT}/core/*.cpp" "${ROOT}/core/*.hpp" "${ROOT}/core/*.h"
    "${ROOT}/ledger/*.cpp" "${ROOT}/ledger/*.hpp" "${ROOT}/ledger/*.h"
    "${ROOT}/ui/*.cpp" "${ROOT}/ui/*.hpp" "${ROOT}/ui/*.h")

set(offenders "")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${ROOT}" "${source}")
    if(relative MATCHES "^ui/platform/")
        continue()
    endif()
    file(STRINGS "${source}" hits REGEX "${os_header_pattern}")
    foreach(hit IN LISTS hits)
        string(STRIP "${hit}" hit)
        list(APPEND offenders "${relative}: ${hit}")
    endforeach()
endforeach()

if(offenders)
    list(JOIN offenders "\n  " listing)
    message(FATAL_ERROR "operating-system headers outside ui/platform/:\n  ${listing}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files checked: no operating-system header outside ui/platform/")
