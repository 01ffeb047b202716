#!/usr/bin/python3
"""The page in headless Chromium: it opens on the title and reaches the menu; the keys are saved,
a game is started and quit, a name typed and the table shown; after a reload the scores and the
keys are still there byte for byte; score.txt downloads as it is, and a file picked takes its
place; F12 saves tamborel-0001.png; space and the arrows do not
scroll the page, Tab does not move the focus; the picture keeps 4:3 at two window sizes. The page
made for opening from disk plays from file:// and keeps its files. Without storage, saving the
keys is refused calmly and the game goes on.

  page_test.py <build-web/web> <TAMBOREL.CFG of the desktop's defaults>
  (build-web/offline beside it holds the page for opening from disk)
"""
import base64
import os
import re
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, os.path.join(HERE, "..", "window", "lib"))
from devtools import Browser, serve  # noqa: E402
from screen_read import text_on_row  # noqa: E402

STARTED = "typeof Module !== 'undefined' && Module.tamborelPaints > 0"


def file_bytes(browser, name):
    """The bytes of a file of the game as the page keeps it, or None when there is none."""
    encoded = browser.evaluate(
        "(() => { try { return btoa(String.fromCharCode(...Module.FS.readFile('/tamborel/%s'))); }"
        " catch (missing) { return null; } })()" % name)
    return None if encoded is None else base64.b64decode(encoded)


def stored_bytes(browser, name):
    """The bytes of a file as IndexedDB holds them, read past the page's own copy."""
    encoded = browser.evaluate("""new Promise((resolve, reject) => {
        const open = indexedDB.open('/tamborel');
        open.onerror = () => resolve(null);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) { resolve(null); return; }
          const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/tamborel/%s');
          get.onsuccess = () => resolve(get.result ?
              btoa(String.fromCharCode(...get.result.contents)) : null);
          get.onerror = () => resolve(null);
        };
      })""" % name)
    return None if encoded is None else base64.b64decode(encoded)


def logical_screen(browser):
    """The screen at its own resolution, as the picture button gives it: (width, height, rows)."""
    picture = browser.evaluate("""new Promise(resolve => {
        const save = Module.tamborelSavePicture;
        Module.tamborelSavePicture = image => {
          Module.tamborelSavePicture = save;
          let text = '';
          for (let i = 0; i < image.data.length; i += 4)
            text += String.fromCharCode(image.data[i], image.data[i + 1], image.data[i + 2]);
          resolve([image.width, image.height, btoa(text)]);
        };
        Module.tamborelRequests |= 2;
      })""")
    width, height, encoded = picture
    data = base64.b64decode(encoded)
    return width, height, [data[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def screen_rows(browser):
    width, height, rows = logical_screen(browser)
    cell = 8 if height == 200 else 16
    return [text_on_row(width, height, rows, row) for row in range(1, height // cell + 1)]


def wait_for_text(browser, text, seconds=30, row=None):
    deadline = time.monotonic() + seconds
    while True:
        rows = screen_rows(browser)
        if any(text in r for i, r in enumerate(rows) if row is None or i + 1 == row):
            return rows
        if time.monotonic() > deadline:
            raise AssertionError("waited %d s for %r; the screen shows:\n%s"
                                 % (seconds, text, "\n".join(rows)))
        time.sleep(0.05)


def type_keys(browser, keys):
    for key in keys:
        if key == "\r":
            browser.press("Enter", key_code=13, text="\r")
        else:
            browser.press(key, code="Key" + key.upper(), key_code=ord(key.upper()), text=key)


def reach_menu(browser):
    wait_for_text(browser, "TAMBOREL", row=12)  # written once the sweep is over
    type_keys(browser, ["\r"])
    wait_for_text(browser, "3 to play", row=9)


def open_at_menu(browser, url):
    browser.open(url)
    browser.wait_for(STARTED, 30, "the first picture")
    reach_menu(browser)


def play_from_menu(browser):
    """"3", then Enter on the difficulty and the speed screens: a game at level 0."""
    type_keys(browser, ["3"])
    play_from_difficulty(browser)


def play_from_difficulty(browser):
    wait_for_text(browser, "Pieces that will confront you:", row=1)
    type_keys(browser, ["\r"])
    wait_for_text(browser, "n reduces speed      m increases speed", row=11)
    type_keys(browser, ["\r"])
    wait_for_text(browser, "sp= ", row=22)


def quit_to_name(browser):
    type_keys(browser, ["q"])
    wait_for_text(browser, "Enter your name:?", row=1)


def save_keyboard(browser, said="CUSTOM KEYBOARD SAVED"):
    """From the menu into the custom input area, and "s": the page then says `said`."""
    type_keys(browser, ["2"])
    wait_for_text(browser, "CUSTOM INPUT AREA", row=4)
    type_keys(browser, ["s"])
    wait_for_text(browser, said, row=4)


def write_keyboard_file(browser, data):
    """TAMBOREL.CFG in the page's copy of the files, as bytes."""
    browser.evaluate("Module.FS.writeFile('/tamborel/TAMBOREL.CFG', new Uint8Array([%s]))"
                     % ",".join(str(b) for b in data))


def load_keyboard(browser, data):
    """From the menu, the key file written as `data` and loaded by the custom input area."""
    write_keyboard_file(browser, data)
    type_keys(browser, ["2"])
    wait_for_text(browser, "CUSTOM INPUT AREA", row=4)
    type_keys(browser, ["l"])
    wait_for_text(browser, "LOADED", row=5)


def leave_keyboard_page(browser):
    """From a page of the custom input area's, Enter and "x" back to the menu."""
    type_keys(browser, ["\r"])
    wait_for_text(browser, "CUSTOM INPUT AREA", row=4)
    type_keys(browser, ["x"])
    wait_for_text(browser, "3 to play", row=9)


def wait_until_stored(browser, name, content, what, seconds=10):
    """Until IndexedDB holds `content` for the file; else fails, saying `what`."""
    deadline = time.monotonic() + seconds
    while stored_bytes(browser, name) != content:
        if time.monotonic() > deadline:
            fail(what)
        time.sleep(0.05)


def check_no_scrolling(browser):
    """With a page made taller than the window, the game's keys do not scroll it."""
    browser.evaluate("""(() => {
        document.documentElement.style.overflow = 'auto';
        document.body.style.overflow = 'visible';
        document.body.style.height = 'auto';
        const tall = document.createElement('div');
        tall.style.height = '5000px';
        document.body.appendChild(tall);
        window.scrollTo(0, 50);
        const moved = window.scrollY;
        window.scrollTo(0, 0);
        return moved;
      })()""") or fail("the page cannot be scrolled at all, so the check would prove nothing")
    for key, code in ((" ", 32), ("ArrowDown", 40), ("ArrowUp", 38), ("ArrowRight", 39),
                      ("ArrowLeft", 37), ("PageDown", 34), ("End", 35)):
        browser.press(key, code="Space" if key == " " else key, key_code=code,
                      text=" " if key == " " else None)
        time.sleep(0.05)
        scrolled = browser.evaluate("window.scrollY")
        if scrolled != 0:
            fail("%r scrolled the page to %s" % (key, scrolled))
    browser.press("Tab", key_code=9)
    focused = browser.evaluate("document.activeElement.id")
    if focused != "screen":
        fail("Tab moved the focus to %r" % focused)


def lit_box(width, height, pixel):
    """The smallest box (left, top, right, bottom) holding every pixel that is not black."""
    xs, ys = [], []
    for y in range(height):
        for x in range(width):
            if pixel(x, y):
                xs.append(x)
                ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


def canvas_lit(browser):
    """The canvas's size and, row by row, which of its pixels are not black."""
    return browser.evaluate("""(() => {
        const canvas = document.getElementById('screen');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let lit = '';
        for (let i = 0; i < data.length; i += 4)
          lit += (data[i] | data[i + 1] | data[i + 2]) > 24 ? '1' : '0';
        return [canvas.width, canvas.height, lit];
      })()""")


def screen_lit_box(browser):
    sw, sh, rows = logical_screen(browser)
    return sw, sh, lit_box(sw, sh, lambda x, y: max(rows[y][3 * x:3 * x + 3]) > 24)


def check_four_by_three(browser, width, height):
    """The lit part of the screen lands where a 4:3 picture centred in the canvas puts it."""
    start = browser.evaluate("Module.tamborelPaints")  # before: the picture may come at once
    browser.resize(width, height)
    browser.wait_for("document.getElementById('screen').width === %d" % width, 10, "the resize")
    browser.wait_for("Module.tamborelPaints > %d" % start, 10, "a picture after the resize")
    # The window's size settles in steps under load: measure again, on each new picture or each
    # second, until the measure is the one asked for or the time is up.
    deadline = time.monotonic() + 10
    while True:
        got, want = four_by_three_boxes(browser)
        if all(abs(g - w) <= 2.5 for g, w in zip(got, want)):
            return
        if time.monotonic() > deadline:
            fail("at %dx%d the picture's lit part is %s on the canvas, not %s as at 4:3"
                 % (width, height, got, tuple(round(w, 1) for w in want)))
        painted = browser.evaluate("Module.tamborelPaints")
        settle = time.monotonic() + 1
        while browser.evaluate("Module.tamborelPaints") == painted and time.monotonic() < settle:
            time.sleep(0.05)


def four_by_three_boxes(browser):
    """Where the lit part of the screen is on the canvas, and where a 4:3 picture puts it."""
    sw, sh, box = screen_lit_box(browser)
    cw, ch, lit = canvas_lit(browser)
    shown_w = min(cw, ch * 4 / 3)
    shown_h = shown_w * 3 / 4
    left, top = (cw - shown_w) / 2, (ch - shown_h) / 2
    got = lit_box(cw, ch, lambda x, y: lit[y * cw + x] == "1")
    want = (left + box[0] * shown_w / sw, top + box[1] * shown_h / sh,
            left + (box[2] + 1) * shown_w / sw - 1, top + (box[3] + 1) * shown_h / sh - 1)
    return got, want


def wait_for_file(path, seconds=20):
    """The bytes of a download, once the browser has renamed it into place whole."""
    deadline = time.monotonic() + seconds
    folder = os.path.dirname(path)
    while not os.path.exists(path) or any(n.endswith(".crdownload") for n in os.listdir(folder)):
        if time.monotonic() > deadline:
            fail("no %s was downloaded (downloads: %s)"
                 % (os.path.basename(path), os.listdir(folder)))
        time.sleep(0.05)
    with open(path, "rb") as downloaded:
        return downloaded.read()


def check_files_move(browser, work, downloads, scores):
    """score.txt downloads with its bytes; a file picked takes the place of the page's own."""
    browser.evaluate("document.getElementById('download-scores').click()")
    got = wait_for_file(os.path.join(downloads, "score.txt"))
    if got != scores:
        fail("the downloaded score.txt holds %r, not %r" % (got, scores))
    desktop = os.path.join(work, "Score.TXT")  # any case of the letters will do
    brought = b"99000Desk\r\n99950Top\r\n\x1a"
    with open(desktop, "wb") as out:
        out.write(brought)
    root = browser.call("DOM.getDocument")["root"]["nodeId"]
    picker = browser.call("DOM.querySelector", nodeId=root, selector="#file-picker")["nodeId"]
    browser.call("DOM.setFileInputFiles", nodeId=picker, files=[desktop])
    deadline = time.monotonic() + 10
    while file_bytes(browser, "score.txt") != brought or stored_bytes(browser, "score.txt") != brought:
        if time.monotonic() > deadline:
            fail("the picked file did not take the place of score.txt: %r"
                 % file_bytes(browser, "score.txt"))
        time.sleep(0.05)


def fail(message):
    raise AssertionError(message)


def main():
    web_dir, desktop_keys = sys.argv[1], sys.argv[2]
    with open(desktop_keys, "rb") as expected:
        default_keys = expected.read()
    with tempfile.TemporaryDirectory() as work:
        profile, downloads = os.path.join(work, "profile"), os.path.join(work, "downloads")
        os.makedirs(downloads)
        with serve(web_dir) as url, Browser(profile, downloads=downloads) as browser:
            browser.open(url)
            browser.wait_for(STARTED, 30, "the first picture")
            if browser.evaluate("document.title") != "Tamborel":
                fail("the page is not titled Tamborel")
            if browser.evaluate("document.activeElement.id") != "screen":
                fail("the canvas does not have the focus when the page opens")
            reach_menu(browser)
            save_keyboard(browser)
            leave_keyboard_page(browser)
            play_from_menu(browser)
            quit_to_name(browser)
            type_keys(browser, list("Web") + ["\r"])
            table = wait_for_text(browser, "Play again?  <Y/n>")
            if not any(re.search(r"\d+ Web$", r.rstrip()) for r in table):
                fail("the table does not show the score of Web:\n" + "\n".join(table))

            scores = file_bytes(browser, "score.txt")
            if not scores or not re.fullmatch(rb"\d{5}Web\r\n\x1a", scores):
                fail("score.txt holds %r, not one line as the desktop writes it" % scores)
            keys = file_bytes(browser, "TAMBOREL.CFG")
            if keys != default_keys:
                fail("TAMBOREL.CFG holds %r, the desktop writes %r" % (keys, default_keys))
            browser.wait_for("true", 1)
            wait_until_stored(browser, "score.txt", scores, "score.txt did not reach IndexedDB")

            browser.press("F12", key_code=123)
            header = wait_for_file(os.path.join(downloads, "tamborel-0001.png"))[:24]
            if header[:8] != b"\x89PNG\r\n\x1a\n":
                fail("tamborel-0001.png is not a PNG")
            width, height = int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")
            if (width, height) not in ((320, 200), (640, 480)):
                fail("tamborel-0001.png is %dx%d, not the screen's own size" % (width, height))

            browser.reload()
            browser.wait_for(STARTED, 30, "the first picture after the reload")
            if file_bytes(browser, "score.txt") != scores:
                fail("after the reload score.txt holds %r, not %r"
                     % (file_bytes(browser, "score.txt"), scores))
            if file_bytes(browser, "TAMBOREL.CFG") != default_keys:
                fail("after the reload TAMBOREL.CFG holds %r" % file_bytes(browser, "TAMBOREL.CFG"))
            check_files_move(browser, work, downloads, scores)
            reach_menu(browser)
            type_keys(browser, ["3"])  # the difficulty screen: 320x200, and standing still
            wait_for_text(browser, "Pieces that will confront you:", row=1)
            check_four_by_three(browser, 1200, 600)
            check_four_by_three(browser, 500, 900)
            check_no_scrolling(browser)

        # The page for opening from disk, its wasm inside: it plays, and keeps its files.
        offline = os.path.join(os.path.dirname(os.path.abspath(web_dir)), "offline", "index.html")
        with Browser(os.path.join(work, "disk-profile")) as browser:
            browser.open("file://" + offline)
            browser.wait_for(STARTED, 30, "the first picture of the page opened from disk")
            reach_menu(browser)
            save_keyboard(browser)
            wait_until_stored(browser, "TAMBOREL.CFG", default_keys,
                              "the page opened from disk kept no TAMBOREL.CFG")

        # A browser that keeps no storage for the page, as in some private modes: the game says
        # it could not save, as of a directory it cannot write, and goes on.
        with serve(web_dir) as url, Browser(os.path.join(work, "no-storage")) as browser:
            browser.before_every_page(
                "Object.defineProperty(window, 'indexedDB', {get() { return undefined; }});")
            browser.open(url)
            browser.wait_for(STARTED, 30, "the first picture without storage")
            reach_menu(browser)
            save_keyboard(browser, "COULD NOT SAVE KEYBOARD")
            type_keys(browser, ["\r"])
            wait_for_text(browser, "CUSTOM INPUT AREA", row=4)
            if "private mode" not in browser.evaluate("document.getElementById('status').textContent"):
                fail("the page does not say that the browser keeps no files")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
