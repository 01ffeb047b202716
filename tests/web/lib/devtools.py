"""Headless Chromium driven over the DevTools protocol (Debian's chromium and python3-websocket),
and a static server on 127.0.0.1 for the page.

  with serve(directory) as url, Browser(profile) as browser:
      browser.open(url); browser.wait_for("Module.tamborelPaints > 0", 10)

or, with a fresh profile of its own, `with served_page(directory) as (url, browser):`.
"""
import base64
import contextlib
import functools
import http.server
import json
import os
import signal
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--mute-audio", "--hide-scrollbars"]


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def serve(directory):
    """The directory on a free port of 127.0.0.1, for as long as the block runs."""
    handler = functools.partial(Quiet, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


def chromium():
    found = shutil.which("chromium") or shutil.which("chromium-browser")
    if not found:
        raise SystemExit("chromium is not installed: sh scripts/install-deps.sh check")
    return found


class Tab:
    """One page of the browser, driven over its own DevTools connection."""

    def __init__(self, size):
        self.size = size
        self.socket = None
        self.next_id = 0
        self.events = []

    def connect(self, socket_url):
        self.socket = websocket.create_connection(socket_url, timeout=60)
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.resize(*self.size)

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page; a promise is waited for."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def before_every_page(self, script):
        """Runs the script in every page before the page's own scripts."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=script)

    def open(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=True)

    def resize(self, width, height):
        self.size = (width, height)
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def wait_for(self, expression, seconds, what=None):
        """Polls the expression until it is true; its last value is given back."""
        deadline = time.monotonic() + seconds
        while True:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None  # the page is loading anew
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("waited %g s for %s" % (seconds, what or expression))
            time.sleep(0.02)

    def press(self, key, code=None, text=None, key_code=0, modifiers=0):
        """A key pressed and let go, as the keyboard sends it."""
        down = {"type": "keyDown", "key": key, "code": code or key,
                "windowsVirtualKeyCode": key_code, "modifiers": modifiers}
        if text is not None:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code or key,
                  windowsVirtualKeyCode=key_code, modifiers=modifiers)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))


class Browser(Tab):
    """One Chromium with a profile of its own and one page, until the block ends; more pages of
    the same profile with new_tab()."""

    def __init__(self, profile, width=960, height=720, downloads=None):
        super().__init__((width, height))
        self.profile = profile
        self.downloads = downloads
        self.process = None
        self.port = None

    def __enter__(self):
        flags = CHROMIUM_FLAGS + ["--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                                  "--window-size=%d,%d" % self.size]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        # A session of its own, so that every process of the browser can be ended with it.
        self.process = subprocess.Popen([chromium()] + flags + ["about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 60
        while not (os.path.exists(port_file) and open(port_file).read().count("\n") >= 1):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise SystemExit("chromium did not start (status %s)" % self.process.poll())
            time.sleep(0.05)
        self.port = int(open(port_file).read().split("\n")[0])
        self.connect(self._page_socket(self.port, deadline))
        if self.downloads:
            self.call("Browser.setDownloadBehavior", behavior="allow",
                      downloadPath=self.downloads)
        return self

    def new_tab(self):
        """Another page of the same profile (storage shared), at the same size. In a window of its
        own, so that both are shown and neither is slowed down as a hidden tab is."""
        made = self.call("Target.createTarget", url="about:blank", newWindow=True)["targetId"]
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as answer:
            target = next(t for t in json.load(answer) if t["id"] == made)
        tab = Tab(self.size)
        tab.connect(target["webSocketDebuggerUrl"])
        return tab

    def __exit__(self, *failure):
        with contextlib.suppress(Exception):
            self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        # The browser's helpers may outlive it for a moment, still writing in the profile that
        # the caller is about to remove: they are ended too, and waited for.
        with contextlib.suppress(ProcessLookupError):
            os.killpg(self.process.pid, signal.SIGKILL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                os.killpg(self.process.pid, 0)
            except ProcessLookupError:
                break
            time.sleep(0.05)

    def _page_socket(self, port, deadline):
        while True:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port) as answer:
                pages = [t for t in json.load(answer) if t["type"] == "page"]
            if pages:
                return pages[0]["webSocketDebuggerUrl"]
            if time.monotonic() > deadline:
                raise SystemExit("chromium shows no page")
            time.sleep(0.05)


@contextlib.contextmanager
def served_page(directory):
    """The directory served and one Chromium of a fresh profile, for as long as the block runs:
    (url, browser)."""
    with tempfile.TemporaryDirectory() as work, serve(directory) as url, \
            Browser(os.path.join(work, "profile")) as browser:
        yield url, browser
