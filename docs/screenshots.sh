#!/bin/sh
# Takes the pictures of the README with the real window under Xvfb: the title, the menu, the
# difficulty and speed screens, a game, the boss letter and the top scores, each an F12
# screenshot copied into this directory.
#   sh docs/screenshots.sh <tamborel binary>
set -u
BINARY=$(realpath "$1")
DOCS=$(cd "$(dirname "$0")" && pwd)
WINDOW_LIB=$DOCS/../tests/window/lib
. "$WINDOW_LIB/x_session.sh"

# keep NAME: the last screenshot becomes docs/NAME.png.
keep() {
    cp "$SHOT_FILE" "$DOCS/$1.png"
    echo "docs/$1.png"
}

start_xvfb
start_game "$BINARY"
wait_for_window
sleep 7 # the whole colour sweep, then the title stands still
take_screenshot
keep title
press Return
poll_until 30 menu_shown || fail "no main menu"
sleep 3 # squares pile up around the frames
take_screenshot
keep menu
press 3
sleep 1
press m m m m m m m m m
sleep 1
take_screenshot
keep difficulty
press n n n n n n Return
sleep 1
press m m m m m m m m m m
sleep 2
take_screenshot
keep speed
press Return
sleep 1
# Both pieces steered apart a little, walking by themselves in between.
for keys in "t t t d" "m m m j" "r d d" "i u j j" "v v c" "k k n"; do
    press $keys
    sleep 1.2
done
take_screenshot
keep playfield
press b
sleep 2
take_screenshot
keep boss
press Return
sleep 1
press q
sleep 1
press A n n Return
sleep 2
take_screenshot
keep scores
press n
wait_for_end 30
