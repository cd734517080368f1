"""Bathroom: bathtub with its tap, toilet, basin on a pedestal with the
mirror above, washing machine, laundry basket, towel rail with a towel and
the bath mat.

Each model faces +Z, stands on y = 0 and is centred on its footprint (the
bathtub lies along X with its tap at +X); the sizes match the room's
colliders (prefabs/house/bathroom.json).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import Mat, Model, build_all  # noqa: E402

PORCELAIN = "#f7f7f3"
BATH_PANEL = "#e9eef0"
CHROME = "#d4d8dc"
MIRROR = "#9fb6c4"
WASHER_WHITE = "#f1f2f0"
WASHER_GLASS = "#2c3a44"
DARK_GREY = "#4a4d52"
WICKER = "#c9a577"
TOWEL_BLUE = "#6a9ac4"
TOWEL_WHITE = "#f3efe6"
MAT_PINK = "#f2c6d2"
CLOTHES = ["#b65d58", "#6a84a6", "#efe3c9"]

TUB_L, TUB_W, TUB_H, TUB_RIM = 1.8, 0.8, 0.55, 0.07
TOILET_W, TOILET_D, SEAT_H, TANK_H = 0.42, 0.52, 0.42, 0.82
BASIN_W, BASIN_D, BASIN_H, MIRROR_BACK = 0.5, 0.45, 0.85, -0.29
WASHER_W, WASHER_H = 0.6, 0.85
BASKET_W, BASKET_H, BASKET_D = 0.5, 0.5, 0.4
RAIL_L, RAIL_H = 0.7, 0.6
BATHMAT_W, BATHMAT_D = 1.0, 0.6

porcelain = Mat("Porcelain", PORCELAIN, 0.15)
chrome = Mat("Chrome", CHROME, 0.15, metallic=0.9)
wicker = Mat("Wicker", WICKER, 0.8, "textures/fabric.png", 0.15)


def bathtub():
    m = Model("Bathtub")
    hl, hw = TUB_L / 2, TUB_W / 2
    r = TUB_RIM
    # A panelled tub: the side panel, the rim round a hollow basin, the tap.
    m.slab(-hl, hl, 0, TUB_H - 0.04, -hw, hw, Mat("BathPanel", BATH_PANEL, 0.3))
    m.rounded_box((0, TUB_H - 0.025, -hw + r / 2), (TUB_L, 0.05, r), 0.02, porcelain)
    m.rounded_box((0, TUB_H - 0.025, hw - r / 2), (TUB_L, 0.05, r), 0.02, porcelain)
    m.rounded_box((-hl + r / 2, TUB_H - 0.025, 0), (r, 0.05, TUB_W), 0.02, porcelain)
    m.rounded_box((hl - r * 1.5, TUB_H - 0.025, 0), (r * 3, 0.05, TUB_W), 0.02, porcelain)
    m.slab(-hl + r, hl - 3 * r, 0.14, TUB_H - 0.05, -hw + r, hw - r, porcelain)
    m.cylinder((hl - 3 * r - 0.08, 0.14, 0), 0.025, 0.004, chrome, sides=10)
    # Mixer tap on the wide end.
    m.cylinder((hl - 0.08, TUB_H, 0), 0.03, 0.12, chrome, sides=10)
    m.rod((hl - 0.08, TUB_H + 0.11, 0), (hl - 0.22, TUB_H + 0.11, 0), 0.016, chrome, sides=8)
    for z in (-0.09, 0.09):
        m.cylinder((hl - 0.08, TUB_H, z), 0.022, 0.07, chrome, sides=8)
        m.ball((hl - 0.08, TUB_H + 0.08, z), 0.028, chrome, rings=4, sides=8)
    return m


def toilet():
    m = Model("Toilet")
    hd = TOILET_D / 2
    # Foot, bowl, seat and lid up, the cistern against the wall.
    m.lathe((0, 0, 0.04), [(0, 0), (0.12, 0), (0.11, 0.2), (0.17, 0.34), (0.19, SEAT_H - 0.03), (0, SEAT_H - 0.03)],
            porcelain, sides=16, rot=None)
    m.rounded_box((0, SEAT_H - 0.015, 0.06), (0.38, 0.03, 0.42), 0.014, Mat("Seat", "#fdfdfb", 0.3))
    m.rounded_box((0, SEAT_H + 0.2, -hd + 0.17), (0.38, 0.42, 0.025), 0.012, Mat("Lid", "#fdfdfb", 0.3),
                  rot=(-12, 0, 0))
    m.rounded_box((0, (SEAT_H + TANK_H) / 2 + 0.03, -hd + 0.09), (TOILET_W, TANK_H - SEAT_H - 0.02, 0.18), 0.03,
                  porcelain)
    m.slab(-0.08, 0.08, SEAT_H - 0.02, SEAT_H + 0.1, -hd + 0.06, -hd + 0.14, porcelain)
    m.rounded_box((0, TANK_H + 0.03, -hd + 0.09), (TOILET_W + 0.02, 0.03, 0.2), 0.01, porcelain)
    m.cylinder((0, TANK_H + 0.045, -hd + 0.09), 0.025, 0.01, chrome, sides=10)
    return m


def basin():
    m = Model("Basin")
    # Pedestal, a round-fronted bowl, the tap, and the mirror on the wall behind.
    m.lathe((0, 0, -0.06), [(0, 0), (0.11, 0), (0.09, 0.1), (0.08, 0.65), (0, 0.65)], porcelain, sides=14)
    m.rounded_box((0, BASIN_H - 0.08, 0), (BASIN_W, 0.16, BASIN_D), 0.07, porcelain)
    m.slab(-0.17, 0.17, BASIN_H - 0.005, BASIN_H + 0.0, -0.1, 0.15, Mat("BowlInside", "#e2e6e6", 0.2))
    m.cylinder((0, BASIN_H, -0.16), 0.022, 0.08, chrome, sides=10)
    m.rod((0, BASIN_H + 0.07, -0.16), (0, BASIN_H + 0.08, -0.05), 0.012, chrome, sides=8)
    m.cylinder((0.09, BASIN_H, -0.16), 0.015, 0.05, chrome, sides=8)
    z = MIRROR_BACK
    m.rounded_box((0, 1.5, z + 0.012), (0.52, 0.62, 0.024), 0.01, chrome)
    m.slab(-0.24, 0.24, 1.21, 1.79, z + 0.024, z + 0.028, Mat("Mirror", MIRROR, 0.05, metallic=0.6))
    m.slab(-0.2, 0.2, 1.12, 1.14, z, z + 0.1, Mat("Glass", "#dfe9ee", 0.1))
    m.lathe((-0.12, 1.14, z + 0.06), [(0, 0), (0.02, 0), (0.025, 0.1), (0, 0.1)], Mat("Cup", "#6fb46a", 0.3),
            sides=10)
    return m


def washing_machine():
    m = Model("WashingMachine")
    h = WASHER_W / 2
    white = Mat("WasherWhite", WASHER_WHITE, 0.35)
    m.rounded_box((0, WASHER_H / 2, 0), (WASHER_W, WASHER_H, WASHER_W), 0.025, white)
    # The round door at the front, its glass, the drawer and the dial.
    m.cylinder((0, 0.42, h - 0.005), 0.2, 0.03, chrome, sides=24, rot=(90, 0, 0))
    m.cylinder((0, 0.42, h + 0.02), 0.15, 0.012, Mat("WasherGlass", WASHER_GLASS, 0.05), sides=24,
               rot=(90, 0, 0))
    m.slab(-h + 0.04, -h + 0.22, WASHER_H - 0.12, WASHER_H - 0.04, h - 0.01, h + 0.01, white)
    m.slab(-h + 0.04, h - 0.04, WASHER_H - 0.13, WASHER_H - 0.03, h - 0.002, h + 0.003,
           Mat("Panel", "#dcdfe0", 0.4))
    m.cylinder((h - 0.12, WASHER_H - 0.08, h), 0.035, 0.02, Mat("Dial", DARK_GREY, 0.4), sides=12, rot=(90, 0, 0))
    m.slab(-h + 0.02, h - 0.02, 0, 0.04, -h + 0.02, h - 0.02, Mat("Feet", DARK_GREY, 0.6))
    return m


def laundry_basket(with_clothes=True):
    m = Model("LaundryBasket")
    hw, hd = BASKET_W / 2, BASKET_D / 2
    t = 0.02
    m.slab(-hw, hw, 0, 0.02, -hd, hd, wicker)
    for s in (-1, 1):
        m.slab(-hw, hw, 0, BASKET_H - 0.04, s * (hd - t / 2) - t / 2, s * (hd - t / 2) + t / 2, wicker)
        m.slab(s * (hw - t / 2) - t / 2, s * (hw - t / 2) + t / 2, 0, BASKET_H - 0.04, -hd, hd, wicker)
    rim = Mat("Rim", "#a8845a", 0.7)
    for s in (-1, 1):
        m.rod((-hw, BASKET_H - 0.03, s * hd), (hw, BASKET_H - 0.03, s * hd), 0.015, rim, sides=6)
        m.rod((s * hw, BASKET_H - 0.03, -hd), (s * hw, BASKET_H - 0.03, hd), 0.015, rim, sides=6)
    if with_clothes:
        for i, c in enumerate(CLOTHES):
            m.rounded_box((-0.1 + 0.1 * i, BASKET_H - 0.09 + 0.02 * (i % 2), -0.04 + 0.04 * i), (0.26, 0.09, 0.2),
                          0.04, Mat(f"Cloth{i}", c, 0.95, "textures/fabric.png", 0.3), rot=(0, 25 * i, 8 * (i - 1)))
    return m


def towel_rail():
    m = Model("TowelRail")
    hl = RAIL_L / 2
    # Two posts from the wall, three bars, a folded towel over the top.
    for x in (-hl, hl):
        m.rod((x, -RAIL_H / 2, -0.06), (x, RAIL_H / 2, -0.06), 0.015, chrome, sides=8)
        for y in (-RAIL_H / 2 + 0.05, RAIL_H / 2 - 0.05):
            m.rod((x, y, -0.1), (x, y, -0.06), 0.01, chrome, sides=6)
    for y in (-RAIL_H / 2 + 0.1, 0.0, RAIL_H / 2 - 0.05):
        m.rod((-hl, y, -0.06), (hl, y, -0.06), 0.01, chrome, sides=6)
    towel = Mat("Towel", TOWEL_BLUE, 0.95, "textures/carpet.png", 0.3)
    m.rounded_box((0.05, RAIL_H / 2 - 0.22, -0.035), (0.4, 0.42, 0.025), 0.012, towel)
    m.rounded_box((0.05, RAIL_H / 2 - 0.17, -0.085), (0.4, 0.32, 0.025), 0.012, towel)
    return m


def bath_mat():
    m = Model("BathMat")
    m.rounded_box((0, 0.006, 0), (BATHMAT_W, 0.012, BATHMAT_D), 0.006,
                  Mat("BathMat", MAT_PINK, 1.0, "textures/carpet.png", 0.3))
    return m


MODELS = {
    "bathtub": bathtub,
    "toilet": toilet,
    "basin": basin,
    "washing_machine": washing_machine,
    "laundry_basket": laundry_basket,
    "towel_rail": towel_rail,
    "bath_mat": bath_mat,
}

if __name__ == "__main__":
    build_all(MODELS)
