#!/bin/sh
# The package does not depend on who builds it, where or when: the same source, copied to another
# path (with a blank in it) and packed again under umask 077, a different time of day and a
# different build directory, gives the very same bytes as package_build's package, and so the
# same modes (contents.sh holds those to contents.txt).
#   sh reproducible.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-again.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
COPY="$WORK/another source"
AGAIN="$WORK/another build"

copy_source "$SOURCE" "$COPY"
touch "$COPY/CMakeLists.txt" # a newer file date than the original's
(umask 077 && env -u SOURCE_DATE_EPOCH JOBS=2 sh "$COPY/scripts/deb.sh" "$AGAIN") \
    >"$WORK/build.log" 2>&1 || package_fail "the second build failed: $(tail -20 "$WORK/build.log")"
second=$AGAIN/$(basename "$PACKAGE")
[ -f "$second" ] || package_fail "the second build made no $(basename "$PACKAGE")"
if ! cmp -s "$PACKAGE" "$second"; then
    dpkg-deb -c "$PACKAGE" >"$WORK/first.txt"
    dpkg-deb -c "$second" >"$WORK/second.txt"
    package_fail "the two packages differ:
$(diff "$WORK/first.txt" "$WORK/second.txt" | head -40)"
fi
echo "PASS: built again from '$COPY' under umask 077, the package is the same, byte for byte"
