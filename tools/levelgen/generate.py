#!/usr/bin/env python3
"""Writes the track-object templates (assets/templates/track/) and the first level
(assets/scenes/Level_1.json).

    tools/level/generate.py          writes the files
    tools/level/generate.py --check  exits 1, naming the files, when any written file differs
                                     from what this script would write now

Everything is built from primitive meshes. Zombies are figures of separate body parts (legs,
torso, arms, head), each its own body with a collider: standing, the parts are kinematic
triggers moved by the animator; knocked down, every part falls under physics on its own, so the
figure comes apart and tumbles. The root's box collider is the trigger the car runs into and,
once the zombie is down, a resting box on layer 10 that touches only the ground.

Physics layers: 0 the car and loose pieces, 8 the ground, banks and walls, 10 what has been
knocked down (it meets the ground but never the car again; assets/physics.json).

Layout of the level: the road runs along +z from the start (z = 0) to the finish; the ground is
a row of triangle-mesh tiles, each 100 long, with banks and an outer wall on both sides and
walls across both ends, so the car cannot leave the world.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
COMMAND = "tools/level/generate.py"

GROUND = 8       # layer of the ground tiles, banks and walls
TRACK_LENGTH = 800
TILE = 100       # ground tile length along z (the tile meshes stay small for the physics)
TILE_COUNT = 10  # tiles from z = -50 to 950
ROAD_HALF = 7
FLAT_HALF = 20   # flat ground either side of the middle
BANK_TOP = 30    # where the bank reaches its top
BANK_HEIGHT = 5
OUTER = 40       # the outer wall's line
# Where the result screen's and the pause menu's buttons lead. The game has no garage scene
# yet, and a button into a missing scene would stop the game, so they lead to the title screen.
LEAVE_TO = "Splash"


def mat(name):
    return "materials/" + name


def r3(v):
    if isinstance(v, float):
        v = round(v, 3)
        return 0 if v == 0 else v
    if isinstance(v, (list, tuple)):
        return [r3(x) for x in v]
    if isinstance(v, dict):
        return {k: r3(x) for k, x in v.items()}
    return v


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, material):
    return {"type": "MeshRenderer", "mesh": kind, "materials": [mat(material)]}


def shape(name, kind, pos, size, material, rot=None, **extra):
    return obj(name, pos, rot, size, [mesh(kind, material)], **extra)


def cube(name, pos, size, material, rot=None, **extra):
    return shape(name, "cube", pos, size, material, rot, **extra)


def box_collider(center, size, trigger=False):
    c = {"type": "Collider", "shape": 0, "center": list(center), "size": list(size)}
    if trigger:
        c["isTrigger"] = True
    return c


def body(mass, **extra):
    return dict({"type": "RigidBody", "mass": mass}, **extra)


def sound(clip, volume=0.2):
    return {"type": "SoundSource", "clip": "sounds/" + clip, "volume": volume}


def burst(name, pos, rot, count_rate, duration, **fx):
    """A one-shot particle spray that starts when its object appears."""
    return obj(name, pos, rot, components=[dict({
        "type": "ParticleEffect", "rate": count_rate, "looping": False, "duration": duration,
        "playOnCreate": True}, **fx)])


def document(root):
    return {"objects": [r3(root)]}


# --------------------------------------------------------------------------------------------
# Zombies

ZOMBIE = dict(skin="skin-green", shirt="track-shirt-rag", trousers="track-trousers-brown",
              height=1.0, girth=1.0, weight=50, hat=None)
HOMER = dict(skin="track-skin-pale", shirt="track-vest-orange", trousers="track-trousers-blue",
             height=1.18, girth=1.35, weight=80, hat="yellow")


def part(name, pivot, rot, collider, mass, visuals):
    """A body part: its object sits at the joint, with the part's body and collider. The
    meshes hang off a bodiless "Swing" child that the animator turns about the joint: the
    shamble moves only what is drawn, so standing zombies cost the physics nothing per frame,
    and the parts fall from their rest pose once the animator stops."""
    return obj(name, pivot, rot, components=[body(mass, isKinematic=True, angularDrag=0.5), collider],
               children=[obj("Swing", children=visuals)])


def limb(center, length, width):
    # Rounded limbs: parts stacked on round ends cannot stand up by themselves, so a zombie
    # knocked down by a blast, with no car to push it, still crumples.
    return {"type": "Collider", "shape": 2, "center": list(center), "radius": width / 2, "height": length,
            "direction": 1, "isTrigger": True}


def zombie(kind):
    k = ZOMBIE if kind == "zombie" else HOMER
    h, g = k["height"], k["girth"]
    hip = 0.9 * h
    legLen, legW = 0.88 * h, 0.18 * g
    legX = 0.13 * g
    torsoH, torsoW, torsoD = 0.62 * h, 0.46 * g, 0.26 * g
    torsoBottom = hip + 0.02
    shoulderY = torsoBottom + torsoH - 0.08 * h
    armLen, armW = 0.6 * h, 0.13 * g
    armX = torsoW / 2 + armW / 2 + 0.04
    neck = torsoBottom + torsoH + 0.05
    headS = 0.3 * (1 + (g - 1) * 0.4)

    def legs():
        out = []
        for side, x in (("L", -legX), ("R", legX)):
            c = (0, -legLen / 2 - 0.01, 0)
            out.append(part("Leg" + side, (x, hip, 0), None, limb(c, legLen, legW), 8 * g,
                            [cube("Trouser", c, (legW, legLen, 0.2 * g), k["trousers"]),
                             cube("Foot", (0, -legLen + 0.05, 0.06), (legW * 1.05, 0.1, 0.3), "black")]))
        return out

    torsoC = (0, torsoH / 2 + 0.02, 0)
    torsoVis = [cube("Shirt", torsoC, (torsoW, torsoH, torsoD), k["shirt"]),
                cube("Belt", (0, 0.06, 0), (torsoW * 1.02, 0.07, torsoD * 1.04), "black")]
    if kind == "zombie":
        # Torn patches so the shirt reads as rags, with the green skin showing through.
        torsoVis += [cube("Tear1", (0.1 * g, torsoH * 0.55, torsoD / 2 + 0.005), (0.12, 0.14, 0.01), k["skin"]),
                     cube("Tear2", (-0.12 * g, torsoH * 0.3, torsoD / 2 + 0.005), (0.1, 0.09, 0.01), "track-blood")]
    else:
        # Reflective stripes on the hi-vis vest.
        torsoVis += [cube("Stripe1", (0, torsoH * 0.35, 0), (torsoW * 1.02, 0.05, torsoD * 1.04), "white"),
                     cube("Stripe2", (0, torsoH * 0.6, 0), (torsoW * 1.02, 0.05, torsoD * 1.04), "white")]
    torso = part("Torso", (0, torsoBottom, 0), None, box_collider(torsoC, (torsoW, torsoH, torsoD), trigger=True),
                 20 * g, torsoVis)

    arms = []
    for side, x in (("L", -armX), ("R", armX)):
        c = (0, -armLen / 2, 0)
        # Arms reach forward, the zombie way.
        arms.append(part("Arm" + side, (x, shoulderY, 0), (-80, 0, 0), limb(c, armLen, armW), 4 * g,
                         [cube("Sleeve", (0, -armLen * 0.3, 0), (armW * 1.05, armLen * 0.6, armW * 1.05), k["shirt"]),
                          cube("Forearm", (0, -armLen * 0.8, 0), (armW * 0.9, armLen * 0.4, armW * 0.9), k["skin"])]))

    hc = (0, headS / 2 + 0.02, 0)
    headVis = [cube("Face", hc, (headS, headS * 1.05, headS), k["skin"]),
               cube("EyeL", (-headS * 0.22, hc[1] + headS * 0.08, headS / 2 + 0.005), (0.06, 0.04, 0.01), "track-eye-red"),
               cube("EyeR", (headS * 0.22, hc[1] + headS * 0.08, headS / 2 + 0.005), (0.06, 0.04, 0.01), "track-eye-red"),
               cube("Mouth", (0, hc[1] - headS * 0.25, headS / 2 + 0.005), (headS * 0.5, 0.04, 0.01), "black")]
    if k["hat"]:
        headVis += [cube("HatCrown", (0, headS + 0.1, 0), (headS * 1.1, 0.16, headS * 1.1), k["hat"]),
                    cube("HatBrim", (0, headS + 0.03, 0.04), (headS * 1.5, 0.04, headS * 1.5), k["hat"])]
    else:
        headVis.append(cube("Hair", (0, headS + 0.04, -0.02), (headS * 1.02, 0.06, headS * 0.9), "black"))
    head = part("Head", (0, neck, 0), None, {"type": "Collider", "shape": 1, "center": list(hc),
                                             "radius": headS * 0.55, "isTrigger": True}, 5 * g, headVis)

    # A slow, lurching shamble in place: legs stepping out of time with each other, arms
    # bobbing, the torso rocking and the head lolling.
    f = 0.7 if kind == "zombie" else 0.55
    channels = [
        {"child": "LegL/Swing", "motion": 0, "axis": [1, 0, 0], "amplitude": 22, "frequency": f, "phase": 0},
        {"child": "LegR/Swing", "motion": 0, "axis": [1, 0, 0], "amplitude": 22, "frequency": f, "phase": 0.5},
        {"child": "ArmL/Swing", "motion": 0, "axis": [1, 0, 0], "amplitude": 10, "frequency": f, "phase": 0.25},
        {"child": "ArmR/Swing", "motion": 0, "axis": [1, 0, 0], "amplitude": 10, "frequency": f, "phase": 0.75},
        {"child": "Torso/Swing", "motion": 0, "axis": [0, 0, 1], "amplitude": 3, "frequency": f / 2, "phase": 0},
        {"child": "Head/Swing", "motion": 0, "axis": [0, 0, 1], "amplitude": 10, "frequency": f / 2, "phase": 0.1},
    ]
    top = neck + headS * 1.1
    root = obj("Homer" if kind == "homer" else "Zombie", tag="Zombie", components=[
        # The volume the car runs into; resting on the ground once the zombie is down.
        box_collider((0, top / 2 + 0.01, 0), (armX * 2 + armW, top, 0.9 * g), trigger=True),
        {"type": "Animator", "channels": channels},
        sound("zombie_groan"),
        {"type": "ZombieControl", "Weight": k["weight"], "isHomer": kind == "homer"},
    ], children=legs() + [torso] + arms + [head])
    return document(root)


# --------------------------------------------------------------------------------------------
# Boxes

BOXES = {
    # name: (size, wood/metal material, trim material, kind, damage, break sound)
    "wooden": ((1.2, 1.2, 1.2), "wood", "track-wood-dark", 0, 1, "crate_crack"),
    "army": ((1.5, 1.0, 1.0), "army-green", "track-army-dark", 1, 3, "crate_crack"),
    "metal": ((1.1, 1.1, 1.1), "metal", "grey", 2, 6, "metal_crash"),
}


def crate_look(kind, size, material, trim):
    sx, sy, sz = size
    c = (0, sy / 2, 0)
    parts = [cube("Shell", c, size, material)]
    if kind == "wooden":
        # Planks across each face and a diagonal brace, so it reads as a crate.
        for i, y in enumerate((0.08, sy - 0.08)):
            parts.append(cube("Band%d" % i, (0, y, 0), (sx + 0.04, 0.12, sz + 0.04), trim))
        for side, z in (("F", sz / 2 + 0.02), ("B", -sz / 2 - 0.02)):
            parts.append(cube("Brace" + side, (0, sy / 2, z), (0.12, sy * 1.25, 0.03), trim, rot=(0, 0, 45)))
    elif kind == "army":
        for i, x in enumerate((-sx / 2 + 0.08, sx / 2 - 0.08)):
            parts.append(cube("Frame%d" % i, (x, sy / 2, 0), (0.1, sy + 0.02, sz + 0.04), trim))
        # A yellow stencil stripe and star plate on the front and back.
        for side, z in (("F", sz / 2 + 0.015), ("B", -sz / 2 - 0.015)):
            parts.append(cube("Stencil" + side, (0, sy * 0.55, z), (sx * 0.5, 0.1, 0.02), "yellow"))
            parts.append(cube("Star" + side, (0, sy * 0.3, z), (0.16, 0.16, 0.02), "white", rot=(0, 0, 45)))
        parts.append(cube("Handle", (0, sy + 0.03, 0), (0.4, 0.06, 0.1), "black"))
    else:
        # Riveted edges and a hazard plate.
        for i, y in enumerate((0.05, sy - 0.05)):
            parts.append(cube("Edge%d" % i, (0, y, 0), (sx + 0.05, 0.1, sz + 0.05), trim))
        for i, (x, z) in enumerate(((-1, -1), (-1, 1), (1, -1), (1, 1))):
            parts.append(cube("Corner%d" % i, (x * sx / 2, sy / 2, z * sz / 2), (0.1, sy + 0.02, 0.1), trim))
        for side, z in (("F", 1), ("B", -1)):
            parts.append(cube("Hazard" + side, (0, sy / 2, z * (sz / 2 + 0.03)), (0.45, 0.45, 0.02), "yellow",
                              rot=(0, 0, 45)))
            parts.append(cube("HazardMark" + side, (0, sy / 2, z * (sz / 2 + 0.045)), (0.06, 0.22, 0.01), "black"))
    return parts


def box(kind):
    size, material, trim, boxType, damage, _ = BOXES[kind]
    root = obj(kind.capitalize() + "Box", tag="Box", components=[
        box_collider((0, size[1] / 2, 0), size, trigger=True),
        {"type": "BoxControl", "boxType": boxType, "brokenOne": "track/%s_box_broken" % kind,
         "Damage": damage, "VelocityDrop": 0.1},
    ], children=crate_look(kind, size, material, trim))
    return document(root)


def pieces(size, material, trim, mass):
    """The box's shell as loose boards: four walls, a lid and a floor, set a little apart (so
    they do not push each other away on the first step) and tilted, so they tumble when the
    car ploughs through them."""
    sx, sy, sz = size
    t = 0.08
    g = 0.04
    out = []
    spec = [
        ("Front", (0, sy / 2, sz / 2 - t / 2 + g), (sx - 2 * t, sy - 2 * t, t), (8, 0, 5)),
        ("Back", (0, sy / 2, -sz / 2 + t / 2 - g), (sx - 2 * t, sy - 2 * t, t), (-6, 0, -4)),
        ("Left", (-sx / 2 + t / 2 - g, sy / 2, 0), (t, sy - 2 * t, sz - 2 * t - 0.1), (0, 0, -10)),
        ("Right", (sx / 2 - t / 2 + g, sy / 2, 0), (t, sy - 2 * t, sz - 2 * t - 0.1), (0, 0, 9)),
        ("Lid", (0.05, sy - t / 2 + g, 0), (sx * 0.95, t, sz * 0.95), (4, 15, 6)),
        ("Floor", (0, t / 2, 0), (sx * 0.9, t, sz * 0.9), (0, -8, 0)),
    ]
    for i, (name, p, s, rot) in enumerate(spec):
        mat_ = material if i % 2 == 0 else trim
        out.append(obj(name, p, rot, components=[body(mass), box_collider((0, 0, 0), s)],
                       children=[cube("Board", (0, 0, 0), s, mat_)]))
    return out


def broken_box(kind):
    size, material, trim, _, _, clip = BOXES[kind]
    fx = burst("Splinters", (0, size[1] / 2, 0), (-90, 0, 0), 400, 0.08, lifetime=0.9, speed=5,
               size=0.16, endSize=0.5, coneAngle=70, gravity=9,
               startColor=[0.55, 0.4, 0.22, 1] if kind == "wooden" else
               ([0.3, 0.38, 0.2, 1] if kind == "army" else [0.8, 0.8, 0.85, 1]),
               endColor=[0.4, 0.35, 0.3, 0])
    puff = burst("Dust", (0, size[1] / 2, 0), (-90, 0, 0), 150, 0.1, lifetime=1.2, speed=1.5, size=0.6,
                 endSize=3, coneAngle=80, gravity=-0.3, startColor=[0.6, 0.55, 0.45, 0.6],
                 endColor=[0.7, 0.65, 0.55, 0])
    root = obj(kind.capitalize() + "BoxBroken", components=[sound(clip)],
               children=pieces(size, material, trim, 3 if kind != "metal" else 6) + [fx, puff])
    return document(root)


def brake_box():
    size = (1.0, 0.8, 0.8)
    look = [cube("Carton", (0, size[1] / 2, 0), size, "track-cardboard"),
            cube("Tape", (0, size[1] + 0.005, 0), (0.18, 0.01, size[2] + 0.02), "track-tape"),
            cube("TapeFront", (0, size[1] / 2, size[2] / 2 + 0.005), (0.18, size[1], 0.01), "track-tape")]
    root = obj("BrakeBox", components=[box_collider((0, size[1] / 2, 0), size, trigger=True),
                                       {"type": "BrakeBox", "brokenBox": "track/brake_box_broken"}],
               children=look)
    return document(root)


def brake_box_broken():
    size = (1.0, 0.8, 0.8)
    root = obj("BrakeBoxBroken", components=[sound("crate_crack", 0.15)],
               children=pieces(size, "track-cardboard", "track-cardboard", 1) + [
                   burst("Scraps", (0, 0.4, 0), (-90, 0, 0), 200, 0.08, lifetime=0.8, speed=4, size=0.14,
                         endSize=0.6, coneAngle=75, gravity=8, startColor=[0.75, 0.6, 0.4, 1],
                         endColor=[0.75, 0.6, 0.4, 0])])
    return document(root)


# --------------------------------------------------------------------------------------------
# Barrel and its explosion

def barrel():
    look = [shape("Drum", "cylinder", (0, 0.6, 0), (0.8, 0.6, 0.8), "red"),
            shape("HoopTop", "cylinder", (0, 1.05, 0), (0.84, 0.04, 0.84), "black"),
            shape("HoopBottom", "cylinder", (0, 0.15, 0), (0.84, 0.04, 0.84), "black"),
            shape("Hazard", "cylinder", (0, 0.6, 0), (0.82, 0.12, 0.82), "yellow"),
            shape("Cap", "cylinder", (0.2, 1.21, 0), (0.12, 0.02, 0.12), "metal")]
    root = obj("Barrel", components=[box_collider((0, 0.6, 0), (0.8, 1.2, 0.8), trigger=True),
                                     {"type": "Barrel", "ExplosionEffect": "track/explosion", "radius": 8}],
               children=look)
    return document(root)


def explosion():
    up = (-90, 0, 0)
    children = [
        # The flash: a split second of white-hot light, bigger than anything near it.
        burst("Flash", (0, 1, 0), up, 600, 0.05, lifetime=0.18, speed=2, size=4, endSize=2.5, coneAngle=90,
              startColor=[1, 1, 0.85, 1], endColor=[1, 0.85, 0.4, 0]),
        # The fire ball: orange fire pouring up and out, cooling to red.
        burst("Fireball", (0, 1, 0), up, 500, 0.25, lifetime=0.6, speed=4.5, size=1.3, endSize=1.8, coneAngle=70,
              gravity=-3, startColor=[1, 0.7, 0.15, 1], endColor=[0.8, 0.1, 0.02, 0], maxParticles=400),
        # Thick black smoke rising above it, thin at first so the fire shows through.
        burst("Smoke", (0, 2.5, 0), up, 50, 1.6, lifetime=2.6, speed=2.5, size=1.2, endSize=4, coneAngle=30,
              gravity=-1.2, startColor=[0.15, 0.13, 0.11, 0.35], endColor=[0.3, 0.29, 0.28, 0]),
        # Debris: dark bits thrown high that fall back.
        burst("Debris", (0, 0.8, 0), up, 600, 0.05, lifetime=1.6, speed=11, size=0.12, endSize=1, coneAngle=60,
              gravity=14, startColor=[0.15, 0.1, 0.08, 1], endColor=[0.2, 0.15, 0.1, 1]),
        burst("Sparks", (0, 0.8, 0), up, 500, 0.06, lifetime=0.7, speed=9, size=0.1, endSize=0.5, coneAngle=85,
              gravity=9, startColor=[1, 0.9, 0.4, 1], endColor=[1, 0.4, 0, 0]),
        # The drum's scorched lid flying off.
        obj("Lid", (0, 1.3, 0), (20, 0, 10), components=[body(4), box_collider((0, 0, 0), (0.8, 0.08, 0.8))],
            children=[shape("LidMesh", "cylinder", (0, 0, 0), (0.8, 0.04, 0.8), "track-scorch")]),
    ]
    root = obj("Explosion", components=[sound("explosion", 0.65)], children=children)
    return document(root)


# --------------------------------------------------------------------------------------------
# Fence

def fence():
    width, height = 3.0, 1.2
    look = [cube("PostL", (-width / 2 + 0.1, height / 2, 0), (0.14, height, 0.14), "track-wood-dark"),
            cube("PostR", (width / 2 - 0.1, height / 2, 0), (0.14, height, 0.14), "track-wood-dark"),
            cube("RailTop", (0, height * 0.8, 0), (width, 0.14, 0.06), "white"),
            cube("RailBottom", (0, height * 0.4, 0), (width, 0.14, 0.06), "white"),
            cube("Sign", (0, height * 0.6, 0.05), (0.8, 0.3, 0.02), "red")]
    root = obj("Fence", components=[box_collider((0, height / 2, 0), (width, height, 0.2), trigger=True),
                                    {"type": "BrakeTheFence"}], children=look)
    return document(root)


TEMPLATES = {
    "zombie": lambda: zombie("zombie"),
    "homer": lambda: zombie("homer"),
    "wooden_box": lambda: box("wooden"),
    "wooden_box_broken": lambda: broken_box("wooden"),
    "army_box": lambda: box("army"),
    "army_box_broken": lambda: broken_box("army"),
    "metal_box": lambda: box("metal"),
    "metal_box_broken": lambda: broken_box("metal"),
    "barrel": barrel,
    "explosion": explosion,
    "brake_box": brake_box,
    "brake_box_broken": brake_box_broken,
    "fence": fence,
}


# --------------------------------------------------------------------------------------------
# The level

def tile_mesh():
    """The ground's cross-section, the same for every tile: flat middle, a bank up to the top
    on each side, a flat strip to the outer wall. Tile-local, centred on the tile."""
    xs = [-OUTER, -BANK_TOP, -FLAT_HALF, FLAT_HALF, BANK_TOP, OUTER]
    ys = [BANK_HEIGHT, BANK_HEIGHT, 0, 0, BANK_HEIGHT, BANK_HEIGHT]
    verts = []
    for z in (-TILE / 2, TILE / 2):
        for x, y in zip(xs, ys):
            verts.append([x, y, z])
    tris = []
    n = len(xs)
    for i in range(n - 1):
        a, b, c, d = i, i + 1, n + i, n + i + 1
        tris += [a, c, b, b, c, d]
    return verts, tris


def ground_tile(i):
    zc = -50 + TILE * i + TILE / 2
    verts, tris = tile_mesh()
    slope = math.degrees(math.atan2(BANK_HEIGHT, BANK_TOP - FLAT_HALF))
    bankLen = math.hypot(BANK_HEIGHT, BANK_TOP - FLAT_HALF)
    bankX = (FLAT_HALF + BANK_TOP) / 2
    sink = 0.1  # visuals sit just under the collision surface, so wheels never dip into them
    kids = [
        cube("Grass", (0, -sink, 0), (FLAT_HALF * 2, 0.2, TILE + 0.2), "grass"),
        cube("Road", (0, 0.005, 0), (ROAD_HALF * 2, 0.02, TILE + 0.05), "asphalt"),
        cube("KerbL", (-ROAD_HALF - 0.25, 0.01, 0), (0.5, 0.03, TILE + 0.05), "white"),
        cube("KerbR", (ROAD_HALF + 0.25, 0.01, 0), (0.5, 0.03, TILE + 0.05), "white"),
        cube("BankL", (-bankX, BANK_HEIGHT / 2 - sink, 0), (bankLen, 0.2, TILE + 0.2), "track-bank", rot=(0, 0, -slope)),
        cube("BankR", (bankX, BANK_HEIGHT / 2 - sink, 0), (bankLen, 0.2, TILE + 0.2), "track-bank", rot=(0, 0, slope)),
        cube("TopL", (-(BANK_TOP + OUTER) / 2, BANK_HEIGHT - sink, 0), (OUTER - BANK_TOP, 0.2, TILE + 0.2), "grass"),
        cube("TopR", ((BANK_TOP + OUTER) / 2, BANK_HEIGHT - sink, 0), (OUTER - BANK_TOP, 0.2, TILE + 0.2), "grass"),
    ]
    for d in range(10):
        kids.append(cube("Dash%d" % d, (0, 0.02, -TILE / 2 + 5 + 10 * d), (0.25, 0.02, 4), "white"))
    # The outer walls: the last thing between the car and the edge of the world.
    for side, x in (("L", -OUTER - 0.5), ("R", OUTER + 0.5)):
        kids.append(obj("Wall" + side, (x, BANK_HEIGHT + 1.5, 0), layer=GROUND,
                        components=[box_collider((0, 0, 0), (1, 3 + 2 * BANK_HEIGHT, TILE + 0.2))],
                        children=[cube("Stones", (0, 0, 0), (1, 3, TILE + 0.2), "track-rock")]))
    return obj("Ground%02d" % i, (0, 0, zc), layer=GROUND,
               components=[{"type": "Collider", "shape": 3, "vertices": verts, "triangles": tris}],
               children=kids)


def end_wall(name, z):
    return obj(name, (0, 4, z), layer=GROUND,
               components=[box_collider((0, 0, 0), (2 * OUTER + 2, 10, 2))],
               children=[cube("Stones", (0, -1, 0), (2 * OUTER + 2, 8, 2), "track-rock")])


def banner(name, z, material):
    """Chequered strip across the road and an arch over it."""
    kids = []
    for row in range(2):
        for col in range(14):
            m = "white" if (row + col) % 2 == 0 else material
            kids.append(cube("Check%d_%d" % (row, col), (-ROAD_HALF + 0.5 + col, 0.025, row - 0.5), (1, 0.02, 1), m))
    kids += [cube("PostL", (-ROAD_HALF - 1.2, 3, 0), (0.4, 6, 0.4), "grey"),
             cube("PostR", (ROAD_HALF + 1.2, 3, 0), (0.4, 6, 0.4), "grey"),
             cube("Beam", (0, 6, 0), (2 * ROAD_HALF + 3, 0.9, 0.3), material)]
    for col in range(8):
        kids.append(cube("Flag%d" % col, (-ROAD_HALF + 1 + col * 1.75, 5.3, 0), (0.5, 0.5, 0.05),
                         "white" if col % 2 else "black"))
    return obj(name, (0, 0, z), children=kids)


def tree(name, pos, rng):
    h = rng.uniform(4, 7)
    crown = rng.uniform(2.5, 4)
    dead = rng.random() < 0.4
    kids = [shape("Trunk", "cylinder", (0, h / 2, 0), (0.4, h / 2, 0.4), "track-bark")]
    if dead:
        kids += [cube("Branch1", (0.5, h * 0.7, 0), (1.4, 0.15, 0.15), "track-bark", rot=(0, 0, 30)),
                 cube("Branch2", (-0.4, h * 0.55, 0.2), (1.1, 0.12, 0.12), "track-bark", rot=(0, 30, -35))]
    else:
        kids += [shape("Crown", "sphere", (0, h + crown * 0.3, 0), (crown, crown * 1.1, crown), "track-leaves"),
                 shape("Crown2", "sphere", (crown * 0.25, h + crown * 0.65, 0.2), (crown * 0.7, crown * 0.7, crown * 0.7),
                       "track-leaves")]
    # Trunks are solid: a car that climbs the bank stops against them rather than through them.
    return obj(name, pos, (0, rng.uniform(0, 360), 0), layer=GROUND,
               components=[box_collider((0, h / 2, 0), (0.4, h, 0.4))], children=kids)


def wreck(name, pos, rng):
    colours = ["track-rust", "grey", "car-minivan-teal", "car-aclass-blue"]
    c = rng.choice(colours)
    kids = [cube("Body", (0, 0.55, 0), (1.8, 0.7, 4.2), c),
            cube("Cabin", (0, 1.15, -0.3), (1.6, 0.55, 2.0), c),
            cube("Glass", (0, 1.15, 0.72), (1.4, 0.4, 0.04), "glass"),
            cube("Scorch", (0, 0.92, 1.2), (1.5, 0.02, 1.4), "track-scorch")]
    for i, (x, z) in enumerate(((-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3))):
        kids.append(shape("Tyre%d" % i, "cylinder", (x, 0.3, z), (0.6, 0.12, 0.6), "rubber", rot=(0, 0, 90)))
    return obj(name, pos, (rng.uniform(-6, 6), rng.uniform(0, 360), rng.uniform(-4, 4)),
               layer=GROUND, components=[box_collider((0, 0.75, 0), (1.8, 1.5, 4.2))], children=kids)


def lamp(name, pos, side):
    arm = -1 if side > 0 else 1
    return obj(name, pos, layer=GROUND, components=[box_collider((0, 3, 0), (0.15, 6, 0.15))], children=[
        cube("Pole", (0, 3, 0), (0.15, 6, 0.15), "grey"),
        cube("Arm", (arm * 0.7, 6, 0), (1.4, 0.1, 0.1), "grey"),
        cube("Lamp", (arm * 1.3, 5.9, 0), (0.5, 0.15, 0.25), "track-lamp")])


def sign(name, pos, side, text_colour):
    return obj(name, pos, (0, 180 if side > 0 else 0, 0), children=[
        cube("LegL", (-1.5, 1.5, 0), (0.15, 3, 0.15), "grey"),
        cube("LegR", (1.5, 1.5, 0), (0.15, 3, 0.15), "grey"),
        cube("Board", (0, 3.2, 0), (4, 1.6, 0.1), text_colour),
        cube("Arrow", (0, 3.2, -0.06), (2.2, 0.35, 0.02), "white")])


def inst(template, name, pos, rot=None, set_=None):
    o = {"template": "track/" + template, "name": name, "position": list(pos)}
    if rot is not None:
        o["rotation"] = list(rot)
    if set_:
        o["set"] = set_
    return o


def place_track(rng):
    """The zombies and the track objects, in stretches: a warm-up with a few zombies, then
    crowds, box stacks with a barrel among them, fences across the road, and a busy run to the
    finish. Returns (zombies, objects)."""
    zombies, objects = [], []
    nz = nb = 0

    def add_zombie(x, z, homer=False):
        nonlocal nz
        nz += 1
        # Half of them shamble onto the middle of the road, where a car holding its line meets them.
        if nz % 2 == 0:
            x *= 0.35
        # Zombies face the oncoming car, a little askew.
        zombies.append(inst("homer" if homer else "zombie", ("Homer%02d" if homer else "Zombie%02d") % nz,
                            (round(x, 2), 0, round(z, 2)), (0, 180 + rng.uniform(-30, 30), 0)))

    def add_box(kind, x, z, y=0, turn=None):
        nonlocal nb
        nb += 1
        objects.append(inst(kind, "%s%02d" % ({"wooden_box": "WoodenBox", "army_box": "ArmyBox",
                                               "metal_box": "MetalBox", "brake_box": "BrakeBox",
                                               "barrel": "Barrel"}[kind], nb),
                            (round(x, 2), y, round(z, 2)),
                            # Fronts to the oncoming car.
                            (0, round(turn if turn is not None else 180 + rng.uniform(-20, 20), 1), 0)))

    # Warm-up: scattered zombies.
    for z in range(40, 140, 14):
        add_zombie(rng.uniform(-5, 5), z + rng.uniform(-3, 3))
    # First box stacks: wooden crates in a line with a barrel.
    for i, x in enumerate((-3.3, -1.1, 1.1, 3.3)):
        add_box("wooden_box", x, 160 + rng.uniform(-1, 1))
    add_box("barrel", 0, 170)
    for x in (-3, 3):
        add_zombie(x, 174)
    # A crowd.
    for i in range(10):
        add_zombie(rng.uniform(-6, 6), 200 + i * 6 + rng.uniform(-2, 2), homer=i == 5)
    # A fence across the road.
    fences = [(240, x) for x in (-6, -3, 0, 3, 6)]
    # Army boxes with a barrel in the middle and zombies around it.
    for i, x in enumerate((-4.5, -1.5, 1.5, 4.5)):
        add_box("army_box", x, 280 + (i % 2) * 3)
    add_box("barrel", 0, 282)
    for x in (-1.5, 1.5):
        add_zombie(x, 286)
    add_zombie(-4, 290, homer=True)
    # Cardboard boxes along the road edges, and mixed crates.
    for z in range(300, 700, 50):
        add_box("brake_box", rng.choice((-6, 6)) + rng.uniform(-0.5, 0.5), z + rng.uniform(-4, 4))
    for i in range(8):
        kind = ("wooden_box", "army_box", "metal_box")[i % 3]
        add_box(kind, rng.uniform(-5.5, 5.5), 320 + i * 9)
    # Crowd and homers.
    for i in range(12):
        add_zombie(rng.uniform(-6, 6), 400 + i * 7 + rng.uniform(-2, 2), homer=i in (3, 9))
    add_box("barrel", -2, 430)
    add_box("barrel", 3, 455)
    fences += [(500, x) for x in (-6, -3, 0, 3, 6)]
    # Metal boxes: they hurt.
    for i, x in enumerate((-3.5, 0, 3.5)):
        add_box("metal_box", x, 530 + i * 4)
    add_box("barrel", 2, 545)
    for i in range(6):
        add_zombie(rng.uniform(-5, 5), 560 + i * 8)
    # The run to the finish: a bit of everything.
    for i in range(6):
        add_box(("wooden_box", "army_box", "wooden_box")[i % 3], rng.uniform(-5, 5), 620 + i * 12)
    add_box("barrel", -3, 660)
    for i in range(10):
        add_zombie(rng.uniform(-6, 6), 690 + i * 9, homer=i == 6)
    fences += [(760, x) for x in (-6, -3, 0, 3, 6)]
    for i, (z, x) in enumerate(fences):
        objects.append(inst("fence", "Fence%02d" % (i + 1), (x, 0, z), (0, rng.uniform(-4, 4), 0)))
    return zombies, objects


def place_scenery(rng):
    items = []
    n = 0
    for z in range(-40, 940, 18):
        for side in (-1, 1):
            n += 1
            x = side * rng.uniform(BANK_TOP + 2, OUTER - 2)
            items.append(tree("Tree%03d" % n, (round(x, 2), BANK_HEIGHT, z + rng.uniform(-6, 6)), rng))
    for z in range(20, 900, 40):
        for side in (-1, 1):
            n += 1
            items.append(lamp("Lamp%03d" % n, (side * (ROAD_HALF + 2), 0, z + (10 if side > 0 else 0)), side))
    for z in range(60, 900, 75):
        n += 1
        side = rng.choice((-1, 1))
        items.append(wreck("Wreck%03d" % n, (side * rng.uniform(11, 17), 0, z + rng.uniform(-10, 10)), rng))
    for z in (120, 380, 620):
        n += 1
        items.append(sign("Sign%03d" % n, (-(ROAD_HALF + 6), 0, z), -1, "track-sign-green"))
    return items


def level():
    rng = random.Random(1)
    zombies, objects = place_track(rng)
    scenery = place_scenery(rng)
    race = {"type": "RaceControl",
            "LevelMultiplier": 1, "LevelName": "Level 1: Dead Man's Highway",
            "StartPosition": "@start", "FinishPosition": "@finish",
            "HomerMinNormal": [0.35, 0.7], "HomerMaxNormal": [0.65, 0.8],
            "HomerMinBlink": [0.3, 0.68], "HomerMaxBlink": [0.7, 0.83],
            "PriceZombies": 10, "PriceHomers": 50, "PriceWoodenBoxes": 5, "PriceArmyBoxes": 15,
            "PriceMetalBoxes": 25,
            "LevelToUnlock": 2, "CarToUnlock": 1,
            "trackObjects": ["@objects", "@scenery"], "terrains": ["@terrain"]}
    objs = [
        {"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [0.42, 0.4, 0.45], "fog": True,
                                             "fogColor": [0.62, 0.58, 0.55], "fogStart": 80, "fogEnd": 260}]},
        {"name": "Sun", "rotation": [45, -35, 0], "components": [{"type": "Light", "color": [1, 0.9, 0.78],
                                                                   "intensity": 1.05}]},
        {"id": "camera", "name": "RaceCamera", "position": [0, 4, -8], "rotation": [15, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 320,
                         "clearColor": [0.62, 0.58, 0.55]}]},
        {"name": "RaceCameraRig", "components": [{"type": "RaceCameraControl", "MainCamera": "@camera",
                                                  "RaceController": "@race"}]},
        {"id": "race", "name": "RaceController", "components": [race]},
        {"id": "start", "name": "StartPosition", "position": [0, 0.05, 0]},
        {"id": "finish", "name": "FinishPosition", "position": [0, 0, TRACK_LENGTH]},
        banner("StartLine", 2, "track-sign-green"),
        banner("FinishLine", TRACK_LENGTH, "red"),
        end_wall("WallStart", -49), end_wall("WallEnd", 949),
        obj("Terrain", id="terrain", children=[ground_tile(i) for i in range(TILE_COUNT)]),
        obj("Zombies", children=zombies),
        obj("TrackObjects", id="objects", children=objects),
        obj("Scenery", id="scenery", children=scenery),
        # The race screen every level shares; it hands its parts to this level's race controller.
        {"template": "ui/RaceScreen", "name": "RaceScreen", "set": {"RaceScreen.raceController": "@race"}},
    ]
    doc = {"_generated": "written by " + COMMAND, "objects": r3(objs)}
    return doc


# --------------------------------------------------------------------------------------------

def outputs():
    out = {}
    for name, make in TEMPLATES.items():
        out[os.path.join(ASSETS, "templates", "track", name + ".json")] = make()
    out[os.path.join(ASSETS, "scenes", "Level_1.json")] = level()
    return out


def text_of(path, doc):
    # Templates are read by people tuning them; the level is big, so one object per line.
    if path.endswith("Level_1.json"):
        return json.dumps(doc, separators=(",", ":")).replace(',{"name"', ',\n{"name"').replace(
            ',{"template"', ',\n{"template"') + "\n"
    return json.dumps(doc, indent=1) + "\n"


def main(argv):
    check = "--check" in argv
    unknown = [a for a in argv if a != "--check"]
    if unknown:
        print("usage: %s [--check]" % COMMAND, file=sys.stderr)
        return 2
    stale = []
    for path, doc in outputs().items():
        text = text_of(path, doc)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(os.path.relpath(path, ROOT))
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("%s: out of date, run %s: %s" % (COMMAND, COMMAND, ", ".join(stale)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
