#!/usr/bin/python3
"""Replays in the page, in headless Chromium: the "save replay" button gives the run so far while
the game waits, and it plays back natively; a replay recorded natively, dropped on the picture,
plays to the same final table as on the desktop, leaves the browser's storage as it was and
ends with a notice; a file that is no replay, and a replay cut short, are refused with a line in
the status bar, nothing played and storage untouched.

  replay_test.py <build-web/web> <native scripted_run> <native replay_bench>
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import Browser, serve  # noqa: E402
from page_test import (STARTED, fail, file_bytes, reach_menu, screen_rows,  # noqa: E402
                       stored_bytes, wait_for_text)

STATUS = "document.getElementById('status').textContent"
NOTICE = "(document.getElementById('notice') || {}).textContent || ''"
MARKED = "window.Module && Module.notLoadedAgain === true"


def open_page(browser, url, what):
    browser.open(url)
    browser.wait_for(STARTED, 30, what)


def stored(browser):
    return [stored_bytes(browser, name) for name in ("score.txt", "TAMBOREL.CFG")]


def check_saving(browser, url, work, scripted_run):
    open_page(browser, url, "the page to record")
    reach_menu(browser)
    browser.evaluate("""(() => {
        const save = Module.tamborelSaveReplay;
        Module.tamborelSaveReplay = text => { window.savedReplay = text; save(text); };
      })()""")
    # The menu waits for a key: the button's request wakes the game.
    browser.evaluate("document.getElementById('save-replay').click()")
    text = browser.wait_for("window.savedReplay", 20, "the replay of the run so far")
    if not text.startswith("tamborel replay 1\ngame ") or text.count(" %0d\n") < 1 or \
            not re.search(r"\nend \d+\n$", text):
        fail("the page saved as its replay:\n" + text[:2000])
    status = browser.evaluate(STATUS)
    if not re.fullmatch(r"The replay of the run so far is saved as tamborel-\d{8}-\d{6}\.replay\.",
                        status):
        fail("after saving a replay the status line says %r" % status)
    saved = os.path.join(work, "saved.replay")
    with open(saved, "w") as out:
        out.write(text)
    played = subprocess.run([scripted_run, "--play", saved], capture_output=True, text=True)
    if played.returncode != 0 or not played.stdout.startswith("playback: "):
        fail("the page's replay does not play back natively: %s" % played.stdout)


def drop(browser, path):
    """Drops the file on the picture, as a player drags it from a file manager."""
    data = list(open(path, "rb").read())
    browser.evaluate("""(() => {
        const moved = new DataTransfer();
        moved.items.add(new File([new Uint8Array(%s)], %r));
        document.getElementById('stage').dispatchEvent(
            new DragEvent('drop', { dataTransfer: moved, bubbles: true, cancelable: true }));
      })()""" % (data, os.path.basename(path)))


def pick(browser, path):
    root = browser.call("DOM.getDocument")["root"]["nodeId"]
    picker = browser.call("DOM.querySelector", nodeId=root, selector="#replay-picker")["nodeId"]
    browser.call("DOM.setFileInputFiles", nodeId=picker, files=[path])


# The scripted run without its last key ("n" to "Play again?"), ending five seconds later: the
# playback stops on the final table.
def on_the_table(replay):
    lines = replay.rstrip("\n").split("\n")
    if not (lines[-2].split()[1:] == ["n"] and lines[-1].startswith("end ")):
        fail("the scripted run's replay does not end with the answer n:\n" + "\n".join(lines[-3:]))
    frames = sum(int(line.split()[0]) for line in lines[lines.index("keys") + 1:-1])
    return "\n".join(lines[:-2] + ["end %d" % (frames + 300)]) + "\n"


def check_playing(browser, url, work, scripted_run, replay_bench):
    subprocess.run([scripted_run, os.path.join(work, "native")], check=True,
                   stdout=subprocess.DEVNULL)
    replay = os.path.join(work, "native", "run on the table.replay")
    with open(os.path.join(work, "native", "scripted.replay")) as source:
        table = on_the_table(source.read())
    with open(replay, "w") as out:
        out.write(table)
    native = subprocess.run([replay_bench, replay], capture_output=True, text=True, check=True)
    rows = [line.split(": ", 1)[1] for line in native.stdout.split("\n") if line.startswith("row ")]
    if not any("Play again?" in row for row in rows):
        fail("the native playback did not end on the table:\n" + native.stdout)

    open_page(browser, url, "the page to play a replay in")
    before = stored(browser)
    browser.evaluate("Module.notLoadedAgain = true")
    drop(browser, replay)
    browser.wait_for("!(%s)" % MARKED, 30, "the page loaded anew to play the replay")
    browser.wait_for(STARTED, 30, "the replay's first picture")
    status = browser.wait_for(STATUS, 10, "the status line of the playback")
    if status != "Playing run on the table.replay: Space pauses, Escape ends it.":
        fail("while a replay plays the status line says %r" % status)
    # The first game's table asks "Play again?" too; the second has Bob's score.
    shown = wait_for_text(browser, "0 Bob", 60)
    if [row.rstrip() for row in shown] != [row.rstrip() for row in rows]:
        fail("the page's playback ends on\n%s\nthe native one on\n%s"
             % ("\n".join(shown), "\n".join(rows)))
    browser.wait_for("%s.includes('The replay has ended.')" % NOTICE, 30, "the end of the replay")
    if stored(browser) != before or file_bytes(browser, "score.txt") is not None:
        fail("playing a replay changed the files the page keeps")
    # Loaded anew, the page plays again as before.
    browser.evaluate("Module.notLoadedAgain = true")
    browser.evaluate("document.getElementById('play-again').click()")
    browser.wait_for("!(%s)" % MARKED, 30, "the page loaded anew after the replay")
    browser.wait_for(STARTED, 30, "the game after the replay")
    wait_for_text(browser, "TAMBOREL", row=12)
    if browser.evaluate(STATUS):
        fail("after the replay the status line still says %r" % browser.evaluate(STATUS))


def check_refusing(browser, url, work):
    open_page(browser, url, "the page to refuse bad replays")
    before = stored(browser)
    browser.evaluate("Module.notLoadedAgain = true")
    binary = os.path.join(work, "picture.png")
    with open(binary, "wb") as out:
        out.write(bytes(range(256)) * 4)
    pick(browser, binary)
    status = browser.wait_for(STATUS, 20, "the refusal of a file that is no replay")
    if status != "picture.png is not a replay of this game: nothing was played.":
        fail("a file that is no replay was met with %r" % status)
    if not browser.evaluate(MARKED):
        fail("a file that is no replay loaded the page anew")

    cut = os.path.join(work, "cut.replay")
    with open(os.path.join(work, "native", "scripted.replay")) as source:
        text = source.read()
    with open(cut, "w") as out:
        out.write(text[:text.index("\nkeys\n") + 6])
    pick(browser, cut)
    browser.wait_for("!(%s)" % MARKED, 30, "the page loaded anew with the replay cut short")
    browser.wait_for(STARTED, 30, "the game after the replay cut short")
    status = browser.wait_for(STATUS, 10, "the refusal of a replay cut short")
    if not status.startswith("cut.replay: The replay cannot be played: "):
        fail("a replay cut short was met with %r" % status)
    wait_for_text(browser, "TAMBOREL", row=12)  # the game as it starts, not a playback
    if stored(browser) != before:
        fail("refusing bad replays changed the files the page keeps")
    screen_rows(browser)  # the game still answers the page's requests


def main():
    web_dir, scripted_run, replay_bench = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as work, serve(web_dir) as url:
        with Browser(os.path.join(work, "saving"), downloads=os.path.join(work, "got")) as b:
            check_saving(b, url, work, scripted_run)
        with Browser(os.path.join(work, "playing")) as browser:
            check_playing(browser, url, work, scripted_run, replay_bench)
        with Browser(os.path.join(work, "refusing")) as browser:
            check_refusing(browser, url, work)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
