"""The road's shape: where its middle runs across x at each z, how wide it is, and the stretches
the level table gives it (tools/levels.json, each level's "road"):

    bends       [start, end, shift]: the middle moves `shift` units across x between start and
                end, easing in and out, so two bends the opposite way make an S
    narrowings  [start, end, half]: the road is `half` wide either side of its middle, between
                rows of concrete barriers
    causeways   [start, end]: the road runs on a bank with steep drops either side of it
    forks       [start, end, side]: a dirt track on the verge on that side (-1 left, 1 right),
                parted from the road by barriers, with the best-paid boxes on it

The track still runs along +z: every row of the ground is one z, and the road's cross-section
is moved across by the middle's x at that row, so the banks, walls and far land follow it."""
import math

from levelgen.plan import KERB, ROAD_HALF

EASE = 15       # narrowings and causeways ease in and out over this far
DROP = 5.0      # how far the ground beside a causeway lies below the road
DROP_WIDTH = 1.5  # the drop's steep face, across


def _ease(t):
    t = min(1.0, max(0.0, t))
    return 0.5 - 0.5 * math.cos(math.pi * t)


def _inside(z, a, b):
    """1 well inside [a, b], easing to 0 over EASE at either end, 0 outside."""
    return _ease((z - a) / EASE) * _ease((b - z) / EASE)


class Road:
    """One level's road as the table describes it; sampled by the ground row by row."""

    def __init__(self, lv):
        road = lv.get("road", {})
        self.bends = [tuple(b) for b in road.get("bends", [])]
        self.narrowings = [tuple(n) for n in road.get("narrowings", [])]
        self.causeways = [tuple(c) for c in road.get("causeways", [])]
        self.forks = [tuple(f) for f in road.get("forks", [])]
        for name, items in (("bends", self.bends), ("narrowings", self.narrowings), ("causeways", self.causeways),
                            ("forks", self.forks)):
            for item in items:
                if not item[0] < item[1]:
                    raise ValueError("level %d: road %s %s: the start must come before the end" %
                                     (lv["number"], name, list(item)))

    def middle(self, z):
        return sum(shift * _ease((z - a) / (b - a)) for a, b, shift in self.bends)

    def half(self, z):
        """The road's half width at z."""
        h = ROAD_HALF
        for a, b, narrow in self.narrowings:
            h -= (ROAD_HALF - narrow) * _inside(z, a, b)
        return h

    def drop(self, z):
        """How far the ground beside the road lies below it at z: 0, or up to DROP on a causeway."""
        return max([DROP * _inside(z, a, b) for a, b in self.causeways] + [0.0])

    def in_narrowing(self, z, margin=0):
        return any(a - margin <= z <= b + margin for a, b, _ in self.narrowings)

    def in_causeway(self, z, margin=0):
        return any(a - margin <= z <= b + margin for a, b in self.causeways)

    def fork_side(self, z, margin=0):
        """The side of the fork at z (-1 or 1), or 0 where there is none."""
        for a, b, side in self.forks:
            if a - margin <= z <= b + margin:
                return side
        return 0


def edge(half):
    """The outer edge of the kerb for a road of that half width."""
    return half + KERB
