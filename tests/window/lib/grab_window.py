#!/usr/bin/env python3
"""Saves what an X window shows as an 8-bit RGB PNG, for checking how the screen is drawn in it.

  grab_window.py WINDOW_ID OUT.png

Uses libX11 through ctypes and zlib; expects a 24- or 32-bit TrueColor display (as Xvfb gives).
"""
import ctypes
import struct
import sys
import zlib


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


Z_PIXMAP = 2
ALL_PLANES = (1 << 64) - 1


def shift_of(mask):
    return (mask & -mask).bit_length() - 1


def png_bytes(width, height, rgb_rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + bytes(row) for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main(args):
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 1
    window = int(args[0], 0)
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
    x11.XGetImage.restype = ctypes.POINTER(Image)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        print("grab_window: cannot open the display", file=sys.stderr)
        return 1
    root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    if not x11.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                            ctypes.byref(width), ctypes.byref(height), ctypes.byref(border),
                            ctypes.byref(depth)):
        return 1
    image_pointer = x11.XGetImage(display, window, 0, 0, width.value, height.value, ALL_PLANES,
                                  Z_PIXMAP)
    if not image_pointer:
        print("grab_window: XGetImage failed", file=sys.stderr)
        return 1
    image = image_pointer.contents
    if image.bits_per_pixel != 32 or image.byte_order != 0:
        print("grab_window: only 32-bit LSB-first pixels are read", file=sys.stderr)
        return 1
    data = ctypes.string_at(image.data, image.bytes_per_line * image.height)
    shifts = [shift_of(image.red_mask), shift_of(image.green_mask), shift_of(image.blue_mask)]
    rows = []
    for row in range(image.height):
        words = struct.unpack_from("<%dI" % image.width, data, row * image.bytes_per_line)
        rows.append(bytearray(v >> s & 0xFF for v in words for s in shifts))
    with open(args[1], "wb") as out:
        out.write(png_bytes(image.width, image.height, rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
