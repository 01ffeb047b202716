#!/bin/sh
# What the package holds: exactly the files and directories of contents.txt, with their modes
# and owners; the control fields; and a dependency for every shared library the game uses.
#   sh contents.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-contents.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

dpkg-deb --contents "$PACKAGE" | awk '{ print $1, $2, $6 }' >"$WORK/contents" ||
    package_fail "dpkg-deb --contents $PACKAGE failed"
diff -u "$SOURCE/tests/package/contents.txt" "$WORK/contents" >"$WORK/diff" ||
    package_fail "the package does not hold what contents.txt lists:
$(cat "$WORK/diff")"

field() { dpkg-deb --field "$PACKAGE" "$1"; }
MAINTAINER=$(sed -n 's/^Maintainer: //p' "$SOURCE/debian/control")
for expected in "Package:tamborel" "Version:$DEB_VERSION" "Section:games" \
    "Architecture:$(dpkg --print-architecture)" "Maintainer:$MAINTAINER"; do
    name=${expected%%:*}
    [ "$(field "$name")" = "${expected#*:}" ] ||
        package_fail "$name is '$(field "$name")', not '${expected#*:}'"
done

# Every library the game needs comes from a package that Depends names.
unpack_package "$WORK/root"
depends=" $(field Depends | sed 's/([^)]*)//g; s/[,|]/ /g') "
needed=$(objdump -p "$WORK/root/usr/libexec/tamborel/tamborel" | awk '$1 == "NEEDED" { print $2 }')
[ -n "$needed" ] || package_fail "objdump finds no shared library in the game"
for library in $needed; do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib { print $NF; exit }')
    [ -n "$path" ] || package_fail "$library is not known to ldconfig"
    owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null)
    owner=${owner%%:*}
    case $depends in
    *" $owner "*) ;;
    *) package_fail "$library comes from ${owner:-no package}, which Depends ($(field Depends)) leaves out" ;;
    esac
done
echo "PASS: $(wc -l <"$WORK/contents") entries as listed, control fields, dependencies of: $(echo $needed)"
