#!/bin/sh
# Hosting without a terminal: `tamborel --host` opens its window at once and shows, until the
# friend comes, the address and code to give, in its title and in the band below the picture;
# a headless guest joins with them and the game goes on in the window as usual. Closed while it
# waits, the window ends the program with status 0.
#   sh host_waiting.sh <tamborel binary> <source directory>
# The headless guest is the build's tamborel_net_peer, beside the binary.
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"
. "$WINDOW_LIB/peer_session.sh"
PORT=$(free_port)

given_address() {
    still_running "while it waited for its friend"
    ADDRESS=$(sed -n 's/.*Give them this address: \([^ ]*\).*/\1/p' "$SESSION_DIR/game.err")
    [ -n "$ADDRESS" ]
}

waiting_window() {
    still_running "before its window was shown"
    WINDOW=$(xdotool search --onlyvisible --name \
        "^Tamborel - Waiting for your friend: give them $ADDRESS\$" 2>/dev/null | head -n 1)
    [ -n "$WINDOW" ]
}

plain_title() {
    still_running "once the friend came"
    xdotool search --onlyvisible --name '^Tamborel$' >/dev/null 2>&1
}

start_xvfb
start_game "$BINARY" --host "127.0.0.1:$PORT"
wait_until 30 "the address to give on stderr" given_address
case $ADDRESS in
"127.0.0.1:$PORT/"??????????) ;;
*) fail "the address to give is $ADDRESS" ;;
esac
wait_until 30 "a window whose title gives $ADDRESS, before anyone joined" waiting_window
wait_until 30 "the address in the band below the picture" band_shows_text "$WINDOW" 12 50
(cd "$SESSION_DIR/peer" && exec "$PEER" --join "$ADDRESS" --seed 2 --seconds 600 \
    --hashes peer.hashes 2>"$SESSION_DIR/peer.err") &
PEER_PID=$!
wait_until 60 "the title back to Tamborel once the friend came" plain_title
grep -q 'delay [0-9]* frames' "$SESSION_DIR/peer.err" || fail "the guest did not meet the host"
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with $GAME_STATUS"

# Closed while it waits: a calm end at once.
rm -f "$SESSION_DIR/game.err"
start_game "$BINARY" --host "127.0.0.1:$PORT"
wait_until 30 "the address to give on stderr" given_address
wait_until 30 "the waiting window" waiting_window
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the waiting window ended tamborel with $GAME_STATUS"
echo "PASS: a host's window shows the address and code at once, and a friend joins with them"
