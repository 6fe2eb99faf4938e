#!/usr/bin/env python3
"""Writes the five car templates (AClass, Muscle, 4X4, Minivan, Truck) in this folder, and the
test ground that drives them (assets/scenes/TestGround.json).

Each car is built from primitive meshes: a body in its own colours and proportions, four
physics wheels with index-matched wheel models (six wheel sets each, set 0 shown), dust behind
every wheel, NO2 nozzles with flame, jet sound and JetEngineScript, rear lights, overheating
fire and smoke, every camera anchor, and the upgrade parts (engine, armor, weapon, spoiler, NO2
bottles) switched off. The root carries the tag "Car", the body, the collider and the car's
components. The painted shell's uvs follow livery_uv, the layout tools/texgen draws each car's
livery to (textures/livery-<car>.png, worn through materials/car-<car>-livery.json once the
picture exists). Tune a car in CARS below and run this script again; it then runs
tools/garage/add_upgrades.py, which puts the upgrade component and its designer lists on each car.
`generate.py --check` writes nothing and fails when the committed files are not what it writes.

The car's origin is on the ground, between the axles; +z is forward.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

G = 9.81
# Accelerations added once per frame and scaled by the frame time end up applied over one
# physics step each, so an added "acceleration" a moves the car like a steady 0.02 × a.
STEP = 0.02

CARS = {
    "AClass": dict(
        title="A-Class", paint="car-aclass-blue", trim="white", mass=900,
        length=3.7, width=1.7, bodyHeight=0.55, clearance=0.28, cabin=(1.55, 0.62, 1.9, -0.15),
        wheelRadius=0.33, wheelWidth=0.24, wheelbase=2.35, track=1.46, drive="front",
        motorTorque=520, maxVelocity=14, maxTimeBeforeBurnout=45, maxHp=100, steeringAngle=20,
        steeringRate=0.8, NO2Power=1000, extraGrip=0.35, nozzles=1, hood=0.9),
    "Muscle": dict(
        title="Muscle", paint="car-muscle-orange", trim="car-stripe-black", mass=1400,
        length=4.8, width=1.9, bodyHeight=0.55, clearance=0.24, cabin=(1.6, 0.5, 1.8, -0.45),
        wheelRadius=0.37, wheelWidth=0.32, wheelbase=2.9, track=1.6, drive="rear",
        motorTorque=500, maxVelocity=15, maxTimeBeforeBurnout=80, maxHp=130, steeringAngle=20,
        steeringRate=0.9, NO2Power=1100, extraGrip=0.35, nozzles=2, hood=1.6),
    "4X4": dict(
        title="4X4", paint="car-4x4-olive", trim="black", mass=1800,
        length=4.3, width=1.95, bodyHeight=0.8, clearance=0.5, cabin=(1.8, 0.75, 2.2, -0.3),
        wheelRadius=0.48, wheelWidth=0.36, wheelbase=2.7, track=1.66, drive="all",
        motorTorque=600, maxVelocity=20, maxTimeBeforeBurnout=50, maxHp=170, steeringAngle=20,
        steeringRate=1.0, NO2Power=1000, extraGrip=0.3, nozzles=2, hood=1.1),
    "Minivan": dict(
        title="Minivan", paint="car-minivan-teal", trim="white", mass=1700,
        length=4.7, width=1.9, bodyHeight=0.75, clearance=0.3, cabin=(1.82, 0.85, 3.4, -0.45),
        wheelRadius=0.35, wheelWidth=0.26, wheelbase=2.95, track=1.62, drive="front",
        motorTorque=680, maxVelocity=25, maxTimeBeforeBurnout=130, maxHp=200, steeringAngle=20,
        steeringRate=1.1, NO2Power=1000, extraGrip=0.3, nozzles=1, hood=0.7),
    "Truck": dict(
        title="Truck", paint="car-truck-red", trim="car-cargo-grey", mass=4200,
        length=6.6, width=2.3, bodyHeight=0.6, clearance=0.55, cabin=(2.2, 1.35, 1.9, 1.9),
        wheelRadius=0.52, wheelWidth=0.4, wheelbase=4.0, track=1.9, drive="rear",
        motorTorque=880, maxVelocity=35, maxTimeBeforeBurnout=40, maxHp=260, steeringAngle=20,
        steeringRate=1.4, NO2Power=900, extraGrip=0.2, nozzles=2, hood=0.0, cargo=(2.3, 1.7, 3.9, -1.2)),
}

WHEEL_SETS = [  # (tyre, hub, width factor)
    ("rubber", "grey", 1.0),
    ("rubber", "metal", 1.05),
    ("rubber", "white", 1.1),
    ("rubber", "yellow", 1.15),
    ("rubber", "red", 1.2),
    ("rubber", "car-chrome", 1.25),
]


def mat(name):
    return "materials/" + name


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


def cube(name, pos, size, material, rot=None, active=None):
    o = {"name": name, "position": list(pos), "scale": list(size),
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [mat(material)]}]}
    if rot:
        o["rotation"] = list(rot)
    if active is not None:
        o["active"] = active
    return o


def cylinder(name, pos, diameter, length, material, rot, active=None):
    # The cylinder primitive is 1 across and 2 long along its y.
    o = {"name": name, "position": list(pos), "rotation": list(rot),
         "scale": [diameter, length / 2, diameter],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": [mat(material)]}]}
    if active is not None:
        o["active"] = active
    return o


def group(name, children, pos=(0, 0, 0), active=None, rot=None):
    o = {"name": name, "position": list(pos), "children": children}
    if active is not None:
        o["active"] = active
    if rot:
        o["rotation"] = list(rot)
    return o


def anchor(name, pos):
    return {"name": name, "position": [round(v, 3) for v in pos]}


def particles(name, pos, rot, active, **fx):
    o = {"name": name, "position": list(pos), "rotation": list(rot), "active": active,
         "components": [dict({"type": "ParticleEffect"}, **fx)]}
    return o


def build(key, c):
    L, W = c["length"], c["width"]
    r, ww = c["wheelRadius"], c["wheelWidth"]
    wb, tr = c["wheelbase"], c["track"]
    clr, bh = c["clearance"], c["bodyHeight"]
    mass = c["mass"]
    susp = 0.2          # level-0 suspension distance (the upgrade lists set it too)
    target = 0.75       # spring relaxed at 75 % of the travel
    sag = 0.07          # compression under the car's weight on flat ground
    downAccel = 0.3 * G  # steady extra pull towards the ground
    load = mass * (G + downAccel) / 4
    spring = round(load / sag, -2)
    damper = round(2 * 0.45 * math.sqrt(spring * mass / 4), -1)
    mountY = r + target * susp - sag
    frontZ, rearZ = wb / 2, -wb / 2
    # Wheels flush with the body sides, so they show from every side.
    halfTrack = max(tr, W - ww * 0.6) / 2
    bodyBottom = clr
    bodyTop = clr + bh
    cabW, cabH, cabL, cabZ = c["cabin"]

    corners = {"FL": (-halfTrack, frontZ), "FR": (halfTrack, frontZ),
               "RL": (-halfTrack, rearZ), "RR": (halfTrack, rearZ)}

    # Physics wheels.
    wheels = []
    for k, (x, z) in corners.items():
        wheels.append({"name": "Wheel" + k, "position": [x, round(mountY, 3), z], "components": [{
            "type": "PhysicsWheel", "radius": r, "suspensionDistance": susp,
            "spring": spring, "damper": damper, "targetPosition": target,
            "forwardExtremumSlip": 0.4, "forwardExtremumValue": 1.2, "forwardAsymptoteSlip": 0.8,
            "forwardAsymptoteValue": 0.8, "forwardStiffness": 1.0,
            "sidewaysExtremumSlip": 0.2, "sidewaysExtremumValue": 1.0 + c["extraGrip"],
            "sidewaysAsymptoteSlip": 0.5, "sidewaysAsymptoteValue": 0.8, "sidewaysStiffness": 1.0,
            "mass": round(max(20, mass / 60)), }]})

    # Wheel models, posed by the simulation every frame; six sets each, set 0 on.
    wheelMeshes = []
    for k, (x, z) in corners.items():
        sets = []
        for i, (tyre, hub, wf) in enumerate(WHEEL_SETS):
            sets.append({"name": "WheelSet%d" % i, "active": i == 0,
                         "scale": [round(ww * wf / 0.3, 3), 2 * r, 2 * r],
                         "components": [{"type": "MeshRenderer", "mesh": "wheel",
                                         "materials": [mat(tyre), mat(hub)]}]})
        wheelMeshes.append({"name": "WheelMesh" + k, "position": [x, r, z], "children": sets,
                            "components": [{"type": "BlobShadow", "size": [ww * 1.3, 2 * r * 0.95],
                                            "opacity": 0.5, "fadeHeight": r + 1.5}]})

    # Body: the bevelled shell and cabin from this car's own mesh file, lights and trim on it.
    meshName = "meshes/cars/%s-body" % key
    bev = body_bevel(bh)
    body = [
        {"name": "Shell", "components": [{"type": "MeshRenderer", "mesh": meshName,
                                          "materials": [mat(shell_paint(key, c)), mat("car-window"), mat("black")]}]},
        cube("HeadlightL", (-W / 2 + bev + 0.2, bodyTop - bev - 0.07, L / 2 + 0.01), (0.34, 0.13, 0.04), "car-headlight"),
        cube("HeadlightR", (W / 2 - bev - 0.2, bodyTop - bev - 0.07, L / 2 + 0.01), (0.34, 0.13, 0.04), "car-headlight"),
        cube("Grille", (0, bodyTop - bev - 0.09, L / 2 + 0.01), (W * 0.32, 0.15, 0.03), "black"),
    ]
    cabY = bodyTop + cabH / 2
    rake = 0.22 if key not in ("Truck", "Minivan") else 0.08
    taper = 0.82 if key != "Truck" else 0.95
    roofL = cabL * (1 - rake)
    body.append(cube("Roof", (0, bodyTop + cabH + 0.015, cabZ - cabL * rake * 0.15),
                     (cabW * taper * 0.92, 0.03, roofL * 0.92), c["trim"]))
    if key == "Muscle":
        body.append(cube("StripeHood", (0, bodyTop + 0.005, L / 2 - c["hood"] / 2 - 0.05), (0.42, 0.02, c["hood"]), "car-stripe-black"))
        body.append(cube("StripeTrunk", (0, bodyTop + 0.005, -L / 2 + 0.5), (0.42, 0.02, 0.9), "car-stripe-black"))
        body.append(cube("HoodScoop", (0, bodyTop + 0.07, L / 2 - 0.9), (0.5, 0.14, 0.6), "car-stripe-black"))
    if key == "4X4":
        body.append(cube("RoofRack", (0, bodyTop + cabH + 0.12, cabZ), (cabW * 0.95, 0.06, cabL * 0.95), "black"))
        body.append(cube("SpareWheelMount", (0, bodyBottom + bh / 2 + 0.1, -L / 2 - 0.12), (0.2, 0.2, 0.12), "black"))
        body.append({"name": "SpareWheel", "position": [0, bodyBottom + bh / 2 + 0.1, -L / 2 - 0.3],
                     "rotation": [0, 90, 0], "scale": [ww / 0.3, 2 * r * 0.9, 2 * r * 0.9],
                     "components": [{"type": "MeshRenderer", "mesh": "wheel",
                                     "materials": [mat("rubber"), mat("grey")]}]})
        body.append(cube("BullBar", (0, bodyBottom + 0.35, L / 2 + 0.2), (W * 0.7, 0.1, 0.08), "black"))
    if key == "Minivan":
        body.append(cube("SlidingDoorLine", (W / 2 + 0.005, bodyTop + 0.2, -0.2), (0.01, 0.9, 0.03), "black"))
        body.append(cube("BeltLine", (0, bodyTop, 0), (W + 0.02, 0.08, L * 0.96), c["trim"]))
    if key == "Truck":
        cw, ch, cl, cz = c["cargo"]
        body.append({"name": "CargoBox", "components": [{"type": "MeshRenderer", "mesh": "meshes/cars/Truck-cargo",
                                                          "materials": [mat(c["trim"])]}]})
        body.append(cube("CargoStripe", (0, bodyTop + ch * 0.35, cz), (cw + 0.02, 0.2, cl + 0.02), c["paint"]))
        body.append(cylinder("ExhaustStack", (-cabW / 2 - 0.1, bodyTop + cabH * 0.8, cabZ - cabL / 2 + 0.15), 0.14, cabH * 1.5, "car-chrome", (0, 0, 0)))
        body.append(cube("FuelTankL", (-W / 2 + 0.15, bodyBottom + 0.05, 0.4), (0.3, 0.4, 1.0), "car-chrome"))
    # Wheel arches so the wheels sit under the body.
    for k, (x, z) in corners.items():
        body.append(cube("Arch" + k, (x * 1.02, max(bodyBottom, 2 * r - 0.05) + 0.04, z), (ww * 1.3, 0.08, 2 * r * 1.15), "black"))

    # Rear lights: the same models are brake and reversing lights.
    lights = [cube("BackLightL", (-W / 2 + bev + 0.18, bodyTop - bev - 0.08, -L / 2 - 0.01), (0.3, 0.15, 0.04), "light-off"),
              cube("BackLightR", (W / 2 - bev - 0.18, bodyTop - bev - 0.08, -L / 2 - 0.01), (0.3, 0.15, 0.04), "light-off")]

    # Dust behind each wheel, shown by the simulation while rolling on the ground.
    dust = []
    for k, (x, z) in corners.items():
        dust.append(particles("Dust" + k, (x, 0.12, z - r - 0.1), (-25, 180, 0), False,
                              rate=18, lifetime=0.9, speed=1.5, size=0.35 + r * 0.4, endSize=3,
                              startColor=[0.62, 0.55, 0.44, 0.55], endColor=[0.7, 0.65, 0.55, 0], gravity=-0.3,
                              coneAngle=30, softGround=True))

    # NO2 nozzles at the rear, pointing back.
    nozzleXs = [0.0] if c["nozzles"] == 1 else [-W * 0.22, W * 0.22]
    nozzles = []
    for i, x in enumerate(nozzleXs):
        nozzles.append({"name": "NO2Nozzle%d" % (i + 1), "active": False,
                        "position": [round(x, 3), bodyBottom + 0.12, -L / 2 - 0.2], "rotation": [0, 180, 0],
                        "components": [
                            {"type": "ParticleEffect", "rate": 90, "lifetime": 0.35, "speed": 7, "size": 0.28,
                             "endSize": 0.3, "startColor": [0.4, 0.7, 1.0, 1], "endColor": [1.0, 0.45, 0.1, 0],
                             "coneAngle": 8, "playOnCreate": False},
                            {"type": "SoundSource", "clip": "sounds/jet", "volume": 0.8, "loop": True},
                            {"type": "JetEngineScript"}],
                        "children": [cylinder("Pipe", (0, 0, -0.1), 0.16, 0.3, "car-chrome", (90, 0, 0))]})

    # Overheating fire and smoke over the engine.
    engineZ = L / 2 - max(c["hood"], 0.6) / 2 - 0.1 if key != "Truck" else cabZ
    engineY = bodyTop + (0.05 if key != "Truck" else cabH + 0.1)
    overheating = [
        particles("OverheatingFire", (0, engineY, engineZ), (-90, 0, 0), False, rate=50, lifetime=0.6, speed=2.5,
                  size=0.45, endSize=0.2, startColor=[1, 0.75, 0.2, 1], endColor=[0.9, 0.15, 0.05, 0], coneAngle=20),
        particles("OverheatingSmoke", (0, engineY + 0.3, engineZ), (-90, 0, 0), False, rate=20, lifetime=2.5,
                  speed=1.6, size=0.6, endSize=4, startColor=[0.15, 0.15, 0.15, 0.8], endColor=[0.3, 0.3, 0.3, 0],
                  gravity=-0.4, coneAngle=15),
    ]

    # Upgrade parts, all off until the upgrade component switches them.
    hoodZ = L / 2 - max(c["hood"], 0.6) / 2 - 0.1
    hoodTop = bodyTop if key != "Truck" else bodyTop + cabH
    if key == "Truck":
        hoodZ = cabZ
    engine = []
    for i in range(1, 6):
        parts = [cube("Intake", (0, hoodTop + 0.06 * i, hoodZ), (0.35 + 0.07 * i, 0.12 * i, 0.4 + 0.05 * i),
                      "car-chrome" if i >= 3 else "metal")]
        if i >= 2:
            parts.append(cylinder("ExhaustL", (-W / 2 - 0.05, bodyBottom + 0.25, -0.2), 0.08 + 0.02 * i, L * 0.5, "car-chrome", (90, 0, 0)))
            parts.append(cylinder("ExhaustR", (W / 2 + 0.05, bodyBottom + 0.25, -0.2), 0.08 + 0.02 * i, L * 0.5, "car-chrome", (90, 0, 0)))
        if i >= 4:
            parts.append(cube("Blower", (0, hoodTop + 0.12 * i + 0.1, hoodZ + 0.05), (0.5, 0.25, 0.3), "red" if i == 5 else "black"))
        engine.append(group("Engine%d" % i, parts, active=False))
    armor = []
    for i in range(1, 6):
        plates = [cube("SidePlateL", (-W / 2 - 0.03, bodyBottom + bh / 2, 0), (0.05, bh * 0.8, L * 0.5), "metal"),
                  cube("SidePlateR", (W / 2 + 0.03, bodyBottom + bh / 2, 0), (0.05, bh * 0.8, L * 0.5), "metal")]
        if i >= 2:
            plates.append(cube("FrontPlate", (0, bodyBottom + bh / 2, L / 2 + 0.16), (W * 0.8, bh * 0.7, 0.05), "metal"))
        if i >= 3:
            plates.append(cube("WindowGrilleL", (-cabW / 2 - 0.04, cabY, cabZ), (0.03, cabH * 0.5, cabL * 0.8), "black"))
            plates.append(cube("WindowGrilleR", (cabW / 2 + 0.04, cabY, cabZ), (0.03, cabH * 0.5, cabL * 0.8), "black"))
        if i >= 4:
            plates.append(cube("RoofPlate", (0, bodyTop + cabH + 0.08, cabZ), (cabW * 0.95, 0.05, cabL * 0.95), "army-green"))
        if i >= 5:
            plates.append(cube("RearPlate", (0, bodyBottom + bh / 2, -L / 2 - 0.16), (W * 0.8, bh * 0.7, 0.05), "army-green"))
        armor.append(group("Armor%d" % i, plates, active=False))
    weapons = []
    for i in range(1, 6):
        bits = [cube("Ram", (0, bodyBottom + 0.2, L / 2 + 0.3), (W * (0.6 + 0.06 * i), 0.12 + 0.03 * i, 0.12), "metal")]
        if i >= 2:
            bits.append(cube("RamArmL", (-W * 0.25, bodyBottom + 0.2, L / 2 + 0.2), (0.08, 0.08, 0.3), "metal"))
            bits.append(cube("RamArmR", (W * 0.25, bodyBottom + 0.2, L / 2 + 0.2), (0.08, 0.08, 0.3), "metal"))
        if i >= 3:
            for j, x in enumerate((-0.35, 0.0, 0.35)):
                bits.append(cube("Spike%d" % j, (x * W, bodyBottom + 0.22, L / 2 + 0.45), (0.08, 0.08, 0.25), "car-chrome", rot=(0, 0, 45)))
        if i >= 4:
            bits.append(cube("BladeL", (-W / 2 - 0.2, bodyBottom + 0.15, L / 2 - 0.3), (0.35, 0.04, 0.9), "car-chrome", rot=(0, -20, 0)))
            bits.append(cube("BladeR", (W / 2 + 0.2, bodyBottom + 0.15, L / 2 - 0.3), (0.35, 0.04, 0.9), "car-chrome", rot=(0, 20, 0)))
        if i >= 5:
            bits.append(cube("Plough", (0, bodyBottom + 0.35, L / 2 + 0.55), (W * 1.05, 0.5, 0.08), "yellow", rot=(-20, 0, 0)))
        weapons.append(group("Weapon%d" % i, bits, active=False))
    spoilers = []
    roofTop = bodyTop + cabH
    for i in range(1, 5):
        y = bodyTop + 0.15 + 0.1 * i if key not in ("Minivan", "Truck") else roofTop + 0.1
        z = -L / 2 + 0.3 if key not in ("Minivan", "Truck") else cabZ - cabL / 2 + 0.15
        wing = [cube("Wing", (0, y, z), (W * (0.8 + 0.04 * i), 0.04, 0.3 + 0.05 * i), "black" if i < 3 else c["trim"]),
                cube("StrutL", (-W * 0.3, (y + bodyTop) / 2 if y > bodyTop else y, z), (0.05, max(0.05, y - bodyTop), 0.1), "black"),
                cube("StrutR", (W * 0.3, (y + bodyTop) / 2 if y > bodyTop else y, z), (0.05, max(0.05, y - bodyTop), 0.1), "black")]
        if i == 4:
            wing.append(cube("EndPlateL", (-W * (0.4 + 0.02 * i), y + 0.08, z), (0.03, 0.2, 0.5), "red"))
            wing.append(cube("EndPlateR", (W * (0.4 + 0.02 * i), y + 0.08, z), (0.03, 0.2, 0.5), "red"))
        spoilers.append(group("Spoiler%d" % i, wing, active=False))
    bottles = group("NO2Bottles", [
        cylinder("BottleL", (-0.2, bodyTop + 0.2, -L / 2 + 0.7), 0.22, 0.7, "car-aclass-blue", (90, 0, 0)),
        cylinder("BottleR", (0.2, bodyTop + 0.2, -L / 2 + 0.7), 0.22, 0.7, "car-aclass-blue", (90, 0, 0)),
    ], active=False)
    partsGroup = group("Parts", [group("EngineParts", engine), group("ArmorParts", armor),
                                 group("WeaponParts", weapons), group("Spoilers", spoilers), bottles])

    # Camera anchors: stand and aim point of each view.
    camDist = L / 2 + 4.5 + r * 2
    camHeight = bodyTop + cabH + 1.6
    anchors = [anchor("GameCameraPosition", (0, camHeight, -camDist)),
               anchor("GameCameraTarget", (0, bodyTop * 0.8 + 0.3, L / 2 + 2.5)),
               # Aimed below the car, so the car stands in the upper middle of the garage screen,
               # clear of the upgrade rows along the bottom.
               anchor("GarageMainCameraPosition", (L * 0.8, bodyTop + 1.4, L * 0.95)),
               anchor("GarageMainCameraTarget", (0, bodyTop * 0.6 - 1.3, 0))]
    for lvl in range(10):
        # Level 0 has no part; its pair repeats level 1 so the array is indexed by level.
        s = max(lvl, 1)
        anchors.append(anchor("EngineCam%dPosition" % lvl, (0.8 + 0.05 * s, hoodTop + 1.1 + 0.05 * s, hoodZ + 2.0 + 0.05 * s)))
        anchors.append(anchor("EngineCam%dTarget" % lvl, (0, hoodTop, hoodZ)))
    for lvl in range(6):
        s = max(lvl, 1)
        anchors.append(anchor("ArmorCam%dPosition" % lvl, (W / 2 + 2.2 + 0.1 * s, bodyTop + 0.6 + 0.1 * s, 1.2)))
        anchors.append(anchor("ArmorCam%dTarget" % lvl, (0, bodyTop * 0.7, 0)))
    anchors += [
        anchor("TransmissionCamPosition", (W / 2 + 1.6, 0.6, -0.3)), anchor("TransmissionCamTarget", (0, clr, 0)),
        anchor("CoolingCamPosition", (0.6, bodyTop + 0.4, L / 2 + 2.0)), anchor("CoolingCamTarget", (0, bodyTop - 0.2, L / 2)),
        anchor("WheelsCamPosition", (W / 2 + 1.6, r + 0.4, frontZ + 1.2)), anchor("WheelsCamTarget", (halfTrack, r, frontZ)),
        anchor("WeaponCamPosition", (1.2, bodyTop + 0.5, L / 2 + 2.6)), anchor("WeaponCamTarget", (0, bodyBottom + 0.2, L / 2 + 0.3)),
        anchor("SpoilerCamPosition", (1.4, roofTop + 1.2, -L / 2 - 2.4)), anchor("SpoilerCamTarget", (0, bodyTop + 0.4, -L / 2 + 0.3)),
        anchor("NO2CamPosition", (-1.2, bodyTop + 0.6, -L / 2 - 2.4)), anchor("NO2CamTarget", (0, bodyBottom + 0.15, -L / 2 - 0.2)),
    ]

    def ref(path):
        return "@car/" + path

    comps = [
        {"type": "BlobShadow", "size": [W * 1.35, L * 1.2], "opacity": 0.7, "fadeHeight": 4},
        {"type": "RigidBody", "mass": mass, "angularDrag": 0.8},
        {"type": "Collider", "shape": "Box", "center": [0, round(bodyBottom + bh / 2 + 0.05, 3), 0],
         "size": [W, round(bh + 0.1, 3), L]},
        {"type": "CarInputControl"},
        {"type": "CarPhysicsControl",
         "DustFL": ref("Dust/DustFL"), "DustFR": ref("Dust/DustFR"), "DustRL": ref("Dust/DustRL"), "DustRR": ref("Dust/DustRR"),
         "NO2Particles": [ref("NO2/NO2Nozzle%d" % (i + 1)) for i in range(len(nozzleXs))],
         "wheelColliders": [ref("Wheels/Wheel" + k) for k in corners],
         "wheelCollidersSteering": [ref("Wheels/WheelFL"), ref("Wheels/WheelFR")],
         "wheelCollidersTorque": [ref("Wheels/Wheel" + k) for k in
                                  {"front": ["FL", "FR"], "rear": ["RL", "RR"], "all": list(corners)}[c["drive"]]],
         "AntiRoll": round(mass * 9),
         "wheelFL": ref("Wheels/WheelFL"), "wheelFR": ref("Wheels/WheelFR"),
         "wheelRL": ref("Wheels/WheelRL"), "wheelRR": ref("Wheels/WheelRR"),
         "downForce": [0, round(-downAccel / STEP, 1), 0],
         "wheelMeshes": [ref("WheelMeshes/WheelMesh" + k) for k in corners],
         "centerOfMass": [0, round(clr * 0.4, 3), 0],
         "motorTorque": c["motorTorque"], "steeringAngle": c["steeringAngle"], "steeringRate": c["steeringRate"],
         "maxVelocity": c["maxVelocity"], "maxTimeBeforeBurnout": c["maxTimeBeforeBurnout"], "maxHp": c["maxHp"],
         "NO2Power": c["NO2Power"], "steeringAngleAtZeroSpeed": 40},
        {"type": "CarParticlesControl", "OverheatingFire": ref("Overheating/OverheatingFire"),
         "OverheatingSmoke": ref("Overheating/OverheatingSmoke")},
        {"type": "CarLightsControl", "BackLights": [ref("BackLights/BackLightL"), ref("BackLights/BackLightR")],
         "StopLightMaterial": mat("light-stop"), "BackLightMaterial": mat("light-reverse"),
         "DisabledLightMaterial": mat("light-off")},
        {"type": "CarCameraControl",
         "EngineCamPositions": [ref("CameraAnchors/EngineCam%dPosition" % i) for i in range(10)],
         "EngineCamTargets": [ref("CameraAnchors/EngineCam%dTarget" % i) for i in range(10)],
         "TransmissionCamPosition": ref("CameraAnchors/TransmissionCamPosition"),
         "TransmissionCamTarget": ref("CameraAnchors/TransmissionCamTarget"),
         "CoolingCamPosition": ref("CameraAnchors/CoolingCamPosition"), "CoolingCamTarget": ref("CameraAnchors/CoolingCamTarget"),
         "WheelsCamPosition": ref("CameraAnchors/WheelsCamPosition"), "WheelsCamTarget": ref("CameraAnchors/WheelsCamTarget"),
         "ArmorCamPositions": [ref("CameraAnchors/ArmorCam%dPosition" % i) for i in range(6)],
         "ArmorCamTargets": [ref("CameraAnchors/ArmorCam%dTarget" % i) for i in range(6)],
         "WeaponCamPosition": ref("CameraAnchors/WeaponCamPosition"), "WeaponCamTarget": ref("CameraAnchors/WeaponCamTarget"),
         "SpoilerCamPosition": ref("CameraAnchors/SpoilerCamPosition"), "SpoilerCamTarget": ref("CameraAnchors/SpoilerCamTarget"),
         "NO2CamPosition": ref("CameraAnchors/NO2CamPosition"), "NO2CamTarget": ref("CameraAnchors/NO2CamTarget"),
         "GarageMainCameraPosition": ref("CameraAnchors/GarageMainCameraPosition"),
         "GarageMainCameraTarget": ref("CameraAnchors/GarageMainCameraTarget"),
         "GameCameraPosition": ref("CameraAnchors/GameCameraPosition"),
         "GameCameraTarget": ref("CameraAnchors/GameCameraTarget"),
         "CameraRadiusInShop": round(L * 0.9 + 1.5, 2)},
    ]
    root = {"id": "car", "name": key if key != "4X4" else "Car4X4", "tag": "Car", "components": comps,
            "children": [group("Body", body), group("Wheels", wheels), group("WheelMeshes", wheelMeshes),
                         group("BackLights", lights), group("Dust", dust), group("NO2", nozzles),
                         group("Overheating", overheating), partsGroup, group("CameraAnchors", anchors)]}
    return {"objects": [root]}


def rounded(o):
    if isinstance(o, float):
        return round(o, 3)
    if isinstance(o, list):
        return [rounded(v) for v in o]
    if isinstance(o, dict):
        return {k: rounded(v) for k, v in o.items()}
    return o


def test_ground():
    """The test ground: a flat strip along +z with ramps, bumps and obstacles, one car."""
    objs = []
    tile = 100
    for i in range(16):
        z = -50 + tile * i
        objs.append({"name": "Ground%02d" % i, "position": [0, -0.5, z], "scale": [400, 1, tile + 0.5],
                     "components": [{"type": "Collider", "shape": "Box"},
                                    {"type": "MeshRenderer", "mesh": "cube", "materials": [mat("grass")]}]})
        objs.append(cube("Road%02d" % i, (0, 0.01, z), (14, 0.02, tile), "asphalt"))
    for i in range(150):
        objs.append(cube("Dash%03d" % i, (0, 0.025, 5 + 10 * i), (0.2, 0.02, 3), "white"))
    for i in range(0, 1500, 50):
        objs.append(cube("PostL%04d" % i, (-8, 0.5, i), (0.2, 1, 0.2), "white"))
        objs.append(cube("PostR%04d" % i, (8, 0.5, i), (0.2, 1, 0.2), "red" if i % 100 else "white"))

    def solid(name, pos, size, material, rot=(0, 0, 0)):
        o = cube(name, pos, size, material, rot=rot)
        o["components"].insert(0, {"type": "Collider", "shape": "Box"})
        return o

    # Ramps: 10 long, rising 12 degrees, their low edge flush with the road.
    a = math.radians(12)
    for n, (x, z) in enumerate([(0, 120), (-4, 300), (4, 520), (0, 1000)]):
        yc = 5 * math.sin(a) - 0.2 * math.cos(a)
        objs.append(solid("Ramp%d" % n, (x, yc, z), (7, 0.4, 10), "yellow", rot=(-12, 0, 0)))
    # Bumps: square bars turned 45 degrees, lying across the road.
    for n, z in enumerate([200, 206, 212, 218, 700, 703, 706]):
        objs.append(solid("Bump%d" % n, (0, 0, z), (14, 0.4, 0.4), "grey", rot=(45, 0, 0)))
    # A row of loose crates to knock over, and a slalom of concrete blocks.
    for n, x in enumerate(range(-6, 7, 2)):
        crate = cube("Crate%d" % n, (x, 0.5, 400), (1, 1, 1), "wood")
        crate["components"] += [{"type": "Collider", "shape": "Box"}, {"type": "RigidBody", "mass": 25},
                                {"type": "BlobShadow", "size": [1.5, 1.5], "opacity": 0.5, "fadeHeight": 3}]
        objs.append(crate)
    for n, z in enumerate(range(820, 940, 30)):
        objs.append(solid("Block%d" % n, (-3 if n % 2 else 3, 0.5, z), (2, 1, 2), "grey"))

    # Everything laid out so far stays put (the crates move and keep their own draws): merged into
    # a few meshes per material by the renderer.
    for o in objs:
        kinds = [comp["type"] for comp in o.get("components", [])]
        for comp in o.get("components", []):
            if comp["type"] == "MeshRenderer" and "RigidBody" not in kinds:
                comp["isStatic"] = True

    objs.append({"name": "Sun", "rotation": [50, -30, 0],
                 "components": [{"type": "Light", "intensity": 1.0},
                                {"type": "RenderSettings", "fog": True, "fogStart": 90, "fogEnd": 320,
                                 "fogColor": [0.7, 0.76, 0.84], "ambientColor": [0.42, 0.46, 0.54],
                                 "groundAmbientColor": [0.2, 0.21, 0.15], "skyZenithColor": [0.22, 0.4, 0.72],
                                 "sunDiscSize": 2.5}]})
    objs.append({"id": "camera", "name": "FollowCamera", "position": [0, 4, -10],
                 "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 400, "clearFlags": 2,
                                 "clearColor": [0.7, 0.76, 0.84]}]})
    objs.append({"id": "start", "name": "Start", "position": [0, 0.05, 0]})
    objs.append({"template": "cars/AClass", "name": "AClass", "position": [0, 0.05, 0],
                 "set": {"CarPhysicsControl.canBeOverheated": True, "CarPhysicsControl.canBeBroken": True,
                         "CarPhysicsControl.controlIsActive": True}})
    objs.append({"name": "TestGround", "components": [{
        "type": "TestGroundControl", "Cars": ["cars/" + k for k in CARS],
        "StartPosition": "@start", "FollowCamera": "@camera"}]})
    return {"objects": rounded(objs)}


HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SCENE = os.path.join(ROOT, "assets", "scenes", "TestGround.json")
DOC = os.path.join(ROOT, "docs", "upgrades.md")
MESHES = os.path.join(ROOT, "assets", "meshes", "cars")
MATERIALS = os.path.join(ROOT, "assets", "materials")
ADD_UPGRADES = os.path.join(ROOT, "tools", "garage", "add_upgrades.py")
# The first key of every file written here; the game's loader skips it.
CAR_MARK = ("written by assets/templates/cars/generate.py, then tools/garage/add_upgrades.py; "
            "edit those, not this file")
SCENE_MARK = "written by assets/templates/cars/generate.py; edit the generator, not this file"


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


def write_all(cars_dir, scene_path, doc_path, meshes_dir, materials_dir, quiet=False):
    """Writes the five cars, their meshes and livery materials, the test ground and the upgrade
    tables to the given places."""
    os.makedirs(meshes_dir, exist_ok=True)
    os.makedirs(materials_dir, exist_ok=True)
    for name, text in livery_materials().items():
        with open(os.path.join(materials_dir, name), "w") as f:
            f.write(text)
    for name, mesh in mesh_files().items():
        with open(os.path.join(meshes_dir, name), "w") as f:
            json.dump(mesh, f, separators=(",", ":"))
            f.write("\n")
    for key, c in CARS.items():
        with open(os.path.join(cars_dir, key + ".json"), "w") as f:
            json.dump({"_generated": CAR_MARK, **rounded(build(key, c))}, f, indent=1)
            f.write("\n")
    with open(scene_path, "w") as f:
        json.dump({"_generated": SCENE_MARK, **test_ground()}, f, indent=0)
        f.write("\n")
    subprocess.run([sys.executable, ADD_UPGRADES, "--templates", cars_dir, "--doc", doc_path],
                   check=True, stdout=subprocess.DEVNULL if quiet else None)


def check():
    """Writes everything to a scratch folder and compares it with the committed files."""
    with tempfile.TemporaryDirectory() as tmp:
        write_all(tmp, os.path.join(tmp, "TestGround.json"), os.path.join(tmp, "upgrades.md"),
                  os.path.join(tmp, "meshes"), os.path.join(tmp, "materials"), quiet=True)
        pairs = [(os.path.join(tmp, k + ".json"), os.path.join(HERE, k + ".json")) for k in CARS]
        pairs += [(os.path.join(tmp, "meshes", m), os.path.join(MESHES, m)) for m in mesh_files()]
        pairs += [(os.path.join(tmp, "materials", m), os.path.join(MATERIALS, m)) for m in livery_materials()]
        pairs += [(os.path.join(tmp, "TestGround.json"), SCENE), (os.path.join(tmp, "upgrades.md"), DOC)]
        stale = []
        for fresh, committed in pairs:
            try:
                with open(committed) as f:
                    old = f.read()
            except OSError:
                old = None
            with open(fresh) as f:
                if f.read() != old:
                    stale.append(os.path.relpath(committed, ROOT))
    for path in stale:
        print("generate.py --check: %s is not what the generator writes" % path, file=sys.stderr)
    if stale:
        print("generate.py --check: run assets/templates/cars/generate.py and commit what it writes",
              file=sys.stderr)
        return 1
    print("generate.py --check: the cars, the test ground and docs/upgrades.md are up to date")
    return 0


if __name__ == "__main__":
    ap = argparse.ArgumentParser(description="Write the car templates and the test ground.")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; exit 1 if the committed files differ from what would be written")
    if ap.parse_args().check:
        sys.exit(check())
    write_all(HERE, SCENE, DOC, MESHES, MATERIALS)
