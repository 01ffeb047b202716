#!/bin/sh
# The page in headless Chromium, its TAMBOREL.CFG checked against the one the desktop writes.
#   page.sh <native scripted_run> <build-web>
set -u
[ -f "$2/web/index.html" ] || { echo "FAIL: no $2/web/index.html: run make web"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$1" "$WORK" >/dev/null || { echo "FAIL: the native run to make TAMBOREL.CFG"; exit 1; }
# Debian's python, where python3-websocket is installed.
/usr/bin/python3 "$(dirname "$0")/page_test.py" "$2/web" "$WORK/TAMBOREL.CFG"
