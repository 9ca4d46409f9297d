# Shared by the Windows build scripts: the cache folder (scripts/lib/common.sh) and the Debian
# source entry that apt-get source needs.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

# apt-get source needs a deb-src entry for bookworm main; add one when missing.
ensure_deb_src() {
    if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    echo "Adding a deb-src entry for bookworm main (/etc/apt/sources.list.d/velmora-deb-src.sources)" >&2
    as_root tee /etc/apt/sources.list.d/velmora-deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    as_root apt-get update -qq >&2
}

# fetch_source PACKAGE FOLDER: the unpacked Debian source of PACKAGE (its patches applied) in
# FOLDER, fetched once; prints its path.
fetch_source() {
    local package="$1" folder="$2"
    mkdir -p "$folder"
    if ! ls -d "$folder"/*/debian >/dev/null 2>&1; then
        ensure_deb_src
        echo "Fetching the $package source package" >&2
        (cd "$folder" && apt-get source -qq "$package" >&2)
    fi
    dirname "$(ls -d "$folder"/*/debian | head -n 1)"
}

# QEMU's user-mode emulator reserves the whole 32-bit address space up front with this: Wine
# then gets the fixed addresses it maps (the shared user data page at 0x7ffe0000), which QEMU's
# own layout otherwise holds ("failed to map the shared user data"). Natively it is unused.
export QEMU_RESERVED_VA=0xf7000000

# Whether this machine runs 32-bit Wine: a kernel built or booted without IA-32 emulation runs
# no 32-bit Linux program ("Exec format error"), and 32-bit Wine is one, unless QEMU runs them
# (i386_emulation).
wine32_runs() {
    [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1
}

# prepare_wine32_prefix: makes the project's 32-bit Wine prefix when it is missing, waiting
# for Wine's first start to end. A program started in a missing prefix has Wine make it on the
# way, but under QEMU that takes minutes, longer than Wine waits for it, and the program then
# starts without Windows' own DLLs ("could not load kernel32.dll").
prepare_wine32_prefix() {
    local prefix="$velmora_cache/wine-prefix-32"
    [ -f "$prefix/drive_c/windows/system32/kernel32.dll" ] && return 0
    echo "Making the 32-bit Wine prefix $prefix (minutes under QEMU)" >&2
    rm -rf "$prefix"
    WINEARCH=win32 WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        /usr/lib/wine/wine wineboot --init >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w 2>/dev/null || true
    [ -f "$prefix/drive_c/windows/system32/kernel32.dll" ]
}

# Whether 32-bit programs run here through QEMU rather than on the processor.
i386_emulated() {
    [ -e /proc/sys/fs/binfmt_misc/velmora-i386 ]
}

# Whether 32-bit Wine runs on the processor itself (then Qt programs run under it too).
wine32_runs_natively() {
    wine32_runs && ! i386_emulated
}

# Where the kernel runs no 32-bit x86 programs, has it hand them to Debian's qemu-user-static
# (registered with binfmt_misc as root, until the machine restarts), so that 32-bit Wine and the
# programs it starts run, emulated and slower. Returns non-zero when 32-bit Wine still cannot.
# Enough for a console program without processor exceptions (the core's suite); a Windows
# program that takes one (a Qt program does, on its first threads) stops, because QEMU 7.2
# gives Wine's handler no trap number ("unexpected trap -1"), and making a new prefix, whose
# services take such exceptions, fails at times.
enable_i386_emulation() {
    wine32_runs && return 0
    local misc=/proc/sys/fs/binfmt_misc
    if [ ! -e "$misc/register" ]; then
        as_root mount -t binfmt_misc binfmt_misc "$misc" 2>/dev/null || return 1
    fi
    if [ ! -e "$misc/velmora-i386" ] && [ -x /usr/bin/qemu-i386-static ]; then
        echo "The kernel runs no 32-bit programs: registering QEMU's user-mode emulator for them" >&2
        # An ELF executable or shared object for i386; F: the emulator is opened now, so it
        # runs in every mount namespace and chroot.
        printf '%s' ':velmora-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' |
            as_root tee "$misc/register" >/dev/null 2>&1 || return 1
    fi
    wine32_runs
}

# The 64-bit Wine loader. Debian's "wine" command starts the 32-bit loader whenever wine32 is
# installed, also for 64-bit programs, and that loader cannot start where the kernel runs no
# 32-bit programs; the 64-bit one is called by its own name, and WINELOADER makes Wine start
# the programs a program starts with it too.
wine64_loader() {
    local loader
    for loader in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
        if [ -n "$loader" ] && [ -x "$loader" ]; then
            echo "$loader"
            return
        fi
    done
    echo "no 64-bit Wine found (Debian's wine64)" >&2
    return 1
}
