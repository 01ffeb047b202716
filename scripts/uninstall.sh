#!/bin/sh
# Removes what the last `make install` put under PREFIX, as listed in the build's
# install_manifest.txt, then the directories that install made (install_directories.txt),
# deepest first, each only when it is empty. A directory that was there before the install
# stays, empty or not, and so does PREFIX itself; nothing outside PREFIX is touched.
#   sh scripts/uninstall.sh BUILD PREFIX
set -eu
MANIFEST=$1/install_manifest.txt
MADE=$1/install_directories.txt
PREFIX=$(realpath -m "$2")
if [ ! -f "$MANIFEST" ]; then
    echo "uninstall: nothing to remove: no $MANIFEST (make install writes it)" >&2
    exit 1
fi
while IFS= read -r file || [ -n "$file" ]; do
    case $file in "$PREFIX"/*) rm -f "$file" ;; esac
done <"$MANIFEST"
if [ -f "$MADE" ]; then
    LC_ALL=C sort -r "$MADE" | while IFS= read -r dir; do
        case $dir in "$PREFIX"/*) rmdir "$dir" 2>/dev/null || true ;; esac
    done
    # Removed: a directory made again by someone else is theirs.
    rm -f "$MADE" 2>/dev/null || true
else
    echo "uninstall: no $MADE, so every directory stays" >&2
fi
echo "Removed what was installed under $PREFIX"
