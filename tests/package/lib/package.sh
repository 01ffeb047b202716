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
