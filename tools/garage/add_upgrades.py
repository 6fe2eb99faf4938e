#!/usr/bin/env python3
"""Puts the CarUpgradeControl component on the five car templates and writes the upgrade tables.

The designer lists (one value list and one price list per upgrade kind, indexed by level) live
in upgrade_lists.json next to this script. For each car template (AClass, Muscle, 4X4, Minivan,
Truck) this script

  * checks the lists: every value list has entries and as many prices; the undercarriage's
    SuspensionDistances and SteeringAngles are as long as its SidewaysFrictions; prices from
    entry 1 on are whole, not negative and fit a 32-bit int; the level counts the garage
    expects (motor 10; transmission, cooling, undercarriage, armor, weapon 6; aerodynamics 5;
    NO2 at least 4);
  * checks that entry 0 of each value list is the car as delivered: the template's own
    motorTorque, maxVelocity, maxTimeBeforeBurnout, maxHp, steeringAngle and every wheel's
    sideways stiffness and suspension distance (level 0 is applied whenever a car starts, so a
    different entry 0 would silently retune the stock car);
  * finds the part objects (Parts/EngineParts/Engine1-5, Parts/ArmorParts/Armor1-5,
    Parts/WeaponParts/Weapon1-5, Parts/Spoilers/Spoiler1-4, Parts/NO2Bottles, and WheelSet0-5
    under every wheel model in WheelMeshes) and wires the part lists to them with "@id/path"
    references;
  * writes the CarUpgradeControl entry right after CarPhysicsControl, replacing one that is
    already there, so running it again gives the same files.

Nothing is written unless all five templates pass. Run it again after the templates are
regenerated (tools/cars/generate.py runs it on the cars it writes).

  tools/garage/add_upgrades.py                       # the game's templates
  tools/garage/add_upgrades.py --templates DIR       # a copy, e.g. to try a change
  tools/garage/add_upgrades.py --check               # write nothing; exit 1 if a file would change
  tools/garage/add_upgrades.py --doc docs/upgrades.md  # also write the tables for people
"""
import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from scenekit import files  # noqa: E402

ROOT = files.ROOT
LISTS = os.path.join(HERE, "upgrade_lists.json")

CARS = ["AClass", "Muscle", "4X4", "Minivan", "Truck"]

# The kinds in the component's field order: level field, value lists (deciding list first),
# price list, how many levels the garage expects (exact, or "at least" when negative).
KINDS = [
    ("Motor", "LevelMotor", ["MotorTorques"], "PricesMotor", 10),
    ("Transmission", "LevelTransmission", ["MaxVelocities"], "PricesTransmission", -6),
    ("Cooling", "levelCooling", ["TimesBeforeBurnout"], "PricesCooling", -6),
    ("Undercarriage", "levelUndercarriage", ["SidewaysFrictions", "SuspensionDistances", "SteeringAngles"],
     "PricesUndercariage", 6),
    ("Armor", "levelArmor", ["MaxHPs"], "PricesArmor", 6),
    ("Weapon", "levelWeapons", ["VelocityDrops"], "PricesWeapon", 6),
    ("Aerodynamics", "levelAerodynamics", ["FloatingForces"], "PricesAerodynamics", 5),
    ("NO2", "levelNO2", ["NO2times"], "PricesNO2", -4),
]

# Entry 0 of these lists against the template's CarPhysicsControl field.
STOCK_FIELDS = [
    ("MotorTorques", "motorTorque"),
    ("MaxVelocities", "maxVelocity"),
    ("TimesBeforeBurnout", "maxTimeBeforeBurnout"),
    ("MaxHPs", "maxHp"),
    ("SteeringAngles", "steeringAngle"),
]
# ... and against every wheel's PhysicsWheel field.
STOCK_WHEEL_FIELDS = [
    ("SidewaysFrictions", "sidewaysStiffness"),
    ("SuspensionDistances", "suspensionDistance"),
]

INT32_MAX = 2**31 - 1


class Problem(Exception):
    pass


# ---- the template's object tree ------------------------------------------------------------

def index_paths(obj, path, out):
    """Maps "child/grandchild" paths below the root to their objects."""
    out[path] = obj
    for child in obj.get("children", []):
        index_paths(child, (path + "/" if path else "") + child["name"], out)
    return out


def component(obj, type_name):
    for c in obj.get("components", []):
        if c.get("type") == type_name:
            return c
    return None


def resolve(root_id, paths, ref):
    """The object an "@id/path" reference names, or None."""
    if not isinstance(ref, str) or not ref.startswith("@" + root_id):
        return None
    rest = ref[len(root_id) + 1:]
    return paths.get(rest[1:] if rest.startswith("/") else rest)


# ---- checks --------------------------------------------------------------------------------

def close(a, b):
    return math.isclose(float(a), float(b), rel_tol=1e-6, abs_tol=1e-6)


def check_lists(car, lists):
    problems = []
    for kind, _level, values, prices, expected in KINDS:
        deciding = lists.get(values[0])
        price = lists.get(prices)
        if not isinstance(deciding, list) or not deciding:
            problems.append("%s: %s is missing or empty" % (kind, values[0]))
            continue
        n = len(deciding)
        if expected > 0 and n != expected:
            problems.append("%s: %s has %d levels, the garage expects %d" % (kind, values[0], n, expected))
        if expected < 0 and n < -expected:
            problems.append("%s: %s has %d levels, the garage expects at least %d" % (kind, values[0], n, -expected))
        for name in values:
            lst = lists.get(name)
            if not isinstance(lst, list) or len(lst) < n:
                problems.append("%s: %s must have at least the %d entries of %s" % (kind, name, n, values[0]))
                continue
            if any(not isinstance(v, (int, float)) or isinstance(v, bool) or not math.isfinite(v) for v in lst):
                problems.append("%s: %s holds a value that is not a finite number" % (kind, name))
        if not isinstance(price, list) or len(price) != n:
            problems.append("%s: %s must have exactly %d entries, one per level" % (kind, prices, n))
            continue
        for k, p in enumerate(price[1:], start=1):
            if not isinstance(p, (int, float)) or isinstance(p, bool) or not math.isfinite(p):
                problems.append("%s: %s[%d] is not a number" % (kind, prices, k))
            elif p < 0 or p > INT32_MAX or p != int(p):
                problems.append("%s: %s[%d] = %s is not a whole amount of money" % (kind, prices, k, p))
    return ["%s: %s" % (car, p) for p in problems]


def check_stock(car, lists, root_id, paths, sim):
    problems = []
    for lst, field in STOCK_FIELDS:
        if field in sim and lists.get(lst) and not close(lists[lst][0], sim[field]):
            problems.append("%s: %s starts at %s but the car's %s is %s" % (car, lst, lists[lst][0], field, sim[field]))
    for ref in sim.get("wheelColliders", []):
        wheel_obj = resolve(root_id, paths, ref)
        wheel = component(wheel_obj, "PhysicsWheel") if wheel_obj else None
        if wheel is None:
            problems.append("%s: wheel %s has no PhysicsWheel" % (car, ref))
            continue
        for lst, field in STOCK_WHEEL_FIELDS:
            if field in wheel and lists.get(lst) and not close(lists[lst][0], wheel[field]):
                problems.append("%s: %s starts at %s but %s has %s %s" % (car, lst, lists[lst][0], ref, field, wheel[field]))
    return problems


# ---- the component -------------------------------------------------------------------------

def part_lists(car, root_id, paths):
    """The 26 part lists, as "@id/path" references; raises Problem for a missing object."""
    def ref(path):
        if path not in paths:
            raise Problem("%s: no part object %s" % (car, path))
        return "@%s/%s" % (root_id, path)

    parts = {}
    for k in range(1, 6):
        parts["ArmorToShow_%d" % k] = [ref("Parts/ArmorParts/Armor%d" % k)]
    for k in range(1, 6):
        parts["WeaponToShow_%d" % k] = [ref("Parts/WeaponParts/Weapon%d" % k)]
    for k in range(1, 6):
        parts["EngineToShow_%d" % k] = [ref("Parts/EngineParts/Engine%d" % k)]
    wheel_models = [c["name"] for c in paths.get("WheelMeshes", {}).get("children", [])]
    if not wheel_models:
        raise Problem("%s: no wheel models under WheelMeshes" % car)
    for k in range(0, 6):
        parts["WheelsToShow_%d" % k] = [ref("WheelMeshes/%s/WheelSet%d" % (m, k)) for m in wheel_models]
    for k in range(1, 5):
        parts["SpoilerToShow_%d" % k] = [ref("Parts/Spoilers/Spoiler%d" % k)]
    parts["NO2ToShow"] = [ref("Parts/NO2Bottles")]
    return parts


def upgrade_component(lists, parts):
    c = {"type": "CarUpgradeControl",
         "carType": lists["carType"],
         "repeatLevelsAfterMaximal": bool(lists.get("repeatLevelsAfterMaximal", False))}
    for _kind, level, values, prices, _n in KINDS:
        c[level] = 0
        for name in values:
            c[name] = lists[name]
        c[prices] = lists[prices]
    order = (["ArmorToShow_%d" % k for k in range(1, 6)] + ["WeaponToShow_%d" % k for k in range(1, 6)] +
             ["EngineToShow_%d" % k for k in range(1, 6)] + ["WheelsToShow_%d" % k for k in range(0, 6)] +
             ["SpoilerToShow_%d" % k for k in range(1, 5)] + ["NO2ToShow"])
    for name in order:
        c[name] = parts[name]
    return c


def with_upgrades(doc, comp):
    root = doc["objects"][0]
    comps = [c for c in root.get("components", []) if c.get("type") != "CarUpgradeControl"]
    at = next((i + 1 for i, c in enumerate(comps) if c.get("type") == "CarPhysicsControl"), len(comps))
    comps.insert(at, comp)
    root["components"] = comps
    return doc


# ---- the tables for people -----------------------------------------------------------------

def fmt(v):
    if isinstance(v, float) and v.is_integer():
        v = int(v)
    return str(v)


def doc_text(all_lists):
    out = []
    w = out.append
    w("# Car upgrades")
    w("")
    w("Every car carries its own upgrade lists on its `CarUpgradeControl`: for each of the eight")
    w("kinds a list of values and a list of prices, indexed by level. Level 0 is the car as")
    w("delivered; the price in a cell is what buying that level costs (from the level before it).")
    w("The garage sells up to the last level of a kind and then shows \"MAX\". Values are in the")
    w("car's own units:")
    w("")
    w("- **Motor**: the drive value (`motorTorque`). At a standstill the car gains about value / 50")
    w("  units/s every second; the gain shrinks to nothing at the top speed.")
    w("- **Transmission**: the top speed (`maxVelocity`), units/s (×1.2 while NO2 burns).")
    w("- **Cooling**: seconds of racing before the engine overheats (`maxTimeBeforeBurnout`).")
    w("- **Undercarriage**: tyre grip (sideways friction stiffness of every wheel, 1 = stock),")
    w("  suspension travel in units, and the steering angle at speed in degrees.")
    w("- **Armor**: hit points (`maxHp`); a box takes 1 by default.")
    w("- **Weapon**: how much of the car's speed a hit takes, in % of the stock loss (`velocityDrop`;")
    w("  a zombie takes 20 % of the speed at 100, 5 % at 25).")
    w("- **Aerodynamics**: lift while all wheels are off the ground (`floatingForce`); about")
    w("  value / 50 units/s² against gravity (9.81) and the cars' down-force (2.9).")
    w("- **NO2**: seconds of boost in a full tank (`NO2TimeMax`); level 0 has no NO2.")
    w("")
    w("Each car also shows the fitted part: engine parts at motor levels 1–9 (a new part every two")
    w("levels), armor plates at 1–5, weapons at 1–5, wheel sets 0–5, spoilers at 1–4 and NO2")
    w("bottles from NO2 level 1.")
    w("")
    w("Prices of the cars unlocked later are those of the A-Class × 1.5 (Muscle), × 2 (4X4),")
    w("× 2.5 (Minivan) and × 3 (Truck), rounded to 5; their stock cars are faster, last longer")
    w("and take more hits.")
    w("")
    w("The lists are kept in `tools/garage/upgrade_lists.json`; `tools/garage/add_upgrades.py`")
    w("writes them into the car templates and regenerates this page (`--doc docs/upgrades.md`).")
    w("")
    w("## What a full upgrade costs")
    w("")
    w("| Car | " + " | ".join(k[0] for k in KINDS) + " | Total |")
    w("|---|" + "---:|" * (len(KINDS) + 1))
    for car in CARS:
        l = all_lists[car]
        sums = [sum(l[k[3]][1:]) for k in KINDS]
        w("| %s | %s | **%s** |" % (l["title"], " | ".join(fmt(s) for s in sums), fmt(sum(sums))))
    for car in CARS:
        l = all_lists[car]
        w("")
        w("## %s" % l["title"])
        w("")
        w("Value (price) by level.")
        w("")
        w("| Level | Motor | Transmission | Cooling | Undercarriage: grip / travel / steering | Armor | "
          "Weapon | Aerodynamics | NO2 |")
        w("|---:|" + "---|" * 8)
        levels = max(len(l[k[2][0]]) for k in KINDS)
        for lv in range(levels):
            cells = []
            for kind, _level, values, prices, _n in KINDS:
                if lv >= len(l[values[0]]):
                    cells.append("")
                    continue
                v = " / ".join(fmt(l[name][lv]) for name in values)
                cells.append(v if lv == 0 else "%s (%s)" % (v, fmt(l[prices][lv])))
            w("| %d | %s |" % (lv, " | ".join(cells)))
    w("")
    return "\n".join(out)


def upgraded(docs, all_lists, lists_name="the lists"):
    """The car templates `docs` ({car: document}) with their upgrade component, checked against
    `all_lists` (the "cars" of upgrade_lists.json). Returns (documents, problems); nothing is
    usable unless the problems are none."""
    problems = []
    updated = {}
    for car in CARS:
        if car not in all_lists:
            problems.append("%s: no lists in %s" % (car, lists_name))
            continue
        if car not in docs:
            problems.append("%s: no template" % car)
            continue
        lists = all_lists[car]
        doc = docs[car]
        root = doc.get("objects", [{}])[0]
        root_id = root.get("id")
        sim = component(root, "CarPhysicsControl")
        if not root_id or sim is None:
            problems.append("%s: the root object needs an id and a CarPhysicsControl" % car)
            continue
        paths = index_paths(root, "", {})
        found = check_lists(car, lists)
        problems += found
        if found:
            continue
        problems += check_stock(car, lists, root_id, paths, sim)
        try:
            parts = part_lists(car, root_id, paths)
        except Problem as e:
            problems.append(str(e))
            continue
        updated[car] = with_upgrades(doc, upgrade_component(lists, parts))
    return updated, problems


def load_lists(path=LISTS):
    with open(path) as f:
        return json.load(f)["cars"]


# ---- main ----------------------------------------------------------------------------------

def main(argv):
    ap = argparse.ArgumentParser(description="Put CarUpgradeControl on the five car templates.")
    ap.add_argument("--templates", default=os.path.join(ROOT, "assets", "templates", "cars"),
                    help="folder with AClass.json, Muscle.json, 4X4.json, Minivan.json, Truck.json")
    ap.add_argument("--lists", default=LISTS, help="the designer lists")
    ap.add_argument("--doc", help="also write the upgrade tables as Markdown to this file")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; exit 1 if the templates (and --doc) differ from what would be written")
    args = ap.parse_args(argv)

    all_lists = load_lists(args.lists)
    docs, problems = {}, []
    for car in CARS:
        path = os.path.join(args.templates, car + ".json")
        try:
            with open(path) as f:
                docs[car] = json.load(f)
        except (OSError, ValueError) as e:
            problems.append("%s: cannot read %s: %s" % (car, path, e))
    updated, found = upgraded(docs, all_lists, args.lists)
    problems += found

    if problems:
        for p in problems:
            print("add_upgrades: " + p, file=sys.stderr)
        print("add_upgrades: nothing written", file=sys.stderr)
        return 1

    outputs = [(os.path.join(args.templates, car + ".json"), files.pretty(doc)) for car, doc in updated.items()]
    if args.doc:
        outputs.append((args.doc, doc_text(all_lists)))
    if args.check:
        stale = [path for path, text in outputs if files.read_or_none(path) != text]
        for path in stale:
            print("add_upgrades --check: %s is not what add_upgrades.py writes" % path, file=sys.stderr)
        if stale:
            print("add_upgrades --check: run tools/garage/add_upgrades.py --doc docs/upgrades.md and commit "
                  "what it writes", file=sys.stderr)
            return 1
        print("add_upgrades --check: %d files up to date" % len(outputs))
        return 0
    for path, text in outputs:
        files.write_atomically(path, text)
        print("%s: written" % path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
