#!/bin/sh
# Lintian, at every level (-EvIL +pedantic: errors to pedantic and experimental tags), finds
# nothing in either package: a tag that is wrong for a package is overridden, with its reason,
# in debian/<package>.lintian-overrides; a spelling error read out of machine code is let pass
# (lintian_tags).
#   sh lintian.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
command -v lintian >/dev/null || package_fail "lintian is not installed"
for made in "$PACKAGE" "$SCORES_PACKAGE"; do
    tags=$(lintian_tags "$made")
    [ -z "$tags" ] || package_fail "lintian -EvIL +pedantic over $(basename "$made"):
$tags"
done
echo "PASS: lintian -EvIL +pedantic finds nothing in $(basename "$PACKAGE") and $(basename "$SCORES_PACKAGE")"
