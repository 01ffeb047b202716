#!/bin/sh
# `make bench`, the browser's part: the busy headless game in WebAssembly under node against the
# same game built natively, then the page's figures in headless Chromium. Figures to read.
#   sh bench/web.sh <build directory> <build-web directory>
set -u
BUILD=$(realpath "${1:-build}")
WEB_BUILD=$(realpath "${2:-build-web}")
SOURCE=$(cd "$(dirname "$0")/.." && pwd)

# The files of both stay in memory, so that the disk's speed is not measured: node's build keeps
# them in Emscripten's memory file system, the native one in /dev/shm.
busy_figure() {
    sed -n 's/^headless: game time per real second, busy game *\([0-9.]*\)x.*/\1/p'
}
echo "== busy game: WebAssembly under node against native"
native=0
wasm=0
for run in 1 2 3; do
    n=$(TMPDIR=/dev/shm "$BUILD/play_bench" | busy_figure)
    w=$(NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$WEB_BUILD/play_bench.js" | busy_figure)
    native=$(awk -v a="$native" -v b="$n" 'BEGIN { print (b > a ? b : a) }')
    wasm=$(awk -v a="$wasm" -v b="$w" 'BEGIN { print (b > a ? b : a) }')
done
awk -v n="$native" -v w="$wasm" 'BEGIN {
    ratio = n > 0 ? 100 * w / n : 0
    missed = ""
    if (ratio < 75)
        missed = "   MISSED"
    printf "%-58s %8.0f %%    (target: at least 75 %%; best of 3: %.0fx wasm, %.0fx native)%s\n",
           "wasm: busy game time per real second against native", ratio, w, n, missed
}'

echo "== page in headless Chromium ($WEB_BUILD/web)"
/usr/bin/python3 "$SOURCE/bench/web_page.py" "$WEB_BUILD/web"
