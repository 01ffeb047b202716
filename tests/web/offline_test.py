#!/usr/bin/python3
"""The page installs and opens with no network, in headless Chromium: served from 127.0.0.1, it
has no installability errors and its service worker keeps its files; with the server stopped,
the page loaded anew still plays.

  offline_test.py <build-web/web>
"""
import os
import sys
import tempfile
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import Browser, serve  # noqa: E402
from page_test import STARTED, fail, reach_menu  # noqa: E402

# The cache named after the page's build.
KEPT = """navigator.serviceWorker.controller !== null &&
    caches.open('tamborel-' + Module.tamborelBuild).then(cache => cache.keys())
        .then(kept => kept.map(request => new URL(request.url).pathname).sort().join(' '))"""


def main():
    web_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as work, \
            Browser(os.path.join(work, "profile")) as browser:
        with serve(web_dir) as url:
            browser.open(url)
            browser.wait_for(STARTED, 30, "the first picture")
            kept = browser.wait_for(KEPT, 30, "the service worker to keep the page")
            for name in ("/", "/index.html", "/index.js", "/index.wasm", "/tamborel.svg",
                         "/manifest.webmanifest"):
                if name not in kept.split(" "):
                    fail("the service worker keeps %s, not %s" % (kept, name))
            errors = browser.call("Page.getInstallabilityErrors").get("installabilityErrors")
            if errors:
                fail("Chromium cannot install the page: %s" % errors)
            manifest = browser.call("Page.getAppManifest")
            if manifest.get("errors"):
                fail("the manifest has errors: %s" % manifest["errors"])
        try:
            urllib.request.urlopen(url, timeout=5)
            fail("the server still answers")
        except OSError:
            pass
        browser.evaluate("Module.beforeReload = true")
        browser.call("Page.reload")  # not bypassing the service worker
        browser.wait_for("!window.Module || !Module.beforeReload", 30, "the page loaded anew")
        browser.wait_for(STARTED, 30, "the first picture with the server stopped")
        reach_menu(browser)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
