"""The house's textures, drawn with numpy and written as PNG.

Most are detail maps: light greys around 0.9 that a material's colour tints,
so one wood grain serves oak, pine and walnut and the colours stay where the
materials say. Floors, tiles, wallpapers, skies and pictures carry their own
colours. Every texture tiles seamlessly (noise is filtered in frequency
space, patterns repeat a whole number of times across the image).

    /usr/bin/python3 art/textures.py assets/textures        # all
    /usr/bin/python3 art/textures.py assets/textures wood   # one
"""
import os
import struct
import sys
import zlib

import numpy as np

SIZE = 256
SEED = 7

# Wood: grain streaks along u, a few darker rings, pores.
WOOD_STREAKS = 0.10
WOOD_RINGS = 0.07
# Floorboards: four boards across, each about a third of the width long,
# ends staggered; grout-dark seams.
BOARDS_ACROSS = 4
BOARD_SEAM = 0.55
# Fabric weave and carpet pile.
WEAVE_THREADS = 64
CARPET_SPECKLE = 0.10
# Kitchen floor: 4 x 4 checker of cream and terracotta; bathroom: 8 x 8
# white tiles, grey grout.
KITCHEN_TILE_A = (0.93, 0.89, 0.80)
KITCHEN_TILE_B = (0.74, 0.46, 0.34)
BATH_TILE = (0.95, 0.96, 0.97)
BATH_GROUT = (0.70, 0.72, 0.74)
# Skies seen through the windows.
DAY_TOP, DAY_HORIZON = (0.36, 0.60, 0.92), (0.80, 0.90, 0.99)
NIGHT_TOP, NIGHT_HORIZON = (0.02, 0.03, 0.10), (0.10, 0.12, 0.26)
GARDEN = (0.36, 0.58, 0.30)
NIGHT_GARDEN = (0.04, 0.07, 0.06)


def write_png(path, rgb):
    a = np.clip(np.asarray(rgb) * 255.0 + 0.5, 0, 255).astype(np.uint8)
    h, w = a.shape[:2]
    if a.ndim == 2:
        a = np.stack([a] * 3, axis=-1)
    raw = b"".join(b"\x00" + a[y].tobytes() for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


rng = np.random.default_rng(SEED)


def noise(fx, fy, size=SIZE):
    """Tileable noise in -1..1 with features about size/fx by size/fy."""
    white = rng.standard_normal((size, size))
    ky = np.fft.fftfreq(size)[:, None] * size
    kx = np.fft.fftfreq(size)[None, :] * size
    falloff = np.exp(-((kx / fx) ** 2 + (ky / fy) ** 2))
    n = np.real(np.fft.ifft2(np.fft.fft2(white) * falloff))
    return n / (np.abs(n).max() + 1e-9)


def grid():
    y, x = np.mgrid[0:SIZE, 0:SIZE] / SIZE
    return x, y


def detail(v, mean=0.9):
    """A grey detail map around `mean`, never above 1."""
    v = v - v.mean() + mean
    return np.clip(v, 0, 1)


def tint(v, colour):
    return np.asarray(v)[..., None] * np.asarray(colour)[None, None, :]


def wood():
    x, y = grid()
    # Long fine streaks along u, gently wavering rings, a few pores.
    warp = noise(1, 2) * 0.02
    streaks = noise(2, 48)
    fine = noise(4, 90)
    rings = np.sin(2 * np.pi * (10 * y + warp * 10 + noise(1, 2) * 0.25))
    pores = noise(60, 60)
    v = WOOD_STREAKS * streaks + 0.05 * fine - WOOD_RINGS * np.clip(rings, 0, 1) ** 4 + 0.02 * pores
    return detail(v)


def floorboards():
    x, y = grid()
    board = np.floor(y * BOARDS_ACROSS)
    offset = (board * 0.37) % 1.0
    along = (x + offset) % 1.0
    plank = np.floor((x + offset) * 3) % 3
    v = wood() + 0.03 * np.sin(board * 2.1 + plank * 1.7)
    edge_y = np.abs((y * BOARDS_ACROSS) % 1.0 - 0.5) > 0.49
    edge_x = np.abs(((along * 3) % 1.0) - 0.5) > 0.497
    v = np.where(edge_y | edge_x, v * BOARD_SEAM, v)
    return detail(v, 0.88)


def fabric():
    x, y = grid()
    wx = np.sin(2 * np.pi * WEAVE_THREADS * x)
    wy = np.sin(2 * np.pi * WEAVE_THREADS * y)
    over = np.sign(np.sin(np.pi * WEAVE_THREADS * x) * np.sin(np.pi * WEAVE_THREADS * y))
    v = 0.05 * np.where(over > 0, wx, wy) + 0.04 * noise(8, 8)
    return detail(v, 0.92)


def carpet():
    return detail(CARPET_SPECKLE * noise(90, 90) + 0.05 * noise(6, 6), 0.9)


def tiles(n, a, b, grout, gap=0.035):
    x, y = grid()
    cx, cy = np.floor(x * n), np.floor(y * n)
    fx, fy = (x * n) % 1.0, (y * n) % 1.0
    checker = ((cx + cy) % 2)[..., None]
    colour = np.where(checker > 0, np.asarray(b), np.asarray(a))
    shade = 1 + 0.03 * noise(30, 30)[..., None] + 0.02 * np.sin(cx * 3.1 + cy * 1.3)[..., None]
    colour = colour * shade
    line = ((fx < gap) | (fx > 1 - gap) | (fy < gap) | (fy > 1 - gap))[..., None]
    return np.where(line, np.asarray(grout), colour)


def kitchen_tiles():
    return tiles(4, KITCHEN_TILE_A, KITCHEN_TILE_B, (0.55, 0.50, 0.45))


def bath_tiles():
    return tiles(8, BATH_TILE, BATH_TILE, BATH_GROUT, gap=0.05)


# Wallpapers are detail maps too (the room's wall colour tints them); each
# image is 0.5 m of wall across and up.

def wallpaper_stripes():
    x, y = grid()
    v = np.where((x * 8) % 1.0 < 0.5, 0.97, 0.88) + 0.02 * noise(20, 20)
    return detail(v, 0.93)


def wallpaper_dots(stars=False):
    x, y = grid()
    v = np.full((SIZE, SIZE), 0.96)
    for cx, cy in ((0.25, 0.25), (0.75, 0.75)):
        dx = (x - cx + 0.5) % 1.0 - 0.5
        dy = (y - cy + 0.5) % 1.0 - 0.5
        if stars:
            ang = np.arctan2(dy, dx)
            r = np.hypot(dx, dy) / (0.07 + 0.035 * np.cos(5 * ang))
        else:
            r = np.hypot(dx, dy) / 0.05
        v = np.where(r < 1, 0.80, v)
    return detail(v + 0.015 * noise(20, 20), 0.93)


def wallpaper_damask():
    x, y = grid()
    a = np.cos(2 * np.pi * 2 * x) * np.cos(2 * np.pi * 2 * y)
    b = np.cos(2 * np.pi * 4 * (x + y)) * np.cos(2 * np.pi * 4 * (x - y))
    v = 0.95 - 0.09 * (np.abs(a + 0.4 * b) > 0.75)
    return detail(v + 0.015 * noise(20, 20), 0.93)


def wallpaper_lattice():
    x, y = grid()
    d1 = np.abs(((x + y) * 4) % 1.0 - 0.5)
    d2 = np.abs(((x - y) * 4) % 1.0 - 0.5)
    v = np.where((d1 < 0.03) | (d2 < 0.03), 0.84, 0.96)
    return detail(v + 0.015 * noise(20, 20), 0.93)


def wall_tiles():
    return detail(tiles(6, (1, 1, 1), (1, 1, 1), (0.8, 0.8, 0.8), gap=0.03)[..., 0], 0.95)


def plaster():
    return detail(0.04 * noise(12, 12) + 0.02 * noise(60, 60), 0.95)


def sky(top, horizon, ground, stars):
    x, y = grid()
    t = np.clip(y / 0.72, 0, 1)[..., None]  # row 0 is the top
    colour = np.asarray(top) * (1 - t) + np.asarray(horizon) * t
    clouds = np.clip(noise(3, 6) * 1.6 - 0.5, 0, 1)[..., None] * (1 - t)
    if not stars:
        colour = colour * (1 - clouds) + clouds * 0.98
    else:
        sparkle = (rng.random((SIZE, SIZE)) > 0.996)[..., None] * (1 - t)
        colour = np.where(sparkle > 0, 0.9, colour)
        moon = np.hypot(x - 0.7, y - 0.2) < 0.06
        colour = np.where(moon[..., None], np.asarray((0.95, 0.93, 0.82)), colour)
    hills = 0.72 + 0.05 * np.sin(2 * np.pi * x * 2) + 0.03 * np.sin(2 * np.pi * x * 5 + 1)
    land = (y > hills)[..., None]
    shade = 1 + 0.1 * noise(20, 20)[..., None]
    return np.where(land, np.asarray(ground) * shade, colour)


def picture_landscape():
    return sky(DAY_TOP, (0.98, 0.85, 0.62), (0.45, 0.62, 0.30), False)


def picture_abstract():
    x, y = grid()
    c = np.full((SIZE, SIZE, 3), 0.95)
    for (cx, cy, r, col) in ((0.3, 0.35, 0.2, (0.85, 0.35, 0.3)), (0.65, 0.6, 0.25, (0.25, 0.45, 0.7)),
                             (0.55, 0.25, 0.12, (0.95, 0.75, 0.2))):
        m = (np.hypot(x - cx, y - cy) < r)[..., None]
        c = np.where(m, np.asarray(col), c)
    return c


def picture_flowers():
    x, y = grid()
    c = np.zeros((SIZE, SIZE, 3)) + np.asarray((0.98, 0.93, 0.80))
    stem = (np.abs(x - 0.5 - 0.05 * np.sin(y * 6)) < 0.012) & (y > 0.45)
    c = np.where(stem[..., None], np.asarray((0.3, 0.55, 0.25)), c)
    for k in range(6):
        ang = np.pi * 2 * k / 6
        m = np.hypot(x - 0.5 - 0.11 * np.cos(ang), y - 0.35 - 0.11 * np.sin(ang)) < 0.08
        c = np.where(m[..., None], np.asarray((0.92, 0.45, 0.55)), c)
    m = np.hypot(x - 0.5, y - 0.35) < 0.06
    return np.where(m[..., None], np.asarray((0.98, 0.80, 0.25)), c)


TEXTURES = {
    "wood": wood,
    "floorboards": floorboards,
    "fabric": fabric,
    "carpet": carpet,
    "tiles_kitchen": kitchen_tiles,
    "tiles_bath": bath_tiles,
    "wall_stripes": wallpaper_stripes,
    "wall_dots": wallpaper_dots,
    "wall_stars": lambda: wallpaper_dots(stars=True),
    "wall_damask": wallpaper_damask,
    "wall_lattice": wallpaper_lattice,
    "wall_tiles": wall_tiles,
    "plaster": plaster,
    "sky_day": lambda: sky(DAY_TOP, DAY_HORIZON, GARDEN, False),
    "sky_night": lambda: sky(NIGHT_TOP, NIGHT_HORIZON, NIGHT_GARDEN, True),
    "picture_landscape": picture_landscape,
    "picture_abstract": picture_abstract,
    "picture_flowers": picture_flowers,
}


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    out = sys.argv[1]
    only = set(sys.argv[2:])
    os.makedirs(out, exist_ok=True)
    for name, make in TEXTURES.items():
        # Same pictures every run: each texture draws from its own stream.
        global rng
        rng = np.random.default_rng([SEED, sum(map(ord, name))])
        if only and name not in only:
            continue
        path = os.path.join(out, name + ".png")
        write_png(path, make())
        print(f"textures: {path}")


if __name__ == "__main__":
    main()
