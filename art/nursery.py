"""Nursery: the crib with bars and a mobile, the dresser, the night light,
the toy shelf with toys, the changing table, the rocking chair and the
play mat.

Each model faces +Z, stands on y = 0 and is centred on its footprint (the
crib lies along Z); the sizes match the room's colliders
(prefabs/house/nursery.json).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import Mat, Model, build_all, cupboard, legs  # noqa: E402

CRIB_WOOD = "#f3ede2"
BIRCH = "#d2b48a"
OAK = "#b4845a"
MATTRESS = "#f7f1e3"
SHEET_MINT = "#bfe3d3"
MOBILE_COLOURS = ["#e8b63c", "#e3a9b8", "#8fc3e8", "#a6d49a"]
DRESSER_PAINT = "#f2efe8"
KNOB_PINK = "#e3a9b8"
NIGHT_LIGHT = "#fff2c4"
TOYS = {"ball": "#6fb46a", "block_a": "#e8b63c", "block_b": "#d2483e", "block_c": "#3f7cc4"}
PAD = "#f2c6d2"
MAT_COLOURS = ["#f2c6d2", "#bfe3d3", "#f7e3a6", "#c9d8f2"]

CRIB_W, CRIB_L, CRIB_TOP, MATTRESS_TOP = 0.8, 1.4, 1.02, 0.84
DRESSER_W, DRESSER_H, DRESSER_D = 1.0, 0.8, 0.5
SHELF_W, SHELF_H, SHELF_D = 1.2, 1.0, 0.35
CHANGE_W, CHANGE_H, CHANGE_D = 1.0, 0.9, 0.6
ROCKER_W, ROCKER_SEAT = 0.56, 0.42
PLAYMAT_W, PLAYMAT_TILES = 2.0, 4

crib_wood = Mat("CribWood", CRIB_WOOD, 0.5)
birch = Mat("Birch", BIRCH, 0.55, "textures/wood.png", 1.0)
oak = Mat("Oak", OAK, 0.55, "textures/wood.png", 1.0)
paint = Mat("Paint", DRESSER_PAINT, 0.5)
knob = Mat("Knob", KNOB_PINK, 0.4)


def crib():
    m = Model("Crib")
    hw, hl = CRIB_W / 2, CRIB_L / 2
    post = 0.025
    # Corner posts, top and bottom rails, bars all round, the mattress.
    for x in (-hw + post, hw - post):
        for z in (-hl + post, hl - post):
            m.slab(x - post, x + post, 0, CRIB_TOP + 0.04, z - post, z + post, crib_wood)
            m.ball((x, CRIB_TOP + 0.06, z), 0.03, crib_wood, rings=5, sides=8)
    for y in (0.3, CRIB_TOP - 0.02):
        for s in (-1, 1):
            m.slab(-hw, hw, y - 0.02, y + 0.02, s * (hl - post) - 0.015, s * (hl - post) + 0.015, crib_wood)
            m.slab(s * (hw - post) - 0.015, s * (hw - post) + 0.015, y - 0.02, y + 0.02, -hl, hl, crib_wood)
    bar = 0.011
    for s in (-1, 1):
        n = 11
        for i in range(1, n):
            z = -hl + post + (CRIB_L - 2 * post) * i / n
            m.rod((s * (hw - post), 0.32, z), (s * (hw - post), CRIB_TOP - 0.04, z), bar, crib_wood, sides=5)
        n = 6
        for i in range(1, n):
            x = -hw + post + (CRIB_W - 2 * post) * i / n
            m.rod((x, 0.32, s * (hl - post)), (x, CRIB_TOP - 0.04, s * (hl - post)), bar, crib_wood, sides=5)
    m.slab(-hw + post, hw - post, 0.6, 0.64, -hl + post, hl - post, crib_wood)
    m.rounded_box((0, (0.64 + MATTRESS_TOP) / 2, 0), (CRIB_W - 0.08, MATTRESS_TOP - 0.64, CRIB_L - 0.08), 0.04,
                  Mat("Mattress", SHEET_MINT, 0.95, "textures/fabric.png", 0.4))
    # The mobile on an arm from the head end, its toys hanging over the middle.
    top = 1.8
    m.rod((0, CRIB_TOP, -hl + post), (0, top, -hl + post), 0.012, birch, sides=6)
    m.rod((0, top, -hl + post), (0, top, 0), 0.012, birch, sides=6)
    m.cylinder((0, top - 0.02, 0), 0.015, 0.03, birch, sides=6)
    for i, c in enumerate(MOBILE_COLOURS):
        a = i * 3.14159 / 2
        import math
        x, z = 0.16 * math.cos(a), 0.16 * math.sin(a)
        m.rod((0, top - 0.02, 0), (x, top - 0.05, z), 0.004, birch, sides=4)
        m.rod((x, top - 0.05, z), (x, top - 0.2, z), 0.002, Mat("String", "#fbf8f0", 0.9), sides=3)
        shape = Mat(f"Mobile{i}", c, 0.5)
        if i % 2:
            m.ball((x, top - 0.24, z), 0.045, shape, rings=5, sides=8)
        else:
            m.cylinder((x, top - 0.28, z), 0.05, 0.06, shape, sides=5, rot=None)
    return m


def dresser():
    m = Model("Dresser")
    hw, hd = DRESSER_W / 2, DRESSER_D / 2
    legs(m, -hw, hw, -hd, hd, 0.08, 0.025, oak, inset=0.05)
    cupboard(m, -hw, hw, 0.08, DRESSER_H - 0.03, -hd, hd, paint, paint, knob, doors=0, drawers=3,
             drawer_h=(DRESSER_H - 0.11) / 3, knobs=True)
    m.rounded_box((0, DRESSER_H - 0.015, 0), (DRESSER_W + 0.02, 0.03, DRESSER_D + 0.02), 0.01, oak)
    # A photo frame and a little stack of nappies on top.
    m.slab(0.25, 0.4, DRESSER_H, DRESSER_H + 0.18, -0.1, -0.08, Mat("Frame", "#e8b63c", 0.4), rot=(-8, -10, 0))
    for k in range(3):
        m.rounded_box((0.0, DRESSER_H + 0.025 + 0.045 * k, 0.0), (0.26, 0.045, 0.18), 0.015,
                      Mat("Nappy", "#fbf8f0", 0.9))
    return m


def night_light():
    m = Model("NightLight")
    # A mushroom lamp: a wooden foot and a glowing cap.
    m.lathe((0, 0, 0), [(0, 0), (0.08, 0), (0.07, 0.03), (0.035, 0.05), (0.03, 0.15), (0, 0.15)], birch, sides=14)
    m.lathe((0, 0.13, 0), [(0, 0), (0.1, 0), (0.1, 0.015), (0.085, 0.08), (0.04, 0.125), (0, 0.135)],
            Mat("Cap", NIGHT_LIGHT, 0.4), sides=16)
    for k in range(5):
        import math
        a = k * 1.25
        m.ball((0.075 * math.cos(a), 0.19 + 0.01 * (k % 2), 0.075 * math.sin(a)), 0.012,
               Mat("Spot", "#f7d98a", 0.5), rings=3, sides=6)
    return m


def toy_shelf():
    m = Model("ToyShelf")
    hw, hd = SHELF_W / 2, SHELF_D / 2
    t = 0.025
    # An open cubby shelf: 3 x 2 boxes, some with fabric bins; toys on top.
    m.slab(-hw, hw, 0, t, -hd, hd, birch)
    m.slab(-hw, hw, SHELF_H - t, SHELF_H, -hd, hd, birch)
    m.slab(-hw, hw, SHELF_H / 2 - t / 2, SHELF_H / 2 + t / 2, -hd, hd, birch)
    for i in range(4):
        x = -hw + i * (SHELF_W - t) / 3
        m.slab(x, x + t, 0, SHELF_H, -hd, hd, birch)
    m.slab(-hw, hw, 0, SHELF_H, -hd, -hd + 0.01, paint)
    bins = ["#8fc3e8", "#e3a9b8", "#a6d49a"]
    cw = (SHELF_W - t) / 3
    for i in range(3):
        x0 = -hw + t + i * cw
        if i != 1:
            m.rounded_box((x0 + cw / 2 - t / 2, 0.2, 0.02), (cw - 0.06, 0.34, SHELF_D - 0.06), 0.02,
                          Mat(f"Bin{i}", bins[i], 0.9, "textures/fabric.png", 0.3))
    # Books in the upper middle cubby, a stacking tower, ball and blocks on top.
    for k in range(5):
        x = -cw / 2 + 0.03 + k * 0.05
        m.slab(x, x + 0.04, SHELF_H / 2 + t / 2, SHELF_H / 2 + 0.28 - 0.03 * (k % 2), -hd + 0.05, hd - 0.05,
               Mat(f"Book{k % 3}", ["#d2483e", "#3f7cc4", "#e8b63c"][k % 3], 0.7))
    y = SHELF_H
    m.ball((-0.3, y + 0.1, 0), 0.1, Mat("Ball", TOYS["ball"], 0.4), rings=8, sides=12)
    for k, (c, dx) in enumerate(((TOYS["block_a"], 0.25), (TOYS["block_b"], 0.38), (TOYS["block_c"], 0.31))):
        yy = y + (0.08 if k == 2 else 0)
        m.rounded_box((dx, yy + 0.04, 0), (0.08, 0.08, 0.08), 0.01, Mat(f"Block{k}", c, 0.4), rot=(0, 15 * k, 0))
    for k, c in enumerate(MOBILE_COLOURS):
        m.cylinder((0.05, y + 0.035 * k, 0), 0.07 - 0.012 * k, 0.035, Mat(f"Ring{k}", c, 0.4), sides=12)
    m.rod((0.05, y, 0), (0.05, y + 0.2, 0), 0.01, birch, sides=6)
    return m


def changing_table():
    m = Model("ChangingTable")
    hw, hd = CHANGE_W / 2, CHANGE_D / 2
    top = CHANGE_H - 0.03
    cupboard(m, -hw, hw, 0.06, top, -hd, hd, paint, paint, knob, doors=2, drawers=1, drawer_h=0.2, knobs=True)
    m.slab(-hw, hw, 0, 0.06, -hd + 0.02, hd - 0.04, oak)
    m.slab(-hw, hw, top, CHANGE_H, -hd, hd, oak)
    # Raised edges round the top and the padded mat.
    for s in (-1, 1):
        m.slab(s * hw - 0.02, s * hw + 0.0 if s > 0 else s * hw + 0.02, CHANGE_H, CHANGE_H + 0.1, -hd, hd, oak)
    m.slab(-hw, hw, CHANGE_H, CHANGE_H + 0.12, -hd, -hd + 0.02, oak)
    m.rounded_box((0, CHANGE_H + 0.03, 0.0), (CHANGE_W - 0.1, 0.06, CHANGE_D - 0.08), 0.025,
                  Mat("Pad", PAD, 0.9, "textures/fabric.png", 0.3), bulge=0.01)
    return m


def rocking_chair():
    m = Model("RockingChair")
    import math
    h = ROCKER_W / 2
    # Two curved rockers, legs up to the seat, a spindle back with a cushion.
    for x in (-h + 0.03, h - 0.03):
        pts = []
        for k in range(9):
            t = -1 + 2 * k / 8
            pts.append((x, 0.05 + 0.06 * t * t, 0.36 * t))
        for a, b in zip(pts, pts[1:]):
            m.rod(a, b, 0.018, oak, sides=6)
        m.rod((x, 0.06, -0.2), (x, ROCKER_SEAT, -0.22), 0.018, oak, sides=6)
        m.rod((x, 0.06, 0.2), (x, ROCKER_SEAT, 0.2), 0.018, oak, sides=6)
        m.rod((x, ROCKER_SEAT, -0.22), (x, ROCKER_SEAT + 0.55, -0.32), 0.02, oak, sides=6)
        m.rod((x, ROCKER_SEAT + 0.18, -0.2), (x, ROCKER_SEAT + 0.2, 0.18), 0.016, oak, sides=6)
    m.rounded_box((0, ROCKER_SEAT, 0), (ROCKER_W, 0.04, 0.46), 0.012, oak)
    m.rounded_box((0, ROCKER_SEAT + 0.04, 0.01), (ROCKER_W - 0.06, 0.05, 0.42), 0.02,
                  Mat("Cushion", "#bfe3d3", 0.95, "textures/fabric.png", 0.3), bulge=0.01)
    for k in range(5):
        x = -h + 0.08 + k * (ROCKER_W - 0.16) / 4
        m.rod((x, ROCKER_SEAT + 0.02, -0.22), (x, ROCKER_SEAT + 0.52, -0.31), 0.01, oak, sides=5)
    m.rounded_box((0, ROCKER_SEAT + 0.55, -0.315), (ROCKER_W - 0.02, 0.06, 0.04), 0.015, oak, rot=(-10, 0, 0))
    return m


def play_mat():
    m = Model("PlayMat")
    n = PLAYMAT_TILES
    w = PLAYMAT_W / n
    mats = [Mat(f"Foam{i}", c, 0.9, "textures/carpet.png", 0.5) for i, c in enumerate(MAT_COLOURS)]
    for i in range(n):
        for j in range(n):
            x0 = -PLAYMAT_W / 2 + i * w
            z0 = -PLAYMAT_W / 2 + j * w
            m.slab(x0 + 0.004, x0 + w - 0.004, 0, 0.014, z0 + 0.004, z0 + w - 0.004, mats[(i + 2 * j) % 4])
    return m


MODELS = {
    "crib": crib,
    "dresser": dresser,
    "night_light": night_light,
    "toy_shelf": toy_shelf,
    "changing_table": changing_table,
    "rocking_chair": rocking_chair,
    "play_mat": play_mat,
}

if __name__ == "__main__":
    build_all(MODELS)
