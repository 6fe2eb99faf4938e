"""A level's scene file: the settings, sun and cameras of its theme, the race controller with
the level's prices and unlocks, the start and finish, the ground tiles and the walls round them,
the far land, and the zombies, track objects and scenery the other modules place."""
import random

from scenekit.scene import box_collider, cube, fixed, marked, obj, renderer, rounded

from levelgen.ground import SUBMESHES, Ground, horizon_mesh, horizon_name, mesh_name, tile_collider, tile_count, \
    tile_rows
from levelgen.plan import COMMAND, GROUND, OUTER, ROAD_HALF, THEMES, TILE
from levelgen.scenery import place_scenery
from levelgen.track_objects import place_track


def horizon(lv, theme, ground):
    h = theme["horizon"]
    _, order = horizon_mesh(lv, theme, ground)
    return obj("Horizon", components=[renderer(horizon_name(lv), *[h[k] for k in order], isStatic=True)])


def ground_tile(lv, theme, ground, i):
    _, zc = tile_rows(ground, i)
    g = theme["ground"]
    # The outer walls, the last thing between the car and the edge of the world, are faces of the
    # tile's collider, following the road; what shows of them is drawn with the tile's surface.
    kids = [obj("Surface", components=[renderer(mesh_name(lv, i), *[g[s] for s in SUBMESHES])])]
    return obj("Ground%02d" % i, (0, 0, zc), layer=GROUND, components=[tile_collider(ground, i)], children=kids)


def end_wall(name, x, z, wall):
    return obj(name, (x, 4, z), layer=GROUND,
               components=[box_collider((0, 0, 0), (2 * OUTER + 2, 16, 2))],
               children=[cube("Stones", (0, 0, 0), (2 * OUTER + 2, 16, 2), wall)])


def banner(name, x, z, material):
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
    return obj(name, (x, 0, z), children=kids)


def level(lv):
    theme = THEMES[lv["theme"]]
    rng = random.Random(lv["seed"])
    ground = Ground(lv, theme, rng)
    zombies, groups = place_track(lv, ground, rng)
    hazard_items = groups.pop("Hazards")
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
            "trackObjects": ["@" + group_ids[name] for name in groups],
            "terrains": ["@terrain", "@scenery", "@hazards"]}
    g = theme["ground"]
    objs = [
        {"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": theme["ambient"],
                                             "groundAmbientColor": theme["ground_ambient"], "fog": True,
                                             "fogColor": theme["fog"], "fogStart": theme["fog_start"],
                                             "fogEnd": theme["fog_end"], "skyZenithColor": theme["zenith"],
                                             "skyHorizonColor": theme["fog"], "sunDiscSize": theme["disc"]}]},
        {"name": "Sun", "rotation": theme["sun_rot"], "components": [{"type": "Light", "color": theme["sun"],
                                                                      "intensity": theme["sun_intensity"]}]},
        # The race camera control moves the rig; the camera itself is its child, where the shake
        # offsets it without touching the follow.
        {"id": "camera", "name": "RaceCamera", "position": [0, 4, -8], "rotation": [15, 0, 0], "children": [
            {"name": "Camera", "components": [
                {"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": theme["fog_end"] + 20,
                 "clearFlags": "Sky", "clearColor": theme["fog"]},
                {"type": "CameraShake", "RaceController": "@race"}]}]},
        {"name": "RaceCameraRig", "components": [{"type": "RaceCameraControl", "MainCamera": "@camera",
                                                  "RaceController": "@race"}]},
        {"id": "race", "name": "RaceController", "components": [race]},
        # The race track, kept playing into the garage after the race (a music holder keeps it).
        {"name": "Music", "components": [{"type": "SoundSource", "clip": "sounds/race_track", "volume": 0.4,
                                          "loop": True, "playOnCreate": True, "group": 1},
                                         {"type": "MusicController"}]},
        {"id": "start", "name": "StartPosition", "position": [0, 0.05, 0]},
        {"id": "finish", "name": "FinishPosition", "position": [ground.cx(L), 0, L]},
        # The road's middle from the start to the finish, for whatever follows the road.
        {"name": "RoadLine", "components": [{"type": "RoadLine", "points": ground.line()}]},
        fixed(banner("StartLine", ground.cx(2), 2, "track-sign-green")),
        fixed(banner("FinishLine", ground.cx(L), L, "red")),
        fixed(end_wall("WallStart", ground.cx(ground.z0), ground.z0 + 1, g["wall"])),
        fixed(end_wall("WallEnd", ground.cx(ground.z1), ground.z1 - 1, g["wall"])),
        horizon(lv, theme, ground),
        fixed(obj("Terrain", id="terrain",
                  children=[ground_tile(lv, theme, ground, i) for i in range(tile_count(ground))])),
        obj("Zombies", children=zombies),
    ] + [obj(name, id=group_ids[name], children=kids) for name, kids in groups.items()] + [
        obj("Scenery", id="scenery", children=scenery),
        # Barricades, wrecks and barriers: static like the scenery, switched with it.
        obj("Hazards", id="hazards", children=hazard_items),
        # The race screen every level shares; it hands its parts to this level's race controller.
        {"template": "ui/RaceScreen", "name": "RaceScreen", "set": {"RaceScreen.raceController": "@race"}},
    ]
    return marked(COMMAND, rounded(objs)), ground


