"""Drives a whole race of every level headless with the accelerator held, as a player who never
steers: each must start on solid ground, get the car well along the track, and end at the
result screen having paid for what the car knocked down. A level that drops the car through
its ground, walls it in or has nothing on the road fails here.

    race_levels.py ZEDWAY_EXECUTABLE ASSETS_DIR"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

GAME, ASSETS = (sys.argv[1], sys.argv[2]) if len(sys.argv) == 3 else (None, None)
KNOCKED = ["RESULTS_ZOMBIES", "RESULTS_HOMERS", "RESULTS_WOODENBOXES", "RESULTS_ARMYNBOXES", "RESULTS_METALBOXES"]


class RaceEveryLevelTest(unittest.TestCase):
    def race(self, n, scratch):
        script = os.path.join(scratch, "race.json")
        with open(script, "w") as f:
            json.dump({"steps": [{"waitScene": "Level_%d" % n, "within": 5}, {"hold": "Up"},
                                 {"click": "RaceResultsPanel", "within": 12000}, {"wait": 2}, "end"]}, f)
        dump = os.path.join(scratch, "end.json")
        done = subprocess.run([GAME, "--headless", "--assets-dir", ASSETS, "--data-dir", os.path.join(scratch, "data"),
                               "--scene", "Level_%d" % n, "--play", script, "--dump-state", dump],
                              capture_output=True, text=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        with open(dump) as f:
            return json.load(f)["statics"]["PlayerInfo"]

    def track_length(self, n):
        with open(os.path.join(ASSETS, "scenes", "Level_%d.json" % n)) as f:
            doc = json.load(f)
        return next(o for o in doc["objects"] if o.get("name") == "FinishPosition")["position"][2]

    def test_every_level_races_to_the_result_screen(self):
        for n in (1, 2, 3, 4, 5):
            with self.subTest(level=n), tempfile.TemporaryDirectory() as scratch:
                info = self.race(n, scratch)
                self.assertEqual(info["RACES_COUNT"], 1)
                # In units, not as a share: the later levels are long enough that the car as
                # delivered covers only a small part of them before its engine overheats.
                covered = info["RESULTS_RACEPROGRESS_LAST_LEVEL%d" % n] * self.track_length(n)
                self.assertGreater(covered, 250, "the car hardly got going")
                self.assertGreater(sum(info[k] for k in KNOCKED), 3, "the car met almost nothing on the way")
                self.assertGreater(info["MONEY_EARNED"], 0)


if __name__ == "__main__":
    if GAME is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1])
