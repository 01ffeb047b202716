#!/usr/bin/python3
"""Playing with a friend from the page, through a relay on 127.0.0.1 that the test starts and
stops, in headless Chromium (two browsers, each with storage of its own):
  - page with page: the host's "play with a friend" shows a link, the guest opens it, both type
    keys into one game up to the top scores; both show the same table, the host's storage has
    the line and the guest's holds nothing;
  - the desktop window under Xvfb hosting through the relay (--host --relay) and the page
    joining: the same table on both, the line in the window's score.txt;
  - the guest's browser closed mid-game: the host page says the other player left and plays on
    to its own table, kept in its storage;
  - the window killed mid-game: the guest page waits 15 s for it to come back, says it did not
    and plays on, the rest of the game its own: its line goes into its own storage;
  - the page joining the window's own --host PORT, no relay between: a short game to the same
    table, the line in the window's score.txt; the window stopped (SIGSTOP) meanwhile: the page
    says it waits over the picture, and once the window goes on (SIGCONT) the notice goes and
    the game goes on together;
  - the same through a proxy that resets the link mid-game and refuses new connections for
    2 s: the page dials the window again, both say the other is back, and the game ends
    together, with the same table;
  - the same through the relay, the page's link to it cut for 2 s: both come back to the
    relay's room, say the other is back, and end with the same table;
  - the relay ended mid-game between the window and the page: both say the relay stopped, not
    that the other left, and play on alone, each to its own line in its own file;
  - "n" at "Play again?" in the window ends the page's game as well;
  - a room that is not open, a relay that is not there, and an address that cannot be read:
    said calmly, and the game plays.

  network_test.py <build-web/web> <tamborel-relay> <tamborel>
"""
import os
import random
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "window", "lib"))
sys.path.insert(0, os.path.join(HERE, "..", "network_peer"))
from delaying_proxy import DelayingProxy  # noqa: E402
from devtools import Browser, serve  # noqa: E402
from page_test import (STARTED, file_bytes, reach_menu, screen_rows, stored_bytes,  # noqa: E402
                       type_keys, wait_for_text)
from png_check import read_png  # noqa: E402
from screen_read import text_on_row  # noqa: E402

# Both colours' keys: turn, up, down, walk, slide. Those that come after the quit key, from the
# other side, or after a game that ended by itself, are typed into the name (16 letters at most).
MOVES = "rtvdcuimjn"
LEFT = "The game goes on here alone."  # after "The other player has left." or "The relay ..."
NOTICE = "(document.getElementById('notice') || {}).textContent || ''"
passed = []


def fail(message):
    raise SystemExit("FAIL: " + message)


def check(condition, what, detail=""):
    if not condition:
        fail(what + detail)
    passed.append(what)
    print("ok   " + what, flush=True)


def start_relay(program):
    relay = subprocess.Popen([program, "--port", "0"], stdout=subprocess.PIPE, text=True)
    found = re.search(r"listening on port (\d+)", relay.stdout.readline())
    if not found:
        relay.kill()
        fail("the relay did not start")
    return relay, int(found.group(1))


def status(browser):
    return browser.evaluate("document.getElementById('status').textContent")


def wait_for_status(browser, text, seconds=60):
    browser.wait_for("document.getElementById('status').textContent.includes(%r)" % text,
                     seconds, "the status line to say %r (it says %r)" % (text, status(browser)))


def load(browser, go, expression, what):
    """Runs `go`, which loads a page anew, and waits for the expression in the new page."""
    browser.evaluate("window.tamborelOldPage = true")
    go()
    return browser.wait_for("!window.tamborelOldPage && typeof Module !== 'undefined' && (%s)"
                            % expression, 30, what)


def open_page(browser, address, expression, what):
    return load(browser, lambda: browser.open(address), expression, what)


def host_on_page(browser, url, relay_port):
    """Opens the page, presses "play with a friend" and gives back the link it shows."""
    open_page(browser, url + "?relay=127.0.0.1:%d" % relay_port, STARTED, "the first picture")
    return load(browser,
                lambda: browser.evaluate("document.getElementById('play-with-friend').click()"),
                "Module.tamborelFriendLink", "the link to send")


def join_on_page(browser, address):
    open_page(browser, address, "Module.tamborelNetworkPlaying === 'guest'", "the guest to join")


def random_moves(rng, count):
    return [rng.choice(MOVES) for _ in range(count)]


def start_playing(typist, watcher):
    """The first key player types the way into a game; both see its playfield."""
    reach_menu(typist)
    type_keys(typist, ["3"])
    wait_for_text(typist, "Pieces that will confront you:", row=1)
    type_keys(typist, ["\r"])
    wait_for_text(typist, "Press Enter to play the game", row=12)
    type_keys(typist, ["\r"])
    for browser in (typist, watcher):
        wait_for_text(browser, "sp= ", row=22)


def play_on_alone(browser, rng, name):
    """A few moves, "q" and the name: the score.txt the page's storage then holds."""
    type_keys(browser, random_moves(rng, 4) + ["q"])
    wait_for_text(browser, "Enter your name:?", row=1)
    type_keys(browser, list(name) + ["\r"])
    wait_for_text(browser, "Play again?")
    return stored_bytes(browser, "score.txt") or b""


def kept_line(scores, name):
    """Whether the score file holds a line of this name (its score in any letters)."""
    return re.search(rb"^\d+[a-z]*" + name.encode() + rb"\r$", scores, re.M) is not None


def table_rows(rows):
    """The rows above the frame round "Play again?", whose colours cycle."""
    again = next(i for i, row in enumerate(rows) if "Play again?" in row)
    return rows[:again - 1]


def page_with_page(url, relay_port, work, rng):
    with Browser(os.path.join(work, "host")) as host, Browser(os.path.join(work, "guest")) as guest:
        link = host_on_page(host, url, relay_port)
        check("join=ws%3A%2F%2F127.0.0.1%3A" in link, "the page shows a link to its relay's room")
        join_on_page(guest, link)
        host.wait_for("Module.tamborelNetworkPlaying === 'host'", 30, "the host to meet the guest")
        start_playing(host, guest)
        for _ in range(2):  # few enough that, typed into a name, the name still fits
            type_keys(guest, random_moves(rng, 2))
            type_keys(host, random_moves(rng, 2))
        type_keys(host, ["q"])
        for browser in (host, guest):
            wait_for_text(browser, "Enter your name:?", row=1)
        type_keys(guest, list("Pal") + ["\r"])
        for browser in (host, guest):
            wait_for_text(browser, "Play again?")
        check(table_rows(screen_rows(host)) == table_rows(screen_rows(guest)),
              "page with page: both pages show the same table")
        kept = stored_bytes(host, "score.txt") or b""
        check(re.search(rb"^\d+[a-z]*Pal\r$", kept, re.M) is not None,
              "the host page's storage has the guest's name in score.txt",
              " (it holds %r)" % kept)
        check(stored_bytes(guest, "score.txt") is None and file_bytes(guest, "score.txt") is None,
              "the guest page's storage and files are untouched")
        type_keys(guest, ["n"])
        for browser in (host, guest):
            browser.wait_for(NOTICE + ".includes('The game has ended.')", 30,
                             "both games to end (it says %r)" % status(browser))
        check(True, 'page with page: "n" at "Play again?" on the guest ends both games')

        # The guest's browser closed mid-game: the host plays on alone, and keeps its scores.
        link = host_on_page(host, url, relay_port)
        with Browser(os.path.join(work, "guest2")) as leaving:
            join_on_page(leaving, link)
            start_playing(host, leaving)
            type_keys(leaving, random_moves(rng, 4))
        wait_for_status(host, LEFT)
        kept = play_on_alone(host, rng, "Solo")
        check(kept_line(kept, "Solo"),
              "with the guest gone the host page plays on alone and keeps its line",
              " (it holds %r)" % kept)

        # A room that is not open, and a relay that is not there.
        open_page(guest, url + "?join=" + urllib.parse.quote(
            "ws://127.0.0.1:%d/join/0000000000" % relay_port, safe=""), "Module.tamborelNetworkProblem",
            "the page to say the room is not open")
        wait_for_status(guest, "that room is not open")
        check("goes on here as a local game" in
              guest.evaluate("document.getElementById('meeting').textContent"),
              "a room that is not open is said, and the game goes on locally")
        guest.evaluate("document.getElementById('meeting-button').click()")
        reach_menu(guest)
        check(stored_bytes(guest, "score.txt") is None, "and the guest's storage stays empty")


class Xvfb:
    """An X server of its own for the window, on a display number it chooses."""

    def __enter__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                         "1024x768x24", "-nolisten", "tcp", "-noreset"],
                                        pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as display:
            number = display.readline().strip()
        if not number:
            fail("Xvfb did not start")
        self.environment = dict(os.environ, DISPLAY=":" + number)
        self.environment.pop("WAYLAND_DISPLAY", None)
        self.environment.pop("SDL_VIDEODRIVER", None)
        return self

    def __exit__(self, *failure):
        self.process.terminate()
        self.process.wait(30)


def via_relay(relay_port):
    return ["--host", "--relay", "127.0.0.1:%d" % relay_port]


PORTS = random.Random(os.getpid())


def free_port():
    """A port free on every address, below the range the kernel hands out to connections (from
    32768): no other test's connection takes it before the window listens on it."""
    while True:
        port = PORTS.randrange(20000, 32000)
        unused = socket.socket(socket.AF_INET6)
        unused.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
        try:
            unused.bind(("::", port))
            return port
        except OSError:
            continue
        finally:
            unused.close()


class Window:
    """tamborel in a directory of its own, hosting with `options`."""

    def __init__(self, x, program, directory, options):
        self.x, self.directory = x, directory
        os.makedirs(directory)
        self.errors = open(directory + ".err", "w")
        self.process = subprocess.Popen([os.path.abspath(program), *options],
                                        cwd=directory, env=x.environment,
                                        stdout=subprocess.DEVNULL, stderr=self.errors)
        self.shots = 0
        self.window = None

    def said(self):
        with open(self.errors.name) as said:
            return said.read()

    def address(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            found = re.search(r"Give them this address: (\S+)", self.said())
            if found:
                return found.group(1)
            time.sleep(0.05)
        fail("the window gave no address to join: %s" % self.said())

    def wait_to_say(self, text, seconds=60):
        deadline = time.monotonic() + seconds
        while text not in self.said():
            if time.monotonic() > deadline:
                fail("the window never said %r: %s" % (text, self.said()))
            time.sleep(0.1)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.x.environment, capture_output=True,
                              text=True, timeout=30)

    def wait_for_window(self):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                fail("tamborel ended (status %s): %s" % (self.process.returncode, self.said()))
            found = self.xdotool("search", "--onlyvisible", "--name", "^Tamborel$").stdout.split()
            if found:
                self.window = found[0]
                self.xdotool("windowfocus", "--sync", self.window)
                return
            time.sleep(0.1)
        fail("no window named Tamborel")

    def press(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)

    def screen_rows(self):
        """The rows of text of an F12 picture of the screen."""
        self.shots += 1
        path = os.path.join(self.directory, "tamborel-%04d.png" % self.shots)
        self.press("F12")
        deadline = time.monotonic() + 30
        while True:
            try:
                width, height, rows = read_png(path)
                break
            except Exception:  # not there yet, or not complete
                if time.monotonic() > deadline:
                    fail("no picture %s from the window" % path)
                time.sleep(0.1)
        return [text_on_row(width, height, rows, row) for row in range(1, height // 8 + 1)]

    def wait_for_text(self, text, seconds=60):
        deadline = time.monotonic() + seconds
        while True:
            rows = self.screen_rows()
            if any(text in row for row in rows):
                return rows
            if time.monotonic() > deadline:
                fail("the window never showed %r; it shows:\n%s" % (text, "\n".join(rows)))
            time.sleep(0.2)

    def kill(self):
        self.process.kill()
        self.process.wait(30)
        self.errors.close()


def play_with_window(page, url, window, address):
    """The page opened on a link to the window's game, and play begun on it."""
    join_on_page(page, url + "?join=" + urllib.parse.quote(address, safe=""))
    window.wait_for_window()
    start_playing(page, page)


def end_with_window(page, window, name, what):
    """After the page's "q": the window types the name; both show the same table, the line is in
    the window's score.txt and nothing in the page's storage; "n" ends the window."""
    wait_for_text(page, "Enter your name:?", row=1)
    window.press(*name, "Return")
    wait_for_text(page, "Play again?")
    shown = window.wait_for_text("Play again?")
    check(table_rows(shown) == table_rows(screen_rows(page)), what + ": both show the same table")
    with open(os.path.join(window.directory, "score.txt"), "rb") as scores:
        kept = scores.read()
    check(re.search(rb"^\d+[a-z]*" + name.encode() + rb"\r$", kept, re.M) is not None,
          "the window's score.txt has the line", " (it holds %r)" % kept)
    check(stored_bytes(page, "score.txt") is None, "the page's storage is untouched")
    window.press("n")
    window.process.wait(30)
    page.wait_for(NOTICE + ".includes('The game has ended.')", 30,
                  "the page's game to end with the window's (it says %r)" % status(page))
    check(True, what + ": \"n\" at \"Play again?\" in the window ends the page's game too")


def window_with_page(url, relay_port, work, program, rng, x):
    with Browser(os.path.join(work, "with-window")) as page:
        window = Window(x, program, os.path.join(work, "window"), via_relay(relay_port))
        play_with_window(page, url, window, window.address())
        window.wait_for_text("sp= ")
        window.press(*random_moves(rng, 4))
        type_keys(page, random_moves(rng, 4) + ["q"])
        end_with_window(page, window, "win", "window with page")

        # The window killed mid-game: the page says so and plays on, the rest of the game its own.
        window = Window(x, program, os.path.join(work, "window2"), via_relay(relay_port))
        play_with_window(page, url, window, window.address())
        window.kill()
        wait_for_status(page, LEFT)
        # The relay tells what it saw, the other's link broke: the page waits for it in vain.
        check("did not come back within 15 seconds" in status(page)
              and "its score is kept on this page" in status(page),
              "the window killed: the page waits for it in vain, and says the game is its own now",
              " (it says %r)" % status(page))
        kept = play_on_alone(page, rng, "Alone")
        check(kept_line(kept, "Alone") and b"win" not in kept,
              "with the window killed the page plays on, its own line alone in its storage",
              " (it holds %r)" % kept)


def waiting_notice(page):
    return page.evaluate("(document.getElementById('waiting') || {}).textContent || ''")


def page_joins_window_directly(url, work, program, rng, x):
    with Browser(os.path.join(work, "direct")) as page:
        port = free_port()
        window = Window(x, program, os.path.join(work, "window-direct"), ["--host", str(port)])
        code = window.address().rsplit("/", 1)[1]
        play_with_window(page, url, window, "ws://127.0.0.1:%d/%s" % (port, code))
        window.wait_for_text("sp= ")
        window.press(*random_moves(rng, 2))
        type_keys(page, random_moves(rng, 2))

        # The window stopped: the page says it waits, beside the picture, and still answers.
        window.process.send_signal(signal.SIGSTOP)
        page.wait_for("((document.getElementById('waiting') || {}).textContent || '')"
                      ".includes('Waiting for the other player...')", 30,
                      "the page to say it waits for the other player")
        check(page.evaluate("document.getElementById('waiting').closest('#stage') !== null"),
              "a stalled window: the page says it waits, over the picture")
        window.process.send_signal(signal.SIGCONT)
        page.wait_for("document.getElementById('waiting') === null", 30,
                      "the waiting notice to go (it says %r)" % waiting_notice(page))
        wait_for_status(page, "The other player is back.")
        check(True, "the window going on: the notice goes, and the game goes on together")

        type_keys(page, random_moves(rng, 2) + ["q"])
        end_with_window(page, window, "dir", "the page joined to the window's own port")


def relay_ends(url, relay_program, work, program, rng, x):
    relay, relay_port = start_relay(relay_program)
    try:
        with Browser(os.path.join(work, "relay-ends")) as page:
            window = Window(x, program, os.path.join(work, "window-relay-ends"),
                            via_relay(relay_port))
            play_with_window(page, url, window, window.address())
            window.wait_for_text("sp= ")
            relay.kill()
            relay.wait(30)
            wait_for_status(page, LEFT)
            window.wait_to_say(LEFT)
            check("not answered" not in status(page) + window.said()
                  and "The relay has stopped." in status(page)
                  and "The relay has stopped." in window.said()
                  and "has left" not in status(page) + window.said(),
                  "the relay ended mid-game: the page and the window both say so at once, and "
                  "not that the other left", " (%r; %r)" % (status(page), window.said()))

            kept = play_on_alone(page, rng, "Guest")
            check(kept_line(kept, "Guest"),
                  "the page plays on alone, its line in its own storage", " (it holds %r)" % kept)
            window.press(*random_moves(rng, 4), "q")
            window.wait_for_text("Enter your name:?")
            window.press("h", "o", "s", "t", "Return")
            window.wait_for_text("Play again?")
            with open(os.path.join(window.directory, "score.txt"), "rb") as scores:
                kept = scores.read()
            check(re.search(rb"^\d+[a-z]*host\r$", kept, re.M) is not None,
                  "the window plays on alone to its own line in score.txt", " (it holds %r)" % kept)
            window.press("n")
            window.process.wait(30)
    finally:
        relay.kill()
        relay.wait(30)


def no_relay(url, work):
    with Browser(os.path.join(work, "no-relay")) as page:
        port = free_port()
        open_page(page, url + "?relay=127.0.0.1:%d" % port, STARTED, "the first picture")
        load(page, lambda: page.evaluate("document.getElementById('play-with-friend').click()"),
             "Module.tamborelNetworkProblem", "the page to say the relay cannot be reached")
        wait_for_status(page, "cannot be reached")
        page.evaluate("document.getElementById('meeting-button').click()")
        reach_menu(page)
        check(True, "a relay that is not there is said, and the game goes on locally")

        # An address the browser's WebSocket would throw at.
        open_page(page, url + "?join=" + urllib.parse.quote("ws://127.0.0.1:99999", safe=""),
                  "Module.tamborelNetworkProblem", "the page to say the address is wrong")
        wait_for_status(page, "is not an address")
        page.evaluate("document.getElementById('meeting-button').click()")
        reach_menu(page)
        check(True, "an address that cannot be read is said, and the game goes on locally")


def page_through_a_drop(url, work, program, rng, x):
    with Browser(os.path.join(work, "dropped")) as page:
        port = free_port()
        window = Window(x, program, os.path.join(work, "window-dropped"), ["--host", str(port)])
        code = window.address().rsplit("/", 1)[1]
        proxy = DelayingProxy(port, 0, 0, 1)
        try:
            play_with_window(page, url, window, "ws://127.0.0.1:%d/%s" % (proxy.port, code))
            window.wait_for_text("sp= ")
            window.press(*random_moves(rng, 2))
            type_keys(page, random_moves(rng, 2))
            proxy.cut(2)
            wait_for_status(page, "The other player is back.")
            check("The link to the other player broke; waiting" in window.said()
                  and "The other player is back." in window.said()
                  and proxy.served == 2 and LEFT not in status(page) + window.said(),
                  "a drop: the page dials the window again and both go on together",
                  " (the window says %r, the page %r)" % (window.said(), status(page)))
            type_keys(page, random_moves(rng, 2) + ["q"])
            end_with_window(page, window, "drop", "the page and the window after a drop")
        finally:
            proxy.stop()


def page_through_a_relay_drop(url, relay_port, work, program, rng, x):
    """The window hosting through the relay, the page joining it through a proxy whose links
    are reset mid-game: both come back to the relay's room and end together."""
    with Browser(os.path.join(work, "relay-dropped")) as page:
        window = Window(x, program, os.path.join(work, "window-relay-dropped"),
                        via_relay(relay_port))
        code = window.address().rsplit("/", 1)[1]
        proxy = DelayingProxy(relay_port, 0, 0, 1)
        try:
            play_with_window(page, url, window, "ws://127.0.0.1:%d/join/%s" % (proxy.port, code))
            window.wait_for_text("sp= ")
            window.press(*random_moves(rng, 2))
            type_keys(page, random_moves(rng, 2))
            proxy.cut(2)
            wait_for_status(page, "The other player is back.")
            window.wait_to_say("The other player is back.")
            back_in_room(page, window, proxy, "the page joined")
            type_keys(page, random_moves(rng, 2) + ["q"])
            end_with_window(page, window, "relay", "the page and the window after a drop "
                            "through the relay")
        finally:
            proxy.stop()

    # The page hosting through the proxy, the window joining the relay's room.
    with Browser(os.path.join(work, "relay-dropped-host")) as page:
        proxy = DelayingProxy(relay_port, 0, 0, 2)
        try:
            link = host_on_page(page, url, proxy.port)
            joins = urllib.parse.parse_qs(urllib.parse.urlparse(link).query)["join"][0]
            room = joins.rsplit("/join/", 1)[1]
            window = Window(x, program, os.path.join(work, "window-relay-dropped-host"),
                            ["--join", "ws://127.0.0.1:%d/join/%s" % (relay_port, room)])
            page.wait_for("Module.tamborelNetworkPlaying === 'host'", 30,
                          "the host page to meet the window")
            window.wait_for_window()
            start_playing(page, page)
            window.wait_for_text("sp= ")
            window.press(*random_moves(rng, 2))
            type_keys(page, random_moves(rng, 2))
            proxy.cut(2)
            wait_for_status(page, "The other player is back.")
            back_in_room(page, window, proxy, "the page hosting")
            type_keys(page, random_moves(rng, 2) + ["q"])
            wait_for_text(page, "Enter your name:?", row=1)
            window.press("p", "a", "l", "Return")
            wait_for_text(page, "Play again?")
            shown = window.wait_for_text("Play again?")
            check(table_rows(shown) == table_rows(screen_rows(page)),
                  "the page hosting after a drop through the relay: both show the same table")
            check(kept_line(stored_bytes(page, "score.txt") or b"", "pal"),
                  "the host page's storage has the line")
            window.press("n")
            window.process.wait(30)
            page.wait_for(NOTICE + ".includes('The game has ended.')", 30,
                          "the page's game to end with the window's (it says %r)" % status(page))
        finally:
            proxy.stop()


def back_in_room(page, window, proxy, who):
    """After the page's link to the relay was cut for 2 s: both said they are back, the page
    dialled the relay again through the proxy, and neither went on alone."""
    window.wait_to_say("The other player is back.")
    check("The link to the other player broke; waiting" in window.said()
          and proxy.served >= 2 and proxy.refused >= 1
          and LEFT not in status(page) + window.said(),
          "a drop through the relay, %s: the page and the window come back to its room" % who,
          " (the window says %r, the page %r)" % (window.said(), status(page)))


def main():
    web_dir, relay_program, program = sys.argv[1:4]
    rng = random.Random(23)
    relay, relay_port = start_relay(relay_program)
    try:
        with tempfile.TemporaryDirectory() as work, serve(web_dir) as url:
            page_with_page(url, relay_port, work, rng)
            with Xvfb() as x:
                window_with_page(url, relay_port, work, program, rng, x)
                page_joins_window_directly(url, work, program, rng, x)
                page_through_a_drop(url, work, program, rng, x)
                page_through_a_relay_drop(url, relay_port, work, program, rng, x)
                relay_ends(url, relay_program, work, program, rng, x)
            no_relay(url, work)
    finally:
        relay.send_signal(signal.SIGTERM)
        relay.wait(30)
    print("%d passed, 0 failed" % len(passed))


if __name__ == "__main__":
    main()
