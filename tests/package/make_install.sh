#!/bin/sh
# `make install` and `make uninstall` from the package's tree, into a prefix holding a blank:
# - as root under umask 077, into a prefix where empty directories (games, libexec,
#   share/man/man6) and one holding a file of the player's own (share/applications) were made
#   before, set-group-ID and group-writable (2775 root:staff): every directory the install makes
#   is rwxr-xr-x (keeping the set-group-ID bit it takes from above) and every file rw-r--r-- or
#   rwxr-xr-x, the `tamborel` command is there, the directories made before keep their modes,
#   owner and group; uninstall leaves the prefix exactly as it found it;
# - the same as an unprivileged member of that group, who may write the directories but not
#   change their modes (root could), from a tree of its own (cmake --install, then make
#   uninstall).
#   sh make_install.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
chmod 755 "$WORK"

# prepare PREFIX: the directories made before, and the player's file.
prepare() {
    mkdir -p "$1/games" "$1/libexec" "$1/share/applications" "$1/share/man/man6" &&
        echo mine >"$1/share/applications/other.desktop" &&
        chgrp -R staff "$1" && find "$1" -type d -exec chmod 2775 {} + || package_fail "cannot prepare $1"
}
# listing PREFIX: every entry with its mode, owner and group.
listing() { (cd "$1" && find . -printf '%M %u:%g %p\n' | LC_ALL=C sort); }

# check_install PREFIX BEFORE: the modes of what the install made, the ones made before kept.
check_install() {
    [ -x "$1/games/tamborel" ] || package_fail "no $1/games/tamborel" # the package tree: games
    wrong=$(cd "$1" && find . -mindepth 1 -type d -printf '%M %m %p\n' | while read -r shown mode dir; do
        grep -qxF "$shown root:staff $dir" "$2" && continue # made before: as it was
        parent=$(stat -c %a "$(dirname "$dir")")
        case $parent in 2*) expected=2755 ;; *) expected=755 ;; esac
        [ "$mode" = "$expected" ] || echo "$shown $dir (not $expected)"
    done)
    wrong=$wrong$(find "$1" -path "$1/share/applications/other.desktop" -prune -o \
        -type f ! -perm 644 ! -perm 755 -printf '%M %P\n')
    [ -z "$wrong" ] || package_fail "under umask 077, the install gave:
$wrong"
    listing "$1" >"$WORK/during"
    changed=$(grep -Fvx -f "$WORK/during" "$2")
    [ -z "$changed" ] || package_fail "the install changed what was there before:
$changed"
}

# As root, by make install.
PREFIX="$WORK/a prefix/with a blank"
prepare "$PREFIX"
listing "$PREFIX" >"$WORK/before"
(umask 077 && make -s -C "$SOURCE" install BUILD="$PACKAGE_TREE" PREFIX="$PREFIX") \
    >"$WORK/install.log" 2>&1 || package_fail "make install failed: $(tail -20 "$WORK/install.log")"
check_install "$PREFIX" "$WORK/before"
(umask 077 && make -s -C "$SOURCE" uninstall BUILD="$PACKAGE_TREE" PREFIX="$PREFIX") \
    >"$WORK/uninstall.log" 2>&1 || package_fail "make uninstall failed: $(cat "$WORK/uninstall.log")"
listing "$PREFIX" >"$WORK/after"
diff -u "$WORK/before" "$WORK/after" >"$WORK/diff" || package_fail "make uninstall did not leave the prefix as it was:
$(cat "$WORK/diff")"
echo "PASS: as root"

# As an unprivileged member of staff, from a tree it owns: configured, given the package's
# programs and its data built (no compiling).
[ "$(id -u)" = 0 ] || package_fail "the unprivileged half needs root to become another user"
as_member() { setpriv --reuid=nobody --regid=nogroup --groups=staff env HOME="$WORK" "$@"; }
TREE="$WORK/member tree"
mkdir "$TREE" && chown nobody:nogroup "$TREE"
# The member reads a copy of the tracked sources: the checkout itself may be root's alone (a
# clone into a directory of mktemp's, mode 0700).
MEMBER_SOURCE="$WORK/source"
git clone -q "$SOURCE" "$MEMBER_SOURCE" && chmod -R a+rX "$MEMBER_SOURCE" ||
    package_fail "cannot copy the sources for the member"
as_member cmake -S "$MEMBER_SOURCE" -B "$TREE" -DTAMBOREL_TESTS=OFF -DCMAKE_INSTALL_BINDIR=games \
    >"$WORK/configure.log" 2>&1 || package_fail "cannot configure $TREE: $(tail -20 "$WORK/configure.log")"
# Copied by root and given to the member: the package's tree may be root's alone as well.
cp "$PACKAGE_TREE/tamborel" "$PACKAGE_TREE/tamborel-relay" "$TREE/" &&
    chown nobody:nogroup "$TREE/tamborel" "$TREE/tamborel-relay" &&
    as_member cmake --build "$TREE" --target tamborel_data >"$WORK/data.log" 2>&1 ||
    package_fail "cannot make $TREE's data: $(tail -20 "$WORK/data.log")"
PREFIX="$WORK/shared prefix"
prepare "$PREFIX"
listing "$PREFIX" >"$WORK/before"
as_member sh -c 'umask 077 && exec cmake --install "$1" --prefix "$2"' sh "$TREE" "$PREFIX" \
    >"$WORK/install.log" 2>&1 || package_fail "cmake --install as a member of staff failed: $(tail -20 "$WORK/install.log")"
check_install "$PREFIX" "$WORK/before"
as_member make -s -C "$MEMBER_SOURCE" uninstall BUILD="$TREE" PREFIX="$PREFIX" \
    >"$WORK/uninstall.log" 2>&1 || package_fail "make uninstall as a member of staff failed: $(cat "$WORK/uninstall.log")"
listing "$PREFIX" >"$WORK/after"
diff -u "$WORK/before" "$WORK/after" >"$WORK/diff" || package_fail "make uninstall as a member of staff did not leave the prefix as it was:
$(cat "$WORK/diff")"
echo "PASS: make install into '$PREFIX' under umask 077 makes its directories 755, keeps the modes and group of those made before (2775 root:staff), as root and as a member of staff; uninstall removes only its own"
