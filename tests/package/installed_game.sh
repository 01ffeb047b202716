#!/bin/sh
# The package's autopkgtest, debian/tests/installed-game, run on the package unpacked into a
# scratch root instead of installed, as on a system that holds only what debian/tests/control's
# Depends bring (and the essential packages): its PATH has their programs and no others, so
# no dpkg-dev and no dpkg-parsechangelog.
#   sh installed_game.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-installed.XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
unpack_package "$ROOT/root"

# The test's own Depends line, package names only, without the package under test.
depends=$(sed -n '/^Tests: installed-game$/,/^$/ s/^Depends: //p' "$SOURCE/debian/tests/control" | tr ',' '\n' |
    sed 's/^ *//; s/[ (].*//' | grep -vx 'tamborel\|@' | grep .)
python3 "$SOURCE/tests/package/lib/depends_path.py" "$ROOT/bin" $depends ||
    package_fail "cannot gather the programs of: $(echo $depends)"
[ ! -e "$ROOT/bin/dpkg-parsechangelog" ] ||
    package_fail "the test's Depends ($(echo $depends)) bring dpkg-dev: this run cannot tell"
env PATH="$ROOT/bin" /bin/sh "$SOURCE/debian/tests/installed-game" "$ROOT/root" ||
    package_fail "the autopkgtest failed with only its Depends"

# The version check runs there too: a package whose changelog names another version fails.
cp -a "$ROOT/root" "$ROOT/other"
zcat "$ROOT/root/usr/share/doc/tamborel/changelog.Debian.gz" | sed "1s/($DEB_VERSION)/(0.1-1)/" |
    gzip -n9 >"$ROOT/other/usr/share/doc/tamborel/changelog.Debian.gz"
if env PATH="$ROOT/bin" /bin/sh "$SOURCE/debian/tests/installed-game" "$ROOT/other" >"$ROOT/other.log" 2>&1; then
    package_fail "the autopkgtest passed a package of version 0.1 whose game says $VERSION: no version check ran"
fi
grep -q "^FAIL: --version says 'tamborel $VERSION', not 'tamborel 0.1'" "$ROOT/other.log" ||
    package_fail "the autopkgtest on a package of version 0.1 failed otherwise: $(cat "$ROOT/other.log")"
echo "PASS: the autopkgtest passes with only its Depends on its PATH, and checks the version there"
