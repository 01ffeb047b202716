#!/bin/sh
# Installs the Debian packages the game and its tests need, when run as root;
# otherwise prints the one command that installs them.
set -e
PACKAGES="cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev xvfb xdotool clang libclang-rt-14-dev python3 libx11-6"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    apt-get install -y -qq $missing
else
    echo "Some packages are missing. Install them with:" >&2
    echo "    sudo apt-get install$missing" >&2
    exit 1
fi
