#!/bin/sh
# The boss screen and back: "b" in a game at level 3 shows the letter on the 640x480 page, keys
# other than Enter (the quit key among them) are dropped there, and Enter brings the field back:
# every border cell and obstacle shows the picture it had (the pieces walk by themselves, so
# their cells are not compared).
#   sh journey_boss.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

pieces_drawn() {
    take_screenshot
    cells 0 39 5 19 | grep -q '  170 0 0$' && cells 0 39 5 19 | grep -q '  170 0 170$'
}

start_xvfb
open_menu
start_playing 3
wait_until 30 "red and purple pieces in the field" pieces_drawn
screenshot_with b
BEFORE=$SHOT_FILE
[ "$(cells 10 29 5 19 | grep -c '  85 255 255  85 255 255$')" = 11 ] ||
    fail "no eleven obstacles in the field before the boss key"

wait_for_text 30 7 1 "     Dear Sir:"
[ "$(screenshot_size)" = "640 480" ] || fail "the letter is on a $(screenshot_size) screen"
wait_for_text 5 9 1 "     Thank you for your letter of the fourteenth _"
press q d space
wait_for_text 5 9 1 "     Thank you for your letter of the fourteenth  "
press Return
wait_until 30 "playfield after Enter" playfield_shown
if ! kept=$(python3 "$WINDOW_LIB/screen_read.py" field-kept "$BEFORE" "$SHOT_FILE"); then
    fail "the field came back changed:
$kept"
fi
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"
echo "PASS: boss screen and back, the field as it was ($kept)"
