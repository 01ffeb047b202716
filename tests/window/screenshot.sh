#!/bin/sh
# The real window under Xvfb: from the title, Enter and Enter lead to the main menu; an F12
# screenshot must show its two grey frames; closing the window must end the program with 0.
# A tamborel-0001.png already there is kept: the screenshots are numbered from 0002 on.
#   sh screenshot.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

start_xvfb
mkdir -p "$GAME_DIR"
echo "an older file" >"$GAME_DIR/tamborel-0001.png"
SHOT=1
start_game "$BINARY"
wait_for_window
if ! reach_main_menu; then
    fail "the last screenshot ($(screenshot_size)) holds" \
        $(python3 "$WINDOW_LIB/png_check.py" pixel "$SHOT_FILE" 64 16 263 79) \
        "at (64,16) and (263,79), not the grey 170 170 170 of the menu's frames"
fi
[ "$(cat "$GAME_DIR/tamborel-0001.png")" = "an older file" ] || fail "tamborel-0001.png was replaced"
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"
echo "PASS: screenshot of the main menu, window closed with status 0"
