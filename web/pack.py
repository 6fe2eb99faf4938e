#!/usr/bin/env python3
"""Packs the game's files for the web page, in the order a player needs them.

    pack.py --assets ASSETS --file SRC@/DEST ... --first Splash --then Menu --site DIR [--mesh-cache DIR]

The scene named by --first (with every scene file, and every file no scene names, which code
may read) goes into "boot", fetched before the game starts; the scene named by --then into its own package, fetched
while the first one plays. Each other scene gets a package of the files only it names; files
that several of them name go into "shared". DIR/packages.json lists the packages,
what each scene needs, and a version that changes with any file of the site; every package and
the page's own files get a gzipped copy beside them, which the server sends to a browser that
takes gzip. Files the game never reads (generator scripts, notes, the home-screen icons, which
the page serves itself) stay out.

With --mesh-cache (the binary meshes tools/meshpack wrote, each under the hash of its JSON
text), every JSON mesh goes in as its binary form, NAME.zwm beside where NAME.json would be;
the game reads that when the JSON is not there. A mesh without its binary form stops the pack.
In the package a binary mesh's bytes are regrouped so that gzip finds what repeats (floats
compress badly byte by byte): after its 32-byte header, byte j of every 32-byte vertex, for j
from 0 to 31, then byte k of every 4-byte word of the rest, for k from 0 to 3. The page puts
them back in order as it writes the file (zedway-page.js, meshInOrder).

A package is: 4 bytes little-endian, the length of a JSON list of [path, bytes]; that list; the
files' bytes one after another.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import struct
import sys

SKIPPED_SUFFIXES = (".py", ".md", ".txt", ".sh")
SKIPPED_DIRS = ("web",)  # served beside the page


def strings(value, out):
    if isinstance(value, str):
        out.append(value)
    elif isinstance(value, list):
        for v in value:
            strings(v, out)
    elif isinstance(value, dict):
        for v in value.values():
            strings(v, out)


class Assets:
    def __init__(self, root):
        self.root = root
        self.files = []
        for d, subdirs, names in os.walk(root):
            rel = os.path.relpath(d, root)
            if rel.split(os.sep)[0] in SKIPPED_DIRS:
                continue
            for n in names:
                if n.endswith(SKIPPED_SUFFIXES):
                    continue
                self.files.append(os.path.normpath(os.path.join(rel, n)).replace(os.sep, "/"))
        self.files.sort()
        self.by_stem = {}
        for f in self.files:
            self.by_stem.setdefault(os.path.splitext(f)[0], []).append(f)
        self.known = set(self.files)

    def resolve(self, s):
        """The files a string in a scene may stand for: a path, a path without its extension, a
        template path; with each, the files beside it of the same name (a picture's insets)."""
        if len(s) > 200 or " " in s:
            return []
        out = []
        for base in (s, "templates/" + s):
            stem = os.path.splitext(base)[0] if base in self.known else base
            out += self.by_stem.get(stem, [])
        return out

    def closure(self, start):
        seen, todo = set(), [start]
        while todo:
            f = todo.pop()
            if f in seen:
                continue
            seen.add(f)
            if f.endswith(".json"):
                found = []
                with open(os.path.join(self.root, f), encoding="utf-8") as fh:
                    strings(json.load(fh), found)
                for s in found:
                    todo += self.resolve(s)
        return seen


def write_package(path, entries):
    """entries: [(path in the game's file system, source file or the bytes themselves)]"""
    listing = [[dest, len(src) if isinstance(src, bytes) else os.path.getsize(src)] for dest, src in entries]
    head = json.dumps(listing, separators=(",", ":")).encode()
    with open(path, "wb") as out:
        out.write(struct.pack("<I", len(head)))
        out.write(head)
        for _, src in entries:
            if isinstance(src, bytes):
                out.write(src)
                continue
            with open(src, "rb") as fh:
                shutil.copyfileobj(fh, out)


MESH_HEAD, VERTEX = 32, 32


def mesh_for_gzip(data):
    """A binary mesh regrouped as the module docstring says; mesh_in_order undoes it."""
    vertices = struct.unpack_from("<I", data, 16)[0] * VERTEX
    block, rest = data[MESH_HEAD:MESH_HEAD + vertices], data[MESH_HEAD + vertices:]
    if len(data) < MESH_HEAD or len(block) != vertices or len(rest) % 4:
        raise ValueError("not a binary mesh")
    return data[:MESH_HEAD] + b"".join(block[j::VERTEX] for j in range(VERTEX)) + b"".join(rest[k::4] for k in range(4))


def mesh_in_order(data):
    vertices = struct.unpack_from("<I", data, 16)[0] * VERTEX
    out = bytearray(len(data))
    out[:MESH_HEAD] = data[:MESH_HEAD]
    count = vertices // VERTEX
    for j in range(VERTEX):
        out[MESH_HEAD + j:MESH_HEAD + vertices:VERTEX] = data[MESH_HEAD + j * count:MESH_HEAD + (j + 1) * count]
    words, at = (len(data) - MESH_HEAD - vertices) // 4, MESH_HEAD + vertices
    for k in range(4):
        out[at + k::4] = data[at + k * words:at + (k + 1) * words]
    return bytes(out)


def fnv1a64(data):
    """The hash the engine names a mesh's binary form by (Mesh::sourceHash)."""
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


class MeshSwap:
    """JSON meshes as their binary forms from the cache; counts the bytes either way."""

    def __init__(self, cache):
        self.cache = cache
        self.json_bytes = self.binary_bytes = self.count = 0

    def entry(self, rel, dest, src):
        if not self.cache or not (rel.startswith("meshes/") and rel.endswith(".json")):
            return dest, src
        with open(src, "rb") as fh:
            text = fh.read()
        binary = os.path.join(self.cache, "%016x.zwm" % fnv1a64(text))
        if not os.path.isfile(binary):
            sys.exit("pack.py: no binary form of %s in %s (run zedway-meshpack)" % (rel, self.cache))
        with open(binary, "rb") as fh:
            data = fh.read()
        self.json_bytes += len(text)
        self.binary_bytes += len(data)
        self.count += 1
        return dest[:-len(".json")] + ".zwm", mesh_for_gzip(data)


def gzip_beside(path):
    with open(path, "rb") as fh:
        data = fh.read()
    packed = gzip.compress(data, 9, mtime=0)
    with open(path + ".gz", "wb") as out:
        out.write(packed)
    return len(data), len(packed)


def versioned(file, hash):
    return file + "?v=" + hash  # as the page asks for it (zedway-page.js)


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as fh:
        for block in iter(lambda: fh.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()[:16]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--assets", required=True)
    p.add_argument("--file", action="append", default=[], help="SRC@/DEST: a file outside the assets, into the menu package")
    p.add_argument("--first", default="Splash")
    p.add_argument("--then", default="Menu")
    p.add_argument("--mount", default="/assets", help="where the game finds the assets folder")
    p.add_argument("--site", required=True, help="the page's folder: packages go in, its files get gzipped")
    p.add_argument("--mesh-cache", help="binary meshes by the hash of their JSON (zedway-meshpack)")
    a = p.parse_args()

    assets = Assets(a.assets)
    meshes = MeshSwap(a.mesh_cache)
    scenes = sorted(f[len("scenes/"):-len(".json")] for f in assets.files
                    if f.startswith("scenes/") and f.endswith(".json"))
    first = [a.first, a.then]
    for s in first:
        if s not in scenes:
            sys.exit("pack.py: no scene %s in %s" % (s, a.assets))
    needed = {s: assets.closure("scenes/%s.json" % s) for s in scenes}
    # Every scene file comes first: the game checks its build list against them as it starts.
    boot = set(needed[a.first]) | {"scenes/%s.json" % s for s in scenes}
    # Later scenes in the order a player meets them (their build numbers), unnumbered ones last:
    # the page fetches the packages in this order once the game runs.
    numbers = {}
    build_list = os.path.join(a.assets, "build.json")
    if os.path.exists(build_list):
        with open(build_list, encoding="utf-8") as fh:
            for e in json.load(fh).get("scenes", []):
                numbers[e["name"]] = e.get("number", 1000)
    later = sorted((s for s in scenes if s not in first), key=lambda s: (numbers.get(s, 1000), s))
    named_later = set().union(*(needed[s] for s in later)) if later else set()
    # What no scene names may be read by code at any time: it comes first.
    boot |= set(assets.files) - named_later - needed[a.then] - boot
    menu = needed[a.then] - boot
    users = {}
    for s in later:
        for f in needed[s] - boot - menu:
            users.setdefault(f, []).append(s)
    groups = {"boot": sorted(boot), a.then: sorted(menu), "shared": sorted(f for f, u in users.items() if len(u) > 1)}
    for s in later:
        groups[s] = sorted(f for f, u in users.items() if u == [s])

    os.makedirs(os.path.join(a.site, "packages"), exist_ok=True)
    index = {"packages": {}, "scenes": {}}
    for name, files in groups.items():
        if not files and name != "boot":
            continue
        entries = [meshes.entry(f, a.mount + "/" + f, os.path.join(a.assets, f)) for f in files]
        if name == "boot":
            for spec in a.file:
                src, dest = spec.split("@", 1)
                entries.append((dest, src))
        rel = "packages/%s.pack" % name
        write_package(os.path.join(a.site, rel), entries)
        raw, packed = gzip_beside(os.path.join(a.site, rel))
        index["packages"][name] = {"file": rel, "bytes": raw, "gzipped": packed,
                                   "hash": digest(os.path.join(a.site, rel))}
    index["first"] = ["boot"]
    index["then"] = a.then
    index["scenes"][a.then] = [a.then]
    for s in later:
        index["scenes"][s] = [g for g in (a.then, "shared", s) if g in index["packages"]]

    # The page starts the first downloads while it is read, before its script has asked for the
    # list of packages: the versioned names go into it here.
    first_files = [versioned("zedway.wasm", digest(os.path.join(a.site, "zedway.wasm"))),
                   versioned("zedway.js", digest(os.path.join(a.site, "zedway.js")))]
    first_files += [versioned(index["packages"][n]["file"], index["packages"][n]["hash"]) for n in index["first"]]
    page = os.path.join(a.site, "index.html")
    if os.path.exists(page):
        with open(page, encoding="utf-8") as fh:
            html = fh.read()
        # (a fetch() goes in the "cors" mode, a script element in none: the links match them)
        links = "".join(('<link rel="preload" href="%s" as="script">\n' if ".js?" in f else
                         '<link rel="preload" href="%s" as="fetch" crossorigin>\n') % f for f in first_files)
        with open(page, "w", encoding="utf-8") as fh:
            fh.write(html.replace("<!-- first downloads -->\n", links))

    # The page's own files, gzipped too; the version covers everything the site serves.
    site_files = ["zedway.wasm", "zedway.js", "zedway-page.js", "index.html", "sw.js", "manifest.webmanifest"]
    h = hashlib.sha256()
    for f in site_files:
        path = os.path.join(a.site, f)
        if os.path.exists(path):
            gzip_beside(path)
            h.update(f.encode() + digest(path).encode())
    for name in sorted(index["packages"]):
        h.update(name.encode() + index["packages"][name]["hash"].encode())
    index["version"] = h.hexdigest()[:16]
    index["files"] = {f: {"hash": digest(os.path.join(a.site, f)), "bytes": os.path.getsize(os.path.join(a.site, f))}
                      for f in ("zedway.wasm", "zedway.js")}
    if meshes.count:
        index["meshes"] = {"count": meshes.count, "jsonBytes": meshes.json_bytes, "binaryBytes": meshes.binary_bytes}
    with open(os.path.join(a.site, "packages.json"), "w") as out:
        json.dump(index, out, indent=1)
    gzip_beside(os.path.join(a.site, "packages.json"))
    for name, pk in index["packages"].items():
        print("  %-12s %9d bytes gzipped (%d raw, %d files)" % (name, pk["gzipped"], pk["bytes"], len(groups[name])
              + (len(a.file) if name == "boot" else 0)))
    if meshes.count:
        print("  %d meshes in their binary form: %d bytes (%d as JSON)" % (meshes.count, meshes.binary_bytes, meshes.json_bytes))


if __name__ == "__main__":
    main()
