#!/usr/bin/python3
"""A phone plays the whole game by touch alone and never meets a page it cannot leave, in
headless Chromium with touch emulated: "Begin" tapped half a second after the title is first
drawn brings the menu, and so does Enter then; the instructions and the key test with wrong
answers, each left by "Try again"; the keys area: no keyboard to load, every key changed by the
field, kept by "keep" or by Enter in an empty field, emptied only by "none", saved and loaded
back, TAMBOREL.CFG as it should be; a game with the boss page, the name and the table, played
again, and ended. Held sideways and upright, the bar's buttons are thumb-sized and on the screen,
behind a menu button when sideways, and the picture sideways is as large as the clusters and the
answers leave room for (its size is printed).

  phone_walk_test.py <build-web/web>
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import served_page  # noqa: E402
from page_test import STARTED, fail, file_bytes, screen_rows, type_keys, wait_for_text  # noqa: E402
from touch_test import LANDSCAPE, PORTRAIT, centre, check_layout, check_thumb_sized, \
    emulate_phone, end_by_touch, load_by_touch, name_by_touch, open_on_phone, play_by_answers, \
    tap_answer, tap_at  # noqa: E402

# The key test's questions and the cluster key that answers each.
KEY_TEST = {
    "rotate the red piece": "redRotate", "rotate the purple piece": "purpleRotate",
    "move the purple piece up": "purpleUp", "move the red piece up": "redUp",
    "walk the red piece": "redWalk", "walk the purple piece": "purpleWalk",
    "drop the red piece": "redDrop", "drop the purple piece": "purpleDrop",
    "move the red piece down": "redDown", "move the purple piece down": "purpleDown",
}
WRONG_AT = (0, 4, 10)  # the questions first answered wrongly

# The prompts of "Change" by their echoes, and what the phone does at each: a key typed, "keep",
# a key typed and then "keep", "none", or Enter in an empty field.
CHANGES = [("boss key = ", "type x"), ("quit key = ", "keep"), ("red up = ", "type z, keep"),
           ("red down = ", "enter"), ("walk red = ", "enter"), ("alternate walk red = ", "none")]
CHANGES += [(echo, "enter") for echo in (
    "drop red = ", "rotate red = ", "purple up = ", "purple down = ", "walk purple = ",
    "alternate walk purple = ", "drop purple = ", "rotate purple = ")]

# The second time: Enter in an empty field all through but the empty key, typed anew (an empty
# binding is taken at every look for a key in play, which ends a game at once).
AGAIN = [(echo, "type f" if echo == "alternate walk red = " else "enter") for echo, _ in CHANGES]


def keys_file(alternate_walk):
    return b"".join(k + b"\r\n" for k in (
        b"x", b"q", b"t", b"v", b"d", alternate_walk, b"c", b"r", b"i", b"m", b"j", b"k", b"n",
        b"u")) + b"\x1a"

HALF_A_SECOND_IN = "performance.now() - Module.tamborelFirstPaintAt >= 500"
SWEEP_SECONDS = 3  # the title's colour sweep alone lasts longer


def check_bar(browser, width, height):
    """Every button of the bar thumb-sized and on the screen, the bar no wider than the screen;
    sideways behind the menu button, which opens it."""
    sideways = width > height
    if sideways:
        tap_at(browser, centre(browser, "#touch-menu"))
        browser.wait_for("document.body.classList.contains('menu-open')", 10, "the menu open")
    got = browser.wait_for("""(() => {
        if (window.innerWidth !== %d) return null;
        const box = e => { const r = e.getBoundingClientRect();
                           return [r.left, r.top, r.right, r.bottom]; };
        const bar = document.getElementById('bar');
        const shown = [...document.querySelectorAll('#bar button, #touch-menu')]
            .filter(b => b.getClientRects().length > 0);
        return { wide: bar.scrollWidth - bar.clientWidth,
                 buttons: shown.map(b => [b.id || b.textContent, box(b)]) };
      })()""" % width, 20, "the bar laid out at %dx%d" % (width, height))
    if got["wide"] > 1:
        fail("at %dx%d the bar is %d px wider than it is shown" % (width, height, got["wide"]))
    if len(got["buttons"]) < 8:
        fail("at %dx%d the bar shows only %s" % (width, height, got["buttons"]))
    for name, place in got["buttons"]:
        check_thumb_sized(width, height, "the bar's %r" % name, place)
    if sideways:
        tap_at(browser, centre(browser, "#touch-menu"))
        browser.wait_for("!document.body.classList.contains('menu-open')", 10, "the menu shut")


def picture_sideways(browser):
    """The picture's size held sideways, as large as the clusters beside it and the strip below
    it leave room for."""
    width, height = LANDSCAPE
    got = browser.wait_for("""(() => {
        if (window.innerWidth !== %d) return null;
        const box = id => document.getElementById(id).getBoundingClientRect();
        return [box('stage').width, box('stage').height, box('touch-red').width,
                box('touch-purple').width, box('touch-strip').height];
      })()""" % width, 20, "the page laid out sideways")
    stage_w, stage_h, red_w, purple_w, strip_h = got
    room = min(width - 2 * max(red_w, purple_w), (height - strip_h) * 4 / 3)
    if stage_w < room - 2:
        fail("sideways the picture is %gx%g where %g is free" % (stage_w, stage_h, room))
    print("sideways the picture is %gx%g of %dx%d" % (stage_w, stage_h, width, height))


def begin_at_half_a_second(browser, by_key):
    """Half a second after the title's first picture, one tap of "Begin" (or Enter) brings the
    menu, well before the colour sweep would have ended."""
    browser.wait_for(STARTED, 30, "the first picture")
    browser.wait_for(HALF_A_SECOND_IN, 10, "half a second of the title")
    if by_key:
        type_keys(browser, ["\r"])
    else:
        tap_answer(browser, "Begin")
    wait_for_text(browser, "3 to play", SWEEP_SECONDS, row=9)


def next_question(browser, last, seconds=20):
    """The key test's question once it is another than the last."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        asked = screen_rows(browser)[9].strip()
        if asked in KEY_TEST and asked != last:
            return asked
    fail("after %r the key test asked no other question" % last)


def key_test(browser):
    """Eleven questions answered by the clusters, some wrongly first and taken again by "Try
    again", to the menu."""
    tap_answer(browser, "Instructions")
    wait_for_text(browser, "Press Enter to proceed to the test.", row=27)
    tap_answer(browser, "Key test")
    last = None
    for number in range(11):
        asked = next_question(browser, last)
        if number in WRONG_AT:
            wrong = next(k for k in KEY_TEST.values() if k != KEY_TEST[asked])
            tap_at(browser, centre(browser, "#touch-" + wrong))
            wait_for_text(browser, "Wrong.", row=20)
            tap_answer(browser, "Try again")
            browser.wait_for("document.body.dataset.waiting === 'played'", 20, "the question again")
        tap_at(browser, centre(browser, "#touch-" + KEY_TEST[asked]))
        last = asked
    wait_for_text(browser, "3 to play", row=9)


def change_keys(browser, changes):
    """Every prompt of "Change" answered as `changes` says, to the area again."""
    tap_answer(browser, "Change")
    for echo, how in changes:
        browser.wait_for("document.body.dataset.waiting === 'line' && "
                         "document.activeElement.id === 'touch-field'", 20,
                         "the prompt before %r" % echo)
        if how.startswith("type"):
            typed = how.split()[1].rstrip(",")
            browser.call("Input.insertText", text=typed)
            wait_for_text(browser, "? " + typed)
        if how.endswith("keep"):
            tap_answer(browser, "keep")
        elif how == "none":
            tap_answer(browser, "none")
        else:
            tap_at(browser, centre(browser, "#touch-enter"))
        wait_for_text(browser, echo)
        tap_answer(browser, "Next")
    wait_for_text(browser, "purple rotate = u")
    tap_answer(browser, "Done")
    wait_for_text(browser, "CUSTOM INPUT AREA", row=4)


def save_and_load(browser, saved):
    tap_answer(browser, "Save")
    wait_for_text(browser, "CUSTOM KEYBOARD SAVED", row=4)
    if file_bytes(browser, "TAMBOREL.CFG") != saved:
        fail("TAMBOREL.CFG holds %r, not %r" % (file_bytes(browser, "TAMBOREL.CFG"), saved))
    tap_answer(browser, "Continue")
    wait_for_text(browser, "CUSTOM INPUT AREA", row=4)
    load_by_touch(browser, "LOADED")


def keys_area(browser):
    """No keyboard to load; the keys changed, kept and one emptied, saved and loaded; changed
    again by Enter alone but the empty one, saved and loaded."""
    tap_answer(browser, "Keys")
    wait_for_text(browser, "CUSTOM INPUT AREA", row=4)
    load_by_touch(browser, "EXISTS")
    change_keys(browser, CHANGES)
    save_and_load(browser, keys_file(b""))
    change_keys(browser, AGAIN)
    save_and_load(browser, keys_file(b"f"))
    tap_answer(browser, "Menu")
    wait_for_text(browser, "3 to play", row=9)


def a_game(browser, name):
    """A game begun by the answers; the boss page and back; quit, a name, the table."""
    play_by_answers(browser)
    tap_at(browser, centre(browser, "#touch-redUp"))
    tap_answer(browser, "boss")
    wait_for_text(browser, "Dear Sir:", row=7)
    tap_answer(browser, "Back to work")
    # The letter's cells come back as blocks, which may end the game at once.
    if browser.wait_for("['played', 'line'].includes(document.body.dataset.waiting) && "
                        "document.body.dataset.waiting", 20, "the game again") == "played":
        tap_answer(browser, "quit")
    wait_for_text(browser, "Enter your name:?", row=1)
    name_by_touch(browser, name)


def main():
    web_dir = sys.argv[1]
    with served_page(web_dir) as (url, browser):
        emulate_phone(browser, *LANDSCAPE)
        browser.open(url)
        begin_at_half_a_second(browser, by_key=False)
        check_layout(browser, *LANDSCAPE)
        check_bar(browser, *LANDSCAPE)
        picture_sideways(browser)
        browser.reload()
        begin_at_half_a_second(browser, by_key=True)

        key_test(browser)
        keys_area(browser)
        tap_answer(browser, "Play")
        a_game(browser, "Tap")
        emulate_phone(browser, *PORTRAIT)
        check_layout(browser, *PORTRAIT)
        check_bar(browser, *PORTRAIT)
        tap_answer(browser, "Play again")
        a_game(browser, "")
        end_by_touch(browser)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
