#!/bin/sh
# Without a display the program says so in one line on standard error and ends with status 1.
#   sh no_display.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
DIR=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-nodisplay.XXXXXX")
trap 'rm -rf "$DIR"' EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- standard error:" >&2
    cat "$DIR/err" >&2
    exit 1
}

mkdir "$DIR/run" && cd "$DIR/run" || exit 1
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$BINARY" >"$DIR/out" 2>"$DIR/err"
status=$?
[ "$status" = 1 ] || fail "status $status, not 1"
[ "$(wc -l <"$DIR/err")" = 1 ] || fail "$(wc -l <"$DIR/err") lines on standard error, not 1"
grep -q '^tamborel: no display available' "$DIR/err" || fail "the line does not say so"
[ ! -s "$DIR/out" ] || fail "standard output is not empty"
[ -z "$(ls -A)" ] || fail "files were left behind: $(ls -A)"
echo "PASS: $(cat "$DIR/err")"
