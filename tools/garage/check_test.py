#!/usr/bin/env python3
"""The --check modes of the car generator and add_upgrades.py notice a committed file that is not
what they write. Runs both on a scratch copy of the files they own."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OWNED = ["assets/templates/cars", "assets/meshes/cars", "assets/scenes/TestGround.json", "tools/cars", "tools/scenekit",
         "tools/garage/add_upgrades.py", "tools/garage/upgrade_lists.json", "docs/upgrades.md",
         # The shells wear their liveries when the pictures are there, over the paints' colours.
         "assets/textures", "assets/materials"]


class CheckModes(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="zedway-gen-")
        for rel in OWNED:
            src, dst = os.path.join(ROOT, rel), os.path.join(self.tmp, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            (shutil.copytree if os.path.isdir(src) else shutil.copy)(src, dst)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def run_check(self, which):
        script = {"generate": "tools/cars/generate.py", "upgrades": "tools/garage/add_upgrades.py"}[which]
        args = [sys.executable, os.path.join(self.tmp, script), "--check"]
        if which == "upgrades":
            args += ["--doc", os.path.join(self.tmp, "docs", "upgrades.md")]
        return subprocess.run(args, capture_output=True, text=True)

    def edit(self, rel, pattern, replacement):
        path = os.path.join(self.tmp, rel)
        with open(path) as f:
            text = f.read()
        changed = re.sub(pattern, replacement, text, count=1)
        self.assertNotEqual(changed, text, "the fixture edit must change %s" % rel)
        with open(path, "w") as f:
            f.write(changed)

    def test_committed_files_pass(self):
        for which in ("generate", "upgrades"):
            r = self.run_check(which)
            self.assertEqual(r.returncode, 0, r.stderr)

    def test_a_hand_edit_is_reported_by_name(self):
        # A field the generator writes: only the generator's check owns it.
        self.edit("assets/templates/cars/AClass.json", r'"mass": 900', '"mass": 901')
        r = self.run_check("generate")
        self.assertEqual(r.returncode, 1)
        self.assertIn("out of date", r.stderr)
        self.assertIn("assets/templates/cars/AClass.json", r.stderr)
        self.assertNotIn("Muscle.json", r.stderr)
        # A price on the upgrade component: both checks see it.
        self.edit("assets/templates/cars/Muscle.json", r'"PricesMotor": \[\n(\s*)0,', r'"PricesMotor": [\n\g<1>1,')
        r = self.run_check("upgrades")
        self.assertEqual(r.returncode, 1)
        self.assertIn("Muscle.json is not what add_upgrades.py writes", r.stderr)
        self.assertNotIn("AClass.json", r.stderr)

    def test_a_missing_file_is_reported(self):
        os.remove(os.path.join(self.tmp, "docs", "upgrades.md"))
        for which in ("generate", "upgrades"):
            r = self.run_check(which)
            self.assertEqual(r.returncode, 1, which)
            self.assertIn("upgrades.md", r.stderr)

    def test_check_writes_nothing(self):
        self.edit("assets/templates/cars/AClass.json", r'"mass": 900', '"mass": 901')
        self.run_check("generate")
        self.run_check("upgrades")
        with open(os.path.join(self.tmp, "assets/templates/cars/AClass.json")) as f:
            self.assertIn('"mass": 901', f.read())


if __name__ == "__main__":
    unittest.main()
