#!/bin/sh
# A network game whose other side stalls: the window still answers. The window joins a headless
# game, which is then stopped with SIGSTOP; the window's title and stderr say that it waits, F12
# still takes a picture, and closing the window ends the game with status 0 before the wait
# gives up, leaving no private copies behind.
#   sh network_stall.sh <tamborel binary> <source directory>
# The headless game is the build's tamborel_net_peer, beside the binary.
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"
. "$WINDOW_LIB/peer_session.sh"

peer_address() {
    process_alive "$PEER_PID" || fail "the headless host ended: $(cat "$SESSION_DIR/peer.err")"
    ADDRESS=$(sed -n 's/.*address: \([^ ]*\).*/\1/p' "$SESSION_DIR/peer.err" | head -n 1)
    [ -n "$ADDRESS" ]
}

waiting_said() {
    still_running "while the other side stalled"
    xdotool search --name '^Tamborel - Waiting for the other player\.\.\.$' >/dev/null 2>&1 &&
        grep -q 'Waiting for the other player\.\.\.' "$SESSION_DIR/game.err"
}

start_xvfb
(cd "$SESSION_DIR/peer" && exec "$PEER" --host --seed 1 --seconds 600 --delay 1 \
    --hashes peer.hashes 2>"$SESSION_DIR/peer.err") &
PEER_PID=$!
wait_until 30 "address from the headless host" peer_address
start_game "$BINARY" --join "$ADDRESS"
wait_for_window
kill -STOP "$PEER_PID"
wait_until 30 "waiting message in the title and on stderr" waiting_said
take_screenshot
[ "$(screenshot_size)" = "320 200" ] || fail "the picture taken while waiting is $(screenshot_size)"
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the waiting window ended tamborel with $GAME_STATUS"
if grep -q 'has not answered' "$SESSION_DIR/game.err"; then
    fail "the window closed only once the wait gave up"
fi
[ -z "$(ls -A "$TMPDIR")" ] || fail "left behind: $(ls -A "$TMPDIR")"
echo "PASS: a window waiting for a stalled player says so in its title and closes at once"
