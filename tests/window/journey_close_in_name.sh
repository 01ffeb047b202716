#!/bin/sh
# The window closed while the name is being typed: the program ends with 0, score.txt is byte for
# byte what it was, and no other file is left behind.
#   sh journey_close_in_name.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

start_xvfb
mkdir -p "$GAME_DIR"
printf '99879Ann\r\n99899Bob\r\n99999\r\n\032' >"$GAME_DIR/score.txt"
cp "$GAME_DIR/score.txt" "$SESSION_DIR/score.before"
open_menu
quit_to_name
type_text Zed
wait_for_text 30 1 1 "Enter your name:? Zed"
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"
cmp -s "$SESSION_DIR/score.before" "$GAME_DIR/score.txt" ||
    fail "score.txt was changed; it holds
$(od -c "$GAME_DIR/score.txt" 2>&1)"
left=$(files_but_screenshots)
[ "$left" = score.txt ] || fail "the game's directory holds $left, not score.txt alone"
echo "PASS: window closed during the name, score.txt untouched, status 0"
