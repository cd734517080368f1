"""Living room furniture: sofa, armchair, TV on its cabinet, coffee table,
side table, bookshelf, toy box, floor lamp stand, rug and the house phone.

Each model faces +Z, stands on y = 0 and is centred on its footprint; the
sizes match the room's colliders (prefabs/house/living_room.json).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import Mat, Model, build_all, fabric, legs, wood  # noqa: E402

# Colours (the same family as the room's materials).
SOFA_BLUE = "#6a84a6"
CUSHION_CREAM = "#efe3c9"
CUSHION_MUSTARD = "#e0a93e"
CUSHION_RUST = "#c4674f"
ARMCHAIR = "#d9c8a6"
OAK = "#b4845a"
WALNUT = "#6a4a36"
DARK_LEG = "#3b2a20"
SCREEN_BLACK = "#141518"
PLASTIC_BLACK = "#26272b"
RUG_RED = "#b65d58"
RUG_BORDER = "#efe3c9"
TOY_YELLOW = "#e8b63c"
TOY_RED = "#d2483e"
TOY_BLUE = "#3f7cc4"
TOY_GREEN = "#6fb46a"
BRASS = "#c9a35a"
BOOK_COLOURS = ["#b65d58", "#3f6e9c", "#e0a93e", "#5b8c5a", "#8b5e83", "#e8e0cc", "#2f3b52"]
PHONE_CREAM = "#ece6d6"

# Sizes in metres.
SOFA_W, SOFA_D, SOFA_SEAT_H, SOFA_BACK_H, SOFA_ARM_H, SOFA_ARM_W = 2.6, 1.1, 0.45, 1.05, 0.7, 0.2
ARMCHAIR_W, ARMCHAIR_D, ARMCHAIR_SEAT_H, ARMCHAIR_BACK_H = 0.9, 1.0, 0.5, 1.05
CABINET_W, CABINET_D, CABINET_H = 1.6, 0.45, 0.5
TV_W, TV_H, TV_D, TV_BOTTOM, TV_Z = 1.3, 0.75, 0.08, 0.545, -0.07
COFFEE_W, COFFEE_D, COFFEE_H = 1.0, 0.6, 0.4
SIDE_W, SIDE_H = 0.5, 0.6
SHELF_W, SHELF_D, SHELF_H, SHELF_LEVELS = 1.2, 0.4, 1.8, 4
TOYBOX_W, TOYBOX_D, TOYBOX_H = 0.8, 0.5, 0.5
LAMP_SHADE_BOTTOM = 1.5
RUG_W, RUG_D = 3.0, 2.0

sofa_fabric = fabric("Fabric", SOFA_BLUE)
cream = fabric("Cushion", CUSHION_CREAM)
mustard = fabric("CushionMustard", CUSHION_MUSTARD)
rust = fabric("CushionRust", CUSHION_RUST)
armchair_fabric = fabric("Armchair", ARMCHAIR)
oak = wood("Oak", OAK, 0.6)
walnut = wood("Walnut", WALNUT, 0.5)
leg = Mat("Leg", DARK_LEG, 0.6)
screen = Mat("Screen", SCREEN_BLACK, 0.15)
black = Mat("Plastic", PLASTIC_BLACK, 0.4)
brass = Mat("Brass", BRASS, 0.35, metallic=0.6)


def sofa():
    m = Model("Sofa")
    hw, hd = SOFA_W / 2, SOFA_D / 2
    # Feet, the base, the back, the arms.
    legs(m, -hw, hw, -hd, hd, 0.08, 0.03, leg, inset=0.12, top=0.025)
    m.rounded_box((0, 0.2, 0.02), (SOFA_W - 0.1, 0.24, SOFA_D - 0.1), 0.05, sofa_fabric)
    m.rounded_box((0, 0.66, -hd + 0.12), (SOFA_W - 2 * SOFA_ARM_W, 0.84, 0.22), 0.08, sofa_fabric, bulge=0.01)
    for s in (-1, 1):
        m.rounded_box((s * (hw - SOFA_ARM_W / 2), SOFA_ARM_H / 2 + 0.04, 0.0),
                      (SOFA_ARM_W, SOFA_ARM_H - 0.08, SOFA_D), 0.08, sofa_fabric)
    # Two seat cushions and two back cushions, a little puffed.
    inner = SOFA_W - 2 * SOFA_ARM_W
    for s in (-1, 1):
        m.rounded_box((s * inner / 4, SOFA_SEAT_H - 0.07, 0.07), (inner / 2 - 0.02, 0.16, SOFA_D - 0.32), 0.06,
                      sofa_fabric, bulge=0.015)
        m.rounded_box((s * inner / 4, 0.78, -hd + 0.3), (inner / 2 - 0.04, 0.46, 0.18), 0.07, sofa_fabric,
                      rot=(-10, 0, 0), bulge=0.02)
    # Scatter cushions.
    m.rounded_box((-inner / 2 + 0.32, 0.66, -hd + 0.45), (0.42, 0.4, 0.13), 0.06, cream, rot=(-12, 8, 0), bulge=0.03)
    m.rounded_box((inner / 2 - 0.32, 0.66, -hd + 0.45), (0.42, 0.4, 0.13), 0.06, mustard, rot=(-12, -8, 0),
                  bulge=0.03)
    return m


def armchair():
    m = Model("Armchair")
    hw, hd = ARMCHAIR_W / 2, ARMCHAIR_D / 2
    legs(m, -hw, hw, -hd, hd, 0.1, 0.025, oak, inset=0.1, top=0.02)
    m.rounded_box((0, 0.24, 0), (ARMCHAIR_W, 0.28, ARMCHAIR_D), 0.06, armchair_fabric)
    m.rounded_box((0, 0.72, -hd + 0.1), (ARMCHAIR_W, 0.66, 0.2), 0.08, armchair_fabric, bulge=0.01)
    for s in (-1, 1):
        m.rounded_box((s * (hw - 0.08), 0.5, 0.05), (0.16, 0.26, ARMCHAIR_D - 0.1), 0.07, armchair_fabric)
    m.rounded_box((0, ARMCHAIR_SEAT_H - 0.06, 0.06), (ARMCHAIR_W - 0.34, 0.14, ARMCHAIR_D - 0.3), 0.06,
                  armchair_fabric, bulge=0.015)
    m.rounded_box((0, 0.7, -hd + 0.3), (0.4, 0.38, 0.12), 0.05, rust, rot=(-14, 0, 0), bulge=0.03)
    return m


def tv_stand():
    m = Model("TvStand")
    hw, hd = CABINET_W / 2, CABINET_D / 2
    legs(m, -hw, hw, -hd, hd, 0.1, 0.02, leg, inset=0.08, inset_z=0.06, top=0.015)
    m.slab(-hw, hw, 0.1, CABINET_H, -hd, hd, walnut)
    # Two doors and an open shelf between them, brass knobs.
    for s in (-1, 1):
        m.slab(s * 0.27 - 0.25, s * 0.27 + 0.25, 0.14, CABINET_H - 0.04, hd, hd + 0.01, oak)
        m.ball((s * 0.07, 0.3, hd + 0.025), 0.018, brass, rings=4, sides=6)
    m.slab(-0.5 + 0.48, 0.5 - 0.48, 0.14, CABINET_H - 0.04, hd - 0.01, hd + 0.005, walnut)
    # The TV: a thin panel with a bezel on a small foot.
    tz = TV_Z
    m.slab(-0.15, 0.15, CABINET_H, CABINET_H + 0.012, tz - 0.08, tz + 0.08, black)
    m.slab(-0.03, 0.03, CABINET_H, TV_BOTTOM + 0.1, tz - 0.015, tz + 0.015, black)
    m.slab(-TV_W / 2, TV_W / 2, TV_BOTTOM, TV_BOTTOM + TV_H, tz - TV_D / 2, tz + TV_D / 2 - 0.01, black)
    m.slab(-TV_W / 2 + 0.04, TV_W / 2 - 0.04, TV_BOTTOM + 0.04, TV_BOTTOM + TV_H - 0.04, tz + TV_D / 2 - 0.01,
           tz + TV_D / 2 - 0.002, screen)
    return m


def coffee_table():
    m = Model("CoffeeTable")
    hw, hd = COFFEE_W / 2, COFFEE_D / 2
    m.rounded_box((0, COFFEE_H - 0.025, 0), (COFFEE_W, 0.05, COFFEE_D), 0.02, oak)
    legs(m, -hw, hw, -hd, hd, COFFEE_H - 0.05, 0.022, oak, inset=0.07, top=0.03)
    m.slab(-hw + 0.07, hw - 0.07, 0.1, 0.12, -hd + 0.07, hd - 0.07, walnut)
    # A magazine and a mug on top.
    m.slab(-0.3, 0.0, COFFEE_H, COFFEE_H + 0.01, -0.15, 0.08, Mat("Magazine", "#3f6e9c", 0.6), rot=(0, 12, 0))
    m.cylinder((0.25, COFFEE_H, 0.05), 0.04, 0.09, Mat("Mug", "#e8e0cc", 0.3), sides=12)
    return m


def side_table():
    m = Model("SideTable")
    m.cylinder((0, SIDE_H - 0.03, 0), SIDE_W / 2, 0.03, oak, sides=20)
    m.cylinder((0, 0.04, 0), 0.03, SIDE_H - 0.07, oak, sides=8)
    m.cylinder((0, 0, 0), 0.18, 0.04, walnut, sides=16, top=0.16)
    return m


def phone():
    m = Model("Phone")
    body = Mat("PhoneBody", PHONE_CREAM, 0.4)
    m.rounded_box((0, 0.03, 0), (0.22, 0.06, 0.16), 0.015, body)
    m.rounded_box((0, 0.075, -0.01), (0.24, 0.035, 0.06), 0.015, body)
    for s in (-1, 1):
        m.ball((s * 0.095, 0.075, -0.01), (0.035, 0.028, 0.04), body, rings=5, sides=8)
    for i in range(3):
        for j in range(3):
            m.slab(-0.04 + 0.03 * i - 0.01, -0.04 + 0.03 * i + 0.01, 0.06, 0.066,
                   0.01 + 0.022 * j, 0.025 + 0.022 * j, black)
    m.rod((0.11, 0.05, 0.05), (0.13, 0.02, 0.08), 0.004, black, sides=5)
    return m


def bookshelf():
    m = Model("Bookshelf")
    hw, hd = SHELF_W / 2, SHELF_D / 2
    t = 0.025
    m.slab(-hw, -hw + t, 0, SHELF_H, -hd, hd, oak)
    m.slab(hw - t, hw, 0, SHELF_H, -hd, hd, oak)
    m.slab(-hw, hw, SHELF_H - t, SHELF_H, -hd, hd, oak)
    m.slab(-hw + t, hw - t, 0, 0.08, -hd, hd, oak)
    m.slab(-hw + t, hw - t, 0.08, SHELF_H - t, -hd, -hd + 0.01, walnut)
    step = (SHELF_H - 0.08) / SHELF_LEVELS
    covers = [Mat(f"Book{i}", c, 0.7) for i, c in enumerate(BOOK_COLOURS)]
    k = 0
    for level in range(SHELF_LEVELS):
        y = 0.08 + level * step
        if level > 0:
            m.slab(-hw + t, hw - t, y - t, y, -hd + 0.01, hd, oak)
        # A row of books of varied height and width, with a gap and a lean.
        x = -hw + t + 0.02
        end = hw - t - (0.25 if level % 2 else 0.05)
        while x < end - 0.03:
            w = 0.03 + 0.02 * ((k * 7) % 3)
            h = step * (0.62 + 0.08 * ((k * 5) % 4))
            m.slab(x, x + w, y, y + h, -hd + 0.05, hd - 0.04 - 0.02 * (k % 2), covers[k % len(covers)])
            x += w + 0.004
            k += 1
        if level % 2:
            m.slab(end + 0.02, end + 0.05, y, y + step * 0.55, -hd + 0.05, hd - 0.05, covers[(k + 3) % len(covers)],
                   rot=(0, 0, -18))
    return m


def toy_box():
    m = Model("ToyBox")
    hw, hd = TOYBOX_W / 2, TOYBOX_D / 2
    yellow = Mat("ToyBoxYellow", TOY_YELLOW, 0.5)
    m.rounded_box((0, TOYBOX_H / 2 - 0.02, 0), (TOYBOX_W, TOYBOX_H - 0.04, TOYBOX_D), 0.03, yellow)
    # The lid, propped a little open, and toys peeking out.
    m.rounded_box((0, TOYBOX_H - 0.01, -0.02), (TOYBOX_W + 0.02, 0.04, TOYBOX_D + 0.02), 0.015,
                  Mat("ToyBoxLid", TOY_RED, 0.5), rot=(-8, 0, 0))
    m.ball((-0.22, TOYBOX_H + 0.02, 0.28), 0.07, Mat("ToyBall", TOY_BLUE, 0.4), rings=6, sides=10)
    # Stars painted on the front.
    for i, c in enumerate((TOY_RED, TOY_BLUE, TOY_GREEN)):
        m.cylinder((-0.25 + 0.25 * i, 0.22, hd + 0.001), 0.06, 0.005, Mat(f"Spot{i}", c, 0.5), sides=5,
                   rot=(90, 0, 0))
    return m


def floor_lamp_stand():
    m = Model("FloorLampStand")
    m.cylinder((0, 0, 0), 0.17, 0.03, brass, sides=20, top=0.15)
    m.cylinder((0, 0.03, 0), 0.014, LAMP_SHADE_BOTTOM + 0.1 - 0.03, brass, sides=8)
    m.ball((0, LAMP_SHADE_BOTTOM + 0.08, 0), 0.04, Mat("Bulb", "#fff6dc", 0.2), rings=5, sides=8)
    return m


def rug():
    m = Model("Rug")
    pile = Mat("Rug", RUG_RED, 1.0, "textures/carpet.png", 0.5)
    border = Mat("RugBorder", RUG_BORDER, 1.0, "textures/carpet.png", 0.5)
    b = 0.14
    m.slab(-RUG_W / 2, RUG_W / 2, 0, 0.012, -RUG_D / 2, RUG_D / 2, border)
    m.slab(-RUG_W / 2 + b, RUG_W / 2 - b, 0.0121, 0.0125, -RUG_D / 2 + b, RUG_D / 2 - b, pile)
    m.slab(-RUG_W / 2 + 2 * b, RUG_W / 2 - 2 * b, 0.0126, 0.013, -0.06, 0.06, border)
    # Fringes along the short ends.
    for s in (-1, 1):
        for i in range(16):
            z = -RUG_D / 2 + (i + 0.5) * RUG_D / 16
            m.slab(s * RUG_W / 2, s * (RUG_W / 2 + 0.05), 0, 0.004, z - 0.02, z + 0.02, border)
    return m


MODELS = {
    "sofa": sofa,
    "armchair": armchair,
    "tv_stand": tv_stand,
    "coffee_table": coffee_table,
    "side_table": side_table,
    "phone": phone,
    "bookshelf": bookshelf,
    "toy_box": toy_box,
    "floor_lamp_stand": floor_lamp_stand,
    "rug_living": rug,
}

if __name__ == "__main__":
    build_all(MODELS)
