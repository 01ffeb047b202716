#!/bin/sh
# A huge score.txt, the game under a memory limit: a 50 MB file of empty lines is past the size
# the game reads, so the game says so and leaves it as it was; a file of nothing but line ends just
# under 16 MiB is read and gets its new line; one of 16 MiB is read, but a new line would take it
# past the size, so it stays as it was, still readable, and the game says the score is not saved.
# Every game ends calmly, with status 0.
#   sh huge_score_file.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

# A game quit at once, its name typed, and no second game, with the score file the command makes;
# with MESSAGE not empty, the table says it on row 24.
#   finish_game_with MESSAGE COMMAND...
finish_game_with() {
    message=$1
    shift
    rm -rf "$GAME_DIR"
    mkdir -p "$GAME_DIR"
    SHOT=0 # the new game numbers its screenshots from 1 again
    SHOT_FILE=
    "$@" >"$GAME_DIR/score.txt"
    open_menu
    quit_to_name
    type_text Name
    press Return
    wait_for_text 60 1 1 "               TOP SCORES"
    [ -z "$message" ] || wait_for_text 30 24 1 "$message"
    press n
    wait_for_end 60
    [ "$GAME_STATUS" = 0 ] || fail "tamborel ended with status $GAME_STATUS, not 0 ($*)"
}

empty_lines() { head -c 52428800 /dev/zero | tr '\0' '\n'; }
# ${1} CR LF pairs: 8388608 of them make 16 MiB.
line_ends() { head -c "$1" /dev/zero | tr '\0' '\n' | sed 's/$/\r/'; }

start_xvfb
# From here on every program started, the game among them, has at most 1 GiB of address space.
ulimit -v 1048576
finish_game_with " Cannot read score.txt; score not saved." empty_lines
empty_lines | cmp -s - "$GAME_DIR/score.txt" || fail "the 50 MB score.txt was changed"

finish_game_with "" line_ends 8388602
{ line_ends 8388602 && printf '99999Name\r\n\032'; } | cmp -s - "$GAME_DIR/score.txt" ||
    fail "the score.txt just under 16 MiB did not get its new line after its empty ones"

finish_game_with "     The scores could not be saved." line_ends 8388608
line_ends 8388608 | cmp -s - "$GAME_DIR/score.txt" || fail "the 16 MiB score.txt was changed"
echo "PASS: a huge score.txt under a memory limit: unreadable past the limit, read within it," \
    "never written past it"
