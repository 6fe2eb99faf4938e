"""Drives a whole race of every level headless with the accelerator held, as a player who never
steers: each must start on solid ground, get the car going, and end at the result screen having
paid for what the car knocked down. A level that drops the car through its ground or has nothing
on the road fails here. The road bends away from such a car, gently on the first level; on every
later one so a car held straight along z leaves the road or meets a
barrier, and does not finish.

    race_levels.py ZEDWAY_EXECUTABLE ASSETS_DIR"""
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

GAME, ASSETS = (sys.argv[1], sys.argv[2]) if len(sys.argv) == 3 else (None, None)
LOOK = 30      # frames between looks at the car
LOOKS = 120    # a minute of racing: long past where the road leaves a car that never steers
KNOCKED = ["RESULTS_ZOMBIES", "RESULTS_HOMERS", "RESULTS_WOODENBOXES", "RESULTS_ARMYNBOXES", "RESULTS_METALBOXES"]


class RaceEveryLevelTest(unittest.TestCase):
    def race(self, n, scratch):
        """Races level n holding Up; returns the player state at the end and where the car was
        at each look: (x, z, speed, whether its engine still ran)."""
        script = os.path.join(scratch, "race.json")
        looks = [step for _ in range(LOOKS) for step in ({"wait": LOOK}, {"query": {"tags": ["Car"], "components": ["CarPhysicsControl"]}})]
        with open(script, "w") as f:
            json.dump({"steps": [{"waitScene": "Level_%d" % n, "within": 5}, {"hold": "Up"}] + looks +
                       [{"click": "RaceResultsPanel", "within": 12000}, {"wait": 2}, "end"]}, f)
        dump = os.path.join(scratch, "end.json")
        done = subprocess.run([GAME, "--headless", "--assets-dir", ASSETS, "--data-dir", os.path.join(scratch, "data"),
                               "--scene", "Level_%d" % n, "--play", script, "--dump-state", dump],
                              capture_output=True, text=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        path = []
        for line in done.stdout.splitlines():
            car = next((o for o in json.loads(line)["objects"] if o["tag"] == "Car"), None)
            if car:
                sim = car["components"]["CarPhysicsControl"]
                running = sim["timeBeforeBurnout"] > 0 and sim["hp"] > 0
                path.append((car["position"][0], car["position"][2], math.hypot(*car.get("velocity", [0, 0, 0])),
                             running))
        with open(dump) as f:
            return json.load(f)["statics"]["PlayerInfo"], path

    def level(self, n):
        with open(os.path.join(ASSETS, "scenes", "Level_%d.json" % n)) as f:
            return json.load(f)

    def track_length(self, n):
        return next(o for o in self.level(n)["objects"] if o.get("name") == "FinishPosition")["position"][2]

    def middle(self, n):
        """The road's middle, x at z, from the level's RoadLine."""
        line = next(o for o in self.level(n)["objects"] if o.get("name") == "RoadLine")
        points = next(c for c in line["components"] if c["type"] == "RoadLine")["points"]

        def x_at(z):
            for a, b in zip(points, points[1:]):
                if a[2] <= z <= b[2]:
                    return a[0] + (b[0] - a[0]) * (z - a[2]) / (b[2] - a[2])
            return points[0][0] if z < points[0][2] else points[-1][0]
        return x_at

    def test_every_level_races_to_the_result_screen(self):
        for n in (1, 2, 3, 4, 5):
            with self.subTest(level=n), tempfile.TemporaryDirectory() as scratch:
                info, path = self.race(n, scratch)
                self.assertEqual(info["RACES_COUNT"], 1)
                covered = info["RESULTS_RACEPROGRESS_LAST_LEVEL%d" % n] * self.track_length(n)
                # In units, not as a share: the later levels are long, and their road soon bends
                # away from a car that never steers.
                self.assertGreater(covered, 150 if n == 1 else 60, "the car hardly got going")
                self.assertGreater(sum(info[k] for k in KNOCKED), 0,
                                   "the car met almost nothing on the way")
                self.assertGreater(info["MONEY_EARNED"], 0)
                self.assertEqual(len(path), LOOKS, "a look found no car")
                if n == 1:
                    continue
                # Off the road (beyond its kerb: 7.5 from the middle, less in a narrowing) or
                # stopped by something, well before the finish; and never at the finish.
                x_at = self.middle(n)
                off = [z for x, z, _, _ in path if abs(x - x_at(z)) > 8]
                stopped = [z for (_, z, v, on), (_, _, w, _) in zip(path, path[1:]) if v < 1 and w < 1 and on and z > 20]
                self.assertTrue(off or stopped, "a car held straight along z kept to the road")
                self.assertLess(min(off + stopped), self.track_length(n) / 2)
                self.assertLess(info["RESULTS_RACEPROGRESS_LAST_LEVEL%d" % n], 0.99, "it finished")


if __name__ == "__main__":
    if GAME is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1])
