#!/bin/sh
# What the packages hold: exactly the files and directories of contents.txt (the game's) and
# scores_contents.txt (the world table's server's), with their modes and owners; the control
# fields; and a dependency for every shared library the programs use.
#   sh contents.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-contents.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# check_package PACKAGE NAME LISTING PROGRAM: the package's entries are LISTING's, its fields
# NAME's, and every library PROGRAM (a path in the package) needs comes with its Depends.
check_package() {
    local package name listing program root depends needed library path owner
    package=$1 name=$2 listing=$3 program=$4
    dpkg-deb --contents "$package" | awk '{ print $1, $2, $6 }' >"$WORK/contents" ||
        package_fail "dpkg-deb --contents $package failed"
    diff -u "$listing" "$WORK/contents" >"$WORK/diff" ||
        package_fail "$name does not hold what $(basename "$listing") lists:
$(cat "$WORK/diff")"
    field() { dpkg-deb --field "$package" "$1"; }
    for expected in "Package:$name" "Version:$DEB_VERSION" "Section:games" \
        "Architecture:$(dpkg --print-architecture)" "Maintainer:$MAINTAINER"; do
        [ "$(field "${expected%%:*}")" = "${expected#*:}" ] ||
            package_fail "$name's ${expected%%:*} is '$(field "${expected%%:*}")', not '${expected#*:}'"
    done
    root=$WORK/root-$name
    unpack_package "$root" "$package"
    depends=" $(field Depends | sed 's/([^)]*)//g; s/[,|]/ /g') "
    needed=$(objdump -p "$root$program" | awk '$1 == "NEEDED" { print $2 }')
    [ -n "$needed" ] || package_fail "objdump finds no shared library in $program"
    for library in $needed; do
        path=$(ldconfig -p | awk -v lib="$library" '$1 == lib { print $NF; exit }')
        [ -n "$path" ] || package_fail "$library is not known to ldconfig"
        owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null)
        owner=${owner%%:*}
        case $depends in
        *" $owner "*) ;;
        *) package_fail "$library comes from ${owner:-no package}, which $name's Depends ($(field Depends)) leaves out" ;;
        esac
    done
    echo "$name: $(wc -l <"$WORK/contents") entries as listed, control fields, dependencies of: $(echo $needed)"
}

MAINTAINER=$(sed -n 's/^Maintainer: //p' "$SOURCE/debian/control")
game=$(check_package "$PACKAGE" tamborel "$SOURCE/tests/package/contents.txt" /usr/libexec/tamborel/tamborel) ||
    exit 1
scores=$(check_package "$SCORES_PACKAGE" tamborel-scores "$SOURCE/tests/package/scores_contents.txt" \
    /usr/games/tamborel-scores) || exit 1
# The server's libraries are its own: the game's package needs neither SQLite nor libpq.
case " $game " in
*libsqlite3* | *libpq*) package_fail "the game's package needs a database library: $game" ;;
esac
echo "PASS: $game; $scores"
