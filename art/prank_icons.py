#!/usr/bin/env python3
"""Draws the prank room's object icons (assets/sprites/prank_*.png).

Plain Python, no libraries: each icon is a few filled shapes painted in
order on a 128 x 128 canvas, sampled 3 x 3 per pixel for smooth edges.
Colours and proportions are the constants below; run it again after
changing them:  python3 art/prank_icons.py
"""
import math
import os
import struct
import zlib

SIZE = 128
SUPER = 3
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")

RED = (222, 60, 52)
WHITE = (250, 250, 245)
BLUE = (60, 120, 220)
YELLOW = (250, 205, 50)
ORANGE = (245, 140, 30)
DARK = (40, 40, 48)
GREEN = (70, 160, 60)
GOLD = (250, 190, 40)
GREY = (150, 150, 160)
PINK = (240, 150, 170)
PURPLE = (150, 80, 200)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def star(cx, cy, outer, inner, points=5):
    pts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.pi / points * k - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def line(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


ICONS = {
    "prank_ball": [
        (circle(64, 64, 50), RED),
        (both(circle(64, 64, 50), rect(0, 48, 128, 80)), WHITE),
        (both(circle(64, 64, 50), rect(56, 0, 72, 128)), BLUE),
        (circle(64, 64, 9), YELLOW),
    ],
    "prank_duck": [
        (ellipse(60, 82, 44, 30), YELLOW),
        (circle(84, 44, 24), YELLOW),
        (polygon([(104, 44), (124, 50), (104, 58)]), ORANGE),
        (circle(90, 38, 5), DARK),
        (ellipse(50, 78, 20, 11, -20), (235, 180, 30)),
    ],
    "prank_tomato": [
        (ellipse(64, 72, 50, 44), RED),
        (ellipse(46, 58, 10, 16, 30), (240, 120, 110)),
        (star(64, 32, 26, 9, 5), GREEN),
        (rect(61, 10, 67, 30), GREEN),
    ],
    "prank_sticker": [
        (star(64, 66, 58, 26), GOLD),
        (star(64, 66, 40, 18), (255, 225, 110)),
        (circle(52, 58, 5), DARK),
        (circle(76, 58, 5), DARK),
        (both(ellipse(64, 74, 14, 9), rect(0, 74, 128, 128)), DARK),
    ],
    "prank_rat": [
        (line(28, 88, 6, 60, 6), PINK),
        (ellipse(58, 80, 38, 24), GREY),
        (circle(92, 66, 20), GREY),
        (circle(88, 44, 12), PINK),
        (circle(110, 72, 5), PINK),
        (circle(98, 62, 4), DARK),
    ],
    "prank_gift": [
        (rect(18, 54, 110, 116), PURPLE),
        (rect(12, 40, 116, 58), (175, 105, 225)),
        (rect(56, 40, 72, 116), YELLOW),
        (ellipse(48, 30, 18, 10, 25), YELLOW),
        (ellipse(80, 30, 18, 10, -25), YELLOW),
    ],
    "prank_speaker": [
        (rect(28, 8, 100, 120), DARK),
        (circle(64, 40, 18), (90, 90, 100)),
        (circle(64, 40, 8), (20, 20, 24)),
        (circle(64, 86, 26), (90, 90, 100)),
        (circle(64, 86, 12), (20, 20, 24)),
    ],
}


def render(shapes):
    rows = []
    n = SUPER * SUPER
    for py in range(SIZE):
        row = bytearray([0])  # PNG filter type: none
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SUPER):
                for sx in range(SUPER):
                    x = px + (sx + 0.5) / SUPER
                    y = py + (sy + 0.5) / SUPER
                    colour = None
                    for inside, c in shapes:
                        if inside(x, y):
                            colour = c
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 255
            a = acc[3] // n
            if a:
                # Straight (not premultiplied) alpha: average the covered samples only.
                covered = acc[3] // 255
                row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered, a])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(pixels, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shapes in ICONS.items():
        write_png(os.path.join(OUT, name + ".png"), render(shapes))
        print(name)


if __name__ == "__main__":
    main()
