#!/bin/sh
# A huge score.txt under a memory limit: a 50 MB file of empty lines is past the size the game
# reads, so the table says it cannot be read and the file stays as it was; a 16 MiB file of
# nothing but line ends is read, and the new line added. Both games end calmly, with status 0.
#   sh huge_score_file.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

# finish_game_with SCORE_FILE_MAKER: a game quit at once, under the memory limit, with the
# score file the command makes; the table's message row is left in SHOWN_TEXT.
finish_game_with() {
    rm -rf "$GAME_DIR"
    mkdir -p "$GAME_DIR"
    "$@" >"$GAME_DIR/score.txt"
    (ulimit -v 1048576 && start_game "$BINARY" && wait "$GAME_PID") &
    GAME_PID=$!
    wait_for_window
    reach_main_menu || fail "no main menu: the last screenshot is not the menu's grey frames"
    start_playing 0
    press q
    wait_for_text 60 1 1 "Enter your name:? "
    type_text Name
    wait_for_text 30 1 1 "Enter your name:? Name"
    press Return
    wait_for_text 60 7 12 "Play again?  <Y/n>"
    MESSAGE=$(screen_text 24)
    press n
    wait_for_end 60
    [ "$GAME_STATUS" = 0 ] || fail "tamborel ended with status $GAME_STATUS, not 0 ($*)"
}

empty_lines() { head -c 52428800 /dev/zero | tr '\0' '\n'; }
line_ends() { head -c 8388608 /dev/zero | tr '\0' '\n' | sed 's/$/\r/'; }

start_xvfb
finish_game_with empty_lines
[ "$MESSAGE" = "$(printf '%-40s' " Cannot read score.txt; score not saved.")" ] ||
    fail "a 50 MB score.txt gave the message row '$MESSAGE'"
empty_lines | cmp -s - "$GAME_DIR/score.txt" || fail "the 50 MB score.txt was changed"

finish_game_with line_ends
[ "$MESSAGE" = "$(printf '%-40s' "")" ] || fail "a 16 MiB score.txt gave the message '$MESSAGE'"
{ line_ends && printf '99999Name\r\n\032'; } | cmp -s - "$GAME_DIR/score.txt" ||
    fail "the 16 MiB score.txt did not get its new line after its empty ones"
echo "PASS: a huge score.txt under a memory limit: unreadable past the limit, read within it"
