#!/usr/bin/python3
"""Takes docs/phone.png and docs/phone_upright.png again: the page on a phone held sideways and
upright, in headless Chromium with touch emulated, a game begun by taps.

  /usr/bin/python3 docs/phone_screenshot.py build-web/web
"""
import os
import re
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web", "lib"))
from devtools import Browser, serve  # noqa: E402
from page_test import STARTED, screen_rows, wait_for_text  # noqa: E402
from touch_test import LANDSCAPE, PORTRAIT, emulate_phone, tap_answer  # noqa: E402


def a_few_steps(browser, speed):
    """Waits until the status line's speed has climbed that far, for the picture."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        found = re.search(r"sp= *(\d+)", screen_rows(browser)[21])
        if found and int(found.group(1)) >= speed:
            return
    raise AssertionError("the speed never reached %d" % speed)


with tempfile.TemporaryDirectory() as profile, serve(sys.argv[1]) as url, \
        Browser(profile) as browser:
    emulate_phone(browser, *LANDSCAPE)
    browser.open(url)
    browser.wait_for(STARTED, 30, "the first picture")
    tap_answer(browser, "Begin")
    tap_answer(browser, "Play")
    tap_answer(browser, "Go")
    wait_for_text(browser, "n reduces speed      m increases speed", row=11)
    tap_answer(browser, "Play")
    wait_for_text(browser, "sp= 100", row=22)
    a_few_steps(browser, 140)
    browser.screenshot(os.path.join(HERE, "phone.png"))
    emulate_phone(browser, *PORTRAIT)
    browser.wait_for("!document.body.classList.contains('landscape')", 10, "the page upright")
    a_few_steps(browser, 170)
    browser.screenshot(os.path.join(HERE, "phone_upright.png"))
