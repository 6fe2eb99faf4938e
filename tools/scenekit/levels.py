"""The level table, tools/levels.json: one entry a level (its LevelName, story, theme, map stop,
track, prices and unlocks), read by the level, menu and texture generators."""
import json
import os

from scenekit.files import ROOT

TABLE = os.path.join(ROOT, "tools", "levels.json")
KEYS = ["number", "name", "theme", "map_stop", "story", "length", "seed", "hills", "multiplier", "unlock_level",
        "unlock_car", "prices", "density", "road", "ramps_on_line"]


def load(path=TABLE):
    """The levels in order; raises ValueError naming the entry and key that are wrong."""
    with open(path, encoding="utf-8") as f:
        levels = json.load(f)["levels"]
    for i, lv in enumerate(levels, start=1):
        missing = [k for k in KEYS if k not in lv]
        if missing:
            raise ValueError("%s: level %d has no %s" % (path, i, ", ".join(missing)))
        if lv["number"] != i:
            raise ValueError("%s: entry %d is numbered %s; the levels are numbered 1, 2, ... in order" %
                             (path, i, lv["number"]))
        x, y = lv["map_stop"]
        if not (0 <= x <= 1 and 0 <= y <= 1):
            raise ValueError("%s: level %d: map_stop %s lies off the map (fractions 0 to 1)" % (path, i, lv["map_stop"]))
        if lv["unlock_level"] and not 1 <= lv["unlock_level"] <= len(levels):
            raise ValueError("%s: level %d unlocks level %s, which is not in the table" % (path, i, lv["unlock_level"]))
    return levels
