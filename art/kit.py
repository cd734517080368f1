"""Shared tools for the house's furniture, fittings and props: solid pieces
(boxes, rounded boxes, cylinders, lathed profiles, balls) gathered into one
mesh per model, one primitive per material, and the glTF export.

Pieces are given in the game's own axes, in metres: +Y up, +Z the model's
front, +X its right; a model stands on y = 0 centred on its footprint. The
export turns that into Blender's axes so the game's loader gets the same
numbers back. Normals are set per vertex (flat for box faces, smooth across
curved surfaces) and texture coordinates run in metres divided by the
material's `tile`, so a texture keeps its size on every piece.

A material may name a texture by asset path ("textures/wood.png"); the file
refers to it, relative to the model, instead of carrying a copy, so every
model shares one image.
"""
import json
import math
import os
import struct
import sys

import bpy


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


class Mat:
    def __init__(self, name, colour, roughness=0.7, texture=None, tile=1.0, metallic=0.0, alpha=1.0):
        self.name = name
        self.rgb = hex_rgb(colour) if isinstance(colour, str) else tuple(colour)
        self.roughness = roughness
        self.texture = texture  # asset path under assets/, or None
        self.tile = tile        # metres per texture repeat
        self.metallic = metallic
        self.alpha = alpha

    def key(self):
        return (tuple(round(c, 4) for c in self.rgb), self.roughness, self.texture, self.tile, self.metallic,
                self.alpha)


# The house's tileable cloth and wood, drawn at the repeat every room uses
# for them, so the weave and the grain keep one size from room to room.
def fabric(name, colour, roughness=0.95, tile=0.5):
    return Mat(name, colour, roughness, "textures/fabric.png", tile)


def wood(name, colour, roughness=0.6):
    return Mat(name, colour, roughness, "textures/wood.png", 1.0)


# ---------------------------------------------------------------- small maths

def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def mul(a, s): return (a[0] * s, a[1] * s, a[2] * s)
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    n = math.sqrt(dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def rotation(deg):
    """Rotation matrix (rows) for degrees about X, then Y, then Z."""
    rx, ry, rz = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(rx), math.sin(rx), math.cos(ry), math.sin(ry), math.cos(rz), math.sin(rz)
    X = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    Y = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    Z = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))

    def mm(A, B):
        return tuple(tuple(sum(A[i][k] * B[k][j] for k in range(3)) for j in range(3)) for i in range(3))
    return mm(Z, mm(Y, X))


def apply(R, v):
    return (dot(R[0], v), dot(R[1], v), dot(R[2], v))


# ---------------------------------------------------------------- the builder

class Model:
    """Collects pieces; `export(path)` writes them as one mesh node."""

    def __init__(self, name):
        self.name = name
        self.verts, self.normals, self.uvs = [], [], []
        self.tris, self.tri_mats = [], []
        self.materials = []

    # Every piece ends in here: vertices in local piece space, moved by
    # rotation `rot` (degrees) about the piece's own origin, then by `at`.
    def _emit(self, verts, normals, uvs, tris, mat, at=(0, 0, 0), rot=None):
        # Pieces that look the same share one material: fewer draws.
        for known in self.materials:
            if known.key() == mat.key():
                mat = known
                break
        else:
            self.materials.append(mat)
        mi = self.materials.index(mat)
        R = rotation(rot) if rot else None
        base = len(self.verts)
        for v, n, uv in zip(verts, normals, uvs):
            if R:
                v, n = apply(R, v), apply(R, n)
            self.verts.append(add(v, at))
            self.normals.append(norm(n))
            self.uvs.append((uv[0] / mat.tile, uv[1] / mat.tile))
        for t in tris:
            a, b, c = (base + i for i in t)
            # Wind every triangle to face the way its normals do.
            geo = cross(sub(self.verts[b], self.verts[a]), sub(self.verts[c], self.verts[a]))
            avg = add(add(self.normals[a], self.normals[b]), self.normals[c])
            self.tris.append((a, b, c) if dot(geo, avg) >= 0 else (a, c, b))
            self.tri_mats.append(mi)

    def box(self, centre, size, mat, rot=None):
        """An axis-aligned box (before `rot`), flat faces."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        verts, normals, uvs, tris = [], [], [], []
        for axis in range(3):
            for sign in (-1, 1):
                n = [0, 0, 0]
                n[axis] = sign
                u_axis, v_axis = [a for a in range(3) if a != axis]
                # Grain along the longer side of the face.
                if size[v_axis] > size[u_axis]:
                    u_axis, v_axis = v_axis, u_axis
                half = (hx, hy, hz)
                start = len(verts)
                for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [0, 0, 0]
                    p[axis] = sign * half[axis]
                    p[u_axis] = du * half[u_axis]
                    p[v_axis] = dv * half[v_axis]
                    verts.append(tuple(p))
                    normals.append(tuple(n))
                    uvs.append((p[u_axis] + centre[u_axis], p[v_axis] + centre[v_axis]))
                tris += [(start, start + 1, start + 2), (start, start + 2, start + 3)]
        self._emit(verts, normals, uvs, tris, mat, centre, rot)

    def slab(self, x0, x1, y0, y1, z0, z1, mat, rot=None):
        """A box by its extents."""
        x0, x1 = sorted((x0, x1))
        y0, y1 = sorted((y0, y1))
        z0, z1 = sorted((z0, z1))
        self.box(((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), (x1 - x0, y1 - y0, z1 - z0), mat, rot)

    def rounded_box(self, centre, size, radius, mat, rot=None, steps=1, bulge=0.0):
        """A box with rounded edges and corners (cushions, mattresses, soft
        arms); `bulge` puffs the middle of each face out by that much."""
        half = [s / 2 for s in size]
        r = min(radius, *[h * 0.999 for h in half])
        verts, normals, uvs, tris = [], [], [], []

        def stops(h):
            # Grid lines: each face carries half of every rounded edge (0 to
            # 45 degrees of it), evenly by angle, and is flat in between.
            inner = h - r
            band = [inner + r * math.tan(math.pi / 4 * k / steps) for k in range(1, steps + 1)]
            return [-b for b in reversed(band)] + [-inner, inner] + band

        for axis in range(3):
            for sign in (-1, 1):
                ua, va = [a for a in range(3) if a != axis]
                us, vs = stops(half[ua]), stops(half[va])
                start = len(verts)
                for v in vs:
                    for u in us:
                        p = [0.0, 0.0, 0.0]
                        p[axis] = sign * half[axis]
                        p[ua], p[va] = u, v
                        inner = [max(-(h - r), min(h - r, c)) for c, h in zip(p, half)]
                        d = norm(sub(p, inner))
                        q = add(inner, mul(d, r))
                        if bulge:
                            fu = max(0.0, 1 - (u / half[ua]) ** 2)
                            fv = max(0.0, 1 - (v / half[va]) ** 2)
                            q = add(q, mul(d, bulge * fu * fv))
                        verts.append(q)
                        normals.append(d)
                        uvs.append((q[ua], q[va]))
                nu = len(us)
                for j in range(len(vs) - 1):
                    for i in range(nu - 1):
                        a = start + j * nu + i
                        tris += [(a, a + 1, a + nu + 1), (a, a + nu + 1, a + nu)]
        if bulge:
            # Bulged faces lean; recompute smooth normals from the surface.
            normals = smooth_normals(verts, tris, normals)
        self._emit(verts, normals, uvs, tris, mat, centre, rot)

    def lathe(self, centre, profile, mat, sides=16, rot=None, smooth=True, arc=(0.0, 360.0)):
        """A surface of revolution about the local Y axis through `centre`.
        `profile` is [(radius, y), ...] from bottom to top; a radius of 0 at
        an end closes it. Sharp corners: repeat a point."""
        verts, normals, uvs, tris = [], [], [], []
        full = abs(arc[1] - arc[0]) >= 360.0
        cols = sides + 1
        # Per profile point: its normal in the (r, y) plane.
        prof_n = []
        for i, (r, y) in enumerate(profile):
            a = profile[max(i - 1, 0)]
            b = profile[min(i + 1, len(profile) - 1)]
            if (a[0], a[1]) == (r, y) and i > 0:
                a = (r, y)
                b = profile[min(i + 1, len(profile) - 1)]
            tr, ty = b[0] - a[0], b[1] - a[1]
            prof_n.append(norm((ty, -tr, 0)))
        length = [0.0]
        for i in range(1, len(profile)):
            length.append(length[-1] + math.dist(profile[i], profile[i - 1]))
        # Each segment gets its own normals at its ends so repeated points
        # make creases.
        for i in range(len(profile) - 1):
            (r0, y0), (r1, y1) = profile[i], profile[i + 1]
            if (r0, y0) == (r1, y1):
                continue
            seg_n = norm((y1 - y0, -(r1 - r0), 0))
            ends = []
            for k, (rr, yy) in ((i, profile[i]), (i + 1, profile[i + 1])):
                n2 = prof_n[k] if smooth else seg_n
                # Keep creases where the profile doubles a point.
                if (k > 0 and profile[k - 1] == profile[k]) or (k + 1 < len(profile) and profile[k + 1] == profile[k]):
                    n2 = seg_n
                ends.append((rr, yy, n2, length[k]))
            start = len(verts)
            for rr, yy, n2, L in ends:
                for s in range(cols):
                    ang = math.radians(arc[0] + (arc[1] - arc[0]) * s / sides)
                    c, sn = math.cos(ang), math.sin(ang)
                    verts.append((rr * c, yy, rr * sn))
                    normals.append((n2[0] * c, n2[1], n2[0] * sn))
                    uvs.append((max(r0, r1, 0.02) * math.radians(arc[1] - arc[0]) * s / sides, L))
            for s in range(sides):
                a, b = start + s, start + s + 1
                tris += [(a, b, b + cols), (a, b + cols, a + cols)]
        self._emit(verts, normals, uvs, tris, mat, centre, rot)

    def cylinder(self, centre, radius, height, mat, sides=16, rot=None, top=None, caps=True):
        """An upright cylinder (or a cone frustum with radius `top` at the top)
        from centre.y to centre.y + height, flat caps, smooth sides."""
        top = radius if top is None else top
        prof = [(radius, 0), (top, height)]
        if caps:
            prof = [(0, 0), (radius, 0), (radius, 0), (top, height), (top, height), (0, height)]
        self.lathe(centre, prof, mat, sides, rot)

    def rod(self, a, b, radius, mat, sides=8):
        """A round bar between two points (legs, rails, handles)."""
        d = sub(b, a)
        L = math.sqrt(dot(d, d))
        d = norm(d)
        # Rotation taking +Y to d: about the axis y x d.
        axis = cross((0, 1, 0), d)
        s = math.sqrt(dot(axis, axis))
        c = d[1]
        verts, normals, uvs, tris = [], [], [], []
        tmp = Model("tmp")
        tmp.cylinder((0, 0, 0), radius, L, mat, sides)
        if s < 1e-9:
            R = ((1, 0, 0), (0, 1, 0), (0, 0, 1)) if c > 0 else ((1, 0, 0), (0, -1, 0), (0, 0, -1))
        else:
            k = mul(axis, 1 / s)
            t = 1 - c
            x, y, z = k
            R = ((t * x * x + c, t * x * y - s * z, t * x * z + s * y),
                 (t * x * y + s * z, t * y * y + c, t * y * z - s * x),
                 (t * x * z - s * y, t * y * z + s * x, t * z * z + c))
        for v, n, uv in zip(tmp.verts, tmp.normals, tmp.uvs):
            verts.append(apply(R, v))
            normals.append(apply(R, n))
            uvs.append((uv[0] * mat.tile, uv[1] * mat.tile))
        self._emit(verts, normals, uvs, tmp.tris, mat, a)

    def ball(self, centre, radii, mat, rings=8, sides=12, rot=None):
        """An ellipsoid."""
        if not isinstance(radii, (tuple, list)):
            radii = (radii, radii, radii)
        verts, normals, uvs, tris = [], [], [], []
        for i in range(rings + 1):
            phi = math.pi * i / rings
            for s in range(sides + 1):
                th = 2 * math.pi * s / sides
                n = (math.sin(phi) * math.cos(th), math.cos(phi), math.sin(phi) * math.sin(th))
                verts.append((n[0] * radii[0], n[1] * radii[1], n[2] * radii[2]))
                normals.append(norm((n[0] / radii[0], n[1] / radii[1], n[2] / radii[2])))
                uvs.append((th * max(radii), phi * max(radii)))
        cols = sides + 1
        for i in range(rings):
            for s in range(sides):
                a = i * cols + s
                if i > 0:
                    tris.append((a, a + 1, a + cols + 1))
                if i < rings - 1:
                    tris.append((a, a + cols + 1, a + cols))
        self._emit(verts, normals, uvs, tris, mat, centre, rot)

    def quad(self, centre, size, mat, normal_axis="z", rot=None, flip=False):
        """A flat rectangle (one-sided), facing +normal_axis (or the other way
        with flip): pictures, the screen's glass, a rug's top."""
        w, h = size
        n = {"x": (1, 0, 0), "y": (0, 1, 0), "z": (0, 0, 1)}[normal_axis]
        if flip:
            n = mul(n, -1)
        if normal_axis == "z":
            corners = [(-w / 2, -h / 2, 0), (w / 2, -h / 2, 0), (w / 2, h / 2, 0), (-w / 2, h / 2, 0)]
        elif normal_axis == "y":
            corners = [(-w / 2, 0, -h / 2), (w / 2, 0, -h / 2), (w / 2, 0, h / 2), (-w / 2, 0, h / 2)]
        else:
            corners = [(0, -h / 2, -w / 2), (0, -h / 2, w / 2), (0, h / 2, w / 2), (0, h / 2, -w / 2)]
        uv = [(0, 0), (w, 0), (w, h), (0, h)]
        self._emit(corners, [n] * 4, uv, [(0, 1, 2), (0, 2, 3)], mat, centre, rot)

    def triangles(self):
        return len(self.tris)

    # ------------------------------------------------------------ export

    def export(self, path):
        bpy.ops.wm.read_factory_settings(use_empty=True)
        # Game (x, y, z) is Blender (-x, -z, y): the exporter turns Blender's
        # Z-up into glTF's Y-up and the loader mirrors X back.
        to_b = lambda v: (-v[0], -v[2], v[1])
        mesh = bpy.data.meshes.new(self.name)
        mesh.from_pydata([to_b(v) for v in self.verts], [], self.tris)
        mats = []
        for m in self.materials:
            bm = bpy.data.materials.new(m.name)
            bm.use_nodes = True
            bsdf = bm.node_tree.nodes["Principled BSDF"]
            bsdf.inputs["Base Color"].default_value = (*m.rgb, 1.0)
            bsdf.inputs["Roughness"].default_value = m.roughness
            bsdf.inputs["Metallic"].default_value = m.metallic
            if m.alpha < 1.0:
                bsdf.inputs["Alpha"].default_value = m.alpha
                bm.blend_method = "BLEND"
            mesh.materials.append(bm)
            mats.append(bm)
        for poly, mi in zip(mesh.polygons, self.tri_mats):
            poly.material_index = mi
            poly.use_smooth = True
        uv = mesh.uv_layers.new(name="UVMap")
        for poly in mesh.polygons:
            for li, vi in zip(poly.loop_indices, poly.vertices):
                uv.data[li].uv = self.uvs[vi]
        mesh.use_auto_smooth = True
        mesh.normals_split_custom_set_from_vertices([to_b(n) for n in self.normals])
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.collection.objects.link(obj)
        bpy.ops.object.select_all(action="SELECT")
        bpy.ops.export_scene.gltf(
            filepath=path, export_format="GLB", export_yup=True, export_apply=False,
            export_normals=True, export_texcoords=True, export_materials="EXPORT",
            export_animations=False, export_skins=False, export_morph=False,
            export_lights=False, export_cameras=False)
        link_textures(path, {m.name: m.texture for m in self.materials if m.texture})


def smooth_normals(verts, tris, fallback):
    acc = [(0.0, 0.0, 0.0)] * len(verts)
    for a, b, c in tris:
        n = cross(sub(verts[b], verts[a]), sub(verts[c], verts[a]))
        for i in (a, b, c):
            acc[i] = add(acc[i], n)
    out = []
    for n, f in zip(acc, fallback):
        n = norm(n) if dot(n, n) > 1e-18 else f
        out.append(n if dot(n, f) >= 0 else mul(n, -1))
    return out


def link_textures(path, textures):
    """Points materials at shared texture files: images by uri, relative to
    the model, so the .glb carries no copies."""
    if not textures:
        return
    with open(path, "rb") as f:
        data = f.read()
    magic, version, _ = struct.unpack_from("<4sII", data, 0)
    assert magic == b"glTF" and version == 2
    jlen, jtype = struct.unpack_from("<II", data, 12)
    doc = json.loads(data[20:20 + jlen])
    rest = data[20 + jlen:]
    assets = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "assets"))
    model_dir = os.path.dirname(os.path.abspath(path))
    images = doc.setdefault("images", [])
    texs = doc.setdefault("textures", [])
    samplers = doc.setdefault("samplers", [])
    if not samplers:
        samplers.append({"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497})
    by_uri = {}
    for mat in doc.get("materials", []):
        tex = textures.get(mat.get("name"))
        if not tex:
            continue
        if not os.path.isfile(os.path.join(assets, tex)):
            raise SystemExit(f"{path}: material {mat['name']}: no texture {tex} under assets/")
        uri = os.path.relpath(os.path.join(assets, tex), model_dir).replace(os.sep, "/")
        if uri not in by_uri:
            images.append({"uri": uri, "mimeType": "image/png"})
            texs.append({"sampler": 0, "source": len(images) - 1})
            by_uri[uri] = len(texs) - 1
        mat.setdefault("pbrMetallicRoughness", {})["baseColorTexture"] = {"index": by_uri[uri]}
    blob = json.dumps(doc, separators=(",", ":")).encode()
    blob += b" " * ((4 - len(blob) % 4) % 4)
    out = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(blob) + len(rest))
    out += struct.pack("<II", len(blob), jtype) + blob + rest
    with open(path, "wb") as f:
        f.write(out)


def build_all(models):
    """Runs a family script: `models` maps file names to functions that
    return a Model. Blender passes `-- OUTDIR [name ...]`."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not argv:
        raise SystemExit("usage: blender -b --python SCRIPT -- OUTDIR [model ...]")
    out_dir, only = argv[0], set(argv[1:])
    os.makedirs(out_dir, exist_ok=True)
    for name, make in models.items():
        if only and name not in only:
            continue
        model = make()
        model.name = model.name or name
        path = os.path.join(out_dir, name + ".glb")
        model.export(path)
        print(f"kit: {path}: {model.triangles()} triangles, {len(model.materials)} materials")


# ---------------------------------------------------------------- furniture parts

def cupboard(m, x0, x1, y0, y1, z0, z1, body, front, handle, doors=2, drawers=0, drawer_h=0.16,
             gap=0.006, knobs=False):
    """A carcass from x0..x1, y0..y1, z0..z1 with its fronts on the +Z face:
    `drawers` rows of drawers on top, then `doors` doors side by side below,
    each with a bar handle (or a knob)."""
    m.slab(x0, x1, y0, y1, z0, z1 - 0.018, body)
    zf0, zf1 = z1 - 0.018, z1
    top = y1 - gap
    for _ in range(drawers):
        m.slab(x0 + gap, x1 - gap, top - drawer_h + gap, top, zf0, zf1, front)
        cy = top - drawer_h / 2
        if knobs:
            m.ball(((x0 + x1) / 2, cy, zf1 + 0.012), 0.014, handle, rings=4, sides=6)
        else:
            m.slab((x0 + x1) / 2 - 0.07, (x0 + x1) / 2 + 0.07, cy - 0.008, cy + 0.008, zf1, zf1 + 0.02, handle)
        top -= drawer_h
    if doors:
        w = (x1 - x0) / doors
        for i in range(doors):
            a, b = x0 + i * w + gap, x0 + (i + 1) * w - gap
            m.slab(a, b, y0 + gap, top - gap, zf0, zf1, front)
            # Handles near the meeting edges, high on the door.
            hx = b - 0.04 if i % 2 == 0 else a + 0.04
            if doors == 1:
                hx = b - 0.04
            hy = min(top - 0.08, y0 + (top - y0) * 0.75) if top - y0 > 0.3 else (y0 + top) / 2
            if knobs:
                m.ball((hx, hy, zf1 + 0.012), 0.014, handle, rings=4, sides=6)
            else:
                m.slab(hx - 0.008, hx + 0.008, hy - 0.06, hy + 0.06, zf1, zf1 + 0.02, handle)


def legs(m, x0, x1, z0, z1, height, radius, mat, inset=0.05, top=None, sides=8, inset_z=None):
    """Four round legs under a rectangle, from the floor up to `height`,
    `inset` in from its sides (`inset_z` from its front and back, when
    that differs)."""
    iz = inset if inset_z is None else inset_z
    for x in (x0 + inset, x1 - inset):
        for z in (z0 + iz, z1 - iz):
            m.cylinder((x, 0, z), radius, height, mat, sides=sides, top=top)
