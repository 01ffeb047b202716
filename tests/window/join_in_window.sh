#!/bin/sh
# Joining without a terminal: `tamborel --join` with no address opens its window at once and
# asks for the address in the band below the picture. A wrong code typed there is refused, said
# in the title, the band and on stderr, and the player types again; the right address then meets
# the real `tamborel --host`, and both windows go on to the game. Escape in the entry, or while
# it joins a host that never answers, gives up, with status 0.
#   sh join_in_window.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"
GUEST_PID=
GUEST_DIR=$SESSION_DIR/guest
GUEST_WINDOW=
HOST_WINDOW=
SILENT_PID=
end_guest() {
    if [ -n "$GUEST_PID" ] && process_alive "$GUEST_PID"; then kill -KILL "$GUEST_PID"; fi
    if [ -n "$SILENT_PID" ]; then kill -KILL "$SILENT_PID" 2>/dev/null; fi
    end_session
}
trap end_guest EXIT
TMPDIR=$SESSION_DIR/tmp # where the guest keeps its copies of the host's files
export TMPDIR
mkdir -p "$TMPDIR" "$GUEST_DIR"
PORT=$(free_port)

start_guest() {
    (cd "$GUEST_DIR" && exec "$BINARY" --join >"$SESSION_DIR/guest.out" \
        2>"$SESSION_DIR/guest.err") &
    GUEST_PID=$!
}

guest_running() {
    if ! process_alive "$GUEST_PID"; then
        wait "$GUEST_PID"
        fail "the guest ended (status $?) $1; it said: $(cat "$SESSION_DIR/guest.err")"
    fi
}

given_address() {
    still_running "while it waited for its friend"
    ADDRESS=$(sed -n 's/.*Give them this address: \([^ ]*\).*/\1/p' "$SESSION_DIR/game.err")
    [ -n "$ADDRESS" ]
}

# guest_titled PATTERN: the guest's window, found by its title.
guest_titled() {
    guest_running "while its title was awaited: $1"
    GUEST_WINDOW=$(xdotool search --all --onlyvisible --pid "$GUEST_PID" --name "$1" 2>/dev/null |
        head -n 1)
    [ -n "$GUEST_WINDOW" ]
}

# Both windows named plain "Tamborel": the two games began.
both_playing() {
    still_running "before the guest met it"
    guest_running "before it met the host"
    HOST_WINDOW=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Tamborel$' 2>/dev/null |
        head -n 1)
    GUEST_WINDOW=$(xdotool search --all --onlyvisible --pid "$GUEST_PID" --name '^Tamborel$' \
        2>/dev/null | head -n 1)
    [ -n "$HOST_WINDOW" ] && [ -n "$GUEST_WINDOW" ]
}

guest_ended() { ! process_alive "$GUEST_PID"; }

# Closes the guest's window as a window manager does, and waits for it to end.
close_guest() {
    python3 "$WINDOW_LIB/close_window.py" "$GUEST_WINDOW" || kill -TERM "$GUEST_PID"
    wait_until 30 "end of the guest" guest_ended
    wait "$GUEST_PID"
    GUEST_STATUS=$?
}

focus_guest() {
    timeout 30 xdotool windowfocus --sync "$GUEST_WINDOW" 2>/dev/null ||
        fail "the guest's window did not take the focus"
}

start_xvfb
start_game "$BINARY" --host "127.0.0.1:$PORT"
wait_until 30 "the address to give on stderr" given_address
start_guest
wait_until 60 "a guest window asking for the address" \
    guest_titled "^Tamborel - Join a friend's game: type the address they give you\$"
wait_until 30 "the entry in the guest's band" band_shows_text "$GUEST_WINDOW" 8 200
focus_guest

# A wrong code first: refused, said, and the entry kept for another try.
WRONG="127.0.0.1:$PORT/ZZZZZZZZZZ"
[ "$WRONG" != "$ADDRESS" ] || WRONG="127.0.0.1:$PORT/YYYYYYYYYY"
type_text "$WRONG"
press Return
wait_until 60 "the failure in the guest's title" guest_titled '^Tamborel - Could not join: '
TITLE=$(xdotool getwindowname "$GUEST_WINDOW")
SAID=$(sed -n 's/^tamborel: //p' "$SESSION_DIR/guest.err" | tail -n 1)
[ -n "$SAID" ] && [ "$TITLE" = "Tamborel - Could not join: $SAID" ] ||
    fail "the title '$TITLE' does not say what stderr said: '$SAID'"
grep -q "was refused: it gave a wrong code" "$SESSION_DIR/game.err" ||
    fail "the host did not refuse the wrong code"
wait_until 30 "the failure in the guest's band" band_shows_text "$GUEST_WINDOW" 8 200

# The wrong code taken out, the right one typed: both games begin.
CODE_OF_WRONG=${WRONG##*/}
for _ in $(seq 1 ${#CODE_OF_WRONG}); do press BackSpace; done
type_text "${ADDRESS##*/}"
press Return
wait_until 60 "both windows at the game's own screens" both_playing
[ -z "$(find "$TMPDIR" -maxdepth 1 -name 'tamborel-guest-*' -type d)" ] &&
    fail "the guest keeps no copy of the host's files"
close_guest
[ "$GUEST_STATUS" = 0 ] || fail "closing the guest's window ended it with $GUEST_STATUS"
[ -z "$(find "$TMPDIR" -maxdepth 1 -name 'tamborel-guest-*')" ] ||
    fail "the guest left its private directory behind"
WINDOW=$HOST_WINDOW
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the host's window ended it with $GAME_STATUS"

# Escape in the entry gives up at once, calmly.
start_guest
wait_until 60 "a guest window asking for the address" guest_titled '^Tamborel - Join a friend'
focus_guest
press Escape
wait_until 30 "end of the guest after Escape" guest_ended
wait "$GUEST_PID"
STATUS=$?
[ "$STATUS" = 0 ] || fail "Escape ended the guest with status $STATUS"

# A host that takes the connection and never answers: the window says it is joining, answers
# meanwhile, and Escape ends the try well before the meeting's 30 s.
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(120)' >"$SESSION_DIR/silent.port" &
SILENT_PID=$!
silent_port() { grep -q '^[0-9][0-9]*$' "$SESSION_DIR/silent.port"; }
wait_until 30 "a port from the silent listener" silent_port
start_guest
wait_until 60 "a guest window asking for the address" guest_titled '^Tamborel - Join a friend'
focus_guest
SILENT="127.0.0.1:$(cat "$SESSION_DIR/silent.port")/ABCDEFGHJK"
type_text "$SILENT"
press Return
wait_until 20 "the guest saying it joins" guest_titled "^Tamborel - Joining $SILENT\.\.\.\$"
press Escape
wait_until 20 "end of the guest after Escape while it joined" guest_ended
wait "$GUEST_PID"
STATUS=$?
kill -KILL "$SILENT_PID" 2>/dev/null
[ "$STATUS" = 0 ] || fail "Escape while it joined ended the guest with status $STATUS"
echo "PASS: a guest without a terminal types the address in its window, a wrong one is said, a right one meets the host"
