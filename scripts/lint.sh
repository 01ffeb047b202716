#!/bin/sh
# `make lint`: the tracked C++ sources as clang-format writes them, the layers' includes, and
# clang-tidy's checks (.clang-tidy) over the game's sources with the build's compile commands.
#   BUILD=build sh scripts/lint.sh
set -u
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath -m "${BUILD:-build}")
JOBS=${JOBS:-$(nproc)}
cd "$SOURCE" || exit 2

status=0
if git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run --Werror; then
    echo "format: every source as clang-format writes it"
else
    echo "format: run clang-format -i on the files above"
    status=1
fi

python3 scripts/check-layers.py || status=1

if [ ! -f "$BUILD/compile_commands.json" ]; then
    echo "tidy: no $BUILD/compile_commands.json; run make build first"
    exit 1
fi
# Only the sources this build compiles: the browser host's own are compiled by Emscripten alone,
# against headers the native compiler does not have.
compiled() {
    git ls-files 'src/*.cpp' | while read -r file; do
        if grep -qF "\"file\": \"$SOURCE/$file\"" "$BUILD/compile_commands.json"; then
            printf '%s\0' "$file"
        fi
    done
}
if compiled | xargs -0 -n 4 -P "$JOBS" clang-tidy -p "$BUILD" --quiet \
    --extra-arg=-Wno-unknown-warning-option 2>/dev/null; then
    echo "tidy: no findings"
else
    echo "tidy: findings above"
    status=1
fi
exit "$status"
