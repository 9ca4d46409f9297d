# Shared by the scripts: running a command as root, installing the Debian packages that are
# missing, and a cache folder whose entries are built once, under a lock, and moved into place
# only when complete. Sourced, not run.

# Runs a command as root: directly when root already, through sudo otherwise.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Whether a Debian package (name or name:arch) is installed.
package_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Installs those of the named Debian packages that are missing, without recommended packages
# when the first argument is --no-recommends. Nothing is asked of apt when all are present.
install_missing() {
    local options=()
    if [ "${1:-}" = --no-recommends ]; then
        options+=(--no-install-recommends)
        shift
    fi
    local missing=() p
    for p in "$@"; do
        package_installed "$p" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}" >&2
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o Dpkg::Use-Pty=0 \
        "${options[@]}" "${missing[@]}" >&2
}

# Adds a foreign architecture (i386 for 32-bit Wine) unless dpkg knows it already.
ensure_architecture() {
    if ! dpkg --print-foreign-architectures | grep -qx "$1"; then
        echo "Adding the $1 architecture to dpkg" >&2
        as_root dpkg --add-architecture "$1"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
    fi
}

# The cache folder of things built once and reused (Qt and libraries for Windows).
velmora_home="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
velmora_cache="${VELMORA_CACHE:-${XDG_CACHE_HOME:-$velmora_home/.cache}/velmora}"
mkdir -p "$velmora_cache"

# cache_entry_begin PREFIX: takes the lock of the cache entry PREFIX (waiting while another
# run builds it) and returns 0 when the entry is complete already, 1 when the caller must
# build it. The lock is held by this shell until it exits.
cache_entry_begin() {
    local prefix="$1"
    exec {velmora_lock_fd}>"$prefix.lock"
    if ! flock -n "$velmora_lock_fd"; then
        echo "Waiting for another run that builds $(basename "$prefix")" >&2
        flock "$velmora_lock_fd"
    fi
    [ -f "$prefix/.complete" ]
}

# cache_entry_finish PREFIX STAGING: moves a complete staging folder into place as PREFIX.
# The builders install into STAGING (a temporary folder beside PREFIX); an interrupted build
# leaves no half-built PREFIX behind.
cache_entry_finish() {
    local prefix="$1" staging="$2"
    touch "$staging/.complete"
    rm -rf "$prefix"
    mv "$staging" "$prefix"
}
