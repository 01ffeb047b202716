# Shared by the package tests (sourced, POSIX sh), after BUILD, SOURCE and VERSION are set:
# the package's path, and unpacking it.

PACKAGE=$BUILD/tamborel_${VERSION}_$(dpkg --print-architecture).deb

package_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -f "$PACKAGE" ] || package_fail "no $PACKAGE: package_build did not make it"

# unpack_package DIR: the package's files under DIR, as dpkg would install them under /.
unpack_package() {
    mkdir -p "$1" && dpkg-deb -x "$PACKAGE" "$1" || package_fail "dpkg-deb -x $PACKAGE failed"
}

# copy_source FROM TO: the source tree's own files (tracked or not yet added, not ignored:
# no build directory), as a fresh checkout would hold them.
copy_source() {
    mkdir -p "$2" &&
        (cd "$1" && git ls-files -z --cached --others --exclude-standard |
            tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) |
        tar -C "$2" -xf - || package_fail "cannot copy $1 to $2"
}
