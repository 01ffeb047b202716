#!/bin/sh
# The game under a file-size limit smaller than its score.txt: the save fails, the table says
# "The scores could not be saved.", the game goes on to "Play again?" and ends with status 0 on
# "n", and score.txt keeps its old bytes, with nothing left beside it.
#   sh file_size_limit.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

command -v prlimit >/dev/null || fail "prlimit is not installed"
start_xvfb
mkdir -p "$GAME_DIR"
i=0
while [ "$i" -lt 3000 ]; do
    printf '99999Someone who played before\r\n'
    i=$((i + 1))
done >"$GAME_DIR/score.txt"
printf '\032' >>"$GAME_DIR/score.txt"
cp "$GAME_DIR/score.txt" "$SESSION_DIR/old.txt"

# From here on no program started, the game among them, writes a file past 64 KiB: room for its
# screenshots, not for the 99 KB score.txt.
prlimit --pid $$ --fsize=65536 || fail "prlimit could not limit the file size"
open_menu
quit_to_name
type_text Name
press Return
wait_for_text 60 1 1 "               TOP SCORES"
wait_for_text 30 24 1 "     The scores could not be saved."
[ "$(screen_text 4)" = "$(printf '%-40s' '              0 Name')" ] ||
    fail "row 4 of the table reads '$(screen_text 4)', not the new score"
wait_for_text 30 16 12 "Play again?  <Y/n>"
press n
wait_for_end 60
[ "$GAME_STATUS" = 0 ] || fail "tamborel ended with status $GAME_STATUS, not 0"
cmp -s "$SESSION_DIR/old.txt" "$GAME_DIR/score.txt" || fail "score.txt was changed"
left=$(files_but_screenshots)
[ "$left" = score.txt ] || fail "the game's directory holds $left, not score.txt alone"
echo "PASS: a save past the file-size limit fails with its message, the game goes on, score.txt kept"
