#!/bin/sh
# Lintian accepts the package: no error and no warning (a warning that is wrong for this package
# would be overridden, with its reason, in the package's lintian overrides).
#   sh lintian.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
command -v lintian >/dev/null || package_fail "lintian is not installed"

REPORT=$(mktemp "${TMPDIR:-/tmp}/tamborel-lintian.XXXXXX")
trap 'rm -f "$REPORT"' EXIT
lintian --fail-on error,warning --info --display-info "$PACKAGE" >"$REPORT" 2>&1
status=$?
# Lintian says it would rather not run as root; that line is not about the package.
grep -v '^running with root privileges' "$REPORT"
[ "$status" = 0 ] || package_fail "lintian ended with status $status: errors, warnings or no run"
echo "PASS: lintian finds no error and no warning"
