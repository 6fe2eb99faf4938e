"""The balance bot at the wheel: it reads the level's road line (the `RoadLine` component of the
object "RoadLine") once, then every few frames looks at the car, the zombies, the counted boxes
and the barricades, and holds the keys a plain player would.

- It steers for a point on the road line a little ahead (further the faster it goes), so it
  follows the bends; for the nearest zombie or box on the road ahead that it can still reach,
  instead; and round a barricade through the lane it leaves open. Into a narrowing it lines up
  on the road's middle and keeps its targets inside the barriers.
- It holds the gas, lifting off when the heading is far off where it wants to go, and burns the
  NO2, once bought, where the road runs straight.
- Stuck against something with the gas held, it backs up for a second and tries again; wedged
  for good (backed up again and again without getting farther), it restarts the race."""
import json
import math
import os

from game import BotError

LEVELS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "levels.json")

STEP = 3             # frames between looks at the road while racing
FELL_OUT = -80.0     # below this the car has left the world (the game ends such a race 50 below the start)
RACE_LIMIT = 60 * 60 * 15  # frames: longer than any engine runs before it overheats


def wrap(deg):
    return (deg + 180.0) % 360.0 - 180.0


class Line:
    """The road's middle as the level gives it: x at z, straight between the points."""

    def __init__(self, points):
        self.points = [(p[0], p[2]) for p in points] or [(0.0, 0.0), (0.0, 1.0)]

    def x_at(self, z):
        pts = self.points
        if z <= pts[0][1]:
            return pts[0][0]
        if z >= pts[-1][1]:
            return pts[-1][0]
        lo, hi = 0, len(pts) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if pts[mid][1] <= z:
                lo = mid
            else:
                hi = mid
        (xa, za), (xb, zb) = pts[lo], pts[hi]
        return xa + (xb - xa) * (z - za) / (zb - za)

    def heading(self, z):
        """The road's heading at z, degrees from +z towards +x."""
        return math.degrees(math.atan2(self.x_at(z + 2) - self.x_at(z - 2), 4))


def narrowings(level):
    """The narrowings of a level as its table gives them: (start z, end z, half width)."""
    with open(LEVELS) as f:
        table = json.load(f)["levels"]
    lv = next((lv for lv in table if lv["number"] == level), {})
    return [tuple(n) for n in lv.get("road", {}).get("narrowings", [])]


def read_line(game):
    found = game.query(names=["RoadLine"], components=["RoadLine"])["objects"]
    points = found[0].get("components", {}).get("RoadLine", {}).get("points", []) if found else []
    return Line(points)


class Driver:
    """Holds the gas and steers by the heading: along the road line, towards a target ahead, or
    round a barricade."""

    REACH = 45.0        # how far ahead a target is worth steering for
    MAX_TURN = 28.0     # degrees off the road's heading the bot will head for a target
    ROAD_HALF = 6.0     # targets further than this from the road's middle are off the road
    LANE = 3.6          # the middle of a lane, from the road's middle
    BARRIER_AHEAD = 40.0  # how far ahead a barricade makes the bot change lanes
    STUCK = 90          # frames below speed 1 with the gas held before the bot backs up
    BACK_UP = 60        # frames it backs up for
    LINE_UP = 40.0      # how far before a narrowing the bot lines up on the road's middle
    WEDGED = 3          # back-ups without getting 10 units farther: the car is wedged for good

    def __init__(self, game, line, narrow=()):
        self.game = game
        self.line = line
        self.narrow = list(narrow)
        self.backups = 0
        self.backup_z = None
        self.keys = set()
        self.last_yaw = None
        self.slow = 0
        self.backing = 0
        self.xs = []

    def set_keys(self, keys):
        up = sorted(self.keys - keys)
        down = sorted(keys - self.keys)
        steps = []
        if up:
            steps.append({"release": up})
        if down:
            steps.append({"hold": down})
        self.keys = keys
        if steps:
            self.game.send(*steps)

    def half(self, z, before=0.0):
        """The half width of road the car can use at z: a narrowing's (from `before` units ahead of
        it), or None on the open road."""
        halves = [h for a, b, h in self.narrow if a - before <= z <= b]
        return min(halves) if halves else None

    def wedged(self):
        """Backed up again and again without getting any farther: a player restarts the race."""
        return self.backups >= self.WEDGED

    def barrier(self, car, barriers):
        """The side (-1, 1) of the road that the nearest barricade ahead closes, or 0."""
        cz = car["position"][2]
        best = None
        for b in barriers:
            dz = b["position"][2] - cz
            if -3 < dz < self.BARRIER_AHEAD and (best is None or dz < best[0]):
                u = b["position"][0] - self.line.x_at(b["position"][2])
                best = (dz, 1 if u > 0 else -1)
        return best[1] if best else 0

    def target(self, car, objects, closed):
        cx, cz = car["position"][0], car["position"][2]
        best = None
        for o in objects:
            comps = o.get("components", {})
            if comps.get("ZombieControl", {}).get("isPlayed") or comps.get("BoxControl", {}).get("isHit"):
                continue
            x, z = o["position"][0], o["position"][2]
            dz, dx = z - cz, x - cx
            u = x - self.line.x_at(z)
            if dz < 3 or dz > self.REACH or abs(u) > self.ROAD_HALF:
                continue
            if closed and u * closed > -0.5:
                continue  # on the side the barricade closes
            narrow = self.half(z, self.LINE_UP)
            if narrow is not None and (abs(u) > narrow - 1.0 or abs(cx - self.line.x_at(cz)) > 3.0):
                continue  # past a narrowing's barriers, or the car is not yet lined up for it
            if abs(wrap(math.degrees(math.atan2(dx, dz)) - self.line.heading(z))) > self.MAX_TURN:
                continue
            if best is None or dz < best[0]:
                best = (dz, dx)
        return best

    def look(self, answer):
        """One look at the road: the keys to hold until the next one."""
        car = next((o for o in answer["objects"] if o["tag"] == "Car"), None)
        if car is None:
            return {"Up"}
        sim = car.get("components", {}).get("CarPhysicsControl", {})
        cx, cz = car["position"][0], car["position"][2]
        self.xs.append(cx)
        speed = math.hypot(*car.get("velocity", [0, 0, 0]))
        yaw = wrap(car["rotation"][1])
        rate = 0.0 if self.last_yaw is None else wrap(yaw - self.last_yaw) / STEP
        self.last_yaw = yaw
        road = self.line.heading(cz)
        if self.backing:
            # Backing up: the wheels turned the other way, so the nose swings back to the road.
            self.backing -= 1
            err = wrap(road - yaw)
            return {"Down"} | ({"Left"} if err > 0 else {"Right"} if err < 0 else set())
        self.slow = self.slow + STEP if speed < 1 and sim.get("timeBeforeBurnout", 1) > 0 else 0
        if self.slow > self.STUCK:
            self.slow, self.backing = 0, self.BACK_UP // STEP
            if self.backup_z is None or cz > self.backup_z + 10:
                self.backup_z, self.backups = cz, 0
            self.backups += 1
            return {"Down"}
        closed = self.barrier(car, [o for o in answer["objects"] if o["tag"] == "Barrier"])
        t = self.target(car, [o for o in answer["objects"] if o["tag"] in ("Zombie", "Box")], closed)
        if t:
            # Aimed no further out than a lane's middle, so the car never grazes what lines a
            # narrow road to reach it.
            tz = cz + t[0]
            mid = self.line.x_at(tz)
            narrow = self.half(tz, self.LINE_UP)
            lane = self.LANE if narrow is None else min(self.LANE, narrow - 1.5)
            tx = max(mid - lane, min(mid + lane, cx + t[1]))
            want = math.degrees(math.atan2(tx - cx, t[0]))
        else:
            # A point on the road ahead, in the open lane when a barricade closes the other.
            # Into a narrowing, down its middle.
            ahead = 10 + 0.6 * speed
            narrow = self.half(cz + ahead, self.LINE_UP)
            aim_x = self.line.x_at(cz + ahead) - (closed * self.LANE if narrow is None else 0)
            want = math.degrees(math.atan2(aim_x - cx, ahead))
        want = road + max(-self.MAX_TURN, min(self.MAX_TURN, wrap(want - road)))
        # The wheels take a while to turn, so steer by where the heading is going.
        err = wrap(want - (yaw + rate * 12))
        keys = {"Up"} if abs(err) < 35 or speed < 6 else set()
        if err > 2.5:
            keys.add("Right")
        elif err < -2.5:
            keys.add("Left")
        # Straight: heading down the road, and the road still runs the same way 40 units on.
        straight = abs(wrap(yaw - road)) < 4 and abs(wrap(want - road)) < 4 and not t and \
            abs(wrap(self.line.heading(cz + 40) - road)) < 4
        if straight and sim.get("NO2isEquipped") and sim.get("NO2Time", 0) > 0:
            keys.add("Space")
        return keys

    def x_range(self):
        return round(max(self.xs) - min(self.xs), 1) if self.xs else 0.0


WEDGED_RESTARTS = 2  # restarts of one race for a wedged car; after that it sits out the engine's clock


def race(game, settle, level):
    """Drives one race to its result screen; returns how it ended, whether the tips showed, how
    many times the level was restarted on the way because the car had left the world or was
    wedged for good, and how far across x the car ranged."""
    line = read_line(game)
    narrow = narrowings(level)
    driver = Driver(game, line, narrow)
    wedged = 0
    watch = ["RaceResultsPanel"]
    comps = ["CarPhysicsControl", "ZombieControl", "BoxControl"]
    frames = restarts = 0
    x_range = 0.0
    while True:
        answer = game.query(names=watch, tags=["Car", "Zombie", "Box", "Barrier"], components=comps)
        if any(o["name"] == "RaceResultsPanel" for o in answer["objects"]):
            break
        car = next((o for o in answer["objects"] if o["tag"] == "Car"), None)
        stuck = driver.wedged() and wedged < WEDGED_RESTARTS
        if car and car["position"][1] < FELL_OUT or stuck:
            # Still falling where the game should have called it broken, or wedged where backing
            # up does not free it: a player would restart the level from the pause menu, and so
            # does the bot.
            wedged += stuck
            driver.set_keys(set())
            game.send({"hold": "Escape", "frames": 2}, {"click": "RestartButton"}, {"wait": settle})
            x_range = max(x_range, driver.x_range())
            driver = Driver(game, line, narrow)
            frames, restarts = 0, restarts + 1
            continue
        driver.set_keys(driver.look(answer))
        game.send({"wait": STEP})
        frames += STEP
        if frames > RACE_LIMIT:
            sim = (car or {}).get("components", {}).get("CarPhysicsControl", {})
            raise BotError("race: no result screen after %d frames (car at %s, velocity %s, hp %s, %s s before "
                           "burnout)" % (frames, (car or {}).get("position"), (car or {}).get("velocity"),
                                         sim.get("hp"), sim.get("timeBeforeBurnout")))
    driver.set_keys(set())
    game.send({"wait": 2})
    shown = game.query(names=["StatsRaceResult", "TipsPanel"], components=["TextLabel"])["objects"]
    text = next((o["components"].get("TextLabel", {}).get("text", "") for o in shown
                 if o["name"] == "StatsRaceResult"), "")
    ending = {"Car is broken": "broken", "Car is overheated": "overheated", "Level complete!": "complete"}.get(text)
    if ending is None:
        raise BotError("race: the result screen says %r, not one of the three endings" % text)
    tips = any(o["name"] == "TipsPanel" for o in shown)
    if tips:
        game.send({"click": "Close"}, {"wait": 2})
    return ending, tips, restarts, max(x_range, driver.x_range())
