#!/bin/sh
# The layers of the code, each including only what lies below it:
#   display (the platform)  <  play (the rules)  <  screens, persist (the pages)  <  flow
# Prints every include that reaches upwards and fails when there is one.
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
        found=$(grep -n "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$above/" -r "$folder" \
            --include='*.cpp' --include='*.hpp')
        if [ -n "$found" ]; then
            echo "$found" | sed "s|^|src/|; s|\$|   ($folder may not include $above)|"
            status=1
        fi
    done
}

check display play screens persist flow
check play screens persist flow
check screens flow
check persist flow

[ "$status" -eq 0 ] && echo "layers: every include points downwards"
exit "$status"
