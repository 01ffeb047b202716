#!/bin/sh
# The server package's autopkgtest, debian/tests/installed-scores, run on the package unpacked
# into a scratch root, with a PATH of only what its Depends in debian/tests/control bring (and
# the essential packages); and, on a copy whose changelog names another version, failing.
#   sh installed_scores.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-installed-scores.XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
unpack_package "$ROOT/root" "$SCORES_PACKAGE"

# The test's own Depends line, package names only, without the package under test.
depends=$(sed -n '/^Tests: installed-scores$/,/^$/ s/^Depends: //p' "$SOURCE/debian/tests/control" |
    tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | grep -vx 'tamborel-scores\|@' | grep .)
[ -n "$depends" ] || package_fail "debian/tests/control has no installed-scores test"
python3 "$SOURCE/tests/package/lib/depends_path.py" "$ROOT/bin" $depends ||
    package_fail "cannot gather the programs of: $(echo $depends)"
env PATH="$ROOT/bin" /bin/sh "$SOURCE/debian/tests/installed-scores" "$ROOT/root" ||
    package_fail "the autopkgtest failed with only its Depends"

cp -a "$ROOT/root" "$ROOT/other"
zcat "$ROOT/root/usr/share/doc/tamborel-scores/changelog.Debian.gz" | sed "1s/($DEB_VERSION)/(0.1-1)/" |
    gzip -n9 >"$ROOT/other/usr/share/doc/tamborel-scores/changelog.Debian.gz"
if env PATH="$ROOT/bin" /bin/sh "$SOURCE/debian/tests/installed-scores" "$ROOT/other" >"$ROOT/other.log" 2>&1; then
    package_fail "the autopkgtest passed a package of version 0.1 whose server says $VERSION"
fi
grep -q "^FAIL: --version says 'tamborel-scores $VERSION', not 'tamborel-scores 0.1'" "$ROOT/other.log" ||
    package_fail "the autopkgtest on a package of version 0.1 failed otherwise: $(cat "$ROOT/other.log")"
echo "PASS: the server's autopkgtest passes with only its Depends on its PATH, and checks the version there"
