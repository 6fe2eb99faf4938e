#!/usr/bin/env python3
"""The balance bot: plays Zedway from a new profile, the way a plain player would, to see how the
designer values of the levels and the upgrade lists pace the game.

    tools/balance/bot.py [--races N] [--out DIR] [--game PATH] [--seed-dir DIR]

It runs the real game headless (`zedway --headless --play -`) and drives it one step at a time
through the automation harness: it clicks the same buttons a player would and reads the game's
state back with `query` steps (docs/automation.md).

- Race: hold the gas; steer towards the nearest zombie or counted box ahead that the car can
  still reach, otherwise back to the middle of the road; burn NO2 on straights.
- Garage: spend the money greedily on the upgrade that gains most per coin for what ended the
  last race (cooling, motor and gearbox while the engine overheats, armor while the car breaks
  down), clicking the garage's real buttons. At a new level, a newly unlocked car is taken if
  it goes further as delivered than the current one does with its upgrades.
- Then race again, and go on to the next level when one is completed, until the last level
  that can be raced is done or N races (default 150) have been run.

Writes DIR/races.csv (one line per race: level, car, ending, progress, money spent in the
garage before it, money earned, money after it, purchases, whether the tips showed, and how
often the level was restarted because the car had left the world), DIR/progress.png (progress and money over the races, when
matplotlib is there) and DIR/game.log (the game's own log). Exits 1 with one line when the game
fails or a step gives up, 2 on bad options.
"""
import argparse
import csv
import json
import math
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
UPGRADE_LISTS = os.path.join(ROOT, "tools", "garage", "upgrade_lists.json")

LEVEL_SCENES = {n: "Level_%d" % n for n in range(1, 6)}
# CarType names as the state dump writes them, and the upgrade list each car's template uses.
CARS = ["CarAclass", "CarMuscle", "Car4X4", "CarMinivan", "CarTruck"]
CAR_KEY = {"CarAclass": "AClass", "CarMuscle": "Muscle", "Car4X4": "4X4", "CarMinivan": "Minivan",
           "CarTruck": "Truck"}
CAR_FIELD = {"CarAclass": "ACLASS", "CarMuscle": "MUSCLE", "Car4X4": "4X4", "CarMinivan": "MINIVAN",
             "CarTruck": "TRUCK"}
# Each kind of upgrade: its button, its level field in PlayerInfo, its value and price lists.
KINDS = {
    "Motor": ("BtnUpgradeMotor", "MOTORLEVEL", "MotorTorques", "PricesMotor"),
    "Transmission": ("BtnUpgradeTransmission", "TRANSMISSIONLEVEL", "MaxVelocities", "PricesTransmission"),
    "Cooling": ("BtnUpgradeCooling", "COOLINGLEVEL", "TimesBeforeBurnout", "PricesCooling"),
    "Undercarriage": ("BtnUpgradeUndercarriage", "UNDERCARRIAGELEVEL", "SidewaysFrictions", "PricesUndercariage"),
    "Armor": ("BtnUpgradeArmor", "ARMORLEVEL", "MaxHPs", "PricesArmor"),
    "Weapon": ("BtnUpgradeWeapon", "WEAPONLEVEL", "VelocityDrops", "PricesWeapon"),
    "NO2": ("BtnUpgradeNO2", "NO2LEVEL", "NO2times", "PricesNO2"),
    "Aerodynamics": ("BtnUpgradeAerodynamics", "AERODYNAMICSLEVEL", "FloatingForces", "PricesAerodynamics"),
}
# What the bot thinks each kind buys it, as the relative gain of one more level, for each way a
# race can end. Overheating is a race against the engine's clock: more time (cooling) or more
# speed (gearbox, motor) carries the car further. Breaking down is a matter of hit points.
NEEDS = {
    "overheated": ("Cooling", "Transmission", "Motor"),
    "broken": ("Armor",),
}
# Relative weight of a kind's value gain: a stronger motor mostly shortens the run-up to top
# speed and the recovery after each hit, so it counts for less than the top speed itself.
WEIGHT = {"Cooling": 1.0, "Transmission": 1.0, "Motor": 0.5, "Armor": 1.0}

SETTLE = 60          # frames to let a freshly loaded scene lay out before clicking
STEP = 3             # frames between looks at the road while racing
FELL_OUT = -80.0     # below this the car has left the world (the game ends such a race 50 below the start)
RACE_LIMIT = 60 * 60 * 15  # frames: longer than any engine runs before it overheats


class BotError(Exception):
    pass


class Game:
    """One zedway process driven through `--play -`: steps go to its stdin, each query's answer
    comes back on its stdout."""

    def __init__(self, exe, data_dir, log_path):
        self.log_path = log_path
        self.log = open(log_path, "w")
        try:
            self.proc = subprocess.Popen([exe, "--headless", "--data-dir", data_dir, "--play", "-"],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
                                         text=True, bufsize=1)
        except OSError as e:
            raise BotError("cannot start %s: %s" % (exe, e))

    def _gone(self):
        """The game stopped: its last own line says why."""
        self.proc.wait()
        self.log.flush()
        why = ""
        with open(self.log_path) as f:
            for line in f:
                if line.startswith("zedway:"):
                    why = line.strip()
        return BotError("the game stopped (status %d): %s" % (self.proc.returncode, why or "see " + self.log_path))

    def send(self, *steps):
        try:
            for s in steps:
                self.proc.stdin.write(json.dumps(s) + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise self._gone()

    def query(self, names=(), tags=(), components=(), statics=()):
        q = {}
        if names:
            q["names"] = list(names)
        if tags:
            q["tags"] = list(tags)
        if components:
            q["components"] = list(components)
        if statics:
            q["statics"] = list(statics)
        self.send({"query": q})
        line = self.proc.stdout.readline()
        if not line:
            raise self._gone()
        return json.loads(line)

    def player(self):
        return self.query(statics=["PlayerInfo"])["statics"]["PlayerInfo"]

    def active(self, name):
        return any(o["name"] == name for o in self.query(names=[name])["objects"])

    def finish(self):
        self.send("end")
        self.proc.stdin.close()
        status = self.proc.wait()
        self.log.close()
        if status != 0:
            raise self._gone()


# ------------------------------------------------------------------------------------------
# Menus


def new_profile(game):
    game.send({"waitScene": "Menu", "within": 600}, {"wait": SETTLE},
              {"click": "NewPlayerButton"}, {"click": "Input_name"}, {"type": "Bot"},
              {"click": "Button_female"}, {"click": "CreateButton"}, {"click": "StartButton"},
              {"waitScene": "Map", "within": 600}, {"wait": SETTLE})


def map_to_garage(game, level):
    """On the map: pick the level; past its story panel (shown until the level is raced) to the garage."""
    game.send({"click": "Level_%d_button" % level}, {"wait": 10})
    if game.active("ContinueButton"):
        game.send({"click": "ContinueButton"})
    game.send({"waitScene": "Garage", "within": 600}, {"wait": SETTLE})


# ------------------------------------------------------------------------------------------
# Garage


def load_lists():
    with open(UPGRADE_LISTS) as f:
        return json.load(f)["cars"]


def car_level(info, car, kind):
    return info["CAR_%s_%s" % (CAR_FIELD[car], KINDS[kind][1])]


def choose(info, car, lists, need):
    """The kind to buy next: of those that help with `need`, the one with the most gain per coin
    that the money pays for; None when there is none."""
    best, best_score = None, 0.0
    for kind in NEEDS.get(need, NEEDS["overheated"]):
        _, _, values_key, prices_key = KINDS[kind]
        values, prices = lists[values_key], lists[prices_key]
        level = car_level(info, car, kind)
        if level + 1 >= len(prices):
            continue
        price = int(prices[level + 1])
        if price > info["MONEY"]:
            continue
        gain = abs(values[level + 1] - values[level]) / max(abs(values[level]), 1e-6)
        score = WEIGHT.get(kind, 1.0) * gain / max(price, 1)
        if score > best_score:
            best, best_score = kind, score
    return best


def buy(game, info, car, lists, need):
    """Greedy purchases; returns what was bought, as "Cooling 2" per level, and what it cost."""
    bought, spent = [], 0
    while True:
        kind = choose(info, car, lists[CAR_KEY[car]], need)
        if not kind:
            return bought, spent
        level = car_level(info, car, kind)
        price = int(lists[CAR_KEY[car]][KINDS[kind][3]][level + 1])
        game.send({"click": KINDS[kind][0]}, {"wait": 2})
        after = game.player()
        if car_level(after, car, kind) != level + 1 or after["MONEY"] != info["MONEY"] - price:
            raise BotError("garage: buying %s level %d for %d did not take (money %d -> %d, level %d)"
                           % (kind, level + 1, price, info["MONEY"], after["MONEY"], car_level(after, car, kind)))
        bought.append("%s %d" % (kind, level + 1))
        spent += price
        info = after


def reach(info, car, lists):
    """How far the car goes before its engine overheats, at top speed: the bot's yardstick."""
    car_lists = lists[CAR_KEY[car]]
    return (car_lists["MaxVelocities"][car_level(info, car, "Transmission")] *
            car_lists["TimesBeforeBurnout"][car_level(info, car, "Cooling")])


def pick_car(game, info, lists):
    """At a new level: the newly unlocked car if it goes further as delivered than the current
    one with its upgrades, else the current one (a player keeps what they have paid for). The
    Truck is never offered: the garage keeps it locked. Returns the car shown."""
    best = info["CURRENT_CAR"]
    for car in CARS[1:4]:
        if info["CAR_%s_ISAVAILABLE" % CAR_FIELD[car]] and reach(info, car, lists) > reach(info, best, lists):
            best = car
    for _ in range(len(CARS)):
        if info["CURRENT_CAR"] == best:
            break
        game.send({"click": "ScrollCarRight"}, {"wait": 5})
        info = game.player()
    if info["CURRENT_CAR"] != best:
        raise BotError("garage: scrolling never showed %s" % best)
    return best


# ------------------------------------------------------------------------------------------
# Race


def wrap(deg):
    return (deg + 180.0) % 360.0 - 180.0


class Driver:
    """Holds the gas and steers by the heading: towards a target ahead, or back to the road."""

    REACH = 45.0        # how far ahead a target is worth steering for
    MAX_TURN = 28.0     # degrees off the track axis the bot will head for a target
    ROAD_HALF = 6.0     # targets beyond this are off the road

    def __init__(self, game):
        self.game = game
        self.keys = set()
        self.last_yaw = None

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

    def target(self, car, objects):
        cx, cz = car["position"][0], car["position"][2]
        best = None
        for o in objects:
            comps = o.get("components", {})
            if comps.get("ZombieControl", {}).get("isPlayed") or comps.get("BoxControl", {}).get("isHit"):
                continue
            x, z = o["position"][0], o["position"][2]
            dz, dx = z - cz, x - cx
            if dz < 3 or dz > self.REACH or abs(x) > self.ROAD_HALF:
                continue
            if abs(math.degrees(math.atan2(dx, dz))) > self.MAX_TURN:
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
        yaw = wrap(car["rotation"][1])
        rate = 0.0 if self.last_yaw is None else wrap(yaw - self.last_yaw) / STEP
        self.last_yaw = yaw
        t = self.target(car, [o for o in answer["objects"] if o["tag"] != "Car"])
        if t:
            want = math.degrees(math.atan2(t[1], t[0]))
        else:
            # Back towards the middle of the road, then straight along it.
            want = max(-self.MAX_TURN, min(self.MAX_TURN, -car["position"][0] * 4.0))
        # The wheels take a while to turn, so steer by where the heading is going.
        err = wrap(want - (yaw + rate * 12))
        keys = {"Up"}
        if err > 2.5:
            keys.add("Right")
        elif err < -2.5:
            keys.add("Left")
        straight = abs(yaw) < 4 and abs(want) < 4 and not t
        if straight and sim.get("NO2isEquipped") and sim.get("NO2Time", 0) > 0:
            keys.add("Space")
        return keys


def race(game):
    """Drives one race to its result screen; returns how it ended, whether the tips showed and
    how many times the level was restarted on the way because the car had left the world."""
    driver = Driver(game)
    watch = ["RaceResultsPanel"]
    comps = ["CarPhysicsControl", "ZombieControl", "BoxControl"]
    frames = restarts = 0
    while True:
        answer = game.query(names=watch, tags=["Car", "Zombie", "Box"], components=comps)
        if any(o["name"] == "RaceResultsPanel" for o in answer["objects"]):
            break
        car = next((o for o in answer["objects"] if o["tag"] == "Car"), None)
        if car and car["position"][1] < FELL_OUT:
            # Still falling where the game should have called it broken: a player would
            # restart the level from the pause menu, and so does the bot.
            driver.set_keys(set())
            game.send({"hold": "Escape", "frames": 2}, {"click": "RestartButton"}, {"wait": SETTLE})
            driver = Driver(game)
            frames, restarts = 0, restarts + 1
            continue
        driver.set_keys(driver.look(answer))
        game.send({"wait": STEP})
        frames += STEP
        if frames > RACE_LIMIT:
            car = next((o for o in answer["objects"] if o["tag"] == "Car"), {})
            sim = car.get("components", {}).get("CarPhysicsControl", {})
            raise BotError("race: no result screen after %d frames (car at %s, velocity %s, hp %s, %s s before "
                           "burnout)" % (frames, car.get("position"), car.get("velocity"), sim.get("hp"),
                                         sim.get("timeBeforeBurnout")))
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
    return ending, tips, restarts


# ------------------------------------------------------------------------------------------
# The whole game


def start_race(game, level):
    """Presses the race button; False when the garage stays (a level shown but not yet open)."""
    game.send({"click": "BtnRaceStart"})
    for _ in range(30):
        game.send({"wait": 30})
        if game.query()["scene"] == LEVEL_SCENES[level]:
            return True
    return False


def play(exe, out_dir, max_races, data_dir, rows, say=print):
    """Plays until the game is done or `max_races` have been run, adding a row to `rows` per
    race. Returns how the run ended."""
    lists = load_lists()
    game = Game(exe, data_dir, os.path.join(out_dir, "game.log"))
    new_profile(game)
    level, need, new_level = 1, "overheated", True
    map_to_garage(game, level)
    outcome = "stopped after %d races" % max_races
    while len(rows) < max_races:
        info = game.player()
        # A new player races first and shops with what the race paid; later, a new level
        # brings the car it unlocked into the garage.
        car = pick_car(game, info, lists) if new_level and rows else info["CURRENT_CAR"]
        bought, spent = buy(game, game.player(), car, lists, need) if rows else ([], 0)
        info = game.player()
        if not start_race(game, level):
            outcome = "level %d completed; level %d cannot be raced" % (level - 1, level)
            break
        ending, tips, restarts = race(game)
        after = game.player()
        row = dict(race=len(rows) + 1, level=level, car=car, ending=ending,
                   progress=round(after["RESULTS_RACEPROGRESS_LAST_LEVEL%d" % level] * 100, 1),
                   spent=spent, earned=after["MONEY_EARNED"] - info["MONEY_EARNED"], money=after["MONEY"],
                   purchases="; ".join(bought), tips=int(tips), restarts=restarts)
        rows.append(row)
        say("race %3d  level %d  %-10s %-10s %5.1f %%  +%-5d money %-6d%s bought: %s" % (
            row["race"], level, car, ending, row["progress"], row["earned"], row["money"],
            ("  tips" if tips else "") + ("  restarted %d" % restarts if restarts else ""), row["purchases"] or "-"))
        if ending == "complete":
            game.send({"click": "BtnNextLevel"}, {"waitScene": "Map", "within": 900}, {"wait": SETTLE})
            level += 1
            if level > 5 or not game.player()["LEVEL_%d_AVAILABLE" % level]:
                outcome = "level %d completed, nothing further unlocked" % (level - 1)
                break
            map_to_garage(game, level)
            need, new_level = "overheated", True
        else:
            need, new_level = ending, False
            game.send({"click": "BtnToGarage"}, {"waitScene": "Garage", "within": 900}, {"wait": SETTLE})
    game.finish()
    return outcome


def write_csv(rows, path):
    fields = ["race", "level", "car", "ending", "progress", "spent", "earned", "money", "purchases", "tips",
              "restarts"]
    with open(path, "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=fields, extrasaction="ignore")
        w.writeheader()
        for r in rows:
            w.writerow(r)


def read_csv(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for k in ("race", "level", "spent", "earned", "money", "tips", "restarts"):
            r[k] = int(r[k])
        r["progress"] = float(r["progress"])
    return rows


# matplotlib comes with the system's Python (the Debian package); a Python of one's own may lack it.
SYSTEM_PYTHON = "/usr/bin/python3"


def write_plot(rows, csv_path, path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        if os.path.exists(SYSTEM_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON):
            done = subprocess.run([SYSTEM_PYTHON, os.path.abspath(__file__), "--plot", csv_path, path])
            return done.returncode == 0
        return False
    races = [r["race"] for r in rows]
    fig, ax = plt.subplots(figsize=(8, 4), dpi=90)
    colours = {1: "tab:blue", 2: "tab:orange", 3: "tab:green", 4: "tab:red", 5: "tab:purple"}
    marks = {"complete": "*", "overheated": "o", "broken": "x"}
    ax.plot(races, [r["progress"] for r in rows], c="lightgrey", lw=0.8, zorder=0)
    for r in rows:
        ax.scatter(r["race"], r["progress"], c=colours[r["level"]], marker=marks[r["ending"]], s=28)
    ax.set_xlabel("race")
    ax.set_ylabel("progress of the race, %")
    ax.set_ylim(0, 105)
    money = ax.twinx()
    money.plot(races, [r["money"] for r in rows], c="black", lw=1.2, label="money after the race")
    # Later levels pay many times what the first one does: a log scale keeps both readable.
    money.set_yscale("log")
    money.set_ylabel("money (log scale)")
    for lv, c in colours.items():
        if any(r["level"] == lv for r in rows):
            ax.scatter([], [], c=c, label="level %d" % lv)
    for e, m in marks.items():
        ax.scatter([], [], c="grey", marker=m, label=e)
    ax.plot([], [], c="black", lw=1.2, label="money after the race")
    ax.legend(loc="upper center", bbox_to_anchor=(0.5, -0.16), fontsize=7, ncol=8, frameon=False)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)
    return True


def tables(rows):
    """The level-by-level and race-by-race tables of a run, in Markdown, for docs/balance.md."""
    titles = {c["carType"]: c["title"] for c in load_lists().values()}
    pct = lambda x: ("%.1f %%" % x)
    out = ["| Level | Races | Car | Overheated | Broken | Completed | First race reached | Money earned | Money spent | Restarts |",
           "|---|---|---|---|---|---|---|---|---|---|"]
    def summary(label, rs, first):
        cars = ", ".join(dict.fromkeys(titles.get(r["car"], r["car"]) for r in rs)) if label != "all" else ""
        n = lambda e: sum(1 for r in rs if r["ending"] == e)
        return "| %s | %d | %s | %d | %d | %d | %s | %d | %d | %d |" % (
            label, len(rs), cars, n("overheated"), n("broken"), n("complete"), first,
            sum(r["earned"] for r in rs), sum(r["spent"] for r in rs), sum(r["restarts"] for r in rs))
    for lv in sorted({r["level"] for r in rows}):
        rs = [r for r in rows if r["level"] == lv]
        out.append(summary(str(lv), rs, pct(rs[0]["progress"])))
    out.append(summary("all", rows, ""))
    out += ["", "| Race | Level | Car | Ending | Progress | Spent before | Earned | Money after | Bought before the race |",
            "|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        ending = r["ending"]
        if r["tips"]:
            ending += " (tips shown)"
        if r["restarts"]:
            ending += " after %d restart%s" % (r["restarts"], "" if r["restarts"] == 1 else "s")
        out.append("| %d | %d | %s | %s | %s | %d | %d | %d | %s |" % (
            r["race"], r["level"], r["car"], ending, pct(r["progress"]), r["spent"], r["earned"], r["money"],
            r["purchases"] or "—"))
    return "\n".join(out) + "\n"


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--races", type=int, default=150, help="stop after this many races (default 150)")
    ap.add_argument("--out", default="balance-out", help="folder for races.csv, progress.png and game.log")
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "app", "zedway"), help="the zedway program")
    ap.add_argument("--data-dir", help="the game's data folder (default: a new one in --out); must hold no profile")
    ap.add_argument("--plot", nargs=2, metavar=("CSV", "PNG"), help="only draw the plot of a races.csv")
    ap.add_argument("--tables", metavar="CSV", help="only print the Markdown tables of a races.csv")
    args = ap.parse_args(argv)
    if args.tables:
        sys.stdout.write(tables(read_csv(args.tables)))
        return 0
    if args.plot:
        return 0 if write_plot(read_csv(args.plot[0]), args.plot[0], args.plot[1]) else 1
    if args.races < 1:
        ap.error("--races must be 1 or more")
    os.makedirs(args.out, exist_ok=True)
    data_dir = args.data_dir or os.path.join(args.out, "data")
    if os.path.isdir(data_dir) and os.listdir(data_dir):
        ap.error("%s is not empty; the bot starts from a new profile" % data_dir)
    rows = []
    csv_path = os.path.join(args.out, "races.csv")
    try:
        outcome = play(args.game, args.out, args.races, data_dir, rows)
    except BotError as e:
        write_csv(rows, csv_path)  # what was played, for a look at how it went wrong
        print("bot: %s" % e, file=sys.stderr)
        return 1
    write_csv(rows, csv_path)
    plotted = write_plot(rows, csv_path, os.path.join(args.out, "progress.png"))
    print("%d races: %s%s" % (len(rows), outcome, "" if plotted else " (no plot: matplotlib is missing)"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
