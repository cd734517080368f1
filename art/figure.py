"""Shared tools for the people models: body parts built from tapered tubes
and balls, one armature, clips keyed as rotations about the armature's own
axes, and the glTF export.

Blender's axes: Z up, the figure faces -Y, its left side is +X. A rotation
about +X by a positive angle swings a hanging limb backwards (+Y); negative
swings it forwards.
"""
import math
import sys

import bpy
import numpy as np
from mathutils import Euler, Matrix, Quaternion, Vector

FPS = 30


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = FPS
    bpy.context.scene.frame_start = 0


def material(name, rgb, roughness=0.8):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*rgb, 1.0)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Specular"].default_value = 0.2
    return m


class Body:
    """Collects vertices, faces, material slots and bone weights of one mesh."""

    def __init__(self):
        self.verts = []
        self.faces = []
        self.face_mats = []
        self.weights = []  # per vertex: {bone: weight}
        self.materials = []

    def slot(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        return self.materials.index(mat)

    def tube(self, p0, p1, r0, r1, mat, bone, parent_bone=None, blend=0.25, squash=(1.0, 1.0),
             rings=8, sides=14, caps=True):
        """A tapered tube with rounded ends from p0 to p1. Vertices near p0
        share their weight with `parent_bone`, so the joint bends smoothly."""
        p0, p1 = Vector(p0), Vector(p1)
        axis = p1 - p0
        length = axis.length
        d = axis.normalized()
        ref = Vector((0, 0, 1)) if abs(d.z) < 0.9 else Vector((0, 1, 0))
        u = d.cross(ref).normalized()
        v = d.cross(u).normalized()
        mi = self.slot(mat)
        base = len(self.verts)
        # Rings along the tube plus hemispherical caps at both ends.
        profile = []
        cap_rings = 3 if caps else 0
        for k in range(cap_rings, 0, -1):
            a = (math.pi / 2) * k / (cap_rings + 1)
            profile.append((-r0 * math.sin(a), r0 * math.cos(a)))
        for k in range(rings + 1):
            t = k / rings
            profile.append((t * length, r0 + (r1 - r0) * t))
        for k in range(1, cap_rings + 1):
            a = (math.pi / 2) * k / (cap_rings + 1)
            profile.append((length + r1 * math.sin(a), r1 * math.cos(a)))
        for along, radius in profile:
            t = min(max(along / length, 0.0), 1.0)
            w_parent = 0.0
            if parent_bone and blend > 0 and t < blend:
                w_parent = 0.5 * (1 - t / blend)
            for s in range(sides):
                ang = 2 * math.pi * s / sides
                off = u * (math.cos(ang) * radius * squash[0]) + v * (math.sin(ang) * radius * squash[1])
                self.verts.append(p0 + d * along + off)
                w = {bone: 1.0 - w_parent}
                if w_parent > 0:
                    w[parent_bone] = w_parent
                self.weights.append(w)
        n = len(profile)
        for i in range(n - 1):
            for s in range(sides):
                a = base + i * sides + s
                b = base + i * sides + (s + 1) % sides
                c = base + (i + 1) * sides + (s + 1) % sides
                e = base + (i + 1) * sides + s
                self.faces.append((a, b, c, e))
                self.face_mats.append(mi)
        if caps:
            for end, ring in ((p0 - d * r0, 0), (p1 + d * r1, n - 1)):
                centre = len(self.verts)
                self.verts.append(end)
                self.weights.append(dict(self.weights[base + ring * sides]))
                for s in range(sides):
                    a = base + ring * sides + s
                    b = base + ring * sides + (s + 1) % sides
                    self.faces.append((centre, b, a) if ring == 0 else (centre, a, b))
                    self.face_mats.append(mi)

    def ball(self, centre, radii, mat, bone, rings=10, sides=16, weights=None):
        """An ellipsoid, all on one bone (or the given weights)."""
        c = Vector(centre)
        mi = self.slot(mat)
        base = len(self.verts)
        for i in range(1, rings):
            phi = math.pi * i / rings
            for s in range(sides):
                th = 2 * math.pi * s / sides
                self.verts.append(c + Vector((radii[0] * math.sin(phi) * math.cos(th),
                                              radii[1] * math.sin(phi) * math.sin(th),
                                              radii[2] * math.cos(phi))))
                self.weights.append(dict(weights or {bone: 1.0}))
        top = len(self.verts)
        self.verts.append(c + Vector((0, 0, radii[2])))
        self.weights.append(dict(weights or {bone: 1.0}))
        bottom = len(self.verts)
        self.verts.append(c - Vector((0, 0, radii[2])))
        self.weights.append(dict(weights or {bone: 1.0}))
        for i in range(rings - 2):
            for s in range(sides):
                a = base + i * sides + s
                b = base + i * sides + (s + 1) % sides
                cc = base + (i + 1) * sides + (s + 1) % sides
                e = base + (i + 1) * sides + s
                self.faces.append((a, e, cc, b))
                self.face_mats.append(mi)
        for s in range(sides):
            self.faces.append((top, base + s, base + (s + 1) % sides))
            self.face_mats.append(mi)
            last = base + (rings - 2) * sides
            self.faces.append((bottom, last + (s + 1) % sides, last + s))
            self.face_mats.append(mi)

    def build(self, name, armature):
        mesh = bpy.data.meshes.new(name)
        mesh.from_pydata([tuple(v) for v in self.verts], [], self.faces)
        for m in self.materials:
            mesh.materials.append(m)
        for poly, mi in zip(mesh.polygons, self.face_mats):
            poly.material_index = mi
            poly.use_smooth = True
        mesh.validate()
        # Outward faces whatever order the rings were made in.
        import bmesh
        bm = bmesh.new()
        bm.from_mesh(mesh)
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
        bm.to_mesh(mesh)
        bm.free()
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.collection.objects.link(obj)
        groups = {}
        for i, w in enumerate(self.weights):
            for bone, value in w.items():
                if bone not in groups:
                    groups[bone] = obj.vertex_groups.new(name=bone)
                groups[bone].add([i], value, "REPLACE")
        obj.parent = armature
        mod = obj.modifiers.new("Armature", "ARMATURE")
        mod.object = armature
        return obj


def armature(name, bones):
    """bones: list of (name, head, tail, parent)."""
    data = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, data)
    bpy.context.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    for bone, head, tail, parent in bones:
        b = data.edit_bones.new(bone)
        b.head = head
        b.tail = tail
        b.roll = 0
        if parent:
            b.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    return obj


def local_rotation(arm, bone, euler_deg):
    """A rotation given about the armature's axes (degrees, XYZ) as the pose
    bone's own rotation: the rest orientation conjugates it."""
    rest = arm.data.bones[bone].matrix_local.to_quaternion()
    q = Euler([math.radians(a) for a in euler_deg], "XYZ").to_quaternion()
    return rest.inverted() @ q @ rest


class Clip:
    """One action: key(frame, {bone: (x, y, z) degrees}, hips offset)."""

    def __init__(self, arm, name, frames):
        self.arm = arm
        self.name = name
        self.frames = frames
        self.action = bpy.data.actions.new(name)
        self.action.use_fake_user = True
        arm.animation_data_create()
        arm.animation_data.action = self.action

    def key(self, frame, rotations, offset=None, root="Hips"):
        # Frames count from 1 here; clips start at time 0 in the file.
        frame -= 1
        for pb in self.arm.pose.bones:
            rot = rotations.get(pb.name, (0, 0, 0))
            pb.rotation_mode = "QUATERNION"
            pb.rotation_quaternion = local_rotation(self.arm, pb.name, rot)
            pb.keyframe_insert("rotation_quaternion", frame=frame)
            if pb.name == root:
                rest = self.arm.data.bones[root].matrix_local.to_quaternion()
                pb.location = rest.inverted() @ Vector(offset or (0, 0, 0))
                pb.keyframe_insert("location", frame=frame)

    def finish(self):
        track = self.arm.animation_data.nla_tracks.new()
        track.name = self.name
        strip = track.strips.new(self.name, 0, self.action)
        strip.name = self.name
        track.mute = True
        self.arm.animation_data.action = None


def cycle(clip, poses, frames):
    """Keys a looping clip: `poses(t)` gives (rotations, offset) for t in 0..1;
    the last key repeats the first so the loop closes."""
    for f in range(frames + 1):
        rot, off = poses((f % frames) / frames)
        clip.key(1 + f, rot, off)
    clip.finish()


def export(path):
    bpy.ops.object.select_all(action="SELECT")
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_yup=True,
        export_apply=False,
        export_animations=True,
        export_nla_strips=True,
        export_force_sampling=True,
        export_frame_step=1,
        export_skins=True,
        export_all_influences=False,
        export_def_bones=False,
        export_morph=False,
        export_lights=False,
        export_cameras=False,
    )


def output_path():
    argv = sys.argv
    if "--" in argv and len(argv) > argv.index("--") + 1:
        return argv[argv.index("--") + 1]
    raise SystemExit("usage: blender -b --python SCRIPT -- OUT.glb")


def smooth(t):
    """A 0..1..0 bump over one cycle, for bobbing."""
    return 0.5 - 0.5 * math.cos(2 * math.pi * t)
