#!/bin/sh
# Lintian, at every level (-EvIL +pedantic: errors to pedantic and experimental tags), finds
# nothing in the package: a tag that is wrong for this package is overridden, with its reason,
# in debian/tamborel.lintian-overrides; a spelling error read out of machine code is let pass
# (lintian_tags).
#   sh lintian.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
command -v lintian >/dev/null || package_fail "lintian is not installed"
tags=$(lintian_tags "$PACKAGE")
[ -z "$tags" ] || package_fail "lintian -EvIL +pedantic over $(basename "$PACKAGE"):
$tags"
echo "PASS: lintian -EvIL +pedantic finds nothing in $(basename "$PACKAGE")"
