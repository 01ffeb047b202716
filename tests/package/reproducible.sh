#!/bin/sh
# The packages do not depend on who builds them, where, when, or how the source was checked
# out: the same tracked files in a git checkout made under umask 077 (files 0600, directories
# 0700), beside a notes file and an editor's settings git does not track, in a path with a
# blank, owned by and built as another user by `make deb` with a build directory holding a
# blank, newer file dates, no SOURCE_DATE_EPOCH, give the very same source package (.dsc, orig
# and debian tarballs) and binary packages as package_build's, byte for byte; and that build
# lands in the build directory named, whole.
#   sh reproducible.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-again.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
chmod 755 "$WORK"
COPY="$WORK/another source"
AGAIN="another build/x" # inside the copy, as `make deb BUILD=...` is typed there

# The checkout: tracked files only, made under umask 077, its own repository.
mkdir "$COPY"
(cd "$SOURCE" && git ls-files -z --cached | tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) |
    (umask 077 && tar -C "$COPY" --no-same-permissions -xf -) || package_fail "cannot copy $SOURCE"
(cd "$COPY" && umask 077 && git init -q && git add -A) || package_fail "cannot make a repository of the copy"
touch "$COPY/CMakeLists.txt" # a newer file date than the original's
mkdir "$COPY/.vscode"
echo '{ "editor.tabSize": 4 }' >"$COPY/.vscode/settings.json"
echo "private notes" >"$COPY/notes-local.txt"
[ "$(stat -c %a "$COPY/debian/rules")" = 700 ] && [ "$(stat -c %a "$COPY/README.md")" = 600 ] ||
    package_fail "the copy is not as a umask 077 checkout makes it"

# Built by another user where the tests run as root.
as_builder() { "$@"; }
if [ "$(id -u)" = 0 ]; then
    mkdir "$WORK/home"
    chown -R nobody:nogroup "$COPY" "$WORK/home"
    as_builder() { setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$WORK/home" "$@"; }
fi
as_builder sh -c 'umask 077 && exec env -u SOURCE_DATE_EPOCH make -s -C "$1" deb JOBS=4 BUILD="$2"' \
    sh "$COPY" "$AGAIN" >"$WORK/build.log" 2>&1 ||
    package_fail "make deb failed in the copy: $(tail -20 "$WORK/build.log")"
[ -f "$COPY/$AGAIN/$(basename "$PACKAGE")" ] && [ -f "$COPY/$AGAIN/$(basename "$SCORES_PACKAGE")" ] ||
    package_fail "make deb BUILD='$AGAIN' did not leave $(basename "$PACKAGE") and $(basename "$SCORES_PACKAGE") there"
[ ! -e "$COPY/another" ] && [ ! -e "$COPY/build" ] ||
    package_fail "make deb BUILD='$AGAIN' split the build directory at its blank"

ARCH=$(dpkg --print-architecture)
for name in "tamborel_$DEB_VERSION.dsc" "tamborel_$VERSION.orig.tar.xz" \
    "tamborel_$DEB_VERSION.debian.tar.xz" "tamborel_${DEB_VERSION}_$ARCH.deb" \
    "tamborel-dbgsym_${DEB_VERSION}_$ARCH.deb" "tamborel-scores_${DEB_VERSION}_$ARCH.deb" \
    "tamborel-scores-dbgsym_${DEB_VERSION}_$ARCH.deb"; do
    first=$BUILD/source-package/$name
    second=$COPY/$AGAIN/source-package/$name
    [ -f "$second" ] || package_fail "the second build made no $name"
    cmp -s "$first" "$second" && continue
    case $name in
    *.deb) dpkg-deb -c "$first" >"$WORK/first.txt" && dpkg-deb -c "$second" >"$WORK/second.txt" ;;
    *.tar.xz) tar -tvJf "$first" >"$WORK/first.txt" && tar -tvJf "$second" >"$WORK/second.txt" ;;
    *) cp "$first" "$WORK/first.txt" && cp "$second" "$WORK/second.txt" ;;
    esac
    package_fail "the two builds' $name differ:
$(diff "$WORK/first.txt" "$WORK/second.txt" | head -40)"
done
for made in "$PACKAGE" "$SCORES_PACKAGE"; do
    cmp -s "$made" "$COPY/$AGAIN/$(basename "$made")" ||
        package_fail "make deb's $(basename "$made") is not the source package build's"
done
echo "PASS: from a umask 077 checkout with files git does not track, built by $(as_builder id -un) in '$COPY/$AGAIN', the source and binary packages are the same, byte for byte"
