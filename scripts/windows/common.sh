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

# 32-bit Wine is a 32-bit Linux program. Where the kernel runs none (a kernel built or booted
# without IA-32 emulation: "Exec format error"), the kernel is told to hand 32-bit x86 programs
# to QEMU's user-mode emulator instead (binfmt_misc), which runs them, slowly, on the 64-bit
# processor. Needs root; the registration lasts until the machine restarts.
ensure_i386_programs_run() {
    local probe=/usr/lib/wine/wine
    [ -x "$probe" ] || return 0
    if "$probe" --version >/dev/null 2>&1; then
        return 0
    fi
    echo "This kernel runs no 32-bit x86 programs; registering QEMU's emulator for them" >&2
    install_missing --no-recommends qemu-user-static
    local misc=/proc/sys/fs/binfmt_misc
    if [ ! -e "$misc/register" ]; then
        as_root mount -t binfmt_misc binfmt_misc "$misc"
    fi
    if [ ! -e "$misc/qemu-i386" ]; then
        # ELF, 32-bit, little-endian, executable or shared object, Intel 80386.
        printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' |
            as_root tee "$misc/register" >/dev/null
    fi
    "$probe" --version >/dev/null 2>&1 || {
        echo "32-bit programs still do not run: 32-bit Wine cannot start" >&2
        return 1
    }
}
