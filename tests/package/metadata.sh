#!/bin/sh
# The files a desktop and a software centre read: the desktop entry passes desktop-file-validate,
# the AppStream metainfo `appstreamcli validate --no-net`; every PNG icon has the size of its
# directory; the metainfo's newest release, the manual page and the changelog name the
# project's version.
#   sh metadata.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-metadata.XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
unpack_package "$ROOT"
SHARE=$ROOT/usr/share
METAINFO=$SHARE/metainfo/io.github.tamborel.Tamborel.metainfo.xml

report=$(desktop-file-validate "$SHARE/applications/tamborel.desktop" 2>&1)
[ $? = 0 ] && [ -z "$report" ] || package_fail "desktop-file-validate: $report"

report=$(appstreamcli validate --no-net --explain "$METAINFO" 2>&1)
[ $? = 0 ] || package_fail "appstreamcli validate --no-net:
$report"

# The width and height in a PNG's header.
png_size() {
    python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$1" 2>/dev/null
}
for size in 32 64 128 256; do
    icon=$SHARE/icons/hicolor/${size}x$size/apps/tamborel.png
    [ "$(png_size "$icon")" = "${size}x$size" ] ||
        package_fail "$icon is '$(png_size "$icon")', not a ${size}x$size PNG"
done

newest_release=$(python3 -c 'import sys, xml.etree.ElementTree as tree
print(tree.parse(sys.argv[1]).find("releases/release").get("version"))' "$METAINFO")
[ "$newest_release" = "$VERSION" ] ||
    package_fail "the metainfo's newest release is $newest_release, not $VERSION"
manual_version=$(zcat "$SHARE/man/man6/tamborel.6.gz" | sed -n 's/^\.TH TAMBOREL 6 [^ ]* "Tamborel \([^"]*\)".*/\1/p')
[ "$manual_version" = "$VERSION" ] ||
    package_fail "the manual page is of version '$manual_version', not $VERSION"
changelog_version=$(zcat "$SHARE/doc/tamborel/changelog.gz" | sed -n '1s/^tamborel (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$VERSION" ] ||
    package_fail "the changelog's newest entry is '$changelog_version', not $VERSION"
echo "PASS: desktop entry and metainfo valid, icons 32 to 256, version $VERSION throughout"
