#!/bin/sh
# The manual page renders with man and with groff without a single warning, and says what it
# must: the options, the keys of both players, the controllers, the window keys, the two files,
# the data directory, the exit status, the relay, where to read more; the relay's name opens it.
#   sh manual.sh <build directory> <source directory> <version>
set -u
BUILD=$1 SOURCE=$2 VERSION=$3
. "$SOURCE/tests/package/lib/package.sh"
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/tamborel-manual.XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
unpack_package "$ROOT"
PAGE=$ROOT/usr/share/man/man6/tamborel.6.gz

# As lintian renders a page, then groff with every warning.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$PAGE" 2>&1 >/dev/null)
[ $? = 0 ] && [ -z "$warnings" ] || package_fail "man -l: $warnings"
warnings=$(zcat "$PAGE" | groff -ww -man -z 2>&1)
[ $? = 0 ] && [ -z "$warnings" ] || package_fail "groff -ww: $warnings"

# The rendered text, one blank between words, for the phrases below.
TEXT=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$PAGE" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g' | tr -s ' \n' '  ')
for phrase in "NAME tamborel - " "SYNOPSIS tamborel " "OPTIONS --dir directory keep the files" "--help show" "--version show" \
    "Controllers Any game controller" "Start is Enter and Back is the boss key" \
    "r turn the piece" "t move the piece up" "v move the piece down" "d or f walk" "c slide" \
    "u turn the piece" "i move the piece up" "m move the piece down" "j or k walk" "n slide" \
    "q end the game" "b hide the game" "1 to 9 make the game faster" \
    "Alt+Enter or F11 toggle fullscreen" "F12 save a picture" \
    "score.txt One line per finished game" "TAMBOREL.CFG The fourteen keys" \
    "\$XDG_DATA_HOME/tamborel" "~/.local/share/tamborel" \
    "however the game is started, from the desktop menu or a" \
    "EXIT STATUS 0 The game ended normally" " 1 No window could be opened" " 2 A wrong command line" \
    "RELAY tamborel-relay [--port n]" \
    "SEE ALSO The README in /usr/share/doc/tamborel"; do
    case $TEXT in
    *"$phrase"*) ;;
    *) package_fail "the manual page does not say '$phrase'" ;;
    esac
done
# `man tamborel-relay` opens the same page.
[ "$(readlink "$ROOT/usr/share/man/man6/tamborel-relay.6.gz")" = tamborel.6.gz ] ||
    package_fail "tamborel-relay.6.gz is not a link to tamborel.6.gz"
echo "PASS: the manual page renders without warnings and covers keys, files and exit status"
