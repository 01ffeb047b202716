#!/bin/sh
# Builds the Debian source package and, from it, the binary package, as a distribution would:
# the source's own files (no build directory) copied to $BUILD/source-package/tamborel-<version>,
# the upstream tarball made from them without debian/, then dpkg-buildpackage -us -uc there.
# Everything it makes is left in $BUILD/source-package. The package's own tests are left out
# (DEB_BUILD_OPTIONS=nocheck) unless DEB_BUILD_OPTIONS is set: `make check` runs them already.
#   sh scripts/source-deb.sh [BUILD]    BUILD defaults to build
set -eu
umask 022
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath -m "${1:-build}")
OUT=$BUILD/source-package
JOBS=${JOBS:-$(nproc)}
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS-nocheck} parallel=$JOBS"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$SOURCE/debian/changelog" -STimestamp)}
UPSTREAM=$(dpkg-parsechangelog -l "$SOURCE/debian/changelog" -SVersion | sed 's/-[^-]*$//')
TREE=$OUT/tamborel-$UPSTREAM

rm -rf "$OUT"
mkdir -p "$TREE"
if git -C "$SOURCE" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$SOURCE" && git ls-files -z --cached --others --exclude-standard |
        tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null)
else
    (cd "$SOURCE" && tar --exclude='./build*' -cf - .)
fi | tar -C "$TREE" -xf -
(cd "$OUT" && tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --exclude="tamborel-$UPSTREAM/debian" -cf - "tamborel-$UPSTREAM") |
    xz -9 >"$OUT/tamborel_$UPSTREAM.orig.tar.xz"
if ! (cd "$TREE" && dpkg-buildpackage -us -uc) >"$OUT/build.log" 2>&1; then
    tail -40 "$OUT/build.log" >&2
    echo "dpkg-buildpackage failed: the whole log is $OUT/build.log" >&2
    exit 1
fi
ls "$OUT"/*.changes
