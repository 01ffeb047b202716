#!/usr/bin/python3
"""The partner's two controls on a phone, in headless Chromium with touch emulated, landscape and
then portrait: each under its colour's cluster, thumb-sized, on the screen and over neither the
picture, the strip nor a play key, the picture as large as before. Tapped during a game, purple
(landscape) and red (portrait) go to the computer, whose pieces then move up and down while
nothing is typed, and a second tap hands the colour back.

  partner_touch_test.py <build-web/web>
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import served_page  # noqa: E402
from page_test import fail, logical_screen, wait_for_text  # noqa: E402
from touch_test import LANDSCAPE, PORTRAIT, centre, check_layout, check_thumb_sized, \
    emulate_phone, end_by_touch, name_by_touch, open_on_phone, play_by_answers, \
    reach_menu_by_touch, tap_answer, tap_at  # noqa: E402

FRAMES = {"red": (0xAA, 0x00, 0x00), "purple": (0xAA, 0x00, 0xAA)}  # palette colours 4 and 5
BITS = {"red": 1, "purple": 2}
ENTRY_ROWS = range(10, 15)  # a piece that only walks covers rows 10 to 14 of the field
FIELD_ROWS = range(5, 20)


def colour_rows(browser, colour):
    """The field's rows that hold a block framed in the colour."""
    width, height, rows = logical_screen(browser)
    if (width, height) != (320, 200):
        return set()

    def framed(x, y):
        return tuple(rows[y][3 * x:3 * x + 3]) == FRAMES[colour]

    return {row for row in FIELD_ROWS for column in range(40)
            if framed(8 * column, 8 * row) and framed(8 * column + 7, 8 * row + 7)
            and max(rows[8 * row + 4][3 * (8 * column + 4):3 * (8 * column + 4) + 3]) > 0}


def check_controls(browser, width, height):
    """Both controls inside their clusters' columns, thumb-sized, on the screen, clear of the
    picture, the strip and every play key."""
    got = browser.wait_for("""(() => {
        const box = e => { const r = e.getBoundingClientRect();
                           return [r.left, r.top, r.right, r.bottom]; };
        if (window.innerWidth !== %d) return null;
        const others = [...document.querySelectorAll('.touch-key, #touch-strip button')]
            .map(b => [b.id || b.textContent, box(b)]);
        others.push(['the picture', box(document.getElementById('stage'))]);
        others.push(['the strip', box(document.getElementById('touch-strip'))]);
        return { controls: ['red', 'purple'].map(c => {
                   const b = document.getElementById('partner-' + c);
                   return [c, b ? box(b) : null, b ? b.closest('.touch-cluster') &&
                           b.closest('.touch-cluster').id : null]; }),
                 others: others };
      })()""" % width, 20, "the page laid out at %dx%d" % (width, height))
    for colour, place, cluster in got["controls"]:
        if place is None:
            fail("at %dx%d there is no %s control" % (width, height, colour))
        check_thumb_sized(width, height, "the %s control" % colour, place)
        l, t, r, b = place
        if cluster != "touch-" + colour:
            fail("at %dx%d the %s control is in %r, not under its keys" % (width, height, colour,
                                                                           cluster))
        for name, (ol, ot, orr, ob) in got["others"]:
            if l < orr and r > ol and t < ob and b > ot:
                fail("at %dx%d the %s control covers %s" % (width, height, colour, name))


def hand_over(browser, colour, to_computer):
    """Taps the colour's control and waits for it to say who plays."""
    tap_at(browser, centre(browser, "#partner-" + colour))
    want = "%s: %s" % (colour, "computer" if to_computer else "you")
    browser.wait_for("document.getElementById('partner-%s').textContent === %r"
                     % (colour, want), 10, "the %s control reading %r" % (colour, want))
    partners = browser.evaluate("Module.tamborelPartners")
    if bool(partners & BITS[colour]) != to_computer:
        fail("after the tap the partners are %r" % partners)


def play_with_partner(browser, colour):
    """A game started by the strip's answers; the colour handed over in play; its pieces then
    move up or down though nothing is typed; handed back; the game quit."""
    play_by_answers(browser)
    hand_over(browser, colour, True)
    seen = set()
    for _ in range(1200):
        seen |= colour_rows(browser, colour)
        if seen - set(ENTRY_ROWS):
            break
    else:
        fail("%s's blocks stayed in rows %s: the computer moved no piece" % (colour, sorted(seen)))
    hand_over(browser, colour, False)
    tap_answer(browser, "quit")
    wait_for_text(browser, "Enter your name:?", row=1)
    name_by_touch(browser, "Cpu")


def main():
    web_dir = sys.argv[1]
    with served_page(web_dir) as (url, browser):
        open_on_phone(browser, url)
        check_controls(browser, *LANDSCAPE)

        reach_menu_by_touch(browser)
        tap_answer(browser, "Play")
        play_with_partner(browser, "purple")

        emulate_phone(browser, *PORTRAIT)
        check_layout(browser, *PORTRAIT)
        check_controls(browser, *PORTRAIT)
        tap_answer(browser, "Play again")
        play_with_partner(browser, "red")
        end_by_touch(browser)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
