#!/bin/sh
# SIGTERM, SIGINT, SIGHUP (the terminal closed), SIGQUIT and SIGPIPE end the running program at
# once, with status 0.
#   sh signals.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

start_xvfb
for signal in TERM INT HUP QUIT PIPE; do
    start_game "$BINARY"
    wait_for_window
    kill -"$signal" "$GAME_PID"
    wait_for_end 10
    [ "$GAME_STATUS" = 0 ] || fail "SIG$signal ended tamborel with status $GAME_STATUS, not 0"
    rm -rf "$GAME_DIR"
done
echo "PASS: SIGTERM, SIGINT, SIGHUP, SIGQUIT and SIGPIPE end tamborel with status 0"
