#!/bin/sh
# The scripted whole-program run natively and as WebAssembly under node, on the real file system
# and, built as the page is, in Emscripten's memory file system: the summaries they print, the
# files' bytes and modes and a hash of the screen at every frame among them, must be the same.
# The native run's replay, played back as WebAssembly, shows the same screens as the run.
#   same_bytes.sh <native scripted_run> <build-web>
set -u
NATIVE=$1
WEB_BUILD=$2
for program in scripted_run.js scripted_run_paused.js; do
    [ -f "$WEB_BUILD/$program" ] || { echo "FAIL: no $WEB_BUILD/$program: run make web"; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
node_run() {
    NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$@"
}
"$NATIVE" "$WORK/native" >"$WORK/native.out" || { echo "FAIL: native run:"; cat "$WORK/native.out"; exit 1; }
status=0
for build in scripted_run scripted_run_paused; do
    node_run "$WEB_BUILD/$build.js" "$WORK/$build" >"$WORK/$build.out" ||
        { echo "FAIL: $build.js ended with status $?"; status=1; }
    if ! cmp -s "$WORK/native.out" "$WORK/$build.out"; then
        echo "FAIL: $build.js and the native run differ:"
        diff "$WORK/native.out" "$WORK/$build.out"
        status=1
    fi
done
grep '^playback: ' "$WORK/native.out" >"$WORK/native.playback"
node_run "$WEB_BUILD/scripted_run.js" --play "$WORK/native/scripted.replay" >"$WORK/played.out" ||
    { echo "FAIL: scripted_run.js did not play the native replay:"; cat "$WORK/played.out"; status=1; }
if ! cmp -s "$WORK/native.playback" "$WORK/played.out"; then
    echo "FAIL: the native replay played as WebAssembly differs:"
    diff "$WORK/native.playback" "$WORK/played.out"
    status=1
fi
cat "$WORK/native.out"
[ $status = 0 ] && echo "1 passed, 0 failed"
exit $status
