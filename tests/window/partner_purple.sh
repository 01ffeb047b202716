#!/bin/sh
# The computer partner in the window: `--partner purple`, a game at level 0 in which only red's
# turn key is typed, once a second, until the game ends by itself. The recording of the run holds
# purple's keys, which nobody typed, and played back headless (the build's replay_bench, beside
# the binary) it plays to its end and leaves the window's score.txt; the columns removed in it
# are counted there. The game's shapes come from the clock, and a game beside a red that only
# turns lasts about a minute, in which the partner fills a few columns, now and then none: up to
# three whole games are played, each checked as above, until one has a column. Without the
# partner no purple key is recorded.
#   sh partner_purple.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"
PLAYER=$(dirname "$BINARY")/replay_bench
[ -x "$PLAYER" ] || fail "no headless player $PLAYER: build the target replay_bench"
REPLAY=$SESSION_DIR/run.replay
LONGEST_PLAY=150 # seconds; a game still going then is ended by "q"

# A screenshot of the table with "Play again?" below it, on whichever row.
asks_again() {
    take_screenshot
    for row in $(seq 1 25); do screen_text "$row"; done | grep -q 'Play again?  <Y/n>'
}

# purple_keys_recorded: how many of the keys the recording took during play are purple's turn,
# up, down and walk keys.
purple_keys_recorded() {
    sed -n '/^keys$/,/^end /p' "$REPLAY" | grep -c '^[0-9]* [uimj]$'
}

# One whole game with the partner, recorded and played back headless; the columns it counts go
# to COLUMNS.
COLUMNS=0
play_one_game() {
    rm -rf "$GAME_DIR" "$REPLAY"
    SHOT=0 SHOT_FILE=
    open_menu --partner purple --record "$REPLAY"
    start_playing 0

    # Red turns once a second; purple is the computer's.
    started=$(date +%s)
    turned=$started
    until text_shown 1 1 "Enter your name:? "; do
        still_running "in play"
        now=$(date +%s)
        if [ $((now - started)) -ge "$LONGEST_PLAY" ]; then
            press q
            break
        fi
        if [ "$now" != "$turned" ]; then
            press r
            turned=$now
        fi
    done
    wait_for_text 60 1 1 "Enter your name:? "
    press BackSpace BackSpace BackSpace BackSpace # a turn typed as play ended went into the name
    type_text Pat
    press Return
    wait_until 30 "\"Play again?\"" asks_again
    press n
    wait_for_end 30
    [ "$GAME_STATUS" = 0 ] || fail "\"n\" ended the game with status $GAME_STATUS, not 0"

    [ -s "$REPLAY" ] || fail "no recording written"
    purple=$(purple_keys_recorded)
    [ "$purple" -ge 10 ] || fail "the recording holds $purple of purple's keys: the partner typed none"
    grep -q '^[0-9]*Pat' "$GAME_DIR/score.txt" ||
        fail "score.txt holds no line of Pat: $(cat "$GAME_DIR/score.txt")"
    "$PLAYER" "$REPLAY" >"$SESSION_DIR/played" 2>&1 ||
        fail "the headless player refused the recording: $(cat "$SESSION_DIR/played")"
    grep -Eq '^frames ([0-9]+) of \1, the end$' "$SESSION_DIR/played" ||
        fail "the headless playback stopped short: $(head -n 1 "$SESSION_DIR/played")"
    [ "$(grep '^scores ' "$SESSION_DIR/played")" = \
        "scores $(od -An -v -tx1 "$GAME_DIR/score.txt" | tr -d ' \n')" ] ||
        fail "played back headless the recording leaves another score.txt than the window's"
    COLUMNS=$(sed -n 's/^columns //p' "$SESSION_DIR/played")
    COLUMNS=${COLUMNS:-0}
}

start_xvfb
GAMES=0
while [ "$GAMES" -lt 3 ] && [ "$COLUMNS" -lt 1 ]; do
    play_one_game
    GAMES=$((GAMES + 1))
done
[ "$COLUMNS" -ge 1 ] ||
    fail "in $GAMES whole games the partner's pieces landed but filled no column"
echo "PASS: purple's partner typed $purple keys in a whole game while red's turns alone were typed; columns removed: $COLUMNS (game $GAMES)"
