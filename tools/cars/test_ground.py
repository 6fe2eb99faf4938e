"""The test ground: a flat strip along +z with ramps, bumps and obstacles, and one car that the
test ground's controller swaps for any of the five."""
import math

from scenekit.scene import rounded

from cars.car import cube, mat
from cars.catalogue import CARS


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
                 "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 400, "clearFlags": "Sky",
                                 "clearColor": [0.7, 0.76, 0.84]}]})
    objs.append({"id": "start", "name": "Start", "position": [0, 0.05, 0]})
    objs.append({"template": "cars/AClass", "name": "AClass", "position": [0, 0.05, 0],
                 "set": {"CarPhysicsControl.canBeOverheated": True, "CarPhysicsControl.canBeBroken": True,
                         "CarPhysicsControl.controlIsActive": True}})
    objs.append({"name": "TestGround", "components": [{
        "type": "TestGroundControl", "Cars": ["cars/" + k for k in CARS],
        "StartPosition": "@start", "FollowCamera": "@camera"}]})
    return {"objects": rounded(objs, plain_zero=False)}

