#!/usr/bin/python3
"""The page and the world table, in headless Chromium, with a real tamborel-scores on a free port
of 127.0.0.1 and its table in a temporary SQLite file: the server's HTML tables, a name holding
<script> shown as text; "watch" plays the run in the page to the table the desktop's playback
ends on; a game played in the page, sent by its button, ranked, and on /api/top with the
server's score; today's game from the server's clock reading; a replay URL or a server that
cannot be reached said so calmly; and without ?scores= nothing of it on the page.

  scores_test.py <build-web/web> <tamborel-scores> <native scripted_run> <native replay_bench>
"""
import json
import os
import re
import select
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import Browser, serve  # noqa: E402
from page_test import STARTED, fail, reach_menu, screen_rows, type_keys, wait_for_text  # noqa: E402
from replay_test import on_the_table  # noqa: E402

STATUS = "document.getElementById('status').textContent"
NAME = "<script>alert(1)"  # sixteen letters, the longest name the game takes
# Every alert, confirm or console message of any page is noted where the test can read it.
WATCHED = """(() => {
    window.sawScript = false;
    for (const name of ['alert', 'confirm', 'prompt'])
      window[name] = () => { window.sawScript = true; };
  })()"""


class ScoresServer:
    """tamborel-scores on a free port, until the block ends."""

    def __init__(self, program, database, origin, page):
        self.arguments = [program, "--port", "0", "--db", database, "--page-origin", origin,
                          "--game-page", page]

    def __enter__(self):
        self.process = subprocess.Popen(self.arguments, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        deadline = time.monotonic() + 60
        said = ""
        while "\n" not in said:
            left = deadline - time.monotonic()
            ready = select.select([self.process.stdout], [], [], max(left, 0))[0]
            if not ready or self.process.poll() is not None:
                self.process.kill()
                raise SystemExit("FAIL: tamborel-scores did not say where it listens: " + said)
            said += self.process.stdout.readline()
        found = re.search(r"listening on port (\d+)", said)
        if not found:
            raise SystemExit("FAIL: tamborel-scores said " + said)
        self.url = "http://127.0.0.1:%s" % found.group(1)
        return self

    def __exit__(self, *failure):
        self.process.terminate()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def ask(self, target, body=None):
        request = urllib.request.Request(self.url + target, data=body)
        try:
            with urllib.request.urlopen(request, timeout=120) as answer:
                return answer.status, answer.read().decode()
        except urllib.error.HTTPError as refused:
            return refused.code, refused.read().decode()

    def top(self, board):
        status, body = self.ask("/api/top?board=%s&limit=100" % board)
        if status != 200:
            fail("/api/top?board=%s answered %d: %s" % (board, status, body))
        return json.loads(body)


def named_run(work, scripted_run):
    """The scripted run with its second player named NAME, cut on its final table."""
    subprocess.run([scripted_run, os.path.join(work, "native")], check=True,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(work, "native", "scripted.replay")) as source:
        text = source.read()
    if "\n4 B o b %0d\n" not in text:
        fail("the scripted run no longer names Bob as it did:\n" + text)
    text = text.replace("\n4 B o b %0d\n", "\n4 %s %%0d\n" % " ".join(NAME))
    return on_the_table(text)


def native_rows(replay_bench, path):
    native = subprocess.run([replay_bench, path], capture_output=True, text=True, check=True)
    return [line.split(": ", 1)[1].rstrip() for line in native.stdout.split("\n")
            if line.startswith("row ")]


def wait_for_rows(browser, rows, seconds):
    deadline = time.monotonic() + seconds
    while True:
        shown = [row.rstrip() for row in screen_rows(browser)]
        if shown == rows:
            return
        if time.monotonic() > deadline:
            fail("the page's playback ends on\n%s\nthe desktop's on\n%s"
                 % ("\n".join(shown), "\n".join(rows)))
        time.sleep(0.1)


def check_tables_and_watch(browser, server, work, scripted_run, replay_bench):
    replay = named_run(work, scripted_run)
    status, body = server.ask("/api/runs", replay.encode())
    if status != 201:
        fail("the named run was answered %d: %s" % (status, body))
    lines = json.loads(body)["lines"]
    if [line["name"] for line in lines] != ["Ann", NAME]:
        fail("the named run was entered as %s" % body)
    path = os.path.join(work, "named.replay")
    with open(path, "w") as out:
        out.write(replay)
    rows = native_rows(replay_bench, path)

    browser.before_every_page(WATCHED)
    browser.open(server.url + "/")
    browser.wait_for("document.querySelectorAll('tbody tr').length >= 2", 30, "the tables")
    text = browser.evaluate("document.body.innerText")
    if NAME not in text or "Ann" not in text:
        fail("the table page does not show both names as text:\n" + text)
    if browser.evaluate("document.scripts.length") != 0 or browser.evaluate("window.sawScript"):
        fail("a name on the table page ran as a script")
    cell = browser.evaluate("[...document.querySelectorAll('td')].some(c => c.textContent === %s)"
                            % json.dumps(NAME))
    if not cell:
        fail("no cell of the table holds the name %r as its text" % NAME)

    link = browser.evaluate("(document.querySelector('a[aria-label^=\"watch\"]') || {}).href")
    if not link or not link.startswith(server.page + "?replay="):
        fail("the table's watch link is %r" % link)
    browser.evaluate("document.querySelector('a[aria-label^=\"watch\"]').click()")
    browser.wait_for("location.href.startsWith(%s) && %s" % (json.dumps(server.page), STARTED),
                     60, "the page opened by watch")
    browser.wait_for("%s.startsWith('Playing the replay at ')" % STATUS, 30, "the playback")
    wait_for_rows(browser, rows, 90)
    if browser.evaluate("new URLSearchParams(location.search).has('replay')"):
        fail("the page still names the replay it played, to play it again when loaded anew")


def play_a_game(browser, name):
    """From the title to the end of one game, quit at once: its score line is written."""
    reach_menu(browser)
    type_keys(browser, ["3"])
    wait_for_text(browser, "Pieces that will confront you:", row=1)
    type_keys(browser, ["\r"])
    wait_for_text(browser, "n reduces speed      m increases speed", row=11)
    type_keys(browser, ["\r"])
    wait_for_text(browser, "sp= ", row=22)
    type_keys(browser, ["q"])
    wait_for_text(browser, "Enter your name:?", row=1)
    if browser.evaluate("!document.getElementById('send-run').hidden"):
        fail("the page offers to send the run before its score line is written")
    type_keys(browser, list(name) + ["\r"])
    wait_for_text(browser, "Play again?  <Y/n>")


def send(browser, what):
    browser.evaluate("document.getElementById('send-run').focus()")
    browser.press("Enter", key_code=13, text="\r")  # the button as the keyboard reaches it
    return browser.wait_for("(t => /^(On|This run|The world|Could not)/.test(t) && t)(%s)"
                            % STATUS, 180, what)


def check_sending(browser, server):
    browser.open(server.page + "?scores=" + server.url[len("http://"):])
    browser.wait_for(STARTED, 30, "the page with a world table")
    browser.wait_for("!!document.getElementById('send-run')", 30, "the send button")
    if not browser.evaluate("document.getElementById('send-run').hidden"):
        fail("the page offers to send a run before any game")
    play_a_game(browser, "Page")
    browser.wait_for("!document.getElementById('send-run').hidden", 30, "the send button shown")
    said = send(browser, "the answer to the run so far")
    if not re.fullmatch(r"On the world table: Page \d+: rank \d+ on the all-time table\.", said):
        fail("sending the run so far says %r" % said)
    score = int(re.search(r"Page (\d+)", said).group(1))
    rank = int(re.search(r"rank (\d+)", said).group(1))
    listed = [(e["rank"], e["score"]) for e in server.top("all")["rows"] if e["name"] == "Page"]
    if listed != [(rank, score)]:
        fail("/api/top lists the page's run as %s, its answer said rank %d, score %d"
             % (listed, rank, score))
    # The game ended: the whole run is the same game, entered once.
    type_keys(browser, ["n"])
    browser.wait_for("(document.getElementById('notice') || {}).textContent || ''", 30, "the end")
    said = send(browser, "the answer to the whole run")
    if "Page %d: rank %d" % (score, rank) not in said or "entered before" not in said:
        fail("sending the whole run after the run so far says %r" % said)
    if len([e for e in server.top("all")["rows"] if e["name"] == "Page"]) != 1:
        fail("the same game sent twice is on the table twice")


def check_todays_game(browser, server):
    browser.open(server.page + "?scores=" + server.url[len("http://"):])
    browser.wait_for("!!document.getElementById('todays-game')", 30, "the today's game button")
    browser.evaluate("Module.notLoadedAgain = true")
    browser.evaluate("document.getElementById('todays-game').click()")
    browser.wait_for("!(window.Module && Module.notLoadedAgain)", 30, "the page loaded anew")
    browser.wait_for(STARTED, 30, "today's game")
    status, body = server.ask("/api/today")
    day = json.loads(body)
    said = browser.wait_for(STATUS, 30, "the status of today's game")
    if said != "Today's game, %s: the same pieces for everyone." % day["day"]:
        fail("today's game says %r" % said)
    play_a_game(browser, "Day")
    said = send(browser, "the answer to today's run")
    if not re.fullmatch(r"On the world table: Day \d+: rank \d+ on the all-time table, "
                        r"1 on today's\.", said):
        fail("sending today's run says %r" % said)
    if [e["name"] for e in server.top("today")["rows"]] != ["Day"]:
        fail("the day's board holds %s" % server.top("today"))


def check_calm_failures(browser, url, dead):
    """A replay URL that gives nothing or no replay, and a world table not there."""
    for asked, why in ((url + "no.replay", "could not be fetched (the server answered 404)"),
                       (url + "index.html", "is not a replay of this game"),
                       ("javascript:alert(1)", "is not an http:// or https:// address")):
        browser.open(url + "?replay=" + urllib.parse.quote(asked, safe=""))
        browser.wait_for(STARTED, 30, "the page after the replay at " + asked)
        said = browser.wait_for(STATUS, 30, "the word on the replay at " + asked)
        if said != "The replay at %s %s: nothing was played." % (asked, why):
            fail("the replay at %s was met with %r" % (asked, said))
        wait_for_text(browser, "TAMBOREL", row=12)  # the game's own start
    browser.open(url + "?scores=" + dead)
    browser.wait_for("!!document.getElementById('todays-game')", 30, "the today's game button")
    browser.evaluate("document.getElementById('todays-game').click()")
    said = browser.wait_for("(t => t.startsWith('Could not') && t)(%s)" % STATUS, 60, "a refusal")
    if said != "Could not reach the world table: today's game did not start.":
        fail("today's game from a server not there says %r" % said)
    play_a_game(browser, "Nobody")
    said = send(browser, "the answer of a server not there")
    if said != "Could not reach the world table: the run was not sent.":
        fail("sending to a server not there says %r" % said)
    browser.open(url + "?scores=no%20such:place")
    said = browser.wait_for(STATUS, 30, "the word on an address that cannot be read")
    if not said.startswith("No world table: ") or browser.evaluate(
            "!!(document.getElementById('send-run') || document.getElementById('todays-game'))"):
        fail("an address that cannot be read was met with %r" % said)


def check_nothing_without(browser, url):
    browser.open(url)
    browser.wait_for(STARTED, 30, "the page without a world table")
    reach_menu(browser)
    if browser.evaluate("!!(document.getElementById('send-run') || "
                        "document.getElementById('todays-game'))") or browser.evaluate(STATUS):
        fail("the page without ?scores= shows something of the world table")


def free_port():
    import socket
    with socket.socket() as held:
        held.bind(("127.0.0.1", 0))
        return held.getsockname()[1]


def main():
    web_dir, scores, scripted_run, replay_bench = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as work, serve(web_dir) as url:
        origin = url.rstrip("/")
        with ScoresServer(scores, os.path.join(work, "scores.sqlite"), origin, url) as server:
            server.page = url
            with Browser(os.path.join(work, "tables")) as browser:
                check_tables_and_watch(browser, server, work, scripted_run, replay_bench)
            with Browser(os.path.join(work, "sending")) as browser:
                check_sending(browser, server)
            with Browser(os.path.join(work, "today")) as browser:
                check_todays_game(browser, server)
        # A port nothing listens on: bound for a moment, then let go.
        with Browser(os.path.join(work, "failures")) as browser:
            check_calm_failures(browser, url, "127.0.0.1:%d" % free_port())
        with Browser(os.path.join(work, "without")) as browser:
            check_nothing_without(browser, url)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
