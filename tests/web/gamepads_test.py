#!/usr/bin/python3
"""Gamepads in the page, in headless Chromium: headless Chromium has no pads, so the page gets
scripted ones in place of navigator.getGamepads(). One pad's Start answers the title and every
"press Enter", its buttons answer the whole key test; in a game with re-bound keys a pad moves
the piece its button stands for, by the binding as it is now; a second pad connected mid-game
takes purple, a third is ignored until one is removed, and one left alone steers both colours
again, its Back the boss key; the game ends at "Play again?".

  gamepads_test.py <build-web/web>
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import served_page  # noqa: E402
from page_test import (STARTED, fail, load_keyboard, logical_screen, screen_rows,  # noqa: E402
                       type_keys, wait_for_text)

# Pads as the Gamepad API gives them: a fresh snapshot at every look, an empty slot where one was
# removed. A tap holds a button down until the page has looked twice, so that it is seen once
# pressed and once let go, well within the half second after which a held move repeats.
FAKE_PADS = """(() => {
  const pads = [];
  const taps = [];
  let looks = 0;
  const snapshot = pad => pad && {
    id: pad.id, index: pad.index, mapping: pad.mapping, connected: true,
    timestamp: performance.now(), axes: pad.axes.slice(),
    buttons: pad.buttons.map(down => ({pressed: down, touched: down, value: down ? 1 : 0})),
  };
  Navigator.prototype.getGamepads = function () {
    looks += 1;
    const list = Array.from({length: Math.max(4, pads.length)}, (_, i) => snapshot(pads[i] || null));
    for (let i = taps.length - 1; i >= 0; --i) {
      if (looks < taps[i].until) continue;
      taps[i].release();
      taps.splice(i, 1);
    }
    return list;
  };
  window.testPads = {
    connect(index, mapping) {
      pads[index] = {id: 'scripted pad ' + index, index, mapping,
                     axes: [0, 0, 0, 0], buttons: new Array(17).fill(false)};
    },
    remove(index) { pads[index] = null; },
    tap(index, button) {
      const pad = pads[index];
      pad.buttons[button] = true;
      taps.push({until: looks + 2, release() { pad.buttons[button] = false; }});
    },
    push(index, y) {
      const pad = pads[index];
      pad.axes[1] = y;
      taps.push({until: looks + 2, release() { pad.axes[1] = 0; }});
    },
    waiting() { return taps.length; },
    looks() { return looks; },
  };
})();"""

# The standard layout's button numbers.
SOUTH, EAST, WEST, NORTH, LEFT_SHOULDER, RIGHT_SHOULDER = 0, 1, 2, 3, 4, 5
BACK, START, UP, DOWN, LEFT, RIGHT = 8, 9, 12, 13, 14, 15

# The key test's prompts, and how one pad, held as the keyboard is, answers each.
KEY_TEST_ANSWERS = {
    "rotate the red piece": LEFT,
    "rotate the purple piece": EAST,
    "move the purple piece up": NORTH,
    "move the red piece up": UP,
    "walk the red piece": RIGHT,
    "walk the purple piece": WEST,
    "drop the red piece": LEFT_SHOULDER,
    "drop the purple piece": RIGHT_SHOULDER,
    "move the red piece down": DOWN,
    "move the purple piece down": SOUTH,
}

# Keys with red's and purple's "up" swapped: a pad that typed the default keys would move the
# other piece.
SWAPPED_UP = b"".join(k + b"\r\n" for k in (
    b"b", b"q", b"i", b"v", b"d", b"f", b"c", b"r", b"t", b"m", b"j", b"k", b"n", b"u")) + b"\x1a"

RED, PURPLE = (170, 0, 0), (170, 0, 170)  # the pieces' frames
FIELD_TOP, FIELD_BOTTOM = 40, 176  # the rows of pixels pieces walk in, below the preview


def settle(browser):
    """Waits until every tap has been seen pressed and let go."""
    browser.wait_for("testPads.waiting() === 0", 10, "the page to look at the pads")


def tap(browser, pad, button):
    browser.evaluate("testPads.tap(%d, %d)" % (pad, button))
    settle(browser)


def start_for(browser, pad, answer):
    """Presses Start once the page has said it answers to `answer` first: the page's words come
    before its answers, so a press as soon as they show could still give the last page's."""
    browser.wait_for("(document.body.dataset.answers || '').split('|')[0] === %r" % answer, 20,
                     "the page's answer %r" % answer)
    tap(browser, pad, START)


def push(browser, pad, y):
    browser.evaluate("testPads.push(%d, %g)" % (pad, y))
    settle(browser)


def tops(browser):
    """The top pixel row of the red piece and of the purple piece, as two pictures in a row show
    them: a picture may come while a piece is being drawn."""
    last = None
    for _ in range(50):
        width, height, rows = logical_screen(browser)
        found = {}
        for y in range(FIELD_TOP, min(FIELD_BOTTOM, height)):
            for x in range(width):
                colour = tuple(rows[y][3 * x:3 * x + 3])
                if colour in (RED, PURPLE) and colour not in found:
                    found[colour] = y
        now = (found.get(RED), found.get(PURPLE))
        if now == last and None not in now:
            return now
        last = now
    fail("the playfield does not show two pieces standing still: %s" % (last,))


def check_moves(browser, pad, button, want, what):
    """The pad's button moves the pieces by `want` (red's and purple's rows of pixels). Tried
    up to four times: a piece that lands or crosses the field in the meantime is followed by a
    new one, which a slow machine sees more often."""
    for attempt in range(1, 5):
        before = tops(browser)
        start = browser.evaluate("testPads.looks()")
        tap(browser, pad, button)
        deadline = time.monotonic() + 5
        while True:
            after = tops(browser)
            moved = (after[0] - before[0], after[1] - before[1])
            # Nothing moving is only sure once the page has looked a few more times.
            if moved == want and (want != (0, 0) or
                                  browser.evaluate("testPads.looks()") > start + 10):
                return
            if (moved != (0, 0) and moved != want) or time.monotonic() > deadline:
                break
            time.sleep(0.02)
        if attempt == 4:
            fail("%s: the pieces moved by %s, not %s" % (what, moved, want))


def answer_key_test(browser):
    """Eleven questions, each answered by the pad; a wrong answer fails at once."""
    stick_next = True  # red's moves are answered by the stick and the d-pad in turn
    for _ in range(11):
        rows = screen_rows(browser)
        prompt = rows[9].strip()
        if prompt not in KEY_TEST_ANSWERS:
            fail("the key test asks %r:\n%s" % (prompt, "\n".join(rows)))
        if prompt in ("move the red piece up", "move the red piece down") and stick_next:
            push(browser, 0, -1 if prompt.endswith("up") else 1)
        else:
            tap(browser, 0, KEY_TEST_ANSWERS[prompt])
        if prompt.startswith("move the red piece"):
            stick_next = not stick_next
        deadline = time.monotonic() + 10
        while True:
            rows = screen_rows(browser)
            if "Wrong" in rows[19]:
                fail("the pad's answer to %r was wrong" % prompt)
            if rows[9].strip() != prompt or "3 to play" in rows[8]:
                break
            if time.monotonic() > deadline:
                fail("the pad's answer to %r was not taken" % prompt)
            time.sleep(0.02)


def main():
    web_dir = sys.argv[1]
    with served_page(web_dir) as (url, browser):
        browser.before_every_page(FAKE_PADS)
        browser.before_every_page("testPads.connect(0, 'standard'); testPads.connect(1, '');")
        browser.open(url)
        browser.wait_for(STARTED, 30, "the first picture")

        wait_for_text(browser, "TAMBOREL", row=12)
        # Start gives the title's one answer; on the menu it would give the answer pointed at,
        # so it is pressed again only while the title still shows.
        for _ in range(3):
            tap(browser, 0, START)
            try:
                wait_for_text(browser, "3 to play", seconds=5, row=9)
                break
            except AssertionError:
                pass
        wait_for_text(browser, "3 to play", row=9)

        type_keys(browser, ["1"])
        wait_for_text(browser, "Press Enter to proceed to the test.")
        start_for(browser, 0, "Key test")
        wait_for_text(browser, "drop/down", row=4)
        answer_key_test(browser)
        wait_for_text(browser, "3 to play", row=9)

        load_keyboard(browser, SWAPPED_UP)
        start_for(browser, 0, "Continue")
        wait_for_text(browser, "CUSTOM INPUT AREA", row=4)
        type_keys(browser, ["x"])
        wait_for_text(browser, "3 to play", row=9)

        type_keys(browser, ["3"])
        wait_for_text(browser, "Pieces that will confront you:", row=1)
        start_for(browser, 0, "Go")
        wait_for_text(browser, "n reduces speed      m increases speed", row=11)
        start_for(browser, 0, "Play")
        wait_for_text(browser, "sp= ", row=22)

        check_moves(browser, 0, NORTH, (0, -8), "one pad's north button, purple up re-bound")
        browser.evaluate("testPads.connect(2, 'standard')")
        check_moves(browser, 2, UP, (0, -8), "the second pad's d-pad up")
        check_moves(browser, 0, UP, (-8, 0), "the first pad's d-pad up, red up re-bound")
        check_moves(browser, 0, NORTH, (0, 0), "the north button of the first of two")
        browser.evaluate("testPads.connect(3, 'standard')")
        check_moves(browser, 3, UP, (0, 0), "a third pad")
        browser.evaluate("testPads.remove(0)")
        check_moves(browser, 3, UP, (-8, 0), "the third pad, once the first is removed")
        check_moves(browser, 2, DOWN, (0, 8), "the second pad, keeping purple")
        browser.evaluate("testPads.remove(3)")
        check_moves(browser, 2, NORTH, (0, -8), "the pad left alone")

        tap(browser, 2, BACK)
        wait_for_text(browser, "Mr. Harold P. Whitcombe")
        start_for(browser, 2, "Back to work")
        wait_for_text(browser, "sp=", row=22)
        type_keys(browser, ["q"])
        wait_for_text(browser, "Enter your name:?", row=1)
        type_keys(browser, list("Pad") + ["\r"])
        wait_for_text(browser, "Play again?  <Y/n>")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
