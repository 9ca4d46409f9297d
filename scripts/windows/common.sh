# Shared by the Windows build scripts: the cache folder and the Debian source entry.
home="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
velmora_cache="${VELMORA_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/velmora}"
mkdir -p "$velmora_cache"

as_root() {
    if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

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
