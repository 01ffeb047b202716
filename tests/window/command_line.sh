#!/bin/sh
# The command line of the real program: --help and --version answer on standard output with
# status 0 and open no window; an unknown option is one line on standard error and status 2.
# --dir to a directory that is not there is refused the same way. None of them touches the
# directory it runs in.
#   sh command_line.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
DIR=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-options.XXXXXX")
trap 'rm -rf "$DIR"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir "$DIR/run" && cd "$DIR/run" || exit 1
# No display: an answer that needed a window would fail with status 1.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$BINARY" "$@" \
        >"$DIR/out" 2>"$DIR/err"
}

run --help
[ $? = 0 ] || fail "--help: status not 0"
grep -q -- '--version' "$DIR/out" || fail "--help does not list --version"
[ ! -s "$DIR/err" ] || fail "--help wrote to standard error"

run --version
[ $? = 0 ] || fail "--version: status not 0"
grep -q '^tamborel [0-9]' "$DIR/out" || fail "--version says: $(cat "$DIR/out")"

run --no-such-option
[ $? = 2 ] || fail "an unknown option: status not 2"
[ "$(wc -l <"$DIR/err")" = 1 ] || fail "an unknown option: not one line on standard error"
grep -q "^tamborel: unknown option '--no-such-option'" "$DIR/err" || fail "it says: $(cat "$DIR/err")"
[ ! -s "$DIR/out" ] || fail "an unknown option wrote to standard output"

run --dir "$DIR/missing"
[ $? = 2 ] || fail "--dir to a missing directory: status not 2"
[ "$(cat "$DIR/err")" = "tamborel: cannot use the directory '$DIR/missing': No such file or directory" ] ||
    fail "--dir to a missing directory says: $(cat "$DIR/err")"
[ ! -e "$DIR/missing" ] || fail "--dir made the missing directory"

run --rollback-frames 0
[ $? = 2 ] || fail "--rollback-frames alone: status not 2"
[ "$(cat "$DIR/err")" = "tamborel: --rollback-frames and --input-delay go with --host or --join" ] ||
    fail "--rollback-frames alone says: $(cat "$DIR/err")"

[ -z "$(ls -A)" ] || fail "files were left behind: $(ls -A)"
echo "PASS: --help, --version, an unknown option, a missing --dir and playing ahead alone"
