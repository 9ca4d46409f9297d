# The two Windows programs, every fact about them in one place. Sourced (through common.sh), not
# run. Every Windows script asks windows_kind instead of spelling a fact out itself.
#
#   x64     the program on Qt 6 for 64-bit Windows 10 1809 and later and Windows 11
#   legacy  the 32-bit program on Qt 5.15 for Windows 7 SP1, 8.1 and 10 (32- or 64-bit)
#
# windows_kind KIND: sets the kind_* variables below for KIND, which is x64 or legacy (the
# processor names x86_64 and i686 are taken for them too). Returns 2, with a message, for
# anything else.
#   kind            x64 | legacy: the name the scripts and the installer (X64, LEGACY) use
#   kind_arch       x86_64 | i686: MinGW-w64's processor
#   kind_triplet    x86_64-w64-mingw32 | i686-w64-mingw32: the compilers' and tools' prefix,
#                   also the sysroot /usr/<triplet> (cmake/mingw-w64*.cmake sets the same)
#   kind_mingw      mingw64 | mingw32: the suffix of the libraries built for it in the cache
#   kind_packages   the Debian packages that cross-build it and run it under Wine
#   kind_toolchain  the CMake tool-chain file under cmake/
#   kind_cmake      further CMake arguments that a build against its Qt needs
#   kind_qt_major, kind_qt_version, kind_qt_source
#                   the Qt it runs on (6, 6.4.2, qt6-base | 5, 5.15.8, qtbase-opensource-src:
#                   Debian 12's source packages)
#   kind_qt_serialport_source
#                   Debian's source package of Qt Serial Port for that Qt (qt6-serialport
#                   6.4.2 | qtserialport-opensource-src 5.15.8), built into the same prefix
#   kind_qt_builder the script that builds that Qt once and prints its prefix
#   kind_qt_plugins the Qt plugins the program ships, under the Qt's plugins/: the platform,
#                   the style, JPEG (the calculator's logo) and, for Qt 5, whose PrintSupport
#                   finds Windows' printers only through it, the print support plugin (Qt 6
#                   has that built into PrintSupport)
#   kind_qt_prefix  where that Qt is kept in the cache folder
#   kind_qt_translations
#                   Debian's folder of that Qt major's own translations (qtbase_zh_CN.qm)
#   kind_deps_prefix
#                   the start of the cache entry of zlib, minizip, libxlsxwriter and SQLite
#                   built for it (build-deps adds a hash of itself and its patches)
#   kind_gcc_runtime
#                   GCC's runtime DLL it ships (SEH unwinding on x64, DWARF-2 on i686)
#   kind_windows    the Windows versions it is for; kind_zip_name: the suffix of its folder
#                   and zip under dist/ (win10-win11-x64 | win7-win8-x86)
#   kind_build, kind_test_build, kind_core_build
#                   the build folders (under the repository) of the program, of the whole
#                   suite (scripts/test-windows) and of the core's suite (test-core)
#   kind_wine_bits  64 | 32: the Wine that runs it (32-bit programs: see wine32_policy)
#   kind_winearch   win64 | win32; kind_wine_prefix: the project's Wine prefix for its tests
#   kind_pe_machine 8664 | 014c: the machine field of its programs' PE header
windows_kind() {
    local root
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
    case "$1" in
        x64 | x86_64)
            kind=x64 kind_arch=x86_64 kind_mingw=mingw64
            kind_packages=(g++-mingw-w64-x86-64-posix wine64)
            kind_toolchain="$root/cmake/mingw-w64.cmake"
            # Qt 6 built for Windows runs its build tools (moc, uic, rcc) from the Linux Qt.
            kind_cmake=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
            kind_qt_major=6 kind_qt_version=6.4.2 kind_qt_source=qt6-base kind_qt_builder=build-qt
            kind_qt_serialport_source=qt6-serialport
            kind_qt_plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll
                             imageformats/qjpeg.dll)
            kind_gcc_runtime=libgcc_s_seh-1.dll
            kind_windows="64-bit Windows 10 1809 and later, Windows 11"
            kind_zip_name=win10-win11-x64
            kind_build=build-windows kind_test_build=build-windows-tests
            kind_core_build=build-windows-core
            kind_wine_bits=64 kind_winearch=win64 kind_wine_prefix="$velmora_cache/wine-prefix"
            kind_pe_machine=8664
            ;;
        legacy | i686)
            kind=legacy kind_arch=i686 kind_mingw=mingw32
            # 32-bit Wine is of the i386 architecture (install-deps adds it to dpkg).
            kind_packages=(g++-mingw-w64-i686-posix wine wine32:i386)
            kind_toolchain="$root/cmake/mingw-w64-i686.cmake"
            kind_cmake=()
            kind_qt_major=5 kind_qt_version=5.15.8 kind_qt_source=qtbase-opensource-src
            kind_qt_serialport_source=qtserialport-opensource-src
            kind_qt_plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll
                             imageformats/qjpeg.dll printsupport/windowsprintersupport.dll)
            kind_qt_builder=build-qt5
            kind_gcc_runtime=libgcc_s_dw2-1.dll
            kind_windows="Windows 7 SP1, 8.1 and 10, 32- or 64-bit"
            kind_zip_name=win7-win8-x86
            kind_build=build-windows-legacy kind_test_build=build-windows-legacy-tests
            kind_core_build=build-windows-core-32
            kind_wine_bits=32 kind_winearch=win32 kind_wine_prefix="$velmora_cache/wine-prefix-32"
            kind_pe_machine=014c
            ;;
        *)
            echo "the Windows kind is x64 or legacy (x86_64 or i686), not ${1:-nothing}" >&2
            return 2
            ;;
    esac
    kind_triplet="$kind_arch-w64-mingw32"
    kind_qt_prefix="$velmora_cache/qt-$kind_qt_version-$kind_mingw"
    kind_qt_translations="/usr/share/qt$kind_qt_major/translations"
    kind_deps_prefix="$velmora_cache/deps-$kind_mingw"
}

# Both kinds, in the order the scripts build and test them.
windows_kinds=(x64 legacy)

# windows_kind_of_program FILE: sets the kind_* variables for the kind a Windows program (.exe
# or .dll) was built as, read from its PE header. Returns 1 when FILE is no such program.
windows_kind_of_program() {
    local offset machine candidate
    [ -f "$1" ] || return 1
    offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
    [ -n "$offset" ] || return 1
    machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')
    for candidate in "${windows_kinds[@]}"; do
        windows_kind "$candidate"
        [ "$kind_pe_machine" = "$machine" ] && return 0
    done
    return 1
}
