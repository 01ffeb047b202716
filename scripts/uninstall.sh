#!/bin/sh
# Removes what the last `make install` put under PREFIX, as listed in the build's
# install_manifest.txt, then every directory under PREFIX left empty by that (PREFIX itself
# stays). Nothing outside PREFIX is touched.
#   sh scripts/uninstall.sh BUILD PREFIX
set -eu
MANIFEST=$1/install_manifest.txt
PREFIX=$(realpath -m "$2")
if [ ! -f "$MANIFEST" ]; then
    echo "uninstall: nothing to remove: no $MANIFEST (make install writes it)" >&2
    exit 1
fi
while IFS= read -r file || [ -n "$file" ]; do
    case $file in "$PREFIX"/*) ;; *) continue ;; esac
    rm -f "$file"
    dir=$(dirname "$file")
    while [ "$dir" != "$PREFIX" ] && rmdir "$dir" 2>/dev/null; do
        dir=$(dirname "$dir")
    done
done <"$MANIFEST"
echo "Removed what was installed under $PREFIX"
