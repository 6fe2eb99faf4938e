#!/usr/bin/env python3
"""Writes the track-object and scenery templates (assets/templates/track/), the levels
(assets/scenes/Level_1.json ... Level_5.json), their ground meshes (assets/meshes/levels/) and the
theme materials they use (assets/materials/lvl-*.json).

    tools/levelgen/generate.py          writes the files
    tools/levelgen/generate.py --check  exits 1, naming the files, when any written file differs
                                        from what this script would write now

Each level is an entry of the level table, tools/levels.json (theme, length, the road's shape,
how dense each kind of object is, seed, prices and what it unlocks); the modules beside this
script build from it:

    plan           the themes (ground, sky, light, scenery mix), their materials, the shared layout
    road           the road's shape across x: bends, narrowings, causeways, forks
    ground         the road's rise and fall, the ground tiles' meshes and colliders, the far land
    track_objects  zombies, boxes, barrels, fences, ramps: their templates and where they stand
    hazards        barricades, wreck piles and barriers, the fork's dirt track
    scenery        the roadside templates and where they stand
    scene          the level's scene file that puts it all together

Physics layers (assets/physics.json): "default" (0) the car and loose pieces, "track" (8) the
ground, banks, walls and scenery, "debris" (10) what has been knocked down (it meets the ground
but never the car again), "limbs" (11) a knocked-down zombie's limbs (the ground and each other,
not the car, and not the figure's own box that they start inside).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scenekit import files  # noqa: E402

from levelgen import hazards, scenery, track_objects  # noqa: E402
from levelgen.ground import horizon_mesh, horizon_name, mesh_name, tile_count, tile_mesh  # noqa: E402
from levelgen.plan import COMMAND, LEVELS, THEME_MATERIALS, THEMES  # noqa: E402
from levelgen.scene import level  # noqa: E402

TEMPLATES = dict(track_objects.TEMPLATES, **scenery.TEMPLATES, **hazards.TEMPLATES)
# Folders that hold nothing but this script's output: a file there that it no longer writes is
# stale too.
OWNED = [os.path.join("assets", "meshes", "levels")]


def level_text(doc):
    """Levels are big: one object a line, so a change shows as the objects it moved."""
    return files.compact(doc).replace(',{"name"', ',\n{"name"').replace(',{"template"', ',\n{"template"')


def outputs():
    """Every file this script writes, by path under the repository, with its text. Templates are
    read by people tuning them; meshes are one line; materials one short line each."""
    out = {}
    for name, make in TEMPLATES.items():
        out[os.path.join("assets", "templates", "track", name + ".json")] = files.pretty(make())
    for name, m in THEME_MATERIALS.items():
        out[os.path.join("assets", "materials", name + ".json")] = files.one_line(m)
    for lv in LEVELS:
        doc, ground = level(lv)
        out[os.path.join("assets", "scenes", "Level_%d.json" % lv["number"])] = level_text(doc)
        for i in range(tile_count(ground)):
            out[os.path.join("assets", mesh_name(lv, i) + ".json")] = files.compact(tile_mesh(ground, i))
        mesh, _ = horizon_mesh(lv, THEMES[lv["theme"]], ground)
        out[os.path.join("assets", horizon_name(lv) + ".json")] = files.compact(mesh)
    return out


def main(argv, root=files.ROOT):
    return files.write_or_check(COMMAND, outputs(), argv, root, OWNED)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
