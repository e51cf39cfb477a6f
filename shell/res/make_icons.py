#!/usr/bin/env python3
"""Draws the database connection dialog's icons into this folder: a database that cannot be reached
(noconnection.ico), and the database server's tray pictures, running with its green arrow (sqlrunning.ico)
and installed but stopped (sqlnotrunning.ico).  Each icon holds a 32 x 32 and a 16 x 16 image, 32-bit with
an alpha channel and the AND mask older systems read.  Run it again after changing a picture."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4  # per pixel and axis: edges come out smoothed


def blend(under, over):
    """Paints colour `over` = (r, g, b, a) onto `under`, both with alpha from 0 to 1."""
    r, g, b, a = over
    ur, ug, ub, ua = under
    out = a + ua * (1 - a)
    if out == 0:
        return (0, 0, 0, 0)
    mix = lambda o, u: (o * a + u * ua * (1 - a)) / out
    return (mix(r, ur), mix(g, ug), mix(b, ub), out)


def render(shapes, size):
    """shapes: a list of inside(x, y) -> (r, g, b) or None on a 32 x 32 canvas, painted in order.  Returns
    size x size rows of (r, g, b, a), top row first."""
    rows = []
    scale = 32.0 / size
    for py in range(size):
        row = []
        for px in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    colour = (0, 0, 0, 0)
                    for shape in shapes:
                        hit = shape(x, y)
                        if hit:
                            colour = blend(colour, (hit[0], hit[1], hit[2], 1.0))
                    a = colour[3]
                    total = [total[0] + colour[0] * a, total[1] + colour[1] * a, total[2] + colour[2] * a,
                             total[3] + a]
            n = SAMPLES * SAMPLES
            alpha = total[3] / n
            if alpha > 0:
                row.append((int(total[0] / total[3]), int(total[1] / total[3]), int(total[2] / total[3]),
                            int(round(alpha * 255))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def dib(rows):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + mask


def write_ico(name, shapes):
    images = [dib(render(shapes, size)) for size in (32, 16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(out + b"".join(images))


def rect(left, top, right, bottom, colour):
    return lambda x, y: colour if left <= x < right and top <= y < bottom else None


def ellipse(cx, cy, rx, ry, colour):
    return lambda x, y: colour if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1 else None


def disc(cx, cy, r, colour):
    return ellipse(cx, cy, r, r, colour)


def triangle(a, b, c, colour):
    def inside(x, y):
        def side(p, q):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
        s = (side(a, b), side(b, c), side(c, a))
        return colour if all(v >= 0 for v in s) or all(v <= 0 for v in s) else None
    return inside


def bar(x0, y0, x1, y1, width, colour):
    """A straight stroke from (x0, y0) to (x1, y1)."""
    length2 = (x1 - x0) ** 2 + (y1 - y0) ** 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / length2))
        dx, dy = x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0))
        return colour if dx * dx + dy * dy <= (width / 2) ** 2 else None
    return inside


OUTLINE = (40, 48, 64)
RED = (200, 30, 30)
WHITE = (255, 255, 255)


def database(left, right, top, bottom):
    """A database drum: three stacked discs seen from the side."""
    cx, rx, ry = (left + right) / 2, (right - left) / 2, 3.2
    shapes = [rect(left - 0.8, top, right + 0.8, bottom, OUTLINE), ellipse(cx, bottom, rx + 0.8, ry + 0.8, OUTLINE),
              rect(left, top, right, bottom, (70, 120, 190)), ellipse(cx, bottom, rx, ry, (70, 120, 190))]
    step = (bottom - top) / 3
    for n in (1, 2):
        y = top + n * step
        shapes += [ellipse(cx, y, rx, ry, OUTLINE), ellipse(cx, y - 0.9, rx, ry, (70, 120, 190))]
    shapes += [ellipse(cx, top, rx + 0.8, ry + 0.8, OUTLINE), ellipse(cx, top, rx, ry, (150, 190, 235))]
    return shapes


def server_tower():
    """The database server: a grey computer case with drive slots and a lamp."""
    return [rect(3, 2, 19, 30, OUTLINE), rect(4, 3, 18, 29, (196, 200, 208)), rect(4, 3, 18, 5, (225, 228, 235)),
            rect(6, 7, 16, 9, (90, 96, 110)), rect(6, 11, 16, 13, (90, 96, 110)), rect(6, 15, 16, 17, (90, 96, 110)),
            disc(14, 25, 1.4, (60, 200, 60))]


def status_badge(colour, mark):
    return [disc(22, 22, 9.5, OUTLINE), disc(22, 22, 8.5, colour)] + mark


# No connection: a database with a red "no" sign over its lower right.
write_ico("noconnection.ico",
          database(4, 22, 6, 25) + [disc(22, 22, 9.5, WHITE), disc(22, 22, 8.5, RED), disc(22, 22, 6.0, WHITE),
                                    bar(17.8, 26.2, 26.2, 17.8, 3.0, RED)])
# Running: the server with a green disc holding a white arrow pointing right (the "play" sign).
write_ico("sqlrunning.ico",
          server_tower() + status_badge((20, 160, 40), [triangle((18.5, 16.5), (18.5, 27.5), (27.5, 22), WHITE)]))
# Installed but stopped: the same server with a red disc holding a white square (the "stop" sign).
write_ico("sqlnotrunning.ico", server_tower() + status_badge(RED, [rect(17.5, 17.5, 26.5, 26.5, WHITE)]))
