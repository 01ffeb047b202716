#!/bin/sh
# The CMake configurations besides the one `make build` makes and the tests run in
# (RelWithDebInfo): Release, what a packager tries first, and Debug. Each is configured as
# `make check` configures it, tests included, in a tree of its own under $BUILD/configurations,
# and its program built; Release also builds the tests' platform library, at -O3 with the
# sanitizers.
#   BUILD=build JOBS=2 sh scripts/configurations.sh
set -u
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath -m "${BUILD:-build}")
JOBS=${JOBS:-$(nproc)}

# build TYPE TARGET...
build() {
    type=$1
    shift
    tree=$BUILD/configurations/$type
    mkdir -p "$tree"
    if cmake -S "$SOURCE" -B "$tree" -DCMAKE_BUILD_TYPE="$type" >"$tree.log" 2>&1 &&
        cmake --build "$tree" -j "$JOBS" --target "$@" >>"$tree.log" 2>&1; then
        echo "configurations: $type configures and builds $*"
    else
        echo "configurations: $type does not build; the end of $tree.log:"
        tail -n 40 "$tree.log"
        status=1
    fi
}

status=0
build Release tamborel tamborel_platform_checked
build Debug tamborel
exit "$status"
