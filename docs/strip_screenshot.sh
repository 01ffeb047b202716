#!/bin/sh
# Takes docs/strip.png: the menu with a controller plugged in, the window's picture and the band
# of hints below it, on SDL's dummy driver with a virtual controller (no display needed).
#   sh docs/strip_screenshot.sh <test_sdl binary>
set -eu
DOCS=$(cd "$(dirname "$0")" && pwd)
TAMBOREL_STRIP_PICTURE=$DOCS/strip.png "$1" --gtest_filter='StripPictureTest.*'
echo docs/strip.png
