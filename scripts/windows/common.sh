# Shared by the Windows scripts: the cache folder (scripts/lib/common.sh), the two kinds of
# Windows program (kinds.sh), Wine and the policy for 32-bit Windows programs (wine.sh), the
# installer (installer.sh), and the Debian sources the cross-built libraries come from. Sourced,
# not run.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/kinds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
source "$(dirname "${BASH_SOURCE[0]}")/installer.sh"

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
# FOLDER, fetched once; prints its path. Where the mirror does not serve it, the same release's
# source, unpacked elsewhere, is named by VELMORA_SOURCE_<PACKAGE> (the name in capitals, each
# other character as _: VELMORA_SOURCE_QTSERIALPORT_OPENSOURCE_SRC), and taken as it is.
fetch_source() {
    local package="$1" folder="$2" override
    override="VELMORA_SOURCE_$(echo "$package" | tr 'a-z' 'A-Z' | tr -c 'A-Z0-9\n' '_')"
    if [ -n "${!override:-}" ]; then
        echo "Taking the $package source from ${!override} ($override)" >&2
        echo "${!override}"
        return
    fi
    mkdir -p "$folder"
    if ! ls -d "$folder"/*/debian >/dev/null 2>&1; then
        ensure_deb_src
        echo "Fetching the $package source package" >&2
        if ! (cd "$folder" && apt-get source -qq "$package" >&2); then
            echo "The $package source could not be fetched; $override can name the same release's source, unpacked" >&2
            return 1
        fi
    fi
    dirname "$(ls -d "$folder"/*/debian | head -n 1)"
}
