#!/bin/sh
# The manual pages render with man and with groff without a single warning, and say what they
# must: the game's, the options, the keys of both players, the controllers, the window keys, the
# two files, the data directory, what the Flatpak's sandbox opens, the exit status, where to
# read more; the relay's, its options; the world table's server's (in its own package), its
# options. whatis gives each its own line.
#   sh manual.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-manual.XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
unpack_package "$ROOT"
PAGE=$ROOT/usr/share/man/man6/tamborel.6.gz
RELAY_PAGE=$ROOT/usr/share/man/man6/tamborel-relay.6.gz
unpack_package "$ROOT/scores" "$SCORES_PACKAGE"
SCORES_PAGE=$ROOT/scores/usr/share/man/man6/tamborel-scores.6.gz

# check_renders PAGE: as lintian renders a page, then groff with every warning.
check_renders() {
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)
    [ $? = 0 ] && [ -z "$warnings" ] || package_fail "man -l $1: $warnings"
    warnings=$(zcat "$1" | groff -ww -man -z 2>&1)
    [ $? = 0 ] && [ -z "$warnings" ] || package_fail "groff -ww $1: $warnings"
}

# check_says PAGE PHRASE...: the rendered text, one blank between words, holds every PHRASE.
check_says() {
    local page text phrase
    page=$1
    shift
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g' | tr -s ' \n' '  ')
    for phrase in "$@"; do
        case $text in
        *"$phrase"*) ;;
        *) package_fail "$(basename "$page") does not say '$phrase'" ;;
        esac
    done
}

# check_whatis PAGE LINE: the page's whatis line, as mandb files it (lexgrog), is LINE alone.
check_whatis() {
    line=$(lexgrog "$1" 2>&1 | sed -n 's/^[^:]*: "\(.*\)"$/\1/p')
    [ "$line" = "$2" ] || package_fail "whatis gives '$line' for $(basename "$1"), not '$2'"
}

for page in "$PAGE" "$RELAY_PAGE" "$SCORES_PAGE"; do
    check_renders "$page"
done
check_says "$PAGE" "NAME tamborel - " "SYNOPSIS tamborel " "OPTIONS --dir directory keep the files" "--help show" "--version show" \
    "Controllers Any game controller" "Start is Enter and Back is the boss key" \
    "r turn the piece" "t move the piece up" "v move the piece down" "d or f walk" "c slide" \
    "u turn the piece" "i move the piece up" "m move the piece down" "j or k walk" "n slide" \
    "q end the game" "b hide the game" "1 to 9 make the game faster" \
    "Alt+Enter or F11 toggle fullscreen" "F12 save a picture" \
    "score.txt One line per finished game" "TAMBOREL.CFG The fourteen keys" \
    "\$XDG_DATA_HOME/tamborel" "~/.local/share/tamborel" \
    "however the game is started, from the desktop menu or a" \
    "the sandbox opens the display, the input devices (for controllers) and the network (for playing with a friend), and nothing of the home directory" \
    "the files that --dir, --record and --replay name must lie inside the sandbox" \
    "EXIT STATUS 0 The game ended normally" " 1 No window could be opened" " 2 A wrong command line" \
    "The relay, tamborel-relay(6), is in this package" \
    "SEE ALSO tamborel-relay(6), the README in /usr/share/doc/tamborel"
check_says "$RELAY_PAGE" "NAME tamborel-relay - " \
    "SYNOPSIS tamborel-relay [--port n] [--rooms-per-address n] [--idle-seconds n] [--messages-per-second n]" \
    "--port n listen on port n (7421 unless given" "--idle-seconds n a room where nothing comes" \
    "--help show" "--version show" "EXIT STATUS" "SEE ALSO tamborel(6)"
check_says "$SCORES_PAGE" "NAME tamborel-scores - " "SYNOPSIS tamborel-scores [--port n] [--db where]" \
    "--port n listen on port n (7422" "--db where an SQLite file" "postgresql://user@host:port/name" \
    "--playbacks n" "--queue n" "--replay-mib n" "--game-minutes n" "--cpu-seconds n" \
    "--runs-per-minute n" "--connections-per-address n" "--page-origin origin" "--game-page url" \
    "--public-url url" "--help show" "--version show" "EXIT STATUS" "SEE ALSO tamborel(6)"
# `whatis tamborel-relay` and `man tamborel-relay` find the relay's own page.
check_whatis "$PAGE" "tamborel - build walls with two pieces that walk toward each other"
check_whatis "$RELAY_PAGE" "tamborel-relay - pair two Tamborel games that cannot reach each other"
check_whatis "$SCORES_PAGE" "tamborel-scores - the world table of Tamborel, every score proved by its replay"
[ -f "$RELAY_PAGE" ] && [ ! -L "$RELAY_PAGE" ] || package_fail "tamborel-relay.6.gz is not a page of its own"
echo "PASS: the manual pages of the game, the relay and the world table's server render without warnings, cover keys, files, exit status and the sandbox, and whatis tells them apart"
