#!/usr/bin/python3
"""The page around the game, in headless Chromium: the keys line shows the bindings as they are
now; the boss key hides the bar and titles the tab with the letter, Enter restores both; once
the game has ended a notice over the picture says so and its button plays again; a page that
cannot start, opened from disk or without WebAssembly, says what to do.

  page_behaviour_test.py <build-web/web>
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import served_page  # noqa: E402
from page_test import (STARTED, fail, leave_keyboard_page, load_keyboard,  # noqa: E402
                       open_at_menu, play_from_menu, type_keys, wait_for_text)

# TAMBOREL.CFG with the boss key "o" and the quit key "p", the others as by default.
REBOUND = ["o", "p", "t", "v", "d", "f", "c", "r", "i", "m", "j", "k", "n", "u"]
REBOUND_FILE = [b for key in REBOUND for b in key.encode() + b"\r\n"] + [0x1A]

KEYS_LINE = "Object.fromEntries([...document.querySelectorAll('[data-key]')]" \
            ".map(place => [place.dataset.key, place.textContent]))"
BAR_SHOWN = "getComputedStyle(document.getElementById('bar')).display !== 'none'"
NOTICE = "(document.getElementById('notice') || {}).textContent || ''"


def check_keys_line(browser, boss, quit, what):
    shown = browser.wait_for("(() => { const line = %s; return line.boss === %r && "
                             "line.quit === %r && line.redRotate === 'r' && line }) ()"
                             % (KEYS_LINE, boss, quit), 20, "the keys line %s" % what)
    if shown.get("purpleDrop") != "n":
        fail("the keys line %s shows %r" % (what, shown))


def check_boss_disguise(browser):
    type_keys(browser, ["o"])
    wait_for_text(browser, "Mr. Harold P. Whitcombe")
    browser.wait_for("document.title === 'Letter to Mr. Harold P. Whitcombe' && !(%s)"
                     % BAR_SHOWN, 20, "the letter's title and the bar hidden")
    type_keys(browser, ["\r"])
    wait_for_text(browser, "sp=", row=22)
    browser.wait_for("document.title === 'Tamborel' && %s" % BAR_SHOWN, 20,
                     "the game's title and the bar back")


def check_end_and_again(browser):
    type_keys(browser, ["p"])
    wait_for_text(browser, "Enter your name:?", row=1)
    type_keys(browser, list("Page") + ["\r"])
    wait_for_text(browser, "Play again?  <Y/n>")
    type_keys(browser, ["n"])
    browser.wait_for("%s.includes('The game has ended.') && "
                     "!!document.getElementById('play-again')" % NOTICE, 20,
                     "the notice that the game has ended")
    browser.evaluate("Module.beforeAgain = true")
    browser.evaluate("document.getElementById('play-again').click()")
    browser.wait_for("!window.Module || !Module.beforeAgain", 30, "the page loaded anew")
    browser.wait_for(STARTED, 30, "the first picture after playing again")
    wait_for_text(browser, "TAMBOREL", row=12)
    if browser.evaluate(NOTICE):
        fail("the notice stays after playing again")


def main():
    web_dir = sys.argv[1]
    with served_page(web_dir) as (url, browser):
        open_at_menu(browser, url)
        check_keys_line(browser, "b", "q", "by default")

        load_keyboard(browser, REBOUND_FILE)
        check_keys_line(browser, "o", "p", "once the keys are loaded")
        leave_keyboard_page(browser)

        play_from_menu(browser)
        check_boss_disguise(browser)
        check_end_and_again(browser)

        # From disk the page with the wasm beside it cannot load it in Chromium.
        browser.open("file://" + os.path.realpath(os.path.join(web_dir, "index.html")))
        browser.wait_for("%s.includes('offline/index.html')" % NOTICE, 30,
                         "the notice of a page opened from disk")

        browser.before_every_page("delete window.WebAssembly;")
        browser.open(url)
        browser.wait_for("%s.includes('runs no WebAssembly')" % NOTICE, 30,
                         "the notice of a browser without WebAssembly")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
