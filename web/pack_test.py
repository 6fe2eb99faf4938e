#!/usr/bin/env python3
"""pack.py on a small assets folder: which file goes into which package, what each scene needs,
the package layout read back byte for byte, the gzipped copies, and what stays out."""
import gzip
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else json.dumps(data).encode())


def read_package(path):
    with open(path, "rb") as f:
        data = f.read()
    n = struct.unpack("<I", data[:4])[0]
    listing, at, out = json.loads(data[4:4 + n]), 4 + n, {}
    for name, size in listing:
        out[name] = data[at:at + size]
        at += size
    assert at == len(data), "bytes left over after the listed files"
    return out


class PackTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="zedway-pack-")
        a, cls.site = os.path.join(cls.tmp.name, "assets"), os.path.join(cls.tmp.name, "site")
        cls.assets = a
        write(a, "build.json", {"scenes": [{"name": "Splash", "number": 0}, {"name": "Menu", "number": 1},
                                           {"name": "Level_2", "number": 3}, {"name": "Level_1", "number": 2}]})
        write(a, "scenes/Splash.json", {"objects": [{"components": [{"type": "Image", "picture": "ui/logo.png"}]}]})
        write(a, "scenes/Menu.json", {"objects": [{"template": "cars/Car"},
                                                  {"components": [{"type": "Image", "picture": "ui/panel.png"}]}]})
        write(a, "scenes/Level_1.json", {"objects": [{"template": "cars/Car"}, {"mesh": "meshes/l1_ground",
                                                                                  "materials": ["materials/road"]}]})
        write(a, "scenes/Level_2.json", {"objects": [{"mesh": "meshes/l2_ground", "materials": ["materials/road"]}]})
        write(a, "templates/cars/Car.json", {"mesh": "meshes/car"})
        write(a, "materials/road.json", {"texture": "textures/road.png"})
        for rel in ("ui/logo.png", "ui/panel.png", "textures/road.png", "sounds/click.wav", "tools/gen.py",
                    "notes.md", "web/icon-192.png"):
            write(a, rel, ("bytes of " + rel).encode() * 50)
        write(a, "ui/panel.json", {"left": 4})
        for rel in ("meshes/car.json", "meshes/l1_ground.json", "meshes/l2_ground.json"):
            write(a, rel, {"vertices": [0, 1, 2] * 40})
        font = os.path.join(cls.tmp.name, "Font.ttf")
        write(cls.tmp.name, "Font.ttf", b"a font" * 100)
        os.makedirs(cls.site)
        write(cls.site, "zedway.wasm", b"\0asm" * 1000)
        write(cls.site, "zedway.js", b"var Module;" * 100)
        write(cls.site, "index.html", b"<head>\n<!-- first downloads -->\n</head>\n")
        subprocess.run([sys.executable, os.path.join(HERE, "pack.py"), "--assets", a, "--site", cls.site,
                        "--file", font + "@/fonts/Font.ttf"], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(cls.site, "packages.json")) as f:
            cls.index = json.load(f)
        cls.packages = {n: read_package(os.path.join(cls.site, p["file"])) for n, p in cls.index["packages"].items()}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def files(self, name):
        return sorted(self.packages[name])

    def test_each_file_goes_where_it_is_first_needed(self):
        cases = {
            # the splash's files, every scene file, what no scene names, the extra file
            "boot": ["/assets/build.json", "/assets/scenes/Level_1.json", "/assets/scenes/Level_2.json",
                     "/assets/scenes/Menu.json", "/assets/scenes/Splash.json", "/assets/sounds/click.wav",
                     "/assets/ui/logo.png", "/fonts/Font.ttf"],
            # a template, what the template names, and the insets beside a picture
            "Menu": ["/assets/meshes/car.json", "/assets/templates/cars/Car.json", "/assets/ui/panel.json",
                     "/assets/ui/panel.png"],
            # named by both levels, through a material
            "shared": ["/assets/materials/road.json", "/assets/textures/road.png"],
            "Level_1": ["/assets/meshes/l1_ground.json"],
            "Level_2": ["/assets/meshes/l2_ground.json"],
        }
        self.assertEqual(sorted(self.packages), sorted(cases))
        for name, want in cases.items():
            with self.subTest(package=name):
                self.assertEqual(self.files(name), want)

    def test_scenes_need_the_menu_the_shared_files_and_their_own(self):
        self.assertEqual(self.index["first"], ["boot"])
        self.assertEqual(self.index["scenes"]["Menu"], ["Menu"])
        self.assertEqual(self.index["scenes"]["Level_1"], ["Menu", "shared", "Level_1"])
        # packages.json lists them in build order, the order the page fetches them in
        self.assertEqual(list(self.index["packages"]), ["boot", "Menu", "shared", "Level_1", "Level_2"])

    def test_the_page_starts_the_first_downloads_under_their_versioned_names(self):
        with open(os.path.join(self.site, "index.html")) as f:
            html = f.read()
        wanted = ["zedway.wasm?v=" + self.index["files"]["zedway.wasm"]["hash"],
                  "zedway.js?v=" + self.index["files"]["zedway.js"]["hash"],
                  "packages/boot.pack?v=" + self.index["packages"]["boot"]["hash"]]
        links = [line for line in html.splitlines() if 'rel="preload"' in line]
        self.assertEqual([l.split('href="')[1].split('"')[0] for l in links], wanted)
        self.assertNotIn("first downloads", html)

    def test_files_the_game_never_reads_stay_out(self):
        everything = [f for p in self.packages.values() for f in p]
        for left_out in ("gen.py", "notes.md", "icon-192.png"):
            self.assertFalse([f for f in everything if f.endswith(left_out)], left_out)

    def test_bytes_and_gzipped_copies_are_the_originals(self):
        with open(os.path.join(self.assets, "textures/road.png"), "rb") as f:
            self.assertEqual(self.packages["shared"]["/assets/textures/road.png"], f.read())
        for rel in ["zedway.wasm", "zedway.js", "packages.json"] + [p["file"] for p in self.index["packages"].values()]:
            with self.subTest(file=rel):
                with open(os.path.join(self.site, rel), "rb") as f, gzip.open(os.path.join(self.site, rel + ".gz")) as g:
                    self.assertEqual(f.read(), g.read())

    def test_the_server_sends_the_gzipped_copy_to_a_browser_that_takes_it(self):
        import urllib.request
        server = subprocess.Popen([sys.executable, os.path.join(HERE, "serve.py"), "--dir", self.site, "--port", "0"],
                                  stdout=subprocess.PIPE)
        try:
            port = int(server.stdout.readline())
            with open(os.path.join(self.site, "zedway.wasm"), "rb") as f:
                raw = f.read()
            for takes, query in (("gzip, deflate, br", "?v=1"), ("", "")):
                with self.subTest(accept=takes, query=query):
                    req = urllib.request.Request("http://127.0.0.1:%d/zedway.wasm%s" % (port, query),
                                                 headers={"Accept-Encoding": takes} if takes else {})
                    with urllib.request.urlopen(req) as r:
                        body, enc = r.read(), r.headers.get("Content-Encoding")
                        self.assertEqual(r.headers.get("Content-Type"), "application/wasm")
                        cache = r.headers.get("Cache-Control")
                    self.assertEqual(enc, "gzip" if takes else None)
                    self.assertEqual(gzip.decompress(body) if takes else body, raw)
                    self.assertEqual("immutable" in cache, bool(query), cache)
        finally:
            server.terminate()
            server.wait()

    def test_the_version_follows_the_files(self):
        before = self.index["version"]
        write(self.assets, "meshes/l2_ground.json", {"vertices": [9]})
        try:
            subprocess.run([sys.executable, os.path.join(HERE, "pack.py"), "--assets", self.assets, "--site", self.site],
                           check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(self.site, "packages.json")) as f:
                after = json.load(f)
            self.assertNotEqual(after["version"], before)
            self.assertNotEqual(after["packages"]["Level_2"]["hash"], self.index["packages"]["Level_2"]["hash"])
            self.assertEqual(after["packages"]["Level_1"]["hash"], self.index["packages"]["Level_1"]["hash"])
        finally:
            write(self.assets, "meshes/l2_ground.json", {"vertices": [0, 1, 2] * 40})


class MeshSwapTest(unittest.TestCase):
    """--mesh-cache: the JSON meshes go in as the binary forms the engine's own packer wrote."""
    TRI = {"positions": [0, 0, 0, 1, 0, 0, 0, 1, 0], "normals": [0, 0, 1] * 3, "indices": [0, 1, 2]}

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="zedway-pack-meshes-")
        self.assets, self.site = os.path.join(self.tmp.name, "assets"), os.path.join(self.tmp.name, "site")
        self.cache = os.path.join(self.tmp.name, "cache")
        a = self.assets
        write(a, "build.json", {"scenes": [{"name": "Splash", "number": 0}, {"name": "Menu", "number": 1},
                                           {"name": "Level_1", "number": 2}]})
        write(a, "scenes/Splash.json", {"objects": []})
        write(a, "scenes/Menu.json", {"objects": [{"mesh": "meshes/tri"}]})
        write(a, "scenes/Level_1.json", {"objects": [{"mesh": "meshes/levels/ground"}]})
        write(a, "meshes/tri.json", self.TRI)
        write(a, "meshes/levels/ground.json", dict(self.TRI, positions=[0, 0, 0, 9, 0, 0, 0, 9, 0]))
        os.makedirs(self.site)
        os.makedirs(self.cache)
        write(self.site, "zedway.wasm", b"\0asm")
        write(self.site, "zedway.js", b"var Module;")

    def tearDown(self):
        self.tmp.cleanup()

    def pack(self):
        return subprocess.run([sys.executable, os.path.join(HERE, "pack.py"), "--assets", self.assets, "--site", self.site,
                               "--mesh-cache", self.cache], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_the_hash_is_the_engines(self):
        sys.path.insert(0, HERE)
        import pack
        # FNV-1a, 64 bits: the published check values.
        self.assertEqual(pack.fnv1a64(b""), 0xcbf29ce484222325)
        self.assertEqual(pack.fnv1a64(b"a"), 0xaf63dc4c8601ec8c)
        self.assertEqual(pack.fnv1a64(b"foobar"), 0x85944171f73967e8)

    def test_a_mesh_without_its_binary_form_stops_the_pack(self):
        run = self.pack()
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("no binary form of meshes/", run.stderr)

    def test_the_engines_binary_meshes_replace_the_json(self):
        meshpack = os.environ.get("ZEDWAY_MESHPACK")
        if not meshpack:
            self.skipTest("ZEDWAY_MESHPACK names no zedway-meshpack (CTest sets it)")
        subprocess.run([meshpack, self.assets, self.cache], check=True, stdout=subprocess.DEVNULL)
        run = self.pack()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("2 meshes in their binary form", run.stdout)
        with open(os.path.join(self.site, "packages.json")) as f:
            index = json.load(f)
        menu = read_package(os.path.join(self.site, index["packages"]["Menu"]["file"]))
        level = read_package(os.path.join(self.site, index["packages"]["Level_1"]["file"]))
        self.assertEqual(sorted(menu), ["/assets/meshes/tri.zwm"])
        self.assertEqual(sorted(level), ["/assets/meshes/levels/ground.zwm"])
        sys.path.insert(0, HERE)
        import pack
        packed = level["/assets/meshes/levels/ground.zwm"]
        with open(os.path.join(self.assets, "meshes/levels/ground.json"), "rb") as f:
            made = os.path.join(self.cache, "%016x.zwm" % pack.fnv1a64(f.read()))
        with open(made, "rb") as f:
            self.assertEqual(pack.mesh_in_order(packed), f.read(), "regrouped for gzip, and put back byte for byte")
        self.assertNotEqual(packed[32:], pack.mesh_in_order(packed)[32:])
        self.assertEqual(index["meshes"]["count"], 2)


if __name__ == "__main__":
    unittest.main()
