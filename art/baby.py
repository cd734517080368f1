"""The baby: a toddler about 0.7 m tall in a onesie, with a big head, short
limbs, its own skeleton and the clips its animators play.

    blender -b --factory-startup --python art/baby.py -- assets/models/baby.glb

Every clip keeps the model's origin on the floor under the hips, so an
object holding the baby stands (or sits, or lies) where its feet are.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import figure  # noqa: E402

# ---- proportions (metres; Blender axes: Z up, facing -Y, left side +X) ----
HIP_HEIGHT = 0.30
HIP_HALF_WIDTH = 0.05
KNEE_HEIGHT = 0.17
ANKLE_HEIGHT = 0.045
CHEST_HEIGHT = 0.40
SHOULDER_HEIGHT = 0.47
SHOULDER_HALF_WIDTH = 0.085
UPPER_ARM = 0.10
FOREARM = 0.09
NECK_BASE = 0.49
HEAD_BASE = 0.52
HEAD_RADIUS = 0.088
BELLY_RADIUS = 0.095

# ---- colours (linear RGB) ----
SKIN = (0.86, 0.62, 0.50)
ONESIE = (0.93, 0.55, 0.68)
ONESIE_DOTS = (0.98, 0.92, 0.95)
BIB = (0.98, 0.96, 0.90)
HAIR = (0.42, 0.26, 0.12)
EYES = (0.03, 0.03, 0.04)
CHEEKS = (0.90, 0.50, 0.48)
SOCKS = (0.98, 0.96, 0.90)

# ---- motion ----
WALK_FRAMES = 24   # the toddler's two short steps, a cycle
CRAWL_FRAMES = 36
SIT_DROP = HIP_HEIGHT - 0.075  # hips down to the floor when sitting


def bones():
    out = [
        ("Hips", (0, 0, HIP_HEIGHT), (0, 0, HIP_HEIGHT + 0.06), None),
        ("Spine", (0, 0, HIP_HEIGHT + 0.06), (0, 0, CHEST_HEIGHT), "Hips"),
        ("Chest", (0, 0, CHEST_HEIGHT), (0, 0, NECK_BASE), "Spine"),
        ("Neck", (0, 0, NECK_BASE), (0, 0, HEAD_BASE), "Chest"),
        ("Head", (0, 0, HEAD_BASE), (0, 0, HEAD_BASE + 2 * HEAD_RADIUS), "Neck"),
    ]
    for side, sx in (("L", 1), ("R", -1)):
        sh = SHOULDER_HALF_WIDTH * sx
        el = (sh + 0.01 * sx, 0, SHOULDER_HEIGHT - UPPER_ARM)
        wr = (sh + 0.015 * sx, 0, el[2] - FOREARM)
        out += [
            (f"Shoulder.{side}", (0.02 * sx, 0, SHOULDER_HEIGHT), (sh - 0.01 * sx, 0, SHOULDER_HEIGHT), "Chest"),
            (f"UpperArm.{side}", (sh, 0, SHOULDER_HEIGHT), el, f"Shoulder.{side}"),
            (f"LowerArm.{side}", el, wr, f"UpperArm.{side}"),
            (f"Hand.{side}", wr, (wr[0], 0, wr[2] - 0.04), f"LowerArm.{side}"),
            (f"Thigh.{side}", (HIP_HALF_WIDTH * sx, 0, HIP_HEIGHT - 0.02), (0.052 * sx, 0, KNEE_HEIGHT), "Hips"),
            (f"Shin.{side}", (0.052 * sx, 0, KNEE_HEIGHT), (0.052 * sx, 0.005, ANKLE_HEIGHT), f"Thigh.{side}"),
            (f"Foot.{side}", (0.052 * sx, 0.005, ANKLE_HEIGHT), (0.052 * sx, -0.06, 0.012), f"Shin.{side}"),
        ]
    return out


def body(arm):
    m = {name: figure.material(name, rgb) for name, rgb in (
        ("BabySkin", SKIN), ("Onesie", ONESIE), ("OnesieDots", ONESIE_DOTS), ("Bib", BIB), ("BabyHair", HAIR),
        ("BabyEyes", EYES), ("Cheeks", CHEEKS), ("Socks", SOCKS))}
    b = figure.Body()
    # A round belly and nappy bottom in the onesie, a bib at the chest.
    b.ball((0, 0.005, HIP_HEIGHT + 0.01), (0.085, 0.075, 0.07), m["Onesie"], "Hips")
    b.tube((0, 0, HIP_HEIGHT + 0.02), (0, 0, CHEST_HEIGHT), BELLY_RADIUS, 0.088, m["Onesie"], "Spine", "Hips",
           squash=(1, 0.85), blend=0.4)
    b.tube((0, 0, CHEST_HEIGHT - 0.02), (0, 0, SHOULDER_HEIGHT - 0.005), 0.088, 0.075, m["Onesie"], "Chest",
           "Spine", squash=(1, 0.82), blend=0.3)
    b.ball((0, -0.055, CHEST_HEIGHT + 0.035), (0.06, 0.02, 0.045), m["Bib"], "Chest", rings=6, sides=12)
    for x, z in ((0.05, 0.34), (-0.04, 0.37), (0.02, 0.31), (-0.06, 0.32)):
        b.ball((x, -0.085, z), (0.011, 0.006, 0.011), m["OnesieDots"], "Spine", rings=4, sides=8)
    # The head: big and round, a wisp of hair, eyes, cheeks, a button nose, ears.
    b.tube((0, 0, NECK_BASE - 0.01), (0, 0, HEAD_BASE + 0.02), 0.038, 0.036, m["BabySkin"], "Neck", "Chest", rings=2)
    head_c = (0, -0.004, HEAD_BASE + HEAD_RADIUS)
    b.ball(head_c, (HEAD_RADIUS * 0.95, HEAD_RADIUS, HEAD_RADIUS * 1.02), m["BabySkin"], "Head", rings=14, sides=20)
    b.ball((0, 0.012, HEAD_BASE + HEAD_RADIUS * 1.25), (HEAD_RADIUS * 0.9, HEAD_RADIUS * 0.9, HEAD_RADIUS * 0.72),
           m["BabyHair"], "Head", rings=10, sides=18)
    b.ball((0.0, -0.07, HEAD_BASE + HEAD_RADIUS * 1.85), (0.014, 0.016, 0.012), m["BabyHair"], "Head", rings=5, sides=8)
    for sx in (1, -1):
        b.ball((0.03 * sx, -0.079, HEAD_BASE + HEAD_RADIUS * 1.02), (0.012, 0.007, 0.014), m["BabyEyes"], "Head",
               rings=6, sides=8)
        b.ball((0.05 * sx, -0.066, HEAD_BASE + HEAD_RADIUS * 0.72), (0.018, 0.01, 0.013), m["Cheeks"], "Head",
               rings=5, sides=8)
        b.ball((0.086 * sx, 0.0, HEAD_BASE + HEAD_RADIUS * 0.95), (0.01, 0.018, 0.024), m["BabySkin"], "Head",
               rings=5, sides=8)
    b.ball((0, -0.088, HEAD_BASE + HEAD_RADIUS * 0.82), (0.011, 0.01, 0.01), m["BabySkin"], "Head", rings=5, sides=8)
    for side, sx in (("L", 1), ("R", -1)):
        sh = SHOULDER_HALF_WIDTH * sx
        el = (sh + 0.01 * sx, 0, SHOULDER_HEIGHT - UPPER_ARM)
        wr = (sh + 0.015 * sx, 0, el[2] - FOREARM)
        # Chubby arms in long sleeves, bare hands.
        b.ball((sh - 0.01 * sx, 0, SHOULDER_HEIGHT - 0.01), (0.038, 0.036, 0.036), m["Onesie"], f"Shoulder.{side}")
        b.tube((sh, 0, SHOULDER_HEIGHT - 0.01), el, 0.034, 0.03, m["Onesie"], f"UpperArm.{side}",
               f"Shoulder.{side}", blend=0.25, rings=4)
        b.tube(el, wr, 0.029, 0.025, m["Onesie"], f"LowerArm.{side}", f"UpperArm.{side}", blend=0.3, rings=4)
        b.ball((wr[0], -0.004, wr[2] - 0.018), (0.022, 0.024, 0.028), m["BabySkin"], f"Hand.{side}")
        # Short legs in the onesie, socks on the feet.
        hip = (HIP_HALF_WIDTH * sx, 0, HIP_HEIGHT - 0.02)
        knee = (0.052 * sx, 0, KNEE_HEIGHT)
        ankle = (0.052 * sx, 0.005, ANKLE_HEIGHT + 0.01)
        b.tube(hip, knee, 0.045, 0.036, m["Onesie"], f"Thigh.{side}", "Hips", blend=0.3, rings=4)
        b.tube(knee, ankle, 0.034, 0.029, m["Onesie"], f"Shin.{side}", f"Thigh.{side}", blend=0.25, rings=4)
        b.ball((0.052 * sx, -0.022, 0.026), (0.028, 0.05, 0.026), m["Socks"], f"Foot.{side}")
    return b.build("BabyBody", arm)


def pose(**kw):
    """A pose from keyword groups: body=(x, y, z) for Hips, and per-bone
    rotations given as bone_name=(x, y, z) with '.' written '_'."""
    rot = {}
    for name, value in kw.items():
        if name == "offset":
            continue
        rot[name.replace("_", ".")] = value
    return rot, kw.get("offset", (0, 0, 0))


def sym(rot, bone, x, y=0.0, z=0.0):
    """The same rotation on both sides, mirrored across the body."""
    rot[f"{bone}.L"] = (x, y, z)
    rot[f"{bone}.R"] = (x, -y, -z)


def sit(t=0.0, wiggle=1.0):
    w = math.sin(2 * math.pi * t) * wiggle
    rot = {"Hips": (-8, 0, 0), "Spine": (10 + 2 * w, 0, 3 * w), "Chest": (4, 0, 2 * w), "Head": (-8, 4 * w, 0)}
    sym(rot, "Thigh", -82, 0, 14)
    sym(rot, "Shin", 28)
    sym(rot, "Foot", -25)
    sym(rot, "UpperArm", -38 - 6 * w, -10)
    sym(rot, "LowerArm", -40)
    return rot, (0, 0.02, -SIT_DROP)


def stand(t=0.0):
    w = math.sin(2 * math.pi * t)
    rot = {"Spine": (-6 + w, 0, 0), "Chest": (-2, 0, 0), "Head": (2, 0, 2 * w), "Hips": (4, 0, w)}
    sym(rot, "Thigh", -6, 0, 8)
    sym(rot, "Shin", 8)
    sym(rot, "UpperArm", -10, -25)
    sym(rot, "LowerArm", -45)
    return rot, (0, 0, -0.006)


def walk(t):
    """A toddler's waddle: legs apart, arms up for balance, rocking side to side."""
    rot, _ = stand()
    s = math.sin(2 * math.pi * t)
    c = math.cos(2 * math.pi * t)
    rot["Thigh.L"] = (-25 * s, 0, 10)
    rot["Thigh.R"] = (25 * s, 0, -10)
    rot["Shin.L"] = (10 + 30 * max(0.0, c), 0, 0)
    rot["Shin.R"] = (10 + 30 * max(0.0, -c), 0, 0)
    rot["Hips"] = (4, 0, 8 * s)
    rot["Spine"] = (-4, 0, -10 * s)
    rot["Head"] = (0, 0, 4 * s)
    sym(rot, "UpperArm", -45, -40)
    sym(rot, "LowerArm", -40)
    return rot, (0, 0, -0.01 + 0.012 * abs(c))


def crawl(t):
    s = math.sin(2 * math.pi * t)
    rot = {"Hips": (80, 0, 4 * s), "Spine": (-8, 0, -4 * s), "Chest": (0, 0, 0), "Neck": (-30, 0, 0),
           "Head": (-40, 5 * s, 0)}
    rot["UpperArm.L"] = (-78 + 18 * s, 0, 0)
    rot["UpperArm.R"] = (-78 - 18 * s, 0, 0)
    sym(rot, "LowerArm", -6)
    sym(rot, "Hand", 70)
    rot["Thigh.L"] = (-85 - 15 * s, 0, 6)
    rot["Thigh.R"] = (-85 + 15 * s, 0, -6)
    sym(rot, "Shin", 100)
    sym(rot, "Foot", 20)
    return rot, (0, 0.09, -HIP_HEIGHT + 0.14 + 0.008 * abs(s))


def lie(t=0.0):
    b = math.sin(2 * math.pi * t)
    rot = {"Hips": (-90, 0, 0), "Spine": (1.5 * b, 0, 0), "Head": (-6, 10, 0)}
    sym(rot, "Thigh", -40, 0, 18)
    sym(rot, "Shin", 50)
    sym(rot, "UpperArm", -30, -35)
    sym(rot, "LowerArm", -70)
    return rot, (0, -0.1, -HIP_HEIGHT + 0.075)


def carried(t=0.0):
    b = math.sin(2 * math.pi * t)
    rot = {"Hips": (-62, 0, 0), "Spine": (8, 0, 0), "Chest": (6, 0, 0), "Head": (18 + 2 * b, -15, 0)}
    sym(rot, "Thigh", -70, 0, 12)
    sym(rot, "Shin", 60 + 4 * b)
    sym(rot, "UpperArm", -50, -15)
    sym(rot, "LowerArm", -70)
    return rot, (0, 0, 0)


def with_(base, **changes):
    rot, off = base
    rot = dict(rot)
    for name, value in changes.items():
        rot[name.replace("_", ".")] = value
    return rot, off


def keyed(clip, keys):
    for frame, (rot, off) in keys:
        clip.key(frame, rot, off)
    clip.finish()


def main():
    out = figure.output_path()
    figure.reset_scene()
    arm = figure.armature("BabyRig", bones())
    body(arm)

    figure.cycle(figure.Clip(arm, "sit", 60), sit, 60)
    figure.cycle(figure.Clip(arm, "stand", 60), stand, 60)
    figure.cycle(figure.Clip(arm, "walk", WALK_FRAMES), walk, WALK_FRAMES)
    figure.cycle(figure.Clip(arm, "crawl", CRAWL_FRAMES), crawl, CRAWL_FRAMES)
    figure.cycle(figure.Clip(arm, "lie", 120), lie, 120)
    figure.cycle(figure.Clip(arm, "carried", 60), carried, 60)
    # Reactions start and end sitting, so they blend back into "sit".
    s = sit(0)
    keyed(figure.Clip(arm, "hit", 18), [
        (1, s),
        (4, with_(s, Spine=(-18, 0, 12), Head=(-25, 0, 10), UpperArm_L=(-90, -40, 0), UpperArm_R=(-90, 40, 0))),
        (10, with_(s, Spine=(-10, 0, 6), Head=(-12, 0, 5), UpperArm_L=(-70, -30, 0), UpperArm_R=(-70, 30, 0))),
        (18, s)])
    keyed(figure.Clip(arm, "scare", 30), [
        (1, s),
        (5, with_(s, Spine=(-20, 0, 0), Head=(-20, 0, 0), UpperArm_L=(-150, -30, 0), UpperArm_R=(-150, 30, 0),
                  LowerArm_L=(-20, 0, 0), LowerArm_R=(-20, 0, 0))),
        (20, with_(s, Spine=(-14, 0, 0), Head=(-15, 0, 0), UpperArm_L=(-140, -35, 0), UpperArm_R=(-140, 35, 0))),
        (30, s)])
    dance = figure.Clip(arm, "dance", 40)
    for f in range(41):
        t = (f % 40) / 40
        w = math.sin(2 * math.pi * t * 2)
        r, o = sit(0, 0)
        r = dict(r)
        r["Spine"] = (6, 0, 14 * w)
        r["Head"] = (-6, 0, -12 * w)
        r["UpperArm.L"] = (-120 + 30 * w, -40, 0)
        r["UpperArm.R"] = (-120 - 30 * w, 40, 0)
        r["LowerArm.L"] = (-40 - 20 * w, 0, 0)
        r["LowerArm.R"] = (-40 + 20 * w, 0, 0)
        dance.key(1 + f, r, (o[0], o[1], o[2] + 0.015 * abs(w)))
    dance.finish()
    st = stand(0)
    keyed(figure.Clip(arm, "lookUp", 20), [
        (1, st),
        (20, with_(st, Neck=(-20, 0, 0), Head=(-28, 0, 0), Spine=(-10, 0, 0), UpperArm_L=(-130, -20, 0),
                   UpperArm_R=(-130, 20, 0), LowerArm_L=(-20, 0, 0), LowerArm_R=(-20, 0, 0)))])

    figure.export(out)


main()
