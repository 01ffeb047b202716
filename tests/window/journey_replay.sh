#!/bin/sh
# Replays. A game recorded in the window ("q", a name, "n"), played back on the headless host,
# ends on the same table and the same score.txt; played back in the window it shows that table
# and ends by itself with 0, on copies of the files: the player's score.txt stays as it was and
# no private directory is left. Escape ends a playback. A recording ended by SIGTERM or by
# closing the window leaves a replay that plays back to its end. A bad replay file is one line on
# stderr and status 1, with no window.
#   sh journey_replay.sh <tamborel binary> <source directory>
# The headless player is the build's replay_bench, beside the binary.
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
PLAYER=$(dirname "$BINARY")/replay_bench
. "$WINDOW_LIB/x_session.sh"
[ -x "$PLAYER" ] || fail "no headless player $PLAYER: build the target replay_bench"
REPLAY=$SESSION_DIR/run.replay
PRIVATE=$SESSION_DIR/tmp # the game's TMPDIR, where a playback makes its directory
mkdir -p "$PRIVATE"

# table_rows FILE: the rows of the table in the last screenshot, one a line: those above the
# frame round "Play again?", whose colours cycle.
table_rows() {
    for row in $(seq 1 $((AGAIN_ROW - 2))); do screen_text "$row"; done >"$1"
}

# played_back REPLAY OUT: the headless player's account; fails unless it played to the end.
played_back() {
    "$PLAYER" "$1" >"$2" 2>&1 || fail "the headless player refused $1: $(cat "$2")"
    grep -Eq '^frames ([0-9]+) of \1, the end$' "$2" ||
        fail "the headless playback of $1 stopped short: $(head -n 1 "$2")"
}

# A screenshot of the table with "Play again?" below it, on whichever row: AGAIN_ROW.
AGAIN_ROW=
asks_again() {
    take_screenshot
    AGAIN_ROW=$(for row in $(seq 1 25); do screen_text "$row"; done | grep -n 'Play again?  <Y/n>')
    AGAIN_ROW=${AGAIN_ROW%%:*}
    [ -n "$AGAIN_ROW" ]
}

hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }

start_xvfb

# A recorded game.
mkdir -p "$GAME_DIR"
printf '99990Old\r\n\032' >"$GAME_DIR/score.txt"
open_menu --record "$REPLAY"
start_playing 1
press t t r i i u d j
press q
wait_for_text 30 1 1 "Enter your name:? "
type_text Rec
press Return
wait_until 30 "\"Play again?\"" asks_again
table_rows "$SESSION_DIR/window.rows"
press n
wait_for_end 30
[ "$GAME_STATUS" = 0 ] || fail "\"n\" ended the recording with status $GAME_STATUS, not 0"
[ -s "$REPLAY" ] || fail "no replay written"
head -n 1 "$REPLAY" | grep -q '^tamborel replay 1$' || fail "the replay starts '$(head -n 1 "$REPLAY")'"
grep -q 'Rec' "$SESSION_DIR/window.rows" || fail "the table does not show Rec"

# Played back headless: the same table and score.txt.
played_back "$REPLAY" "$SESSION_DIR/played"
for row in $(seq 1 $((AGAIN_ROW - 2))); do
    window=$(sed -n "${row}p" "$SESSION_DIR/window.rows")
    headless=$(grep "^row $row: " "$SESSION_DIR/played" | sed "s/^row $row: //")
    [ "$window" = "$headless" ] ||
        fail "row $row reads '$window' in the window, '$headless' played back headless"
done
[ "$(grep '^scores ' "$SESSION_DIR/played")" = "scores $(hex_of "$GAME_DIR/score.txt")" ] ||
    fail "the headless playback left another score.txt"

# Played back in the window, in a directory whose score.txt is someone else's.
cp "$GAME_DIR/score.txt" "$SESSION_DIR/recorded-score.txt"
rm -rf "$GAME_DIR"
mkdir -p "$GAME_DIR"
SHOT=0 SHOT_FILE= # the screenshots of the new directory count from 1
printf 'not a table\n' >"$GAME_DIR/score.txt"
TMPDIR=$PRIVATE
export TMPDIR
start_game "$BINARY" --replay "$REPLAY"
wait_for_window
wait_for_text 120 "$AGAIN_ROW" 12 "Play again?  <Y/n>"
table_rows "$SESSION_DIR/playback.rows"
cmp -s "$SESSION_DIR/window.rows" "$SESSION_DIR/playback.rows" ||
    fail "the window's playback shows another table:
$(diff "$SESSION_DIR/window.rows" "$SESSION_DIR/playback.rows")"
wait_for_end 60
[ "$GAME_STATUS" = 0 ] || fail "the playback ended with status $GAME_STATUS, not 0"
[ "$(cat "$GAME_DIR/score.txt")" = "not a table" ] || fail "the playback wrote the player's score.txt"
[ ! -e "$GAME_DIR/TAMBOREL.CFG" ] || fail "the playback made TAMBOREL.CFG"
[ -z "$(ls -A "$PRIVATE")" ] || fail "the playback left $(ls -A "$PRIVATE")"

# Escape ends a playback at once.
start_game "$BINARY" --replay "$REPLAY"
wait_for_window
press Escape
wait_for_end 30
[ "$GAME_STATUS" = 0 ] || fail "Escape ended the playback with status $GAME_STATUS, not 0"
[ -z "$(ls -A "$PRIVATE")" ] || fail "the ended playback left $(ls -A "$PRIVATE")"
unset TMPDIR

# A recording ended in play by SIGTERM, and by closing the window.
for ending in SIGTERM close; do
    rm -rf "$GAME_DIR" "$REPLAY"
    SHOT=0 SHOT_FILE=
    start_game "$BINARY" --record "$REPLAY"
    wait_for_window
    reach_main_menu || fail "no main menu before the $ending"
    start_playing 0
    press t i r
    if [ "$ending" = SIGTERM ]; then
        kill -TERM "$GAME_PID"
        wait_for_end 30
    else
        close_window
    fi
    [ "$GAME_STATUS" = 0 ] || fail "the $ending ended the recording with status $GAME_STATUS"
    [ -s "$REPLAY" ] || fail "no replay written at the $ending"
    played_back "$REPLAY" "$SESSION_DIR/played-$ending"
done

# Bad replay files: one line, status 1, no window.
printf '\211PNG\r\n\032\n' >"$SESSION_DIR/binary.replay"
sed 's/^end .*/end 0/' "$REPLAY" >"$SESSION_DIR/past.replay"
head -c 100 "$REPLAY" >"$SESSION_DIR/cut.replay"
sed 's/^game .*/game 0.1/' "$REPLAY" >"$SESSION_DIR/other.replay"
for bad in binary past cut other missing; do
    "$BINARY" --replay "$SESSION_DIR/$bad.replay" >"$SESSION_DIR/bad.out" 2>"$SESSION_DIR/bad.err"
    status=$?
    [ "$status" = 1 ] || fail "the $bad replay ended with status $status, not 1"
    [ "$(wc -l <"$SESSION_DIR/bad.err")" = 1 ] && grep -q "^tamborel: cannot play " "$SESSION_DIR/bad.err" ||
        fail "the $bad replay said: $(cat "$SESSION_DIR/bad.err")"
    [ ! -s "$SESSION_DIR/bad.out" ] || fail "the $bad replay printed on stdout"
done
echo "PASS: recorded in the window, played back headless and in the window alike, every ending, bad files refused"
