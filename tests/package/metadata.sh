#!/bin/sh
# The files a desktop and a software centre read: the desktop entry passes desktop-file-validate,
# the AppStream metainfo `appstreamcli validate --no-net`; every PNG icon has the size of its
# directory; the metainfo provides every command the package installs; the metainfo's newest
# release, the manual page and both changelogs name the project's version.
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
for size in 16 24 32 64 128 256; do
    icon=$SHARE/icons/hicolor/${size}x$size/apps/tamborel.png
    [ "$(png_size "$icon")" = "${size}x$size" ] ||
        package_fail "$icon is '$(png_size "$icon")', not a ${size}x$size PNG"
done

# At 32 px the icon is its own drawing, outlines whole pixels: the red piece's outline (dark red)
# runs between its blocks, where the big drawing scaled down has only blurred colour.
ICON32=$SHARE/icons/hicolor/32x32/apps/tamborel.png
for at in "3 7" "7 11" "3 15"; do
    got=$(python3 "$SOURCE/tests/window/lib/png_check.py" pixel "$ICON32" $at)
    [ "$got" = "170 0 0" ] ||
        package_fail "the 32 px icon holds '$got' at ($at), not the outline's 170 0 0: scaled down?"
done

# What a software centre shows and filters by: every picture of the README as a captioned
# screenshot, a gamepad supported and the keyboard recommended, where to report a fault and find
# help; the desktop entry among the block games.
report=$(python3 -c 'import os, re, sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
readme = set(re.findall(r"\(docs/([^)]*\.png)\)", open(sys.argv[2]).read()))
shots = {}
for shot in root.iterfind("screenshots/screenshot"):
    shots[shot.findtext("image").rsplit("/", 1)[-1]] = (shot.findtext("caption") or "").strip()
for picture in sorted(readme):
    if not shots.get(picture):
        print("no captioned screenshot of docs/" + picture)
controls = lambda kind: [c.text for c in root.iterfind(kind + "/control")]
if "gamepad" not in controls("supports"): print("no <supports><control>gamepad")
if "keyboard" not in controls("recommends"): print("the keyboard is not recommended")
urls = {u.get("type") for u in root.iterfind("url")}
for kind in ("homepage", "bugtracker", "help"):
    if kind not in urls: print("no url of type " + kind)
provided = sorted(b.text for b in root.iterfind("provides/binary"))
commands = sorted(os.listdir(sys.argv[3]))
if provided != commands:
    print("provides the binaries %s, the package installs the commands %s" % (provided, commands))
' "$METAINFO" "$SOURCE/README.md" "$ROOT/usr/games" 2>&1)
[ -z "$report" ] || package_fail "the metainfo: $report"
grep -qx 'Categories=Game;ActionGame;BlocksGame;' "$SHARE/applications/tamborel.desktop" ||
    package_fail "the desktop entry's categories are not Game;ActionGame;BlocksGame;"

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
debian_version=$(zcat "$SHARE/doc/tamborel/changelog.Debian.gz" | sed -n '1s/^tamborel (\([^)]*\)).*/\1/p')
[ "${debian_version%-*}" = "$VERSION" ] ||
    package_fail "debian/changelog's newest entry is '$debian_version', not $VERSION with a Debian revision"
echo "PASS: desktop entry and metainfo valid and complete, icons 16 to 256 (32 and below drawn for it), version $VERSION throughout"
