#!/usr/bin/python3
"""The page on a phone, in headless Chromium with touch emulated, played by touches alone: the
title and the menus by their answers' buttons, a game with red's and purple's clusters pressed
at once, a name typed into the text field, the table and "Play again?"; then the same turned to
portrait. In both the picture is 4:3 and every control on screen and thumb-sized, and neither
dragging, pinching nor tapping twice scrolls or zooms the page.

  touch_test.py <build-web/web>
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import served_page  # noqa: E402
from gamepads_test import SWAPPED_UP, tops  # noqa: E402
from page_test import STARTED, fail, wait_for_text, write_keyboard_file  # noqa: E402

LANDSCAPE, PORTRAIT = (844, 390), (390, 844)
THUMB = 44  # CSS pixels


def emulate_phone(browser, width, height):
    browser.size = (width, height)
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=2, mobile=True,
                 screenOrientation={"type": "landscapePrimary" if width > height
                                    else "portraitPrimary", "angle": 90 if width > height else 0})
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def open_on_phone(browser, url):
    """The page opened on a phone held sideways, its touch controls laid out."""
    emulate_phone(browser, *LANDSCAPE)
    browser.open(url)
    browser.wait_for(STARTED, 30, "the first picture")
    browser.wait_for("document.body.classList.contains('touch')", 20, "the touch controls")
    check_layout(browser, *LANDSCAPE)


def end_by_touch(browser):
    """"End" at "Play again?", and the page says the game has ended."""
    tap_answer(browser, "End")
    browser.wait_for("((document.getElementById('notice') || {}).textContent || '')"
                     ".includes('The game has ended.')", 20, "the end of the game")


def centre(browser, selector):
    """The middle of the element in CSS pixels, once it is there."""
    return browser.wait_for("""(() => {
        const found = document.querySelector(%r);
        if (!found) return null;
        const box = found.getBoundingClientRect();
        return box.width > 0 && [box.left + box.width / 2, box.top + box.height / 2];
      })()""" % selector, 20, selector)


def touch(browser, kind, points):
    browser.call("Input.dispatchTouchEvent", type=kind,
                 touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])


def tap_at(browser, *points):
    touch(browser, "touchStart", points)
    touch(browser, "touchEnd", [])


def tap_answer(browser, label):
    """Taps the strip's button with this label."""
    point = browser.wait_for("""(() => {
        const button = [...document.querySelectorAll('#touch-strip button')]
            .find(b => b.textContent === %r);
        if (!button) return null;
        const box = button.getBoundingClientRect();
        return [box.left + box.width / 2, box.top + box.height / 2];
      })()""" % label, 20, "the answer %r" % label)
    tap_at(browser, point)


def reach_menu_by_touch(browser):
    """From the title to the menu by its "Begin" button."""
    wait_for_text(browser, "TAMBOREL", row=12)
    tap_answer(browser, "Begin")  # during the sweep, the first cuts it short
    if browser.wait_for("document.body.dataset.waiting === 'answers' && "
                        "document.querySelector('#touch-strip button').textContent", 20,
                        "the title's or the menu's answers") == "Begin":
        tap_answer(browser, "Begin")
    wait_for_text(browser, "3 to play", row=9)


def load_by_touch(browser, said):
    """In the custom input area, "Load": the page says `said`; "Continue" goes back."""
    tap_answer(browser, "Load")
    wait_for_text(browser, said, row=5)
    tap_answer(browser, "Continue")
    wait_for_text(browser, "CUSTOM INPUT AREA", row=4)


def play_by_answers(browser):
    """From the difficulty screen, "Go" and "Play": a game."""
    wait_for_text(browser, "Pieces that will confront you:", row=1)
    tap_answer(browser, "Go")
    wait_for_text(browser, "n reduces speed      m increases speed", row=11)
    tap_answer(browser, "Play")
    wait_for_text(browser, "sp=", row=22)


def name_by_touch(browser, name):
    """At the name prompt, the name (if any) put in the text field and the touch Enter tapped:
    the table's rows."""
    browser.wait_for("document.activeElement.id === 'touch-field'", 20, "the text field focused")
    if name:
        browser.call("Input.insertText", text=name)
        wait_for_text(browser, "Enter your name:? " + name, row=1)
    tap_at(browser, centre(browser, "#touch-enter"))
    return wait_for_text(browser, "Play again?  <Y/n>")


def check_thumb_sized(width, height, what, box):
    """A control's box (left, top, right, bottom) a thumb wide and high, on a screen this size."""
    left, top, right, bottom = box
    if right - left < THUMB or bottom - top < THUMB:
        fail("at %dx%d %s is %gx%g" % (width, height, what, right - left, bottom - top))
    if left < 0 or top < 0 or right > width or bottom > height:
        fail("at %dx%d %s is off the screen: %s" % (width, height, what, tuple(box)))


def check_layout(browser, width, height):
    """The picture 4:3 and not smaller than the room around the controls gives; every control
    inside the screen, at least thumb-sized, none over the picture."""
    got = browser.wait_for("""(() => {
        const box = e => { const r = e.getBoundingClientRect();
                           return [r.left, r.top, r.right, r.bottom]; };
        const stage = box(document.getElementById('stage'));
        if (window.innerWidth !== %d || stage[2] > %d) return null;  // laid out anew
        return { stage: stage,
                 controls: [...document.querySelectorAll('.touch-key, #touch-strip button')]
                     .map(b => [b.textContent, box(b)]) };
      })()""" % (width, width), 20, "the page laid out at %dx%d" % (width, height))
    left, top, right, bottom = got["stage"]
    if abs((right - left) * 3 - (bottom - top) * 4) > 4:
        fail("at %dx%d the picture's box is %s, not 4:3" % (width, height, got["stage"]))
    if (right - left) < (width * 0.45 if width > height else width * 0.95):
        fail("at %dx%d the picture is only %g wide" % (width, height, right - left))
    if len([c for c in got["controls"] if c[0]]) < 10:
        fail("at %dx%d the controls are %s" % (width, height, got["controls"]))
    for text, (l, t, r, b) in got["controls"]:
        check_thumb_sized(width, height, "%r" % text, (l, t, r, b))
        if l < right and r > left and t < bottom and b > top:
            fail("at %dx%d %r lies over the picture" % (width, height, text))


STILL = "[window.scrollX, window.scrollY, visualViewport.scale, visualViewport.offsetLeft, " \
        "visualViewport.offsetTop, document.getSelection().toString()]"


def check_still(browser, what):
    """Drags, a pinch and a double tap over the picture and the clusters move nothing."""
    stage = centre(browser, "#stage")
    red = centre(browser, "#touch-red")
    for start, end in ((stage, (stage[0] + 120, stage[1] + 150)), (red, (red[0] + 60, 10))):
        touch(browser, "touchStart", [start])
        for step in range(1, 6):
            touch(browser, "touchMove", [(start[0] + (end[0] - start[0]) * step / 5,
                                          start[1] + (end[1] - start[1]) * step / 5)])
        touch(browser, "touchEnd", [])
    pinch = [(stage[0] - 20, stage[1]), (stage[0] + 20, stage[1])]
    touch(browser, "touchStart", pinch)
    for step in range(1, 6):
        touch(browser, "touchMove", [(stage[0] - 20 - 25 * step, stage[1]),
                                     (stage[0] + 20 + 25 * step, stage[1])])
    touch(browser, "touchEnd", [])
    tap_at(browser, stage)
    tap_at(browser, stage)
    browser.evaluate("new Promise(done => setTimeout(done, 400))")  # a zoom would animate
    still = browser.evaluate(STILL)
    if still != [0, 0, 1, 0, 0, ""]:
        fail("%s: the page moved under touches: scroll, zoom, offset, selection %s"
             % (what, still))


def check_clusters(browser, what):
    """Red's up and purple's down pressed together move both pieces, by the bindings as they are
    now (red's and purple's up swapped: the default keys would move the other piece)."""
    red_up, purple_down = centre(browser, "#touch-redUp"), centre(browser, "#touch-purpleDown")
    # Up to four tries: a new piece entering between the two looks moves its top as well, and
    # comes more often on a slow machine.
    for attempt in (1, 2, 3, 4):
        before = tops(browser)
        touch(browser, "touchStart", [red_up, purple_down])
        touch(browser, "touchEnd", [])
        deadline = time.monotonic() + 5
        while True:
            after = tops(browser)
            moved = (after[0] - before[0], after[1] - before[1])
            if moved == (-8, 8):
                return
            if time.monotonic() > deadline or moved not in ((0, 0), (-8, 0), (0, 8)):
                break
            time.sleep(0.02)
        if attempt == 4:
            fail("%s: both clusters at once moved the pieces by %s" % (what, moved))


def play_by_touch(browser, name, what):
    wait_for_text(browser, "Pieces that will confront you:", row=1)
    tap_answer(browser, "Level +")
    play_by_answers(browser)
    check_clusters(browser, what)
    check_still(browser, what)
    tap_answer(browser, "quit")
    wait_for_text(browser, "Enter your name:?", row=1)
    browser.wait_for("document.activeElement.id === 'touch-field'", 20, "the text field focused")
    browser.call("Input.insertText", text=name[:-1] + "x")
    touch_backspace = "document.getElementById('touch-field').value = %r; " \
                      "document.getElementById('touch-field').dispatchEvent(new Event('input'))"
    browser.evaluate(touch_backspace % name[:-1])  # as a keyboard's rubbing out leaves it
    browser.call("Input.insertText", text=name[-1])
    wait_for_text(browser, "Enter your name:? " + name, row=1)
    tap_at(browser, centre(browser, "#touch-enter"))
    rows = wait_for_text(browser, "Play again?  <Y/n>")
    if not any(name in row for row in rows[2:]):
        fail("%s: the table does not show %r:\n%s" % (what, name, "\n".join(rows)))


def main():
    web_dir = sys.argv[1]
    with served_page(web_dir) as (url, browser):
        open_on_phone(browser, url)
        reach_menu_by_touch(browser)
        write_keyboard_file(browser, SWAPPED_UP)
        tap_answer(browser, "Keys")
        wait_for_text(browser, "CUSTOM INPUT AREA", row=4)
        load_by_touch(browser, "LOADED")
        tap_answer(browser, "Menu")
        wait_for_text(browser, "3 to play", row=9)
        tap_answer(browser, "Play")
        play_by_touch(browser, "Tap", "landscape")

        emulate_phone(browser, *PORTRAIT)
        check_layout(browser, *PORTRAIT)
        tap_answer(browser, "Play again")
        play_by_touch(browser, "Thumb", "portrait")
        end_by_touch(browser)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
