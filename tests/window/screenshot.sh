#!/bin/sh
# The real window under Xvfb: from the title, Enter and Enter lead to the main menu; an F12
# screenshot must show its two grey frames; closing the window must end the program with 0.
#   sh screenshot.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

GREY="170 170 170" # palette colour 7

menu_shown() {
    take_screenshot
    [ "$(screenshot_size)" = "320 200" ] && pixel_is 64 16 "$GREY" && pixel_is 263 79 "$GREY"
}

start_xvfb
start_game "$BINARY"
wait_for_window

press Return # cuts the colour sweep short; the title then stands still
wait_until 60 "still title page" screen_still
press Return # ends the still phase: the main menu
if ! poll_until 30 menu_shown; then
    fail "the last screenshot, $(screenshot_size), has $(python3 "$WINDOW_LIB/png_check.py" pixel \
        "$SHOT_FILE" 64 16) at (64,16) and $(python3 "$WINDOW_LIB/png_check.py" pixel \
        "$SHOT_FILE" 263 79) at (263,79), not $GREY"
fi

close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"
echo "PASS: screenshot of the main menu, window closed with status 0"
