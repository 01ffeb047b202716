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


def report_cpu(what, measured, target="under 5 % of one core"):
    cpu, parts, pictures = measured
    if target:
        report(what, cpu, "%", target, cpu < 5)
    else:
        print("%-58s %8.1f %%" % (what, cpu))
    shares = ", ".join("%s %.1f %%" % (kind, share)
                       for kind, share in sorted(parts.items(), key=lambda p: -p[1]) if share > 0)
    print("  %.0f pictures a second; %s" % (pictures, shares or "no CPU counted"))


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
if (rate) setInterval(put, 1000 / rate);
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


def key_latencies(browser, keys):
    browser.evaluate("""addEventListener('keydown',
        event => { Module.benchKeyAt = event.timeStamp; }, true), true""")
    latencies = []
    for key in keys:
        time.sleep(0.2)  # lets the screen stand still before the key
        painted = browser.evaluate("Module.tamborelPaints")
        type_keys(browser, [key])
        browser.wait_for("Module.tamborelPaints > %d" % painted, 10, "the picture after the key")
        latencies.append(browser.evaluate("Module.tamborelLastPaintAt - Module.benchKeyAt"))
    return latencies


def open_floor(browser, url, query):
    browser.open("%s/floor.html?%s" % (url, query))
    browser.wait_for("window.Module && Module.tamborelPaints >= 0", 30, "the floor page")


def floor_figures(browser, url, rates, size):
    """The floor's CPU at each rate of pictures, without and with gamepads listened for, and its
    key to canvas (median of 10)."""
    figures = {}
    sized = "width=%d&height=%d" % tuple(size)
    for pads in ("", "&pads=1"):
        for case, rate in rates.items():
            open_floor(browser, url, "rate=%g&%s%s" % (rate, sized, pads))
            measured = cpu_percent(browser)
            figures[case + pads] = measured[0]
            report_cpu("floor%s: %s, %.0f pictures a second" % (pads and " with pads", case, rate),
                       measured, None)
    open_floor(browser, url, sized)
    figures["key"] = statistics.median(key_latencies(browser, ["m", "n"] * 5))
    return figures


def report_beside_floor(page, floor):
    print("== the page beside its floor (a bare 320x200 canvas scaled by the browser to the "
          "page's picture), same run; the last column is the floor that also listens for "
          "gamepads")
    print("%-30s %8s %8s %8s   %-26s %8s %8s" % ("case", "page", "floor", "ratio", "target",
                                                 "floor+pads", "ratio"))
    for case, what, target in (("still", "still page, CPU %", "within 0.5 of the floor"),
                               ("idle", "idle play, CPU %", "at most 1.2x"),
                               ("menu", "animated menu, CPU %", "at most 1.2x"),
                               ("key", "key to canvas, median ms", "at most 5 ms more")):
        ratio = page[case] / floor[case] if floor[case] > 0 else float("inf")
        if case == "still":
            met = page[case] - floor[case] <= 0.5
        elif case == "key":
            met = page[case] - floor[case] <= 5
        else:
            met = ratio <= 1.2
        padded = floor.get(case + "&pads=1")
        beside = ("%10.2f %7.2fx" % (padded, page[case] / padded if padded else float("inf"))
                  if padded is not None else "")
        print("%-30s %8.2f %8.2f %7.2fx   %-26s%s%s" % (what, page[case], floor[case], ratio,
                                                       target, beside,
                                                       "" if met else "   MISSED"))


def main():
    web_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as profile, tempfile.TemporaryDirectory() as floor_dir, \
            serve(web_dir) as url, serve(floor_dir) as floor_url, Browser(profile) as browser:
        with open(os.path.join(floor_dir, "floor.html"), "w") as floor_page:
            floor_page.write(FLOOR_PAGE)
        page, rates = {}, {}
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
        measured = cpu_percent(browser)
        page["menu"], rates["menu"] = measured[0], measured[2]
        report_cpu("page: CPU of the browser on the main menu (animated)", measured)
        type_keys(browser, ["1"])
        wait_for_text(browser, "Press Enter to proceed to the test.", row=27)
        measured = cpu_percent(browser)
        page["still"], rates["still"] = measured[0], 0
        report_cpu("page: CPU of the browser on a still page (instructions)", measured)
        browser.reload()
        browser.wait_for(STARTED, 30, "the first picture")
        reach_menu(browser)

        type_keys(browser, ["3"])
        wait_for_text(browser, "Pieces that will confront you:", row=1)
        latencies = key_latencies(browser, ["m", "n"] * 5)
        worst = max(latencies)
        page["key"] = statistics.median(latencies)
        report("page: key to canvas (worst of 10)", worst, "ms", "under 50 ms", worst < 50)

        type_keys(browser, ["\r"])
        wait_for_text(browser, "n reduces speed      m increases speed", row=11)
        type_keys(browser, ["\r"])
        wait_for_text(browser, "sp= 100", row=22)
        size = browser.evaluate(PICTURE_SIZE)
        measured = cpu_percent(browser)
        page["idle"], rates["idle"] = measured[0], measured[2]
        report_cpu("page: CPU of the browser in a game without keys", measured)
        report_beside_floor(page, floor_figures(browser, floor_url, rates, size))


if __name__ == "__main__":
    main()
