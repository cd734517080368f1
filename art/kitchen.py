"""Kitchen: fridge, oven with its hob, the run of units with the sink, the
wall cupboards, dining table and chairs, the high chair and the pedal bin.

Each model faces +Z, stands on y = 0 and is centred on its footprint; the
sizes match the room's colliders (prefabs/house/kitchen.json).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import Mat, Model, build_all, cupboard, fabric, legs, wood  # noqa: E402

WHITE_ENAMEL = "#eef0ee"
STEEL = "#a9b0b8"
DARK_STEEL = "#5d636a"
BLACK_GLASS = "#1d1f23"
HOB_RING = "#3a3c40"
UNIT_FRONT = "#8fb39a"   # sage green doors
UNIT_BODY = "#e9e3d6"
WORKTOP = "#c49a6c"
CHROME = "#d4d8dc"
TABLE_OAK = "#b4845a"
CHAIR_PAINT = "#e7dcc6"
HIGH_CHAIR_WOOD = "#d2b48a"
TRAY_GREEN = "#6fb46a"
MAGNET_COLOURS = ["#d2483e", "#3f7cc4", "#e8b63c"]
PLATE = "#f6f4ee"
FRUIT_RED, FRUIT_ORANGE = "#c83c32", "#e88a2a"

FRIDGE_W, FRIDGE_H, FRIDGE_D = 0.8, 1.9, 0.7
OVEN_W, OVEN_H, OVEN_D = 0.7, 0.9, 0.65
COUNTER_W, COUNTER_H, COUNTER_D = 2.7, 0.9, 0.65
SINK_X, SINK_W, SINK_D = 0.45, 0.6, 0.45   # sink centre from the counter's centre
WALL_UNITS_W, WALL_UNITS_H, WALL_UNITS_D = 4.0, 0.7, 0.35
TABLE_W, TABLE_H, TABLE_D = 1.4, 0.75, 0.9
CHAIR_SEAT, CHAIR_BACK, CHAIR_W = 0.45, 0.92, 0.45
HIGH_SEAT, HIGH_TRAY, HIGH_W = 0.86, 0.94, 0.5
BIN_R, BIN_H = 0.2, 0.6

enamel = Mat("Enamel", WHITE_ENAMEL, 0.3)
steel = Mat("Steel", STEEL, 0.35, metallic=0.7)
dark_steel = Mat("DarkSteel", DARK_STEEL, 0.4, metallic=0.5)
glass = Mat("BlackGlass", BLACK_GLASS, 0.1)
ring = Mat("HobRing", HOB_RING, 0.5)
front = wood("UnitFront", UNIT_FRONT, 0.5)
body = Mat("UnitBody", UNIT_BODY, 0.6)
worktop = wood("Worktop", WORKTOP, 0.45)
chrome = Mat("Chrome", CHROME, 0.2, metallic=0.9)
oak = wood("Oak", TABLE_OAK, 0.55)
chair_paint = wood("ChairPaint", CHAIR_PAINT, 0.5)
birch = wood("Birch", HIGH_CHAIR_WOOD, 0.55)
tray = Mat("Tray", TRAY_GREEN, 0.4)


def fridge():
    m = Model("Fridge")
    hw, hd = FRIDGE_W / 2, FRIDGE_D / 2
    m.rounded_box((0, FRIDGE_H / 2 + 0.02, -0.02), (FRIDGE_W, FRIDGE_H - 0.04, FRIDGE_D - 0.04), 0.03, enamel)
    m.slab(-hw + 0.04, hw - 0.04, 0, 0.04, -hd + 0.05, hd - 0.08, dark_steel)
    split = 0.62
    for y0, y1 in ((0.05, split - 0.01), (split + 0.01, FRIDGE_H - 0.02)):
        m.rounded_box((0, (y0 + y1) / 2, hd - 0.03), (FRIDGE_W - 0.01, y1 - y0, 0.05), 0.015, enamel)
        m.rod((hw - 0.07, y1 - 0.08 if y0 > 0.1 else y1 - 0.05, hd + 0.03),
              (hw - 0.07, y1 - 0.45 if y0 > 0.1 else y1 - 0.3, hd + 0.03), 0.012, steel, sides=6)
    for i, c in enumerate(MAGNET_COLOURS):
        m.cylinder((-0.2 + 0.12 * i, 1.35 - 0.06 * (i % 2), hd - 0.005), 0.025, 0.012,
                   Mat(f"Magnet{i}", c, 0.4), sides=8, rot=(90, 0, 0))
    m.slab(-0.22, 0.0, 1.1, 1.32, hd - 0.006, hd + 0.001, Mat("Drawing", "#fbf6e8", 0.8), rot=(0, 0, 4))
    return m


def oven():
    m = Model("Oven")
    hw, hd = OVEN_W / 2, OVEN_D / 2
    m.slab(-hw, hw, 0, OVEN_H - 0.03, -hd, hd - 0.02, steel)
    m.slab(-hw, hw, OVEN_H - 0.03, OVEN_H, -hd, hd, glass)
    for x in (-0.15, 0.15):
        for z in (-0.14, 0.12):
            m.cylinder((x, OVEN_H, z), 0.09, 0.006, ring, sides=14)
            m.cylinder((x, OVEN_H + 0.006, z), 0.05, 0.004, dark_steel, sides=10)
    # The door: a window in a steel frame, a bar handle; knobs above.
    m.slab(-hw + 0.03, hw - 0.03, 0.12, 0.7, hd - 0.02, hd, steel)
    m.slab(-hw + 0.1, hw - 0.1, 0.2, 0.6, hd, hd + 0.004, glass)
    m.rod((-hw + 0.08, 0.66, hd + 0.05), (hw - 0.08, 0.66, hd + 0.05), 0.012, chrome, sides=6)
    for x in (-hw + 0.08, hw - 0.08):
        m.rod((x, 0.66, hd), (x, 0.66, hd + 0.05), 0.008, chrome, sides=5)
    m.slab(-hw + 0.03, hw - 0.03, 0.74, 0.86, hd - 0.02, hd + 0.002, dark_steel)
    for i in range(4):
        m.cylinder((-0.22 + 0.147 * i, 0.8, hd), 0.022, 0.025, chrome, sides=10, rot=(90, 0, 0))
    m.slab(-hw + 0.03, hw - 0.03, 0.02, 0.1, hd - 0.02, hd, dark_steel)
    return m


def counter():
    m = Model("Counter")
    hw, hd = COUNTER_W / 2, COUNTER_D / 2
    m.slab(-hw, hw, 0, 0.1, -hd, hd - 0.06, Mat("Plinth", "#4a4d52", 0.6))
    # Three units: drawers and doors left, the sink's doors in the middle, doors right.
    unit = COUNTER_W / 4
    for i in range(4):
        x0 = -hw + i * unit
        cupboard(m, x0, x0 + unit, 0.1, COUNTER_H - 0.04, -hd, hd - 0.03, body, front, chrome,
                 doors=1 if i != 2 else 1, drawers=1 if i in (0, 3) else 0)
    # The worktop with the sink cut in: four strips round the hole.
    t0, t1 = COUNTER_H - 0.04, COUNTER_H
    sx0, sx1 = SINK_X - SINK_W / 2, SINK_X + SINK_W / 2
    sz0, sz1 = -SINK_D / 2 - 0.02, SINK_D / 2 - 0.02
    m.slab(-hw, sx0, t0, t1, -hd, hd, worktop)
    m.slab(sx1, hw, t0, t1, -hd, hd, worktop)
    m.slab(sx0, sx1, t0, t1, -hd, sz0, worktop)
    m.slab(sx0, sx1, t0, t1, sz1, hd, worktop)
    # The basin: a steel tub below the worktop, a drain.
    m.slab(sx0, sx1, t0 - 0.17, t0 - 0.16, sz0, sz1, steel)
    m.slab(sx0, sx0 + 0.01, t0 - 0.17, t1 + 0.003, sz0, sz1, steel)
    m.slab(sx1 - 0.01, sx1, t0 - 0.17, t1 + 0.003, sz0, sz1, steel)
    m.slab(sx0, sx1, t0 - 0.17, t1 + 0.003, sz0, sz0 + 0.01, steel)
    m.slab(sx0, sx1, t0 - 0.17, t1 + 0.003, sz1 - 0.01, sz1, steel)
    m.cylinder((SINK_X, t0 - 0.16, 0), 0.03, 0.003, dark_steel, sides=10)
    # The tap: a swan neck from behind the basin.
    tz = sz0 - 0.04
    m.cylinder((SINK_X, t1, tz), 0.025, 0.05, chrome, sides=10)
    m.rod((SINK_X, t1 + 0.05, tz), (SINK_X, t1 + 0.27, tz), 0.014, chrome, sides=8)
    m.rod((SINK_X, t1 + 0.27, tz), (SINK_X, t1 + 0.29, tz + 0.1), 0.014, chrome, sides=8)
    m.rod((SINK_X, t1 + 0.29, tz + 0.1), (SINK_X, t1 + 0.22, tz + 0.17), 0.012, chrome, sides=8)
    m.rod((SINK_X + 0.06, t1 + 0.02, tz), (SINK_X + 0.06, t1 + 0.1, tz), 0.012, chrome, sides=6)
    # A fruit bowl and a chopping board on the worktop.
    bx = -hw + 0.35
    m.lathe((bx, t1, -0.02), [(0, 0), (0.06, 0), (0.12, 0.07), (0.115, 0.075), (0.05, 0.01), (0, 0.01)],
            Mat("Bowl", "#f2e6cc", 0.4), sides=14)
    for k, (dx, dz, c) in enumerate(((0, 0, FRUIT_RED), (0.06, 0.03, FRUIT_ORANGE), (-0.05, 0.04, FRUIT_ORANGE))):
        m.ball((bx + dx, t1 + 0.07, -0.02 + dz), 0.04, Mat(f"Fruit{k}", c, 0.4), rings=5, sides=8)
    m.slab(-0.5, -0.15, t1, t1 + 0.02, -0.22, 0.02, wood("Board", "#d9b07c", 0.6),
           rot=(0, 8, 0))
    return m


def wall_cabinets():
    m = Model("WallCabinets")
    hw, hd = WALL_UNITS_W / 2, WALL_UNITS_D / 2
    n = 5
    w = WALL_UNITS_W / n
    for i in range(n):
        x0 = -hw + i * w
        cupboard(m, x0, x0 + w, 0, WALL_UNITS_H, -hd, hd, body, front, chrome, doors=1)
    m.slab(-hw, hw, -0.02, 0.0, -hd, hd, body)
    # A cooker hood over the oven (the oven sits 1.7 m along from the left end).
    m.slab(-hw + 0.0, -hw + 0.7, -0.12, 0.0, -hd, hd + 0.08, steel)
    return m


def dining_table():
    m = Model("DiningTable")
    hw, hd = TABLE_W / 2, TABLE_D / 2
    m.rounded_box((0, TABLE_H - 0.02, 0), (TABLE_W, 0.04, TABLE_D), 0.015, oak)
    m.slab(-hw + 0.06, hw - 0.06, TABLE_H - 0.12, TABLE_H - 0.04, -hd + 0.06, -hd + 0.08, oak)
    m.slab(-hw + 0.06, hw - 0.06, TABLE_H - 0.12, TABLE_H - 0.04, hd - 0.08, hd - 0.06, oak)
    legs(m, -hw, hw, -hd, hd, TABLE_H - 0.04, 0.03, oak, inset=0.08, top=0.035)
    plate = Mat("Plate", PLATE, 0.3)
    for z in (-0.25, 0.25):
        m.lathe((-0.1, TABLE_H, z), [(0, 0), (0.1, 0), (0.12, 0.015), (0, 0.015)], plate, sides=16)
    m.lathe((0.35, TABLE_H, 0), [(0, 0), (0.03, 0), (0.035, 0.11), (0.028, 0.14), (0.03, 0.2), (0, 0.2)],
            Mat("Jug", "#3f7cc4", 0.3), sides=12)
    return m


def chair():
    m = Model("Chair")
    h = CHAIR_W / 2
    legs(m, -h, h, -h, h, CHAIR_SEAT - 0.03, 0.018, chair_paint, inset=0.04, sides=6)
    m.rounded_box((0, CHAIR_SEAT - 0.02, 0), (CHAIR_W, 0.04, CHAIR_W), 0.01, chair_paint)
    m.rounded_box((0, CHAIR_SEAT + 0.015, 0.01), (CHAIR_W - 0.08, 0.03, CHAIR_W - 0.1), 0.012,
                  fabric("SeatPad", "#c4674f", 0.9))
    # Back posts and three slats.
    for x in (-h + 0.04, h - 0.04):
        m.rod((x, CHAIR_SEAT, -h + 0.04), (x, CHAIR_BACK, -h + 0.01), 0.018, chair_paint, sides=6)
    for k in range(3):
        y = CHAIR_SEAT + 0.2 + 0.11 * k
        m.slab(-h + 0.05, h - 0.05, y, y + 0.05, -h + 0.01, -h + 0.035, chair_paint)
    return m


def high_chair():
    m = Model("HighChair")
    h = HIGH_W / 2
    # Splayed legs to a small seat, a footrest, the back and the tray in front.
    for x in (-1, 1):
        for z in (-1, 1):
            m.rod((x * (h - 0.02), 0, z * (h - 0.02)), (x * (h - 0.12), HIGH_SEAT - 0.04, z * (h - 0.12)), 0.02,
                  birch, sides=6)
    m.rounded_box((0, HIGH_SEAT - 0.03, 0), (0.38, 0.05, 0.36), 0.015, birch)
    m.rounded_box((0, HIGH_SEAT + 0.01, 0), (0.32, 0.03, 0.3), 0.012, tray)
    m.slab(-0.14, 0.14, 0.36, 0.38, 0.12, 0.2, birch)
    m.rounded_box((0, HIGH_SEAT + 0.25, -0.17), (0.36, 0.46, 0.04), 0.015, birch, rot=(-6, 0, 0))
    for x in (-0.17, 0.17):
        m.rod((x, HIGH_SEAT, 0.15), (x, HIGH_TRAY, 0.2), 0.015, birch, sides=6)
        m.rod((x, HIGH_SEAT + 0.12, -0.16), (x, HIGH_SEAT + 0.12, 0.2), 0.015, birch, sides=6)
    m.rounded_box((0, HIGH_TRAY, 0.24), (0.5, 0.03, 0.25), 0.012, tray)
    m.slab(-0.24, 0.24, HIGH_TRAY, HIGH_TRAY + 0.025, 0.355, 0.365, tray)
    return m


def pedal_bin():
    m = Model("PedalBin")
    m.lathe((0, 0, 0), [(0, 0.02), (BIN_R - 0.02, 0.02), (BIN_R - 0.01, 0.03), (BIN_R, BIN_H - 0.06),
                        (BIN_R, BIN_H - 0.06), (BIN_R + 0.005, BIN_H - 0.04), (BIN_R + 0.005, BIN_H - 0.04),
                        (BIN_R - 0.02, BIN_H - 0.005), (0.06, BIN_H), (0, BIN_H)], steel, sides=20)
    m.cylinder((0, 0, 0), BIN_R - 0.03, 0.02, dark_steel, sides=16)
    m.slab(-0.06, 0.06, 0.015, 0.035, BIN_R - 0.02, BIN_R + 0.07, dark_steel)
    return m


MODELS = {
    "fridge": fridge,
    "oven": oven,
    "counter": counter,
    "wall_cabinets": wall_cabinets,
    "dining_table": dining_table,
    "chair": chair,
    "high_chair": high_chair,
    "pedal_bin": pedal_bin,
}

if __name__ == "__main__":
    build_all(MODELS)
