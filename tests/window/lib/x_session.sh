# Shared by the window tests and bench/run.sh (sourced, POSIX sh): an Xvfb of its own, the game
# started in a fresh directory, keys, screenshots and closing the window. Every wait polls, with
# generous time-outs. Set WINDOW_LIB to this directory before sourcing; FAIL_PREFIX, if set,
# opens the message of a failed run instead of "FAIL".

SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-window.XXXXXX")
XVFB_PID=
GAME_PID=
GAME_DIR=$SESSION_DIR/game # the game's current directory
GAME_STATUS=
WINDOW=
SHOT=0       # screenshots taken so far
SHOT_FILE=   # the last one

end_session() {
    if [ -n "$GAME_PID" ] && process_alive "$GAME_PID"; then kill -KILL "$GAME_PID" 2>/dev/null; fi
    if [ -n "$XVFB_PID" ]; then kill -TERM "$XVFB_PID" 2>/dev/null; fi
    rm -rf "$SESSION_DIR"
}
trap end_session EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "${FAIL_PREFIX:-FAIL}: $*" >&2
    for log in game.err game.out; do
        if [ -s "$SESSION_DIR/$log" ]; then
            echo "--- tamborel's $log:" >&2
            cat "$SESSION_DIR/$log" >&2
        fi
    done
    exit 1
}

# A process that ended but was not yet waited for counts as ended.
process_alive() {
    [ -r "/proc/$1/stat" ] || return 1
    case $(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null) in
    Z* | X* | "") return 1 ;;
    esac
    return 0
}

# poll_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds;
# status 1 when SECONDS pass first. (`local` is not POSIX, but dash and bash both have it.)
poll_until() {
    local deadline
    deadline=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# wait_until SECONDS WHAT COMMAND...: poll_until, failing the run with "no WHAT" on time-out.
wait_until() {
    local limit what
    limit=$1 what=$2
    shift 2
    poll_until "$limit" "$@" || fail "no $what after $limit s"
}

xvfb_ready() {
    process_alive "$XVFB_PID" || fail "Xvfb ended: $(cat "$SESSION_DIR/xvfb.log")"
    grep -q '^[0-9][0-9]*$' "$SESSION_DIR/display" 2>/dev/null
}

# An X server on a free display number of its own choosing.
start_xvfb() {
    command -v Xvfb >/dev/null || fail "Xvfb is not installed"
    command -v xdotool >/dev/null || fail "xdotool is not installed"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset \
        3>"$SESSION_DIR/display" >"$SESSION_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_until 30 "Xvfb display" xvfb_ready
    DISPLAY=:$(cat "$SESSION_DIR/display")
    export DISPLAY
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# start_game BINARY [OPTION]...: runs it in a fresh directory, every signal at its default action
# as a terminal's shell leaves them (a shell's background job would ignore SIGINT, python SIGPIPE
# and SIGXFSZ).
start_game() {
    mkdir -p "$GAME_DIR"
    (cd "$GAME_DIR" && exec python3 -c '
import os, signal, sys
for name in ("SIGINT", "SIGPIPE", "SIGXFSZ"):
    signal.signal(getattr(signal, name), signal.SIG_DFL)
os.execv(sys.argv[1], sys.argv[1:])' "$@" >"$SESSION_DIR/game.out" 2>"$SESSION_DIR/game.err") &
    GAME_PID=$!
}

# Fails the run when the game has ended; $1 says when.
still_running() {
    if ! process_alive "$GAME_PID"; then
        wait "$GAME_PID"
        fail "tamborel ended (status $?) $1"
    fi
}

window_shown() {
    still_running "before its window was shown"
    WINDOW=$(xdotool search --onlyvisible --name '^Tamborel$' 2>/dev/null | head -n 1)
    [ -n "$WINDOW" ]
}

# Waits for the window "Tamborel" and gives it the keyboard.
wait_for_window() {
    wait_until 60 "window named Tamborel" window_shown
    if ! timeout 30 xdotool windowfocus --sync "$WINDOW" 2>/dev/null; then
        still_running "as soon as its window was shown"
        fail "the window did not take the focus"
    fi
}

# press KEY...: xdotool key names, one after the other.
press() {
    xdotool key --delay 40 "$@" || fail "xdotool could not press $*"
}

png_complete() {
    still_running "while a screenshot was awaited"
    python3 "$WINDOW_LIB/png_check.py" size "$1" >/dev/null 2>&1
}

# F12, then waits for the next numbered screenshot to be complete; it is in SHOT_FILE.
take_screenshot() {
    SHOT=$((SHOT + 1))
    SHOT_FILE=$GAME_DIR/$(printf 'tamborel-%04d.png' "$SHOT")
    press F12
    wait_until 30 "screenshot $(basename "$SHOT_FILE")" png_complete "$SHOT_FILE"
}

# Screenshots until two in a row are alike.
screen_still() {
    local previous
    previous=$SHOT_FILE
    take_screenshot
    [ -n "$previous" ] && python3 "$WINDOW_LIB/png_check.py" same "$previous" "$SHOT_FILE"
}

# pixel_is X Y "R G B": whether the last screenshot holds that colour there.
pixel_is() {
    [ "$(python3 "$WINDOW_LIB/png_check.py" pixel "$SHOT_FILE" "$1" "$2")" = "$3" ]
}

screenshot_size() {
    python3 "$WINDOW_LIB/png_check.py" size "$SHOT_FILE"
}

# The main menu: its two grey frames (palette colour 7) on the 320x200 screen.
menu_shown() {
    take_screenshot
    [ "$(screenshot_size)" = "320 200" ] &&
        [ "$(python3 "$WINDOW_LIB/png_check.py" pixel "$SHOT_FILE" 64 16 263 79)" = \
            "$(printf '170 170 170\n170 170 170')" ]
}

# From the title to the main menu: Enter cuts the colour sweep short, after which the title
# stands still until a second Enter. Status 1 when the menu's frames do not show.
reach_main_menu() {
    press Return
    wait_until 60 "still title page" screen_still
    press Return
    poll_until 30 menu_shown
}

game_ended() { ! process_alive "$GAME_PID"; }

# wait_for_end SECONDS: waits for the game to end; its exit status goes to GAME_STATUS.
wait_for_end() {
    wait_until "$1" "end of tamborel" game_ended
    wait "$GAME_PID"
    GAME_STATUS=$?
}

# Closes the window as a window manager does (WM_DELETE_WINDOW), or, where that cannot be sent,
# with SIGTERM; then waits for the program to end.
close_window() {
    if ! python3 "$WINDOW_LIB/close_window.py" "$WINDOW"; then
        echo "note: WM_DELETE_WINDOW could not be sent; SIGTERM instead" >&2
        kill -TERM "$GAME_PID"
    fi
    wait_for_end 30
}

# ---- Reading the screen: text by the game's font, and the cells of the playfield.

SHOWN_TEXT= # the text row read last

# type_text TEXT: typed as characters, Shift where they need it.
type_text() {
    xdotool type --delay 40 "$1" || fail "xdotool could not type $1"
}

# screen_text ROW: the text of that row of the last screenshot.
screen_text() {
    python3 "$WINDOW_LIB/screen_read.py" text "$SHOT_FILE" "$1"
}

# text_shown ROW COLUMN TEXT: a screenshot whose text row ROW holds TEXT from COLUMN on.
text_shown() {
    take_screenshot
    SHOWN_TEXT=$(screen_text "$1")
    [ "$(printf '%s' "$SHOWN_TEXT" | cut -c "$2-$(($2 + ${#3} - 1))")" = "$3" ]
}

# wait_for_text SECONDS ROW COLUMN TEXT: fails the run, quoting the row, when it never shows.
wait_for_text() {
    poll_until "$1" text_shown "$2" "$3" "$4" ||
        fail "row $2 never showed '$4' from column $3 in $1 s; it read '$SHOWN_TEXT'"
}

# cells C0 C1 R0 R1: "C R  R G B  R G B" for every cell there whose centre is not black, with
# the colours of its centre and its top-left pixel.
cells() {
    python3 "$WINDOW_LIB/screen_read.py" cells "$SHOT_FILE" "$@"
}

# The playfield: a 320x200 screenshot with the grey border rows 4 and 20 drawn from end to end.
playfield_shown() {
    take_screenshot
    [ "$(screenshot_size)" = "320 200" ] &&
        [ "$(cells 0 39 4 4 | grep -c ' 170 170 170  170 170 170$')" = 40 ] &&
        [ "$(cells 0 39 20 20 | grep -c ' 170 170 170  170 170 170$')" = 40 ]
}

# screenshot_with KEY...: F12 and the keys in one burst, so that the screenshot shows the screen
# the keys find; waits for the screenshot.
screenshot_with() {
    SHOT=$((SHOT + 1))
    SHOT_FILE=$GAME_DIR/$(printf 'tamborel-%04d.png' "$SHOT")
    xdotool key --delay 0 F12 "$@" || fail "xdotool could not press F12 $*"
    wait_until 30 "screenshot $(basename "$SHOT_FILE")" png_complete "$SHOT_FILE"
}

# From the main menu into a game at level LEVEL and the slowest speed: "3", "m" LEVEL times on
# the difficulty screen (its row 16 shows the level), Enter, and Enter on the speed screen.
start_playing() {
    local level blanks
    blanks="                   " # the level's digits start in column 20
    press 3
    wait_for_text 30 16 1 "${blanks}0 "
    level=0
    while [ "$level" -lt "$1" ]; do
        press m
        level=$((level + 1))
    done
    wait_for_text 30 16 1 "$blanks$1 "
    press Return
    wait_for_text 30 12 1 "     Press Enter to play the game"
    press Return
    wait_until 30 "playfield" playfield_shown
}

# open_menu [OPTION]...: the game started on BINARY with the options, its window shown and the
# main menu reached.
open_menu() {
    start_game "$BINARY" "$@"
    wait_for_window
    reach_main_menu || fail "no main menu: the last screenshot is not the menu's grey frames"
}

# From the main menu, a game at level 0 quit at once with "q": the name is asked for.
quit_to_name() {
    start_playing 0
    press q
    wait_for_text 60 1 1 "Enter your name:? "
}

# The files in the game's directory but its screenshots, on one line.
files_but_screenshots() {
    (cd "$GAME_DIR" && ls -A | grep -v '^tamborel-[0-9]*\.png$' | xargs)
}

# band_shows_text WINDOW PART LEAST: at least LEAST lit pixels in the window's bottom 1/PART,
# below the black letterbox, where the band's text is drawn.
band_shows_text() {
    python3 "$WINDOW_LIB/grab_window.py" "$1" "$SESSION_DIR/band.png" || return 1
    python3 - "$WINDOW_LIB" "$SESSION_DIR/band.png" "$2" "$3" <<'EOF_BAND'
import sys
sys.path.insert(0, sys.argv[1])
from png_check import read_png
width, height, rows = read_png(sys.argv[2])
part, least = int(sys.argv[3]), int(sys.argv[4])
lit = sum(1 for row in rows[height - height // part:] for value in row if value > 100)
sys.exit(0 if lit > least else 1)
EOF_BAND
}

# A free port on 127.0.0.1 below the range the kernel hands out to connections, so that no other
# test's connection takes it meanwhile.
free_port() {
    python3 -c '
import random, socket
while True:
    port = random.randrange(20000, 32000)
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
        break
    except OSError:
        pass
print(port)'
}
