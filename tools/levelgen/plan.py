"""What the levels are made of: each theme's ground, sky, light and scenery, the theme materials
the levels use, the layout every level shares, and the level table (tools/levels.json) the
generator builds each level from."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scenekit import levels as level_table  # noqa: E402
from scenekit import scene  # noqa: E402

COMMAND = "tools/levelgen/generate.py"
GROUND = "track"  # layer of the ground tiles, banks, walls and scenery (assets/physics.json)

# Each level is a short description in the level table; everything in its scene follows from it
# and its seed, so a designer changes a number there and runs the generator again.
LEVELS = level_table.load()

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


def count(lv, kind):
    """How many of `kind` the level holds: its density per 100 units over its length."""
    return int(round(lv["density"][kind] * lv["length"] / 100))


def placed(template, name, pos, rot=None, scale=None):
    """A track template placed in a level."""
    return scene.instance("track/" + template, name, pos, rot, scale)
