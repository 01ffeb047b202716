#!/usr/bin/python3
"""Takes docs/web.png again: the page in headless Chromium, a game just begun.

  /usr/bin/python3 docs/web_screenshot.py build-web/web
"""
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web", "lib"))
from devtools import Browser, serve  # noqa: E402
from page_test import STARTED, reach_menu, type_keys, wait_for_text  # noqa: E402

with tempfile.TemporaryDirectory() as profile, serve(sys.argv[1]) as url, \
        Browser(profile, 960, 780) as browser:
    browser.open(url)
    browser.wait_for(STARTED, 30, "the first picture")
    reach_menu(browser)
    type_keys(browser, ["3"])
    wait_for_text(browser, "Pieces that will confront you:", row=1)
    type_keys(browser, ["m", "m", "m", "\r"])
    wait_for_text(browser, "n reduces speed      m increases speed", row=11)
    type_keys(browser, ["\r"])
    wait_for_text(browser, "sp= 100", row=22)
    time.sleep(4)  # a few steps of play, for the picture
    browser.screenshot(os.path.join(HERE, "web.png"))
