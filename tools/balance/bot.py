#!/usr/bin/env python3
"""The balance bot: plays Zedway from a new profile, the way a plain player would, to see how the
designer values of the levels and the upgrade lists pace the game.

    tools/balance/bot.py [--races N] [--out DIR] [--game PATH] [--data-dir DIR]
    tools/balance/bot.py --drive LEVEL --script FILE [--frames N]

It runs the real game headless (`zedway --headless --play -`) and drives it one step at a time
through the automation harness: it clicks the same buttons a player would and reads the game's
state back with `query` steps (docs/automation.md).

- Race: hold the gas and follow the level's road line (its `RoadLine`); steer towards the
  nearest zombie or counted box on the road ahead that the car can still reach, round a
  barricade through the open lane; burn NO2 on straights (driver.py).
- Garage: spend the money greedily on the upgrade that gains most per coin for what ended the
  last race (cooling, motor and gearbox while the engine overheats, armor while the car breaks
  down), clicking the garage's real buttons. At a new level, the car the last level unlocked
  is taken.
- Then race again, and go on to the next level when one is completed, until the last level
  that can be raced is done or N races (default 150) have been run.

Writes DIR/races.csv (one line per race: level, car, ending, progress, how far across x the
car ranged (x_range, max x - min x), money spent in the garage before it, money earned, money
after it, purchases, whether the tips showed, and how often the level was restarted because the
car had left the world or was wedged), DIR/progress.png (progress and money over the races, when matplotlib is
there) and DIR/game.log (the game's own log). Exits 1 with one line when the game fails or a step
gives up, 2 on bad options.

--drive LEVEL opens that level straight away (a new player's car, as delivered) and drives it as
in a race, for N frames or to the result screen, then writes the keys it held as an automation
script: played back (`zedway --scene Level_N --dt 0.016667 --play FILE`) it drives the same
frames, which the frame-rate benchmarks and the screenshots of a level use.
"""
import argparse
import json
import os
import sys
import time

from driver import STEP, Driver, narrowings, race, read_line
from game import SETTLE, BotError, Game
from garage import ROOT, buy, load_lists, pick_car
from report import read_csv, tables, targets, targets_table, write_csv, write_plot

LEVEL_SCENES = {n: "Level_%d" % n for n in range(1, 6)}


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
        # Three races on this level without getting farther, the last one buying nothing: a
        # plain player tries another car.
        tail = [r for r in rows if r["level"] == level][-3:]
        stuck = (len(tail) == 3 and not tail[-1]["purchases"] and tail[-1]["car"] == info["CURRENT_CAR"] and
                 max(r["progress"] for r in tail) <= max([r["progress"] for r in rows if r["level"] == level][:-3] or [0]))
        car = pick_car(game, info, lists, stuck) if (new_level or stuck) and rows else info["CURRENT_CAR"]
        bought, spent = buy(game, game.player(), car, lists, need) if rows else ([], 0)
        info = game.player()
        if not start_race(game, level):
            outcome = "level %d completed; level %d cannot be raced" % (level - 1, level)
            break
        ending, tips, restarts, x_range = race(game, SETTLE, level)
        after = game.player()
        row = dict(race=len(rows) + 1, level=level, car=car, ending=ending,
                   progress=round(after["RESULTS_RACEPROGRESS_LAST_LEVEL%d" % level] * 100, 1), x_range=x_range,
                   spent=spent, earned=after["MONEY_EARNED"] - info["MONEY_EARNED"], money=after["MONEY"],
                   purchases="; ".join(bought), tips=int(tips), restarts=restarts)
        rows.append(row)
        say("race %3d  level %d  %-10s %-10s %5.1f %%  x %5.1f  +%-5d money %-6d%s bought: %s" % (
            row["race"], level, car, ending, row["progress"], x_range, row["earned"], row["money"],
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


def drive(exe, level, frames, script, log, window=False, shots=None, every=120):
    """Drives `level` from its first frame, as delivered, and writes the keys held as a script.
    In a window, `shots` (a path prefix) takes a screenshot every `every` frames. Returns the
    frames driven, the car's x range and the frames per second of the drive."""
    data_dir = os.path.join(os.path.dirname(os.path.abspath(script)), "drive-data-%d" % os.getpid())
    game = Game(exe, data_dir, log, scene=LEVEL_SCENES[level], window=window)
    game.send({"wait": 1})
    driver = Driver(game, read_line(game), narrowings(level))
    game.sent = []  # the script starts with the level's first frame
    done = 0
    started = time.monotonic()
    while frames is None or done < frames:
        answer = game.query(names=["RaceResultsPanel"], tags=["Car", "Zombie", "Box", "Barrier"],
                            components=["CarPhysicsControl", "ZombieControl", "BoxControl"])
        if any(o["name"] == "RaceResultsPanel" for o in answer["objects"]):
            break
        driver.set_keys(driver.look(answer))
        n = STEP if frames is None else min(STEP, frames - done)
        game.send({"wait": n})
        done += n
        if shots and done % every < STEP:
            game.send({"screenshot": "%s_%05d.png" % (shots, done)})
    game.query()  # the last wait is over
    elapsed = time.monotonic() - started
    steps = [{"wait": 1}] + game.sent + ["end"]
    game.finish()
    with open(script, "w") as f:
        f.write("[\n" + ",\n".join(json.dumps(s) for s in steps) + "\n]\n")
    return done, driver.x_range(), done / elapsed


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--races", type=int, default=150, help="stop after this many races (default 150)")
    ap.add_argument("--out", default="balance-out", help="folder for races.csv, progress.png and game.log")
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "app", "zedway"), help="the zedway program")
    ap.add_argument("--data-dir", help="the game's data folder (default: a new one in --out); must hold no profile")
    ap.add_argument("--plot", nargs=2, metavar=("CSV", "PNG"), help="only draw the plot of a races.csv")
    ap.add_argument("--tables", metavar="CSV", help="only print the Markdown tables of a races.csv")
    ap.add_argument("--targets", metavar="CSV", help="only print the pacing targets of a races.csv; 1 when one is missed")
    ap.add_argument("--drive", type=int, metavar="LEVEL", help="drive one level as delivered and write --script")
    ap.add_argument("--script", help="with --drive: the automation script to write")
    ap.add_argument("--frames", type=int, help="with --drive: stop after this many frames (default: the result screen)")
    ap.add_argument("--window", action="store_true", help="with --drive: in a window (needs a display), timing its frames")
    ap.add_argument("--shots", metavar="PREFIX", help="with --drive --window: a screenshot every 120 frames")
    args = ap.parse_args(argv)
    if args.drive:
        if args.drive not in LEVEL_SCENES or not args.script:
            ap.error("--drive takes a level 1 to 5 and needs --script")
        try:
            frames, x_range, fps = drive(args.game, args.drive, args.frames, args.script, args.script + ".log",
                                         args.window, args.shots)
        except BotError as e:
            print("bot: %s" % e, file=sys.stderr)
            return 1
        print("level %d: %d frames, x range %.1f, %.1f frames per second (the bot's looks included), script %s"
              % (args.drive, frames, x_range, fps, args.script))
        return 0
    if args.tables:
        sys.stdout.write(tables(read_csv(args.tables)))
        return 0
    if args.targets:
        rows = read_csv(args.targets)
        sys.stdout.write(targets_table(rows))
        return 0 if all(met for _, _, met in targets(rows)) else 1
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
