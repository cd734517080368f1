"""Bedroom: the double bed with duvet and pillows, nightstands, the
wardrobe (walnut here, painted white for the nursery) and an oval rug.

Each model faces +Z, stands on y = 0 and is centred on its footprint (the
bed's head is at -Z); the sizes match the room's colliders
(prefabs/house/bedroom.json, nursery.json for the white wardrobe).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import Mat, Model, build_all, cupboard, legs  # noqa: E402

WALNUT = "#6a4a36"
OAK = "#a8784c"
WHITE_PAINT = "#f2efe8"
BRASS = "#c9a35a"
DUVET = "#6a84a6"
DUVET_STRIPE = "#efe3c9"
SHEET = "#f6f2e8"
PILLOW = "#fbf8f0"
THROW = "#c4674f"
RUG_PINK = "#e3a9b8"
RUG_EDGE = "#fbe9ee"

BED_W, BED_L, BED_H, HEAD_H, HEAD_T = 1.6, 2.1, 0.5, 1.2, 0.1
NIGHTSTAND_W, NIGHTSTAND_H = 0.5, 0.6
WARDROBE_W, WARDROBE_H, WARDROBE_D = 1.2, 2.0, 0.6
RUG_W, RUG_D = 2.0, 1.2

walnut = Mat("Walnut", WALNUT, 0.5, "textures/wood.png", 1.0)
oak = Mat("Oak", OAK, 0.55, "textures/wood.png", 1.0)
brass = Mat("Brass", BRASS, 0.3, metallic=0.7)


def bed():
    m = Model("Bed")
    hw, hl = BED_W / 2, BED_L / 2
    # Headboard at -Z, the frame on short legs, mattress, duvet folded back
    # at the head, two pillows, a throw across the foot.
    m.rounded_box((0, HEAD_H / 2, -hl + HEAD_T / 2), (BED_W, HEAD_H, HEAD_T), 0.03, walnut)
    m.rounded_box((0, HEAD_H - 0.25, -hl + HEAD_T + 0.01), (BED_W - 0.2, 0.3, 0.02), 0.01,
                  Mat("Panel", OAK, 0.5, "textures/wood.png", 1.0))
    legs(m, -hw, hw, -hl + HEAD_T, hl, 0.12, 0.035, walnut, inset=0.06)
    m.slab(-hw, hw, 0.12, 0.3, -hl + HEAD_T, hl, walnut)
    sheet = Mat("Sheet", SHEET, 0.9, "textures/fabric.png", 0.5)
    m.rounded_box((0, 0.39, HEAD_T / 2), (BED_W - 0.06, 0.2, BED_L - HEAD_T - 0.04), 0.05, sheet)
    duvet = Mat("Duvet", DUVET, 0.95, "textures/fabric.png", 0.5)
    m.rounded_box((0, 0.5, 0.2), (BED_W + 0.04, 0.07, BED_L - HEAD_T - 0.5), 0.035, duvet, bulge=0.02)
    m.rounded_box((0, 0.52, -hl + HEAD_T + 0.55), (BED_W + 0.02, 0.06, 0.22), 0.03,
                  Mat("DuvetFold", DUVET_STRIPE, 0.95, "textures/fabric.png", 0.5))
    for x in (-0.38, 0.38):
        m.rounded_box((x, 0.56, -hl + HEAD_T + 0.22), (0.62, 0.14, 0.36), 0.06,
                      Mat("Pillow", PILLOW, 0.95, "textures/fabric.png", 0.5), bulge=0.03, rot=(-10, 0, 0))
    m.rounded_box((0, 0.545, hl - 0.3), (BED_W + 0.06, 0.03, 0.4), 0.014,
                  Mat("Throw", THROW, 0.95, "textures/carpet.png", 0.5))
    return m


def nightstand():
    m = Model("Nightstand")
    h = NIGHTSTAND_W / 2
    legs(m, -h, h, -h, h, 0.1, 0.02, walnut, inset=0.05, top=0.016)
    cupboard(m, -h, h, 0.1, NIGHTSTAND_H - 0.03, -h, h, walnut, oak, brass, doors=0, drawers=2,
             drawer_h=(NIGHTSTAND_H - 0.13) / 2, knobs=True)
    m.rounded_box((0, NIGHTSTAND_H - 0.015, 0), (NIGHTSTAND_W + 0.02, 0.03, NIGHTSTAND_W + 0.02), 0.01, walnut)
    # A book and a glass of water.
    m.slab(0.05, 0.22, NIGHTSTAND_H, NIGHTSTAND_H + 0.03, 0.02, 0.2, Mat("Book", "#3f6e9c", 0.7), rot=(0, -15, 0))
    m.cylinder((-0.16, NIGHTSTAND_H, 0.14), 0.03, 0.1, Mat("Glass", "#cfe3ea", 0.1, alpha=0.6), sides=10)
    return m


def wardrobe(body, front, handle, name):
    def make():
        m = Model(name)
        hw, hd = WARDROBE_W / 2, WARDROBE_D / 2
        m.slab(-hw, hw, 0, 0.08, -hd + 0.01, hd - 0.03, Mat("Plinth", "#3b2a20", 0.6))
        cupboard(m, -hw, hw, 0.08, WARDROBE_H - 0.06, -hd, hd - 0.01, body, front, handle, doors=2, drawers=1,
                 drawer_h=0.22)
        m.rounded_box((0, WARDROBE_H - 0.03, 0), (WARDROBE_W + 0.06, 0.06, WARDROBE_D + 0.04), 0.015, body)
        # Panels on the doors.
        for s in (-1, 1):
            for y0, y1 in ((0.2, 0.85), (0.95, 1.6)):
                m.slab(s * 0.3 - 0.22, s * 0.3 + 0.22, y0, y1, hd - 0.005, hd + 0.002, body)
        return m
    return make


def rug():
    m = Model("RugOval")
    pink = Mat("Rug", RUG_PINK, 1.0, "textures/carpet.png", 0.5)
    edge = Mat("RugEdge", RUG_EDGE, 1.0, "textures/carpet.png", 0.5)
    # An oval: a flattened disc, a paler ring round it.
    m.cylinder((0, 0, 0), RUG_D / 2, 0.01, edge, sides=32, rot=None)
    m.cylinder((0, 0.001, 0), RUG_D / 2 - 0.08, 0.01, pink, sides=32)
    # Stretch along X by building it round and scaling the vertices.
    sx = RUG_W / RUG_D
    m.verts = [(v[0] * sx, v[1], v[2]) for v in m.verts]
    return m


MODELS = {
    "bed_double": bed,
    "nightstand": nightstand,
    "wardrobe_walnut": wardrobe(walnut, oak, brass, "WardrobeWalnut"),
    "wardrobe_white": wardrobe(Mat("WhitePaint", WHITE_PAINT, 0.5),
                               Mat("WhiteDoor", "#fbf9f4", 0.5),
                               Mat("Knob", "#e3a9b8", 0.4), "WardrobeWhite"),
    "rug_oval": rug,
}

if __name__ == "__main__":
    build_all(MODELS)
