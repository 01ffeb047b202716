#!/bin/sh
# The layers of the code, each including only what lies below it:
#   platform  <  play (the rules)  <  persist (the files)  <  screens (the pages)  <  flow
# the hosts beside the game, each seeing only the platform; the command line (launch), which sees
# nothing and is seen only by main; and the computer partner (partner), on the rules and the
# headless host, seen only by the mains. The build holds the same rule
# (each library's include root has only what it may see); this check names the line at fault.
# Both spellings of an include are matched, "..." and <...>.
#   sh scripts/check-layers.sh
set -u
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
cd "$SOURCE/src" || exit 2

status=0
# check <folder> <folders it may not include...>
check() {
    folder=$1
    shift
    for above in "$@"; do
        found=$(grep -n "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$above/" -r "$folder" \
            --include='*.cpp' --include='*.hpp')
        if [ -n "$found" ]; then
            echo "$found" | sed "s|^|src/|; s|\$|   ($folder may not include $above)|"
            status=1
        fi
    done
}

check platform hosts play persist screens flow launch partner
check play hosts persist screens flow launch partner
check persist hosts screens flow launch partner
check screens hosts flow launch partner
check flow hosts launch partner
check launch platform hosts play persist screens flow partner
check partner persist screens flow launch hosts/sdl hosts/web hosts/replay hosts/network hosts/websocket hosts/page_link
for host in headless sdl web replay network; do
    others=$(for h in headless sdl web replay network websocket page_link; do [ "$h" = "$host" ] || printf 'hosts/%s ' "$h"; done)
    # shellcheck disable=SC2086
    check "hosts/$host" play persist screens flow launch partner $others
done
# The relay is a program of its own: it sees nothing of the game.
check relay platform hosts play persist screens flow launch
# The world table's server plays replays back on the whole game; its client sees nothing of it.
check scores launch partner relay hosts/sdl hosts/web hosts/network hosts/websocket hosts/page_link
check scores/client platform hosts play persist screens flow launch partner relay
# The desktop's WebSocket link carries the lockstep host's messages.
check hosts/websocket play persist screens flow launch hosts/headless hosts/sdl hosts/web hosts/page_link
# The page's link carries them in the browser.
check hosts/page_link play persist screens flow launch hosts/headless hosts/sdl hosts/web hosts/websocket
# No reaching round a root by a relative path.
found=$(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\./' -r . \
    --include='*.cpp' --include='*.hpp')
if [ -n "$found" ]; then
    echo "$found" | sed "s|^\./|src/|; s|\$|   (no relative includes)|"
    status=1
fi

[ "$status" -eq 0 ] && echo "layers: every include points downwards"
exit "$status"
