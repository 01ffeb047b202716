#!/bin/sh
# The source package, built by package_build (scripts/source-deb.sh, dpkg-buildpackage): lintian
# at every level over its .changes, the source package and the binary ones built from it, finds
# nothing; its upstream tarball holds the tracked files alone, with git's modes; debian/copyright
# names LICENSE's holder and holds LICENSE's very text; the maintainer's address is at no
# reserved domain, and every changelog entry is signed by the maintainer.
#   sh source_package.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
CHANGES=$(ls "$BUILD"/source-package/tamborel_*.changes 2>/dev/null | head -1)
[ -n "$CHANGES" ] || package_fail "no .changes in $BUILD/source-package: package_build did not make it"

tags=$(lintian_tags "$CHANGES")
[ -z "$tags" ] || package_fail "lintian -EvIL +pedantic over $(basename "$CHANGES"):
$tags"

# The upstream tarball holds the tracked files, debian/ aside, and nothing else (no notes, no
# editor's settings, no caches), with the modes git records: 0644, or 0755 for an executable,
# and 0755 for a directory; the Debian tarball the same for debian/.
ORIG=$BUILD/source-package/tamborel_$VERSION.orig.tar.xz
DEBIAN_TAR=$BUILD/source-package/tamborel_$DEB_VERSION.debian.tar.xz
if [ -e "$SOURCE/.git" ]; then
    report=$(git -C "$SOURCE" ls-files -z --stage | python3 -c '
import sys, tarfile
orig, debian_tar, version = sys.argv[1:]
modes = {}
for entry in sys.stdin.buffer.read().split(b"\0"):
    if entry:
        info, name = entry.split(b"\t", 1)
        modes[name.decode()] = 0o755 if info.startswith(b"100755") else 0o644
faults = []
def check(tarball, top, wanted):
    packed = set()
    for member in tarfile.open(tarball):
        name = member.name[len(top):] if member.name.startswith(top) else member.name
        want = 0o755 if member.isdir() else modes.get(name.rstrip("/"))
        if member.isfile():
            packed.add(name)
        if want is None:
            continue
        if member.mode != want or member.uid or member.gid:
            faults.append("%s: %s is %o %d:%d" % (tarball.rsplit("/", 1)[-1], member.name,
                                                  member.mode, member.uid, member.gid))
    for name in sorted(packed - wanted):
        faults.append("%s holds %s, which git does not track" % (tarball.rsplit("/", 1)[-1], name))
    for name in sorted(wanted - packed):
        faults.append("%s lacks the tracked %s" % (tarball.rsplit("/", 1)[-1], name))
check(orig, "tamborel-%s/" % version, {n for n in modes if not n.startswith("debian/")})
check(debian_tar, "", {n for n in modes if n.startswith("debian/")})
print("\n".join(faults[:30]))
' "$ORIG" "$DEBIAN_TAR" "$VERSION" 2>&1)
    [ $? = 0 ] && [ -z "$report" ] || package_fail "the source package's tarballs:
$report"
fi

# Words only, one blank between them: the layouts of the two files differ, their text must not.
words() { tr -s ' \n\t' '   ' | sed 's/^ //; s/ $//'; }
license=$(sed -n '/^Permission is hereby granted/,$p' "$SOURCE/LICENSE" | words)
# The stand-alone License paragraph: the one that opens with its name.
copyright=$(awk 'start && /^$/ { exit } start { print } prev == "" && $0 == "License: Expat" { start = 1 }
    { prev = $0 }' "$SOURCE/debian/copyright" | sed 's/^ \.$//; s/^ //' | words)
[ -n "$license" ] && [ "$license" = "$copyright" ] ||
    package_fail "debian/copyright's License: Expat is not LICENSE's text"
holder=$(sed -n 's/^Copyright (c) //p' "$SOURCE/LICENSE")
grep -qx "Copyright: $holder" "$SOURCE/debian/copyright" ||
    package_fail "debian/copyright does not name '$holder' as LICENSE does"
# The maintainer's address is at no domain kept for examples and tests (RFC 2606, RFC 6761), and
# the maintainer signs every entry of both changelogs.
MAINTAINER=$(sed -n 's/^Maintainer: //p' "$SOURCE/debian/control")
domain=${MAINTAINER##*@}
domain=${domain%>}
case $domain in
example.* | *.example.* | *.example | *.test | *.invalid | *.localhost | localhost | "")
    package_fail "the maintainer's address, '$MAINTAINER', is at a reserved domain" ;;
esac
for changelog in "$SOURCE/debian/changelog" "$SOURCE/data/changelog.in"; do
    others=$(sed -n 's/^ -- \(.*>\)  .*/\1/p' "$changelog" | grep -vxF -- "$MAINTAINER")
    [ -z "$others" ] || package_fail "$changelog is signed by $others, not the maintainer $MAINTAINER"
done
echo "PASS: lintian -EvIL +pedantic finds nothing in $(basename "$CHANGES"); its tarballs hold the tracked files, with git's modes; debian/copyright is LICENSE's"
