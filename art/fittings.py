"""Fittings: skirting boards and door architraves for every room, windows
with frames, sills and curtains, framed pictures, and the two door leaves
(front door, store-room door).

The trim of a room follows its painted walls: the script reads the `Paint`
pieces of prefabs/house/<room>.json, runs a skirting board along every
full-height piece and frames every doorway (the short pieces above an
opening). The sky behind a window's glass is not in the model: the house
prefab puts a day and a night sky pane there, so a scene can choose.

Windows and pictures hang on a wall: their origin is on the wall's face,
at floor level for windows and at the middle for pictures, +Z into the room.
Door leaves stand on y = 0, hinge edge at -X, centred on the leaf.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import Mat, Model, build_all  # noqa: E402

ROOMS = ["hallway", "living_room", "kitchen", "store_room", "nursery", "bathroom", "bedroom"]
PREFABS = os.path.join(os.path.dirname(__file__), "..", "assets", "prefabs", "house")

TRIM_WHITE = "#f4f1ea"
SKIRTING_H, SKIRTING_T = 0.1, 0.015
ARCHITRAVE_W, ARCHITRAVE_T = 0.07, 0.02
FULL_HEIGHT = 2.0   # paint pieces taller than this reach the floor

WINDOW_W, WINDOW_H, SILL_Y = 1.2, 1.1, 0.95
CURTAIN_BELOW_SILL = 0.08
FRAME_W, FRAME_T = 0.06, 0.05
CURTAINS = {
    "living": "#c4674f",
    "kitchen": "#e8b63c",
    "nursery": "#f2c6d2",
    "bedroom": "#6a84a6",
}
PICTURE_FRAMES = {
    "picture_landscape": ("textures/picture_landscape.png", 0.8, 0.56, "#6a4a36"),
    "picture_abstract": ("textures/picture_abstract.png", 0.6, 0.6, "#f4f1ea"),
    "picture_flowers": ("textures/picture_flowers.png", 0.45, 0.6, "#c9a35a"),
}
DOOR_W, DOOR_H, DOOR_T = 1.2, 2.2, 0.08
FRONT_DOOR = "#3f6b5a"
STORE_DOOR = "#f2efe8"
BRASS = "#c9a35a"

trim = Mat("Trim", TRIM_WHITE, 0.45)
brass = Mat("Brass", BRASS, 0.3, metallic=0.7)


def paint_pieces(room):
    text = open(os.path.join(PREFABS, room + ".json")).read()
    doc = json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))

    def walk(o):
        yield o
        for c in o.get("children", []):
            yield from walk(c)
    for o in walk(doc["root"]):
        if o.get("name", "").startswith("Paint") and "scale" in o:
            yield o["position"], o["scale"]


def room_trim(room):
    def make():
        m = Model("Trim")
        for (x, y, z), (sx, sy, sz) in paint_pieces(room):
            thin = 0 if sx < sz else 2          # the axis the wall faces along
            along = 2 if thin == 0 else 0
            c = (x, y, z)
            face = c[thin] - (0.005 if c[thin] > 0 else -0.005)   # the paint's inner face
            inward = -1 if c[thin] > 0 else 1
            length = (sx, sy, sz)[along]
            lo, hi = c[along] - length / 2, c[along] + length / 2

            def strip(a0, a1, y0, y1, t):
                box = [0, 0, 0, 0, 0, 0]
                box[2 * along], box[2 * along + 1] = a0, a1
                box[2 * thin], box[2 * thin + 1] = face, face + inward * t
                m.slab(box[0], box[1], y0, y1, box[4], box[5], trim)
            if sy > FULL_HEIGHT:
                strip(lo, hi, 0, SKIRTING_H, SKIRTING_T)
            else:
                # A lintel piece: the doorway is below it, as wide as it is.
                top = y - sy / 2
                w = ARCHITRAVE_W
                strip(lo - w, lo, 0, top + w, ARCHITRAVE_T)
                strip(hi, hi + w, 0, top + w, ARCHITRAVE_T)
                strip(lo - w, hi + w, top, top + w, ARCHITRAVE_T)
        return m
    return make


def window(curtain=None, width=WINDOW_W, height=WINDOW_H, sill=SILL_Y):
    def make():
        m = Model("Window")
        hw = width / 2
        top = sill + height
        f, t = FRAME_W, FRAME_T
        # Frame round the opening, a cross of glazing bars, the sill.
        m.slab(-hw - f, hw + f, top, top + f, 0, t, trim)
        m.slab(-hw - f, hw + f, sill - f, sill, 0, t, trim)
        m.slab(-hw - f, -hw, sill, top, 0, t, trim)
        m.slab(hw, hw + f, sill, top, 0, t, trim)
        m.slab(-0.015, 0.015, sill, top, 0.005, t * 0.7, trim)
        m.slab(-hw, hw, sill + height * 0.62 - 0.015, sill + height * 0.62 + 0.015, 0.005, t * 0.7, trim)
        m.rounded_box((0, sill - f - 0.02, 0.06), (width + 2 * f + 0.1, 0.04, 0.12), 0.01, trim)
        if curtain:
            cloth = Mat("Curtain", curtain, 0.95, "textures/fabric.png", 0.4)
            rail_y = top + 0.15
            m.rod((-hw - 0.5, rail_y, 0.1), (hw + 0.5, rail_y, 0.1), 0.012, brass, sides=8)
            for s in (-1, 1):
                m.ball((s * (hw + 0.52), rail_y, 0.1), 0.025, brass, rings=4, sides=8)
                # Gathered panels: a row of soft folds from the rail down.
                folds = 4
                for k in range(folds):
                    x = s * (hw + 0.42 - k * 0.1)
                    bottom = sill - CURTAIN_BELOW_SILL
                    m.cylinder((x, bottom, 0.1 + 0.02 * (k % 2)), 0.06, rail_y - bottom, cloth, sides=8)
        return m
    return make


def picture(texture, w, h, frame_colour):
    def make():
        m = Model("Picture")
        frame = Mat("Frame", frame_colour, 0.5, "textures/wood.png", 1.0)
        b = 0.04
        m.slab(-w / 2 - b, w / 2 + b, h / 2, h / 2 + b, 0, 0.03, frame)
        m.slab(-w / 2 - b, w / 2 + b, -h / 2 - b, -h / 2, 0, 0.03, frame)
        m.slab(-w / 2 - b, -w / 2, -h / 2, h / 2, 0, 0.03, frame)
        m.slab(w / 2, w / 2 + b, -h / 2, h / 2, 0, 0.03, frame)
        m.slab(-w / 2, w / 2, -h / 2, h / 2, 0, 0.005, Mat("Backing", "#f4f1ea", 0.9))
        # The picture fills the mount: one texture repeat across it. Seen
        # from the front, +X is on the viewer's left: the image starts there.
        canvas = Mat("Canvas", "#ffffff", 0.8, texture, 1.0)
        m.quad((0, 0, 0.012), (w - 0.06, h - 0.06), canvas)
        k = len(m.uvs) - 4
        m.uvs[k:k + 4] = [(1, 0), (0, 0), (0, 1), (1, 1)]
        return m
    return make


def door(colour, name, glazed):
    def make():
        m = Model(name)
        hw, ht = DOOR_W / 2, DOOR_T / 2
        paint = Mat("DoorPaint", colour, 0.45, "textures/wood.png", 1.0)
        m.slab(-hw, hw, 0, DOOR_H, -ht, ht, paint)
        # Raised panels on both faces, a glazed top on the front door.
        for s in (-1, 1):
            z0 = s * ht
            for px in (-0.25, 0.25):
                for py0, py1 in ((0.15, 0.95), (1.1, 2.0)):
                    if glazed and py0 > 1:
                        continue
                    m.slab(px - 0.2, px + 0.2, py0, py1, z0, z0 + s * 0.012, paint)
            if glazed:
                m.slab(-0.45, 0.45, 1.15, 1.95, z0, z0 + s * 0.004, Mat("Glass", "#a9c6dc", 0.05, metallic=0.3))
                for gx in (-0.15, 0.15):
                    m.slab(gx - 0.015, gx + 0.015, 1.15, 1.95, z0, z0 + s * 0.01, paint)
            # A knob on each face and a plate behind it.
            kx = hw - 0.15
            m.slab(kx - 0.03, kx + 0.03, 0.92, 1.08, z0, z0 + s * 0.006, brass)
            m.ball((kx, 1.0, z0 + s * 0.045), 0.032, brass, rings=5, sides=10)
            m.rod((kx, 1.0, z0), (kx, 1.0, z0 + s * 0.035), 0.012, brass, sides=6)
        if glazed:
            m.slab(-0.17, 0.17, 0.85, 0.9, ht, ht + 0.01, brass)
        return m
    return make


MODELS = {f"trim_{room}": room_trim(room) for room in ROOMS}
# Openings where the night's moonlit panes are (prefabs/night/dressing.json).
MODELS["window_living"] = window(CURTAINS["living"], 1.4, 1.1, 0.95)
MODELS["window_bedroom"] = window(CURTAINS["bedroom"], 1.4, 1.1, 0.95)
MODELS["window_kitchen"] = window(CURTAINS["kitchen"], 1.2, 1.1, 0.95)
MODELS["window_nursery"] = window(CURTAINS["nursery"], 1.2, 1.1, 0.95)
MODELS["window_hall"] = window(None, 1.0, 1.1, 0.95)
MODELS["window_bathroom"] = window(None, 1.0, 0.7, 1.35)
MODELS["window_small"] = window(None, 0.8, 0.6, 1.4)
MODELS.update({k: picture(*v) for k, v in PICTURE_FRAMES.items()})
MODELS["door_front"] = door(FRONT_DOOR, "FrontDoor", True)
MODELS["door_panelled"] = door(STORE_DOOR, "PanelledDoor", False)

if __name__ == "__main__":
    build_all(MODELS)
