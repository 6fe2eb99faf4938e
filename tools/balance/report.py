"""What a run of the balance bot leaves: races.csv, the plot of progress and money, and the
Markdown tables of docs/balance.md."""
import csv
import os
import subprocess
import sys

from garage import load_lists

FIELDS = ["race", "level", "car", "ending", "progress", "x_range", "spent", "earned", "money", "purchases", "tips",
          "restarts"]
BOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bot.py")


def write_csv(rows, path):
    with open(path, "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=FIELDS, extrasaction="ignore")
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
        r["x_range"] = float(r.get("x_range") or 0)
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
            done = subprocess.run([SYSTEM_PYTHON, BOT, "--plot", csv_path, path])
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
    out = ["| Level | Races | Car | Overheated | Broken | Completed | First race reached | Widest x range | Money earned |"
           " Money spent | Restarts |",
           "|---|---|---|---|---|---|---|---|---|---|---|"]
    def summary(label, rs, first):
        cars = ", ".join(dict.fromkeys(titles.get(r["car"], r["car"]) for r in rs)) if label != "all" else ""
        n = lambda e: sum(1 for r in rs if r["ending"] == e)
        return "| %s | %d | %s | %d | %d | %d | %s | %.1f | %d | %d | %d |" % (
            label, len(rs), cars, n("overheated"), n("broken"), n("complete"), first, max(r["x_range"] for r in rs),
            sum(r["earned"] for r in rs), sum(r["spent"] for r in rs), sum(r["restarts"] for r in rs))
    for lv in sorted({r["level"] for r in rows}):
        rs = [r for r in rows if r["level"] == lv]
        out.append(summary(str(lv), rs, pct(rs[0]["progress"])))
    out.append(summary("all", rows, ""))
    out += ["", "| Race | Level | Car | Ending | Progress | x range | Spent before | Earned | Money after |"
            " Bought before the race |",
            "|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        ending = r["ending"]
        if r["tips"]:
            ending += " (tips shown)"
        if r["restarts"]:
            ending += " after %d restart%s" % (r["restarts"], "" if r["restarts"] == 1 else "s")
        out.append("| %d | %d | %s | %s | %s | %.1f | %d | %d | %d | %s |" % (
            r["race"], r["level"], r["car"], ending, pct(r["progress"]), r["x_range"], r["spent"], r["earned"], r["money"],
            r["purchases"] or "—"))
    return "\n".join(out) + "\n"




def targets(rows):
    """The pacing targets of a whole run: (what, how it went, met), as docs/balance.md lists them."""
    per_level = {lv: [r for r in rows if r["level"] == lv] for lv in sorted({r["level"] for r in rows})}
    counts = [len(per_level[lv]) for lv in per_level]
    first = rows[0] if rows else None
    out = [("A new player overheats on the first race of level 1 and sees the tips panel",
            "overheated at %.1f %%, tips %s" % (first["progress"], "shown" if first["tips"] else "not shown")
            if first else "no race", bool(first) and first["ending"] == "overheated" and bool(first["tips"])),
           ("Level 1 is completed within 3 to 6 races", "%d races" % counts[0] if counts else "-",
            bool(counts) and 3 <= counts[0] <= 6 and per_level[1][-1]["ending"] == "complete"),
           ("Each later level takes more races than the one before", ", ".join(map(str, counts)),
            all(a < b for a, b in zip(counts, counts[1:]))),
           ("The whole game takes 40 to 100 races", "%d races" % len(rows), 40 <= len(rows) <= 100)]
    for lv in (2, 3, 4):
        done = [r for r in per_level.get(lv, []) if r["ending"] == "complete"]
        out.append(("The bot's car finishes level %d, ranging 20 units or more across x" % lv,
                    "finished, x range %.1f" % done[-1]["x_range"] if done else "not finished",
                    bool(done) and done[-1]["x_range"] >= 20))
    return out


def targets_table(rows):
    lines = ["| Target | Result | Met |", "|---|---|---|"]
    lines += ["| %s | %s | %s |" % (what, result, "yes" if met else "no") for what, result, met in targets(rows)]
    return "\n".join(lines) + "\n"
