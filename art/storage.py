"""Store room and hallway: the shelving with boxes and tins, crates, the
bucket; the coat stand with a coat, the shoe rack with shoes, the console
table with a vase of flowers and a mirror, the hall runner.

Each model faces +Z, stands on y = 0 and is centred on its footprint; the
sizes match the rooms' colliders (prefabs/house/store_room.json,
hallway.json).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import Mat, Model, build_all, legs  # noqa: E402

PINE = "#d2b48a"
OAK = "#a8784c"
WALNUT = "#5e4433"
GREY_METAL = "#8a9098"
CARDBOARD = "#c49a6c"
TAPE = "#e6d3a8"
TIN_COLOURS = ["#d2483e", "#3f7cc4", "#e8e0cc", "#6fb46a"]
BOX_COLOURS = ["#8fc3e8", "#f2c6d2", "#efe3c9"]
BUCKET_YELLOW = "#e8b63c"
COAT_BLUE = "#4f6a8f"
SCARF_RED = "#c4674f"
HAT = "#6a4a36"
SHOE_COLOURS = ["#3b2a20", "#d2483e", "#efe3c9", "#3f7cc4"]
VASE = "#6fb46a"
FLOWERS = ["#f2c6d2", "#e8b63c", "#fbf8f0"]
MIRROR = "#a7bfcc"
RUNNER_RED = "#b65d58"
RUNNER_EDGE = "#e8d8b0"

SHELVES_W, SHELVES_H, SHELVES_D, SHELVES_LEVELS = 3.0, 1.8, 0.45, 4
CRATE, CRATE_SMALL = (0.6, 0.6, 0.6), (0.5, 0.6, 0.5)
BUCKET_R, BUCKET_H = 0.175, 0.4
COAT_STAND_H = 1.8
SHOE_RACK_W, SHOE_RACK_H, SHOE_RACK_D = 1.0, 0.5, 0.45
CONSOLE_W, CONSOLE_H, CONSOLE_D, MIRROR_BACK = 1.2, 0.8, 0.35, -0.19
RUNNER_W, RUNNER_L = 1.4, 12.5

pine = Mat("Pine", PINE, 0.6, "textures/wood.png", 1.0)
oak = Mat("Oak", OAK, 0.55, "textures/wood.png", 1.0)
walnut = Mat("Walnut", WALNUT, 0.5, "textures/wood.png", 1.0)
metal = Mat("Metal", GREY_METAL, 0.4, metallic=0.6)
cardboard = Mat("Cardboard", CARDBOARD, 0.9, "textures/carpet.png", 0.4)


def shelving():
    m = Model("Shelving")
    hw, hd = SHELVES_W / 2, SHELVES_D / 2
    # Metal uprights, pine boards, and what a store room keeps on them.
    for x in (-hw + 0.02, -hw / 3, hw / 3, hw - 0.02):
        for z in (-hd + 0.02, hd - 0.02):
            m.slab(x - 0.02, x + 0.02, 0, SHELVES_H, z - 0.02, z + 0.02, metal)
    step = SHELVES_H / SHELVES_LEVELS
    k = 0
    for level in range(SHELVES_LEVELS):
        y = 0.05 + level * step
        m.slab(-hw, hw, y, y + 0.025, -hd, hd, pine)
        x = -hw + 0.12
        while x < hw - 0.3:
            kind = (k * 7 + level) % 4
            if kind == 0:
                w = 0.45
                m.slab(x, x + w, y + 0.025, y + 0.025 + 0.28, -hd + 0.04, hd - 0.06, cardboard)
                m.slab(x + w / 2 - 0.03, x + w / 2 + 0.03, y + 0.3, y + 0.306, -hd + 0.04, hd - 0.06,
                       Mat("Tape", TAPE, 0.5))
            elif kind == 1:
                w = 0.4
                m.rounded_box((x + w / 2, y + 0.025 + 0.12, 0), (w, 0.24, SHELVES_D - 0.1), 0.02,
                              Mat(f"Box{k % 3}", BOX_COLOURS[k % 3], 0.5))
            elif kind == 2:
                w = 0.36
                for i in range(3):
                    m.cylinder((x + 0.06 + 0.12 * i, y + 0.025, 0.02), 0.055, 0.14,
                               Mat(f"Tin{(k + i) % 4}", TIN_COLOURS[(k + i) % 4], 0.4, metallic=0.3), sides=12)
            else:
                w = 0.3
            x += w + 0.08
            k += 1
    return m


def crate(size, name):
    def make():
        m = Model(name)
        hx, hy, hz = size[0] / 2, size[1], size[2] / 2
        # Slatted sides on four corner posts.
        for x in (-hx + 0.025, hx - 0.025):
            for z in (-hz + 0.025, hz - 0.025):
                m.slab(x - 0.025, x + 0.025, 0, hy, z - 0.025, z + 0.025, pine)
        slats = 4
        for i in range(slats):
            y0 = 0.02 + i * (hy - 0.02) / slats
            y1 = y0 + (hy - 0.02) / slats - 0.03
            for s in (-1, 1):
                m.slab(-hx, hx, y0, y1, s * hz - 0.012, s * hz + 0.012, pine)
                m.slab(s * hx - 0.012, s * hx + 0.012, y0, y1, -hz, hz, pine)
        m.slab(-hx + 0.02, hx - 0.02, 0, 0.02, -hz + 0.02, hz - 0.02, pine)
        # Stencilled mark on the front.
        m.slab(-0.1, 0.1, hy * 0.45, hy * 0.58, hz + 0.012, hz + 0.014, Mat("Stencil", "#5e4433", 0.8))
        return m
    return make


def bucket():
    m = Model("Bucket")
    yellow = Mat("Bucket", BUCKET_YELLOW, 0.4)
    m.lathe((0, 0, 0), [(0, 0), (BUCKET_R - 0.03, 0), (BUCKET_R, BUCKET_H), (BUCKET_R - 0.012, BUCKET_H),
                        (BUCKET_R - 0.04, 0.03), (0, 0.03)], yellow, sides=20)
    # The wire handle, an arc over the top.
    pts = [(BUCKET_R * math.cos(a), BUCKET_H + 0.12 * math.sin(a), 0) for a in
           [math.pi * i / 8 for i in range(9)]]
    for a, b in zip(pts, pts[1:]):
        m.rod(a, b, 0.006, metal, sides=5)
    return m


def coat_stand():
    m = Model("CoatStand")
    # Three feet, a turned pole, hooks, a coat, a scarf and a hat.
    for k in range(3):
        a = k * 2 * math.pi / 3
        m.rod((0, 0.15, 0), (0.2 * math.cos(a), 0.01, 0.2 * math.sin(a)), 0.018, walnut, sides=6)
    m.lathe((0, 0, 0), [(0.03, 0.1), (0.028, 1.2), (0.022, COAT_STAND_H - 0.05), (0.035, COAT_STAND_H - 0.02),
                        (0, COAT_STAND_H)], walnut, sides=10)
    for k in range(4):
        a = k * math.pi / 2 + 0.4
        m.rod((0, 1.68, 0), (0.15 * math.cos(a), 1.76, 0.15 * math.sin(a)), 0.012, walnut, sides=6)
    coat = Mat("Coat", COAT_BLUE, 0.95, "textures/fabric.png", 0.4)
    m.lathe((0, 0.75, 0.12), [(0, 0), (0.2, 0), (0.19, 0.45), (0.13, 0.8), (0.05, 0.9), (0, 0.9)], coat, sides=12)
    m.rounded_box((0, 1.45, 0.17), (0.06, 0.2, 0.05), 0.02, coat)
    m.rounded_box((-0.06, 1.3, 0.12), (0.12, 0.55, 0.25), 0.05, Mat("Scarf", SCARF_RED, 0.95, "textures/carpet.png", 0.3),
                  rot=(0, 0, 6))
    hat = Mat("Hat", HAT, 0.8)
    m.cylinder((0.13, 1.72, -0.08), 0.14, 0.012, hat, sides=16)
    m.cylinder((0.13, 1.73, -0.08), 0.085, 0.1, hat, sides=14, top=0.075)
    return m


def shoe_rack():
    m = Model("ShoeRack")
    hw, hd = SHOE_RACK_W / 2, SHOE_RACK_D / 2
    for x in (-hw, hw - 0.03):
        m.slab(x, x + 0.03, 0, SHOE_RACK_H, -hd, hd, oak)
    for y in (0.05, 0.26, SHOE_RACK_H - 0.02):
        m.slab(-hw, hw, y, y + 0.02, -hd, hd, oak)
    # Pairs of shoes on the two shelves.
    for level, y in enumerate((0.07, 0.28)):
        for p in range(3):
            c = Mat(f"Shoe{(p + level) % 4}", SHOE_COLOURS[(p + level) % 4], 0.5)
            x = -hw + 0.2 + p * 0.3
            for dx in (-0.05, 0.05):
                m.rounded_box((x + dx, y + 0.04, 0.02), (0.08, 0.07, 0.26), 0.03, c)
    return m


def console_table():
    m = Model("ConsoleTable")
    hw, hd = CONSOLE_W / 2, CONSOLE_D / 2
    m.rounded_box((0, CONSOLE_H - 0.02, 0), (CONSOLE_W, 0.04, CONSOLE_D), 0.012, walnut)
    m.slab(-hw + 0.04, hw - 0.04, CONSOLE_H - 0.14, CONSOLE_H - 0.04, -hd + 0.03, hd - 0.03, walnut)
    m.slab(-0.2, 0.2, CONSOLE_H - 0.13, CONSOLE_H - 0.05, hd - 0.03, hd - 0.02, oak)
    m.ball((0, CONSOLE_H - 0.09, hd - 0.01), 0.014, Mat("Brass", "#c9a35a", 0.3, metallic=0.7), rings=4, sides=6)
    legs(m, -hw, hw, -hd, hd, CONSOLE_H - 0.04, 0.022, walnut, inset=0.05, top=0.028)
    m.slab(-hw + 0.05, hw - 0.05, 0.15, 0.17, -hd + 0.05, hd - 0.05, walnut)
    # A vase of flowers, a bowl for keys; the mirror on the wall behind.
    vx = -0.3
    m.lathe((vx, CONSOLE_H, 0), [(0, 0), (0.06, 0), (0.08, 0.12), (0.045, 0.24), (0.05, 0.28), (0, 0.27)],
            Mat("Vase", VASE, 0.25), sides=14)
    for k in range(5):
        a = k * 1.3
        tip = (vx + 0.1 * math.cos(a), CONSOLE_H + 0.45 + 0.05 * (k % 2), 0.1 * math.sin(a))
        m.rod((vx, CONSOLE_H + 0.25, 0), tip, 0.005, Mat("Stem", "#5b8c5a", 0.7), sides=4)
        m.ball(tip, 0.04, Mat(f"Flower{k % 3}", FLOWERS[k % 3], 0.7), rings=4, sides=7)
    m.lathe((0.3, CONSOLE_H, 0), [(0, 0), (0.05, 0), (0.1, 0.05), (0.095, 0.055), (0, 0.01)],
            Mat("Bowl", "#e8e0cc", 0.4), sides=14)
    z = MIRROR_BACK
    m.rounded_box((0, 1.55, z + 0.015), (0.66, 0.76, 0.03), 0.012, Mat("Frame", "#c9a35a", 0.35, metallic=0.5))
    m.slab(-0.29, 0.29, 1.21, 1.89, z + 0.03, z + 0.034, Mat("Mirror", MIRROR, 0.05, metallic=0.6))
    return m


def runner():
    m = Model("Runner")
    hw, hl = RUNNER_W / 2, RUNNER_L / 2
    edge = Mat("RunnerEdge", RUNNER_EDGE, 1.0, "textures/carpet.png", 0.5)
    m.slab(-hw, hw, 0, 0.012, -hl, hl, edge)
    m.slab(-hw + 0.1, hw - 0.1, 0.0121, 0.0125, -hl + 0.1, hl - 0.1,
           Mat("Runner", RUNNER_RED, 1.0, "textures/carpet.png", 0.5))
    # A row of pale diamonds down the middle.
    for i in range(12):
        z = -hl + 0.5 + i * (RUNNER_L - 1.0) / 11
        m.slab(-0.2, 0.2, 0.0126, 0.013, z - 0.2, z + 0.2, edge, rot=(0, 45, 0))
    return m


MODELS = {
    "shelving": shelving,
    "crate": crate(CRATE, "Crate"),
    "crate_small": crate(CRATE_SMALL, "CrateSmall"),
    "bucket": bucket,
    "coat_stand": coat_stand,
    "shoe_rack": shoe_rack,
    "console_table": console_table,
    "runner": runner,
}

if __name__ == "__main__":
    build_all(MODELS)
