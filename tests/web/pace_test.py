#!/usr/bin/python3
"""The page keeps real time however many keys come, in headless Chromium: a replay with a key
every four frames plays in its recorded time, and in a live game with the computer on both
colours the status line's speed climbs as fast as with nobody playing, as it does in the window.

  pace_test.py <build-web/web>
"""
import os
import re
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import Browser, serve  # noqa: E402
from page_test import STARTED, fail, reach_menu, screen_rows, type_keys, wait_for_text  # noqa: E402
from replay_test import MARKED, NOTICE, drop  # noqa: E402

FRAMES = 1800  # the replay's 30 s
EVERY = 4  # frames from one key to the next
SLACK = 0.05  # of the recorded time, for the page's start and end
SPEED_SECONDS = 10


def replay_with_keys():
    """Past the title, the menu and a new game's two screens, then red's and purple's up and
    down in turn, a key every four frames, to the end of the recording."""
    lines = ["tamborel replay 1", "game 1.0", "file score.txt missing",
             "file TAMBOREL.CFG missing", "clock 0 37025250", "keys",
             "60 %0d", "2 %0d", "8 3", "10 %0d", "10 %0d"]
    at, keys = 90, 0
    while at + EVERY < FRAMES:
        lines.append("%d %s" % (EVERY, "tvim"[keys % 4]))
        at += EVERY
        keys += 1
    return "\n".join(lines + ["end %d" % FRAMES]) + "\n", keys


def check_replay(browser, url, work):
    text, keys = replay_with_keys()
    path = os.path.join(work, "keys.replay")
    with open(path, "w") as out:
        out.write(text)
    browser.open(url)
    browser.wait_for(STARTED, 30, "the page")
    browser.evaluate("Module.notLoadedAgain = true")
    drop(browser, path)
    browser.wait_for("!(%s)" % MARKED, 30, "the page loaded anew to play the replay")
    browser.wait_for(STARTED, 30, "the replay's first picture")
    began = time.monotonic()
    browser.wait_for("%s.includes('The replay has ended.')" % NOTICE, 3 * FRAMES / 60,
                     "the end of the replay")
    took = time.monotonic() - began
    recorded = FRAMES / 60
    if abs(took - recorded) > SLACK * recorded:
        fail("a replay of %.1f s with %d keys played in %.1f s" % (recorded, keys, took))


def speed(browser):
    """The speed the status line shows, once it shows one."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        found = re.search(r"sp= *(\d+)", screen_rows(browser)[21])
        if found:
            return int(found.group(1))
    fail("the status line shows no speed")


def climb(browser, url, partners):
    """How far the speed climbs in a few seconds of a new game, with the colours given."""
    browser.open(url)
    browser.wait_for(STARTED, 30, "the page")
    reach_menu(browser)
    for colour in partners:
        browser.evaluate("document.getElementById('partner-%s').click()" % colour)
    type_keys(browser, ["3"])
    wait_for_text(browser, "Pieces that will confront you:", row=1)
    type_keys(browser, ["\r"])
    wait_for_text(browser, "n reduces speed      m increases speed", row=11)
    type_keys(browser, ["\r"])
    began, first = time.monotonic(), speed(browser)
    while time.monotonic() - began < SPEED_SECONDS:
        time.sleep(0.2)
    return (speed(browser) - first) / (time.monotonic() - began)


def main():
    web_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as work, serve(web_dir) as url:
        with Browser(os.path.join(work, "replay")) as browser:
            check_replay(browser, url, work)
        with Browser(os.path.join(work, "alone")) as browser:
            alone = climb(browser, url, [])
        with Browser(os.path.join(work, "partners")) as browser:
            both = climb(browser, url, ["red", "purple"])
        if both < 0.9 * alone:
            fail("with the computer on both colours the speed climbs %.2f a second, with nobody "
                 "playing %.2f" % (both, alone))
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
