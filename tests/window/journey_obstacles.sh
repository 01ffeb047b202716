#!/bin/sh
# Level 3 with its eleven obstacles: "m" three times on the difficulty screen, and the first
# picture of the game holds eleven light-cyan blocks (palette colour 11) in the obstacle zone,
# cell columns 10 to 29 of rows 5 to 19, and none outside it (where a piece's cell, framed in red
# or purple, may have a light-cyan centre).
#   sh journey_obstacles.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

OBSTACLE="85 255 255"

start_xvfb
open_menu
start_playing 3
# The pieces start in columns 1 and 36 and need seconds to reach the zone.
in_zone=$(cells 10 29 5 19 | grep -c "  $OBSTACLE  ")
whole_blocks=$(cells 10 29 5 19 | grep -c "  $OBSTACLE  $OBSTACLE$")
outside=$( (cells 0 9 5 19; cells 30 39 5 19) | grep -c "  $OBSTACLE  $OBSTACLE$")
[ "$in_zone" = 11 ] || fail "$in_zone light-cyan cell centres in the obstacle zone, not 11:
$(cells 10 29 5 19)"
[ "$whole_blocks" = 11 ] || fail "only $whole_blocks of the 11 obstacles are light-cyan blocks"
[ "$outside" = 0 ] || fail "$outside light-cyan blocks outside the obstacle zone"
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"
echo "PASS: level 3 starts with eleven obstacles in the zone"
