#!/bin/sh
# `make bench`, the browser's part: what a picture costs in WebAssembly under node, then the
# page's figures in headless Chromium, beside its floors. Figures to read.
#   sh bench/web.sh <build directory> <build-web directory>
set -u
WEB_BUILD=$(realpath "${2:-build-web}")
SOURCE=$(cd "$(dirname "$0")/.." && pwd)

echo "== picture_bench as WebAssembly under node"
NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$WEB_BUILD/picture_bench.js" ||
    echo "picture_bench.js ended with status $?"

echo "== play taken back and played again, as WebAssembly built as the page is, under node"
echo "   (target: the longest under 8 ms)"
NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$WEB_BUILD/rewind_run.js" ||
    echo "rewind_run.js ended with status $?"

echo "== page in headless Chromium ($WEB_BUILD/web)"
/usr/bin/python3 "$SOURCE/bench/web_page.py" "$WEB_BUILD/web"
