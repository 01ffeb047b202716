#!/usr/bin/python3
"""Figures of the page in headless Chromium: the time from the start of loading to the first
picture, and the page beside two floor pages, each in a browser of its own, measured over the
same short slices: the CPU on the animated main menu, on a still page and in a game nobody
plays, and the time from a key to the canvas showing its effect. Figures to read, each beside
its target.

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

SLICES = 9  # each case: that many short slices, the page and both floors measured at once
SLICE_SECONDS = 3
WARM_UP_SECONDS = 2  # the page's pictures a second counted first, for the floors' rate


def process_kind(pid):
    """Chromium's name for the part a process plays: renderer, gpu-process, ... or browser."""
    try:
        with open("/proc/%d/cmdline" % pid) as cmdline:
            words = cmdline.read().replace("\0", " ").split()
    except OSError:
        return "gone"
    kinds = [w[len("--type="):] for w in words if w.startswith("--type=")]
    return kinds[0] if kinds else "browser"


def process_seconds(pid):
    """The CPU seconds a process's threads ran, to the nanosecond (the scheduler's own count)."""
    total = 0
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                total += int(stat.read().split()[0])
    except OSError:
        pass  # a thread or the process ended meanwhile
    return total / 1e9


def tree_seconds(root):
    """CPU seconds of a process and all its descendants, by process kind."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(entry))
    seconds, pending = {"browser": process_seconds(root)}, [root]
    while pending:
        for pid in children.get(pending.pop(), []):
            kind = process_kind(pid)
            seconds[kind] = seconds.get(kind, 0) + process_seconds(pid)
            pending.append(pid)
    return seconds


def cpu_slices(page, floors, rate, slices=SLICES, seconds=SLICE_SECONDS):
    """The CPU of the page's browser and of each floor's in % of one core over each slice, all
    measured over the same intervals, and their CPU by process kind and pictures a second over
    all of them. Before each slice the floors take the page's rate of pictures in the last."""
    browsers = [page] + floors
    percents = [[] for _ in browsers]
    parts = [{} for _ in browsers]
    counts = [b.evaluate("Module.tamborelPaints") for b in browsers]
    first = list(counts)
    began = time.monotonic()
    for _ in range(slices):
        for floor in floors:
            floor.evaluate("setRate(%g)" % rate)
        before = [tree_seconds(b.process.pid) for b in browsers]
        start = time.monotonic()
        time.sleep(seconds)  # the interval measured, not a wait for anything
        after = [tree_seconds(b.process.pid) for b in browsers]
        spent = time.monotonic() - start
        for i, (b, a) in enumerate(zip(before, after)):
            used = {kind: max(0.0, a[kind] - b.get(kind, 0)) for kind in a}
            percents[i].append(100.0 * sum(used.values()) / spent)
            for kind, share in used.items():
                parts[i][kind] = parts[i].get(kind, 0) + share
        painted = page.evaluate("Module.tamborelPaints")
        rate = (painted - counts[0]) / spent if rate else 0
        counts[0] = painted
    spent = time.monotonic() - began
    pictures = [(b.evaluate("Module.tamborelPaints") - p) / spent
                for b, p in zip(browsers, first)]
    parts = [{kind: 100.0 * s / (slices * seconds) for kind, s in p.items()} for p in parts]
    return percents, parts, pictures


def shares_text(parts):
    return ", ".join("%s %.2f" % (kind, share)
                     for kind, share in sorted(parts.items(), key=lambda p: -p[1])
                     if share >= 0.005) or "no CPU counted"


def spread(values):
    """Median and the lowest and highest of a list."""
    return statistics.median(values), min(values), max(values)


def page_rate(browser, seconds=WARM_UP_SECONDS):
    paints = browser.evaluate("Module.tamborelPaints")
    time.sleep(seconds)  # pictures counted over the interval, not a wait for anything
    return (browser.evaluate("Module.tamborelPaints") - paints) / seconds


# The floor: a bare canvas of 320x200, scaled by the browser to the size of the page's picture,
# putting a picture that many times a second and one at the next animation frame after every
# key. With pads=1 it also listens for gamepads, as the page does: Chromium then polls them in
# its browser process for as long as the page is open.
FLOOR_PAGE = """<!doctype html><title>floor</title>
<body style="margin:0;background:#000;overflow:hidden">
<canvas id="c" width="320" height="200" style="display:block;margin:auto;
 image-rendering:pixelated"></canvas>
<script>
const query = new URLSearchParams(location.search);
const rate = Number(query.get('rate')) || 0;
const canvas = document.getElementById('c');
canvas.style.width = query.get('width') + 'px';
canvas.style.height = query.get('height') + 'px';
const context = canvas.getContext('2d', {alpha: false});
const picture = context.createImageData(320, 200);
let count = 0;
window.Module = {tamborelPaints: 0};
function put() {
  picture.data.fill(count++ & 255);
  context.putImageData(picture, 0, 0);
  Module.tamborelPaints++;
  Module.tamborelLastPaintAt = performance.now();
}
let timer = null;
// The bench keeps the rate at the page's, which changes as the game goes on.
window.setRate = function (rate) {
  clearInterval(timer);
  timer = rate ? setInterval(put, 1000 / rate) : null;
};
setRate(rate);
addEventListener('keydown', () => requestAnimationFrame(put));
if (query.get('pads')) {
  addEventListener('gamepadconnected', () => {});
  navigator.getGamepads();
}
</script>"""

# The page's picture in CSS pixels: 4:3 in the canvas's box.
PICTURE_SIZE = """(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    const width = Math.min(box.width, box.height * 4 / 3);
    return [Math.round(width), Math.round(width * 3 / 4)];
  })()"""


def listen_for_keys(browser):
    browser.evaluate("""addEventListener('keydown',
        event => { Module.benchKeyAt = event.timeStamp; }, true), true""")


def key_latency(browser, key):
    """Milliseconds from the key's event to the picture after it."""
    painted = browser.evaluate("Module.tamborelPaints")
    type_keys(browser, [key])
    browser.wait_for("Module.tamborelPaints > %d" % painted, 10, "the picture after the key")
    return browser.evaluate("Module.tamborelLastPaintAt - Module.benchKeyAt")


def open_floor(browser, url, query):
    browser.open("%s/floor.html?%s" % (url, query))
    browser.wait_for("window.Module && Module.tamborelPaints >= 0", 30, "the floor page")


def open_floors(floors, url, rate, size):
    """The bare floor and the one listening for gamepads, putting pictures at that rate."""
    sized = "width=%d&height=%d" % tuple(size)
    for floor, pads in zip(floors, ("", "&pads=1")):
        open_floor(floor, url, "rate=%g&%s%s" % (rate, sized, pads))


def measure_cpu(case, page, floors, url, size):
    """The page's CPU and both floors' at the page's rate of pictures, in the same slices."""
    rate = page_rate(page)
    rate = rate if rate >= 0.5 else 0
    open_floors(floors, url, rate, size)
    percents, parts, pictures = cpu_slices(page, floors, rate)
    for who, share, count in zip(("page", "floor", "floor+pads"), parts, pictures):
        print("  %s, %s: %.1f pictures a second; %% of a core by process: %s"
              % (case, who, count, shares_text(share)))
    return percents


def measure_keys(page, floors, url, size, count=10):
    """Key to canvas on the page and on both floors, one key to each in turn."""
    open_floors(floors, url, 0, size)
    for browser in [page] + floors:
        listen_for_keys(browser)
    latencies = [[], [], []]
    for i in range(count):
        time.sleep(0.2)  # lets the screens stand still before the keys
        for browser, measured in zip([page] + floors, latencies):
            measured.append(key_latency(browser, "mn"[i % 2]))
    return latencies


def report(what, value, unit, target, met):
    print("%-58s %8.1f %-4s (target: %s)%s" % (what, value, unit, target, "" if met else "   MISSED"))


def compared(page, floor, by_difference):
    """The page against a floor, slice by slice: median and range of the ratios (or of the
    differences), as text."""
    if by_difference:
        values = [p - f for p, f in zip(page, floor)]
        middle, low, high = spread(values)
        return middle, "%+6.2f (%+.2f..%+.2f)" % (middle, low, high)
    values = [p / f if f > 0 else float("inf") for p, f in zip(page, floor)]
    middle, low, high = spread(values)
    return middle, "%5.3fx (%.2f..%.2f)" % (middle, low, high)


def report_beside_floors(measured):
    print("== the page beside its floors (a bare 320x200 canvas scaled by the browser to the "
          "page's picture, putting as many pictures), measured at once in %d slices of %g s "
          "(keys: in turn); medians, and the range over the slices. The floor that also "
          "listens for gamepads, as the page does, is the one the target is held to"
          % (SLICES, SLICE_SECONDS))
    print("%-26s %7s %7s  %-22s %7s  %-22s %s" % ("case", "page", "floor", "against floor",
                                                 "+pads", "against floor+pads", "target"))
    for case, what, target in (("still", "still page, CPU %", "within +0.5"),
                               ("idle", "idle play, CPU %", "at most 1.2x"),
                               ("menu", "animated menu, CPU %", "at most 1.2x"),
                               ("key", "key to canvas, ms", "at most +5 ms")):
        page, floor, padded = measured[case]
        by_difference = case in ("still", "key")
        _, bare = compared(page, floor, by_difference)
        fair, fair_text = compared(page, padded, by_difference)
        limit = {"still": 0.5, "key": 5}.get(case, 1.2)
        print("%-26s %7.2f %7.2f  %-22s %7.2f  %-22s %s%s"
              % (what, statistics.median(page), statistics.median(floor), bare,
                 statistics.median(padded), fair_text, target,
                 "" if fair <= limit else "   MISSED"))


def main():
    web_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as profiles, tempfile.TemporaryDirectory() as floor_dir, \
            serve(web_dir) as url, serve(floor_dir) as floor_url, \
            Browser(os.path.join(profiles, "page")) as page, \
            Browser(os.path.join(profiles, "floor")) as floor, \
            Browser(os.path.join(profiles, "padded")) as padded:
        with open(os.path.join(floor_dir, "floor.html"), "w") as floor_page:
            floor_page.write(FLOOR_PAGE)
        floors = [floor, padded]
        loads = []
        for attempt in range(5):
            if attempt == 0:
                page.open(url)
            else:
                page.reload()
            page.wait_for(STARTED, 30, "the first picture")
            loads.append(page.evaluate("Module.tamborelFirstPaintAt"))
        report("page: load to first picture (median of 5)", statistics.median(loads), "ms",
               "under 1000 ms", statistics.median(loads) < 1000)

        measured = {}
        reach_menu(page)
        size = page.evaluate(PICTURE_SIZE)
        measured["menu"] = measure_cpu("menu", page, floors, floor_url, size)
        type_keys(page, ["1"])
        wait_for_text(page, "Press Enter to proceed to the test.", row=27)
        measured["still"] = measure_cpu("still", page, floors, floor_url, size)
        page.reload()
        page.wait_for(STARTED, 30, "the first picture")
        reach_menu(page)

        type_keys(page, ["3"])
        wait_for_text(page, "Pieces that will confront you:", row=1)
        measured["key"] = measure_keys(page, floors, floor_url, size)
        worst = max(measured["key"][0])
        report("page: key to canvas (worst of 10)", worst, "ms", "under 50 ms", worst < 50)

        type_keys(page, ["\r"])
        wait_for_text(page, "n reduces speed      m increases speed", row=11)
        type_keys(page, ["\r"])
        wait_for_text(page, "sp= 100", row=22)
        measured["idle"] = measure_cpu("idle", page, floors, floor_url, size)
        wait_for_text(page, "sp= ", row=22, seconds=1)  # still playing when measured
        report_beside_floors(measured)


if __name__ == "__main__":
    main()
