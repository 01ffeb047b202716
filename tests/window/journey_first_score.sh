#!/bin/sh
# A first run to a first score: title, menu "3", the difficulty and speed screens, a game quit at
# once with "q" (score 0), a name typed, the table, "n". The program ends with 0 and score.txt
# holds the one line, code 99999 for the score 0.
#   sh journey_first_score.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

start_xvfb
open_menu
quit_to_name
[ -e "$GAME_DIR/score.txt" ] || fail "no score.txt while the name is asked for"
type_text Name
wait_for_text 30 1 1 "Enter your name:? Name"
press Return
wait_for_text 30 7 12 "Play again?  <Y/n>"
for check in "1:               TOP SCORES" "4:              0 Name"; do
    row=${check%%:*}
    [ "$(screen_text "$row")" = "$(printf '%-40s' "${check#*:}")" ] ||
        fail "row $row of the table reads '$(screen_text "$row")', not '${check#*:}'"
done
press n
wait_for_end 30
[ "$GAME_STATUS" = 0 ] || fail "\"n\" ended tamborel with status $GAME_STATUS, not 0"
printf '99999Name\r\n\032' >"$SESSION_DIR/expected.txt"
cmp -s "$SESSION_DIR/expected.txt" "$GAME_DIR/score.txt" ||
    fail "score.txt holds
$(od -c "$GAME_DIR/score.txt")
not
$(od -c "$SESSION_DIR/expected.txt")"
echo "PASS: first run to the first score, score.txt as expected, status 0"
