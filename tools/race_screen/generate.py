#!/usr/bin/env python3
"""Writes assets/templates/ui/RaceScreen.json: the race screen every level includes.

One canvas holding the HUD (zombie counter, hit points and the check-engine lamp, car and level
names, the progress bar, the pause button, the frame rate, the homer sign, the big status line
and the dashboard with its speed, temperature and NO2 dials), the on-screen driving buttons,
the pause menu, the result screen, the tips panel and the fader. A level puts it in with

    { "template": "ui/RaceScreen", "name": "RaceScreen",
      "set": { "RaceScreen.raceController": "@race" } }

and the RaceScreen component hands the parts to that race controller. Lengths are canvas
units; the canvas scales with the window's height (720 units high whatever the window), so
text keeps its size against the screen's height and everything is placed by anchors to the
edges it belongs to. The narrowest screen laid out for is 4:3 (960 units wide).
`tools/race_screen/generate.py --check` writes nothing and fails when RaceScreen.json is not
what it writes.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scenekit import files, scene, ui  # noqa: E402
from scenekit.ui import BODY, DANGER, GOLD, GOOD, HUD_OUTLINE, HUD_SHADOW, LIGHT_OUTLINE, MIDDLE_CENTER, \
    MIDDLE_LEFT, MIDDLE_RIGHT, MUTED, UPPER_LEFT, WHITE, image, panel, rect, stretch  # noqa: E402
from scenekit.ui import node as obj  # noqa: E402

COMMAND = "tools/race_screen/generate.py"
OUT = os.path.join("assets", "templates", "ui", "RaceScreen.json")


def text(value, size, colour=WHITE, align=MIDDLE_CENTER, bold=False, outline=False, shadow=True, wrap=False,
         outline_colour=HUD_OUTLINE):
    """Race screen text: a firm rim, or else a firm shadow (none with `shadow` False)."""
    return ui.text(value, size, colour, align, bold, wrap, outline=outline_colour if outline else None,
                   outline_width=3, shadow=HUD_SHADOW if shadow and not outline else None)


def label(name, value, r, size, more=(), id=None, active=None, **style):
    extra = {k: v for k, v in (("id", id), ("active", active)) if v is not None}
    return obj(name, [r, text(value, size, **style)] + list(more), **extra)


def button(name, caption, r, calls, **extra):
    """An action button in the style of ui/Button."""
    return ui.button(name, caption, r, calls, **extra)


def icon_button(name, icon, r, calls=(), more=(), **extra):
    """A square button with an icon, as ui/IconButton; `more` adds components (the driving buttons)."""
    return ui.button(name, None, r, calls, icon=icon, icon_padding=18, tint=[1, 1, 1, 0.92], more=more, **extra)


def call(method, arg=None, target="@screen"):
    return scene.call(target, method, arg)


# --- dials ------------------------------------------------------------------------------------

# The dashboard is drawn at this fraction of its full size: small enough to leave the car in
# the chase view whole. Text keeps at least MIN_TEXT, the smallest size still read on a phone.
DASH = 0.75
MIN_TEXT = 20


def d(*lengths):
    """Dashboard lengths at the dashboard's scale."""
    out = tuple(round(v * DASH, 2) for v in lengths)
    return out if len(out) > 1 else out[0]


def dash_font(size):
    return max(MIN_TEXT, round(size * DASH))


def polar(cx, cy, radius, degrees):
    a = math.radians(degrees)
    return cx + radius * math.cos(a), cy + radius * math.sin(a)


def ticks(prefix, box, centre, angles, inner, outer, colour_of, width=4):
    """Tick marks as thin bars turned about the dial's centre (bottom-left coordinates in box)."""
    out = []
    cx, cy = centre
    for i, deg in enumerate(angles):
        length = outer - inner[i] if isinstance(inner, list) else outer - inner
        r_in = inner[i] if isinstance(inner, list) else inner
        # A pivot at the dial's centre turns the mark round it; the bar sits r_in out along +x.
        out.append(obj("%s%02d" % (prefix, i), [
            rect((0, 0), pos=(cx, cy), size=(0, 0)),
        ], [image("Mark", rect((0.5, 0.5), pos=(r_in + length / 2, 0), size=(length, width)), None,
                  colour_of(i))], rotation=[0, 0, round(deg, 3)]))
    return out


def needle(name, centre, side, script):
    """The turning object carries the script; its picture turns a further 90° so that the
    script's +90° points left, 0° up and −90° right (needle pictures point along +x)."""
    cx, cy = centre
    return obj(name, [rect((0, 0), pos=(cx, cy), size=(side, side)), script],
               [image("Hand", stretch(), "ui/dial_needle.png", rotation=[0, 0, 90])])


def speed_dial():
    w, h = d(216, 172)
    c = d(108, 72)
    angles = [180 - 7.5 * k for k in range(25)]  # 0 to 240 in steps of 10 over the upper half
    inner = [d(80) if k % 2 == 0 else d(88) for k in range(25)]
    def colour(k):
        return DANGER if k >= 20 else WHITE
    numbers = []
    # Every 120: at the dashboard's size the numbers between would run into each other.
    for value in (0, 120, 240):
        x, y = polar(c[0], c[1], 38, 180 - value * 0.75)
        numbers.append(label("N%d" % value, str(value), rect((0, 0), pos=(round(x, 2), round(y, 2)), size=(40, 24)),
                             MIN_TEXT, colour=DANGER if value >= 200 else MUTED, shadow=False))
    return obj("SpeedDial", [rect((0, 0), pos=d(112, 6), size=(w, h), pivot=(0, 0))],
               ticks("Tick", (w, h), c, angles, inner, d(98), colour, width=3) + numbers + [
                   label("Speed", "0", rect((0, 0), pos=(c[0], d(34)), size=d(110, 40)), dash_font(36), bold=True,
                         more=[{"type": "SpeedmeterScript"}], id="speedText"),
                   needle("SpeedNeedle", c, d(200), {"type": "SpeedArrowScript"}),
               ])


def small_gauge(name, pos, script, left_text, right_text, right_hot, lamp):
    """A gauge over 80°: +40° on the left (cool, or an empty tank), −40° on the right."""
    w, h = d(96, 150)
    c = d(48, 58)
    angles = [130 - 20 * k for k in range(5)]
    def colour(k):
        return DANGER if (right_hot and k == 4) or (not right_hot and k == 0) else WHITE
    return obj(name, [rect((0, 0), pos=d(*pos), size=(w, h), pivot=(0, 0))],
               ticks("Tick", (w, h), c, angles, d(56), d(70), colour, width=3) + [
                   label("Low", left_text, rect((0, 0), pos=d(12, 86), size=(24, 24)), MIN_TEXT, colour=MUTED,
                         shadow=False),
                   label("High", right_text, rect((0, 0), pos=d(84, 86), size=(24, 24)), MIN_TEXT,
                         colour=DANGER if right_hot else GOOD, shadow=False),
                   needle("Needle", c, d(132), script),
                   lamp,
               ])


# The room the driving buttons take at each side of the bottom edge, and a little more.
DASH_CLEAR = 240


def dashboard():
    overheat = image("OverheatLamp", rect((0, 0), pos=d(48, 20), size=d(36, 36)), "ui/icon_cooling.png",
                     [1, 0.35, 0.25, 1], id="overheatLamp", active=False)
    bottle = image("Bottle", rect((0, 0), pos=d(48, 20), size=d(36, 36)), "ui/icon_no2.png")
    temp = small_gauge("Temperature", (12, 16), {"type": "TArrowScript"}, "C", "H", True, overheat)
    temp["id"] = "temperatureGauge"
    temp["components"].append({"type": "OverheatedLampScript", "OverheatedLamp": "@overheatLamp"})
    no2 = small_gauge("NO2", (332, 16), {"type": "NO2ArrowScript"}, "E", "F", False, bottle)
    # In the bottom-right corner, clear of the car; the race screen moves it between the driving
    # buttons while they show. See-through, so the road shows through the dials.
    # On a narrow screen at a large UI scale it shrinks to keep clear of the driving buttons.
    return image("Dashboard", rect((1, 0), pos=(-16, 12), size=d(440, 186), pivot=(1, 0), fit=(DASH_CLEAR, 0)),
                 "ui/panel.png",
                 [1, 1, 1, 0.7], id="dashboard", children=[temp, speed_dial(), no2])


# --- HUD --------------------------------------------------------------------------------------

# Room for the panels down the left edge and the pause button at the right, and a gap.
TOP_CLEAR = 232


def hud():
    zombies = panel("ZombiePanel", rect((0, 1), pos=(24, -24), size=(200, 76), pivot=(0, 1)), [
        image("Icon", rect((0, 0.5), pos=(10, 0), size=(52, 52), pivot=(0, 0.5)), "ui/icon_zombie.png"),
        # The race controller pulses this label between these anchors and (0.39, 0.18)-(0.92, 0.84).
        label("ZombieCounter", "0", rect((0.32, 0.05), (1, 0.95)), 40, bold=True, outline=True),
    ])
    hit_points = panel("HitPoints", rect((0, 1), pos=(24, -112), size=(200, 64), pivot=(0, 1)), [
        image("Icon", rect((0, 0.5), pos=(12, 0), size=(44, 44), pivot=(0, 0.5)), "ui/icon_armor.png"),
        label("HP", "0", rect((0.32, 0.05), (1, 0.95)), 34, bold=True, outline=True,
              more=[{"type": "HPBarScript"}]),
    ], more=[{"type": "CheckEngineLampScript", "CheckEngineLamp": "@checkEngineLamp"}])
    # Under the names, where the homer sign never comes.
    check_engine = image("CheckEngineLamp", rect((0, 1), pos=(24, -280), size=(56, 56), pivot=(0, 1)),
                         "ui/icon_motor.png", [1, 0.55, 0.1, 1], id="checkEngineLamp", active=False)
    # No wider than the panels above: clear of the homer sign at the peak of its blink on a 4:3
    # screen at the largest UI scale; a long level name wraps onto a second line.
    names = obj("Names", [rect((0, 1), pos=(24, -188), size=(200, 86), pivot=(0, 1))], [
        label("CarName", "", rect((0, 0.62), (1, 1)), 28, bold=True, align=MIDDLE_LEFT, outline=True),
        label("LevelName", "", rect((0, 0), (1, 0.6)), 20, colour=BODY, align=UPPER_LEFT, outline=True, wrap=True),
    ])
    # Shrinks on a narrow screen rather than run under the zombie counter.
    progress = image("ProgressBar", rect((0.5, 1), pos=(0, -38), size=(360, 32), pivot=(0.5, 1), fit=(TOP_CLEAR, 0)),
                     "ui/bar_back.png", children=[
        image("StartMark", rect((0.02, 0.12), (0.035, 0.88)), None, GOOD, id="raceStartMark"),
        image("FinishMark", rect((0.89, 0.12), (0.905, 0.88)), None, WHITE, id="raceFinishMark"),
        image("CarMarker", rect((0.02, 0), (0.11, 1)), None, GOLD,
              more=[{"type": "RaceProgressControl", "StartPositionLabel": "@raceStartMark",
                     "FinishPositionLabel": "@raceFinishMark"}]),
    ])
    pause = icon_button("PauseButton", "ui/icon_pause.png",
                        rect((1, 1), pos=(-24, -24), size=(80, 80), pivot=(1, 1)), [call("RaceScreen.Pause")])
    fps = obj("FrameRate", [rect((1, 1), pos=(-24, -116), size=(120, 28), pivot=(1, 1))], id="frameRate",
              active=False, children=[
        label("Value", "0", rect((0, 0), (0.6, 1)), 20, align=MIDDLE_RIGHT, outline=True,
              more=[{"type": "FPSMeter"}]),
        label("Unit", "fps", rect((0.64, 0), (1, 1)), 20, colour=BODY, align=MIDDLE_LEFT, outline=True),
    ])
    # A light rim: the red must read over the night city's dark sky as well as the day's.
    # The level's anchors for the sign are fractions of an area of the reference's height at the
    # top, as wide as a 16:9 screen leaves clear of the panels; on a smaller canvas the area, and
    # the sign in it, shrinks instead of running into the panels down the left edge.
    homer = obj("HomerArea", [rect((0.5, 1), pos=(0, 0), size=(1040, 720), pivot=(0.5, 1), fit=(16, 0))], [
        label("HomerText", "HOMER DOWN!", rect((0.35, 0.7), (0.65, 0.8)), 36, colour=DANGER, bold=True,
              outline=True, outline_colour=LIGHT_OUTLINE, active=False)])
    # Between the panels down the left edge and the driving buttons at the right.
    status = label("RaceResultLabel", "", rect((0.5, 0.54), size=(800, 100), fit=(TOP_CLEAR, 0)), 64, bold=True,
                   outline=True, active=False)
    return obj("Hud", [stretch()], [warning_edge(), zombies, hit_points, check_engine, names, progress, pause, fps,
                                    dashboard(), homer, status, back_up_hint()])


def warning_edge():
    """A red rim round the screen while the engine is about to overheat; RaceWarnings beats it."""
    bar = lambda name, amin, amax, pivot, size: image(name, rect(amin, amax, size=size, pivot=pivot), None,
                                                      [0.9, 0.08, 0.05, 0.55])
    return obj("WarningEdge", [stretch(bleed=True)], id="warningEdge", active=False, children=[
        bar("Top", (0, 1), (1, 1), (0.5, 1), (0, 18)), bar("Bottom", (0, 0), (1, 0), (0.5, 0), (0, 18)),
        bar("Left", (0, 0), (0, 1), (0, 0.5), (18, -36)), bar("Right", (1, 0), (1, 1), (1, 0.5), (18, -36))])


def back_up_hint():
    return label("BackUpHint", "BACK UP!  Hold Down, or the reverse pedal", rect((0.5, 0.36), size=(900, 60), fit=8), 40,
                 colour=GOLD, bold=True, outline=True, id="backUpHint", active=False)


def touch_buttons():
    def drive(name, icon, r, kind, **extra):
        return icon_button(name, icon, r, more=[{"type": "CarControlButton", "carControlType": kind}], **extra)
    return obj("TouchButtons", [stretch()], [
        drive("BtnLeft", "ui/icon_arrow_left.png", rect((0, 0), pos=(24, 24), size=(100, 100), pivot=(0, 0)), "Left"),
        drive("BtnRight", "ui/icon_arrow_right.png", rect((0, 0), pos=(136, 24), size=(100, 100), pivot=(0, 0)), "Right"),
        drive("BtnGas", "ui/icon_pedal_gas.png", rect((1, 0), pos=(-24, 24), size=(100, 130), pivot=(1, 0)), "Gas"),
        drive("BtnReverse", "ui/icon_pedal_brake.png", rect((1, 0), pos=(-136, 24), size=(100, 100), pivot=(1, 0)),
              "Break"),
        drive("BtnNO2", "ui/icon_boost.png", rect((1, 0), pos=(-24, 166), size=(100, 100), pivot=(1, 0)), "NO2",
              active=False),
    ], id="touchButtons", active=False)


# --- pause, results, tips ---------------------------------------------------------------------

def pause_menu():
    # The dim backdrop takes the pointer, so nothing under the menu can be pressed.
    return image("MenuPanel", stretch(bleed=True), None, [0, 0, 0, 0.55], id="menuPanel", active=False, blocks=True,
                 children=[
        # On a phone the three buttons are a fingertip high, in a taller panel.
        with_touch(panel("Panel", rect(size=(460, 430), fit=8), [
            label("Title", "PAUSED", rect((0, 1), (1, 1), pos=(0, -24), size=(-64, 48), pivot=(0.5, 1)), 40, bold=True),
            button("ResumeButton", "Resume", rect(pos=(0, 64), size=(340, 64)),
                   [call("RaceScreen.Resume")], more=[ui.touch(rect(pos=(0, 106), size=(340, 100)))]),
            button("RestartButton", "Restart", rect(pos=(0, -20), size=(340, 64)),
                   [call("RaceScreen.Restart")], more=[ui.touch(rect(pos=(0, -2), size=(340, 100)))]),
            button("MapButton", "Level map", rect(pos=(0, -104), size=(340, 64)),
                   [call("RaceScreen.ToMap")], more=[ui.touch(rect(pos=(0, -110), size=(340, 100)))]),
            label("Hint", "Esc or Start to resume", rect((0, 0), (1, 0), pos=(0, 24), size=(-64, 28), pivot=(0.5, 0)),
                  20, colour=MUTED, shadow=False),
        ]), rect(size=(460, 540))),
    ])


def with_touch(o, r):
    """The object `o` with the rect `r` as its place under the touch layout (a phone)."""
    o["components"].append(ui.touch(r))
    return o


ROWS = [("Zombies", "Zombies", "StatsZombies", "BestZombies", "TextZombiePrice", "ui/icon_zombie.png"),
        ("Homers", "Homers", "StatsHomers", "BestHomers", "TextHomersPrice", "ui/icon_homer.png"),
        ("WoodenBoxes", "Wooden boxes", "StatsWoodenboxes", "BestWoodenboxes", "TextWoodenBoxesPrice",
         "ui/icon_box_wooden.png"),
        ("ArmyBoxes", "Army boxes", "StatsArmyboxes", "BestArmyboxes", "TextArmyBoxesPrice", "ui/icon_box_army.png"),
        ("MetalBoxes", "Metal boxes", "StatsMetalboxes", "BestMetalboxes", "TextMetalBoxesPrice",
         "ui/icon_box_metal.png")]


def top_row(name, y, height, children, x=40, width=-80):
    """A row across the panel, `y` units below its top edge."""
    return obj(name, [rect((0, 1), (1, 1), pos=(0, -y), size=(width, height), pivot=(0.5, 1))], children)


def results():
    row_h = 44
    rows = [top_row("Header", 0, 30, [
        label("Count", "count", rect((0, 0), pos=(340, 15), size=(130, 30)), 20, colour=MUTED, shadow=False),
        label("Price", "price", rect((0, 0), pos=(470, 15), size=(110, 30)), 20, colour=MUTED, shadow=False),
    ])]
    for i, (key, caption, stat, best, price, icon) in enumerate(ROWS):
        rows.append(top_row(key, 30 + i * row_h, row_h, [
            image("Icon", rect((0, 0.5), pos=(0, 0), size=(38, 38), pivot=(0, 0.5)), icon),
            label("Caption", caption, rect((0, 0), pos=(50, 22), size=(220, 40), pivot=(0, 0.5)), 24,
                  colour=BODY, align=MIDDLE_LEFT),
            label(stat, "0", rect((0, 0), pos=(340, 22), size=(130, 40)), 28, bold=True),
            label(price, "0", rect((0, 0), pos=(470, 22), size=(110, 40)), 24, colour=GOLD),
            label(best, "NEW BEST!", rect((0, 0), pos=(650, 22), size=(160, 36)), 22, colour=GOOD, bold=True,
                  active=False),
            # Beats this level's own record (shown when the game-wide best above does not).
            label("Record" + key, "New record!", rect((0, 0), pos=(650, 22), size=(160, 36)), 22, colour=GOLD,
                  bold=True, active=False, id="record" + key),
        ]))
    totals = [
        top_row("CarMultiplier", 0, 36, [
            label("Caption", "Car multiplier", rect((0, 0), pos=(50, 18), size=(220, 36), pivot=(0, 0.5)), 24,
                  colour=BODY, align=MIDDLE_LEFT),
            label("StatsCarLevelMultiplier", "X 1", rect((0, 0), pos=(340, 18), size=(130, 36)), 26, bold=True)]),
        top_row("LevelMultiplier", 36, 36, [
            label("Caption", "Level multiplier", rect((0, 0), pos=(50, 18), size=(220, 36), pivot=(0, 0.5)), 24,
                  colour=BODY, align=MIDDLE_LEFT),
            label("StatsLevelMultiplier", "X 1", rect((0, 0), pos=(340, 18), size=(130, 36)), 26, bold=True)]),
        top_row("Money", 76, 48, [
            image("Coin", rect((0, 0.5), pos=(0, 0), size=(40, 40), pivot=(0, 0.5)), "ui/icon_coin.png"),
            label("Caption", "Money earned", rect((0, 0), pos=(50, 24), size=(220, 44), pivot=(0, 0.5)), 30,
                  colour=GOLD, bold=True, align=MIDDLE_LEFT),
            label("StatsMoneyEarned", "0", rect((0, 0), pos=(405, 24), size=(260, 48)), 36, colour=GOLD, bold=True,
                  outline=True),
            label("RecordMoney", "New record!", rect((0, 0), pos=(640, 24), size=(160, 36)), 22, colour=GOLD,
                  bold=True, active=False, id="recordMoney")]),
    ]
    bar = image("Progress", rect((0, 1), (1, 1), pos=(0, -520), size=(-80, 30), pivot=(0.5, 1)), "ui/bar_back.png",
                children=[
        image("StartMark", rect((0.02, 0.1), (0.03, 0.9)), None, GOOD),
        image("FinishMark", rect((0.93, 0.1), (0.94, 0.9)), None, WHITE),
        image("LastRaceMark", rect((0.02, 0.1), (0.07, 0.9)), None, [0.6, 0.64, 0.75, 0.9]),
        image("CurrentRaceMark", rect((0.02, 0.05), (0.07, 0.95)), None, GOLD),
    ])
    legend = top_row("Legend", 554, 28, [
        image("ThisSwatch", rect((0, 0.5), pos=(0, 0), size=(24, 16), pivot=(0, 0.5)), None, GOLD),
        label("This", "this race", rect((0, 0), pos=(32, 14), size=(150, 28), pivot=(0, 0.5)), 20, colour=BODY,
              align=MIDDLE_LEFT, shadow=False),
        image("LastSwatch", rect((0, 0.5), pos=(200, 0), size=(24, 16), pivot=(0, 0.5)), None, [0.6, 0.64, 0.75, 0.9]),
        label("Last", "last race", rect((0, 0), pos=(232, 14), size=(120, 28), pivot=(0, 0.5)), 20, colour=BODY,
              align=MIDDLE_LEFT, shadow=False),
    ])
    kids = [
        label("Title", "RACE RESULTS", rect((0, 1), (1, 1), pos=(0, -20), size=(-64, 48), pivot=(0.5, 1)), 40,
              bold=True),
        label("StatsRaceResult", "", rect((0, 1), (1, 1), pos=(0, -70), size=(-64, 40), pivot=(0.5, 1)), 30,
              bold=True),
        obj("Rows", [rect((0, 1), (1, 1), pos=(0, -116), size=(0, 30 + 5 * row_h), pivot=(0.5, 1))], rows),
        obj("Totals", [rect((0, 1), (1, 1), pos=(0, -376), size=(0, 124), pivot=(0.5, 1))], totals),
        bar, legend,
        label("UnlockedText", "", rect((1, 1), pos=(-40, -552), size=(360, 48), pivot=(1, 1)), 20, colour=GOOD,
              bold=True, align=MIDDLE_RIGHT, wrap=True),
        button("BtnToGarage", "To garage", rect((0, 0), pos=(40, 24), size=(320, 64), pivot=(0, 0)),
               [call("RaceScreen.ToGarage")]),
        # The map loads the progress file when it starts, so the race's gains (and the level it
        # unlocked) are saved first; the garage, behind the other button, saves them itself.
        button("BtnNextLevel", "Next level", rect((1, 0), pos=(-40, 24), size=(320, 64), pivot=(1, 0)),
               [call("SaveControl.SavePlayer", target="@progressSave"), call("RaceScreen.ToMap")]),
    ]
    return image("RaceResultsPanel", stretch(bleed=True), None, [0, 0, 0, 0.5], active=False, blocks=True, children=[panel("Panel", rect(size=(800, 690), fit=8), kids)])


def tips():
    return panel("TipsPanel", rect(size=(600, 300), fit=8), blocks=True, children=[
        label("Title", "TIP", rect((0, 1), (1, 1), pos=(0, -20), size=(-64, 48), pivot=(0.5, 1)), 40, colour=GOLD,
              bold=True),
        image("Icon", rect((0, 0.5), pos=(40, 10), size=(88, 88), pivot=(0, 0.5)), "ui/icon_cooling.png"),
        label("Text", "Your engine overheated before the finish. Buy a better Cooling upgrade in the garage: "
                      "the engine then runs longer before it overheats.",
              rect((0, 0), (1, 1), pos=(63, 10), size=(-174, -180)), 22, colour=BODY, align=MIDDLE_LEFT,
              shadow=False, wrap=True),
        button("Close", "OK", rect((0.5, 0), pos=(0, 24), size=(200, 64), pivot=(0.5, 0)),
               [{"target": "@tipsPanel", "call": "SceneObject.setActive", "arg": False}]),
    ], id="tipsPanel", active=False)


def screen():
    root = obj("RaceScreen", [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
        {"type": "RaceScreen", "pauseMenu": "@screen", "restart": "@screen", "touchButtons": "@touchButtons",
         "frameRate": "@frameRate", "dashboard": "@dashboard"},
        {"type": "MenuButtonScript", "MenuPanel": "@menuPanel"},
        {"type": "RestartLevel"},
        {"type": "UI_main_script", "textBoxSpeed": "@speedText"},
        {"type": "RaceWarnings", "temperatureGauge": "@temperatureGauge", "redEdge": "@warningEdge",
         "warningBeep": "@warningBeep", "backUpHint": "@backUpHint"},
        {"type": "RaceRecords", "zombiesMark": "@recordZombies", "homersMark": "@recordHomers",
         "woodenBoxesMark": "@recordWoodenBoxes", "armyBoxesMark": "@recordArmyBoxes",
         "metalBoxesMark": "@recordMetalBoxes", "moneyMark": "@recordMoney"},
        {"type": "GhostCar", "ghostMaterial": "materials/ghost"},
    ], [# Under the instruments while the level fades in: the road comes up out of the dark, the
        # dials are there from the first frame. It must not swallow clicks meanwhile.
        image("Fader", stretch(bleed=True), None, [0, 0, 0, 1]),
        hud(), touch_buttons(), pause_menu(), results(), tips(),
        # A level opened straight from the command line reads the progress file first, so the
        # race and the saves after it build on the player's progress, not on the start-up values.
        obj("WarningBeep", [{"type": "SoundSource", "clip": "sounds/warning_beep", "volume": 0.7}], id="warningBeep"),
        obj("ProgressSave", [{"type": "SaveControl", "FileName": "progress", "LoadDataWhenStart": False},
                             {"type": "GarageColdStart", "SaveController": "@progressSave"}],
            id="progressSave")], id="screen")
    return scene.marked(COMMAND, [root])


def main(argv):
    return files.write_or_check(COMMAND, {OUT: files.pretty(screen())}, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
