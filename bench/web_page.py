#!/usr/bin/python3
"""Figures of the page in headless Chromium: the time from the start of loading to the first
picture, the time from a key to the canvas showing its effect, and the CPU the browser uses on
the main menu and in a game nobody plays. Figures to read, each beside its target.

  web_page.py <build-web/web>
"""
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web", "lib"))
from devtools import Browser, serve  # noqa: E402
from page_test import STARTED, reach_menu, type_keys, wait_for_text  # noqa: E402

MEASURE_SECONDS = 10
HZ = os.sysconf("SC_CLK_TCK")


def report(what, value, unit, target, met):
    print("%-58s %8.1f %-4s (target: %s)%s" % (what, value, unit, target, "" if met else "   MISSED"))


def process_kind(pid):
    """Chromium's name for the part a process plays: renderer, gpu-process, ... or browser."""
    try:
        with open("/proc/%d/cmdline" % pid) as cmdline:
            words = cmdline.read().replace("\0", " ").split()
    except OSError:
        return "gone"
    kinds = [w[len("--type="):] for w in words if w.startswith("--type=")]
    return kinds[0] if kinds else "browser"


def tree_ticks(root):
    """CPU ticks (user and system) of a process and all its descendants, by process kind."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            children.setdefault(int(fields[1]), []).append((int(entry), fields))
    ticks, pending = {}, [root]
    with open("/proc/%d/stat" % root) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
        ticks["browser"] = int(fields[11]) + int(fields[12])
    while pending:
        for pid, fields in children.get(pending.pop(), []):
            kind = process_kind(pid)
            ticks[kind] = ticks.get(kind, 0) + int(fields[11]) + int(fields[12])
            pending.append(pid)
    return ticks


def cpu_percent(browser):
    """The browser's CPU over the interval in % of one core, in all and by process kind, and
    the pictures the page drew a second."""
    before = tree_ticks(browser.process.pid)
    paints = browser.evaluate("Module.tamborelPaints")
    time.sleep(MEASURE_SECONDS)  # the interval measured, not a wait for anything
    after = tree_ticks(browser.process.pid)
    pictures = (browser.evaluate("Module.tamborelPaints") - paints) / MEASURE_SECONDS
    parts = {kind: 100.0 * (after[kind] - before.get(kind, 0)) / HZ / MEASURE_SECONDS
             for kind in after}
    return sum(parts.values()), parts, pictures


def report_cpu(what, measured):
    cpu, parts, pictures = measured
    report(what, cpu, "%", "under 5 % of one core", cpu < 5)
    shares = ", ".join("%s %.1f %%" % (kind, share)
                       for kind, share in sorted(parts.items(), key=lambda p: -p[1]) if share > 0)
    print("  %.0f pictures a second; %s" % (pictures, shares or "no CPU counted"))


def main():
    web_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as profile, serve(web_dir) as url, \
            Browser(profile) as browser:
        loads = []
        for attempt in range(5):
            if attempt == 0:
                browser.open(url)
            else:
                browser.reload()
            browser.wait_for(STARTED, 30, "the first picture")
            loads.append(browser.evaluate("Module.tamborelFirstPaintAt"))
        report("page: load to first picture (median of 5)", statistics.median(loads), "ms",
               "under 1000 ms", statistics.median(loads) < 1000)

        reach_menu(browser)
        report_cpu("page: CPU of the browser on the main menu (animated)", cpu_percent(browser))
        type_keys(browser, ["1"])
        wait_for_text(browser, "Press Enter to proceed to the test.", row=27)
        report_cpu("page: CPU of the browser on a still page (instructions)", cpu_percent(browser))
        browser.reload()
        browser.wait_for(STARTED, 30, "the first picture")
        reach_menu(browser)

        type_keys(browser, ["3"])
        wait_for_text(browser, "Pieces that will confront you:", row=1)
        browser.evaluate("""addEventListener('keydown',
            () => { Module.benchKeyAt = performance.now(); }, true), true""")
        latencies = []
        for key in ["m", "n"] * 5:
            time.sleep(0.2)  # lets the screen stand still before the key
            painted = browser.evaluate("Module.tamborelPaints")
            type_keys(browser, [key])
            browser.wait_for("Module.tamborelPaints > %d" % painted, 10, "the new level")
            latencies.append(browser.evaluate("Module.tamborelLastPaintAt - Module.benchKeyAt"))
        worst = max(latencies)
        report("page: key to canvas (worst of 10)", worst, "ms", "under 50 ms", worst < 50)

        type_keys(browser, ["\r"])
        wait_for_text(browser, "n reduces speed      m increases speed", row=11)
        type_keys(browser, ["\r"])
        wait_for_text(browser, "sp= 100", row=22)
        report_cpu("page: CPU of the browser in a game without keys", cpu_percent(browser))


if __name__ == "__main__":
    main()
