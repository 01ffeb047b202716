#!/bin/sh
# Builds the fuzz targets with clang in their own tree and runs each one for a while.
#   sh scripts/fuzz.sh short   about 12 s a target, in `make check`
#   sh scripts/fuzz.sh long    5 minutes a target, in `make soak`
# BUILD (default build) is the main build directory; the fuzz tree is $BUILD/fuzz. Inputs found
# on the way go to $BUILD/fuzz/corpus-<target>, beside the committed seeds in fuzz/corpus/<target>;
# an input that breaks a target is kept as $BUILD/fuzz/crash-<target>-..., and the script fails.
set -eu
MODE=${1:-short}
case "$MODE" in
short) SECONDS_EACH=12 ;;
long) SECONDS_EACH=300 ;;
*)
    echo "usage: sh scripts/fuzz.sh short|long" >&2
    exit 2
    ;;
esac
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
TREE=$(realpath -m "${BUILD:-build}")/fuzz
JOBS=${JOBS:-$(nproc)}

if [ ! -f "$TREE/CMakeCache.txt" ]; then
    CXX=clang++ cmake -S "$SOURCE/fuzz" -B "$TREE" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$TREE" -j "$JOBS" >/dev/null

# The targets' scratch directories go in one of this run's own, in memory where there is
# /dev/shm, removed however the run ends: libFuzzer leaves by _exit, past the targets' clean-up.
SCRATCH_BASE=/tmp
[ -d /dev/shm ] && SCRATCH_BASE=/dev/shm
TAMBOREL_FUZZ_SCRATCH=$(mktemp -d "$SCRATCH_BASE/tamborel-fuzz-XXXXXX")
export TAMBOREL_FUZZ_SCRATCH
trap 'rm -rf "$TAMBOREL_FUZZ_SCRATCH"' EXIT INT TERM HUP

status=0
for target in key_file score_file replay net_message relay meeting guest_door; do
    corpus="$TREE/corpus-$target"
    mkdir -p "$corpus"
    log="$TREE/$target.log"
    echo "== ${target}_fuzz, $SECONDS_EACH s"
    if "$TREE/${target}_fuzz" -max_total_time="$SECONDS_EACH" -timeout=10 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="$TREE/crash-$target-" \
        "$corpus" "$SOURCE/fuzz/corpus/$target" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec' "$log" |
            sed 's/^stat::/   /'
        grep -E '^#[0-9]+.*DONE' "$log" | tail -1 | sed 's/^/   /'
    else
        status=1
        echo "   FAILED: see $log" >&2
        grep -E 'FAULT|ERROR|SUMMARY|Test unit written' "$log" | head -10 >&2
    fi
done
exit $status
