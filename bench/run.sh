#!/bin/sh
# `make bench`: every benchmark program of the build, then the figures of the real window under
# Xvfb: the time from the start to the first picture, the CPU the program uses while it waits for
# a key on a still page, its peak resident memory, and the time from a key to the screen showing
# it; then the network figures (bench/network.py, bench/meeting_strangers.py). Figures to read, with their targets beside
# them; nothing here passes or fails a build.
#   sh bench/run.sh <build directory>
set -u
BUILD=$(realpath "${1:-build}")
SOURCE=$(cd "$(dirname "$0")/.." && pwd)

for program in "$BUILD"/*_bench; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    case $(basename "$program") in
    # The partner's whole table (20 games a cell, an hour each at most) is `make bench-partner`.
    partner_bench) set -- "" 5 -1 600 ;;
    *) set -- ;;
    esac
    "$program" "$@" || echo "$(basename "$program") ended with status $?"
done

echo "== window under Xvfb ($BUILD/tamborel)"
WINDOW_LIB=$SOURCE/tests/window/lib
FAIL_PREFIX="window figures not measured"
. "$WINDOW_LIB/x_session.sh"

MEASURE_SECONDS=10

# The instructions page: 640x480 and standing still, waiting for Enter.
still_text_page() {
    screen_still && [ "$(screenshot_size)" = "640 480" ]
}

cpu_ticks() {
    # utime and stime, fields 14 and 15; the fields are counted after the command name.
    sed 's/^.*) //' "/proc/$GAME_PID/stat" | awk '{ print $12 + $13 }'
}

start_xvfb
python3 "$SOURCE/bench/window_timing.py" startup "$BUILD/tamborel" 5
start_game "$BUILD/tamborel"
wait_for_window
reach_main_menu || fail "no main menu (the last screenshot does not show its grey frames)"
press 1
wait_until 60 "still instructions page (640x480)" still_text_page

ticks_before=$(cpu_ticks)
sleep "$MEASURE_SECONDS" # the interval measured, not a wait for anything
ticks_after=$(cpu_ticks)
peak_kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$GAME_PID/status")
close_window

awk -v ticks=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" \
    -v seconds="$MEASURE_SECONDS" -v kib="$peak_kib" 'BEGIN {
    cpu = 100 * ticks / hz / seconds
    mib = kib / 1024
    printf "%-58s %8.2f %%    (target: under 1 %% of one core over %d s)%s\n",
           "window: CPU while waiting for a key on a still page", cpu, seconds,
           cpu < 1 ? "" : "   MISSED"
    printf "%-58s %8.1f MiB  (target: under 64 MiB)%s\n", "window: peak resident memory",
           mib, mib < 64 ? "" : "   MISSED"
}'
[ "$GAME_STATUS" = 0 ] || echo "note: closing the window ended tamborel with status $GAME_STATUS"

# Key to screen: on the difficulty screen, whose level number each "m" and "n" redraws.
start_game "$BUILD/tamborel"
wait_for_window
reach_main_menu || fail "no main menu (the last screenshot does not show its grey frames)"
press 3
wait_for_text 30 16 1 "                   0 "
python3 "$SOURCE/bench/window_timing.py" latency "$WINDOW"
close_window

# Two games over 127.0.0.1 through a delaying proxy, and the relay under load.
echo "== network"
python3 "$SOURCE/bench/network.py" "$BUILD"
# The meeting's time with 100 misbehaving strangers at the host's door, against with none.
python3 "$SOURCE/bench/meeting_strangers.py" "$BUILD"
