#!/usr/bin/env python3
"""Writes the five car templates (assets/templates/cars: AClass, Muscle, 4X4, Minivan, Truck), their
body meshes (assets/meshes/cars) and livery materials, the test ground that drives them
(assets/scenes/TestGround.json), and, through tools/garage/add_upgrades.py, the upgrade component
on each car and docs/upgrades.md.

    tools/cars/generate.py          writes the files
    tools/cars/generate.py --check  writes nothing; exits 1 naming the files that differ

Each car is built from primitive meshes: a body in its own colours and proportions, four
physics wheels with index-matched wheel models (six wheel sets each, set 0 shown), dust behind
every wheel, NO2 nozzles with flame, jet sound and JetEngineScript, rear lights, overheating
fire and smoke, every camera anchor, and the upgrade parts (engine, armor, weapon, spoiler, NO2
bottles) switched off. The root carries the tag "Car", the body, the collider and the car's
components. The painted shell's uvs follow the layout tools/texgen draws each car's livery to
(textures/livery-<car>.png, worn through materials/car-<car>-livery.json once the picture
exists). Tune a car in cars/catalogue.py and run this script again.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scenekit import files  # noqa: E402
from scenekit.scene import rounded  # noqa: E402

from cars.car import build  # noqa: E402
from cars.catalogue import CARS  # noqa: E402
from cars.shell import livery_materials, mesh_files  # noqa: E402
from cars.test_ground import test_ground  # noqa: E402
from garage import add_upgrades  # noqa: E402

COMMAND = "tools/cars/generate.py"
# The first key of every file written here; the game's loader skips it.
CAR_MARK = "written by %s, then tools/garage/add_upgrades.py; edit those, not this file" % COMMAND
SCENE_MARK = "written by %s; edit the generator, not this file" % COMMAND


def outputs():
    """Every file this script writes, by path under the repository, with its text."""
    cars = {key: {"_generated": CAR_MARK, **rounded(build(key, c), plain_zero=False)} for key, c in CARS.items()}
    all_lists = add_upgrades.load_lists()
    cars, problems = add_upgrades.upgraded(cars, all_lists)
    if problems:
        raise SystemExit("%s: the upgrade lists do not fit the cars:\n  %s" % (COMMAND, "\n  ".join(problems)))
    out = {os.path.join("assets", "templates", "cars", key + ".json"): files.pretty(doc) for key, doc in cars.items()}
    for name, mesh in mesh_files().items():
        out[os.path.join("assets", "meshes", "cars", name)] = files.compact(mesh)
    for name, text in livery_materials().items():
        out[os.path.join("assets", "materials", name)] = text
    out[os.path.join("assets", "scenes", "TestGround.json")] = files.unindented({"_generated": SCENE_MARK, **test_ground()})
    out[os.path.join("docs", "upgrades.md")] = add_upgrades.doc_text(all_lists)
    return out


def main(argv):
    return files.write_or_check(COMMAND, outputs(), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
