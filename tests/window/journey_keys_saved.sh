#!/bin/sh
# Keys changed, saved, and loaded back on a second run: menu "2", "c", fourteen new answers, the
# summary, "s", "x"; TAMBOREL.CFG holds them. A second run in the same directory loads them with
# "2", "l" and plays with them: the new up and down keys move the red piece, the old ones and the
# old quit key do nothing, and the new quit key ends the game.
#   sh journey_keys_saved.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

# The new bindings in their fixed order: boss, quit, red up, down, walk, walk, drop, rotate,
# purple up, down, walk, walk, drop, rotate.
BINDINGS="h x w s d f a e o l j k p u"
RED_FRAME="170 0 0" # palette colour 4

# The rows of the red piece's cells in the field, in order, without repeats.
red_piece_rows() {
    cells 0 39 5 19 | awk -v frame="$RED_FRAME" '
        { corner = $6 " " $7 " " $8 } corner == frame { print $2 }' | sort -n | uniq | xargs
}

RED_ROWS=
red_piece_on() {
    take_screenshot
    RED_ROWS=$(red_piece_rows)
    [ "$RED_ROWS" = "$1" ]
}

wait_for_red_piece() {
    poll_until 30 red_piece_on "$1" ||
        fail "the red piece never stood on rows $1 ($2); it stood on rows '$RED_ROWS'"
}

start_xvfb
open_menu
press 2
wait_for_text 30 4 13 "CUSTOM INPUT AREA"
press c
for binding in $BINDINGS; do
    press "$binding" Return Return # the answer, Enter, any key for "Press ENTER to continue."
done
wait_for_text 30 3 1 "red up = w"
[ "$(screen_text 14)" = "$(printf '%-40s' "purple rotate = u")" ] ||
    fail "the summary's last row reads '$(screen_text 14)'"
press Return s
wait_for_text 30 4 11 "CUSTOM KEYBOARD SAVED"
press Return x
poll_until 30 menu_shown || fail "no main menu after \"x\""
expected=
for binding in $BINDINGS; do
    expected="$expected$binding\r\n"
done
printf "$expected\032" >"$SESSION_DIR/expected.cfg"
cmp -s "$SESSION_DIR/expected.cfg" "$GAME_DIR/TAMBOREL.CFG" ||
    fail "TAMBOREL.CFG holds
$(od -c "$GAME_DIR/TAMBOREL.CFG" 2>&1)
not
$(od -c "$SESSION_DIR/expected.cfg")"
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"

# The second run, in the same directory.
rm -f "$GAME_DIR"/tamborel-*.png
SHOT=0 SHOT_FILE=
start_game "$BINARY"
wait_for_window
reach_main_menu || fail "no main menu on the second run"
press 2 l
wait_for_text 30 5 19 "LOADED"
press Return x
poll_until 30 menu_shown || fail "no main menu after \"x\" on the second run"
start_playing 0
wait_for_red_piece "10 11" "its first walk from the entry position"
press w
wait_for_red_piece "9 10" "after the new up key, w"
press q t s # the old quit and up keys, then the new down key
wait_for_red_piece "10 11" "after q, t and the new down key, s"
press x
wait_for_text 30 1 1 "Enter your name:? "
press Return
wait_for_text 30 7 12 "Play again?  <Y/n>"
press n
wait_for_end 30
[ "$GAME_STATUS" = 0 ] || fail "\"n\" ended the second run with status $GAME_STATUS, not 0"
cmp -s "$SESSION_DIR/expected.cfg" "$GAME_DIR/TAMBOREL.CFG" || fail "loading changed TAMBOREL.CFG"
echo "PASS: keys changed and saved, loaded on a second run and used in play"
