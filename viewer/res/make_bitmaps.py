#!/usr/bin/env python3
"""Draws the viewer's bitmaps into this folder: the preview toolbar's print, next and previous pictures
(32 x 32, 8-bit with a colour table, on the light grey that the toolbar maps to the button face and leaves
out: only a bitmap with a colour table is mapped), the same three greyed for a disabled button (the
toolbar's own greying of a picture without a mask is a blank square), the view window's banner and the
preview rebar's background (24-bit).  Run it again after changing a picture."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
GREY = (192, 192, 192)


def write_bmp(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y from the top."""
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + data)


def write_bmp8(name, width, height, pixel):
    """As write_bmp, with a colour table: the picture may use at most 256 colours."""
    colours = []
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            c = pixel(x, y)
            if c not in colours:
                colours.append(c)
            row.append(colours.index(c))
        row += b"\0" * (((width + 3) & ~3) - width)
        rows.append(row)
    if len(colours) > 256:
        raise ValueError(f"{name}: {len(colours)} colours")
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    data = b"".join(rows)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 2835, 2835, len(colours), 0)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + table + data)


def greyed(pixel):
    """The picture as a disabled button shows it: light greys that keep its shapes readable."""
    def grey(x, y):
        c = pixel(x, y)
        if c == GREY:
            return GREY
        lum = (c[0] * 30 + c[1] * 59 + c[2] * 11) // 100
        v = 118 + lum * 100 // 255
        # Not the background grey, which the toolbar leaves out.
        return (v, v, v) if v != GREY[0] else (v + 1, v + 1, v + 1)
    return grey


def printer(x, y):
    # Paper coming out of a dark printer body with a green lamp.
    if 9 <= x <= 22 and 3 <= y <= 12:
        return (40, 40, 40) if x in (9, 22) or y == 3 else (255, 255, 255)
    if 4 <= x <= 27 and 12 <= y <= 23:
        if x in (4, 27) or y in (12, 23):
            return (20, 20, 20)
        if 22 <= x <= 24 and 15 <= y <= 16:
            return (0, 200, 0)
        return (90, 96, 110)
    if 9 <= x <= 22 and 20 <= y <= 28:
        if y >= 24 and (x - 9) % 3 == 0 and y % 2 == 0:
            return (60, 60, 60)
        return (40, 40, 40) if x in (9, 22) or y == 28 else (255, 255, 255)
    return GREY


def arrow(pointing_right):
    def pixel(x, y):
        u = x if pointing_right else 31 - x
        # Shaft from 5 to 17, head from 17 to 27.
        if 5 <= u <= 17 and 12 <= y <= 19:
            return (20, 90, 180)
        if 17 <= u <= 27 and abs(y - 15.5) <= (27 - u) * 1.1:
            return (20, 90, 180)
        return GREY
    return pixel


def banner(x, y):
    # White on the right, where the company's details are painted; a blue band with three silos on the left.
    t = min(1.0, x / 420.0)
    base = (16 + int(t * 239), 70 + int(t * 185), 140 + int(t * 115))
    for left in (30, 70, 110):
        if left <= x <= left + 26 and 18 <= y <= 70:
            return (235, 235, 240) if (x - left) in (0, 26) or y == 70 else (200, 205, 215)
        if left <= x <= left + 26 and 8 <= y < 18 and abs(x - left - 13) <= (y - 8) * 1.4:
            return (170, 40, 40)
    if y >= 76:
        return (16, 70, 140)
    return base


def rebar(x, y):
    t = y / 47.0
    v = int(90 + 50 * math.sin(t * math.pi))
    return (v // 3, v // 2 + 20, v + 60)


for name, picture in (("print", printer), ("next", arrow(True)), ("previous", arrow(False))):
    write_bmp8(name + ".bmp", 32, 32, picture)
    write_bmp8(name + "_disabled.bmp", 32, 32, greyed(picture))
write_bmp("banner.bmp", 800, 80, banner)
write_bmp("rebar.bmp", 48, 48, rebar)
