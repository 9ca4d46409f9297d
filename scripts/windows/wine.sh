# Wine for the Windows scripts: the 64-bit loader, and the one policy that decides how 32-bit
# Windows programs (the legacy program, its tests, the installer's 32-bit stub) run on this
# machine. Sourced (through common.sh), not run.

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

# QEMU's user-mode emulator reserves the whole 32-bit address space up front with this: Wine
# then gets the fixed addresses it maps (the shared user data page at 0x7ffe0000), which QEMU's
# own layout otherwise holds ("failed to map the shared user data"). Natively it is unused.
export QEMU_RESERVED_VA=0xf7000000

# wine32_policy USE: decides how 32-bit Windows programs run on this machine for USE and gets
# that way ready. It is the only place that decides it: a further way (a whole emulated PC, for
# the programs QEMU's user mode cannot run) is added here, and the callers follow its answer.
#   USE console  a console program that takes no processor exception (the core's suite), run
#                in the project's 32-bit prefix, which is then made already
#       program  anything else: a Qt program, an installer, a Wine prefix made on the way
# Sets wine32_way and wine32_note (a sentence saying why, empty when native) and returns 0 when
# 32-bit programs run, 1 when they do not:
#   native     32-bit Wine runs on the processor itself (the kernel runs 32-bit programs)
#   pc         32-bit Wine runs inside the emulated PC (scripts/windows/pc, a whole Debian
#              guest under QEMU's system emulator), the default where the kernel runs no 32-bit
#              programs and the PC's host tools are installed; VELMORA_WINE32_IN_PC=1 takes it
#              also where 32-bit Wine runs natively. The caller hands the PC its work (pc
#              run-suite, pc run); for the console suite, when the PC's image cannot be made,
#              it says so and does what it does under none
#   qemu-user  32-bit Wine runs under QEMU's user-mode emulator: for console only, and only
#              with VELMORA_WINE32_UNDER_QEMU=1 (making its prefix there fails at times); a
#              death test's second process then takes minutes, so such tests are left out
#   none       not at all; the caller does what it does instead: the core's suite runs as a
#              32-bit Linux program (cmake/linux-i686.cmake, scripts/lib/run-i686), the legacy
#              suite is built but not run, the CUPS try unpacks the x64 zip (the installer's
#              try and the operator's try run in the emulated PC, which scripts/windows/pc
#              refuses, saying why, where it cannot run)
wine32_policy() {
    local use="$1"
    wine32_way=none wine32_note=""
    if { [ "$use" = program ] || [ "${VELMORA_WINE32_UNDER_QEMU:-0}" != 1 ]; } &&
        { [ "${VELMORA_WINE32_IN_PC:-0}" = 1 ] || ! wine32_runs || wine32_emulated; } &&
        wine32_pc_available; then
        wine32_way=pc
        wine32_note="32-bit Wine runs in the emulated PC here (scripts/windows/pc)"
        return 0
    elif wine32_runs && ! wine32_emulated; then
        wine32_way=native
    elif [ "$use" != console ]; then
        wine32_note="$(wine32_missing); QEMU's emulator runs 32-bit Wine for console programs only"
        # QEMU 7.2 gives Wine's handler no trap number ("unexpected trap -1"): a Qt program stops
        # at its first processor exception, and a new prefix's services take such exceptions.
        return 1
    elif [ "${VELMORA_WINE32_UNDER_QEMU:-0}" != 1 ]; then
        wine32_note="$(wine32_missing); VELMORA_WINE32_UNDER_QEMU=1 runs it under QEMU's emulator"
        return 1
    elif ! wine32_emulate; then
        wine32_note="$(wine32_missing); QEMU's user-mode emulator could not be registered for them (root, binfmt_misc, qemu-user-static)"
        return 1
    else
        wine32_way=qemu-user
        wine32_note="32-bit Wine runs under QEMU's user-mode emulator here"
    fi
    # A console run uses the project's 32-bit prefix, made before it starts.
    if [ "$use" = console ] && ! wine32_prepare_prefix; then
        wine32_note="32-bit Wine ($wine32_way) could not make its prefix"
        wine32_way=none
        return 1
    fi
    return 0
}

# Why 32-bit Wine does not run on the processor here.
wine32_missing() {
    if wine32_emulated; then
        echo "32-bit programs run here only under QEMU's user-mode emulator"
    elif [ -x /usr/lib/wine/wine ]; then
        echo "this machine's kernel runs no 32-bit programs, so 32-bit Wine cannot start"
    else
        echo "32-bit Wine (Debian's wine32:i386) is not installed"
    fi
}

# The pieces of the policy; the scripts call wine32_policy, not these.

# Whether the emulated PC's host tools are here (scripts/windows/install-deps core installs them).
wine32_pc_available() {
    local tool
    for tool in qemu-system-x86_64 mmdebstrap mke2fs; do
        PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" >/dev/null 2>&1 || return 1
    done
}

# Whether 32-bit Wine starts: a kernel built or booted without IA-32 emulation runs no 32-bit
# Linux program ("Exec format error"), and 32-bit Wine is one, unless QEMU runs them.
wine32_runs() {
    [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1
}

# Whether 32-bit programs run here through QEMU (registered by wine32_emulate) rather than on
# the processor.
wine32_emulated() {
    [ -e /proc/sys/fs/binfmt_misc/velmora-i386 ]
}

# Where the kernel runs no 32-bit x86 programs, has it hand them to Debian's qemu-user-static
# (registered with binfmt_misc as root, until the machine restarts), so that 32-bit Wine and the
# programs it starts run, emulated and slower. Returns non-zero when 32-bit Wine still cannot.
wine32_emulate() {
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

# Makes the project's 32-bit Wine prefix when it is missing, waiting for Wine's first start to
# end. A program started in a missing prefix has Wine make it on the way, but under QEMU that
# takes minutes, longer than Wine waits for it, and the program then starts without Windows'
# own DLLs ("could not load kernel32.dll").
wine32_prepare_prefix() (
    windows_kind legacy
    local prefix="$kind_wine_prefix"
    [ -f "$prefix/drive_c/windows/system32/kernel32.dll" ] && return 0
    echo "Making the 32-bit Wine prefix $prefix (minutes under QEMU)" >&2
    rm -rf "$prefix"
    WINEARCH="$kind_winearch" WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        /usr/lib/wine/wine wineboot --init >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w 2>/dev/null || true
    [ -f "$prefix/drive_c/windows/system32/kernel32.dll" ]
)
