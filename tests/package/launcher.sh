#!/bin/sh
# The `tamborel` command, a launcher, from the package unpacked into a scratch root:
# - with XDG_DATA_HOME set (a path with blanks, not there yet), started in another directory, it
#   makes $XDG_DATA_HOME/tamborel, private to the player, and a game played to its end writes
#   score.txt there and nothing in the directory it was started in;
# - without XDG_DATA_HOME it uses $HOME/.local/share/tamborel, started from a terminal in / as
#   well as by the desktop entry's Exec from the menu's directory, and the process is the game's
#   own, named by a plain path;
# - --dir DIRECTORY on its command line puts the files there instead;
# - with no HOME and a relative XDG_DATA_HOME (which does not count), as a user whose home
#   directory cannot be made, the game still starts, in the current directory, and one line on
#   standard error says why.
#   sh launcher.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
WINDOW_LIB=$SOURCE/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

ROOT="$SESSION_DIR/scratch root"
LAUNCHER=$ROOT/usr/games/tamborel
GAME=$ROOT/usr/libexec/tamborel/tamborel
MENU_DIR="$SESSION_DIR/menu dir" # the directory a desktop menu starts the launcher in

# start_in DIR COMMAND...: runs COMMAND in DIR as start_game does.
start_in() {
    local dir
    dir=$1
    shift
    (cd "$dir" && exec python3 -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.execvp(sys.argv[1], sys.argv[1:])' "$@" >"$SESSION_DIR/game.out" 2>"$SESSION_DIR/game.err") &
    GAME_PID=$!
}

mode_of() { stat -c %a "$1"; }

unpack_package "$ROOT"
mkdir -p "$MENU_DIR"
start_xvfb

# A game to its first score, from the menu's directory.
DATA_HOME="$SESSION_DIR/data home/nested"
GAME_DIR=$DATA_HOME/tamborel
start_in "$MENU_DIR" env XDG_DATA_HOME="$DATA_HOME" HOME="$SESSION_DIR/unused home" "$LAUNCHER"
wait_for_window
[ -d "$GAME_DIR" ] || fail "the launcher did not make $GAME_DIR"
for dir in "$SESSION_DIR/data home" "$DATA_HOME" "$GAME_DIR"; do
    [ "$(mode_of "$dir")" = 700 ] || fail "$dir has mode $(mode_of "$dir"), not 700"
done
reach_main_menu || fail "no main menu in the data directory's screenshots"
start_playing 0
press q
wait_for_text 30 1 1 "Enter your name:? "
type_text Name
press Return
wait_for_text 30 7 12 "Play again?  <Y/n>"
press n
wait_for_end 30
[ "$GAME_STATUS" = 0 ] || fail "\"n\" ended tamborel with status $GAME_STATUS, not 0"
printf '99999Name\r\n\032' >"$SESSION_DIR/expected.txt"
cmp -s "$SESSION_DIR/expected.txt" "$GAME_DIR/score.txt" ||
    fail "$GAME_DIR/score.txt is missing or does not hold the one score"
[ -z "$(ls -A "$MENU_DIR")" ] || fail "files were left in the menu's directory: $(ls -A "$MENU_DIR")"
[ ! -e "$SESSION_DIR/unused home" ] || fail "HOME was used although XDG_DATA_HOME was set"
[ ! -s "$SESSION_DIR/game.err" ] || fail "the launcher wrote to standard error"

# The default data directory, from a terminal in / and then from the menu.
HOME_DIR="$SESSION_DIR/a home"
GAME_DIR=$HOME_DIR/.local/share/tamborel
SHOT=0 SHOT_FILE=
start_in / env -u XDG_DATA_HOME HOME="$HOME_DIR" "$LAUNCHER"
wait_for_window
[ "$(cat "/proc/$GAME_PID/comm")" = tamborel ] ||
    fail "the process is named '$(cat "/proc/$GAME_PID/comm")', not tamborel"
command=$(tr '\0' ' ' <"/proc/$GAME_PID/cmdline")
[ "$command" = "$GAME --dir $GAME_DIR " ] || fail "the process's command line is '$command'"
take_screenshot
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"

# The entry's own Exec, and its actions' "Play with a friend" and "Join a friend's game".
ENTRY=$ROOT/usr/share/applications/tamborel.desktop
exec_path=$(sed -n '1,/^\[Desktop Action/ s/^Exec=//p' "$ENTRY")
[ "$exec_path" = /usr/games/tamborel ] || fail "the desktop entry's Exec is '$exec_path'"
action=$(sed -n '/^\[Desktop Action play-with-a-friend\]/,$ s/^Exec=//p' "$ENTRY" | head -n 1)
[ "$action" = "/usr/games/tamborel --host" ] || fail "the entry's action's Exec is '$action'"
action=$(sed -n '/^\[Desktop Action join-a-friends-game\]/,$ s/^Exec=//p' "$ENTRY" | head -n 1)
[ "$action" = "/usr/games/tamborel --join" ] || fail "the entry's join action's Exec is '$action'"
start_in "$MENU_DIR" env -u XDG_DATA_HOME HOME="$HOME_DIR" "$ROOT$exec_path"
wait_for_window
take_screenshot # the terminal's picture was 0001: this one is 0002, beside it
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"
[ -z "$(ls -A "$MENU_DIR")" ] || fail "files were left in the menu's directory: $(ls -A "$MENU_DIR")"

# --dir chooses another directory.
GAME_DIR="$SESSION_DIR/chosen dir"
SHOT=0 SHOT_FILE=
mkdir "$GAME_DIR"
start_in "$MENU_DIR" env -u XDG_DATA_HOME HOME="$HOME_DIR" "$LAUNCHER" --dir "$GAME_DIR"
wait_for_window
take_screenshot
close_window
[ "$(ls -A "$HOME_DIR/.local/share/tamborel")" = "tamborel-0001.png
tamborel-0002.png" ] || fail "--dir wrote into the data directory: $(ls -A "$HOME_DIR/.local/share/tamborel")"

# No usable data directory: the game runs where it was started, and says so.
chmod 755 "$SESSION_DIR" # for the unprivileged user to reach the unpacked game
NOBODY_HOME=$(getent passwd nobody | cut -d: -f6)
start_in / setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -u HOME XDG_DATA_HOME=relative/dir "$LAUNCHER"
wait_for_window
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"
expected="tamborel: cannot use $NOBODY_HOME/.local/share/tamborel; the game keeps its files in /"
[ "$(cat "$SESSION_DIR/game.err")" = "$expected" ] ||
    fail "standard error did not say '$expected'"
echo "PASS: the tamborel command keeps the files in the data directory, from / and the menu alike, or in --dir; starts without one"
