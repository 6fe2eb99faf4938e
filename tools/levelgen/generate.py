#!/usr/bin/env python3
"""Writes the track-object and scenery templates (assets/templates/track/), the five levels
(assets/scenes/Level_1.json ... Level_5.json), their ground meshes (assets/meshes/levels/) and the
theme materials they use (assets/materials/lvl-*.json).

    tools/levelgen/generate.py          writes the files
    tools/levelgen/generate.py --check  exits 1, naming the files, when any written file differs
                                        from what this script would write now

Each level is a short description in LEVELS (theme, length, how dense each kind of object is,
seed, prices and what it unlocks); THEMES holds each theme's ground, sky, light and scenery.

Everything is built from primitive meshes. Zombies are figures of separate body parts (legs,
torso, arms, head), each its own body with a collider: standing, the parts are kinematic
triggers moved by the animator; knocked down, every part falls under physics on its own, so the
figure comes apart and tumbles. The root's box collider is the trigger the car runs into and,
once the zombie is down, a resting box on layer 10 that touches only the ground.

Physics layers (assets/physics.json): "default" (0) the car and loose pieces, "track" (8) the
ground, banks, walls and scenery, "debris" (10) what has been knocked down (it meets the ground
but never the car again).

Layout of a level: the road runs along +z from the start (z = 0) to the finish over gentle
hills; the ground is a row of triangle-mesh tiles, each 100 long, with banks and an outer wall
on both sides and walls across both ends, so the car cannot leave the world.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
COMMAND = "tools/levelgen/generate.py"

GROUND = "track"  # layer of the ground tiles, banks, walls and scenery (assets/physics.json)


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


def blob(size, opacity=0.5, fade=2.0):
    """A soft shadow on the ground under a loose object, so it stands on the road rather than
    floating over it."""
    return {"type": "BlobShadow", "size": list(size), "opacity": opacity, "fadeHeight": fade}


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


def rider(name, pivot, rot, collider, visuals):
    """A part that rides on the body of the part it hangs from: its collider joins that body's,
    its meshes still swing on their own."""
    return obj(name, pivot, rot, components=[collider], children=[obj("Swing", children=visuals)])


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
    # The arms and the head ride on the torso, so a zombie knocked down breaks at the hips into
    # three bodies: on their own, the thin arms tunnelled through the road and dropped out of
    # the world, and six loose bodies tumbling on the ground cost the physics twice what three do.
    arms = []
    for side, x in (("L", -armX), ("R", armX)):
        c = (0, -armLen / 2, 0)
        # Arms reach forward, the zombie way.
        arms.append(rider("Arm" + side, (x, shoulderY - torsoBottom, 0), (-80, 0, 0), limb(c, armLen, armW),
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
    head = rider("Head", (0, neck - torsoBottom, 0), None, {"type": "Collider", "shape": 1, "center": list(hc),
                                                            "radius": headS * 0.55, "isTrigger": True}, headVis)
    torso = part("Torso", (0, torsoBottom, 0), None, box_collider(torsoC, (torsoW, torsoH, torsoD), trigger=True),
                 33 * g, torsoVis)
    torso["children"] += arms + [head]

    # A slow, lurching shamble in place: legs stepping out of time with each other, arms
    # bobbing, the torso rocking and the head lolling.
    f = 0.7 if kind == "zombie" else 0.55
    channels = [
        {"child": "LegL/Swing", "motion": 0, "axis": [1, 0, 0], "amplitude": 22, "frequency": f, "phase": 0},
        {"child": "LegR/Swing", "motion": 0, "axis": [1, 0, 0], "amplitude": 22, "frequency": f, "phase": 0.5},
        {"child": "Torso/ArmL/Swing", "motion": 0, "axis": [1, 0, 0], "amplitude": 10, "frequency": f, "phase": 0.25},
        {"child": "Torso/ArmR/Swing", "motion": 0, "axis": [1, 0, 0], "amplitude": 10, "frequency": f, "phase": 0.75},
        {"child": "Torso/Swing", "motion": 0, "axis": [0, 0, 1], "amplitude": 3, "frequency": f / 2, "phase": 0},
        {"child": "Torso/Head/Swing", "motion": 0, "axis": [0, 0, 1], "amplitude": 10, "frequency": f / 2, "phase": 0.1},
    ]
    top = neck + headS * 1.1
    root = obj("Homer" if kind == "homer" else "Zombie", tag="Zombie", components=[
        # The volume the car runs into; resting on the ground once the zombie is down.
        box_collider((0, top / 2 + 0.01, 0), (armX * 2 + armW, top, 0.9 * g), trigger=True),
        # The shamble only matters to whoever watches: out of view it holds still.
        {"type": "Animator", "channels": channels, "cullingMode": "BasedOnRenderers"},
        blob((1.0 * g, 0.7 * g), 0.45),
        sound("zombie_groan"),
        {"type": "ZombieControl", "Weight": k["weight"], "isHomer": kind == "homer"},
    ], children=legs() + [torso])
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
        blob((size[0] * 1.3, size[2] * 1.3), 0.55),
    ], children=crate_look(kind, size, material, trim))
    return document(root)


def pieces(size, material, trim, mass):
    """The box's shell as loose boards: four walls and a lid (the floor is never seen, and every
    board is one more body for the physics), set a little apart (so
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
    ]
    for i, (name, p, s, rot) in enumerate(spec):
        mat_ = material if i % 2 == 0 else trim
        # Drag on the boards lets them come to rest, and sleep, well before they are cleared away.
        out.append(obj(name, p, rot, components=[body(mass, drag=0.4, angularDrag=1.5), box_collider((0, 0, 0), s)],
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
                                       {"type": "BrakeBox", "brokenBox": "track/brake_box_broken"},
                                       blob((size[0] * 1.3, size[2] * 1.3), 0.45)],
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
                                     {"type": "Barrel", "ExplosionEffect": "track/explosion", "radius": 8},
                                     blob((1.1, 1.1), 0.55)],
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
# Ramps and roadside scenery. Scenery is static: a collider without a body on the ground's
# layer, or no collider at all where the car cannot reach it, so it costs the physics nothing.

RAMP_LENGTH, RAMP_WIDTH, RAMP_THICK, RAMP_PITCH = 6.0, 4.0, 1.0, 11.0


def ramp():
    """A plank ramp as one tilted slab; the level sets its pitch and sinks its low end into the
    road. Static, on the ground's layer, so the wheels ride up it like any road."""
    L, W, T = RAMP_LENGTH, RAMP_WIDTH, RAMP_THICK
    look = [cube("Deck", (0, 0, 0), (W, T, L), "wood"),
            cube("RailL", (-W / 2 - 0.1, T / 2 + 0.1, 0), (0.2, 0.2, L), "track-wood-dark"),
            cube("RailR", (W / 2 + 0.1, T / 2 + 0.1, 0), (0.2, 0.2, L), "track-wood-dark")]
    for i in range(3):
        look.append(cube("Chevron%d" % i, (0, T / 2 + 0.01, -L / 2 + 1 + i * 2), (W * 0.6, 0.02, 0.35), "yellow"))
    look.append(cube("Lip", (0, -0.1, L / 2 - 0.05), (W, T * 0.8, 0.1), "track-army-dark"))
    return document(obj("Ramp", layer=GROUND, components=[box_collider((0, 0, 0), (W, T, L))], children=look))


def solid(name, center, size, children, layer=GROUND):
    return obj(name, layer=layer, components=[box_collider(center, size)], children=children)


def tree_template(kind):
    h = 5.5
    kids = [shape("Trunk", "cylinder", (0, h / 2, 0), (0.45, h / 2, 0.45), "track-bark")]
    if kind == "dead_tree":
        kids += [cube("Branch1", (0.55, h * 0.72, 0), (1.5, 0.16, 0.16), "track-bark", rot=(0, 0, 30)),
                 cube("Branch2", (-0.45, h * 0.55, 0.2), (1.2, 0.13, 0.13), "track-bark", rot=(0, 30, -35)),
                 cube("Branch3", (0.1, h * 0.88, -0.3), (0.9, 0.11, 0.11), "track-bark", rot=(30, 0, -60))]
    elif kind == "pine":
        # Tiers of flattened spheres, widest at the bottom, read as a fir from the road.
        for i, (y, w) in enumerate(((2.4, 3.6), (4.0, 2.8), (5.5, 2.0), (6.8, 1.2))):
            kids.append(shape("Tier%d" % i, "sphere", (0, y, 0), (w, 2.0, w), "lvl-pine-needles"))
        kids[0] = shape("Trunk", "cylinder", (0, 1.5, 0), (0.4, 1.5, 0.4), "track-bark")
    else:
        kids += [shape("Crown", "sphere", (0, h + 1, 0), (3.4, 3.6, 3.4), "track-leaves"),
                 shape("Crown2", "sphere", (0.8, h + 2, 0.2), (2.3, 2.3, 2.3), "track-leaves")]
    # Trunks are solid: a car that climbs the bank stops against them rather than through them.
    return document(solid(kind.replace("_", " ").title().replace(" ", ""), (0, 2.5, 0), (0.5, 5, 0.5), kids))


def house():
    w, h, d = 7.0, 3.6, 6.0
    kids = [cube("Walls", (0, h / 2, 0), (w, h, d), "lvl-house-wall"),
            cube("RoofL", (0, h + 1.0, -d / 4 - 0.05), (w + 0.6, 0.25, d / 2 * 1.28), "lvl-roof-tiles", rot=(-35, 0, 0)),
            cube("RoofR", (0, h + 1.0, d / 4 + 0.05), (w + 0.6, 0.25, d / 2 * 1.28), "lvl-roof-tiles", rot=(35, 0, 0)),
            cube("Gable", (0, h + 0.55, 0), (w - 0.1, 1.1, d * 0.6), "lvl-house-wall"),
            cube("Chimney", (w / 3, h + 1.8, 0.8), (0.6, 1.4, 0.6), "brick"),
            cube("Door", (0, 1.0, d / 2 + 0.02), (1.0, 2.0, 0.05), "track-wood-dark")]
    for i, x in enumerate((-2.3, 2.3)):
        for side, z in (("F", d / 2 + 0.02), ("B", -d / 2 - 0.02)):
            kids.append(cube("Window%s%d" % (side, i), (x, 2.0, z), (1.2, 1.0, 0.05), "glass"))
    return document(solid("House", (0, h / 2, 0), (w, h, d), kids))


def cactus():
    kids = [shape("Stem", "cylinder", (0, 1.8, 0), (0.55, 1.8, 0.55), "lvl-cactus"),
            shape("Top", "sphere", (0, 3.6, 0), (0.55, 0.5, 0.55), "lvl-cactus"),
            shape("ArmL", "cylinder", (-0.6, 1.6, 0), (0.35, 0.35, 0.35), "lvl-cactus", rot=(0, 0, 90)),
            shape("ArmLUp", "cylinder", (-0.85, 2.3, 0), (0.35, 0.7, 0.35), "lvl-cactus"),
            shape("ArmR", "cylinder", (0.55, 2.2, 0), (0.3, 0.3, 0.3), "lvl-cactus", rot=(0, 0, 90)),
            shape("ArmRUp", "cylinder", (0.75, 2.75, 0), (0.3, 0.55, 0.3), "lvl-cactus")]
    return document(solid("Cactus", (0, 1.8, 0), (0.6, 3.6, 0.6), kids))


def rock():
    kids = [shape("Boulder", "sphere", (0, 0.6, 0), (3.0, 1.8, 2.4), "track-rock"),
            shape("Chip", "sphere", (1.4, 0.3, 0.6), (1.2, 0.8, 1.0), "track-rock")]
    return document(solid("Rock", (0, 0.6, 0), (2.6, 1.4, 2.0), kids))


def container_parts(colour, y=0.0, prefix=""):
    w, h, d = 2.5, 2.6, 6.0
    kids = [cube("Box", (0, h / 2, 0), (w, h, d), colour)]
    for i in range(7):
        kids.append(cube("Rib%d" % i, (0, h / 2, -d / 2 + 0.5 + i * (d - 1) / 6), (w + 0.06, h - 0.1, 0.08), colour))
    kids += [cube("DoorBar1", (-0.4, h / 2, d / 2 + 0.05), (0.06, h - 0.2, 0.06), "grey"),
             cube("DoorBar2", (0.4, h / 2, d / 2 + 0.05), (0.06, h - 0.2, 0.06), "grey"),
             cube("Rust", (0.5, 0.4, -d / 2 - 0.01), (1.0, 0.6, 0.02), "track-rust")]
    for k in kids:
        k["name"] = prefix + k["name"]
        k["position"][1] += y
    return kids


def container(colour):
    w, h, d = 2.5, 2.6, 6.0
    return document(solid("Container", (0, h / 2, 0), (w, h, d), container_parts(colour)))


def container_stack(lower, upper):
    """Two containers, the upper set down a little askew, as a yard stacks them."""
    w, h, d = 2.5, 2.6, 6.0
    top = container_parts(upper, h, "Upper")
    return document(solid("ContainerStack", (0, h, 0), (w, 2 * h, d), container_parts(lower) + [
        obj("Upper", (0.15, 0, 0.3), (0, 4, 0), children=top)]))


def tank():
    kids = [shape("Drum", "cylinder", (0, 3, 0), (5, 3, 5), "metal"),
            shape("Roof", "sphere", (0, 6, 0), (5, 1.2, 5), "grey"),
            shape("Band", "cylinder", (0, 4, 0), (5.06, 0.15, 5.06), "track-rust"),
            cube("Ladder", (0, 3, 2.55), (0.5, 6, 0.08), "yellow")]
    return document(solid("Tank", (0, 3, 0), (4.4, 6, 4.4), kids))


def warehouse():
    # Its front (the shutter) is +z, like every building's, so a level turns it to the road;
    # it is 9 deep so that it fits between the bank's crest and the outer wall.
    w, h, d = 14.0, 6.0, 9.0
    kids = [cube("Walls", (0, h / 2, 0), (w, h, d), "brick"),
            cube("Roof", (0, h + 0.15, 0), (w + 0.4, 0.3, d + 0.4), "lvl-corrugated"),
            cube("Shutter", (0, 2.2, d / 2 + 0.03), (4.5, 4.4, 0.05), "lvl-corrugated"),
            cube("Stripe", (0, 4.7, d / 2 + 0.04), (4.7, 0.3, 0.05), "yellow")]
    for i in range(4):
        kids.append(cube("Window%d" % i, (-w / 2 + 2 + i * 3.3, 5.2, d / 2 + 0.03), (1.6, 0.7, 0.05), "glass"))
    return document(solid("Warehouse", (0, h / 2, 0), (w, h, d), kids))


def tower(material, name):
    w, h, d = 9.0, 24.0, 9.0
    kids = [cube("Block", (0, h / 2, 0), (w, h, d), material),
            cube("Cornice", (0, h + 0.2, 0), (w + 0.4, 0.4, d + 0.4), "grey"),
            cube("RoofBox", (1.5, h + 1.2, -1), (2.5, 1.6, 2.5), "grey"),
            cube("Aerial", (-2, h + 2.5, 1.5), (0.1, 5, 0.1), "grey"),
            cube("AerialLight", (-2, h + 5.05, 1.5), (0.25, 0.25, 0.25), "lvl-beacon")]
    return document(solid(name, (0, h / 2, 0), (w, h, d), kids))


def street_light(lit):
    """A lamp post; lit ones throw a soft pool of light on the road below the head."""
    kids = [cube("Pole", (0, 3, 0), (0.15, 6, 0.15), "grey"),
            cube("Arm", (0.7, 6, 0), (1.4, 0.1, 0.1), "grey"),
            cube("Head", (1.3, 5.9, 0), (0.6, 0.15, 0.3), "lvl-lamp-lit" if lit else "track-lamp")]
    if lit:
        kids += [shape("Glow", "sphere", (1.3, 5.75, 0), (0.9, 0.3, 0.6), "lvl-lamp-glow"),
                 shape("Pool", "cylinder", (1.6, 0.06, 0), (6, 0.01, 6), "lvl-lamp-pool")]
    return document(solid("StreetLight", (0, 3, 0), (0.15, 6, 0.15), kids))


def neon_sign():
    kids = [cube("LegL", (-1.8, 2, 0), (0.2, 4, 0.2), "grey"),
            cube("LegR", (1.8, 2, 0), (0.2, 4, 0.2), "grey"),
            cube("Board", (0, 4.8, 0), (5, 2, 0.2), "black"),
            cube("TubeTop", (0, 5.5, 0.12), (4.4, 0.14, 0.04), "lvl-neon-pink"),
            cube("TubeBottom", (0, 4.1, 0.12), (4.4, 0.14, 0.04), "lvl-neon-pink"),
            cube("Word", (0, 4.8, 0.12), (3.2, 0.5, 0.04), "lvl-neon-cyan"),
            # A soft halo round the tubes, so the sign lights the night around it.
            cube("GlowPink", (0, 4.8, 0.2), (5.6, 2.4, 0.01), "lvl-neon-glow-pink"),
            cube("GlowCyan", (0, 4.8, 0.22), (3.8, 0.9, 0.01), "lvl-neon-glow-cyan")]
    return document(solid("NeonSign", (0, 2, 0), (4, 4, 0.3), kids))


def wreck_template(colour):
    kids = [cube("Body", (0, 0.55, 0), (1.8, 0.7, 4.2), colour),
            cube("Cabin", (0, 1.15, -0.3), (1.6, 0.55, 2.0), colour),
            cube("Glass", (0, 1.15, 0.72), (1.4, 0.4, 0.04), "glass"),
            cube("Scorch", (0, 0.92, 1.2), (1.5, 0.02, 1.4), "track-scorch")]
    for i, (x, z) in enumerate(((-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3))):
        kids.append(shape("Tyre%d" % i, "cylinder", (x, 0.3, z), (0.6, 0.12, 0.6), "rubber", rot=(0, 0, 90)))
    return document(solid("Wreck", (0, 0.75, 0), (1.8, 1.5, 4.2), kids))


def pallets():
    kids = []
    for i in range(4):
        kids.append(cube("Pallet%d" % i, (0, 0.1 + i * 0.25, 0), (1.6, 0.15, 1.2), "track-wood-dark" if i % 2 else "wood"))
    kids.append(cube("Sacks", (0.1, 1.25, 0), (1.3, 0.5, 1.0), "track-cardboard"))
    return document(solid("Pallets", (0, 0.75, 0), (1.6, 1.5, 1.2), kids))


def log_pile():
    kids = [shape("Log%d" % i, "cylinder", (x, y, 0), (0.6, 2.2, 0.6), "track-bark", rot=(90, 0, 0))
            for i, (x, y) in enumerate(((-0.6, 0.3), (0, 0.3), (0.6, 0.3), (-0.3, 0.82), (0.3, 0.82)))]
    return document(solid("Logs", (0, 0.6, 0), (1.8, 1.2, 4.4), kids))


def fixed(o):
    """Marks every mesh under o as scenery that stays put, so the renderer merges it with its
    neighbours instead of drawing each part on its own. Returns o."""
    if isinstance(o, dict):
        if o.get("type") == "MeshRenderer":
            o["isStatic"] = True
        for v in o.values():
            fixed(v)
    elif isinstance(o, list):
        for v in o:
            fixed(v)
    return o


SCENERY_TEMPLATES = {
    "ramp": ramp,
    "tree": lambda: tree_template("tree"),
    "dead_tree": lambda: tree_template("dead_tree"),
    "pine": lambda: tree_template("pine"),
    "house": house,
    "cactus": cactus,
    "rock": rock,
    "container_red": lambda: container("track-rust"),
    "container_blue": lambda: container("lvl-container-blue"),
    "container_green": lambda: container("army-green"),
    "container_stack": lambda: container_stack("track-rust", "army-green"),
    "container_stack_blue": lambda: container_stack("lvl-container-blue", "track-rust"),
    "tank": tank,
    "warehouse": warehouse,
    "office_tower": lambda: tower("lvl-night-facade", "OfficeTower"),
    "street_light": lambda: street_light(False),
    "street_light_lit": lambda: street_light(True),
    "neon_sign": neon_sign,
    "wreck": lambda: wreck_template("track-rust"),
    "wreck_teal": lambda: wreck_template("car-minivan-teal"),
    "pallets": pallets,
    "logs": log_pile,
}
TEMPLATES.update({name: (lambda make: lambda: fixed(make()))(make) for name, make in SCENERY_TEMPLATES.items()})


# --------------------------------------------------------------------------------------------
# The levels. Each is a short description; everything in its scene follows from it and its
# seed, so a designer changes a number here and runs the script again.
#
# Densities are counts per 100 units of track; homers are counted among the zombies.
#
# Lengths and prices pace the game: tools/balance/bot.py plays it through and docs/balance.md
# shows how many races each level takes. Level 4 is long because the Minivan it is driven with
# goes far as delivered, and its prices are low because its multipliers (level x4, Minivan x4)
# pay sixteen times over.

LEVELS = [
    dict(number=1, name="Level 1: Dead Man's Highway", theme="suburb", length=800, seed=1, hills=0.8,
         multiplier=1, unlock_level=2, unlock_car=1,
         prices=dict(zombies=10, homers=50, wooden=5, army=15, metal=25),
         density=dict(zombies=7, homers=0.5, wooden=1.6, army=1.1, metal=0.5, barrels=0.8, brake_boxes=1,
                      fences=0.4, ramps=0.25, scenery=5),
         # The first level is forgiving: its ramps stand beside the car's line, never on it.
         ramps_on_line=False),
    dict(number=2, name="Level 2: Bone Dry Canyon", theme="desert", length=1400, seed=2, hills=2.2,
         multiplier=2, unlock_level=3, unlock_car=2,
         prices=dict(zombies=10, homers=60, wooden=5, army=15, metal=30),
         density=dict(zombies=8, homers=0.8, wooden=2, army=1.5, metal=0.8, barrels=1, brake_boxes=1.2,
                      fences=0.4, ramps=0.4, scenery=5),
         ramps_on_line=True),
    dict(number=3, name="Level 3: Pine Hollow", theme="forest", length=1700, seed=3, hills=2.0,
         multiplier=3, unlock_level=4, unlock_car=3,
         prices=dict(zombies=3, homers=15, wooden=2, army=5, metal=9),
         density=dict(zombies=9, homers=1.1, wooden=2, army=1.7, metal=1.1, barrels=1.1, brake_boxes=1.2,
                      fences=0.5, ramps=0.5, scenery=7),
         ramps_on_line=True),
    dict(number=4, name="Level 4: Rust Yard", theme="industrial", length=4000, seed=4, hills=1.2,
         multiplier=4, unlock_level=5, unlock_car=4,
         prices=dict(zombies=4, homers=25, wooden=2, army=7, metal=14),
         density=dict(zombies=10, homers=1.4, wooden=1.8, army=2, metal=1.5, barrels=1.3, brake_boxes=1.4,
                      fences=0.5, ramps=0.5, scenery=4),
         ramps_on_line=True),
    # The last level unlocks nothing: 0 names no level and no car.
    dict(number=5, name="Level 5: Neon Necropolis", theme="night", length=4500, seed=5, hills=1.5,
         multiplier=5, unlock_level=0, unlock_car=0,
         prices=dict(zombies=4, homers=25, wooden=2, army=7, metal=14),
         density=dict(zombies=11, homers=1.8, wooden=1.8, army=2.2, metal=2, barrels=1.4, brake_boxes=1.5,
                      fences=0.6, ramps=0.6, scenery=4),
         ramps_on_line=True),
]

# Ground, sky and scenery of each theme. "scenery" lists (template, weight, where): "verge" is
# the flat beside the road, "bank" its slope, "top" the strip between its crest and the outer wall,
# "lamp" the line of posts along both kerbs.
THEMES = {
    "suburb": dict(
        ground=dict(road="lvl-suburb-road", kerb="white", verge="grass", bank="lvl-suburb-bank", top="grass",
                    wall="lvl-wall-stone", marking="white"),
        ambient=[0.46, 0.47, 0.52], ground_ambient=[0.22, 0.24, 0.17], fog=[0.72, 0.76, 0.82], fog_start=90,
        fog_end=300, zenith=[0.26, 0.45, 0.78], sun=[1, 0.95, 0.84], sun_intensity=1.05, sun_rot=[45, -35, 0],
        disc=1.6, bank=5, bank_wobble=1.0,
        scenery=[("house", 3, "top"), ("tree", 3, "top"), ("tree", 2, "verge"), ("dead_tree", 1, "verge"),
                 ("wreck_teal", 0.6, "verge")],
        lamps="street_light", lamp_every=40,
        horizon=dict(kind="hills", height=34, land="lvl-suburb-hills")),
    "desert": dict(
        ground=dict(road="lvl-desert-road", kerb="lvl-desert-kerb", verge="lvl-desert-sand", bank="lvl-desert-dune",
                    top="lvl-desert-sand", wall="lvl-desert-rock", marking="yellow"),
        ambient=[0.5, 0.45, 0.4], ground_ambient=[0.3, 0.23, 0.15], fog=[0.86, 0.74, 0.58], fog_start=110,
        fog_end=340, zenith=[0.3, 0.5, 0.8], sun=[1, 0.9, 0.72], sun_intensity=1.05, sun_rot=[58, 20, 0],
        disc=2.2, bank=6, bank_wobble=2.0,
        scenery=[("cactus", 4, "verge"), ("rock", 2, "verge"), ("cactus", 2, "top"), ("rock", 3, "top"),
                 ("dead_tree", 1, "top"), ("wreck", 0.8, "verge")],
        lamps=None, lamp_every=0,
        horizon=dict(kind="mesas", height=46, land="lvl-desert-mesa")),
    "forest": dict(
        ground=dict(road="lvl-forest-road", kerb="grey", verge="lvl-forest-floor", bank="lvl-forest-moss",
                    top="lvl-forest-floor", wall="lvl-wall-stone", marking="white"),
        ambient=[0.36, 0.42, 0.38], ground_ambient=[0.16, 0.2, 0.13], fog=[0.52, 0.6, 0.56], fog_start=50,
        fog_end=220, zenith=[0.36, 0.48, 0.6], sun=[0.95, 0.92, 0.8], sun_intensity=0.9, sun_rot=[35, -60, 0],
        disc=1.2, bank=7, bank_wobble=1.5,
        scenery=[("pine", 5, "top"), ("pine", 5, "bank"), ("pine", 4, "verge"), ("tree", 1, "top"),
                 ("logs", 1, "verge"), ("rock", 1, "verge"), ("dead_tree", 1, "verge")],
        # A forest is thick: half as much again as the level's scenery.
        scenery_scale=1.5,
        lamps=None, lamp_every=0,
        horizon=dict(kind="hills", height=52, land="lvl-forest-hills")),
    "industrial": dict(
        ground=dict(road="lvl-yard-asphalt", kerb="yellow", verge="lvl-yard-concrete", bank="lvl-yard-gravel",
                    top="lvl-yard-concrete", wall="lvl-yard-wall", marking="yellow"),
        ambient=[0.42, 0.44, 0.5], ground_ambient=[0.22, 0.19, 0.16], fog=[0.7, 0.7, 0.72], fog_start=80,
        fog_end=280, zenith=[0.24, 0.42, 0.72], sun=[1, 0.8, 0.56], sun_intensity=1.15, sun_rot=[30, 40, 0],
        disc=1.4, bank=4, bank_wobble=0.6,
        scenery=[("container_red", 1.2, "top"), ("container_blue", 1, "top"), ("container_green", 0.8, "top"),
                 ("container_stack", 1.6, "top"), ("container_stack_blue", 1.4, "top"),
                 ("tank", 1, "top"), ("warehouse", 1.2, "top"), ("pallets", 2, "verge"),
                 ("container_blue", 0.6, "verge"), ("wreck", 0.5, "verge")],
        lamps="street_light", lamp_every=50,
        horizon=dict(kind="hills", height=10, land="lvl-yard-land", blocks="lvl-yard-far", detail="lvl-crane",
                     skyline=dict(style="yard", gap=(18, 36), out=(40, 120), width=(10, 22), tall=(6, 14)))),
    "night": dict(
        ground=dict(road="lvl-night-asphalt", kerb="white", verge="lvl-night-pavement", bank="lvl-night-verge",
                    top="lvl-night-pavement", wall="brick", marking="white"),
        ambient=[0.16, 0.18, 0.3], ground_ambient=[0.06, 0.06, 0.1], fog=[0.07, 0.08, 0.14], fog_start=40,
        fog_end=200, zenith=[0.01, 0.015, 0.05], sun=[0.6, 0.7, 1], sun_intensity=0.45, sun_rot=[40, -20, 0],
        disc=2.5, bank=3, bank_wobble=0.3,
        scenery=[("office_tower", 4, "top"), ("neon_sign", 1, "verge"), ("wreck_teal", 0.7, "verge"),
                 ("wreck", 0.7, "verge")],
        lamps="street_light_lit", lamp_every=30,
        horizon=dict(kind="hills", height=6, land="lvl-night-land", blocks="lvl-night-skyline", detail="lvl-beacon",
                     skyline=dict(style="city", gap=(12, 22), out=(8, 70), width=(12, 24), tall=(18, 60)))),
}

# The theme materials the level ground and scenery use, written next to the shared ones.
THEME_MATERIALS = {
    # Roads are plain tarmac; the ground mesh draws the centre line.
    "lvl-suburb-road": {"texture": "textures/road_asphalt.png", "tint": [1, 1, 1], "mapping": "world",
                        "tiling": [0.2, 0.2], "specular": 0.1},
    "lvl-suburb-bank": {"texture": "textures/grass.png", "tint": [0.78, 0.86, 0.7], "mapping": "world",
                        "tiling": [0.2, 0.2], "specular": 0},
    "lvl-house-wall": {"texture": "textures/concrete.png", "tint": [1, 0.93, 0.8], "mapping": "world",
                       "tiling": [0.5, 0.5], "specular": 0.05},
    "lvl-roof-tiles": {"texture": "textures/brick_facade.png", "tint": [0.8, 0.5, 0.45], "mapping": "world",
                       "tiling": [0.5, 0.5], "specular": 0.1},
    "lvl-desert-road": {"texture": "textures/road_asphalt.png", "tint": [1.3, 1.15, 0.98], "mapping": "world",
                        "tiling": [0.2, 0.2], "specular": 0.05},
    "lvl-desert-sand": {"texture": "textures/dune_sand.png", "tint": [0.84, 0.76, 0.62], "mapping": "world",
                        "tiling": [0.15, 0.15], "specular": 0},
    "lvl-desert-dune": {"texture": "textures/dune_sand.png", "tint": [0.92, 0.8, 0.68], "mapping": "world",
                        "tiling": [0.1, 0.1], "specular": 0},
    "lvl-desert-rock": {"texture": "textures/dirt.png", "tint": [0.85, 0.6, 0.45], "mapping": "world",
                        "tiling": [0.25, 0.25], "specular": 0},
    "lvl-wall-stone": {"texture": "textures/concrete.png", "tint": [0.66, 0.64, 0.6], "mapping": "world",
                       "tiling": [0.35, 0.35], "specular": 0},
    "lvl-desert-kerb": {"color": [0.72, 0.4, 0.28]},
    "lvl-cactus": {"color": [0.24, 0.46, 0.22], "specular": 0.1},
    "lvl-forest-road": {"texture": "textures/road_asphalt.png", "tint": [0.88, 0.95, 0.86], "mapping": "world",
                        "tiling": [0.2, 0.2], "specular": 0.05},
    "lvl-forest-floor": {"texture": "textures/forest_floor.png", "tint": [1, 1, 1], "mapping": "world",
                         "tiling": [0.25, 0.25], "specular": 0},
    "lvl-forest-moss": {"texture": "textures/grass.png", "tint": [0.55, 0.7, 0.5], "mapping": "world",
                        "tiling": [0.2, 0.2], "specular": 0},
    "lvl-pine-needles": {"color": [0.1, 0.27, 0.15], "specular": 0},
    "lvl-yard-asphalt": {"texture": "textures/road_asphalt.png", "tint": [1.05, 1.05, 1.08], "mapping": "world",
                         "tiling": [0.2, 0.2], "specular": 0.1},
    "lvl-yard-gravel": {"texture": "textures/dirt.png", "tint": [0.75, 0.75, 0.78], "mapping": "world",
                        "tiling": [0.3, 0.3], "specular": 0},
    "lvl-yard-concrete": {"texture": "textures/yard_concrete.png", "tint": [1, 1, 1], "mapping": "world",
                          "tiling": [0.2, 0.2], "specular": 0.05},
    "lvl-yard-wall": {"texture": "textures/concrete.png", "tint": [0.7, 0.7, 0.72], "mapping": "world",
                      "tiling": [0.5, 0.5], "specular": 0.05},
    "lvl-container-blue": {"color": [0.16, 0.3, 0.58], "specular": 0.3},
    "lvl-corrugated": {"texture": "textures/riveted_metal.png", "tint": [0.9, 0.92, 0.95], "mapping": "world",
                       "tiling": [0.5, 0.5], "specular": 0.4},
    "lvl-night-asphalt": {"texture": "textures/night_asphalt.png", "tint": [1, 1, 1], "mapping": "world",
                          "tiling": [0.2, 0.2], "specular": 0.45},
    "lvl-night-pavement": {"texture": "textures/concrete.png", "tint": [0.6, 0.6, 0.68], "mapping": "world",
                           "tiling": [0.5, 0.5], "specular": 0.1},
    "lvl-night-verge": {"texture": "textures/grass.png", "tint": [0.45, 0.5, 0.55], "mapping": "world",
                        "tiling": [0.2, 0.2], "specular": 0},
    # Lit windows: the panes glow by the picture, the concrete between them stays dark.
    "lvl-night-facade": {"texture": "textures/night_windows.png", "tint": [0.6, 0.6, 0.7], "mapping": "world",
                         "tiling": [0.0625, 0.0625], "specular": 0.2, "emission": [0.9, 0.82, 0.66],
                         "emissionFromTexture": True},
    "lvl-beacon": {"color": [1, 0.1, 0.05], "emission": [1, 0.1, 0.05]},
    "lvl-night-skyline": {"texture": "textures/night_windows.png", "tint": [0.5, 0.5, 0.62], "mapping": "world",
                          "tiling": [0.0625, 0.0625], "specular": 0, "emission": [1, 0.92, 0.75],
                          "emissionFromTexture": True},
    # The far land is plain: under the fog a texture would show nothing and cost a fetch a pixel.
    "lvl-suburb-hills": {"color": [0.3, 0.42, 0.2]},
    "lvl-desert-mesa": {"color": [0.66, 0.4, 0.26]},
    "lvl-forest-hills": {"color": [0.1, 0.2, 0.12]},
    "lvl-yard-far": {"color": [0.5, 0.48, 0.47]},
    "lvl-yard-land": {"color": [0.42, 0.38, 0.34]},
    "lvl-night-land": {"color": [0.08, 0.09, 0.1]},
    "lvl-crane": {"color": [0.85, 0.62, 0.12]},
    "lvl-lamp-lit": {"color": [1, 0.9, 0.6], "emission": [1, 0.85, 0.5]},
    "lvl-lamp-glow": {"color": [1, 0.85, 0.5, 0.35], "emission": [0.8, 0.65, 0.35]},
    "lvl-lamp-pool": {"color": [1, 0.78, 0.4, 0.22], "emission": [0.9, 0.68, 0.32]},
    "lvl-neon-pink": {"color": [1, 0.2, 0.7], "emission": [1, 0.2, 0.7]},
    "lvl-neon-cyan": {"color": [0.2, 0.9, 1], "emission": [0.2, 0.9, 1]},
    "lvl-neon-glow-pink": {"color": [1, 0.3, 0.75, 0.22], "emission": [0.8, 0.15, 0.55]},
    "lvl-neon-glow-cyan": {"color": [0.3, 0.9, 1, 0.25], "emission": [0.15, 0.7, 0.8]},
}

TILE = 100        # ground tile length along z (the tile meshes stay small for the physics)
STEP = 10         # spacing of the ground's rows along z; the hills are gentle enough for it
ROAD_HALF = 7
KERB = 0.5
FLAT_HALF = 20    # flat ground either side of the middle
BANK_TOP = 30     # where the bank reaches its crest
OUTER = 40        # the outer wall's line
START_FLAT = 30   # the road is level for this far after the start and before the finish
CLEAR_START = 45  # nothing stands on the road before this
RUN_OUT = 150     # ground beyond the finish, so a car still rolling does not hit the end wall


class Ground:
    """The ground of one level: the road's height along z and the bank's height above it, both
    sampled every STEP and straight between samples, exactly as the tile meshes are built, so
    anything placed on the ground stands on what the physics sees."""

    def __init__(self, lv, theme, rng):
        self.length = lv["length"]
        self.z0, self.z1 = -50, self.length + RUN_OUT
        amp = lv["hills"]
        waves = [(amp, rng.uniform(180, 260), rng.uniform(0, 2 * math.pi)),
                 (amp * 0.45, rng.uniform(70, 110), rng.uniform(0, 2 * math.pi))]
        bank, wobble = theme["bank"], theme["bank_wobble"]
        bank_phase = rng.uniform(0, 2 * math.pi)
        self.rows = list(range(self.z0, self.z1 + 1, STEP))
        self.road, self.bank = {}, {}
        for z in self.rows:
            w = self.fade(z)
            self.road[z] = w * sum(a * math.sin(2 * math.pi * z / wl + p) for a, wl, p in waves)
            self.bank[z] = bank + wobble * math.sin(2 * math.pi * z / 140 + bank_phase)

    def fade(self, z):
        """0 on the level stretches at the start and finish, rising smoothly to 1 between them."""
        L = self.length

        def smooth(t):
            t = min(1.0, max(0.0, t))
            return t * t * (3 - 2 * t)
        return smooth((z - START_FLAT) / 80) * smooth((L - START_FLAT - z) / 80)

    def _lerp(self, table, z):
        z = min(max(z, self.z0), self.z1)
        i = min(int((z - self.z0) // STEP), len(self.rows) - 2)
        za, zb = self.rows[i], self.rows[i + 1]
        t = (z - za) / (zb - za)
        return table[za] * (1 - t) + table[zb] * t

    def profile(self, x, road, bank):
        """Height across the track at one row: flat to FLAT_HALF, up the bank, flat to the wall."""
        ax = abs(x)
        if ax <= FLAT_HALF:
            return road
        if ax <= BANK_TOP:
            return road + bank * (ax - FLAT_HALF) / (BANK_TOP - FLAT_HALF)
        return road + bank

    def height(self, x, z):
        return self.profile(x, self._lerp(self.road, z), self._lerp(self.bank, z))

    def slope(self, z):
        """The road's climb along z, in degrees, at z."""
        return math.degrees(math.atan2(self._lerp(self.road, z + 1) - self._lerp(self.road, z - 1), 2))


# Columns of a tile's cross-section and the sub-mesh each band between two columns belongs to.
COLUMNS = [-OUTER, -BANK_TOP, -FLAT_HALF, -ROAD_HALF - KERB, -ROAD_HALF, ROAD_HALF, ROAD_HALF + KERB,
           FLAT_HALF, BANK_TOP, OUTER]
BANDS = ["top", "bank", "verge", "kerb", "road", "kerb", "verge", "bank", "top"]
SUBMESHES = ["road", "kerb", "verge", "bank", "top", "marking", "wall"]
WALL_RISE = 1.2   # the drawn outer wall stands this far above the bank's crest
WALL_THICK = 1.0
SINK = 0.03  # the drawn ground lies this far under the collision surface, so wheels never dip into it


def tile_rows(ground, i):
    za = ground.z0 + TILE * i
    return [z for z in ground.rows if za <= z <= za + TILE], za + TILE / 2


# The collider needs only the columns where the cross-section bends: fewer triangles for the
# wheels' ray casts and the car's contacts.
SOLID_COLUMNS = [-OUTER, -BANK_TOP, -FLAT_HALF, FLAT_HALF, BANK_TOP, OUTER]


def tile_collider(ground, i):
    rows, zc = tile_rows(ground, i)
    verts, tris = [], []
    n = len(SOLID_COLUMNS)
    for z in rows:
        for x in SOLID_COLUMNS:
            verts.append([x, ground.profile(x, ground.road[z], ground.bank[z]), z - zc])
    for r in range(len(rows) - 1):
        for c in range(n - 1):
            a, b, cc, d = r * n + c, r * n + c + 1, (r + 1) * n + c, (r + 1) * n + c + 1
            tris += [a, cc, b, b, cc, d]
    return {"type": "Collider", "shape": 3, "vertices": r3(verts), "triangles": tris}


def tile_mesh(ground, i):
    """The drawn ground of one tile: one sub-mesh per surface (road, kerbs, verge, banks, tops and
    the dashed centre line), each with its own vertices so the edges between surfaces stay sharp."""
    rows, zc = tile_rows(ground, i)
    parts = {name: ([], []) for name in SUBMESHES}  # name: (vertices, triangles)

    def quad_strip(name, xa, xb, lift):
        vs, ts = parts[name]
        base = len(vs)
        for z in rows:
            for x in (xa, xb):
                vs.append((x, ground.profile(x, ground.road[z], ground.bank[z]) - SINK + lift, z - zc))
        for r in range(len(rows) - 1):
            a, b, c, d = base + 2 * r, base + 2 * r + 1, base + 2 * r + 2, base + 2 * r + 3
            # Drawn front faces wind clockwise seen from above; the collider does not care.
            ts += [a, b, c, b, d, c]

    for c, band in enumerate(BANDS):
        quad_strip(band, COLUMNS[c], COLUMNS[c + 1], 0)
    # The outer walls follow the crest row by row, so their tops run smooth over the hills: the
    # face towards the road, the top and the back, each its own strip so the edges stay sharp.
    vs, ts = parts["wall"]
    for side in (-1, 1):
        inner, outer = side * OUTER, side * (OUTER + WALL_THICK)
        for xa, ya, xb, yb in ((inner, -0.6, inner, WALL_RISE), (inner, WALL_RISE, outer, WALL_RISE),
                               (outer, WALL_RISE, outer, -0.6)):
            base = len(vs)
            for z in rows:
                crest = ground.road[z] + ground.bank[z]
                vs += [(xa, crest + ya, z - zc), (xb, crest + yb, z - zc)]
            for r in range(len(rows) - 1):
                a, b, c, d = base + 2 * r, base + 2 * r + 1, base + 2 * r + 2, base + 2 * r + 3
                ts += [a, b, c, b, d, c] if side > 0 else [a, c, b, b, c, d]
    # Dashes down the middle, one in each row interval, a thin strip just above the road.
    vs, ts = parts["marking"]
    for r in range(len(rows) - 1):
        base = len(vs)
        for z in (rows[r] + 3, rows[r] + 7):
            for x in (-0.12, 0.12):
                vs.append((x, ground.height(0, z) - SINK + 0.015, z - zc))
        ts += [base, base + 1, base + 2, base + 1, base + 3, base + 2]

    return mesh_doc(parts, SUBMESHES)


def mesh_doc(parts, order):
    """A mesh file from named (vertices, triangles) parts, one sub-mesh each in `order`. A
    triangle (a, b, c) faces the side of (c - a) x (b - a); normals are the mean of the faces
    that meet at a vertex, so parts that should look sharp-edged keep their own vertices."""
    positions, normals, indices, subs = [], [], [], []
    for name in order:
        vs, ts = parts[name]
        first = len(positions) // 3
        acc = [[0.0, 0.0, 0.0] for _ in vs]
        for t in range(0, len(ts), 3):
            a, b, c = (vs[k] for k in ts[t:t + 3])
            u = [b[k] - a[k] for k in range(3)]
            v = [c[k] - a[k] for k in range(3)]
            # With that winding the face's cross product points into the ground.
            nrm = [u[2] * v[1] - u[1] * v[2], u[0] * v[2] - u[2] * v[0], u[1] * v[0] - u[0] * v[1]]
            for k in ts[t:t + 3]:
                for j in range(3):
                    acc[k][j] += nrm[j]
        for p, nrm in zip(vs, acc):
            length = math.sqrt(sum(x * x for x in nrm)) or 1
            positions += p
            normals += [x / length for x in nrm]
        subs.append([len(indices), len(ts)])
        indices += [first + k for k in ts]
    return {"_generated": "written by " + COMMAND, "positions": [round(x, 3) + 0 for x in positions],
            "normals": [round(x, 4) + 0 for x in normals], "indices": indices, "subMeshes": subs}


def mesh_name(lv, i):
    return "meshes/levels/Level_%d/ground_%02d" % (lv["number"], i)


def horizon_name(lv):
    return "meshes/levels/Level_%d/horizon" % lv["number"]


# The land beyond the outer walls, out to where the fog has swallowed everything: columns at
# these distances past the wall's back, each rising to HORIZON_RISE of the theme's hill height.
HORIZON_OUT = [0, 15, 40, 80, 130, 200]
HORIZON_RISE = [-0.03, 0.1, 0.35, 0.75, 1.0, 0.8]
HORIZON_STEP = 20  # rows along z, and columns across the ends
HORIZON_BEHIND, HORIZON_AHEAD = 100, 250  # how far it reaches before the start wall and past the end wall


def add_box(part, x0, y0, z0, x1, y1, z1):
    """The four sides and the top of a box, each face with its own vertices."""
    vs, ts = part
    faces = [
        [(x1, y0, z0), (x1, y0, z1), (x1, y1, z0), (x1, y1, z1)],  # +x
        [(x0, y0, z0), (x0, y1, z0), (x0, y0, z1), (x0, y1, z1)],  # -x
        [(x0, y0, z1), (x0, y1, z1), (x1, y0, z1), (x1, y1, z1)],  # +z
        [(x0, y0, z0), (x1, y0, z0), (x0, y1, z0), (x1, y1, z0)],  # -z
        [(x0, y1, z0), (x1, y1, z0), (x0, y1, z1), (x1, y1, z1)],  # top
    ]
    for f in faces:
        base = len(vs)
        vs += f
        ts += [base, base + 1, base + 2, base + 1, base + 3, base + 2]


def horizon_mesh(lv, theme, ground):
    """One mesh for all the land outside the walls: hills (or mesas, or flat waste ground) in a
    horseshoe round the sides and the far end, and for a city or a yard a skyline of blocks,
    chimneys and cranes on it. Nothing reaches it, so it has no collider, and it is one draw
    per material however long the level."""
    h = theme["horizon"]
    rng = random.Random(lv["seed"] * 7919)
    phases = [rng.uniform(0, 2 * math.pi) for _ in range(4)]
    edge = OUTER + WALL_THICK
    za, zb = ground.z0 - HORIZON_BEHIND, ground.z1 + HORIZON_AHEAD

    def crest(z):
        return ground._lerp(ground.road, z) + ground._lerp(ground.bank, z)

    def rise_at(d):
        for k in range(len(HORIZON_OUT) - 1):
            if d <= HORIZON_OUT[k + 1]:
                t = (d - HORIZON_OUT[k]) / (HORIZON_OUT[k + 1] - HORIZON_OUT[k])
                return HORIZON_RISE[k] * (1 - t) + HORIZON_RISE[k + 1] * t
        return HORIZON_RISE[-1]

    def height(x, z):
        d = max(abs(x) - edge, z - ground.z1, 0)
        n = 0.5 + 0.3 * math.sin(z / 53 + x / 37 + phases[0]) + 0.2 * math.sin(z / 19 - x / 29 + phases[1])
        n = min(1.0, max(0.0, n))
        if h["kind"] == "mesas":
            # Flat tops and steep sides: the hills cut off at a level.
            n = min(1.0, max(0.15, 2.2 * n - 0.7))
        rise = rise_at(d)
        return crest(min(max(z, ground.z0), ground.z1)) + (rise * h["height"] * n if rise > 0 else rise * 20)

    parts = {"land": ([], []), "blocks": ([], []), "detail": ([], [])}

    def grid(xs, zs):
        vs, ts = parts["land"]
        base = len(vs)
        for z in zs:
            for x in xs:
                vs.append((x, height(x, z), z))
        n = len(xs)
        for r in range(len(zs) - 1):
            for c in range(n - 1):
                a, b, cc, dd = base + r * n + c, base + r * n + c + 1, base + (r + 1) * n + c, base + (r + 1) * n + c + 1
                ts += [a, b, cc, b, dd, cc]

    zs = list(range(za, zb + 1, HORIZON_STEP))
    grid([-(edge + d) for d in reversed(HORIZON_OUT)], zs)
    grid([edge + d for d in HORIZON_OUT], zs)
    # Across the far end, between the two sides.
    end_zs = [ground.z1 + d for d in HORIZON_OUT]
    across = [-edge] + list(range(-int(edge) + HORIZON_STEP, int(edge), HORIZON_STEP)) + [edge]
    grid(across, end_zs)

    skyline = h.get("skyline")
    if skyline:
        def standing(x, z, sx, sz):
            # The foot sits below the lowest ground under the box, so no block floats.
            return min(height(x + dx, z + dz) for dx in (-sx / 2, sx / 2) for dz in (-sz / 2, sz / 2)) - 1

        def spots():
            for side in (-1, 1):
                z = za + rng.uniform(0, 20)
                while z < zb:
                    yield side, z
                    z += rng.uniform(*skyline["gap"])
            for x in range(-int(edge) - 20, int(edge) + 21, 26):
                yield 0, (x, ground.z1 + rng.uniform(50, 110))

        for side, z in spots():
            if side == 0:
                x, z = z
            else:
                x = side * (edge + rng.uniform(*skyline["out"]))
            sx, sz = rng.uniform(*skyline["width"]), rng.uniform(*skyline["width"])
            top = rng.uniform(*skyline["tall"])
            y0 = standing(x, z, sx, sz)
            add_box(parts["blocks"], x - sx / 2, y0, z - sz / 2, x + sx / 2, y0 + top + 1, z + sz / 2)
            roll = rng.random()
            if skyline["style"] == "city" and roll < 0.35:
                # A roof light on the taller blocks, red against the night.
                add_box(parts["detail"], x - 0.6, y0 + top + 1, z - 0.6, x + 0.6, y0 + top + 2.2, z + 0.6)
            elif skyline["style"] == "yard" and roll < 0.22:
                # A chimney beside the shed.
                cx = x + side * (sx / 2 + 2) if side else x
                add_box(parts["blocks"], cx - 1.2, y0, z - 1.2, cx + 1.2, y0 + top * 2.6, z + 1.2)
            elif skyline["style"] == "yard" and roll < 0.4 and side:
                # A gantry crane: two legs, a beam across on top and its jib reaching over the yard.
                legs_h = top + rng.uniform(10, 16)
                span = rng.uniform(14, 22)
                for dz in (-span / 2, span / 2):
                    add_box(parts["detail"], x - 0.8, y0, z + dz - 0.8, x + 0.8, y0 + legs_h, z + dz + 0.8)
                add_box(parts["detail"], x - 1.0, y0 + legs_h, z - span / 2 - 4, x + 1.0, y0 + legs_h + 2, z + span / 2 + 4)
                jib = -side * rng.uniform(12, 20)
                add_box(parts["detail"], min(x, x + jib) - 0.5, y0 + legs_h + 0.4, z - 0.6, max(x, x + jib) + 0.5,
                        y0 + legs_h + 1.4, z + 0.6)
    order = ["land"] + [k for k in ("blocks", "detail") if parts[k][0]]
    return mesh_doc(parts, order), order


def horizon(lv, theme, ground):
    h = theme["horizon"]
    _, order = horizon_mesh(lv, theme, ground)
    return obj("Horizon", components=[{"type": "MeshRenderer", "mesh": horizon_name(lv),
                                       "materials": [mat(h[k]) for k in order], "isStatic": True}])


def tile_count(ground):
    return (ground.z1 - ground.z0) // TILE


def ground_tile(lv, theme, ground, i):
    rows, zc = tile_rows(ground, i)
    g = theme["ground"]
    kids = [obj("Surface", components=[{"type": "MeshRenderer", "mesh": mesh_name(lv, i),
                                        "materials": [mat(g[s]) for s in SUBMESHES]}])]
    # The outer walls: the last thing between the car and the edge of the world. Their collider
    # reaches from below the road to well above the bank, whatever the hills do.
    # What shows of them is drawn with the tile's surface, following the crest.
    top = max(ground.road[z] + ground.bank[z] for z in rows)
    low = min(ground.road[z] for z in rows)
    mid = (top + 3 + low - 2) / 2
    for side, x in (("L", -OUTER - 0.5), ("R", OUTER + 0.5)):
        kids.append(obj("Wall" + side, (x, mid, 0), layer=GROUND,
                        components=[box_collider((0, 0, 0), (1, top + 5 - low, TILE + 0.2))]))
    return obj("Ground%02d" % i, (0, 0, zc), layer=GROUND, components=[tile_collider(ground, i)], children=kids)


def end_wall(name, z, wall):
    return obj(name, (0, 4, z), layer=GROUND,
               components=[box_collider((0, 0, 0), (2 * OUTER + 2, 16, 2))],
               children=[cube("Stones", (0, 0, 0), (2 * OUTER + 2, 16, 2), wall)])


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


def inst(template, name, pos, rot=None, scale=None):
    o = {"template": "track/" + template, "name": name, "position": r3(list(pos))}
    if rot is not None:
        o["rotation"] = r3(list(rot))
    if scale is not None:
        o["scale"] = r3(list(scale))
    return o


BOX_TEMPLATES = {"wooden": "wooden_box", "army": "army_box", "metal": "metal_box"}


def count(lv, kind):
    return int(round(lv["density"][kind] * lv["length"] / 100))


def place_track(lv, ground, rng):
    """The zombies and the track objects. The track is cut into stretches, each holding one
    feature: a crowd of zombies, a row of boxes with a barrel among them and zombies beside it
    (so one blast is worth aiming for), a row of fences, or a ramp. Cardboard boxes stand along
    the kerbs anywhere. Returns the zombies and the track-object groups, by group name."""
    L = lv["length"]
    groups = {"Boxes": [], "Barrels": [], "BrakeBoxes": [], "Fences": [], "Ramps": []}
    zombies = []
    kinds = ["wooden"] * count(lv, "wooden") + ["army"] * count(lv, "army") + ["metal"] * count(lv, "metal")
    rng.shuffle(kinds)
    n_rows = max(1, math.ceil(len(kinds) / 3.5))
    n_barrels = count(lv, "barrels")
    n_fences, n_ramps = count(lv, "fences"), count(lv, "ramps")
    n_zombies = count(lv, "zombies")
    n_crowds = max(1, round(n_zombies / 7))
    features = ["boxes"] * n_rows + ["fence"] * n_fences + ["ramp"] * n_ramps
    rng.shuffle(features)
    # Crowds spread evenly between the rest, the first one opening the level, so there is
    # always something to hit ahead.
    total = len(features) + n_crowds
    for c in range(n_crowds):
        features.insert(round(c * total / n_crowds), "crowd")
    span = (L - 25 - CLEAR_START) / len(features)
    box_rows = [k for k in range(len(features)) if features[k] == "boxes"]
    with_barrel = set(rng.sample(box_rows, min(n_barrels, len(box_rows))))
    spare_barrels = n_barrels - len(with_barrel)
    zombie_spots = []  # (x, z): filled with zombies and homers once every feature is placed

    def ground_pos(x, z):
        return (round(x, 2), round(ground.height(x, z), 3), round(z, 2))

    def facing(spread):
        # Fronts to the oncoming car, a little askew.
        return (0, 180 + rng.uniform(-spread, spread), 0)

    box_kinds = iter(kinds)
    for k, feature in enumerate(features):
        z0 = CLEAR_START + k * span
        zc = z0 + span / 2 + rng.uniform(-span / 6, span / 6)
        if feature == "boxes":
            row = [kind for _, kind in zip(range(3 + (k % 2)), box_kinds)]
            width = 2.3
            for j, kind in enumerate(row):
                x = (j - (len(row) - 1) / 2) * width + rng.uniform(-0.3, 0.3)
                groups["Boxes"].append(inst(BOX_TEMPLATES[kind], "%sBox%03d" % (kind.capitalize(), len(groups["Boxes"]) + 1),
                                            ground_pos(x, zc + rng.uniform(-0.8, 0.8)), facing(20)))
            if k in with_barrel:
                # At one end of the row, off the middle of the road: a driver who steers for it
                # takes the row and the zombies beside it in one blast.
                side = rng.choice((-1, 1))
                bx = side * ((len(row) - 1) / 2 * width + 1.3)
                groups["Barrels"].append(inst("barrel", "Barrel%02d" % (len(groups["Barrels"]) + 1),
                                              ground_pos(bx, zc + 1), (0, rng.uniform(0, 360), 0)))
                zombie_spots += [(bx - side * 2.5, zc + 3.5), (side * 6.3, zc + 4.5)]
        elif feature == "fence":
            for j, x in enumerate((-6, -3, 0, 3, 6)):
                groups["Fences"].append(inst("fence", "Fence%03d" % (len(groups["Fences"]) + 1), ground_pos(x, zc),
                                             (0, rng.uniform(-4, 4), 0)))
        elif feature == "ramp":
            x = rng.choice((-1, 1)) * 4.5 if not lv["ramps_on_line"] else rng.uniform(-1.5, 1.5)
            pitch = RAMP_PITCH + ground.slope(zc)
            # The deck's top edge at the low end meets the road (a little under it, so no wheel
            # catches on it); the rest rises above the road along +z.
            half, up = RAMP_LENGTH / 2, math.radians(pitch)
            z_low = zc - RAMP_THICK / 2 * math.sin(up) - half * math.cos(up)
            y = ground.height(x, z_low) - RAMP_THICK / 2 * math.cos(up) + half * math.sin(up) - 0.04
            groups["Ramps"].append(inst("ramp", "Ramp%02d" % (len(groups["Ramps"]) + 1),
                                        (round(x, 2), round(y, 3), round(zc, 2)), (-round(pitch, 2), 0, 0)))
        else:
            # The zombies beside the barrels count towards the level's number too.
            size = max(1, (n_zombies - 2 * len(with_barrel)) // n_crowds)
            for j in range(size):
                zombie_spots.append((rng.uniform(-6, 6), zc - span / 3 + j * (span / 1.5) / size + rng.uniform(-1, 1)))
    for j in range(spare_barrels):
        # Left-over barrels go into crowds, where a blast takes several zombies at once.
        x, z = zombie_spots[rng.randrange(len(zombie_spots))] if zombie_spots else (0, L / 2)
        groups["Barrels"].append(inst("barrel", "Barrel%02d" % (len(groups["Barrels"]) + 1),
                                      ground_pos(max(-6, min(6, x + 1.5)), z + 1), (0, rng.uniform(0, 360), 0)))
    for j in range(count(lv, "brake_boxes")):
        z = CLEAR_START + (j + 0.5) * (L - 25 - CLEAR_START) / count(lv, "brake_boxes") + rng.uniform(-4, 4)
        x = rng.choice((-1, 1)) * rng.uniform(5.5, 6.5)
        groups["BrakeBoxes"].append(inst("brake_box", "BrakeBox%02d" % (j + 1), ground_pos(x, z), facing(20)))

    # Homers are spread over the whole level; everyone else is a zombie.
    zombie_spots.sort(key=lambda p: p[1])
    n_homers = min(count(lv, "homers"), len(zombie_spots))
    homers = set(rng.sample(range(len(zombie_spots)), n_homers))
    nz = nh = 0
    for j, (x, z) in enumerate(zombie_spots):
        # Half of them shamble onto the middle of the road, where a car holding its line meets them.
        if j % 2 == 1:
            x *= 0.35
        if j in homers:
            nh += 1
            zombies.append(inst("homer", "Homer%02d" % nh, ground_pos(x, z), facing(30)))
        else:
            nz += 1
            zombies.append(inst("zombie", "Zombie%03d" % nz, ground_pos(x, z), facing(30)))
    return zombies, groups


def place_scenery(lv, theme, ground, rng):
    """Roadside scenery, on the verge and on the bank's crest, in the theme's mix."""
    items = []
    L = ground.z1
    per_side = lv["density"]["scenery"] * theme.get("scenery_scale", 1)
    choices = theme["scenery"]
    total = sum(w for _, w, _ in choices)

    def pick():
        r = rng.uniform(0, total)
        for name, w, where in choices:
            r -= w
            if r <= 0:
                return name, where
        return choices[-1][0], choices[-1][2]

    n = 0
    step = 100 / per_side
    for side in (-1, 1):
        z = ground.z0 + 8 + rng.uniform(0, step)
        while z < L - 8:
            name, where = pick()
            if where == "top":
                big = name in ("house", "warehouse", "office_tower", "tank")
                x = side * ((BANK_TOP + OUTER) / 2 + (0 if big else rng.uniform(-3, 3)))
            elif where == "bank":
                x = side * rng.uniform(FLAT_HALF + 1, BANK_TOP - 1)
                # On a row of the ground's mesh: between rows the slope is split into triangles,
                # and only along a row is the straight-line height the one the physics sees.
                z = max(ground.z0, min(ground.z1, round(z / STEP) * STEP))
            else:
                x = side * rng.uniform(ROAD_HALF + 4, FLAT_HALF - 3)
            n += 1
            big = name in ("house", "warehouse", "office_tower", "tank", "container_red", "container_blue",
                           "container_green", "container_stack", "container_stack_blue")
            # Buildings face the road; everything else stands at any angle.
            yaw = (90 if side < 0 else -90) + rng.uniform(-4, 4) if big else rng.uniform(0, 360)
            if name == "neon_sign":
                yaw = 90 if side < 0 else -90
            s = 1 if big else rng.uniform(0.8, 1.25)
            items.append(inst(name, "%s%03d" % (name.title().replace("_", ""), n),
                              (round(x, 2), round(ground.height(x, z), 3), round(z, 2)), (0, round(yaw, 1), 0),
                              None if s == 1 else (s, s, s)))
            z += step * rng.uniform(0.7, 1.3) * (1.8 if big else 1)
    if theme["lamps"]:
        for z in range(20, L - 10, theme["lamp_every"]):
            for side in (-1, 1):
                n += 1
                x = side * (ROAD_HALF + 2)
                items.append(inst(theme["lamps"], "Lamp%03d" % n, (x, round(ground.height(x, z), 3), z),
                                  (0, 180 if side > 0 else 0, 0)))
    return items


def level(lv):
    theme = THEMES[lv["theme"]]
    rng = random.Random(lv["seed"])
    ground = Ground(lv, theme, rng)
    zombies, groups = place_track(lv, ground, rng)
    scenery = place_scenery(lv, theme, ground, rng)
    p = lv["prices"]
    L = lv["length"]
    group_ids = {name: "objects" + name for name in groups}
    race = {"type": "RaceControl",
            "LevelMultiplier": lv["multiplier"], "LevelName": lv["name"],
            "StartPosition": "@start", "FinishPosition": "@finish",
            "HomerMinNormal": [0.35, 0.7], "HomerMaxNormal": [0.65, 0.8],
            "HomerMinBlink": [0.3, 0.68], "HomerMaxBlink": [0.7, 0.83],
            "PriceZombies": p["zombies"], "PriceHomers": p["homers"], "PriceWoodenBoxes": p["wooden"],
            "PriceArmyBoxes": p["army"], "PriceMetalBoxes": p["metal"],
            "LevelToUnlock": lv["unlock_level"], "CarToUnlock": lv["unlock_car"],
            "trackObjects": ["@" + group_ids[name] for name in groups], "terrains": ["@terrain", "@scenery"]}
    g = theme["ground"]
    objs = [
        {"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": theme["ambient"],
                                             "groundAmbientColor": theme["ground_ambient"], "fog": True,
                                             "fogColor": theme["fog"], "fogStart": theme["fog_start"],
                                             "fogEnd": theme["fog_end"], "skyZenithColor": theme["zenith"],
                                             "skyHorizonColor": theme["fog"], "sunDiscSize": theme["disc"]}]},
        {"name": "Sun", "rotation": theme["sun_rot"], "components": [{"type": "Light", "color": theme["sun"],
                                                                      "intensity": theme["sun_intensity"]}]},
        {"id": "camera", "name": "RaceCamera", "position": [0, 4, -8], "rotation": [15, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": theme["fog_end"] + 20,
                         "clearFlags": 2, "clearColor": theme["fog"]}]},
        {"name": "RaceCameraRig", "components": [{"type": "RaceCameraControl", "MainCamera": "@camera",
                                                  "RaceController": "@race"}]},
        {"id": "race", "name": "RaceController", "components": [race]},
        # The race track, kept playing into the garage after the race (a music holder keeps it).
        {"name": "Music", "components": [{"type": "SoundSource", "clip": "sounds/race_track", "volume": 0.4,
                                          "loop": True, "playOnCreate": True, "group": 1},
                                         {"type": "MusicController"}]},
        {"id": "start", "name": "StartPosition", "position": [0, 0.05, 0]},
        {"id": "finish", "name": "FinishPosition", "position": [0, 0, L]},
        fixed(banner("StartLine", 2, "track-sign-green")),
        fixed(banner("FinishLine", L, "red")),
        fixed(end_wall("WallStart", ground.z0 + 1, g["wall"])), fixed(end_wall("WallEnd", ground.z1 - 1, g["wall"])),
        horizon(lv, theme, ground),
        fixed(obj("Terrain", id="terrain",
                  children=[ground_tile(lv, theme, ground, i) for i in range(tile_count(ground))])),
        obj("Zombies", children=zombies),
    ] + [obj(name, id=group_ids[name], children=kids) for name, kids in groups.items()] + [
        obj("Scenery", id="scenery", children=scenery),
        # The race screen every level shares; it hands its parts to this level's race controller.
        {"template": "ui/RaceScreen", "name": "RaceScreen", "set": {"RaceScreen.raceController": "@race"}},
    ]
    return {"_generated": "written by " + COMMAND, "objects": r3(objs)}, ground


# --------------------------------------------------------------------------------------------

def outputs():
    out = {}
    for name, make in TEMPLATES.items():
        out[os.path.join(ASSETS, "templates", "track", name + ".json")] = make()
    for name, m in THEME_MATERIALS.items():
        out[os.path.join(ASSETS, "materials", name + ".json")] = m
    for lv in LEVELS:
        doc, ground = level(lv)
        out[os.path.join(ASSETS, "scenes", "Level_%d.json" % lv["number"])] = doc
        for i in range(tile_count(ground)):
            out[os.path.join(ASSETS, mesh_name(lv, i) + ".json")] = tile_mesh(ground, i)
        out[os.path.join(ASSETS, horizon_name(lv) + ".json")] = horizon_mesh(lv, THEMES[lv["theme"]], ground)[0]
    return out


def text_of(path, doc):
    # Templates and materials are read by people tuning them; levels and meshes are big, so a
    # level has one object per line and a mesh is one line.
    name = os.path.basename(path)
    if os.sep + "meshes" + os.sep in path:
        return json.dumps(doc, separators=(",", ":")) + "\n"
    if name.startswith("Level_"):
        return json.dumps(doc, separators=(",", ":")).replace(',{"name"', ',\n{"name"').replace(
            ',{"template"', ',\n{"template"') + "\n"
    if os.sep + "materials" + os.sep in path:
        return json.dumps(doc) + "\n"
    return json.dumps(doc, indent=1) + "\n"


def generated_dirs():
    """Folders that hold nothing but this script's output: a file there that it no longer writes
    is stale too."""
    return [os.path.join(ASSETS, "meshes", "levels")]


def main(argv):
    check = "--check" in argv
    unknown = [a for a in argv if a != "--check"]
    if unknown:
        print("usage: %s [--check]" % COMMAND, file=sys.stderr)
        return 2
    stale = []
    files = outputs()
    for path, doc in files.items():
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
    for top in generated_dirs():
        for folder, _, names in os.walk(top):
            for name in names:
                path = os.path.join(folder, name)
                if path in files:
                    continue
                if check:
                    stale.append(os.path.relpath(path, ROOT) + " (no longer written)")
                else:
                    os.remove(path)
    if stale:
        print("%s: out of date, run %s: %s" % (COMMAND, COMMAND, ", ".join(sorted(stale))), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
