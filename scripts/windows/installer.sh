# The Windows installer, made in one place: scripts/package-windows makes the shipped one with
# it, scripts/windows/try-installer the one it tries. Sourced (through common.sh), not run.

# make_installer VERSION OUTFILE X64-FOLDER LEGACY-FOLDER [MAKENSIS-OPTION...]: makes the
# installer OUTFILE from packaging/windows/velmora.nsi with the two program folders laid out as
# they are to be installed (the folder of each kind is passed as that kind's name in capitals:
# X64, LEGACY). Its uninstaller removes exactly the files that either program installs, then
# their folders if they are empty (UNINSTALL_LIST). Further options go to makensis as they are:
# -DSIGN=COMMAND signs the uninstaller it writes, then the installer.
make_installer() {
    local version="$1" out="$2"
    local -A folders=([x64]="$3" [legacy]="$4")
    shift 4
    local root list folder kind status=0
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
    list="$(mktemp "${TMPDIR:-/tmp}/velmora-uninstall-XXXXXX.nsh")"
    local defines=()
    for kind in "${windows_kinds[@]}"; do
        defines+=("-D${kind^^}=${folders[$kind]}")
    done
    {
        for folder in "${folders[@]}"; do
            (cd "$folder" && find . -type f | sed 's|^\./||; s|/|\\|g')
        done | sort -u | sed 's|^|    Delete "$INSTDIR\\|; s|$|"|'
        for folder in "${folders[@]}"; do
            (cd "$folder" && find . -mindepth 1 -type d | sed 's|^\./||; s|/|\\|g')
        done | sort -ru | sed 's|^|    RMDir "$INSTDIR\\|; s|$|"|'
    } >"$list"
    makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" "${defines[@]}" \
        -DICON="$root/resources/velmora.ico" -DOUTFILE="$out" -DUNINSTALL_LIST="$list" "$@" \
        "$root/packaging/windows/velmora.nsi" || status=$?
    rm -f "$list"
    return "$status"
}
