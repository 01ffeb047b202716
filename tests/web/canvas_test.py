#!/usr/bin/python3
"""The canvas in headless Chromium: a screen drawn while the canvas has no size is shown once the
canvas has one again, though the screen does not change any more; a picture put row by row where
the screen changed is the picture put whole.

  canvas_test.py <build-web/web>
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import served_page  # noqa: E402
from page_test import (STARTED, canvas_lit, fail, logical_screen, open_at_menu,  # noqa: E402
                       reach_menu, type_keys, wait_for_text)


def lit_pixels(browser):
    return canvas_lit(browser)[2].count("1")


def canvas_hash(browser):
    return browser.evaluate("""(() => {
        const canvas = document.getElementById('screen');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let hash = 0;
        for (let i = 0; i < data.length; ++i)
          hash = (hash * 31 + data[i]) | 0;
        return hash;
      })()""")


def check_changed_rows_make_the_whole(browser):
    """After the animated menu, the difficulty screen put over it where it differs, against the
    same screen put whole, as after a resize."""
    reach_menu(browser)
    time.sleep(1)  # the menu's animation, put row by row, not a wait for anything
    type_keys(browser, ["3"])
    wait_for_text(browser, "Pieces that will confront you:", row=1)
    last, screen = None, logical_screen(browser)
    while screen != last:
        last, screen = screen, logical_screen(browser)
    by_rows = canvas_hash(browser)
    painted = browser.evaluate("Module.tamborelPaints")
    browser.evaluate("Module.tamborelRequests |= 1, 0")
    browser.wait_for("Module.tamborelPaints > %d" % painted, 10, "the picture put whole")
    if canvas_hash(browser) != by_rows:
        fail("the picture put where the screen changed differs from the picture put whole")


def main():
    web_dir = sys.argv[1]
    with served_page(web_dir) as (url, browser):
        open_at_menu(browser, url)
        # The canvas loses its size as the page's own sizing never makes it: no resize is asked.
        size = browser.evaluate("""(() => {
            const canvas = document.getElementById('screen');
            const size = [canvas.width, canvas.height];
            canvas.width = 0;
            canvas.height = 0;
            return size;
          })()""")
        painted = browser.evaluate("Module.tamborelPaints")
        type_keys(browser, ["3"])  # the difficulty screen, which stands still once drawn
        wait_for_text(browser, "Pieces that will confront you:", row=1)
        # The screen is read at a frame, the frame that also tries to show it on the canvas:
        # read until it no longer changes, it has been tried on the canvas as it is now.
        last, screen = None, logical_screen(browser)
        while screen != last:
            last, screen = screen, logical_screen(browser)
        if browser.evaluate("Module.tamborelPaints") != painted:
            fail("a picture was painted on a canvas of no size")
        browser.evaluate("""(() => {
            const canvas = document.getElementById('screen');
            canvas.width = %d;
            canvas.height = %d;
          })()""" % tuple(size))
        browser.wait_for("Module.tamborelPaints > %d" % painted, 10,
                         "the screen drawn meanwhile to be shown once the canvas has its size")
        if lit_pixels(browser) == 0:
            fail("the canvas stays black once it has its size again")
        browser.reload()
        browser.wait_for(STARTED, 30, "the first picture after the reload")
        check_changed_rows_make_the_whole(browser)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
