"""Checks the five generated levels against what a race needs of them: ground under every
object, walls all round, later levels harder, barrels worth hitting, nothing loose in the
scenery, and the generator's --check noticing a hand-edited or left-over file.

Reads the committed files, so it tests what the game loads."""
import importlib.util
import json
import math
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
LEVEL_NUMBERS = [1, 2, 3, 4, 5]


def load(rel):
    with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
        return json.load(f)


def level(n):
    return load("scenes/Level_%d.json" % n)


def top(doc, name):
    return next(o for o in doc["objects"] if o.get("name") == name)


def component(o, kind):
    return next((c for c in o.get("components", []) if c["type"] == kind), None)


def race(doc):
    return component(top(doc, "RaceController"), "RaceControl")


def walk(o):
    yield o
    for c in o.get("children", []):
        yield from walk(c)


class Surface:
    """The ground as the physics sees it: the tiles' triangle colliders, placed by their tile."""

    def __init__(self, doc):
        self.tiles = []
        for t in top(doc, "Terrain")["children"]:
            col = component(t, "Collider")
            zc = t["position"][2]
            verts = [(x, y, z + zc) for x, y, z in col["vertices"]]
            tris = [col["triangles"][i:i + 3] for i in range(0, len(col["triangles"]), 3)]
            self.tiles.append((min(v[2] for v in verts), max(v[2] for v in verts), verts, tris))

    def height(self, x, z):
        for z0, z1, verts, tris in self.tiles:
            if not z0 - 1e-6 <= z <= z1 + 1e-6:
                continue
            for a, b, c in tris:
                (ax, ay, az), (bx, by, bz), (cx, cy, cz) = verts[a], verts[b], verts[c]
                d = (bz - cz) * (ax - cx) + (cx - bx) * (az - cz)
                if abs(d) < 1e-12:
                    continue
                u = ((bz - cz) * (x - cx) + (cx - bx) * (z - cz)) / d
                v = ((cz - az) * (x - cx) + (ax - cx) * (z - cz)) / d
                w = 1 - u - v
                if min(u, v, w) >= -1e-6:
                    return u * ay + v * by + w * cy
        return None


def road_line(doc):
    return component(top(doc, "RoadLine"), "RoadLine")["points"]


def x_at(line, z):
    for a, b in zip(line, line[1:]):
        if a[2] <= z <= b[2]:
            return a[0] + (b[0] - a[0]) * (z - a[2]) / (b[2] - a[2])
    return line[0][0] if z < line[0][2] else line[-1][0]


def instances(doc, group):
    return top(doc, group).get("children", [])


def by_template(doc, template, groups):
    return [o for g in groups for o in instances(doc, g) if o.get("template") == "track/" + template]


TRACK_GROUPS = ["Boxes", "Barrels", "BrakeBoxes", "Fences", "Zombies"]


class GroundTest(unittest.TestCase):
    def test_every_object_stands_on_the_ground_the_physics_sees(self):
        for n in LEVEL_NUMBERS:
            doc = level(n)
            ground = Surface(doc)
            for group in TRACK_GROUPS + ["Scenery"]:
                for o in instances(doc, group):
                    x, y, z = o["position"]
                    h = ground.height(x, z)
                    with self.subTest(level=n, object=o["name"]):
                        self.assertIsNotNone(h, "no ground under it")
                        self.assertAlmostEqual(y, h, delta=0.02)

    def test_ramps_rise_from_the_road_along_the_track(self):
        for n in LEVEL_NUMBERS:
            doc = level(n)
            ground = Surface(doc)
            ramps = instances(doc, "Ramps")
            self.assertTrue(ramps, "level %d has no ramps" % n)
            for r in ramps:
                x, y, z = r["position"]
                pitch = math.radians(-r["rotation"][0])
                with self.subTest(level=n, ramp=r["name"]):
                    # The deck's top edges, 1 thick and 6 long: the low one meets the road, the
                    # far one stands well above it.
                    def edge(along):
                        return (y + 0.5 * math.cos(pitch) + along * math.sin(pitch),
                                z - 0.5 * math.sin(pitch) + along * math.cos(pitch))
                    (low_y, low_z), (high_y, high_z) = edge(-3), edge(3)
                    self.assertAlmostEqual(low_y, ground.height(x, low_z), delta=0.06)
                    self.assertGreater(high_y - ground.height(x, high_z), 0.8)

    def test_tiles_cover_the_track_end_to_end_with_walls_on_both_sides(self):
        for n in LEVEL_NUMBERS:
            doc = level(n)
            rc = race(doc)
            finish = top(doc, "FinishPosition")["position"][2]
            line = road_line(doc)
            tiles = top(doc, "Terrain")["children"]
            spans = []
            for t in tiles:
                verts = [(x, y, z + t["position"][2]) for x, y, z in component(t, "Collider")["vertices"]]
                zs = [v[2] for v in verts]
                spans.append((min(zs), max(zs)))
                with self.subTest(level=n, tile=t["name"]):
                    self.assertLessEqual(max(zs) - min(zs), 100)
                    self.assertEqual(t["layer"], "track")
                    for z in sorted(set(zs)):
                        row = [v for v in verts if v[2] == z]
                        left, right = min(v[0] for v in row), max(v[0] for v in row)
                        middle = x_at(line, z)
                        # A wall on each side: the outermost column rises from the crest, well
                        # above any ground of the row, with the road's middle between the two.
                        for side in (left, right):
                            wall = [v[1] for v in row if v[0] == side]
                            ground = [v[1] for v in row if v[0] not in (left, right)]
                            self.assertEqual(len(wall), 2, "row %s: a wall face at x %s" % (z, side))
                            self.assertGreater(max(wall), max(ground) + 4, "row %s: the wall is low" % z)
                        self.assertLess(left + 20, middle)
                        self.assertGreater(right - 20, middle)
            spans.sort()
            for (a0, a1), (b0, b1) in zip(spans, spans[1:]):
                self.assertAlmostEqual(a1, b0, msg="gap between tiles in level %d" % n)
            ends = sorted(top(doc, name)["position"][2] for name in ("WallStart", "WallEnd"))
            self.assertLessEqual(spans[0][0], ends[0])
            self.assertGreaterEqual(spans[-1][1], ends[1])
            self.assertLess(ends[0], 0)
            self.assertGreater(ends[1], finish + 50)
            self.assertEqual(rc["terrains"], ["@terrain", "@scenery", "@hazards"])

    def test_road_verge_and_bank_are_drawn_in_different_materials(self):
        for n in LEVEL_NUMBERS:
            tile = top(level(n), "Terrain")["children"][0]
            renderer = component(tile["children"][0], "MeshRenderer")
            mesh = load(renderer["mesh"] + ".json")
            self.assertEqual(len(mesh["subMeshes"]), len(renderer["materials"]))
            road, kerb, verge, bank = renderer["materials"][:4]
            self.assertEqual(len({road, verge, bank}), 3, "level %d" % n)


class RoadLineTest(unittest.TestCase):
    def test_the_line_runs_start_to_finish_along_the_middle_of_the_road(self):
        for n in LEVEL_NUMBERS:
            doc = level(n)
            line = road_line(doc)
            ground = Surface(doc)
            finish = top(doc, "FinishPosition")["position"]
            with self.subTest(level=n):
                zs = [p[2] for p in line]
                self.assertTrue(all(a < b for a, b in zip(zs, zs[1:])), "z strictly increasing")
                self.assertEqual(zs[0], top(doc, "StartPosition")["position"][2])
                self.assertEqual(zs[-1], finish[2])
                self.assertAlmostEqual(line[-1][0], finish[0], delta=0.01)
                for x, y, z in line:
                    # On the road as the physics sees it, and flat across it on either side.
                    self.assertAlmostEqual(ground.height(x, z), y, delta=0.02)
                    self.assertAlmostEqual(ground.height(x - 4, z), y, delta=0.02)
                    self.assertAlmostEqual(ground.height(x + 4, z), y, delta=0.02)

    def test_every_level_bends_at_least_twenty_units_across(self):
        for n in LEVEL_NUMBERS:
            xs = [p[0] for p in road_line(level(n))]
            with self.subTest(level=n):
                self.assertGreaterEqual(max(xs) - min(xs), 20)

    def test_later_levels_bend_more_often(self):
        def turns(n):
            line = road_line(level(n))
            # Rows where the road heads more than 10 degrees off +z.
            return sum(abs(b[0] - a[0]) > math.tan(math.radians(10)) * (b[2] - a[2]) for a, b in zip(line, line[1:]))
        shares = [turns(n) / len(road_line(level(n))) for n in LEVEL_NUMBERS]
        for n in LEVEL_NUMBERS[1:]:
            with self.subTest(level=n):
                self.assertGreater(shares[n - 1], shares[0])

    def test_barricades_close_one_lane_and_leave_the_other_open(self):
        for n in LEVEL_NUMBERS:
            doc = level(n)
            line = road_line(doc)
            blocks = [o for o in instances(doc, "Hazards") if o["template"] in ("track/barricade", "track/wreck_pile")]
            if n > 1:
                self.assertTrue(blocks, "level %d has no barricades" % n)
            for o in blocks:
                x, _, z = o["position"]
                u = x - x_at(line, z)
                with self.subTest(level=n, barricade=o["name"]):
                    # Centred in a lane, so the far lane (7 wide less the barricade's overhang) is open.
                    self.assertGreater(abs(u), 3)
                    self.assertLess(abs(u), 4.5)


class ProgressionTest(unittest.TestCase):
    def counts(self, n):
        doc = level(n)
        zombies = instances(doc, "Zombies")
        return dict(length=top(doc, "FinishPosition")["position"][2],
                    zombies=len(zombies),
                    homers=sum(o["template"] == "track/homer" for o in zombies),
                    metal=len(by_template(doc, "metal_box", ["Boxes"])))

    def test_each_level_is_longer_and_denser_than_the_one_before(self):
        previous = None
        for n in LEVEL_NUMBERS:
            c = self.counts(n)
            if previous:
                for key in c:
                    with self.subTest(level=n, kind=key):
                        self.assertGreater(c[key], previous[key])
                for key in ("zombies", "homers", "metal"):
                    with self.subTest(level=n, per_length=key):
                        self.assertGreaterEqual(c[key] / c["length"], previous[key] / previous["length"])
            previous = c

    def test_designer_values_lead_from_level_to_level(self):
        for n in LEVEL_NUMBERS:
            rc = race(level(n))
            with self.subTest(level=n):
                self.assertEqual(rc["LevelMultiplier"], n)
                # The last level unlocks nothing: 0 is outside 1..5 and 1..4.
                self.assertEqual(rc["LevelToUnlock"], n + 1 if n < 5 else 0)
                self.assertEqual(rc["CarToUnlock"], n if n < 5 else 0)
                self.assertTrue(rc["LevelName"].startswith("Level %d" % n))
                others = [rc["PriceZombies"], rc["PriceWoodenBoxes"], rc["PriceArmyBoxes"]]
                self.assertGreater(min(rc["PriceHomers"], rc["PriceMetalBoxes"]), max(others))

    def test_build_list_numbers_the_levels_four_to_eight(self):
        scenes = {s["name"]: s.get("number") for s in load("build.json")["scenes"]}
        for n in LEVEL_NUMBERS:
            self.assertEqual(scenes.get("Level_%d" % n), n + 3)


class ContentTest(unittest.TestCase):
    def test_every_barrel_has_something_to_blow_up(self):
        radius = load("templates/track/barrel.json")["objects"][0]["components"][1]["radius"]
        for n in LEVEL_NUMBERS:
            doc = level(n)
            targets = [o["position"] for g in ("Boxes", "Zombies") for o in instances(doc, g)]
            for b in instances(doc, "Barrels"):
                near = [p for p in targets if math.dist(p, b["position"]) < radius - 1]
                with self.subTest(level=n, barrel=b["name"]):
                    self.assertGreaterEqual(len(near), 2)

    def test_box_rows_hold_all_three_kinds_and_brake_boxes_and_fences(self):
        for n in LEVEL_NUMBERS:
            doc = level(n)
            for template, group in (("wooden_box", "Boxes"), ("army_box", "Boxes"), ("metal_box", "Boxes"),
                                    ("brake_box", "BrakeBoxes"), ("fence", "Fences")):
                with self.subTest(level=n, kind=template):
                    self.assertTrue(by_template(doc, template, [group]))
            # Every group of track templates is culled: the zombies by the list they join, the
            # scenery with the terrain, every other group (whatever its name) as track objects.
            rc = race(doc)
            holders = ["@" + o["id"] for o in doc["objects"] if o.get("name") != "Zombies" and
                       any(c.get("template", "").startswith("track/") for c in o.get("children", []))]
            self.assertEqual(sorted(rc["trackObjects"]), sorted(h for h in holders if h not in rc["terrains"]))
            self.assertGreaterEqual(len(rc["trackObjects"]), 5)

    def test_scenery_and_ground_never_move_under_physics(self):
        for n in LEVEL_NUMBERS:
            doc = level(n)
            seen = set()
            for group in ("Terrain", "Scenery", "Ramps"):
                for o in top(doc, group).get("children", []):
                    parts = list(walk(o))
                    if "template" in o and o["template"] not in seen:
                        seen.add(o["template"])
                        parts += list(walk(load("templates/%s.json" % o["template"])["objects"][0]))
                    for p in parts:
                        with self.subTest(level=n, object=p.get("name")):
                            self.assertIsNone(component(p, "RigidBody"))
                            col = component(p, "Collider")
                            if col:
                                self.assertFalse(col.get("isTrigger", False))

    def test_every_named_asset_exists(self):
        def names(value):
            if isinstance(value, dict):
                for v in value.values():
                    yield from names(v)
            elif isinstance(value, list):
                for v in value:
                    yield from names(v)
            elif isinstance(value, str) and value.split("/")[0] in ("materials", "meshes", "sounds"):
                yield value
        for n in LEVEL_NUMBERS:
            doc = level(n)
            templates = {o["template"] for o in walk({"children": doc["objects"]}) if "template" in o}
            docs = [doc] + [load("templates/%s.json" % t) for t in templates]
            for name in set(x for d in docs for x in names(d)):
                if name.startswith("meshes/cars"):
                    continue
                with self.subTest(level=n, asset=name):
                    ext = "" if name.startswith("sounds") else ".json"
                    found = os.path.exists(os.path.join(ASSETS, name + ext)) or any(
                        os.path.exists(os.path.join(ASSETS, name + e)) for e in (".wav", ".ogg"))
                    self.assertTrue(found)


class CheckModeTest(unittest.TestCase):
    """--check against a private copy of the output, so the real assets are never touched."""

    def setUp(self):
        spec = importlib.util.spec_from_file_location("levelgen", os.path.join(ROOT, "tools", "levelgen", "generate.py"))
        self.gen = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(self.gen)
        self.dir = tempfile.mkdtemp()
        self.assets = os.path.join(self.dir, "assets")
        self.addCleanup(shutil.rmtree, self.dir)
        self.stderr = sys.stderr
        sys.stderr = open(os.devnull, "w")
        self.addCleanup(self.restore)
        self.assertEqual(self.main([]), 0)

    def main(self, argv):
        return self.gen.main(argv, root=self.dir)

    def restore(self):
        sys.stderr.close()
        sys.stderr = self.stderr

    def test_fresh_output_passes(self):
        self.assertEqual(self.main(["--check"]), 0)

    def test_edited_missing_or_left_over_files_fail(self):
        level3 = os.path.join(self.assets, "scenes", "Level_3.json")
        tile = os.path.join(self.assets, "meshes", "levels", "Level_2", "ground_00.json")
        stray = os.path.join(self.assets, "meshes", "levels", "Level_2", "ground_99.json")
        cases = [("edited level", lambda: open(level3, "a").write(" ")),
                 ("missing tile mesh", lambda: os.remove(tile)),
                 ("left-over tile mesh", lambda: shutil.copy(tile, stray))]
        for what, spoil in cases:
            with self.subTest(what):
                spoil()
                self.assertEqual(self.main(["--check"]), 1)
                self.assertEqual(self.main([]), 0)
                self.assertFalse(os.path.exists(stray), "writing removes what it no longer writes")
                self.assertEqual(self.main(["--check"]), 0)

    def test_a_designer_change_shows_in_the_level(self):
        level2 = self.gen.LEVELS[1]
        self.addCleanup(level2["density"].__setitem__, "metal", level2["density"]["metal"])
        level2["density"]["metal"] *= 2
        self.assertEqual(self.main(["--check"]), 1)


if __name__ == "__main__":
    unittest.main()
