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

# Whether this machine runs 32-bit Wine: a kernel built or booted without IA-32 emulation runs
# no 32-bit Linux program ("Exec format error"), and 32-bit Wine is one.
wine32_runs() {
    [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1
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
