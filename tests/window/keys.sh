#!/bin/sh
# Keys through the real window, seen in the file the game writes: in the custom input area every
# binding is typed anew and saved to TAMBOREL.CFG. Shift keeps its capital, Backspace edits,
# Ctrl+letter, the arrows and F12 type nothing, the keypad types its characters and its Enter
# ends a line like Return.
#   sh keys.sh <tamborel binary> <source directory>
set -u
BINARY=$(realpath "$1")
WINDOW_LIB=$2/tests/window/lib
. "$WINDOW_LIB/x_session.sh"

# The answer to each of the fourteen prompts, as xdotool keys, and the binding it must give.
ANSWERS="shift+b:B
x BackSpace q:q
ctrl+a t:t
Up Down Left Right v:v
shift+1:!
KP_Add:+
F12 c:c
r:r
i:i
m:m
j:j
k:k
n:n
u:u"

config_written() { [ -f "$GAME_DIR/TAMBOREL.CFG" ]; }

start_xvfb
open_menu

press 2 c # the custom input area, then change the keys one by one
enter=Return
while IFS=: read -r keys binding; do
    press $keys "$enter" Return # the answer, Enter, then any key for "Press ENTER to continue."
    [ "$enter" = Return ] && enter=KP_Enter || enter=Return
done <<END
$ANSWERS
END
SHOT=$((SHOT + 1)) # the screenshot of the F12 typed at a prompt
PROMPT_SHOT=$GAME_DIR/$(printf 'tamborel-%04d.png' "$SHOT")
press Return s Return x # leave the summary page, save, leave the saved page, back to the menu
wait_until 30 "TAMBOREL.CFG" config_written

expected=
for binding in $(echo "$ANSWERS" | cut -d: -f2); do
    expected="$expected$binding\r\n"
done
printf "$expected\032" >"$SESSION_DIR/expected.cfg"
if ! cmp -s "$SESSION_DIR/expected.cfg" "$GAME_DIR/TAMBOREL.CFG"; then
    fail "TAMBOREL.CFG holds
$(od -c "$GAME_DIR/TAMBOREL.CFG")
not
$(od -c "$SESSION_DIR/expected.cfg")"
fi
[ -f "$PROMPT_SHOT" ] || fail "F12 at a prompt did not write $(basename "$PROMPT_SHOT")"
close_window
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tamborel with status $GAME_STATUS, not 0"
echo "PASS: fourteen bindings typed through the window and saved as typed"
