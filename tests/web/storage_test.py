#!/usr/bin/python3
"""The page's storage in headless Chromium. Two pages of one profile: each keeps the score line of
the other, saving in turn and at once, and neither deletes the keys the other saved. Storage that
refuses a write: "The scores could not be saved." on the table and the keys not saved; storage
cleared mid-game loses no line. A file larger than the game reads is refused before it is read;
one of the largest size the game reads is taken in.

  storage_test.py <build-web/web>
"""
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import Browser, serve  # noqa: E402
from page_test import (STARTED, fail, file_bytes, leave_keyboard_page,  # noqa: E402
                       play_from_difficulty, play_from_menu, quit_to_name, reach_menu,
                       save_keyboard, stored_bytes, type_keys, wait_for_text)

MOST_FILE_BYTES = 16 << 20  # as the game reads

# Storage that refuses writes while window.storageRefuses is true, as a full disk's quota does.
REFUSING_STORAGE = """(() => {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function () {
    if (window.storageRefuses)
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return put.apply(this, arguments);
  };
})();"""


# Storage slow to answer while window.slowStorage is true: a connection is handed over a while
# after it opened, so that two saves begun together overlap unless one waits for the other.
SLOW_STORAGE = """(() => {
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function () {
    const request = open.apply(this, arguments);
    if (window.slowStorage) {
      let handler = null;
      Object.defineProperty(request, 'onsuccess', {get() { return handler; },
                                                   set(given) { handler = given; }});
      request.addEventListener('success', event => setTimeout(() => {
        if (handler) handler.call(request, event);
      }, 300));
    }
    return request;
  };
})();"""


def to_name_prompt(tab):
    """From the menu through a game quit at once to the name prompt."""
    play_from_menu(tab)
    quit_to_name(tab)


def table_names(rows):
    return {m.group(1) for m in (re.search(r"^ +\d+ (\S+)$", r.rstrip()) for r in rows[3:14]) if m}


def stored_names(tab):
    scores = stored_bytes(tab, "score.txt") or b""
    return {line[5:].decode() for line in scores.split(b"\r\n") if len(line) > 5}


def save_keys(tab):
    save_keyboard(tab)
    leave_keyboard_page(tab)


def open_game(tab, url, what):
    tab.open(url)
    tab.wait_for(STARTED, 30, "the first picture of " + what)
    reach_menu(tab)


def check_two_tabs(browser, url):
    first = browser
    second = browser.new_tab()
    for tab in (first, second):
        tab.before_every_page(SLOW_STORAGE)
    open_game(first, url, "the first tab")
    open_game(second, url, "the second tab")

    # In turn: the second tab, opened before the first saved anything, saves after it.
    save_keys(first)
    keys = stored_bytes(first, "TAMBOREL.CFG")
    if not keys:
        fail("the keys saved in the first tab did not reach storage")
    to_name_prompt(first)
    type_keys(first, list("Aaa") + ["\r"])
    wait_for_text(first, "Play again?  <Y/n>")
    to_name_prompt(second)
    type_keys(second, list("Bbb") + ["\r"])
    rows = wait_for_text(second, "Play again?  <Y/n>")
    if table_names(rows) != {"Aaa", "Bbb"}:
        fail("the second tab's table shows %s, not Aaa and Bbb:\n%s"
             % (sorted(table_names(rows)), "\n".join(rows)))
    if stored_names(first) != {"Aaa", "Bbb"}:
        fail("saved in turn, storage keeps %s, not Aaa and Bbb" % sorted(stored_names(first)))
    if stored_bytes(first, "TAMBOREL.CFG") != keys:
        fail("the second tab's save changed or deleted the keys the first saved: %r"
             % stored_bytes(first, "TAMBOREL.CFG"))
    if file_bytes(second, "TAMBOREL.CFG") != keys:
        fail("the second tab does not have the keys the first saved")

    # At once: both names entered with no wait between them.
    for tab, what in ((first, "the first tab"), (second, "the second tab")):
        tab.reload()
        tab.wait_for(STARTED, 30, "the first picture of %s after the reload" % what)
        reach_menu(tab)
        to_name_prompt(tab)
    type_keys(first, list("Ccc"))
    type_keys(second, list("Ddd"))
    for tab in (first, second):
        tab.evaluate("window.slowStorage = true")
    type_keys(first, ["\r"])
    type_keys(second, ["\r"])
    for tab, name in ((first, "Ccc"), (second, "Ddd")):
        rows = wait_for_text(tab, "Play again?  <Y/n>")
        if name not in table_names(rows) or any("could not be saved" in r for r in rows):
            fail("the table of %s:\n%s" % (name, "\n".join(rows)))
    if stored_names(first) != {"Aaa", "Bbb", "Ccc", "Ddd"}:
        fail("saved at once, storage keeps %s, not Aaa to Ddd" % sorted(stored_names(first)))
    if stored_bytes(first, "TAMBOREL.CFG") != keys:
        fail("saving at once changed or deleted the keys")


def check_storage_failing(browser, url):
    browser.before_every_page(REFUSING_STORAGE)
    open_game(browser, url, "the page whose storage refuses")
    to_name_prompt(browser)
    browser.evaluate("window.storageRefuses = true")
    type_keys(browser, list("Full") + ["\r"])
    rows = wait_for_text(browser, "Play again?  <Y/n>")
    if "The scores could not be saved." not in rows[23]:
        fail("storage refused the score, and the table does not say so:\n" + "\n".join(rows))
    if "storage is full or closed" not in browser.evaluate(
            "document.getElementById('status').textContent"):
        fail("the status line does not say that the storage refused")
    if stored_names(browser):
        fail("refused, storage holds %s all the same" % sorted(stored_names(browser)))

    browser.reload()
    browser.wait_for(STARTED, 30, "the first picture after the reload")
    reach_menu(browser)
    browser.evaluate("window.storageRefuses = true")
    save_keyboard(browser, "COULD NOT SAVE KEYBOARD")
    leave_keyboard_page(browser)

    # Storage cleared between two games: the second save keeps the first game's line.
    browser.evaluate("window.storageRefuses = false")
    to_name_prompt(browser)
    type_keys(browser, list("One") + ["\r"])
    wait_for_text(browser, "Play again?  <Y/n>")
    if stored_names(browser) != {"One"}:
        fail("storage keeps %s, not One" % sorted(stored_names(browser)))
    browser.call("Storage.clearDataForOrigin", origin=url.rstrip("/"), storageTypes="indexeddb")
    browser.wait_for("""new Promise(resolve => {
        const open = indexedDB.open('/tamborel');
        open.onsuccess = () => {
          resolve(!open.result.objectStoreNames.contains('FILE_DATA'));
          open.result.close();
        };
        open.onerror = () => resolve(false);
      })""", 10, "storage to be cleared")
    type_keys(browser, ["y"])
    play_from_difficulty(browser)
    quit_to_name(browser)
    type_keys(browser, list("Two") + ["\r"])
    rows = wait_for_text(browser, "Play again?  <Y/n>")
    if table_names(rows) != {"One", "Two"} or any("could not be saved" in r for r in rows):
        fail("after storage was cleared the table shows:\n" + "\n".join(rows))
    if stored_names(browser) != {"One", "Two"}:
        fail("after storage was cleared, it keeps %s, not One and Two"
             % sorted(stored_names(browser)))


def pick(browser, path):
    root = browser.call("DOM.getDocument")["root"]["nodeId"]
    picker = browser.call("DOM.querySelector", nodeId=root, selector="#file-picker")["nodeId"]
    browser.call("DOM.setFileInputFiles", nodeId=picker, files=[path])


def check_size_limit(browser, url, work):
    open_game(browser, url, "the page taking in files")
    browser.evaluate("""(() => {
        window.bytesRead = 0;
        const read = Blob.prototype.arrayBuffer;
        Blob.prototype.arrayBuffer = function () {
          window.bytesRead += this.size;
          return read.apply(this, arguments);
        };
      })()""")
    too_large = os.path.join(work, "score.txt")
    with open(too_large, "wb") as out:
        out.write(b"99000Big\r\n")
        out.truncate(MOST_FILE_BYTES + 1)
    pick(browser, too_large)
    status = browser.wait_for("document.getElementById('status').textContent", 10, "a message")
    if "larger than the 16 MB the game reads" not in status:
        fail("a file larger than the game reads was met with %r" % status)
    if browser.evaluate("window.bytesRead") != 0:
        fail("the file too large was read all the same")
    if file_bytes(browser, "score.txt") is not None or stored_bytes(browser, "score.txt"):
        fail("the file too large took the place of score.txt")

    largest = os.path.join(work, "largest", "SCORE.TXT")
    os.makedirs(os.path.dirname(largest))
    with open(largest, "wb") as out:
        out.write(b"99000Big\r\n")
        out.truncate(MOST_FILE_BYTES)
    pick(browser, largest)
    browser.wait_for("document.getElementById('status').textContent === 'score.txt taken in.'",
                     30, "the largest file the game reads to be taken in")
    size = browser.evaluate("Module.FS.stat('/tamborel/score.txt').size")
    if size != MOST_FILE_BYTES:
        fail("score.txt in the page holds %s bytes, not %d" % (size, MOST_FILE_BYTES))


def main():
    web_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as work, serve(web_dir) as url:
        with Browser(os.path.join(work, "tabs")) as browser:
            check_two_tabs(browser, url)
        with Browser(os.path.join(work, "refusing")) as browser:
            check_storage_failing(browser, url)
        with Browser(os.path.join(work, "taking-in")) as browser:
            check_size_limit(browser, url, work)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
