"""One car template, built in named steps from the car's catalogue entry: the physics wheels,
the wheel models, the body, the rear lights, dust, NO2 nozzles, overheating fire, the upgrade
parts, the camera anchors and the root's components. Each step reads the car's measures from
one Geometry, so a step can be changed without following numbers through the others.

The car's origin is on the ground, between the axles; +z is forward."""
import math

from cars.catalogue import G, STEP, WHEEL_SETS
from cars.shell import body_bevel, shell_paint


def mat(name):
    return "materials/" + name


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



class Geometry:
    """The measures every step of one car reads: from its catalogue entry and the suspension
    tuned to its mass."""

    def __init__(self, key, c):
        self.key, self.c = key, c
        self.L, self.W = c["length"], c["width"]
        self.r, self.ww = c["wheelRadius"], c["wheelWidth"]
        self.wb, self.tr = c["wheelbase"], c["track"]
        self.clr, self.bh = c["clearance"], c["bodyHeight"]
        self.mass = c["mass"]
        self.susp = 0.2          # level-0 suspension distance (the upgrade lists set it too)
        self.target = 0.75       # spring relaxed at 75 % of the travel
        self.sag = 0.07          # compression under the car's weight on flat ground
        self.downAccel = 0.3 * G  # steady extra pull towards the ground
        self.load = self.mass * (G + self.downAccel) / 4
        self.spring = round(self.load / self.sag, -2)
        self.damper = round(2 * 0.45 * math.sqrt(self.spring * self.mass / 4), -1)
        self.mountY = self.r + self.target * self.susp - self.sag
        self.frontZ, self.rearZ = self.wb / 2, -self.wb / 2
        # Wheels flush with the body sides, so they show from every side.
        self.halfTrack = max(self.tr, self.W - self.ww * 0.6) / 2
        self.bodyBottom = self.clr
        self.bodyTop = self.clr + self.bh
        self.cabW, self.cabH, self.cabL, self.cabZ = c["cabin"]
        self.corners = {"FL": (-self.halfTrack, self.frontZ), "FR": (self.halfTrack, self.frontZ),
                        "RL": (-self.halfTrack, self.rearZ), "RR": (self.halfTrack, self.rearZ)}
        self.bev = body_bevel(self.bh)
        self.cabY = self.bodyTop + self.cabH / 2
        self.rake = 0.22 if key not in ("Truck", "Minivan") else 0.08
        self.taper = 0.82 if key != "Truck" else 0.95
        self.roofL = self.cabL * (1 - self.rake)
        self.roofTop = self.bodyTop + self.cabH
        self.nozzleXs = [0.0] if c["nozzles"] == 1 else [-self.W * 0.22, self.W * 0.22]
        # The engine: under the hood, or under the truck's cab.
        truck = key == "Truck"
        self.engineZ = self.L / 2 - max(c["hood"], 0.6) / 2 - 0.1 if not truck else self.cabZ
        self.engineY = self.bodyTop + (0.05 if not truck else self.cabH + 0.1)
        self.hoodZ = self.L / 2 - max(c["hood"], 0.6) / 2 - 0.1 if not truck else self.cabZ
        self.hoodTop = self.bodyTop if not truck else self.bodyTop + self.cabH
        self.camDist = self.L / 2 + 4.5 + self.r * 2
        self.camHeight = self.bodyTop + self.cabH + 1.6


def ref(path):
    return "@car/" + path


def physics_wheels(g):
    """The physics wheels: suspension, spring and tyre grip from the car's mass."""
    wheels = []
    for k, (x, z) in g.corners.items():
        wheels.append({"name": "Wheel" + k, "position": [x, round(g.mountY, 3), z], "components": [{
            "type": "PhysicsWheel", "radius": g.r, "suspensionDistance": g.susp,
            "spring": g.spring, "damper": g.damper, "targetPosition": g.target,
            "forwardExtremumSlip": 0.4, "forwardExtremumValue": 1.2, "forwardAsymptoteSlip": 0.8,
            "forwardAsymptoteValue": 0.8, "forwardStiffness": 1.0,
            "sidewaysExtremumSlip": 0.2, "sidewaysExtremumValue": 1.0 + g.c["extraGrip"],
            "sidewaysAsymptoteSlip": 0.5, "sidewaysAsymptoteValue": 0.8, "sidewaysStiffness": 1.0,
            "mass": round(max(20, g.mass / 60)), }]})
    return wheels


def wheel_models(g):
    """The wheel models the simulation poses every frame; six sets each, set 0 on."""
    wheelMeshes = []
    for k, (x, z) in g.corners.items():
        sets = []
        for i, (tyre, hub, wf) in enumerate(WHEEL_SETS):
            sets.append({"name": "WheelSet%d" % i, "active": i == 0,
                         "scale": [round(g.ww * wf / 0.3, 3), 2 * g.r, 2 * g.r],
                         "components": [{"type": "MeshRenderer", "mesh": "wheel",
                                         "materials": [mat(tyre), mat(hub)]}]})
        wheelMeshes.append({"name": "WheelMesh" + k, "position": [x, g.r, z], "children": sets,
                            "components": [{"type": "BlobShadow", "size": [g.ww * 1.3, 2 * g.r * 0.95],
                                            "opacity": 0.5, "fadeHeight": g.r + 1.5}]})
    return wheelMeshes


def body(g):
    """The bevelled shell and cabin from the car's own mesh file, with lights and trim on it."""
    meshName = "meshes/cars/%s-body" % g.key
    body = [
        {"name": "Shell", "components": [{"type": "MeshRenderer", "mesh": meshName,
                                          "materials": [mat(shell_paint(g.key, g.c)), mat("car-window"), mat("black")]}]},
        cube("HeadlightL", (-g.W / 2 + g.bev + 0.2, g.bodyTop - g.bev - 0.07, g.L / 2 + 0.01), (0.34, 0.13, 0.04), "car-headlight"),
        cube("HeadlightR", (g.W / 2 - g.bev - 0.2, g.bodyTop - g.bev - 0.07, g.L / 2 + 0.01), (0.34, 0.13, 0.04), "car-headlight"),
        cube("Grille", (0, g.bodyTop - g.bev - 0.09, g.L / 2 + 0.01), (g.W * 0.32, 0.15, 0.03), "black"),
    ]
    body.append(cube("Roof", (0, g.bodyTop + g.cabH + 0.015, g.cabZ - g.cabL * g.rake * 0.15),
                     (g.cabW * g.taper * 0.92, 0.03, g.roofL * 0.92), g.c["trim"]))
    if g.key == "Muscle":
        body.append(cube("StripeHood", (0, g.bodyTop + 0.005, g.L / 2 - g.c["hood"] / 2 - 0.05), (0.42, 0.02, g.c["hood"]), "car-stripe-black"))
        body.append(cube("StripeTrunk", (0, g.bodyTop + 0.005, -g.L / 2 + 0.5), (0.42, 0.02, 0.9), "car-stripe-black"))
        body.append(cube("HoodScoop", (0, g.bodyTop + 0.07, g.L / 2 - 0.9), (0.5, 0.14, 0.6), "car-stripe-black"))
    if g.key == "4X4":
        body.append(cube("RoofRack", (0, g.bodyTop + g.cabH + 0.12, g.cabZ), (g.cabW * 0.95, 0.06, g.cabL * 0.95), "black"))
        body.append(cube("SpareWheelMount", (0, g.bodyBottom + g.bh / 2 + 0.1, -g.L / 2 - 0.12), (0.2, 0.2, 0.12), "black"))
        body.append({"name": "SpareWheel", "position": [0, g.bodyBottom + g.bh / 2 + 0.1, -g.L / 2 - 0.3],
                     "rotation": [0, 90, 0], "scale": [g.ww / 0.3, 2 * g.r * 0.9, 2 * g.r * 0.9],
                     "components": [{"type": "MeshRenderer", "mesh": "wheel",
                                     "materials": [mat("rubber"), mat("grey")]}]})
        body.append(cube("BullBar", (0, g.bodyBottom + 0.35, g.L / 2 + 0.2), (g.W * 0.7, 0.1, 0.08), "black"))
    if g.key == "Minivan":
        body.append(cube("SlidingDoorLine", (g.W / 2 + 0.005, g.bodyTop + 0.2, -0.2), (0.01, 0.9, 0.03), "black"))
        body.append(cube("BeltLine", (0, g.bodyTop, 0), (g.W + 0.02, 0.08, g.L * 0.96), g.c["trim"]))
    if g.key == "Truck":
        cw, ch, cl, cz = g.c["cargo"]
        body.append({"name": "CargoBox", "components": [{"type": "MeshRenderer", "mesh": "meshes/cars/Truck-cargo",
                                                          "materials": [mat(g.c["trim"])]}]})
        body.append(cube("CargoStripe", (0, g.bodyTop + ch * 0.35, cz), (cw + 0.02, 0.2, cl + 0.02), g.c["paint"]))
        body.append(cylinder("ExhaustStack", (-g.cabW / 2 - 0.1, g.bodyTop + g.cabH * 0.8, g.cabZ - g.cabL / 2 + 0.15), 0.14, g.cabH * 1.5, "car-chrome", (0, 0, 0)))
        body.append(cube("FuelTankL", (-g.W / 2 + 0.15, g.bodyBottom + 0.05, 0.4), (0.3, 0.4, 1.0), "car-chrome"))
    # Wheel arches so the wheels sit under the body.
    for k, (x, z) in g.corners.items():
        body.append(cube("Arch" + k, (x * 1.02, max(g.bodyBottom, 2 * g.r - 0.05) + 0.04, z), (g.ww * 1.3, 0.08, 2 * g.r * 1.15), "black"))
    return body


def back_lights(g):
    """Rear lights: the same models are brake and reversing lights."""
    lights = [cube("BackLightL", (-g.W / 2 + g.bev + 0.18, g.bodyTop - g.bev - 0.08, -g.L / 2 - 0.01), (0.3, 0.15, 0.04), "light-off"),
              cube("BackLightR", (g.W / 2 - g.bev - 0.18, g.bodyTop - g.bev - 0.08, -g.L / 2 - 0.01), (0.3, 0.15, 0.04), "light-off")]
    return lights


def dust(g):
    """Dust behind each wheel, shown by the simulation while rolling on the ground."""
    dust = []
    for k, (x, z) in g.corners.items():
        dust.append(particles("Dust" + k, (x, 0.12, z - g.r - 0.1), (-25, 180, 0), False,
                              rate=18, lifetime=0.9, speed=1.5, size=0.35 + g.r * 0.4, endSize=3,
                              startColor=[0.62, 0.55, 0.44, 0.55], endColor=[0.7, 0.65, 0.55, 0], gravity=-0.3,
                              coneAngle=30, softGround=True))
    return dust


def no2_nozzles(g):
    """NO2 nozzles at the rear, pointing back, each with its flame, jet sound and script."""
    nozzles = []
    for i, x in enumerate(g.nozzleXs):
        nozzles.append({"name": "NO2Nozzle%d" % (i + 1), "active": False,
                        "position": [round(x, 3), g.bodyBottom + 0.12, -g.L / 2 - 0.2], "rotation": [0, 180, 0],
                        "components": [
                            {"type": "ParticleEffect", "rate": 90, "lifetime": 0.35, "speed": 7, "size": 0.28,
                             "endSize": 0.3, "startColor": [0.4, 0.7, 1.0, 1], "endColor": [1.0, 0.45, 0.1, 0],
                             "coneAngle": 8, "playOnCreate": False},
                            {"type": "SoundSource", "clip": "sounds/jet", "volume": 0.8, "loop": True},
                            {"type": "JetEngineScript"}],
                        "children": [cylinder("Pipe", (0, 0, -0.1), 0.16, 0.3, "car-chrome", (90, 0, 0))]})
    return nozzles


def overheating(g):
    """Overheating fire and smoke over the engine."""
    overheating = [
        particles("OverheatingFire", (0, g.engineY, g.engineZ), (-90, 0, 0), False, rate=50, lifetime=0.6, speed=2.5,
                  size=0.45, endSize=0.2, startColor=[1, 0.75, 0.2, 1], endColor=[0.9, 0.15, 0.05, 0], coneAngle=20),
        particles("OverheatingSmoke", (0, g.engineY + 0.3, g.engineZ), (-90, 0, 0), False, rate=20, lifetime=2.5,
                  speed=1.6, size=0.6, endSize=4, startColor=[0.15, 0.15, 0.15, 0.8], endColor=[0.3, 0.3, 0.3, 0],
                  gravity=-0.4, coneAngle=15),
    ]
    return overheating


def damage(g):
    """What shows as the hit points fall: smoke, then sparks and fire over the engine, and two
    loose panels (the hood lifted at its front, the rear bumper hanging at one end)."""
    hood = max(g.c["hood"], 0.6)
    return [
        particles("DamageSmoke", (0, g.engineY + 0.25, g.engineZ), (-90, 0, 0), False, rate=10, lifetime=2.0,
                  speed=1.2, size=0.45, endSize=3.5, startColor=[0.35, 0.35, 0.35, 0.6], endColor=[0.5, 0.5, 0.5, 0],
                  gravity=-0.3, coneAngle=20),
        particles("DamageSparks", (g.W * 0.3, g.bodyBottom + 0.2, g.L / 2 - 0.2), (-60, 30, 0), False, rate=30,
                  lifetime=0.35, speed=5, size=0.08, endSize=0.5, startColor=[1, 0.9, 0.5, 1], endColor=[1, 0.5, 0.1, 0],
                  gravity=9, coneAngle=35),
        particles("DamageFire", (-g.W * 0.2, g.engineY + 0.1, g.engineZ + 0.2), (-90, 0, 0), False, rate=25,
                  lifetime=0.5, speed=1.8, size=0.3, endSize=0.3, startColor=[1, 0.7, 0.2, 1], endColor=[0.9, 0.2, 0.05, 0],
                  coneAngle=15),
        cube("LoosePanel1", (0, g.hoodTop + 0.1, g.hoodZ), (g.W * 0.78, 0.04, hood * 0.85), shell_paint(g.key, g.c),
             rot=(-12, 0, 0), active=False),
        cube("LoosePanel2", (g.W * 0.22, g.bodyBottom + 0.08, -g.L / 2 - 0.06), (g.W * 0.62, 0.12, 0.06), "black",
             rot=(0, 0, -14), active=False),
    ]


def sounds(g):
    """The engine note and the tyres' skid, looped; CarSounds sets their pitch and volume."""
    return [{"name": "EngineSound", "components": [{"type": "SoundSource", "clip": "sounds/engine_hum",
                                                     "volume": 0, "loop": True}]},
            {"name": "SkidSound", "components": [{"type": "SoundSource", "clip": "sounds/tyre_skid",
                                                   "volume": 0, "loop": True}]}]


def upgrade_parts(g):
    """The upgrade parts (engine, armor, weapon, spoiler, NO2 bottles), all off until the upgrade
    component switches them."""
    engine = []
    for i in range(1, 6):
        parts = [cube("Intake", (0, g.hoodTop + 0.06 * i, g.hoodZ), (0.35 + 0.07 * i, 0.12 * i, 0.4 + 0.05 * i),
                      "car-chrome" if i >= 3 else "metal")]
        if i >= 2:
            parts.append(cylinder("ExhaustL", (-g.W / 2 - 0.05, g.bodyBottom + 0.25, -0.2), 0.08 + 0.02 * i, g.L * 0.5, "car-chrome", (90, 0, 0)))
            parts.append(cylinder("ExhaustR", (g.W / 2 + 0.05, g.bodyBottom + 0.25, -0.2), 0.08 + 0.02 * i, g.L * 0.5, "car-chrome", (90, 0, 0)))
        if i >= 4:
            parts.append(cube("Blower", (0, g.hoodTop + 0.12 * i + 0.1, g.hoodZ + 0.05), (0.5, 0.25, 0.3), "red" if i == 5 else "black"))
        engine.append(group("Engine%d" % i, parts, active=False))
    armor = []
    for i in range(1, 6):
        plates = [cube("SidePlateL", (-g.W / 2 - 0.03, g.bodyBottom + g.bh / 2, 0), (0.05, g.bh * 0.8, g.L * 0.5), "metal"),
                  cube("SidePlateR", (g.W / 2 + 0.03, g.bodyBottom + g.bh / 2, 0), (0.05, g.bh * 0.8, g.L * 0.5), "metal")]
        if i >= 2:
            plates.append(cube("FrontPlate", (0, g.bodyBottom + g.bh / 2, g.L / 2 + 0.16), (g.W * 0.8, g.bh * 0.7, 0.05), "metal"))
        if i >= 3:
            plates.append(cube("WindowGrilleL", (-g.cabW / 2 - 0.04, g.cabY, g.cabZ), (0.03, g.cabH * 0.5, g.cabL * 0.8), "black"))
            plates.append(cube("WindowGrilleR", (g.cabW / 2 + 0.04, g.cabY, g.cabZ), (0.03, g.cabH * 0.5, g.cabL * 0.8), "black"))
        if i >= 4:
            plates.append(cube("RoofPlate", (0, g.bodyTop + g.cabH + 0.08, g.cabZ), (g.cabW * 0.95, 0.05, g.cabL * 0.95), "army-green"))
        if i >= 5:
            plates.append(cube("RearPlate", (0, g.bodyBottom + g.bh / 2, -g.L / 2 - 0.16), (g.W * 0.8, g.bh * 0.7, 0.05), "army-green"))
        armor.append(group("Armor%d" % i, plates, active=False))
    weapons = []
    for i in range(1, 6):
        bits = [cube("Ram", (0, g.bodyBottom + 0.2, g.L / 2 + 0.3), (g.W * (0.6 + 0.06 * i), 0.12 + 0.03 * i, 0.12), "metal")]
        if i >= 2:
            bits.append(cube("RamArmL", (-g.W * 0.25, g.bodyBottom + 0.2, g.L / 2 + 0.2), (0.08, 0.08, 0.3), "metal"))
            bits.append(cube("RamArmR", (g.W * 0.25, g.bodyBottom + 0.2, g.L / 2 + 0.2), (0.08, 0.08, 0.3), "metal"))
        if i >= 3:
            for j, x in enumerate((-0.35, 0.0, 0.35)):
                bits.append(cube("Spike%d" % j, (x * g.W, g.bodyBottom + 0.22, g.L / 2 + 0.45), (0.08, 0.08, 0.25), "car-chrome", rot=(0, 0, 45)))
        if i >= 4:
            bits.append(cube("BladeL", (-g.W / 2 - 0.2, g.bodyBottom + 0.15, g.L / 2 - 0.3), (0.35, 0.04, 0.9), "car-chrome", rot=(0, -20, 0)))
            bits.append(cube("BladeR", (g.W / 2 + 0.2, g.bodyBottom + 0.15, g.L / 2 - 0.3), (0.35, 0.04, 0.9), "car-chrome", rot=(0, 20, 0)))
        if i >= 5:
            bits.append(cube("Plough", (0, g.bodyBottom + 0.35, g.L / 2 + 0.55), (g.W * 1.05, 0.5, 0.08), "yellow", rot=(-20, 0, 0)))
        weapons.append(group("Weapon%d" % i, bits, active=False))
    spoilers = []
    for i in range(1, 5):
        y = g.bodyTop + 0.15 + 0.1 * i if g.key not in ("Minivan", "Truck") else g.roofTop + 0.1
        z = -g.L / 2 + 0.3 if g.key not in ("Minivan", "Truck") else g.cabZ - g.cabL / 2 + 0.15
        wing = [cube("Wing", (0, y, z), (g.W * (0.8 + 0.04 * i), 0.04, 0.3 + 0.05 * i), "black" if i < 3 else g.c["trim"]),
                cube("StrutL", (-g.W * 0.3, (y + g.bodyTop) / 2 if y > g.bodyTop else y, z), (0.05, max(0.05, y - g.bodyTop), 0.1), "black"),
                cube("StrutR", (g.W * 0.3, (y + g.bodyTop) / 2 if y > g.bodyTop else y, z), (0.05, max(0.05, y - g.bodyTop), 0.1), "black")]
        if i == 4:
            wing.append(cube("EndPlateL", (-g.W * (0.4 + 0.02 * i), y + 0.08, z), (0.03, 0.2, 0.5), "red"))
            wing.append(cube("EndPlateR", (g.W * (0.4 + 0.02 * i), y + 0.08, z), (0.03, 0.2, 0.5), "red"))
        spoilers.append(group("Spoiler%d" % i, wing, active=False))
    bottles = group("NO2Bottles", [
        cylinder("BottleL", (-0.2, g.bodyTop + 0.2, -g.L / 2 + 0.7), 0.22, 0.7, "car-aclass-blue", (90, 0, 0)),
        cylinder("BottleR", (0.2, g.bodyTop + 0.2, -g.L / 2 + 0.7), 0.22, 0.7, "car-aclass-blue", (90, 0, 0)),
    ], active=False)
    partsGroup = group("Parts", [group("EngineParts", engine), group("ArmorParts", armor),
                                 group("WeaponParts", weapons), group("Spoilers", spoilers), bottles])
    return partsGroup


def camera_anchors(g):
    """Camera anchors: the stand and aim point of each view of the race and the garage."""
    anchors = [anchor("GameCameraPosition", (0, g.camHeight, -g.camDist)),
               anchor("GameCameraTarget", (0, g.bodyTop * 0.8 + 0.3, g.L / 2 + 2.5)),
               # Aimed below the car, so the car stands in the upper middle of the garage screen,
               # clear of the upgrade rows along the bottom.
               anchor("GarageMainCameraPosition", (g.L * 0.8, g.bodyTop + 1.4, g.L * 0.95)),
               anchor("GarageMainCameraTarget", (0, g.bodyTop * 0.6 - 1.3, 0))]
    for lvl in range(10):
        # Level 0 has no part; its pair repeats level 1 so the array is indexed by level.
        s = max(lvl, 1)
        anchors.append(anchor("EngineCam%dPosition" % lvl, (0.8 + 0.05 * s, g.hoodTop + 1.1 + 0.05 * s, g.hoodZ + 2.0 + 0.05 * s)))
        anchors.append(anchor("EngineCam%dTarget" % lvl, (0, g.hoodTop, g.hoodZ)))
    for lvl in range(6):
        s = max(lvl, 1)
        anchors.append(anchor("ArmorCam%dPosition" % lvl, (g.W / 2 + 2.2 + 0.1 * s, g.bodyTop + 0.6 + 0.1 * s, 1.2)))
        anchors.append(anchor("ArmorCam%dTarget" % lvl, (0, g.bodyTop * 0.7, 0)))
    anchors += [
        anchor("TransmissionCamPosition", (g.W / 2 + 1.6, 0.6, -0.3)), anchor("TransmissionCamTarget", (0, g.clr, 0)),
        anchor("CoolingCamPosition", (0.6, g.bodyTop + 0.4, g.L / 2 + 2.0)), anchor("CoolingCamTarget", (0, g.bodyTop - 0.2, g.L / 2)),
        anchor("WheelsCamPosition", (g.W / 2 + 1.6, g.r + 0.4, g.frontZ + 1.2)), anchor("WheelsCamTarget", (g.halfTrack, g.r, g.frontZ)),
        anchor("WeaponCamPosition", (1.2, g.bodyTop + 0.5, g.L / 2 + 2.6)), anchor("WeaponCamTarget", (0, g.bodyBottom + 0.2, g.L / 2 + 0.3)),
        anchor("SpoilerCamPosition", (1.4, g.roofTop + 1.2, -g.L / 2 - 2.4)), anchor("SpoilerCamTarget", (0, g.bodyTop + 0.4, -g.L / 2 + 0.3)),
        anchor("NO2CamPosition", (-1.2, g.bodyTop + 0.6, -g.L / 2 - 2.4)), anchor("NO2CamTarget", (0, g.bodyBottom + 0.15, -g.L / 2 - 0.2)),
    ]
    return anchors


def components(g):
    """The root's components: body, collider, input and the car's controllers wired to its parts."""
    comps = [
        {"type": "BlobShadow", "size": [g.W * 1.35, g.L * 1.2], "opacity": 0.7, "fadeHeight": 4},
        {"type": "RigidBody", "mass": g.mass, "angularDrag": 0.8},
        {"type": "Collider", "shape": "Box", "center": [0, round(g.bodyBottom + g.bh / 2 + 0.05, 3), 0],
         "size": [g.W, round(g.bh + 0.1, 3), g.L]},
        {"type": "CarInputControl"},
        {"type": "CarPhysicsControl",
         "DustFL": ref("Dust/DustFL"), "DustFR": ref("Dust/DustFR"), "DustRL": ref("Dust/DustRL"), "DustRR": ref("Dust/DustRR"),
         "NO2Particles": [ref("NO2/NO2Nozzle%d" % (i + 1)) for i in range(len(g.nozzleXs))],
         "wheelColliders": [ref("Wheels/Wheel" + k) for k in g.corners],
         "wheelCollidersSteering": [ref("Wheels/WheelFL"), ref("Wheels/WheelFR")],
         "wheelCollidersTorque": [ref("Wheels/Wheel" + k) for k in
                                  {"front": ["FL", "FR"], "rear": ["RL", "RR"], "all": list(g.corners)}[g.c["drive"]]],
         "AntiRoll": round(g.mass * 9),
         "wheelFL": ref("Wheels/WheelFL"), "wheelFR": ref("Wheels/WheelFR"),
         "wheelRL": ref("Wheels/WheelRL"), "wheelRR": ref("Wheels/WheelRR"),
         "downForce": [0, round(-g.downAccel / STEP, 1), 0],
         "wheelMeshes": [ref("WheelMeshes/WheelMesh" + k) for k in g.corners],
         "centerOfMass": [0, round(g.clr * 0.4, 3), 0],
         "motorTorque": g.c["motorTorque"], "steeringAngle": g.c["steeringAngle"], "steeringRate": g.c["steeringRate"],
         "maxVelocity": g.c["maxVelocity"], "maxTimeBeforeBurnout": g.c["maxTimeBeforeBurnout"], "maxHp": g.c["maxHp"],
         "NO2Power": g.c["NO2Power"], "steeringAngleAtZeroSpeed": 40},
        {"type": "CarParticlesControl", "OverheatingFire": ref("Overheating/OverheatingFire"),
         "OverheatingSmoke": ref("Overheating/OverheatingSmoke")},
        {"type": "CarSounds", "engine": ref("Sounds/EngineSound"), "skid": ref("Sounds/SkidSound")},
        {"type": "CarDamageLook", "smoke": ref("Damage/DamageSmoke"), "sparks": ref("Damage/DamageSparks"),
         "fire": ref("Damage/DamageFire"), "loosePanels": [ref("Damage/LoosePanel1"), ref("Damage/LoosePanel2")]},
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
         "CameraRadiusInShop": round(g.L * 0.9 + 1.5, 2)},
    ]
    return comps


def build(key, c):
    """The car's template document, its parts in the order the game's files have them."""
    g = Geometry(key, c)
    root = {"id": "car", "name": key if key != "4X4" else "Car4X4", "tag": "Car", "components": components(g),
            "children": [group("Body", body(g)), group("Wheels", physics_wheels(g)),
                         group("WheelMeshes", wheel_models(g)), group("BackLights", back_lights(g)),
                         group("Dust", dust(g)), group("NO2", no2_nozzles(g)), group("Overheating", overheating(g)),
                         group("Damage", damage(g)), group("Sounds", sounds(g)),
                         upgrade_parts(g), group("CameraAnchors", camera_anchors(g))]}
    return {"objects": [root]}
