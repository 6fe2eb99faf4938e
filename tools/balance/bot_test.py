#!/usr/bin/env python3
"""Three races of the balance bot from a new profile: each race pays, the money grows over the
run, the garage sells at least one upgrade on the way, and the bot's car follows the first
level's bends (its path ranges 20 units or more across x).

    bot_test.py ZEDWAY
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bot  # noqa: E402


def main(argv):
    if len(argv) != 1:
        print("usage: bot_test.py ZEDWAY", file=sys.stderr)
        return 2
    problems = []
    with tempfile.TemporaryDirectory(prefix="zedway-bot-") as out:
        status = bot.main(["--races", "3", "--out", out, "--game", argv[0]])
        if status != 0:
            print("bot_test: the bot failed (status %d)" % status, file=sys.stderr)
            return 1
        rows = bot.read_csv(os.path.join(out, "races.csv"))
    if len(rows) != 3:
        problems.append("%d races in the table, not 3" % len(rows))
    for r in rows:
        if r["earned"] <= 0:
            problems.append("race %d earned %d" % (r["race"], r["earned"]))
    bought = [p for r in rows for p in r["purchases"].split("; ") if p]
    if not bought:
        problems.append("nothing was bought in the garage")
    # The table's money follows the game's: a new player's 500, less what the garage charged,
    # plus what each race paid.
    money = 500
    for r in rows:
        money += r["earned"] - r["spent"]
        if r["money"] != money:
            problems.append("race %d: money %d, but 500 - spent + earned so far is %d" % (r["race"], r["money"], money))
    if rows and rows[-1]["money"] + sum(r["spent"] for r in rows) <= 500:
        problems.append("the money never grew")
    for r in rows:
        if r["x_range"] < 20:
            problems.append("race %d: the car ranged only %.1f across x; the road bends further" % (r["race"], r["x_range"]))
    if rows and rows[0]["purchases"]:
        problems.append("the first race was run with upgrades already bought: %s" % rows[0]["purchases"])
    for p in problems:
        print("bot_test: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
