#!/bin/sh
# Builds the Debian package: the game alone (no tests, no sanitizers) in a tree of its own,
# $BUILD/package, installed under /usr with the game in /usr/games, then CPack. The package is
# left as $BUILD/tamborel_<version>_<arch>.deb.
#   sh scripts/deb.sh [BUILD]    BUILD defaults to build
set -eu
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath -m "${1:-build}")
TREE=$BUILD/package
JOBS=${JOBS:-$(nproc)}

# The compiler and linker flags of a Debian build, with every hardening option (taken in the
# source directory, which their file-prefix map then names).
flags() { (cd "$SOURCE" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }

cmake -S "$SOURCE" -B "$TREE" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBOREL_TESTS=OFF \
    -DTAMBOREL_PNG_ICONS=ON -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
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
