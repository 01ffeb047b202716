#!/usr/bin/python3
"""Takes docs/phone.png again: the page on a phone held sideways, in headless Chromium with touch
emulated, a game begun by taps.

  /usr/bin/python3 docs/phone_screenshot.py build-web/web
"""
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web", "lib"))
from devtools import Browser, serve  # noqa: E402
from page_test import STARTED, wait_for_text  # noqa: E402
from touch_test import emulate_phone, tap_answer  # noqa: E402

with tempfile.TemporaryDirectory() as profile, serve(sys.argv[1]) as url, \
        Browser(profile) as browser:
    emulate_phone(browser, 844, 390)
    browser.open(url)
    browser.wait_for(STARTED, 30, "the first picture")
    wait_for_text(browser, "TAMBOREL", row=12)
    tap_answer(browser, "Begin")
    if browser.wait_for("document.querySelector('#touch-strip button').textContent", 20) == "Begin":
        tap_answer(browser, "Begin")
    tap_answer(browser, "Play")
    tap_answer(browser, "Go")
    wait_for_text(browser, "n reduces speed      m increases speed", row=11)
    tap_answer(browser, "Play")
    wait_for_text(browser, "sp= 100", row=22)
    time.sleep(4)  # a few steps of play, for the picture
    browser.screenshot(os.path.join(HERE, "phone.png"))
