# For the window tests with a headless game on the other side (sourced after x_session.sh, with
# BINARY set): PEER, the build's tamborel_net_peer beside BINARY; PEER_PID, killed when the
# session ends; TMPDIR, where a guest keeps its copies of the host's files; the directory
# $SESSION_DIR/peer for the peer to run in.

PEER=$(dirname "$BINARY")/tamborel_net_peer
[ -x "$PEER" ] || fail "no headless peer $PEER: build the target tamborel_net_peer"
PEER_PID=
end_peer() {
    if [ -n "$PEER_PID" ]; then kill -KILL "$PEER_PID" 2>/dev/null; fi
    end_session
}
trap end_peer EXIT
TMPDIR=$SESSION_DIR/tmp
export TMPDIR
mkdir -p "$TMPDIR" "$SESSION_DIR/peer"
