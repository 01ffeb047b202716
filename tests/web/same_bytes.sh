#!/bin/sh
# The scripted whole-program run natively and as WebAssembly under node, each in a directory
# of its own: the summaries they print and the files they leave must be the same, byte for byte.
#   same_bytes.sh <native scripted_run> <build-web>
set -u
NATIVE=$1
WEB_BUILD=$2
[ -f "$WEB_BUILD/scripted_run.js" ] || { echo "FAIL: no $WEB_BUILD/scripted_run.js: run make web"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/native" "$WORK/wasm"
status=0
"$NATIVE" "$WORK/native" >"$WORK/native.out" || { echo "FAIL: native run:"; cat "$WORK/native.out"; exit 1; }
NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$WEB_BUILD/scripted_run.js" "$WORK/wasm" \
    >"$WORK/wasm.out" || { echo "FAIL: wasm run:"; cat "$WORK/wasm.out"; exit 1; }
if ! cmp -s "$WORK/native.out" "$WORK/wasm.out"; then
    echo "FAIL: the runs differ:"
    diff "$WORK/native.out" "$WORK/wasm.out"
    status=1
fi
for name in score.txt TAMBOREL.CFG; do
    if [ ! -f "$WORK/native/$name" ]; then
        echo "FAIL: the native run wrote no $name"
        status=1
    elif ! cmp "$WORK/native/$name" "$WORK/wasm/$name"; then
        echo "FAIL: $name differs:"
        od -c "$WORK/native/$name"
        od -c "$WORK/wasm/$name" 2>&1
        status=1
    fi
    # The mode a new file gets, as the desktop gives it.
    native_mode=$(stat -c %a "$WORK/native/$name" 2>/dev/null)
    wasm_mode=$(stat -c %a "$WORK/wasm/$name" 2>/dev/null)
    if [ "$native_mode" != "$wasm_mode" ]; then
        echo "FAIL: $name has mode $wasm_mode from the wasm run, $native_mode from the native one"
        status=1
    fi
done
cat "$WORK/native.out"
[ $status = 0 ] && echo "1 passed, 0 failed"
exit $status
