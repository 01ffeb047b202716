# Shared by the package tests (sourced, POSIX sh), after BUILD, SOURCE and VERSION are set:
# the packages' paths and version, the tree they were built in, and unpacking them.

package_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The Debian version, the newest entry of debian/changelog: VERSION with a Debian revision.
DEB_VERSION=$(sed -n '1s/^tamborel (\([^)]*\)).*/\1/p' "$SOURCE/debian/changelog")
PACKAGE=$BUILD/tamborel_${DEB_VERSION}_$(dpkg --print-architecture).deb
# The world table's server, a package of its own.
SCORES_PACKAGE=$BUILD/tamborel-scores_${DEB_VERSION}_$(dpkg --print-architecture).deb
# Where dpkg-buildpackage built it, configured by dh for /usr with the game in /usr/games.
PACKAGE_TREE=$BUILD/source-package/tamborel-$VERSION/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE 2>/dev/null)

for made in "$PACKAGE" "$SCORES_PACKAGE"; do
    [ -f "$made" ] || package_fail "no $made: package_build did not make it"
done

# unpack_package DIR [PACKAGE]: the package's files (the game's unless another is named) under
# DIR, as dpkg would install them under /.
unpack_package() {
    mkdir -p "$1" && dpkg-deb -x "${2:-$PACKAGE}" "$1" || package_fail "dpkg-deb -x ${2:-$PACKAGE} failed"
}

# lintian_tags FILE: every tag lintian -EvIL +pedantic gives FILE (a .deb or a .changes), one a
# line, but a spelling error it reads out of a program's machine code: a "word" that is not in
# the program's data (.rodata, .data) is bytes of .text.
lintian_tags() {
    local unpacked report status line word path
    unpacked=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-lintian.XXXXXX")
    for made in "$PACKAGE" "$SCORES_PACKAGE"; do
        dpkg-deb -x "$made" "$unpacked" || package_fail "dpkg-deb -x $made failed"
    done
    report=$(lintian -EvIL +pedantic --fail-on none "$1" 2>&1)
    status=$?
    [ "$status" = 0 ] || package_fail "lintian could not check $1 (status $status): $report"
    echo "$report" | grep '^[EWIPX]: ' | while IFS= read -r line; do
        case $line in
        *": spelling-error-in-binary "*)
            word=$(echo "$line" | sed 's/.*: spelling-error-in-binary \([^ ]*\) .*/\1/')
            path=$(echo "$line" | sed -n 's/.* \[\(.*\)\]$/\1/p')
            objcopy -O binary --only-section=.rodata --only-section=.data "$unpacked/$path" \
                "$unpacked/data" 2>/dev/null || { echo "$line"; continue; }
            grep -aqF -- "$word" "$unpacked/data" && echo "$line"
            ;;
        *) echo "$line" ;;
        esac
    done
    rm -rf "$unpacked"
}
