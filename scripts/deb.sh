#!/bin/sh
# Builds the Debian package: the game alone (no tests, no sanitizers) in a tree of its own,
# $BUILD/package, installed under /usr with the game in /usr/games, then CPack. The package is
# left as $BUILD/tamborel_<version>_<arch>.deb. The same source gives the same bytes from any
# path, at any time and under any umask: file dates are the newest changelog entry's
# (SOURCE_DATE_EPOCH, unless already set), and files are made as under umask 022.
#   sh scripts/deb.sh [BUILD]    BUILD defaults to build
set -eu
umask 022
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath -m "${1:-build}")
TREE=$BUILD/package
JOBS=${JOBS:-$(nproc)}
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$SOURCE/debian/changelog" -STimestamp)}
export SOURCE_DATE_EPOCH

# The compiler and linker flags of a Debian build, with every hardening option. The paths of
# the source and the build tree are left out of the game by TAMBOREL_REPRODUCIBLE rather than
# by dpkg's own file-prefix map, which cannot hold a path with a blank.
flags() { DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath" dpkg-buildflags --get "$1"; }

# The package holds the game and the relay; the world table's server is not in it yet.
cmake -S "$SOURCE" -B "$TREE" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBOREL_TESTS=OFF \
    -DTAMBOREL_SCORES=OFF \
    -DTAMBOREL_PNG_ICONS=ON -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
    -DTAMBOREL_REPRODUCIBLE=ON -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$TREE" -j "$JOBS" >/dev/null
rm -f "$TREE"/tamborel_*.deb
if ! (cd "$TREE" && cpack -G DEB >"$TREE/cpack.log" 2>&1); then
    cat "$TREE/cpack.log" >&2
    exit 1
fi
rm -f "$BUILD"/tamborel_*.deb
for package in "$TREE"/tamborel_*.deb; do
    cp "$package" "$BUILD/"
    echo "$BUILD/$(basename "$package")"
done
