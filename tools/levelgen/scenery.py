"""Roadside scenery: the templates (trees, houses, rocks, containers, towers, lamps, wrecks, ...)
and where a level stands them, in its theme's mix. Scenery is static: a collider without a body
on the ground's layer, or no collider at all where the car cannot reach it, so it costs the
physics nothing; every mesh is marked static so the renderer merges it with its neighbours."""
from scenekit.scene import box_collider, cube, document, fixed, obj, shape

from levelgen.plan import BANK_TOP, FLAT_HALF, GROUND, OUTER, ROAD_HALF, STEP, placed

def solid(name, center, size, children, layer=GROUND):
    return obj(name, layer=layer, components=[box_collider(center, size)], children=children)


def tree_template(kind):
    h = 5.5
    kids = [shape("Trunk", "cylinder", (0, h / 2, 0), (0.45, h / 2, 0.45), "track-bark")]
    if kind == "dead_tree":
        kids += [cube("Branch1", (0.55, h * 0.72, 0), (1.5, 0.16, 0.16), "track-bark", rot=(0, 0, 30)),
                 cube("Branch2", (-0.45, h * 0.55, 0.2), (1.2, 0.13, 0.13), "track-bark", rot=(0, 30, -35)),
                 cube("Branch3", (0.1, h * 0.88, -0.3), (0.9, 0.11, 0.11), "track-bark", rot=(30, 0, -60))]
    elif kind == "pine":
        # Tiers of flattened spheres, widest at the bottom, read as a fir from the road.
        for i, (y, w) in enumerate(((2.4, 3.6), (4.0, 2.8), (5.5, 2.0), (6.8, 1.2))):
            kids.append(shape("Tier%d" % i, "sphere", (0, y, 0), (w, 2.0, w), "lvl-pine-needles"))
        kids[0] = shape("Trunk", "cylinder", (0, 1.5, 0), (0.4, 1.5, 0.4), "track-bark")
    else:
        kids += [shape("Crown", "sphere", (0, h + 1, 0), (3.4, 3.6, 3.4), "track-leaves"),
                 shape("Crown2", "sphere", (0.8, h + 2, 0.2), (2.3, 2.3, 2.3), "track-leaves")]
    # Trunks are solid: a car that climbs the bank stops against them rather than through them.
    return document(solid(kind.replace("_", " ").title().replace(" ", ""), (0, 2.5, 0), (0.5, 5, 0.5), kids))


def house():
    w, h, d = 7.0, 3.6, 6.0
    kids = [cube("Walls", (0, h / 2, 0), (w, h, d), "lvl-house-wall"),
            cube("RoofL", (0, h + 1.0, -d / 4 - 0.05), (w + 0.6, 0.25, d / 2 * 1.28), "lvl-roof-tiles", rot=(-35, 0, 0)),
            cube("RoofR", (0, h + 1.0, d / 4 + 0.05), (w + 0.6, 0.25, d / 2 * 1.28), "lvl-roof-tiles", rot=(35, 0, 0)),
            cube("Gable", (0, h + 0.55, 0), (w - 0.1, 1.1, d * 0.6), "lvl-house-wall"),
            cube("Chimney", (w / 3, h + 1.8, 0.8), (0.6, 1.4, 0.6), "brick"),
            cube("Door", (0, 1.0, d / 2 + 0.02), (1.0, 2.0, 0.05), "track-wood-dark")]
    for i, x in enumerate((-2.3, 2.3)):
        for side, z in (("F", d / 2 + 0.02), ("B", -d / 2 - 0.02)):
            kids.append(cube("Window%s%d" % (side, i), (x, 2.0, z), (1.2, 1.0, 0.05), "glass"))
    return document(solid("House", (0, h / 2, 0), (w, h, d), kids))


def cactus():
    kids = [shape("Stem", "cylinder", (0, 1.8, 0), (0.55, 1.8, 0.55), "lvl-cactus"),
            shape("Top", "sphere", (0, 3.6, 0), (0.55, 0.5, 0.55), "lvl-cactus"),
            shape("ArmL", "cylinder", (-0.6, 1.6, 0), (0.35, 0.35, 0.35), "lvl-cactus", rot=(0, 0, 90)),
            shape("ArmLUp", "cylinder", (-0.85, 2.3, 0), (0.35, 0.7, 0.35), "lvl-cactus"),
            shape("ArmR", "cylinder", (0.55, 2.2, 0), (0.3, 0.3, 0.3), "lvl-cactus", rot=(0, 0, 90)),
            shape("ArmRUp", "cylinder", (0.75, 2.75, 0), (0.3, 0.55, 0.3), "lvl-cactus")]
    return document(solid("Cactus", (0, 1.8, 0), (0.6, 3.6, 0.6), kids))


def rock():
    kids = [shape("Boulder", "sphere", (0, 0.6, 0), (3.0, 1.8, 2.4), "track-rock"),
            shape("Chip", "sphere", (1.4, 0.3, 0.6), (1.2, 0.8, 1.0), "track-rock")]
    return document(solid("Rock", (0, 0.6, 0), (2.6, 1.4, 2.0), kids))


def container_parts(colour, y=0.0, prefix=""):
    w, h, d = 2.5, 2.6, 6.0
    kids = [cube("Box", (0, h / 2, 0), (w, h, d), colour)]
    for i in range(7):
        kids.append(cube("Rib%d" % i, (0, h / 2, -d / 2 + 0.5 + i * (d - 1) / 6), (w + 0.06, h - 0.1, 0.08), colour))
    kids += [cube("DoorBar1", (-0.4, h / 2, d / 2 + 0.05), (0.06, h - 0.2, 0.06), "grey"),
             cube("DoorBar2", (0.4, h / 2, d / 2 + 0.05), (0.06, h - 0.2, 0.06), "grey"),
             cube("Rust", (0.5, 0.4, -d / 2 - 0.01), (1.0, 0.6, 0.02), "track-rust")]
    for k in kids:
        k["name"] = prefix + k["name"]
        k["position"][1] += y
    return kids


def container(colour):
    w, h, d = 2.5, 2.6, 6.0
    return document(solid("Container", (0, h / 2, 0), (w, h, d), container_parts(colour)))


def container_stack(lower, upper):
    """Two containers, the upper set down a little askew, as a yard stacks them."""
    w, h, d = 2.5, 2.6, 6.0
    top = container_parts(upper, h, "Upper")
    return document(solid("ContainerStack", (0, h, 0), (w, 2 * h, d), container_parts(lower) + [
        obj("Upper", (0.15, 0, 0.3), (0, 4, 0), children=top)]))


def tank():
    kids = [shape("Drum", "cylinder", (0, 3, 0), (5, 3, 5), "metal"),
            shape("Roof", "sphere", (0, 6, 0), (5, 1.2, 5), "grey"),
            shape("Band", "cylinder", (0, 4, 0), (5.06, 0.15, 5.06), "track-rust"),
            cube("Ladder", (0, 3, 2.55), (0.5, 6, 0.08), "yellow")]
    return document(solid("Tank", (0, 3, 0), (4.4, 6, 4.4), kids))


def warehouse():
    # Its front (the shutter) is +z, like every building's, so a level turns it to the road;
    # it is 9 deep so that it fits between the bank's crest and the outer wall.
    w, h, d = 14.0, 6.0, 9.0
    kids = [cube("Walls", (0, h / 2, 0), (w, h, d), "brick"),
            cube("Roof", (0, h + 0.15, 0), (w + 0.4, 0.3, d + 0.4), "lvl-corrugated"),
            cube("Shutter", (0, 2.2, d / 2 + 0.03), (4.5, 4.4, 0.05), "lvl-corrugated"),
            cube("Stripe", (0, 4.7, d / 2 + 0.04), (4.7, 0.3, 0.05), "yellow")]
    for i in range(4):
        kids.append(cube("Window%d" % i, (-w / 2 + 2 + i * 3.3, 5.2, d / 2 + 0.03), (1.6, 0.7, 0.05), "glass"))
    return document(solid("Warehouse", (0, h / 2, 0), (w, h, d), kids))


def tower(material, name):
    w, h, d = 9.0, 24.0, 9.0
    kids = [cube("Block", (0, h / 2, 0), (w, h, d), material),
            cube("Cornice", (0, h + 0.2, 0), (w + 0.4, 0.4, d + 0.4), "grey"),
            cube("RoofBox", (1.5, h + 1.2, -1), (2.5, 1.6, 2.5), "grey"),
            cube("Aerial", (-2, h + 2.5, 1.5), (0.1, 5, 0.1), "grey"),
            cube("AerialLight", (-2, h + 5.05, 1.5), (0.25, 0.25, 0.25), "lvl-beacon")]
    return document(solid(name, (0, h / 2, 0), (w, h, d), kids))


def street_light(lit):
    """A lamp post; lit ones throw a soft pool of light on the road below the head."""
    kids = [cube("Pole", (0, 3, 0), (0.15, 6, 0.15), "grey"),
            cube("Arm", (0.7, 6, 0), (1.4, 0.1, 0.1), "grey"),
            cube("Head", (1.3, 5.9, 0), (0.6, 0.15, 0.3), "lvl-lamp-lit" if lit else "track-lamp")]
    if lit:
        kids += [shape("Glow", "sphere", (1.3, 5.75, 0), (0.9, 0.3, 0.6), "lvl-lamp-glow"),
                 shape("Pool", "cylinder", (1.6, 0.06, 0), (6, 0.01, 6), "lvl-lamp-pool")]
    return document(solid("StreetLight", (0, 3, 0), (0.15, 6, 0.15), kids))


def neon_sign():
    kids = [cube("LegL", (-1.8, 2, 0), (0.2, 4, 0.2), "grey"),
            cube("LegR", (1.8, 2, 0), (0.2, 4, 0.2), "grey"),
            cube("Board", (0, 4.8, 0), (5, 2, 0.2), "black"),
            cube("TubeTop", (0, 5.5, 0.12), (4.4, 0.14, 0.04), "lvl-neon-pink"),
            cube("TubeBottom", (0, 4.1, 0.12), (4.4, 0.14, 0.04), "lvl-neon-pink"),
            cube("Word", (0, 4.8, 0.12), (3.2, 0.5, 0.04), "lvl-neon-cyan"),
            # A soft halo round the tubes, so the sign lights the night around it.
            cube("GlowPink", (0, 4.8, 0.2), (5.6, 2.4, 0.01), "lvl-neon-glow-pink"),
            cube("GlowCyan", (0, 4.8, 0.22), (3.8, 0.9, 0.01), "lvl-neon-glow-cyan")]
    return document(solid("NeonSign", (0, 2, 0), (4, 4, 0.3), kids))


def wreck_template(colour):
    kids = [cube("Body", (0, 0.55, 0), (1.8, 0.7, 4.2), colour),
            cube("Cabin", (0, 1.15, -0.3), (1.6, 0.55, 2.0), colour),
            cube("Glass", (0, 1.15, 0.72), (1.4, 0.4, 0.04), "glass"),
            cube("Scorch", (0, 0.92, 1.2), (1.5, 0.02, 1.4), "track-scorch")]
    for i, (x, z) in enumerate(((-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3))):
        kids.append(shape("Tyre%d" % i, "cylinder", (x, 0.3, z), (0.6, 0.12, 0.6), "rubber", rot=(0, 0, 90)))
    return document(solid("Wreck", (0, 0.75, 0), (1.8, 1.5, 4.2), kids))


def pallets():
    kids = []
    for i in range(4):
        kids.append(cube("Pallet%d" % i, (0, 0.1 + i * 0.25, 0), (1.6, 0.15, 1.2), "track-wood-dark" if i % 2 else "wood"))
    kids.append(cube("Sacks", (0.1, 1.25, 0), (1.3, 0.5, 1.0), "track-cardboard"))
    return document(solid("Pallets", (0, 0.75, 0), (1.6, 1.5, 1.2), kids))


def log_pile():
    kids = [shape("Log%d" % i, "cylinder", (x, y, 0), (0.6, 2.2, 0.6), "track-bark", rot=(90, 0, 0))
            for i, (x, y) in enumerate(((-0.6, 0.3), (0, 0.3), (0.6, 0.3), (-0.3, 0.82), (0.3, 0.82)))]
    return document(solid("Logs", (0, 0.6, 0), (1.8, 1.2, 4.4), kids))


SCENERY_TEMPLATES = {
    "tree": lambda: tree_template("tree"),
    "dead_tree": lambda: tree_template("dead_tree"),
    "pine": lambda: tree_template("pine"),
    "house": house,
    "cactus": cactus,
    "rock": rock,
    "container_red": lambda: container("track-rust"),
    "container_blue": lambda: container("lvl-container-blue"),
    "container_green": lambda: container("army-green"),
    "container_stack": lambda: container_stack("track-rust", "army-green"),
    "container_stack_blue": lambda: container_stack("lvl-container-blue", "track-rust"),
    "tank": tank,
    "warehouse": warehouse,
    "office_tower": lambda: tower("lvl-night-facade", "OfficeTower"),
    "street_light": lambda: street_light(False),
    "street_light_lit": lambda: street_light(True),
    "neon_sign": neon_sign,
    "wreck": lambda: wreck_template("track-rust"),
    "wreck_teal": lambda: wreck_template("car-minivan-teal"),
    "pallets": pallets,
    "logs": log_pile,
}
TEMPLATES = {name: (lambda make: lambda: fixed(make()))(make) for name, make in SCENERY_TEMPLATES.items()}


def place_scenery(lv, theme, ground, rng):
    """Roadside scenery, on the verge and on the bank's crest, in the theme's mix."""
    items = []
    L = ground.z1
    per_side = lv["density"]["scenery"] * theme.get("scenery_scale", 1)
    choices = theme["scenery"]
    total = sum(w for _, w, _ in choices)

    def pick():
        r = rng.uniform(0, total)
        for name, w, where in choices:
            r -= w
            if r <= 0:
                return name, where
        return choices[-1][0], choices[-1][2]

    n = 0
    step = 100 / per_side
    for side in (-1, 1):
        z = ground.z0 + 8 + rng.uniform(0, step)
        while z < L - 8:
            name, where = pick()
            if where == "verge" and ground.route.fork_side(z, 15) == side:
                # The fork's dirt track runs along this verge: nothing may stand on it.
                z += step
                continue
            if where == "top":
                big = name in ("house", "warehouse", "office_tower", "tank")
                x = side * ((BANK_TOP + OUTER) / 2 + (0 if big else rng.uniform(-3, 3)))
            elif where == "bank":
                x = side * rng.uniform(FLAT_HALF + 1, BANK_TOP - 1)
                # On a row of the ground's mesh: between rows the slope is split into triangles,
                # and only along a row is the straight-line height the one the physics sees.
                z = max(ground.z0, min(ground.z1, round(z / STEP) * STEP))
            else:
                x = side * rng.uniform(ROAD_HALF + 4, FLAT_HALF - 3)
            n += 1
            big = name in ("house", "warehouse", "office_tower", "tank", "container_red", "container_blue",
                           "container_green", "container_stack", "container_stack_blue")
            # Buildings face the road; everything else stands at any angle.
            yaw = (90 if side < 0 else -90) + rng.uniform(-4, 4) if big else rng.uniform(0, 360)
            if name == "neon_sign":
                yaw = 90 if side < 0 else -90
            s = 1 if big else rng.uniform(0.8, 1.25)
            # Across from the road's middle, and buildings turned with the road.
            x = ground.at(x, z)
            if big or name == "neon_sign":
                yaw += ground.yaw(z)
            items.append(placed(name, "%s%03d" % (name.title().replace("_", ""), n),
                              (round(x, 2), round(ground.height(x, z), 3), round(z, 2)), (0, round(yaw, 1), 0),
                              None if s == 1 else (s, s, s)))
            z += step * rng.uniform(0.7, 1.3) * (1.8 if big else 1)
    if theme["lamps"]:
        for z in range(20, L - 10, theme["lamp_every"]):
            if ground.route.in_causeway(z, 5):
                continue  # the causeway's sides drop away where a post would stand
            for side in (-1, 1):
                n += 1
                x = round(ground.at(side * (ground.half(z) + 2), z), 2)
                items.append(placed(theme["lamps"], "Lamp%03d" % n, (x, round(ground.height(x, z), 3), z),
                                  (0, round((180 if side > 0 else 0) + ground.yaw(z), 1), 0)))
    return items

