#!/usr/bin/env python3
"""Times the real window from outside, on the X display in DISPLAY, by grabbing what the X server
shows (never through the game's own F12, which waits in the same queue as the keys).

  window_timing.py startup BINARY RUNS   starts BINARY RUNS times, each in a fresh directory, on
                                         a white desktop, and prints the median time from the
                                         start of the process to its window "Tamborel" being
                                         mapped, to its first frame (the white no longer showing
                                         through), and to the first picture in it with a pixel
                                         that is not black (the title's colour sweep)
  window_timing.py latency WINDOW        on the difficulty screen at level 0: "m" ten times, then
                                         "n" ten times, each sent with xdotool, and the median
                                         time from the key press reaching the window (this client
                                         sees it too) to the first grab in which the level number
                                         has changed

Figures are printed with their targets beside them, as the other benchmarks print theirs.
"""
import ctypes
import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import time

STARTUP_TARGET_SECONDS = 1.0
LATENCY_TARGET_MS = 50.0
KEY_TIME_OUT = 2.0     # seconds a key may take to show before the sample counts as lost
SETTLE_SECONDS = 0.25  # after a change, for the rest of the redraw before the next key
IS_VIEWABLE = 2
KEY_PRESS = 2
KEY_PRESS_MASK = 1
Z_PIXMAP = 2
ALL_PLANES = (1 << 64) - 1


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class Display:
    """The few Xlib calls needed, through ctypes."""

    def __init__(self):
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
        x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        x11.XGetImage.restype = ctypes.POINTER(Image)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XSetWindowBackground.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
        x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]
        # A window that goes away between two calls is an X error; Xlib would end the program.
        self.ignore_errors = ERROR_HANDLER(lambda display, event: 0)
        x11.XSetErrorHandler(self.ignore_errors)
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("window_timing: cannot open the display")
        self.root = x11.XDefaultRootWindow(self.display)

    def top_windows(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.display, self.root, ctypes.byref(root),
                                   ctypes.byref(parent), ctypes.byref(children),
                                   ctypes.byref(count)):
            return []
        windows = [children[i] for i in range(count.value)]
        if children:
            self.x11.XFree(children)
        return windows

    def name(self, window):
        text = ctypes.c_char_p()
        if not self.x11.XFetchName(self.display, window, ctypes.byref(text)) or not text.value:
            return None
        value = text.value.decode("utf-8", "replace")
        self.x11.XFree(text)
        return value

    def viewable(self, window):
        attributes = WindowAttributes()
        return (self.x11.XGetWindowAttributes(self.display, window, ctypes.byref(attributes))
                and attributes.map_state == IS_VIEWABLE)

    def size(self, window):
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = (ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(),
                                        ctypes.c_uint())
        if not self.x11.XGetGeometry(self.display, window, ctypes.byref(root), ctypes.byref(x),
                                     ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                                     ctypes.byref(border), ctypes.byref(depth)):
            return None
        return width.value, height.value

    def whiten_root(self):
        """A white desktop, which a new window shows through until it is first drawn."""
        self.x11.XSetWindowBackground(self.display, self.root, 0xFFFFFF)
        self.x11.XClearWindow(self.display, self.root)
        self.x11.XSync(self.display, 0)

    def watch_keys(self, window):
        """From now on key presses in the window reach this client too, as they reach the game."""
        self.x11.XSelectInput(self.display, window, KEY_PRESS_MASK)

    def key_pressed(self):
        """Whether a key press arrived since the last call."""
        pressed = False
        event = (ctypes.c_long * 24)()
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, event)
            pressed = pressed or ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] == KEY_PRESS
        return pressed

    def grab(self, window, x, y, width, height):
        """The colour bytes of the rectangle's pixels, without the padding byte of 32-bit pixels;
        None when the window cannot be read."""
        pointer = self.x11.XGetImage(self.display, window, x, y, width, height, ALL_PLANES,
                                     Z_PIXMAP)
        if not pointer:
            return None
        image = pointer.contents
        data = ctypes.string_at(image.data, image.bytes_per_line * image.height)
        colour_bits = image.red_mask | image.green_mask | image.blue_mask
        self.x11.XFree(image.data)
        self.x11.XFree(pointer)
        if image.bits_per_pixel == 32 and colour_bits == 0xFFFFFF:
            return data[0::4] + data[1::4] + data[2::4]
        return data


def figure(label, value, unit, target, met):
    print("%-58s %8.1f %-4s (target: %s)%s" % (label, value, unit, target,
                                                "" if met else "   MISSED"))


def start_once(x, binary):
    """Seconds from the start to the window mapped, to its first frame (the white desktop no
    longer showing through) and to its first picture with a pixel that is not black."""
    with tempfile.TemporaryDirectory(prefix="tamborel-start.") as directory:
        started = time.perf_counter()
        game = subprocess.Popen([binary], cwd=directory, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        window = mapped = drawn = coloured = None
        try:
            while coloured is None:
                now = time.perf_counter()
                if now - started > 30 or game.poll() is not None:
                    raise SystemExit("window_timing: no window with a picture within 30 s")
                if window is None:
                    for candidate in x.top_windows():
                        if x.name(candidate) == "Tamborel" and x.viewable(candidate):
                            window, mapped = candidate, now
                else:
                    size = x.size(window)
                    pixels = size and x.grab(window, 0, 0, size[0], size[1])
                    # Once drawn, the window holds no white of the desktop any more.
                    if pixels and drawn is not None and pixels.strip(b"\0"):
                        coloured = now
                    if pixels and drawn is None and pixels.strip(b"\xff"):
                        drawn = now
                time.sleep(0.0005)
        finally:
            game.send_signal(signal.SIGTERM)
            game.wait()
    return mapped - started, drawn - started, coloured - started


def startup(binary, runs):
    x = Display()
    x.whiten_root()
    times = [start_once(x, binary) for _ in range(runs)]
    target = "under %d ms" % (STARTUP_TARGET_SECONDS * 1000)
    for index, what in enumerate(["window mapped", "first frame shown", "first colour shown"]):
        median = statistics.median(t[index] for t in times)
        figure("window: start to %s, median of %d" % (what, runs), median * 1000, "ms", target,
               median < STARTUP_TARGET_SECONDS)
    print("  from the start of the process, by grabs of the window on a white desktop: the first"
          "\n  frame is the one that covers the white; the title's sweep begins in black"
          " (palette\n  248 to 255), so its first colour comes later; slowest of %d: %.1f,"
          " %.1f, %.1f ms" % ((runs,) + tuple(max(t[i] for t in times) * 1000 for i in range(3))))


def level_number_area(width, height):
    """Window rectangle of the difficulty screen's level number: row 16, columns 17 to 22, of
    the 320x200 screen, shown at 4:3 and letterboxed as the window host does."""
    scale = min(width / 320, height / 240)
    shown_width, shown_height = round(320 * scale), round(240 * scale)
    left, top = (width - shown_width) // 2, (height - shown_height) // 2
    x0, x1 = left + 128 * shown_width // 320, left + -(-176 * shown_width // 320)
    y0, y1 = top + 120 * shown_height // 200, top + -(-128 * shown_height // 200)
    return x0, y0, x1 - x0, y1 - y0


def latency(window):
    x = Display()
    size = x.size(window)
    if size is None:
        raise SystemExit("window_timing: no window %d" % window)
    area = level_number_area(*size)
    x.watch_keys(window)
    samples, arrivals, lost = [], [], 0
    for key in ["m"] * 10 + ["n"] * 10:
        x.key_pressed()
        before = x.grab(window, *area)
        started = time.perf_counter()
        sender = subprocess.Popen(["xdotool", "key", key])
        arrived = None
        while True:
            now = time.perf_counter()
            if arrived is None and x.key_pressed():
                arrived = now
            if arrived is not None and x.grab(window, *area) != before:
                samples.append(now - arrived)
                arrivals.append(arrived - started)
                break
            if now - started > KEY_TIME_OUT:
                lost += 1
                break
        sender.wait()
        # A pause of a random part of a frame more, so that the keys meet every phase of the
        # window's frames.
        time.sleep(SETTLE_SECONDS + random.random() / 60)
    if not samples:
        raise SystemExit("window_timing: no key press ever changed the level number")
    median = statistics.median(samples) * 1000
    figure("window: key to screen, median of %d presses" % len(samples), median, "ms",
           "under %d ms, 3 frames" % LATENCY_TARGET_MS, median < LATENCY_TARGET_MS and lost == 0)
    print("  \"m\" and \"n\" on the difficulty screen, from the key press reaching the window to"
          " the\n  first grab showing the new level: fastest %.1f ms, slowest %.1f ms, %d not seen;"
          "\n  xdotool's own %.1f ms (median) from its start to the press are not included" %
          (min(samples) * 1000, max(samples) * 1000, lost, statistics.median(arrivals) * 1000))


def main(args):
    if len(args) == 3 and args[0] == "startup":
        startup(os.path.realpath(args[1]), int(args[2]))
        return 0
    if len(args) == 2 and args[0] == "latency":
        latency(int(args[1], 0))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
