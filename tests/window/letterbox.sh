#!/bin/sh
# How the 320x200 screen fills the window: at 4:3 (pixels 1.2 times as tall as wide), as large as
# fits, centred between black bars, its pixels sharp. Checked on the main menu's grey frames,
# (64,16)-(263,79), in a wide and in a tall window.
#   sh letterbox.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

GREY="170 170 170"
BLACK="0 0 0"

# Each check: window x, window y, the colour it must show there.
# 1200x600: the picture is 800x600 at x 200; screen pixel (x, y) covers window x from
# 200 + 2.5 x and rows 3 y to 3 y + 2, so the frame corners are at x 361 and 858, y 49 and 238.
WIDE="0 0 $BLACK
199 300 $BLACK
1000 300 $BLACK
1199 599 $BLACK
361 49 $GREY
858 49 $GREY
361 238 $GREY
858 238 $GREY"
# 600x900: the picture is 600x450 at y 225; screen pixel (x, y) covers window x from 1.875 x and
# rows from 225 + 2.25 y, so the frame corners are at x 120 and 494, y 262 and 403.
TALL="300 0 $BLACK
300 224 $BLACK
300 675 $BLACK
599 899 $BLACK
120 262 $GREY
494 262 $GREY
120 403 $GREY
494 403 $GREY"

SHOWN= # what the window showed at the points of the last check

window_shows() {
    local points expected
    points=$(echo "$1" | cut -d' ' -f1-2)
    expected=$(echo "$1" | cut -d' ' -f3-)
    python3 "$WINDOW_LIB/grab_window.py" "$WINDOW" "$SESSION_DIR/window.png" || return 1
    SHOWN=$(python3 "$WINDOW_LIB/png_check.py" pixel "$SESSION_DIR/window.png" $points)
    [ "$SHOWN" = "$expected" ]
}

check_size() {
    xdotool windowsize --sync "$WINDOW" "$1" "$2" || fail "xdotool could not resize the window"
    if ! poll_until 20 window_shows "$3"; then
        fail "at $1x$2, expected (x y colour):
$3
but the window showed, in that order:
$SHOWN"
    fi
}

start_xvfb
open_menu
xdotool windowmove --sync "$WINDOW" 0 0 || fail "xdotool could not move the window"
check_size 1200 600 "$WIDE"
check_size 600 900 "$TALL"
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"
echo "PASS: letterboxed at 4:3 in a wide and a tall window"
