#!/usr/bin/env python3
"""Writes the editor's small bitmaps as PNG files beside this script: the paragraph-end marks
"CR" (16 x 16), "CRL" (32 x 32) and "CRS" (11 x 11), maroon return arrows on white, and the
row-selection cursor "RevCursor" (32 x 32, an arrow pointing up and to the right, hot spot (10, 0)).

The pictures are drawn here as pixel rows, so the PNGs can be made again with nothing but Python.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MAROON = (0x80, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)


def write_png(path, width, height, pixels, alpha):
    """pixels: rows of (r, g, b) or (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for px in row:
            raw.extend(px)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    colour_type = 6 if alpha else 2
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def return_arrow(size, stem_x, stem_w, top, bar_y, bar_h, head):
    """A vertical stroke at the right whose foot turns left into an arrow head."""
    grid = [[False] * size for _ in range(size)]
    for y in range(top, bar_y + bar_h):
        for x in range(stem_x, stem_x + stem_w):
            grid[y][x] = True
    for y in range(bar_y, bar_y + bar_h):
        for x in range(1, stem_x + stem_w):
            grid[y][x] = True
    # The head: a triangle whose tip is the bar's left end.
    for d in range(1, head + 1):
        for x in range(1 + d, 1 + d + max(1, bar_h // 2 + 1)):
            if x < size:
                if bar_y - d >= 0:
                    grid[bar_y - d][x] = True
                if bar_y + bar_h - 1 + d < size:
                    grid[bar_y + bar_h - 1 + d][x] = True
    return [[MAROON if cell else WHITE for cell in row] for row in grid]


# Standard arrow, tip at the top left; '#' outline, '.' fill. Mirrored for the row cursor.
ARROW = [
    "#",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.....#####",
    "#..#..#",
    "#.# #..#",
    "##  #..#",
    "#    #..#",
    "     #..#",
    "      #..#",
    "      #..#",
    "       ##",
]


def rev_cursor():
    size, tip = 32, 10
    rows = []
    for y in range(size):
        row = [(0, 0, 0, 0)] * size
        if y < len(ARROW):
            for x, ch in enumerate(ARROW[y]):
                mx = tip - x
                if 0 <= mx < size:
                    if ch == "#":
                        row[mx] = (0, 0, 0, 255)
                    elif ch == ".":
                        row[mx] = (255, 255, 255, 255)
        rows.append(row)
    return rows


def main():
    write_png(os.path.join(HERE, "CRS.png"), 11, 11, return_arrow(11, 8, 1, 1, 6, 2, 2), False)
    write_png(os.path.join(HERE, "CR.png"), 16, 16, return_arrow(16, 11, 2, 2, 9, 2, 3), False)
    write_png(os.path.join(HERE, "CRL.png"), 32, 32, return_arrow(32, 22, 4, 4, 18, 4, 6), False)
    write_png(os.path.join(HERE, "RevCursor.png"), 32, 32, rev_cursor(), True)


if __name__ == "__main__":
    main()
