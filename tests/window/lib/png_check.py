#!/usr/bin/env python3
"""Reads the screenshots of the window tests: 8-bit RGB PNGs, with zlib and nothing else.

  png_check.py size FILE          prints "WIDTH HEIGHT"
  png_check.py pixel FILE X Y...  prints "R G B" for each point, a line each
  png_check.py same FILE FILE     exit status 0 when both hold the same pixels, 1 when not

Exit status 2 when a file is not a complete 8-bit RGB PNG (for instance still being written).
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


class NotReadable(Exception):
    pass


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(kind, line, previous):
    if kind == 0:
        return line
    out = bytearray(line)
    for i in range(len(out)):
        left = out[i - 3] if i >= 3 else 0
        up = previous[i]
        corner = previous[i - 3] if i >= 3 else 0
        if kind == 1:
            out[i] = (out[i] + left) & 0xFF
        elif kind == 2:
            out[i] = (out[i] + up) & 0xFF
        elif kind == 3:
            out[i] = (out[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            out[i] = (out[i] + paeth(left, up, corner)) & 0xFF
        else:
            raise NotReadable("unknown filter %d" % kind)
    return out


def read_chunks(path):
    """Gives (IHDR fields, the decompressed filtered pixel data)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        raise NotReadable(str(error))
    if not data.startswith(SIGNATURE):
        raise NotReadable("not a PNG")
    at, header, packed, ended = len(SIGNATURE), None, b"", False
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) < length or at + 12 + length > len(data):
            break
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        elif kind == b"IEND":
            ended = True
            break
        at += 12 + length
    if header is None or not ended:
        raise NotReadable("incomplete PNG")
    if header[2:5] != (8, 2, 0) or header[6] != 0:
        raise NotReadable("not 8-bit RGB without interlace")
    try:
        raw = zlib.decompress(packed)
    except zlib.error as error:
        raise NotReadable(str(error))
    if len(raw) != header[1] * (header[0] * 3 + 1):
        raise NotReadable("wrong amount of pixel data")
    return header, raw


def read_png(path):
    """Gives (width, height, rows), each row a bytearray of R, G, B triples."""
    header, raw = read_chunks(path)
    width, height = header[0], header[1]
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        previous = unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), previous)
        rows.append(previous)
    return width, height, rows


def main(args):
    try:
        if len(args) == 2 and args[0] == "size":
            header, _ = read_chunks(args[1])
            print(header[0], header[1])
            return 0
        if len(args) >= 4 and len(args) % 2 == 0 and args[0] == "pixel":
            width, height, rows = read_png(args[1])
            points = [int(value) for value in args[2:]]
            for x, y in zip(points[::2], points[1::2]):
                if 0 <= x < width and 0 <= y < height:
                    print(*rows[y][3 * x:3 * x + 3])
                else:
                    print("outside")
            return 0
        if len(args) == 3 and args[0] == "same":
            # The same encoder gives the same bytes for the same pixels; decode only if not.
            if read_chunks(args[1]) == read_chunks(args[2]):
                return 0
            return 0 if read_png(args[1]) == read_png(args[2]) else 1
    except NotReadable as problem:
        print("%s: %s" % (args[1], problem), file=sys.stderr)
        return 2
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
