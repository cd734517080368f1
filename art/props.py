"""The missions' props, each to be told apart at a glance: the baby's bottle
(full and empty), the teddy bear, the fire extinguisher, the door bolt, a
clean nappy (white and pink), the rubber duck, towels (folded and hung),
the mop, a pair of batteries, the TV remote, the laundry basket, a pile of
clean clothes, the clothes airer with a shirt and trousers, the storybook's
cover.

Each model is centred where the level's old shapes were centred (their
objects' origins), so a prop's collider and its model still agree; +Z is
its front.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import Mat, Model, build_all  # noqa: E402

MILK = "#fbf8f0"
BOTTLE_CLEAR = "#dfeaf0"
TEAT = "#e8b63c"
COLLAR = "#6fb0d8"
TEDDY = "#b9834f"
TEDDY_LIGHT = "#e6c79a"
RIBBON = "#d2483e"
EYE = "#1d1b1a"
EXTINGUISHER_RED = "#d0322a"
HOSE = "#26272b"
LABEL = "#f4f1ea"
STEEL = "#a9b0b8"
NAPPY_WHITE = "#fbf8f0"
NAPPY_PINK = "#f2c6d2"
NAPPY_TAB = "#8fc3e8"
DUCK_YELLOW = "#f2c230"
DUCK_BEAK = "#e8782a"
TOWEL_BLUE = "#6a9ac4"
TOWEL_STRIPE = "#f3efe6"
MOP_HANDLE = "#d2b48a"
MOP_HEAD = "#efe3c9"
MOP_GRIP = "#3f7cc4"
BATTERY_GREEN = "#4f9a55"
BATTERY_TOP = "#c9ccd0"
REMOTE_BLACK = "#26272b"
BUTTON_RED = "#d2483e"
BUTTON_GREY = "#8a9098"
WICKER = "#c9a577"
CLOTHES = ["#b65d58", "#6a84a6", "#efe3c9", "#6fb46a"]
BOOK_RED = "#b65d58"
BOOK_GOLD = "#e8b63c"

teat = Mat("Teat", TEAT, 0.5)
steel = Mat("Steel", STEEL, 0.3, metallic=0.8)
eye = Mat("Eye", EYE, 0.2)


def bottle(full):
    def make():
        m = Model("Bottle")
        # Body from -0.11 to 0.11 (the old cylinder), collar and teat above.
        body = Mat("Milk" if full else "Bottle", MILK if full else BOTTLE_CLEAR, 0.2,
                   alpha=1.0 if full else 0.75)
        m.lathe((0, -0.11, 0), [(0, 0), (0.04, 0), (0.045, 0.01), (0.045, 0.17), (0.04, 0.2), (0.035, 0.21),
                                (0, 0.21)], body, sides=16)
        for y in (-0.05, 0.0, 0.05):
            m.cylinder((0, y, 0), 0.0455, 0.004, Mat("Marks", "#8fc3e8", 0.4), sides=16)
        m.cylinder((0, 0.09, 0), 0.042, 0.04, Mat("Collar", COLLAR, 0.4), sides=16)
        m.lathe((0, 0.13, 0), [(0, 0), (0.03, 0), (0.028, 0.02), (0.012, 0.035), (0.014, 0.06), (0.008, 0.075),
                               (0, 0.077)], teat, sides=12)
        return m
    return make


def teddy():
    m = Model("Teddy")
    fur = Mat("Fur", TEDDY, 0.95, "textures/carpet.png", 0.2)
    light = Mat("Muzzle", TEDDY_LIGHT, 0.95, "textures/carpet.png", 0.2)
    # Sitting: body, head, ears, muzzle, arms and legs, a ribbon.
    m.ball((0, -0.02, 0), (0.11, 0.13, 0.09), fur, rings=8, sides=12)
    m.ball((0, -0.01, 0.06), (0.07, 0.08, 0.04), light, rings=6, sides=10)
    m.ball((0, 0.18, 0), 0.085, fur, rings=8, sides=12)
    for s in (-1, 1):
        m.ball((s * 0.065, 0.25, -0.01), (0.03, 0.03, 0.018), fur, rings=5, sides=8)
        m.ball((s * 0.065, 0.25, 0.002), (0.018, 0.018, 0.01), light, rings=4, sides=8)
        m.ball((s * 0.1, 0.02, 0.03), (0.035, 0.07, 0.035), fur, rings=6, sides=8, rot=(-30, 0, s * 25))
        m.ball((s * 0.06, -0.12, 0.07), (0.04, 0.035, 0.07), fur, rings=6, sides=8)
        m.ball((s * 0.06, -0.12, 0.13), (0.03, 0.03, 0.012), light, rings=4, sides=8)
        m.ball((s * 0.03, 0.2, 0.074), 0.011, eye, rings=4, sides=6)
    m.ball((0, 0.16, 0.07), (0.035, 0.028, 0.025), light, rings=5, sides=8)
    m.ball((0, 0.17, 0.093), 0.012, eye, rings=4, sides=6)
    m.cylinder((0, 0.09, 0), 0.065, 0.025, Mat("Ribbon", RIBBON, 0.5), sides=12)
    m.ball((0, 0.1, 0.068), (0.03, 0.018, 0.012), Mat("Ribbon", RIBBON, 0.5), rings=4, sides=8)
    return m


def extinguisher():
    m = Model("Extinguisher")
    red = Mat("Red", EXTINGUISHER_RED, 0.3)
    # A red cylinder with a domed top, a label, the valve, lever and hose.
    m.lathe((0, -0.28, 0), [(0, 0), (0.085, 0), (0.09, 0.01), (0.09, 0.46), (0.07, 0.53), (0.03, 0.56), (0, 0.56)],
            red, sides=18)
    m.cylinder((0, -0.12, 0), 0.0905, 0.16, Mat("Label", LABEL, 0.6), sides=18)
    m.cylinder((0, -0.05, 0), 0.0907, 0.03, red, sides=18)
    m.cylinder((0, 0.28, 0), 0.022, 0.05, steel, sides=10)
    m.slab(-0.015, 0.015, 0.32, 0.35, -0.02, 0.1, steel, rot=(-12, 0, 0))
    m.slab(-0.015, 0.015, 0.3, 0.32, -0.02, 0.08, steel)
    hose = Mat("Hose", HOSE, 0.6)
    pts = [(0, 0.31, 0.03), (0.0, 0.33, 0.07), (0.0, 0.3, 0.11), (0.0, 0.22, 0.12)]
    for a, b in zip(pts, pts[1:]):
        m.rod(a, b, 0.014, hose, sides=6)
    m.cylinder((0, 0.19, 0.12), 0.02, 0.05, hose, sides=8, top=0.026)
    return m


def bolt():
    m = Model("Bolt")
    # A sliding door bolt: the back plate, the bar with its knob, the keeper.
    m.slab(-0.1, 0.06, -0.035, 0.035, -0.025, -0.015, steel)
    m.rod((-0.13, 0, -0.005), (0.15, 0, -0.005), 0.009, steel, sides=8)
    m.rod((-0.02, 0, -0.005), (-0.02, 0, 0.03), 0.007, steel, sides=6)
    m.ball((-0.02, 0, 0.035), 0.012, steel, rings=4, sides=8)
    m.slab(0.1, 0.15, -0.03, 0.03, -0.025, 0.01, steel)
    return m


def nappy(colour, name):
    def make():
        m = Model(name)
        body = Mat("Nappy", colour, 0.9, "textures/fabric.png", 0.3)
        # Folded: a soft pad, the waistband ridge, two tabs.
        m.rounded_box((0, 0, 0), (0.26, 0.05, 0.19), 0.022, body, bulge=0.01)
        m.rounded_box((0, 0.02, -0.07), (0.25, 0.02, 0.04), 0.01, Mat("Band", "#f6f2e8", 0.8))
        for s in (-1, 1):
            m.rounded_box((s * 0.125, 0.012, -0.06), (0.04, 0.012, 0.05), 0.005, Mat("Tab", NAPPY_TAB, 0.5))
        m.ball((0.05, 0.025, 0.04), (0.03, 0.004, 0.025), Mat("Print", "#e8b63c", 0.6), rings=3, sides=8)
        return m
    return make


def duck():
    m = Model("Duck")
    yellow = Mat("Duck", DUCK_YELLOW, 0.25)
    # Body (the old shape's size), tail, head forward at +Z, beak, eyes.
    m.ball((0, 0, 0), (0.09, 0.065, 0.11), yellow, rings=8, sides=12)
    m.ball((0, 0.03, -0.09), (0.04, 0.04, 0.04), yellow, rings=5, sides=8, rot=(30, 0, 0))
    m.ball((0, 0.1, 0.06), 0.055, yellow, rings=8, sides=12)
    m.ball((0, 0.09, 0.12), (0.03, 0.012, 0.03), Mat("Beak", DUCK_BEAK, 0.3), rings=4, sides=8)
    for s in (-1, 1):
        m.ball((s * 0.028, 0.12, 0.105), 0.009, eye, rings=4, sides=6)
        m.ball((s * 0.07, 0.01, 0.0), (0.02, 0.03, 0.06), yellow, rings=4, sides=8)
    return m


def towel(folded):
    def make():
        m = Model("Towel")
        blue = Mat("Towel", TOWEL_BLUE, 0.95, "textures/carpet.png", 0.3)
        stripe = Mat("Stripe", TOWEL_STRIPE, 0.95, "textures/carpet.png", 0.3)
        if folded:
            # Folded over the tub's edge: a flat pad, stripes near the ends.
            m.rounded_box((0, 0, 0), (0.45, 0.06, 0.3), 0.025, blue)
            for s in (-1, 1):
                m.slab(s * 0.16 - 0.02, s * 0.16 + 0.02, 0.029, 0.032, -0.15, 0.15, stripe)
        else:
            # Hanging flat against the wall (its thin side along X).
            m.rounded_box((0, 0, 0), (0.05, 0.5, 0.4), 0.02, blue)
            for s in (-1, 1):
                m.slab(-0.027, 0.027, s * 0.18 - 0.02, s * 0.18 + 0.02, -0.2, 0.2, stripe)
        return m
    return make


def mop():
    m = Model("Mop")
    # The old handle ran 1.2 m through the origin; the head sits at -0.55.
    m.cylinder((0, -0.55, 0), 0.016, 1.15, Mat("Handle", MOP_HANDLE, 0.5, "textures/wood.png", 1.0), sides=8)
    m.cylinder((0, 0.45, 0), 0.02, 0.14, Mat("Grip", MOP_GRIP, 0.4), sides=8)
    m.cylinder((0, -0.56, 0), 0.04, 0.05, Mat("Socket", "#3f7cc4", 0.4), sides=10)
    head = Mat("MopHead", MOP_HEAD, 1.0, "textures/carpet.png", 0.2)
    for k in range(9):
        a = k * 2 * math.pi / 9
        m.rod((0.02 * math.cos(a), -0.56, 0.02 * math.sin(a)),
              (0.12 * math.cos(a), -0.6, 0.05 * math.sin(a)), 0.018, head, sides=5)
    return m


def batteries():
    m = Model("Batteries")
    green = Mat("Cell", BATTERY_GREEN, 0.35)
    for x in (-0.03, 0.03):
        m.cylinder((x, -0.05, 0), 0.024, 0.085, green, sides=14)
        m.cylinder((x, 0.035, 0), 0.0242, 0.012, Mat("Cap", BATTERY_TOP, 0.3, metallic=0.8), sides=14)
        m.cylinder((x, 0.047, 0), 0.008, 0.006, Mat("Cap", BATTERY_TOP, 0.3, metallic=0.8), sides=8)
        m.cylinder((x, -0.02, 0), 0.0243, 0.02, Mat("Band", "#e8b63c", 0.4), sides=14)
    return m


def remote():
    m = Model("Remote")
    m.rounded_box((0, 0, 0), (0.08, 0.03, 0.22), 0.012, Mat("Remote", REMOTE_BLACK, 0.4))
    m.cylinder((0.0, 0.015, 0.08), 0.012, 0.006, Mat("Power", BUTTON_RED, 0.4), sides=10)
    grey = Mat("Button", BUTTON_GREY, 0.5)
    for i in range(3):
        for j in range(4):
            x, z = -0.022 + 0.022 * i, 0.035 - 0.028 * j
            m.slab(x - 0.007, x + 0.007, 0.013, 0.019, z - 0.008, z + 0.008, grey)
    m.cylinder((0, 0.015, -0.085), 0.018, 0.005, Mat("Pad", "#3f7cc4", 0.4), sides=12)
    return m


def laundry_basket():
    m = Model("LaundryBasket")
    wicker = Mat("Wicker", WICKER, 0.8, "textures/fabric.png", 0.15)
    hw, hh, hd = 0.25, 0.2, 0.19
    t = 0.02
    m.slab(-hw, hw, -hh, -hh + 0.02, -hd, hd, wicker)
    for s in (-1, 1):
        m.slab(-hw, hw, -hh, hh - 0.02, s * hd - t / 2, s * hd + t / 2, wicker)
        m.slab(s * hw - t / 2, s * hw + t / 2, -hh, hh - 0.02, -hd, hd, wicker)
        m.rod((s * hw, hh - 0.02, -0.06), (s * hw, hh - 0.02, 0.06), 0.015, Mat("Handle", "#a8845a", 0.7), sides=6)
    for i, c in enumerate(CLOTHES[:3]):
        m.rounded_box((-0.1 + 0.1 * i, hh - 0.02 + 0.015 * (i % 2), -0.04 + 0.04 * i), (0.24, 0.08, 0.18), 0.035,
                      Mat(f"Cloth{i}", c, 0.95, "textures/fabric.png", 0.3), rot=(0, 25 * i, 8 * (i - 1)))
    return m


def clothes_pile():
    m = Model("CleanClothes")
    # A neat stack of folded clothes, each a little askew.
    for i, c in enumerate(CLOTHES):
        m.rounded_box((0.01 * (i % 2), -0.04 + 0.026 * i, 0.005 * i), (0.33, 0.026, 0.27), 0.01,
                      Mat(f"Cloth{i}", c, 0.95, "textures/fabric.png", 0.3), rot=(0, 4 * (i - 1.5), 0))
    return m


def airer():
    m = Model("Airer")
    metal = Mat("Airer", "#d4d8dc", 0.3, metallic=0.6)
    # A clothes airer seen end on: two A-frames at the ends, rails between.
    for z in (-0.55, 0.55):
        m.rod((0, 0.55, z), (-0.22, -0.55, z), 0.01, metal, sides=6)
        m.rod((0, 0.55, z), (0.22, -0.55, z), 0.01, metal, sides=6)
    for x, y in ((0, 0.55), (-0.11, 0.0), (0.11, 0.0), (-0.17, -0.3), (0.17, -0.3)):
        m.rod((x, y, -0.55), (x, y, 0.55), 0.008, metal, sides=6)
    return m


def shirt():
    m = Model("Shirt")
    blue = Mat("Shirt", CLOTHES[1], 0.95, "textures/fabric.png", 0.3)
    # Hung over a rail, thin side along X: body, sleeves, collar.
    m.rounded_box((0, -0.05, 0), (0.02, 0.35, 0.3), 0.008, blue)
    for s in (-1, 1):
        m.rounded_box((0, 0.02, s * 0.19), (0.02, 0.2, 0.09), 0.008, blue, rot=(s * 20, 0, 0))
    m.rounded_box((0, 0.13, 0), (0.024, 0.04, 0.14), 0.008, Mat("Collar", "#f3efe6", 0.9))
    for y in (0.05, -0.03, -0.11):
        m.ball((0.012, y, 0), 0.008, Mat("Button", "#f3efe6", 0.4), rings=3, sides=6)
    return m


def trousers():
    m = Model("Trousers")
    red = Mat("Trousers", CLOTHES[0], 0.95, "textures/fabric.png", 0.3)
    for s in (-1, 1):
        m.rounded_box((0, -0.02, s * 0.075), (0.02, 0.46, 0.13), 0.008, red)
    m.rounded_box((0, 0.22, 0), (0.024, 0.05, 0.3), 0.008, Mat("Waist", "#8a3f3b", 0.9))
    return m


def book_cover():
    m = Model("BookCover")
    red = Mat("Cover", BOOK_RED, 0.6, "textures/fabric.png", 0.3)
    gold = Mat("Gold", BOOK_GOLD, 0.35, metallic=0.5)
    # The open storybook's boards and spine; the pages are their own objects.
    m.rounded_box((0, 0.015, 0), (0.5, 0.03, 0.35), 0.006, red)
    m.slab(-0.02, 0.02, 0.0, 0.034, -0.175, 0.175, Mat("Spine", "#8a3f3b", 0.6))
    m.slab(-0.24, -0.23, 0.031, 0.034, -0.16, 0.16, gold)
    m.slab(0.23, 0.24, 0.031, 0.034, -0.16, 0.16, gold)
    return m


MODELS = {
    "bottle_milk": bottle(True),
    "bottle_empty": bottle(False),
    "teddy": teddy,
    "extinguisher": extinguisher,
    "bolt": bolt,
    "nappy_white": nappy(NAPPY_WHITE, "Nappy"),
    "nappy_pink": nappy(NAPPY_PINK, "NappyPink"),
    "duck": duck,
    "towel_folded": towel(True),
    "towel_hanging": towel(False),
    "mop": mop,
    "batteries": batteries,
    "remote": remote,
    "laundry_basket_full": laundry_basket,
    "clothes_pile": clothes_pile,
    "airer": airer,
    "shirt": shirt,
    "trousers": trousers,
    "book_cover": book_cover,
}

if __name__ == "__main__":
    build_all(MODELS)
