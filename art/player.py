"""The player: an adult in a shirt, jeans and trainers, 1.76 m tall, with a
skeleton and the clips the body's animator plays.

    blender -b --factory-startup --python art/player.py -- assets/models/player.glb

The run cycle ("walk") is keyed for the controller's speed: while a foot is
on the ground it travels back at RUN_SPEED, so the feet do not slide.
"""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import figure  # noqa: E402

# ---- proportions (metres; Blender axes: Z up, facing -Y, left side +X) ----
HIP_HEIGHT = 0.92
HIP_HALF_WIDTH = 0.095
KNEE_HEIGHT = 0.50
ANKLE_HEIGHT = 0.09
WAIST_HEIGHT = 1.06
CHEST_HEIGHT = 1.26
SHOULDER_HEIGHT = 1.42
SHOULDER_HALF_WIDTH = 0.19
ELBOW_DROP = 0.27
FOREARM_LENGTH = 0.23
NECK_BASE = 1.44
HEAD_BASE = 1.54
HEAD_TOP = 1.76
TORSO_DEPTH = 0.66  # front-to-back squash of the torso

# ---- colours (linear RGB) ----
SKIN = (0.80, 0.55, 0.42)
SHIRT = (0.16, 0.34, 0.62)
SHIRT_TRIM = (0.85, 0.85, 0.82)
JEANS = (0.13, 0.15, 0.24)
BELT = (0.22, 0.12, 0.06)
SHOES = (0.06, 0.05, 0.05)
SOLES = (0.75, 0.75, 0.72)
HAIR = (0.17, 0.09, 0.04)
EYES = (0.02, 0.02, 0.025)
LIPS = (0.62, 0.30, 0.26)

# ---- motion ----
RUN_SPEED = 6.0     # units a second at the clip's own pace; the animator plays a cycle a second, for the controller's 4
RUN_FRAMES = 20     # one cycle, two steps
STANCE = 0.2        # share of the cycle a foot is on the ground
LEG_LENGTH = HIP_HEIGHT - ANKLE_HEIGHT


def bones():
    out = [
        ("Hips", (0, 0, HIP_HEIGHT + 0.02), (0, 0, WAIST_HEIGHT), None),
        ("Spine", (0, 0, WAIST_HEIGHT), (0, 0, CHEST_HEIGHT), "Hips"),
        ("Chest", (0, 0, CHEST_HEIGHT), (0, 0, NECK_BASE), "Spine"),
        ("Neck", (0, 0, NECK_BASE), (0, 0, HEAD_BASE), "Chest"),
        ("Head", (0, 0, HEAD_BASE), (0, 0, HEAD_TOP), "Neck"),
    ]
    for side, sx in (("L", 1), ("R", -1)):
        sh = SHOULDER_HALF_WIDTH * sx
        el = (sh + 0.02 * sx, 0, SHOULDER_HEIGHT - ELBOW_DROP)
        wr = (sh + 0.03 * sx, 0, el[2] - FOREARM_LENGTH)
        out += [
            (f"Shoulder.{side}", (0.04 * sx, 0, SHOULDER_HEIGHT), (sh - 0.02 * sx, 0, SHOULDER_HEIGHT), "Chest"),
            (f"UpperArm.{side}", (sh, 0, SHOULDER_HEIGHT), el, f"Shoulder.{side}"),
            (f"LowerArm.{side}", el, wr, f"UpperArm.{side}"),
            (f"Hand.{side}", wr, (wr[0], 0, wr[2] - 0.09), f"LowerArm.{side}"),
            (f"Thigh.{side}", (HIP_HALF_WIDTH * sx, 0, HIP_HEIGHT), (0.1 * sx, 0, KNEE_HEIGHT), "Hips"),
            (f"Shin.{side}", (0.1 * sx, 0, KNEE_HEIGHT), (0.1 * sx, 0.01, ANKLE_HEIGHT), f"Thigh.{side}"),
            (f"Foot.{side}", (0.1 * sx, 0.01, ANKLE_HEIGHT), (0.1 * sx, -0.13, 0.02), f"Shin.{side}"),
        ]
    return out


def body(arm):
    m = {name: figure.material(name, rgb) for name, rgb in (
        ("Skin", SKIN), ("Shirt", SHIRT), ("ShirtTrim", SHIRT_TRIM), ("Jeans", JEANS), ("Belt", BELT),
        ("Shoes", SHOES), ("Soles", SOLES), ("Hair", HAIR), ("Eyes", EYES), ("Lips", LIPS))}
    b = figure.Body()
    # Trunk: hips in jeans, a belt, the shirt over belly and chest.
    b.ball((0, 0.005, HIP_HEIGHT + 0.02), (0.165, 0.115, 0.13), m["Jeans"], "Hips")
    b.tube((0, 0, HIP_HEIGHT + 0.06), (0, 0, HIP_HEIGHT + 0.1), 0.152, 0.152, m["Belt"], "Hips",
           squash=(1, TORSO_DEPTH + 0.05), rings=1, caps=False)
    b.tube((0, 0, HIP_HEIGHT + 0.08), (0, 0, CHEST_HEIGHT), 0.152, 0.165, m["Shirt"], "Spine", "Hips",
           squash=(1, TORSO_DEPTH + 0.02), blend=0.4)
    b.tube((0, 0, CHEST_HEIGHT - 0.04), (0, 0, SHOULDER_HEIGHT - 0.04), 0.172, 0.16, m["Shirt"], "Chest",
           "Spine", squash=(1, TORSO_DEPTH), blend=0.3)
    b.tube((0, 0, SHOULDER_HEIGHT - 0.02), (0, 0, NECK_BASE + 0.01), 0.065, 0.06, m["ShirtTrim"], "Chest",
           rings=1)
    # Neck and head: face, hair over the crown and back, eyes, nose, ears, mouth.
    b.tube((0, 0.005, NECK_BASE), (0, 0.005, HEAD_BASE + 0.04), 0.052, 0.048, m["Skin"], "Neck", "Chest")
    head_c = (0, -0.01, HEAD_BASE + 0.11)
    b.ball(head_c, (0.093, 0.108, 0.122), m["Skin"], "Head")
    b.ball((0, 0.02, HEAD_BASE + 0.15), (0.1, 0.108, 0.098), m["Hair"], "Head")
    b.ball((0, 0.045, HEAD_BASE + 0.1), (0.094, 0.08, 0.1), m["Hair"], "Head")
    for sx in (1, -1):
        b.ball((0.07 * sx, 0.01, HEAD_BASE + 0.15), (0.035, 0.08, 0.06), m["Hair"], "Head", rings=6, sides=10)
    for sx in (1, -1):
        b.ball((0.034 * sx, -0.107, HEAD_BASE + 0.125), (0.013, 0.008, 0.011), m["Eyes"], "Head", rings=6, sides=8)
        b.ball((0.034 * sx, -0.104, HEAD_BASE + 0.145), (0.022, 0.008, 0.005), m["Hair"], "Head", rings=4, sides=8)
        b.ball((0.093 * sx, 0.0, HEAD_BASE + 0.11), (0.012, 0.022, 0.03), m["Skin"], "Head", rings=6, sides=8)
    b.ball((0, -0.122, HEAD_BASE + 0.098), (0.015, 0.02, 0.024), m["Skin"], "Head", rings=6, sides=8)
    b.ball((0, -0.108, HEAD_BASE + 0.058), (0.025, 0.008, 0.007), m["Lips"], "Head", rings=4, sides=8)
    for side, sx in (("L", 1), ("R", -1)):
        sh = SHOULDER_HALF_WIDTH * sx
        el = (sh + 0.02 * sx, 0, SHOULDER_HEIGHT - ELBOW_DROP)
        wr = (sh + 0.03 * sx, 0, el[2] - FOREARM_LENGTH)
        # Arms: short sleeves over the upper arm, bare forearms, hands.
        b.ball((sh - 0.025 * sx, 0, SHOULDER_HEIGHT - 0.015), (0.075, 0.07, 0.06), m["Shirt"], f"Shoulder.{side}")
        b.tube((sh, 0, SHOULDER_HEIGHT - 0.01), (el[0], 0, el[2] + 0.12), 0.06, 0.056, m["Shirt"],
               f"UpperArm.{side}", f"Shoulder.{side}", blend=0.2, rings=3)
        b.tube((el[0], 0, el[2] + 0.13), el, 0.047, 0.042, m["Skin"], f"UpperArm.{side}", rings=3)
        b.tube(el, wr, 0.041, 0.032, m["Skin"], f"LowerArm.{side}", f"UpperArm.{side}", blend=0.3)
        b.ball((wr[0], -0.005, wr[2] - 0.045), (0.028, 0.042, 0.058), m["Skin"], f"Hand.{side}")
        b.ball((wr[0] - 0.005 * sx, -0.035, wr[2] - 0.03), (0.014, 0.016, 0.03), m["Skin"], f"Hand.{side}",
               rings=5, sides=8)
        # Legs in jeans and trainers.
        hip = (HIP_HALF_WIDTH * sx, 0, HIP_HEIGHT)
        knee = (0.1 * sx, 0, KNEE_HEIGHT)
        ankle = (0.1 * sx, 0.01, ANKLE_HEIGHT + 0.02)
        b.tube(hip, knee, 0.078, 0.056, m["Jeans"], f"Thigh.{side}", "Hips", blend=0.25)
        b.tube(knee, ankle, 0.054, 0.045, m["Jeans"], f"Shin.{side}", f"Thigh.{side}", blend=0.2)
        b.ball((0.1 * sx, -0.045, 0.055), (0.05, 0.125, 0.045), m["Shoes"], f"Foot.{side}")
        b.ball((0.1 * sx, -0.045, 0.018), (0.052, 0.128, 0.02), m["Soles"], f"Foot.{side}")
    return b.build("PlayerBody", arm)


def periodic(points, t):
    """Piecewise-linear value of a looping curve keyed at (phase, value)."""
    xs = [p for p, _ in points] + [points[0][0] + 1]
    ys = [v for _, v in points] + [points[0][1]]
    return float(np.interp(t % 1.0, xs, ys))


def stance_sweep():
    """Half the thigh's swing while its foot is down, so the foot runs back
    at RUN_SPEED: 2 L sin(a) = RUN_SPEED * stance time."""
    stance_time = STANCE * RUN_FRAMES / figure.FPS
    return math.degrees(math.asin(min(0.95, RUN_SPEED * stance_time / (2 * LEG_LENGTH * 0.97))))


def run_pose(t):
    a = stance_sweep()
    thigh = [(0.0, -a), (STANCE, a), (STANCE + 0.1, a + 12), (0.62, -a - 22), (0.85, -a - 16)]
    knee = [(0.0, 14), (STANCE * 0.5, 24), (STANCE, 20), (STANCE + 0.12, 50), (0.5, 112), (0.75, 70), (0.92, 22)]
    ankle = [(0.0, -5), (STANCE, 18), (STANCE + 0.1, 30), (0.6, -10), (0.9, -12)]
    rot = {}
    for side, phase in (("L", 0.0), ("R", 0.5)):
        p = t + phase
        th = periodic(thigh, p)
        rot[f"Thigh.{side}"] = (th, 0, 0)
        rot[f"Shin.{side}"] = (periodic(knee, p), 0, 0)
        rot[f"Foot.{side}"] = (periodic(ankle, p), 0, 0)
        # The arm swings against the leg of the other side.
        other = periodic(thigh, p + 0.5)
        sx = 1 if side == "L" else -1
        rot[f"UpperArm.{side}"] = (0.75 * other, -8 * sx, 0)
        rot[f"LowerArm.{side}"] = (-80 - 0.2 * other, 0, 0)
        rot[f"Hand.{side}"] = (0, 0, 0)
    twist = 9 * math.sin(2 * math.pi * t)
    rot["Hips"] = (0, 0, -twist * 0.6)
    rot["Spine"] = (10, 0, twist * 0.5)
    rot["Chest"] = (3, 0, twist * 0.7)
    rot["Neck"] = (-6, 0, -twist * 0.4)
    rot["Head"] = (-5, 0, -twist * 0.3)
    # Highest in flight, lowest while a foot carries the weight (twice a cycle).
    u = (t % 0.5) / 0.5
    bob = 0.035 * math.sin(math.pi * max(0.0, (u - STANCE * 2) / (1 - STANCE * 2))) - 0.03 * (u < STANCE * 2)
    return rot, (0, 0, bob - 0.03)


def idle_pose(t):
    breath = math.sin(2 * math.pi * t)
    sway = math.sin(2 * math.pi * t + 1.0)
    rot = {"Spine": (1.5 * breath, 0, 0), "Chest": (1.2 * breath, 0, 0), "Head": (-1.5 * breath, 2 * sway, 0),
           "Hips": (0, 0, sway)}
    for side, sx in (("L", 1), ("R", -1)):
        rot[f"UpperArm.{side}"] = (2 * breath, -4 * sx, 0)
        rot[f"LowerArm.{side}"] = (-10, 0, 0)
        rot[f"Thigh.{side}"] = (-2, 0, 0)
        rot[f"Shin.{side}"] = (4, 0, 0)
        rot[f"Foot.{side}"] = (-2, 0, 0)
    return rot, (0, 0, -0.004 + 0.003 * breath)


def crouch(depth, arms_up=0.0, arms_forward=0.0):
    """Knees bent by `depth` (0..1), arms raised by `arms_up` (0..1)."""
    rot = {"Spine": (12 * depth, 0, 0), "Chest": (4 * depth, 0, 0), "Head": (-10 * depth, 0, 0)}
    for side, sx in (("L", 1), ("R", -1)):
        rot[f"Thigh.{side}"] = (-70 * depth, 0, 0)
        rot[f"Shin.{side}"] = (110 * depth, 0, 0)
        rot[f"Foot.{side}"] = (-40 * depth, 0, 0)
        rot[f"UpperArm.{side}"] = (-150 * arms_up - 60 * arms_forward + 25 * depth, -10 * sx, 0)
        rot[f"LowerArm.{side}"] = (-20 - 30 * arms_forward, 0, 0)
    drop = LEG_LENGTH * (1 - math.cos(math.radians(55 * depth))) * 0.9
    return rot, (0, 0.05 * depth, -drop)


def keyed(clip, keys):
    for frame, (rot, off) in keys:
        clip.key(frame, rot, off)
    clip.finish()


def carry_pose(t, reach=1.0):
    rot, off = idle_pose(t)
    for side, sx in (("L", 1), ("R", -1)):
        rot[f"UpperArm.{side}"] = (-62 * reach, -6 * sx, 0)
        rot[f"LowerArm.{side}"] = (-38 * reach - 10, 0, 22 * sx * reach)
        rot[f"Hand.{side}"] = (0, 0, 30 * sx * reach)
    return rot, off


def main():
    out = figure.output_path()
    figure.reset_scene()
    arm = figure.armature("PlayerRig", bones())
    body(arm)

    figure.cycle(figure.Clip(arm, "idle", 90), idle_pose, 90)
    figure.cycle(figure.Clip(arm, "walk", RUN_FRAMES), run_pose, RUN_FRAMES)
    keyed(figure.Clip(arm, "jump", 11), [(1, crouch(0.45, 0.1)), (4, crouch(0.1, 0.6)), (11, crouch(0.15, 0.85))])
    fall = figure.Clip(arm, "fall", 18)
    figure.cycle(fall, lambda t: crouch(0.25 + 0.05 * math.sin(2 * math.pi * t), 0.55 + 0.1 * math.sin(2 * math.pi * t)), 18)
    keyed(figure.Clip(arm, "land", 8), [(1, crouch(0.55)), (4, crouch(0.4)), (8, idle_pose(0))])
    figure.cycle(figure.Clip(arm, "carry", 60), carry_pose, 60)
    keyed(figure.Clip(arm, "pickUp", 24), [(1, idle_pose(0)), (10, crouch(0.75, 0, 0.9)), (16, crouch(0.6, 0, 1.0)),
                                           (24, carry_pose(0))])
    throw = figure.Clip(arm, "throw", 18)
    wind = carry_pose(0)
    wind[0]["UpperArm.R"] = (-150, 20, 0)
    wind[0]["LowerArm.R"] = (-70, 0, 0)
    wind[0]["Chest"] = (-6, 0, -20)
    release = carry_pose(0, 0.4)
    release[0]["UpperArm.R"] = (-80, 0, 0)
    release[0]["LowerArm.R"] = (-5, 0, 0)
    release[0]["Chest"] = (10, 0, 18)
    keyed(throw, [(1, carry_pose(0)), (7, wind), (11, release), (18, idle_pose(0))])

    figure.export(out)


main()
