#!/bin/sh
# `make install` and `make uninstall` with a prefix holding a blank, under umask 077, from the
# package's tree: every directory made is drwxr-xr-x and every file rw-r--r-- or rwxr-xr-x, the
# `tamborel` command is there, and uninstall leaves the prefix as it found it, a file of the
# player's own beside the installed ones included.
#   sh make_install.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/a prefix/with a blank"
mkdir -p "$PREFIX/share/applications"
echo mine >"$PREFIX/share/applications/other.desktop"

(umask 077 && make -s -C "$SOURCE" install BUILD="$BUILD/package" PREFIX="$PREFIX") \
    >"$WORK/install.log" 2>&1 || package_fail "make install failed: $(tail -20 "$WORK/install.log")"
[ -x "$PREFIX/games/tamborel" ] || package_fail "no $PREFIX/games/tamborel" # the package tree: games
wrong=$(find "$PREFIX" -path "$PREFIX/share/applications/other.desktop" -prune -o \
    \( -type d ! -perm 755 -o -type f ! -perm 644 ! -perm 755 \) -printf '%M %P\n')
[ -z "$wrong" ] || package_fail "under umask 077, make install gave:
$wrong"

(umask 077 && make -s -C "$SOURCE" uninstall BUILD="$BUILD/package" PREFIX="$PREFIX") \
    >"$WORK/uninstall.log" 2>&1 || package_fail "make uninstall failed: $(cat "$WORK/uninstall.log")"
left=$(cd "$PREFIX" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./share ./share/applications ./share/applications/other.desktop " ] ||
    package_fail "make uninstall left: $left"
echo "PASS: make install into '$PREFIX' under umask 077 gives the usual modes; uninstall removes it all"
