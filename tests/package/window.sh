#!/bin/sh
# The package unpacked with dpkg-deb -x into a scratch root (its path holding a blank): the game
# there starts under Xvfb and shows its title and ends with 0 when its window is closed.
#   sh window.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
WINDOW_LIB=$SOURCE/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

ROOT="$SESSION_DIR/scratch root"
unpack_package "$ROOT"
start_xvfb
start_game "$ROOT/usr/libexec/tamborel/tamborel"
wait_for_window
press Return # the colour sweep cut short: the title stands
wait_for_text 60 12 15 "TAMBOREL"
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"
echo "PASS: the unpacked package's game shows its title and ends with status 0"
