#!/bin/sh
# Installs the Debian packages that one kind of work needs, when run as root; otherwise prints
# the one command that installs them.
#   sh scripts/install-deps.sh play    building and playing the game
#   sh scripts/install-deps.sh check   the above, and every test and check
#   sh scripts/install-deps.sh web     the browser build
#   sh scripts/install-deps.sh deb     the Debian package
set -e
PLAY="cmake g++ make pkg-config libsdl2-dev libpng-dev libboost-dev"
TESTS="libgtest-dev xvfb xdotool clang libclang-rt-14-dev python3 libx11-6 x11-utils clang-format clang-tidy chromium python3-websocket lintian desktop-file-utils appstream man-db groff libsqlite3-dev libpq-dev postgresql haproxy"
WEB="cmake make python3 nodejs emscripten"
DEB="dpkg-dev debhelper file librsvg2-bin xz-utils libsqlite3-dev libpq-dev"
case "${1:-play}" in
play) PACKAGES="$PLAY" ;;
web) PACKAGES="$WEB" ;;
deb) PACKAGES="$PLAY $DEB" ;;
check) PACKAGES="$PLAY $TESTS $WEB $DEB" ;;
*)
    echo "usage: sh scripts/install-deps.sh play|check|web|deb" >&2
    exit 2
    ;;
esac
missing=""
for p in $PACKAGES; do
    case " $missing " in *" $p "*) continue ;; esac
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    apt-get install -y -qq --no-install-recommends $missing
else
    echo "Some packages are missing. Install them with:" >&2
    echo "    sudo apt-get install$missing" >&2
    exit 1
fi
