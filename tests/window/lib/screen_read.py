#!/usr/bin/env python3
"""Reads what an F12 screenshot of the game shows: text by the game's own font, and the cells of
the 320x200 screen (8x8 pixels, cell (c, r) centred at (8c + 4, 8r + 4)).

  screen_read.py text FILE ROW               the text of a text row (from 1), "?" where no glyph
                                             matches; 8-pixel rows at 320x200, 16 at 640x480
  screen_read.py cells FILE C0 C1 R0 R1      "C R  R G B  R G B" for every cell of columns C0..C1,
                                             rows R0..R1 whose centre is not black: the centre's
                                             colour, then that of its top-left pixel
  screen_read.py field-kept BEFORE AFTER     exit status 0 when every cell of rows 4 to 20 that is
                                             occupied in BEFORE (borders, obstacles) shows the same
                                             8x8 picture in AFTER; cells of pieces (framed in red or
                                             purple) are left out, since pieces walk by themselves

Exit status 2 when a file is not a complete 8-bit RGB PNG.
"""
import os
import re
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_check import NotReadable, read_png  # noqa: E402

FONT_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "src",
                           "platform", "screen", "font.cpp")
BLACK = (0, 0, 0)
PIECE_FRAMES = ((170, 0, 0), (170, 0, 170))  # palette colours 4 and 5


def font():
    """The glyphs of characters 32 to 126, in order, each eight rows of eight booleans."""
    with open(FONT_SOURCE) as source:
        rows = re.findall(r'"([.X]{8})"', source.read())
    if len(rows) != 95 * 8:
        raise SystemExit("screen_read: %d glyph rows in %s, not 760" % (len(rows), FONT_SOURCE))
    return [[[pixel == "X" for pixel in row] for row in rows[i:i + 8]]
            for i in range(0, len(rows), 8)]


def pixel(rows, x, y):
    return tuple(rows[y][3 * x:3 * x + 3])


def text_on_row(width, height, rows, row):
    cell_height = 8 if height == 200 else 16
    repeat = cell_height // 8
    glyphs = font()
    top = (row - 1) * cell_height
    text = ""
    for left in range(0, width, 8):
        lit = [[pixel(rows, left + x, top + y) != BLACK for x in range(8)]
               for y in range(cell_height)]
        found = "?"
        for code, glyph in enumerate(glyphs):
            if all(lit[y] == glyph[y // repeat] for y in range(cell_height)):
                found = chr(32 + code)
                break
        text += found
    return text


def cell_colours(rows, column, row):
    """The colours of a cell's centre and of its top-left pixel."""
    return pixel(rows, 8 * column + 4, 8 * row + 4), pixel(rows, 8 * column, 8 * row)


def block(rows, column, row):
    return [bytes(rows[8 * row + y][24 * column:24 * column + 24]) for y in range(8)]


def field_kept(before, after):
    problems, kept = [], 0
    for row in range(4, 21):
        for column in range(40):
            centre, corner = cell_colours(before, column, row)
            if centre == BLACK or corner in PIECE_FRAMES:
                continue
            now, _ = cell_colours(after, column, row)
            if now != centre:
                problems.append("cell (%d, %d): %s before, %s after" % (column, row, centre, now))
            elif block(before, column, row) != block(after, column, row):
                problems.append("cell (%d, %d): %s, not drawn as before" % (column, row, centre))
            else:
                kept += 1
    for problem in problems:
        print(problem)
    print("%d occupied cells kept" % kept)
    return 0 if not problems else 1


def main(args):
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # read by grep -q, which may stop early
    try:
        if len(args) == 3 and args[0] == "text":
            width, height, rows = read_png(args[1])
            print(text_on_row(width, height, rows, int(args[2])))
            return 0
        if len(args) == 6 and args[0] == "cells":
            width, height, rows = read_png(args[1])
            c0, c1, r0, r1 = (int(value) for value in args[2:])
            for row in range(r0, r1 + 1):
                for column in range(c0, c1 + 1):
                    centre, corner = cell_colours(rows, column, row)
                    if centre != BLACK:
                        print("%d %d  %d %d %d  %d %d %d" % ((column, row) + centre + corner))
            return 0
        if len(args) == 3 and args[0] == "field-kept":
            return field_kept(read_png(args[1])[2], read_png(args[2])[2])
    except NotReadable as problem:
        print("screen_read: %s" % problem, file=sys.stderr)
        return 2
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
