#!/bin/sh
# Builds the Debian source package and, from it, the binary package, as a distribution would:
# the source's tracked files copied to $BUILD/source-package/tamborel-<version>, the upstream
# tarball made from them without debian/, then dpkg-buildpackage -us -uc there. Everything it
# makes is left in $BUILD/source-package. The package's own tests are left out
# (DEB_BUILD_OPTIONS=nocheck, with the nocheck build profile, so that the tests' own
# Build-Depends need not be installed) unless DEB_BUILD_OPTIONS is set: `make check` runs them
# already.
# The same tracked files give the same bytes whoever checked them out, under whatever umask, and
# whatever else lies in the checkout: a file git does not track is never published.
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
# Every file 0644 and every directory 0755, then the executables git records 0755: the modes
# are the repository's, not the checkout's. Without git (an unpacked tarball), the files' own
# execute bits count, and build trees and Python's caches are left out.
if [ -e "$SOURCE/.git" ]; then
    git -C "$SOURCE" rev-parse --git-dir >/dev/null ||
        { echo "source-deb: git cannot list the tracked files of $SOURCE" >&2; exit 1; }
    (cd "$SOURCE" && git ls-files -z --cached |
        tar --null --files-from=- --ignore-failed-read --no-recursion -cf - 2>/dev/null) |
        tar -C "$TREE" --no-same-owner -xf -
    find "$TREE" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
    git -C "$SOURCE" ls-files -z --stage | sed -z -n 's/^100755 [^\t]*\t//p' |
        (cd "$TREE" && xargs -0 -r chmod 755 --)
else
    (cd "$SOURCE" && tar --exclude='./build*' --exclude=__pycache__ --exclude=.git -cf - .) |
        tar -C "$TREE" --no-same-owner -xf -
    chmod -R u=rwX,go=rX "$TREE"
fi
find "$TREE" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$OUT" && tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --exclude="tamborel-$UPSTREAM/debian" -cf - "tamborel-$UPSTREAM") |
    xz -9 >"$OUT/tamborel_$UPSTREAM.orig.tar.xz"
PROFILES=
case " $DEB_BUILD_OPTIONS " in *" nocheck "*) PROFILES=-Pnocheck ;; esac
if ! (cd "$TREE" && dpkg-buildpackage -us -uc $PROFILES) >"$OUT/build.log" 2>&1; then
    tail -40 "$OUT/build.log" >&2
    echo "dpkg-buildpackage failed: the whole log is $OUT/build.log" >&2
    exit 1
fi
ls "$OUT"/*.changes
