"""What the road puts in the driver's way: barricades and piles of wrecks that close one lane,
concrete barriers lining a narrowing, and the fork: a dirt track on the verge, parted from the
road by a row of barriers, with the best-paid boxes and a homer on it, and a wreck to weave round.

Barricades and wreck piles are tagged "Barrier", so whatever drives the road (the balance bot)
finds what closes a lane. Everything here is static, on the ground's layer: it stops the car
like a wall does. Positions are across from the road's middle (ground.at), so it all follows
the road's bends."""
from scenekit.scene import box_collider, cube, document, fixed, obj, shape

from levelgen.plan import FLAT_HALF, GROUND, KERB, placed

BARRICADE_WIDTH = 7.2   # across the road: a lane and a little more
RAIL_LENGTH = 5.0       # one concrete barrier of a row
LANE = 3.6              # a lane's middle, across from the road's middle


def barricade():
    """Concrete blocks across a lane, striped red and white, with a lamp on each end."""
    w, h, d = BARRICADE_WIDTH, 1.1, 0.8
    kids = [cube("Block", (0, h / 2, 0), (w, h, d), "grey")]
    for i in range(6):
        x = -w / 2 + w / 12 + i * w / 6
        kids.append(cube("Stripe%d" % i, (x, h * 0.62, d / 2 + 0.01), (w / 12, h * 0.4, 0.02),
                         "red" if i % 2 == 0 else "white"))
    for i, x in enumerate((-w / 2 + 0.3, w / 2 - 0.3)):
        kids.append(shape("Lamp%d" % i, "cylinder", (x, h + 0.15, 0), (0.25, 0.15, 0.25), "yellow"))
    return document(obj("Barricade", tag="Barrier", layer=GROUND, components=[box_collider((0, h / 2, 0), (w, h, d))],
                        children=kids))


def wreck_pile():
    """Two burnt-out cars across a lane, nose to nose (apart, so their colliders never overlap)."""
    kids = []
    for i, (x, z, yaw, colour) in enumerate(((-2.2, 0, 87, "track-rust"), (2.2, 0.6, 95, "car-minivan-teal"))):
        body = [cube("Body", (0, 0.55, 0), (1.8, 0.7, 4.2), colour),
                cube("Cabin", (0, 1.15, -0.3), (1.6, 0.55, 2.0), colour),
                cube("Scorch", (0, 0.92, 1.2), (1.5, 0.02, 1.4), "track-scorch")]
        for j, (tx, tz) in enumerate(((-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3))):
            body.append(shape("Tyre%d" % j, "cylinder", (tx, 0.3, tz), (0.6, 0.12, 0.6), "rubber", rot=(0, 0, 90)))
        kids.append(obj("Car%d" % i, (x, 0, z), (0, yaw, 0), layer=GROUND,
                        components=[box_collider((0, 0.75, 0), (1.8, 1.5, 4.2))], children=body))
    return document(obj("WreckPile", tag="Barrier", layer=GROUND, children=kids))


def rail():
    """One concrete barrier of a row that lines a narrowing or parts the fork from the road. The
    collider is a little shorter than the spacing: solid things that overlap are a pair the
    physics would test every step."""
    L, w, h = RAIL_LENGTH, 0.6, 0.9
    kids = [cube("Base", (0, 0.2, 0), (w + 0.2, 0.4, L), "grey"),
            cube("Top", (0, 0.6, 0), (w - 0.1, 0.5, L), "grey"),
            cube("Reflector", (0, 0.62, 0), (w - 0.06, 0.12, L * 0.3), "yellow")]
    return document(obj("Rail", layer=GROUND, components=[box_collider((0, h / 2, 0), (w + 0.2, h, L - 0.15))],
                        children=kids))


TEMPLATES = {name: (lambda make: lambda: fixed(make()))(make)
             for name, make in (("barricade", barricade), ("wreck_pile", wreck_pile), ("rail", rail))}


def _on_ground(ground, u, z):
    x = ground.at(u, z)
    return (round(x, 2), round(ground.height(x, z), 3), round(z, 2))


def barricade_at(ground, z, rng, items):
    """A barricade or a pile of wrecks closing one lane at z. Returns the side closed (-1, 1),
    or 0 where the road is too narrow to close a lane of it (a narrowing)."""
    if ground.route.in_narrowing(z, 12) or ground.route.fork_side(z, 8):
        return 0
    side = rng.choice((-1, 1))
    u = side * (ground.half(z) + KERB - BARRICADE_WIDTH / 2)
    kind = "barricade" if rng.random() < 0.6 else "wreck_pile"
    items.append(placed(kind, "%s%02d" % (kind.title().replace("_", ""), len(items) + 1), _on_ground(ground, u, z),
                        (0, round(rng.uniform(-6, 6), 1), 0)))
    return side


def rows_of_rails(ground, rng, items):
    """Barriers along both kerbs of every narrowing, and along the road's side of every fork."""
    n = 0

    def line(a, b, offset):
        nonlocal n
        z = a
        while z <= b:
            n += 1
            u = offset(z)
            items.append(placed("rail", "Rail%03d" % n, _on_ground(ground, u, z), (0, round(ground.yaw(z), 1), 0)))
            z += RAIL_LENGTH
    for a, b, _ in ground.route.narrowings:
        for side in (-1, 1):
            line(a, b, lambda z, s=side: s * (ground.half(z) + KERB + 0.4))
    for a, b, side in ground.route.forks:
        line(a + 5, b - 5, lambda z, s=side: s * (ground.half(z) + KERB + 0.9))


def fork_track(lv, ground, rng, groups, zombies, hazards):
    """The fork's dirt track: metal boxes, a homer with a barrel beside it and a wreck in the way.
    Riskier than the road (narrower, a wreck to weave round, a barrel that blasts the car too)
    and better paid (metal boxes and a homer are the best prices of a level)."""
    for f, (a, b, side) in enumerate(ground.route.forks, start=1):
        lane = side * (ground.half(a) + KERB + 1.5 + FLAT_HALF) / 2
        span = b - a - 30
        z = lambda t: a + 15 + span * t  # noqa: E731
        for k, (t, du) in enumerate(((0.12, -1.5), (0.62, 3.0), (0.88, 0.0))):
            groups["Boxes"].append(placed("metal_box", "ForkMetalBox%d_%d" % (f, k + 1),
                                          _on_ground(ground, lane + du, z(t)), (0, 180 + rng.uniform(-15, 15), 0)))
        zombies.append(placed("homer", "ForkHomer%d" % f, _on_ground(ground, lane + 0.5, z(0.62)), (0, 180, 0)))
        groups["Barrels"].append(placed("barrel", "ForkBarrel%d" % f, _on_ground(ground, lane - 1.5, z(0.62) + 1.5),
                                        (0, rng.uniform(0, 360), 0)))
        hazards.append(placed("wreck", "ForkWreck%d" % f, _on_ground(ground, lane - side * 2.5, z(0.3)),
                              (0, round(ground.yaw(z(0.3)) + 25 * side, 1), 0)))
