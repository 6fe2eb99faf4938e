"""The ground of a level: the road's height along it and the banks beside it, the tile meshes
and colliders built from them, and the far land (horizon) outside the walls.

Layout: the road runs along +z from the start (z = 0) to the finish over gentle hills; the
ground is a row of triangle-mesh tiles, each TILE long, with banks and an outer wall on both
sides and walls across both ends, so the car cannot leave the world."""
import math
import random

from scenekit.scene import MESH, collider, rounded

from levelgen.plan import BANK_TOP, COMMAND, FLAT_HALF, KERB, OUTER, ROAD_HALF, RUN_OUT, START_FLAT, STEP, TILE
from levelgen.road import DROP, DROP_WIDTH, Road


class Ground:
    """The ground of one level, sampled every STEP along z and straight between samples, exactly
    as the tile meshes are built, so anything placed on the ground stands on what the physics
    sees. Per row: the road's height, the bank's height above it, the road's middle across x, its
    half width, and how far the ground beside it drops (a causeway)."""

    def __init__(self, lv, theme, rng):
        self.length = lv["length"]
        self.z0, self.z1 = -50, self.length + RUN_OUT
        self.route = Road(lv)
        amp = lv["hills"]
        waves = [(amp, rng.uniform(180, 260), rng.uniform(0, 2 * math.pi)),
                 (amp * 0.45, rng.uniform(70, 110), rng.uniform(0, 2 * math.pi))]
        bank, wobble = theme["bank"], theme["bank_wobble"]
        bank_phase = rng.uniform(0, 2 * math.pi)
        self.rows = list(range(self.z0, self.z1 + 1, STEP))
        self.road, self.bank, self.mid, self.halfw, self.sunk = {}, {}, {}, {}, {}
        for z in self.rows:
            w = self.fade(z)
            self.road[z] = w * sum(a * math.sin(2 * math.pi * z / wl + p) for a, wl, p in waves)
            self.bank[z] = bank + wobble * math.sin(2 * math.pi * z / 140 + bank_phase)
            self.mid[z] = round(self.route.middle(z), 3)
            self.halfw[z] = round(self.route.half(z), 3)
            self.sunk[z] = round(self.route.drop(z), 3)

    def fade(self, z):
        """0 on the level stretches at the start and finish, rising smoothly to 1 between them."""
        L = self.length

        def smooth(t):
            t = min(1.0, max(0.0, t))
            return t * t * (3 - 2 * t)
        return smooth((z - START_FLAT) / 80) * smooth((L - START_FLAT - z) / 80)

    def _lerp(self, table, z):
        z = min(max(z, self.z0), self.z1)
        i = min(int((z - self.z0) // STEP), len(self.rows) - 2)
        za, zb = self.rows[i], self.rows[i + 1]
        t = (z - za) / (zb - za)
        return table[za] * (1 - t) + table[zb] * t

    def cx(self, z):
        """The road's middle across x at z, straight between rows as the ground is."""
        return self._lerp(self.mid, z)

    def half(self, z):
        return self._lerp(self.halfw, z)

    def yaw(self, z):
        """The road's heading at z, in degrees from +z towards +x."""
        return math.degrees(math.atan2(self.cx(z + 1) - self.cx(z - 1), 2))

    def at(self, u, z):
        """The ground point `u` across from the road's middle at z."""
        return self.cx(z) + u

    def profile(self, u, road, bank, half=ROAD_HALF, sunk=0.0):
        """Height across the track at one row, `u` from the road's middle: the road and its kerbs,
        on a causeway the drop beside them, the flat to FLAT_HALF, up the bank, flat to the wall."""
        a = abs(u)
        e = half + KERB
        floor = road - sunk
        if a <= e:
            return road
        face = DROP_WIDTH * sunk / DROP  # the drop's face keeps its steepness as it eases in
        if sunk and a <= e + face:
            return road - sunk * (a - e) / face
        if a <= FLAT_HALF:
            return floor
        if a <= BANK_TOP:
            return floor + (bank + sunk) * (a - FLAT_HALF) / (BANK_TOP - FLAT_HALF)
        return road + bank

    def row_profile(self, u, z):
        """Height at a row of the ground, `u` from the road's middle."""
        return self.profile(u, self.road[z], self.bank[z], self.halfw[z], self.sunk[z])

    def height(self, x, z):
        return self.profile(x - self.cx(z), self._lerp(self.road, z), self._lerp(self.bank, z), self.half(z),
                            self._lerp(self.sunk, z))

    def slope(self, z):
        """The road's climb along z, in degrees, at z."""
        return math.degrees(math.atan2(self._lerp(self.road, z + 1) - self._lerp(self.road, z - 1), 2))

    def line(self):
        """The road's middle from the start to the finish, one point a row: [x, y, z]."""
        return [[self.mid[z], round(self.road[z], 3), z] for z in self.rows if 0 <= z <= self.length]


WALL_RISE = 1.2   # the drawn outer wall stands this far above the bank's crest
WALL_SOLID = 6.0  # the wall's collider reaches this far above the crest
WALL_THICK = 1.0
SINK = 0.03  # the drawn ground lies this far under the collision surface, so wheels never dip into it


def tile_rows(ground, i):
    za = ground.z0 + TILE * i
    return [z for z in ground.rows if za <= z <= za + TILE], za + TILE / 2


def cross_section(ground, z):
    """The drawn columns of one row, left to right: (u across from the road's middle, the band
    that runs from it to the next column). The causeway's stone sides are there on every row,
    closing to nothing where there is no drop, so all rows have the same columns."""
    h = ground.halfw[z]
    e = h + KERB
    d = DROP_WIDTH * ground.sunk[z] / DROP
    return [(-OUTER, "top"), (-BANK_TOP, "bank"), (-FLAT_HALF, "verge"), (-e - d, "wall"), (-e, "kerb"),
            (-h, "road"), (h, "kerb"), (e, "wall"), (e + d, "verge"), (FLAT_HALF, "bank"), (BANK_TOP, "top"),
            (OUTER, None)]


def solid_columns(ground, z, drop):
    """The collider's columns of one row: only where the cross-section bends. With `drop` (a tile
    that holds a causeway) the road's edges too, and a sliver of flat where the drop has closed,
    so that no triangle is empty."""
    if not drop:
        return [-OUTER, -BANK_TOP, -FLAT_HALF, FLAT_HALF, BANK_TOP, OUTER]
    e = ground.halfw[z] + KERB
    d = max(DROP_WIDTH * ground.sunk[z] / DROP, 0.3)
    return [-OUTER, -BANK_TOP, -FLAT_HALF, -e - d, -e, e, e + d, FLAT_HALF, BANK_TOP, OUTER]


SUBMESHES = ["road", "kerb", "verge", "bank", "top", "marking", "wall"]


def tile_collider(ground, i):
    """The tile's ground as the physics sees it, with the outer walls as faces rising from the
    bank's crest: they follow the road wherever it goes, so the car can never leave the world."""
    rows, zc = tile_rows(ground, i)
    drop = any(ground.sunk[z] > 0 for z in rows)
    verts, tris = [], []
    n = None
    for z in rows:
        cols = solid_columns(ground, z, drop)
        m = ground.mid[z]
        crest = ground.road[z] + ground.bank[z]
        row = [(m - OUTER, crest + WALL_SOLID)] + [(m + u, ground.row_profile(u, z)) for u in cols] + \
              [(m + OUTER, crest + WALL_SOLID)]
        n = len(row)
        verts += [[x, y, z - zc] for x, y in row]
    for r in range(len(rows) - 1):
        for c in range(n - 1):
            a, b, cc, d = r * n + c, r * n + c + 1, (r + 1) * n + c, (r + 1) * n + c + 1
            tris += [a, cc, b, b, cc, d]
    return collider(MESH, vertices=rounded(verts), triangles=tris)


def tile_mesh(ground, i):
    """The drawn ground of one tile: one sub-mesh per surface (road, kerbs, verge, banks, tops,
    the causeway's stone sides and the dashed centre line), each with its own vertices so the
    edges between surfaces stay sharp."""
    rows, zc = tile_rows(ground, i)
    parts = {name: ([], []) for name in SUBMESHES}  # name: (vertices, triangles)
    sections = {z: cross_section(ground, z) for z in rows}

    def quad_strip(name, c, lift):
        vs, ts = parts[name]
        base = len(vs)
        for z in rows:
            for k in (c, c + 1):
                u = sections[z][k][0]
                vs.append((ground.mid[z] + u, ground.row_profile(u, z) - SINK + lift, z - zc))
        for r in range(len(rows) - 1):
            a, b, cc, d = base + 2 * r, base + 2 * r + 1, base + 2 * r + 2, base + 2 * r + 3
            # Drawn front faces wind clockwise seen from above; the collider does not care.
            ts += [a, b, cc, b, d, cc]

    first = sections[rows[0]]
    for c in range(len(first) - 1):
        band = first[c][1]
        if band == "wall" and not any(ground.sunk[z] > 0 for z in rows):
            continue  # no causeway on this tile: the drop's band is empty
        quad_strip(band, c, 0)
    # The outer walls follow the crest row by row, so their tops run smooth over the hills: the
    # face towards the road, the top and the back, each its own strip so the edges stay sharp.
    vs, ts = parts["wall"]
    for side in (-1, 1):
        inner, outer = side * OUTER, side * (OUTER + WALL_THICK)
        for xa, ya, xb, yb in ((inner, -0.6, inner, WALL_RISE), (inner, WALL_RISE, outer, WALL_RISE),
                               (outer, WALL_RISE, outer, -0.6)):
            base = len(vs)
            for z in rows:
                crest = ground.road[z] + ground.bank[z]
                m = ground.mid[z]
                vs += [(m + xa, crest + ya, z - zc), (m + xb, crest + yb, z - zc)]
            for r in range(len(rows) - 1):
                a, b, c, d = base + 2 * r, base + 2 * r + 1, base + 2 * r + 2, base + 2 * r + 3
                ts += [a, b, c, b, d, c] if side > 0 else [a, c, b, b, c, d]
    # Dashes down the middle, one in each row interval, a thin strip just above the road.
    vs, ts = parts["marking"]
    for r in range(len(rows) - 1):
        base = len(vs)
        for z in (rows[r] + 3, rows[r] + 7):
            m = ground.cx(z)
            for x in (-0.12, 0.12):
                vs.append((m + x, ground.height(m, z) - SINK + 0.015, z - zc))
        ts += [base, base + 1, base + 2, base + 1, base + 3, base + 2]

    return mesh_doc(parts, SUBMESHES)


def mesh_doc(parts, order):
    """A mesh file from named (vertices, triangles) parts, one sub-mesh each in `order`. A
    triangle (a, b, c) faces the side of (c - a) x (b - a); normals are the mean of the faces
    that meet at a vertex, so parts that should look sharp-edged keep their own vertices."""
    positions, normals, indices, subs = [], [], [], []
    for name in order:
        vs, ts = parts[name]
        first = len(positions) // 3
        acc = [[0.0, 0.0, 0.0] for _ in vs]
        for t in range(0, len(ts), 3):
            a, b, c = (vs[k] for k in ts[t:t + 3])
            u = [b[k] - a[k] for k in range(3)]
            v = [c[k] - a[k] for k in range(3)]
            # With that winding the face's cross product points into the ground.
            nrm = [u[2] * v[1] - u[1] * v[2], u[0] * v[2] - u[2] * v[0], u[1] * v[0] - u[0] * v[1]]
            for k in ts[t:t + 3]:
                for j in range(3):
                    acc[k][j] += nrm[j]
        for p, nrm in zip(vs, acc):
            length = math.sqrt(sum(x * x for x in nrm)) or 1
            positions += p
            normals += [x / length for x in nrm]
        subs.append([len(indices), len(ts)])
        indices += [first + k for k in ts]
    return {"_generated": "written by " + COMMAND, "positions": [round(x, 3) + 0 for x in positions],
            "normals": [round(x, 4) + 0 for x in normals], "indices": indices, "subMeshes": subs}


def mesh_name(lv, i):
    return "meshes/levels/Level_%d/ground_%02d" % (lv["number"], i)


def horizon_name(lv):
    return "meshes/levels/Level_%d/horizon" % lv["number"]


# The land beyond the outer walls, out to where the fog has swallowed everything: columns at
# these distances past the wall's back, each rising to HORIZON_RISE of the theme's hill height.
HORIZON_OUT = [0, 15, 40, 80, 130, 200]
HORIZON_RISE = [-0.03, 0.1, 0.35, 0.75, 1.0, 0.8]
HORIZON_STEP = 20  # rows along z, and columns across the ends
HORIZON_BEHIND, HORIZON_AHEAD = 100, 250  # how far it reaches before the start wall and past the end wall


def add_box(part, x0, y0, z0, x1, y1, z1):
    """The four sides and the top of a box, each face with its own vertices."""
    vs, ts = part
    faces = [
        [(x1, y0, z0), (x1, y0, z1), (x1, y1, z0), (x1, y1, z1)],  # +x
        [(x0, y0, z0), (x0, y1, z0), (x0, y0, z1), (x0, y1, z1)],  # -x
        [(x0, y0, z1), (x0, y1, z1), (x1, y0, z1), (x1, y1, z1)],  # +z
        [(x0, y0, z0), (x1, y0, z0), (x0, y1, z0), (x1, y1, z0)],  # -z
        [(x0, y1, z0), (x1, y1, z0), (x0, y1, z1), (x1, y1, z1)],  # top
    ]
    for f in faces:
        base = len(vs)
        vs += f
        ts += [base, base + 1, base + 2, base + 1, base + 3, base + 2]


def horizon_mesh(lv, theme, ground):
    """One mesh for all the land outside the walls: hills (or mesas, or flat waste ground) in a
    horseshoe round the sides and the far end, and for a city or a yard a skyline of blocks,
    chimneys and cranes on it. Nothing reaches it, so it has no collider, and it is one draw
    per material however long the level."""
    h = theme["horizon"]
    rng = random.Random(lv["seed"] * 7919)
    phases = [rng.uniform(0, 2 * math.pi) for _ in range(4)]
    edge = OUTER + WALL_THICK
    za, zb = ground.z0 - HORIZON_BEHIND, ground.z1 + HORIZON_AHEAD

    def crest(z):
        return ground._lerp(ground.road, z) + ground._lerp(ground.bank, z)

    def rise_at(d):
        for k in range(len(HORIZON_OUT) - 1):
            if d <= HORIZON_OUT[k + 1]:
                t = (d - HORIZON_OUT[k]) / (HORIZON_OUT[k + 1] - HORIZON_OUT[k])
                return HORIZON_RISE[k] * (1 - t) + HORIZON_RISE[k + 1] * t
        return HORIZON_RISE[-1]

    def mid(z):
        return ground.cx(min(max(z, ground.z0), ground.z1))

    def height(x, z):
        # Measured from the road's middle, so the hills follow the road round its bends.
        x -= mid(z)
        d = max(abs(x) - edge, z - ground.z1, 0)
        n = 0.5 + 0.3 * math.sin(z / 53 + x / 37 + phases[0]) + 0.2 * math.sin(z / 19 - x / 29 + phases[1])
        n = min(1.0, max(0.0, n))
        if h["kind"] == "mesas":
            # Flat tops and steep sides: the hills cut off at a level.
            n = min(1.0, max(0.15, 2.2 * n - 0.7))
        rise = rise_at(d)
        return crest(min(max(z, ground.z0), ground.z1)) + (rise * h["height"] * n if rise > 0 else rise * 20)

    parts = {"land": ([], []), "blocks": ([], []), "detail": ([], [])}

    def grid(xs, zs):
        vs, ts = parts["land"]
        base = len(vs)
        for z in zs:
            for x in xs:
                vs.append((mid(z) + x, height(mid(z) + x, z), z))
        n = len(xs)
        for r in range(len(zs) - 1):
            for c in range(n - 1):
                a, b, cc, dd = base + r * n + c, base + r * n + c + 1, base + (r + 1) * n + c, base + (r + 1) * n + c + 1
                ts += [a, b, cc, b, dd, cc]

    # Rows as close as the ground's, so the land's inner edge keeps behind the walls round a bend.
    zs = list(range(za, zb + 1, STEP))
    grid([-(edge + d) for d in reversed(HORIZON_OUT)], zs)
    grid([edge + d for d in HORIZON_OUT], zs)
    # Across the far end, between the two sides.
    end_zs = [ground.z1 + d for d in HORIZON_OUT]
    across = [-edge] + list(range(-int(edge) + HORIZON_STEP, int(edge), HORIZON_STEP)) + [edge]
    grid(across, end_zs)

    skyline = h.get("skyline")
    if skyline:
        def standing(x, z, sx, sz):
            # The foot sits below the lowest ground under the box, so no block floats.
            return min(height(x + dx, z + dz) for dx in (-sx / 2, sx / 2) for dz in (-sz / 2, sz / 2)) - 1

        def spots():
            for side in (-1, 1):
                z = za + rng.uniform(0, 20)
                while z < zb:
                    yield side, z
                    z += rng.uniform(*skyline["gap"])
            for x in range(-int(edge) - 20, int(edge) + 21, 26):
                yield 0, (x, ground.z1 + rng.uniform(50, 110))

        for side, z in spots():
            if side == 0:
                x, z = z
            else:
                x = side * (edge + rng.uniform(*skyline["out"]))
            x += mid(z)
            sx, sz = rng.uniform(*skyline["width"]), rng.uniform(*skyline["width"])
            top = rng.uniform(*skyline["tall"])
            y0 = standing(x, z, sx, sz)
            add_box(parts["blocks"], x - sx / 2, y0, z - sz / 2, x + sx / 2, y0 + top + 1, z + sz / 2)
            roll = rng.random()
            if skyline["style"] == "city" and roll < 0.35:
                # A roof light on the taller blocks, red against the night.
                add_box(parts["detail"], x - 0.6, y0 + top + 1, z - 0.6, x + 0.6, y0 + top + 2.2, z + 0.6)
            elif skyline["style"] == "yard" and roll < 0.22:
                # A chimney beside the shed.
                cx = x + side * (sx / 2 + 2) if side else x
                add_box(parts["blocks"], cx - 1.2, y0, z - 1.2, cx + 1.2, y0 + top * 2.6, z + 1.2)
            elif skyline["style"] == "yard" and roll < 0.4 and side:
                # A gantry crane: two legs, a beam across on top and its jib reaching over the yard.
                legs_h = top + rng.uniform(10, 16)
                span = rng.uniform(14, 22)
                for dz in (-span / 2, span / 2):
                    add_box(parts["detail"], x - 0.8, y0, z + dz - 0.8, x + 0.8, y0 + legs_h, z + dz + 0.8)
                add_box(parts["detail"], x - 1.0, y0 + legs_h, z - span / 2 - 4, x + 1.0, y0 + legs_h + 2, z + span / 2 + 4)
                jib = -side * rng.uniform(12, 20)
                add_box(parts["detail"], min(x, x + jib) - 0.5, y0 + legs_h + 0.4, z - 0.6, max(x, x + jib) + 0.5,
                        y0 + legs_h + 1.4, z + 0.6)
    order = ["land"] + [k for k in ("blocks", "detail") if parts[k][0]]
    return mesh_doc(parts, order), order


def tile_count(ground):
    # Rounded up: a length that is no whole number of tiles still has ground up to the end wall.
    return -(-(ground.z1 - ground.z0) // TILE)

