#!/bin/sh
# The real window under Xvfb carries the game's icon (_NET_WM_ICON, read with xprop): 64x64,
# opaque, with the icon's own colours where its SVG puts them: the grey border, the cyan bar.
#   sh window_icon.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

command -v xprop >/dev/null || fail "xprop (x11-utils) is not installed"
start_xvfb
start_game "$BINARY"
wait_for_window
# The 32c format prints the numbers themselves, not xprop's drawing of them.
xprop -id "$WINDOW" -f _NET_WM_ICON 32c _NET_WM_ICON >"$SESSION_DIR/icon" 2>&1 ||
    fail "xprop could not read the window's properties: $(cat "$SESSION_DIR/icon")"
verdict=$(python3 -c '
import re, sys
text = open(sys.argv[1]).read()
numbers = [int(n) for n in re.findall(r"\d+", text.partition("=")[2])]
if len(numbers) < 2:
    sys.exit("the window has no _NET_WM_ICON: " + text.strip())
width, height, pixels = numbers[0], numbers[1], numbers[2:]
if (width, height) != (64, 64) or len(pixels) < width * height:
    sys.exit("the icon is %dx%d with %d pixels, not 64x64" % (width, height, len(pixels)))
at = lambda x, y: pixels[y * width + x]
expected = {(32, 6): 0xffaaaaaa, (32, 57): 0xffaaaaaa, (32, 30): 0xff55ffff, (0, 0): 0xff000000}
wrong = ["(%d,%d) is %08x, not %08x" % (x, y, at(x, y), c) for (x, y), c in expected.items() if at(x, y) != c]
if wrong:
    sys.exit("the icon is not the game'"'"'s: " + "; ".join(wrong))
if len(set(pixels[:width * height])) < 5:
    sys.exit("the icon is nearly blank: %d colours" % len(set(pixels)))
' "$SESSION_DIR/icon" 2>&1) || fail "$verdict"
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"
echo "PASS: the window carries the game's 64x64 icon"
