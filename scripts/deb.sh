#!/bin/sh
# Builds the Debian package from debian/, as `make source-deb` does (scripts/source-deb.sh: the
# source package, then dpkg-buildpackage on it), and leaves the binary packages beside the build
# as $BUILD/tamborel_<version>_<arch>.deb (the game and its relay) and
# $BUILD/tamborel-scores_<version>_<arch>.deb (the world table's server), the very bytes of the
# ones in $BUILD/source-package.
#   sh scripts/deb.sh [BUILD]    BUILD defaults to build
set -eu
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath -m "${1:-build}")
sh "$SOURCE/scripts/source-deb.sh" "$BUILD" >/dev/null
rm -f "$BUILD"/tamborel_*.deb "$BUILD"/tamborel-scores_*.deb
for package in "$BUILD"/source-package/tamborel_*.deb "$BUILD"/source-package/tamborel-scores_*.deb; do
    cp "$package" "$BUILD/"
    echo "$BUILD/$(basename "$package")"
done
