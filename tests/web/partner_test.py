#!/usr/bin/python3
"""The computer partner on the page, in headless Chromium: purple is handed to the computer by
the control beside the picture, a game is started by keys, and while no purple key is typed
purple's pieces are moved up and down and land away from the rows a piece walking by itself
keeps to; then purple is handed back.

  partner_test.py <build-web/web>
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import served_page  # noqa: E402
from page_test import fail, logical_screen, open_at_menu, play_from_menu, quit_to_name  # noqa: E402

PURPLE_FRAME = 5  # palette index of purple, which frames every purple block
ENTRY_ROWS = range(10, 15)  # a piece that only walks covers rows 10 to 14 of the field
FIELD_ROWS = range(5, 20)


def purple_rows(browser):
    """The field's rows that hold a block framed in purple."""
    width, height, rows = logical_screen(browser)
    if (width, height) != (320, 200):
        return set()

    def purple(x, y):
        return tuple(rows[y][3 * x:3 * x + 3]) == PURPLE_RGB

    return {row for row in FIELD_ROWS for column in range(40)
            if purple(8 * column, 8 * row) and purple(8 * column + 7, 8 * row + 7)
            and max(rows[8 * row + 4][3 * (8 * column + 4):3 * (8 * column + 4) + 3]) > 0}


PURPLE_RGB = (0xAA, 0x00, 0xAA)  # the VGA default palette's magenta


def control(browser, colour):
    return browser.evaluate("document.getElementById('partner-%s').textContent" % colour)


def main():
    web_dir = sys.argv[1]
    with served_page(web_dir) as (url, browser):
        open_at_menu(browser, url)
        if control(browser, "purple") != "purple: you":
            fail("the purple control shows %r before a press" % control(browser, "purple"))
        browser.evaluate("document.getElementById('partner-purple').click()")
        if control(browser, "purple") != "purple: computer" or control(browser, "red") != "red: you":
            fail("after a press the controls show %r and %r"
                 % (control(browser, "red"), control(browser, "purple")))
        if browser.evaluate("document.activeElement.id") != "screen":
            fail("the control kept the focus from the game")

        play_from_menu(browser)

        # Only the computer moves purple up or down: no key is typed from here on.
        seen = set()
        for _ in range(1200):
            seen |= purple_rows(browser)
            if seen - set(ENTRY_ROWS):
                break
        else:
            fail("purple's blocks stayed in rows %s: the computer moved no piece" % sorted(seen))

        browser.evaluate("document.getElementById('partner-purple').click()")
        if control(browser, "purple") != "purple: you" or \
                browser.evaluate("Module.tamborelPartners") != 0:
            fail("purple was not handed back: the control shows %r" % control(browser, "purple"))
        quit_to_name(browser)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
