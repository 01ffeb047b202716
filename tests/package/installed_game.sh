#!/bin/sh
# The package's autopkgtest, debian/tests/installed-game, run on the package unpacked into a
# scratch root instead of installed.
#   sh installed_game.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-installed.XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
unpack_package "$ROOT"
sh "$SOURCE/debian/tests/installed-game" "$ROOT"
