#!/bin/sh
# The source package, built by package_source_build (scripts/source-deb.sh, dpkg-buildpackage):
# lintian over its .changes, the source package and the binary one built from it, finds no
# error and no warning; debian/copyright names LICENSE's holder and holds LICENSE's very text.
#   sh source_package.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
CHANGES=$(ls "$BUILD"/source-package/tamborel_*.changes 2>/dev/null | head -1)
[ -n "$CHANGES" ] || package_fail "no .changes in $BUILD/source-package: package_source_build did not make it"

report=$(lintian --fail-on error,warning --info "$CHANGES" 2>&1)
status=$?
echo "$report" | grep -v '^running with root privileges'
[ "$status" = 0 ] || package_fail "lintian ended with status $status over $CHANGES"

# Words only, one blank between them: the layouts of the two files differ, their text must not.
words() { tr -s ' \n\t' '   ' | sed 's/^ //; s/ $//'; }
license=$(sed -n '/^Permission is hereby granted/,$p' "$SOURCE/LICENSE" | words)
# The stand-alone License paragraph: the one that opens with its name.
copyright=$(awk 'start && /^$/ { exit } start { print } prev == "" && $0 == "License: Expat" { start = 1 }
    { prev = $0 }' "$SOURCE/debian/copyright" | sed 's/^ \.$//; s/^ //' | words)
[ -n "$license" ] && [ "$license" = "$copyright" ] ||
    package_fail "debian/copyright's License: Expat is not LICENSE's text"
holder=$(sed -n 's/^Copyright (c) //p' "$SOURCE/LICENSE")
grep -qx "Copyright: $holder" "$SOURCE/debian/copyright" ||
    package_fail "debian/copyright does not name '$holder' as LICENSE does"
echo "PASS: lintian finds no error and no warning in $(basename "$CHANGES"); debian/copyright is LICENSE's"
