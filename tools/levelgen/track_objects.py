"""The track objects: the templates of what stands on the road to be knocked down (zombies and
homers, the three kinds of box and their broken pieces, the cardboard brake boxes, barrels and
their explosion, fences, ramps), and where a level places them.

Zombies are figures of separate body parts (legs, torso, arms, head), each its own body with a
collider: standing, the parts are kinematic triggers moved by the animator; knocked down, every
part falls under physics on its own, so the figure comes apart and tumbles. The root's box
collider is the trigger the car runs into and, once the zombie is down, a resting box on layer
10 that touches only the ground."""
import math

from scenekit.scene import CAPSULE, SPHERE, blob, body, box_collider, collider, cube, document, fixed, obj, shape, \
    sound

from levelgen import hazards
from levelgen.plan import CLEAR_START, GROUND, count, placed


def burst(name, pos, rot, count_rate, duration, **fx):
    """A one-shot particle spray that starts when its object appears."""
    return obj(name, pos, rot, components=[dict({
        "type": "ParticleEffect", "rate": count_rate, "looping": False, "duration": duration,
        "playOnCreate": True}, **fx)])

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
    return collider(CAPSULE, center=list(center), radius=width / 2, height=length, direction=1, isTrigger=True)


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
    head = rider("Head", (0, neck - torsoBottom, 0), None, collider(SPHERE, center=list(hc), radius=headS * 0.55,
                                                                     isTrigger=True), headVis)
    torso = part("Torso", (0, torsoBottom, 0), None, box_collider(torsoC, (torsoW, torsoH, torsoD), trigger=True),
                 33 * g, torsoVis)
    torso["children"] += arms + [head]

    # A slow, lurching shamble in place: legs stepping out of time with each other, arms
    # bobbing, the torso rocking and the head lolling.
    f = 0.7 if kind == "zombie" else 0.55
    channels = [
        {"child": "LegL/Swing", "motion": "Swing", "axis": [1, 0, 0], "amplitude": 22, "frequency": f, "phase": 0},
        {"child": "LegR/Swing", "motion": "Swing", "axis": [1, 0, 0], "amplitude": 22, "frequency": f, "phase": 0.5},
        {"child": "Torso/ArmL/Swing", "motion": "Swing", "axis": [1, 0, 0], "amplitude": 10, "frequency": f, "phase": 0.25},
        {"child": "Torso/ArmR/Swing", "motion": "Swing", "axis": [1, 0, 0], "amplitude": 10, "frequency": f, "phase": 0.75},
        {"child": "Torso/Swing", "motion": "Swing", "axis": [0, 0, 1], "amplitude": 3, "frequency": f / 2, "phase": 0},
        {"child": "Torso/Head/Swing", "motion": "Swing", "axis": [0, 0, 1], "amplitude": 10, "frequency": f / 2, "phase": 0.1},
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
    # kind (the BoxType it counts as): (size, wood/metal material, trim material, damage, break sound)
    "wooden": ((1.2, 1.2, 1.2), "wood", "track-wood-dark", 1, "crate_crack"),
    "army": ((1.5, 1.0, 1.0), "army-green", "track-army-dark", 3, "crate_crack"),
    "metal": ((1.1, 1.1, 1.1), "metal", "grey", 6, "metal_crash"),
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
    size, material, trim, damage, _ = BOXES[kind]
    root = obj(kind.capitalize() + "Box", tag="Box", components=[
        box_collider((0, size[1] / 2, 0), size, trigger=True),
        {"type": "BoxControl", "boxType": kind, "brokenOne": "track/%s_box_broken" % kind,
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
        # On the debris layer: the boards fall on the road but never meet the car again, so none
        # rides on the bonnet.
        out.append(obj(name, p, rot, layer="debris",
                       components=[body(mass, drag=0.4, angularDrag=1.5), box_collider((0, 0, 0), s)],
                       children=[cube("Board", (0, 0, 0), s, mat_)]))
    return out


# The broken copies shrink out of sight over their last moments instead of vanishing at once:
# a box's copy goes 2 s after the hit, a brake box's 5 s after.
def fade(lifetime):
    return {"type": "FadeAway", "after": round(lifetime - 0.6, 2), "over": 0.6}


def broken_box(kind):
    size, material, trim, _, clip = BOXES[kind]
    fx = burst("Splinters", (0, size[1] / 2, 0), (-90, 0, 0), 400, 0.08, lifetime=0.9, speed=5,
               size=0.16, endSize=0.5, coneAngle=70, gravity=9,
               startColor=[0.55, 0.4, 0.22, 1] if kind == "wooden" else
               ([0.3, 0.38, 0.2, 1] if kind == "army" else [0.8, 0.8, 0.85, 1]),
               endColor=[0.4, 0.35, 0.3, 0])
    puff = burst("Dust", (0, size[1] / 2, 0), (-90, 0, 0), 150, 0.1, lifetime=1.2, speed=1.5, size=0.6,
                 endSize=3, coneAngle=80, gravity=-0.3, startColor=[0.6, 0.55, 0.45, 0.6],
                 endColor=[0.7, 0.65, 0.55, 0])
    root = obj(kind.capitalize() + "BoxBroken", components=[sound(clip), fade(2.0)],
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
    root = obj("BrakeBoxBroken", components=[sound("crate_crack", 0.15), fade(5.0)],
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
    # The deck stays put: drawn merged with the road, like the scenery.
    "ramp": lambda: fixed(ramp()),
}


BOX_TEMPLATES = {"wooden": "wooden_box", "army": "army_box", "metal": "metal_box"}


def place_track(lv, ground, rng):
    """The zombies and the track objects. The track is cut into stretches, each holding one
    feature: a crowd of zombies, a row of boxes with a barrel among them and zombies beside it
    (so one blast is worth aiming for), a row of fences, a ramp, or a barricade closing a lane
    with zombies in the open one. Cardboard boxes stand along the kerbs anywhere; the fork's dirt
    track has its own boxes. Everything stands across from the road's middle, so it follows the
    bends. Returns the zombies and the groups, by group name ("Hazards" holds what is static)."""
    L = lv["length"]
    groups = {"Boxes": [], "Barrels": [], "BrakeBoxes": [], "Fences": [], "Ramps": [], "Hazards": []}
    zombies = []
    kinds = ["wooden"] * count(lv, "wooden") + ["army"] * count(lv, "army") + ["metal"] * count(lv, "metal")
    rng.shuffle(kinds)
    n_rows = max(1, math.ceil(len(kinds) / 3.5))
    n_barrels = count(lv, "barrels")
    n_fences, n_ramps = count(lv, "fences"), count(lv, "ramps")
    n_zombies = count(lv, "zombies")
    n_crowds = max(1, round(n_zombies / 7))
    features = ["boxes"] * n_rows + ["fence"] * n_fences + ["ramp"] * n_ramps + ["barricade"] * count(lv, "barricades")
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

    def ground_pos(u, z, keep_on_road=False):
        # `u` across from the road's middle; what must stay on the road keeps inside a narrowing.
        if keep_on_road:
            room = ground.half(z) - 0.8
            u = max(-room, min(room, u))
        x = ground.at(u, z)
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
            # Closer together where the road narrows, so the row stays on it.
            width = 2.3 if ground.half(zc) > 6 else 1.5
            for j, kind in enumerate(row):
                x = (j - (len(row) - 1) / 2) * width + rng.uniform(-0.3, 0.3)
                groups["Boxes"].append(placed(BOX_TEMPLATES[kind], "%sBox%03d" % (kind.capitalize(), len(groups["Boxes"]) + 1),
                                            ground_pos(x, zc + rng.uniform(-0.8, 0.8)), facing(20)))
            if k in with_barrel:
                # At one end of the row, off the middle of the road: a driver who steers for it
                # takes the row and the zombies beside it in one blast.
                side = rng.choice((-1, 1))
                bx = side * min((len(row) - 1) / 2 * width + 1.3, ground.half(zc) - 0.8)
                groups["Barrels"].append(placed("barrel", "Barrel%02d" % (len(groups["Barrels"]) + 1),
                                              ground_pos(bx, zc + 1), (0, rng.uniform(0, 360), 0)))
                zombie_spots += [(bx - side * 2.5, zc + 3.5), (side * 6.3, zc + 4.5)]
        elif feature == "fence":
            squeeze = min(1.0, (ground.half(zc) - 1.5) / 6)
            for j, x in enumerate((-6, -3, 0, 3, 6)):
                groups["Fences"].append(placed("fence", "Fence%03d" % (len(groups["Fences"]) + 1),
                                             ground_pos(x * squeeze, zc),
                                             (0, rng.uniform(-4, 4), 0)))
        elif feature == "ramp":
            u = rng.choice((-1, 1)) * 4.5 if not lv["ramps_on_line"] else rng.uniform(-1.5, 1.5)
            u = max(-ground.half(zc) + 2.2, min(ground.half(zc) - 2.2, u))
            pitch = RAMP_PITCH + ground.slope(zc)
            yaw = round(ground.yaw(zc), 2)
            # The deck's top edge at the low end meets the road (a little under it, so no wheel
            # catches on it); the rest rises above the road along the road's heading.
            half, up = RAMP_LENGTH / 2, math.radians(pitch)
            z_low = zc - (RAMP_THICK / 2 * math.sin(up) + half * math.cos(up)) * math.cos(math.radians(yaw))
            x = ground.at(u, zc)
            y = ground.height(ground.at(u, z_low), z_low) - RAMP_THICK / 2 * math.cos(up) + half * math.sin(up) - 0.04
            groups["Ramps"].append(placed("ramp", "Ramp%02d" % (len(groups["Ramps"]) + 1),
                                        (round(x, 2), round(y, 3), round(zc, 2)), (-round(pitch, 2), yaw, 0)))
        elif feature == "barricade":
            side = hazards.barricade_at(ground, zc, rng, groups["Hazards"])
            if side:
                # Zombies in the open lane just past it: the line round it pays.
                zombie_spots += [(-side * hazards.LANE + rng.uniform(-1, 1), zc + 6 + 4 * j) for j in range(2)]
        else:
            # The zombies beside the barrels count towards the level's number too.
            size = max(1, (n_zombies - 2 * len(with_barrel)) // n_crowds)
            # Every other crowd keeps to one lane, so the driver picks a line through it.
            lane = (0, -1, 0, 1)[k % 4]
            for j in range(size):
                u = rng.uniform(-6, 6) if not lane else lane * rng.uniform(0.5, 6)
                zombie_spots.append((u, zc - span / 3 + j * (span / 1.5) / size + rng.uniform(-1, 1)))
    for j in range(spare_barrels):
        # Left-over barrels go into crowds, where a blast takes several zombies at once.
        x, z = zombie_spots[rng.randrange(len(zombie_spots))] if zombie_spots else (0, L / 2)
        groups["Barrels"].append(placed("barrel", "Barrel%02d" % (len(groups["Barrels"]) + 1),
                                      ground_pos(max(-6, min(6, x + 1.5)), z + 1, True), (0, rng.uniform(0, 360), 0)))
    for j in range(count(lv, "brake_boxes")):
        z = CLEAR_START + (j + 0.5) * (L - 25 - CLEAR_START) / count(lv, "brake_boxes") + rng.uniform(-4, 4)
        x = rng.choice((-1, 1)) * rng.uniform(5.5, 6.5)
        groups["BrakeBoxes"].append(placed("brake_box", "BrakeBox%02d" % (j + 1), ground_pos(x, z, True), facing(20)))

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
            zombies.append(placed("homer", "Homer%02d" % nh, ground_pos(x, z, True), facing(30)))
        else:
            nz += 1
            zombies.append(placed("zombie", "Zombie%03d" % nz, ground_pos(x, z, True), facing(30)))
    hazards.rows_of_rails(ground, rng, groups["Hazards"])
    hazards.fork_track(lv, ground, rng, groups, zombies, groups["Hazards"])
    return zombies, groups

