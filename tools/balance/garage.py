"""The balance bot in the garage: what to buy after a race, greedily by gain per coin for what
ended it, and which car to take at a new level. Every purchase is checked against the money and
the level the game then holds."""
import json
import os

from game import BotError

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


def full_reach(car, lists):
    """How far the car goes at its last cooling and gearbox levels: what it can be made to do."""
    car_lists = lists[CAR_KEY[car]]
    return car_lists["MaxVelocities"][-1] * car_lists["TimesBeforeBurnout"][-1]


def pick_car(game, info, lists, stuck=False):
    """At a new level: the newest car unlocked (the result screen has just named it, and its
    multiplier pays more for every box and zombie), else the current one. Stuck (the current
    car gets no farther and nothing is left to buy that helps): the unlocked car that can be
    made to go farthest, if it beats the current one's best. The Truck is never offered: the
    garage keeps it locked. Returns the car shown."""
    best = info["CURRENT_CAR"]
    for car in CARS[1:4]:
        if not info["CAR_%s_ISAVAILABLE" % CAR_FIELD[car]]:
            continue
        if not stuck or full_reach(car, lists) > full_reach(best, lists):
            best = car
    for _ in range(len(CARS)):
        if info["CURRENT_CAR"] == best:
            break
        game.send({"click": "ScrollCarRight"}, {"wait": 5})
        info = game.player()
    if info["CURRENT_CAR"] != best:
        raise BotError("garage: scrolling never showed %s" % best)
    return best


