#!/usr/bin/python3
"""An installed page updates whole, in headless Chromium, from a server that sends no cache
headers: build A is served and installed; build B (A's files with marks of their own in the page
and the script, its id and service worker made by the build's own script) takes its place; the
open page of A says that a new version is ready and still runs A whole, and its reload button
brings B whole. Then build C takes B's place, and one reload shows C whole. With the server
stopped, C opens from its cache, whole.

  update_test.py <build-web/web>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))
sys.path.insert(0, HERE)
from devtools import Browser, serve  # noqa: E402
from page_test import STARTED, fail, reach_menu  # noqa: E402

BUILD_ID = os.path.join(HERE, "..", "..", "cmake", "web_build_id.cmake")
WORKER = os.path.join(HERE, "..", "..", "src", "hosts", "web", "service_worker.js")
PLACEHOLDER = "@TAMBOREL_BUILD@"

# What the page runs: the id in its page, the id its script was built with, the marks the test
# gave the page and the script, and the build of every script and binary it fetched.
RUNNING = """(() => {
    const meta = document.querySelector('meta[name="tamborel-build"]');
    const mark = document.querySelector('meta[name="test-mark"]');
    return { page: meta && meta.content, script: window.Module && Module.tamborelBuild,
             pageMark: mark ? mark.content : 'A', scriptMark: window.testScriptMark || 'A',
             fetched: performance.getEntriesByType('resource').map(r => new URL(r.name))
                 .filter(u => /index\\.(js|wasm)$/.test(u.pathname))
                 .map(u => u.pathname + '?' + u.searchParams.get('build')) };
  })()"""
CONTROLLED = "navigator.serviceWorker && navigator.serviceWorker.controller !== null"


def build_id(directory):
    with open(os.path.join(directory, "index.html")) as page:
        text = page.read()
    at = text.index('name="tamborel-build" content="') + len('name="tamborel-build" content="')
    return text[at:text.index('"', at)]


def make_build(a, directory, mark, later):
    """A's files with marks of their own, given a new id and a service worker by the build's own
    script, as `make web` does after a link; `later` seconds newer than A's, as a later build is:
    a server answers a revalidation by the files' times."""
    shutil.copytree(a, directory)
    old = build_id(a)
    for name, marked in (("index.html", '<meta name="test-mark" content="%s">\n</head>' % mark),
                         ("index.js", ";window.testScriptMark='%s';" % mark)):
        path = os.path.join(directory, name)
        with open(path) as source:
            text = source.read().replace(old, PLACEHOLDER)
        text = text.replace("</head>", marked) if name == "index.html" else text + marked
        with open(path, "w") as out:
            out.write(text)
    subprocess.run(["cmake", "-DDIRECTORY=" + directory, "-DWORKER=" + WORKER, "-P", BUILD_ID],
                   check=True)
    when = time.time() + later
    for name in os.listdir(directory):
        os.utime(os.path.join(directory, name), (when, when))
    return build_id(directory)


def put_in_place(build, site):
    """The site serves that build from now on, all its files at once."""
    staged = site + ".new"
    shutil.copytree(build, staged)
    shutil.rmtree(site)
    os.rename(staged, site)


def running(browser):
    return browser.wait_for("(%s).script && (%s)" % (RUNNING, RUNNING), 30, "the page running")


def check_whole(browser, want, mark, what):
    got = running(browser)
    if got["page"] != want or got["script"] != want or got["pageMark"] != mark or \
            got["scriptMark"] != mark:
        fail("%s the page runs %s, not build %s whole" % (what, got, want))
    stray = [f for f in got["fetched"] if not f.endswith("?" + want)]
    if stray:
        fail("%s the page of build %s fetched %s" % (what, want, stray))


def reload_through_worker(browser):
    """A reload as a player makes one, through the service worker and the HTTP cache."""
    browser.evaluate("Module.beforeReload = true")
    browser.call("Page.reload")
    browser.wait_for("!window.Module || !Module.beforeReload", 30, "the page loaded anew")
    browser.wait_for(STARTED, 30, "the first picture after the reload")


def installed(browser, build):
    browser.wait_for(CONTROLLED, 30, "the service worker to take the page")
    browser.wait_for("caches.has('tamborel-%s')" % build, 30, "build %s kept" % build)


def main():
    web_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        a, b, c = (os.path.join(work, name) for name in "abc")
        shutil.copytree(web_dir, a)
        ids = {"A": build_id(a), "B": make_build(a, b, "B", 10), "C": make_build(a, c, "C", 20)}
        if len(set(ids.values())) != 3 or PLACEHOLDER in open(os.path.join(a, "index.js")).read():
            fail("the three builds have the ids %s" % ids)
        site = os.path.join(work, "site")
        shutil.copytree(a, site)
        with Browser(os.path.join(work, "profile")) as browser:
            with serve(site) as url:
                browser.open(url)
                browser.wait_for(STARTED, 30, "the first picture of build A")
                installed(browser, ids["A"])
                reload_through_worker(browser)
                check_whole(browser, ids["A"], "A", "installed,")

                # The open page of A hears of B, runs on as A, and its reload button brings B.
                put_in_place(b, site)
                browser.evaluate("Module.tamborelLookForUpdate()")
                browser.wait_for("!!document.getElementById('new-version')", 60,
                                 "the page of A to say a new version is ready")
                said = browser.evaluate("document.getElementById('status').textContent")
                if "new version" not in said:
                    fail("beside the reload button the bar says %r" % said)
                check_whole(browser, ids["A"], "A", "while B waits,")
                browser.evaluate("Module.beforeReload = true")
                browser.evaluate("document.getElementById('new-version').click()")
                browser.wait_for("!window.Module || !Module.beforeReload", 30, "the reload to B")
                browser.wait_for(STARTED, 30, "the first picture of B")
                check_whole(browser, ids["B"], "B", "after the new version's reload,")
                installed(browser, ids["B"])

                # C on the server: one reload shows it whole.
                put_in_place(c, site)
                reload_through_worker(browser)
                check_whole(browser, ids["C"], "C", "after one reload with C served,")
                installed(browser, ids["C"])
            try:
                urllib.request.urlopen(url, timeout=5)
                fail("the server still answers")
            except OSError:
                pass
            reload_through_worker(browser)
            check_whole(browser, ids["C"], "C", "with no network,")
            reach_menu(browser)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
