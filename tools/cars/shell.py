"""The painted shell of each car: a bevelled lower body, the cabin's glass and roof and the
bumpers in one mesh file (the truck's cargo box in one of its own), its uvs laid out for the
livery picture tools/texgen draws, and the livery material that wears it."""
import json
import math
import os

from scenekit.files import ROOT

from cars.catalogue import CARS

class MeshBuilder:
    """Triangles with flat-shaded faces, grouped in sub-meshes, written as a mesh file."""

    def __init__(self, parts=1, paint_uv=None):
        self.pos, self.nrm, self.uv = [], [], []
        self.parts = [[] for _ in range(parts)]
        self.paint_uv = paint_uv  # when set, sub-mesh 0 takes its uvs from the livery layout

    def face(self, pts, normal, uvs, part=0):
        """A flat convex polygon; each triangle is turned so its front faces along `normal`."""
        if part == 0 and self.paint_uv:
            uvs = [self.paint_uv(p, normal) for p in pts]
        base = len(self.pos)
        for p, t in zip(pts, uvs):
            self.pos.append(p)
            self.nrm.append(normal)
            self.uv.append(t)
        for i in range(1, len(pts) - 1):
            a, b, c = base, base + i, base + i + 1
            pa, pb, pc = pts[0], pts[i], pts[i + 1]
            e1 = [pb[k] - pa[k] for k in range(3)]
            e2 = [pc[k] - pa[k] for k in range(3)]
            cr = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
            # Left-handed axes: a front face's cross product points into the shape.
            if sum(cr[k] * normal[k] for k in range(3)) > 0:
                b, c = c, b
            self.parts[part] += [a, b, c]

    def json(self):
        indices, subs = [], []
        for p in self.parts:
            subs.append([len(indices), len(p)])
            indices += p
        flat = lambda rows: [round(v, 4) for r in rows for v in r]
        return {"positions": flat(self.pos), "normals": flat(self.nrm), "uvs": flat(self.uv),
                "indices": indices, "subMeshes": subs}


def normalised(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return [c / n for c in v]


def bevel_box(m, centre, half, bevel, part=0):
    """A box with every edge chamfered by `bevel`: six faces, twelve slanted edge strips and eight
    corner triangles. Uv runs over each face's extent, so a livery lands on the sides."""
    cx, cy, cz = centre
    hx, hy, hz = half
    b = min(bevel, hx * 0.45, hy * 0.45, hz * 0.45)
    inner = (hx - b, hy - b, hz - b)

    def P(x, y, z):
        return [cx + x, cy + y, cz + z]

    for axis in range(3):
        u_ax, v_ax = [(2, 1), (0, 2), (0, 1)][axis]
        for sgn in (-1, 1):
            pts, uvs = [], []
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                c = [0, 0, 0]
                c[axis] = sgn * half[axis]
                c[u_ax] = su * inner[u_ax]
                c[v_ax] = sv * inner[v_ax]
                pts.append(P(*c))
                uvs.append([(su + 1) / 2, (1 - sv) / 2])
            n = [0, 0, 0]
            n[axis] = sgn
            m.face(pts, n, uvs, part)
    # Edge strips between two faces.
    for a in range(3):
        for b2 in range(a + 1, 3):
            along = 3 - a - b2
            for sa in (-1, 1):
                for sb in (-1, 1):
                    pts = []
                    for sl in (-1, 1):
                        for which in (0, 1):
                            c = [0, 0, 0]
                            c[along] = sl * inner[along]
                            c[a] = sa * (half[a] if which == 0 else inner[a])
                            c[b2] = sb * (inner[b2] if which == 0 else half[b2])
                            pts.append(P(*c))
                    n = [0, 0, 0]
                    n[a], n[b2] = sa, sb
                    m.face([pts[0], pts[1], pts[3], pts[2]], normalised(n), [[0, 0], [0, 1], [1, 1], [1, 0]], part)
    # Corner triangles.
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                pts = [P(sx * hx, sy * inner[1], sz * inner[2]), P(sx * inner[0], sy * hy, sz * inner[2]),
                       P(sx * inner[0], sy * inner[1], sz * hz)]
                m.face(pts, normalised([sx, sy, sz]), [[0, 0], [1, 0], [0, 1]], part)


def greenhouse(m, bottom_y, top_y, w0, l0, z0, w1, l1, z1, paint_part, glass_part):
    """The cabin above the belt line: a roof (paint) over slanted glass on every side, with a
    narrow painted sill under the glass so the windows read as set into the body."""
    sill = (top_y - bottom_y) * 0.12
    ys = bottom_y + sill
    def ring(y, w, l, z):
        return [[-w, y, z - l], [w, y, z - l], [w, y, z + l], [-w, y, z + l]]
    lo, mid, hi = ring(bottom_y, w0, l0, z0), ring(ys, w0 * 0.995, l0 * 0.995, z0), ring(top_y, w1, l1, z1)
    for i in range(4):
        j = (i + 1) % 4
        for (r0, r1, part) in ((lo, mid, paint_part), (mid, hi, glass_part)):
            quad = [r0[i], r0[j], r1[j], r1[i]]
            e1 = [quad[1][k] - quad[0][k] for k in range(3)]
            e2 = [quad[3][k] - quad[0][k] for k in range(3)]
            n = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
            centre = [(quad[0][k] + quad[2][k]) / 2 for k in range(3)]
            mid_c = [0, (bottom_y + top_y) / 2, (z0 + z1) / 2]
            if sum(n[k] * (centre[k] - mid_c[k]) for k in range(3)) < 0:
                n = [-c for c in n]
            m.face(quad, normalised(n), [[0, 0], [1, 0], [1, 1], [0, 1]], part)
    roof = hi
    m.face(roof, [0, 1, 0], [[0, 0], [1, 0], [1, 1], [0, 1]], paint_part)


def body_bevel(bh):
    return min(0.16, bh * 0.3)


LIVERY_SIZE = 512


def livery_uv(c):
    """Where each point of the painted shell falls on its livery picture (512 across, rows from
    the top). The picture holds five flat views of the car at one scale, k pixels per metre, so
    lettering keeps its shape: the right side (rows 0-127, front to the right), the left side
    (rows 128-255, front to the left, so both read from outside), the back (rows 256-383, left
    half) and the front (right half) as seen from behind and ahead, and the plan view at 0.55 k
    (rows 384-511, front to the right). A face goes to the view its normal leans to most, sides
    first, then top, then ends, so a bevel carries on the picture of the face it rounds off.
    tools/texgen draws the liveries to this same layout."""
    L = c["length"]
    k = 448.0 / L
    kt = 0.55 * k
    mid = c["clearance"] + c["bodyHeight"] / 2

    def uv(p, n):
        x, y, z = p
        ax, ay, az = (abs(v) for v in n)
        if ax >= ay - 1e-6 and ax >= az - 1e-6:
            px = (256 + k * z, 64 + k * (mid - y)) if n[0] > 0 else (256 - k * z, 192 + k * (mid - y))
        elif ay >= az - 1e-6:
            px = (256 + kt * z, 448 + kt * x)
        elif n[2] < 0:
            px = (128 + k * x, 320 + k * (mid - y))
        else:
            px = (384 - k * x, 320 + k * (mid - y))
        return [px[0] / LIVERY_SIZE, px[1] / LIVERY_SIZE]
    return uv


def body_mesh(key, c, bodyBottom, bh, cabW, cabH, cabL, cabZ):
    """The body in one mesh file: a bevelled lower body and the cabin roof (sub-mesh 0, paint),
    the cabin's glass (1) and the bumpers (2); the truck's cargo box is a mesh of its own."""
    L, W = c["length"], c["width"]
    m = MeshBuilder(parts=3, paint_uv=livery_uv(c))
    bevel_box(m, (0, bodyBottom + bh / 2, 0), (W / 2, bh / 2, L / 2), body_bevel(bh))
    # Bumpers (sub-mesh 2), rounded off like the body they wrap.
    for end in (1, -1):
        bevel_box(m, (0, bodyBottom + 0.12, end * (L / 2 + 0.05)), (W * 0.48, 0.12, 0.08), 0.05, part=2)
    top = bodyBottom + bh
    taper = 0.82 if key != "Truck" else 0.95
    rake = 0.22 if key not in ("Truck", "Minivan") else 0.08
    greenhouse(m, top - 0.01, top + cabH, cabW / 2, cabL / 2, cabZ,
               cabW / 2 * taper, cabL / 2 * (1 - rake), cabZ - cabL * rake * 0.15, 0, 1)
    return m.json()


def mesh_files():
    """The car shells and the truck's cargo box, by file name."""
    out = {}
    for key, c in CARS.items():
        bh, clr = c["bodyHeight"], c["clearance"]
        cabW, cabH, cabL, cabZ = c["cabin"]
        out[key + "-body.json"] = body_mesh(key, c, clr, bh, cabW, cabH, cabL, cabZ)
    cw, ch, cl, cz = CARS["Truck"]["cargo"]
    truckTop = CARS["Truck"]["clearance"] + CARS["Truck"]["bodyHeight"]
    cargo = MeshBuilder()
    bevel_box(cargo, (0, truckTop + ch / 2, cz), (cw / 2, ch / 2, cl / 2), 0.1)
    out["Truck-cargo.json"] = cargo.json()
    return out


def livery_texture(key):
    return "textures/livery-%s.png" % key.lower()


def livery_material(key):
    return "car-%s-livery" % key.lower()


def shell_paint(key, c):
    """The shell wears its livery once tools/texgen has drawn the picture, else the plain paint.
    The livery has a material of its own: the paint colours NO2 bottles, the truck's cargo band and
    wrecks in the levels too, whose uvs would smear the whole picture over them."""
    return livery_material(key) if os.path.exists(os.path.join(ROOT, "assets", livery_texture(key))) else c["paint"]


def livery_materials():
    """The livery materials by file name: the paint's colour and shine over the picture, clamped
    at its edges so the views laid side by side on it do not run into each other."""
    out = {}
    for key, c in CARS.items():
        if shell_paint(key, c) == c["paint"]:
            continue
        with open(os.path.join(ROOT, "assets", "materials", c["paint"] + ".json")) as f:
            paint = json.load(f)
        paint.update({"texture": livery_texture(key), "wrap": "clamp"})
        out[livery_material(key) + ".json"] = "{ " + ", ".join(json.dumps(k) + ": " + json.dumps(v) for k, v in paint.items()) + " }\n"
    return out

