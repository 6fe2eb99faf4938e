#!/usr/bin/env python3
"""Writes the garage scene (assets/scenes/Garage.json) and the materials only it uses.

  tools/garage/garage_scene.py            # write the files
  tools/garage/garage_scene.py --check    # exit 1 and name the files that differ from what
                                          # this script would write now

The scene: the car stands on a lit turntable at the origin (the garage camera circles the
world's vertical axis), inside one of five backdrops, one per level (Garage_1 ... Garage_5;
the garage controller switches on the one of the level the player is on). The screen is laid
out on a 1280 x 720 canvas by anchors only, so it stretches to any window: money at the top,
the car's name under it and the scroll arrows at the sides, the eight upgrade rows along the
bottom in two columns, the race button above them on the right, the orbit buttons on the left,
the locked panel in the message's place (no message shows over a locked car), and the support
and loading panels in the middle.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scenekit import files  # noqa: E402
from scenekit.scene import BOX, call, marked, renderer  # noqa: E402
from scenekit.ui import GOLD, MIDDLE_LEFT, MIDDLE_RIGHT, OUTLINE, image, label, rect, touch  # noqa: E402
from scenekit import ui  # noqa: E402

COMMAND = "tools/garage/garage_scene.py"

# The progress file every scene of the game shares (<data dir>/progress.dat).
PROGRESS_FILE = "progress"

# The game's own page; the support panel opens it in the browser.
SUPPORT_URL = "https://zedway.example/support"

TICK_ON = [1.0, 0.74, 0.12, 1.0]
TICK_OFF = [1.0, 1.0, 1.0, 0.16]

# ---------------------------------------------------------------- materials

MATERIALS = {
    "garage-concrete": {"color": [0.62, 0.62, 0.6], "texture": "textures/concrete.png", "tiling": [6, 6]},
    "garage-brick": {"color": [0.85, 0.72, 0.66], "texture": "textures/brick_facade.png", "tiling": [6, 2]},
    "garage-sand": {"color": [0.95, 0.85, 0.62], "texture": "textures/sand.png", "tiling": [5, 5]},
    "garage-planks": {"color": [0.78, 0.6, 0.42], "texture": "textures/wood_planks.png", "tiling": [8, 3]},
    "garage-army-metal": {"color": [0.5, 0.58, 0.38], "texture": "textures/riveted_metal.png", "tiling": [6, 3]},
    "garage-army-crate": {"color": [1, 1, 1], "texture": "textures/army_crate.png"},
    "garage-snow": {"color": [0.93, 0.96, 1.0], "texture": "textures/snow.png", "tiling": [5, 5]},
    "garage-cold-concrete": {"color": [0.62, 0.7, 0.8], "texture": "textures/concrete.png", "tiling": [6, 2]},
    "garage-dirt": {"color": [0.55, 0.45, 0.38], "texture": "textures/dirt.png", "tiling": [5, 5]},
    "garage-rust-metal": {"color": [0.62, 0.36, 0.26], "texture": "textures/riveted_metal.png", "tiling": [6, 3]},
    "garage-crate": {"color": [1, 1, 1], "texture": "textures/wood_planks.png"},
    "garage-stand": {"color": [0.2, 0.21, 0.24]},
    "garage-stand-top": {"color": [0.34, 0.35, 0.4]},
    "garage-ring-light": {"color": [1.0, 0.8, 0.35], "emission": [0.9, 0.62, 0.18]},
    "garage-lamp-warm": {"color": [1.0, 0.92, 0.7], "emission": [0.95, 0.85, 0.55]},
    "garage-lamp-cold": {"color": [0.75, 0.88, 1.0], "emission": [0.55, 0.75, 0.95]},
    "garage-lamp-red": {"color": [1.0, 0.3, 0.2], "emission": [0.9, 0.15, 0.08]},
    "garage-window-night": {"color": [0.25, 0.35, 0.55], "emission": [0.12, 0.2, 0.4]},
}

# ---------------------------------------------------------------- 3D helpers


def mesh(name, shape, material, position, scale, rotation=None):
    o = {"name": name, "position": position, "scale": scale, "components": [renderer(shape, material)]}
    if rotation:
        o["rotation"] = rotation
    return o


def room(floor, walls, floor_tint=None):
    """Floor, three walls and a back wall behind the camera's side, 24 x 24, 7 high."""
    return [
        mesh("Floor", "cube", floor, [0, -0.1, 0], [24, 0.2, 24]),
        mesh("WallBack", "cube", walls, [0, 3.5, -12], [24, 7, 0.4]),
        mesh("WallFront", "cube", walls, [0, 3.5, 12], [24, 7, 0.4]),
        mesh("WallLeft", "cube", walls, [-12, 3.5, 0], [0.4, 7, 24]),
        mesh("WallRight", "cube", walls, [12, 3.5, 0], [0.4, 7, 24]),
    ]


def crate_stack(name, material, x, z, heights, size=1.2, turn=0):
    out = []
    for i, h in enumerate(heights):
        for k in range(h):
            out.append(mesh("%s%d_%d" % (name, i, k), "cube", material,
                            [x + i * (size + 0.1), size / 2 + k * size, z], [size, size, size], [0, turn + 7 * k, 0]))
    return out


def barrel(name, material, x, z, lying=False):
    if lying:
        return mesh(name, "cylinder", material, [x, 0.45, z], [0.9, 0.65, 0.9], [0, 30, 90])
    return mesh(name, "cylinder", material, [x, 0.65, z], [0.9, 0.65, 0.9])


def lamp(name, material, x, y, z, length=3.0):
    return mesh(name, "cube", material, [x, y, z], [length, 0.12, 0.35])


def tyre_stack(name, x, z, count):
    return [mesh("%s%d" % (name, k), "cylinder", "rubber", [x, 0.18 + 0.36 * k, z], [1.1, 0.17, 1.1])
            for k in range(count)]


def backdrop(index, children):
    return {"id": "garage%d" % index, "name": "Garage_%d" % index, "children": children}


def backdrops():
    town = room("garage-concrete", "garage-brick") + [
        mesh("Workbench", "cube", "wood", [-8, 0.5, -10.6], [4, 1, 1.2]),
        mesh("Shelf", "cube", "wood", [7, 1.6, -11.3], [5, 0.12, 0.9]),
        mesh("ShelfHigh", "cube", "wood", [7, 2.8, -11.3], [5, 0.12, 0.9]),
        mesh("Toolbox", "cube", "red", [-8.8, 1.25, -10.6], [1.2, 0.5, 0.6]),
        lamp("LampA", "garage-lamp-warm", -4, 6.6, -6), lamp("LampB", "garage-lamp-warm", 4, 6.6, -6),
        mesh("Window", "cube", "garage-window-night", [0, 4.2, -11.75], [6, 1.6, 0.1]),
    ] + crate_stack("Crate", "garage-crate", 8.5, -8.5, [2, 1]) + tyre_stack("Tyre", -10, -6, 4) \
        + tyre_stack("TyreB", -10, -4.6, 2)
    desert = room("garage-sand", "garage-planks") + [
        barrel("BarrelA", "red", 8, -9), barrel("BarrelB", "red", 9.1, -9.4), barrel("BarrelC", "red", 8.4, -7.6, True),
        mesh("RockA", "sphere", "track-rock", [-9, 0.4, -9], [2.6, 1.6, 2.2]),
        mesh("RockB", "sphere", "track-rock", [-7.4, 0.3, -10.2], [1.6, 1.1, 1.4]),
        mesh("Cactus", "capsule", "grass", [-6, 1.2, -10.5], [0.5, 1.2, 0.5]),
        mesh("CactusArm", "capsule", "grass", [-5.6, 1.6, -10.5], [0.3, 0.5, 0.3], [0, 0, -40]),
        lamp("LampA", "garage-lamp-warm", 0, 6.6, -5, 5),
        mesh("Sign", "cube", "yellow", [0, 4.6, -11.75], [5, 1.1, 0.1]),
    ] + crate_stack("Crate", "garage-crate", 5.5, -10.2, [1, 1])
    army = room("garage-concrete", "garage-army-metal") + crate_stack("Ammo", "garage-army-crate", 6.5, -9.8, [3, 2, 1]) \
        + crate_stack("AmmoB", "garage-army-crate", -9.5, -9.8, [2, 2], 1.1) + [
        mesh("Sandbags%d" % k, "capsule", "army-green", [-9 + k * 1.1, 0.3, -6.5], [1.0, 0.3, 0.6], [0, 0, 90])
        for k in range(5)] + [
        mesh("Stripe", "cube", "army-green", [0, 5.4, -11.75], [24, 0.5, 0.1]),
        lamp("LampA", "garage-lamp-cold", -5, 6.6, -4, 4), lamp("LampB", "garage-lamp-cold", 5, 6.6, -4, 4),
    ]
    winter = room("garage-snow", "garage-cold-concrete") + [
        mesh("DriftA", "sphere", "garage-snow", [-9, 0.2, -9], [4, 1.4, 3]),
        mesh("DriftB", "sphere", "garage-snow", [9, 0.2, -8], [3.5, 1.2, 4]),
        mesh("WindowA", "cube", "garage-lamp-cold", [-5, 4, -11.75], [3, 1.8, 0.1]),
        mesh("WindowB", "cube", "garage-lamp-cold", [5, 4, -11.75], [3, 1.8, 0.1]),
        mesh("SkiRack", "cube", "metal", [9.5, 1.4, -11.2], [3, 0.1, 0.6]),
        lamp("LampA", "garage-lamp-warm", 0, 6.6, -5, 5),
    ] + tyre_stack("Chains", -10.5, -3, 3) + crate_stack("Crate", "garage-crate", -5, -10.5, [1, 2])
    wasteland = room("garage-dirt", "garage-rust-metal") + [
        barrel("BurntA", "black", 8, -9.5), barrel("BurntB", "track-rust", 9.2, -8.8, True),
        barrel("BurntC", "track-rust", -8.5, -9.5),
        mesh("Fire", "sphere", "garage-lamp-red", [8, 1.45, -9.5], [0.7, 0.5, 0.7]),
        lamp("AlarmA", "garage-lamp-red", -6, 5.8, -11.6, 1.2), lamp("AlarmB", "garage-lamp-red", 6, 5.8, -11.6, 1.2),
    ] + [mesh("Hazard%d" % k, "cube", "yellow" if k % 2 == 0 else "black", [-11 + k * 2, 0.4, -11.75], [2, 0.8, 0.1])
         for k in range(12)] + tyre_stack("Tyre", -10, -6, 3) + [
        mesh("Scrap", "cube", "track-rust", [-7, 0.4, -7.5], [2.5, 0.8, 1.6], [0, 25, 8]),
    ]
    return [backdrop(1, town), backdrop(2, desert), backdrop(3, army), backdrop(4, winter), backdrop(5, wasteland)]


def turntable():
    ring = [mesh("RingLight%d" % k, "cube", "garage-ring-light",
                 [round(3.05 * s, 3), 0.035, round(3.05 * c, 3)], [0.55, 0.05, 0.14], [0, a, 0])
            for k, (s, c, a) in enumerate(_ring(24))]
    return {"name": "Turntable", "children": [
        mesh("Plinth", "cylinder", "garage-stand", [0, -0.06, 0], [6.6, 0.06, 6.6]),
        mesh("Top", "cylinder", "garage-stand-top", [0, 0.0, 0], [5.9, 0.02, 5.9]),
        # The floor the car stands on: its wheels rest on this box.
        {"name": "StandFloor", "position": [0, -0.1, 0], "scale": [30, 0.2, 30],
         "components": [{"type": "Collider", "shape": BOX}]},
        mesh("SpotLamp", "cylinder", "garage-lamp-warm", [0, 6.7, 0], [2.2, 0.06, 2.2]),
    ] + ring}


def _ring(n):
    out = []
    for k in range(n):
        a = 360.0 * k / n
        r = math.radians(a)
        out.append((math.sin(r), math.cos(r), round(a + 90, 3)))
    return out

# ---------------------------------------------------------------- UI helpers


def outlined(o):
    """Text straight over the 3D scene: an outline keeps it readable over bright backdrops."""
    o["components"][1].update({"outlineColor": OUTLINE, "outlineWidth": 2})
    return o


def panel(name, r, children, light=False, id=None, active=True):
    """A nine-slice panel that takes the pointer, so nothing behind it can be pressed."""
    return ui.panel(name, r, children, light=light, blocks=True, border=0.6, id=id,
                    active=None if active else False)


def button(name, r, caption=None, on_click=(), icon=None, id=None, font=26, extra=()):
    return ui.button(name, caption, r, on_click, font=font, icon=icon, border=0.6,
                     caption_rect=rect((0, 0), (1, 1), pos=(0, 2), size=(-12, 0)), more=extra, id=id)


# ---------------------------------------------------------------- the upgrade rows

# (kind, name shown, icon, ticks = levels from 1, GarageControl operation, button, price label, ticks field)
# The rows' kinds in the order of the game's UpgradeType values, for lists read by kind.
UPGRADE_TYPE_ORDER = ["Motor", "Transmission", "Cooling", "Undercarriage", "Weapon", "Armor", "Aerodynamics", "NO2"]

ROWS = [
    ("Motor", "Motor", "motor", 9, "UpgradeMotor", "BtnUpgradeMotor", "UpgradePriceMotor", "TicksMotorUpgrades"),
    ("Transmission", "Gearbox", "transmission", 5, "UpgradeTransmission", "BtnUpgradeTransmission",
     "UpgradePriceTransmission", "TickTransmissionUpgrades"),
    ("Cooling", "Cooling", "cooling", 5, "UpgradeCooling", "BtnUpgradeCooling", "UpgradePriceColing",
     "TickCoolingUpgrades"),
    ("Undercarriage", "Wheels", "wheels", 5, "UpgradeUndercarriage", "BtnUpgradeUndercarriage",
     "UpgradePriceUndercarriage", "TickUndercarriageUpgrades"),
    ("Armor", "Armor", "armor", 5, "UpgradeArmor", "BtnUpgradeArmor", "UpgradePriceArmor", "TickArmorUpgrades"),
    ("Weapon", "Weapon", "weapon", 5, "UpgradeWeapon", "BtnUpgradeWeapon", "UpgradePriceWeapon", "TickWeaponUpgrades"),
    ("NO2", "NO2 boost", "no2", 4, "UpgradeNO2", "BtnUpgradeNO2", "UpgradePriceNO2", "TickNO2Upgrades"),
    ("Aerodynamics", "Spoiler", "aerodynamics", 4, "UpgradeAerodynamics", "BtnUpgradeAerodynamics",
     "UpgradePriceAerodynamics", "TickAerodynamicsUpgrades"),
]
ROW_HEIGHT = 60  # room for a buy button of touch size
ROW_GAP = 2
# On a phone (the touch layout) a button is a fingertip across even at the smallest UI scale:
# 100 units of a canvas matched to the height is 135 pixels at 2340x1080 and 90 %. The rows go
# four columns of two there, so the eight still leave the car in view.
TOUCH_ROW = 100
TOUCH_COLUMNS = 4
TOUCH_PANEL = 2 * (TOUCH_ROW + ROW_GAP) + 24


def row(i, spec):
    kind, shown, icon, ticks, op, btn, price, _ = spec
    top = -14 - (i % 4) * (ROW_HEIGHT + ROW_GAP)
    # On a phone each half of a column holds two rows.
    touch_top = -14 - (i % 2) * (TOUCH_ROW + ROW_GAP)
    half = 0.5 * ((i % 4) // 2)
    children = [
        image("Icon", rect([0, 0.5], None, [0, 0.5], [8, 0], [42, 42]), "ui/icon_%s.png" % icon),
        label("Name", shown, rect([0, 0.5], None, [0, 0.5], [60, 10], [170, 26]), 22, align=MIDDLE_LEFT, bold=True),
    ]
    for t in range(ticks):
        children.append(image("Tick%d" % (t + 1), rect([0, 0.5], None, [0, 0.5], [60 + t * 17, -13], [13, 10]),
                              color=TICK_OFF, id="%s_tick%d" % (kind, t + 1)))
    # On a phone the price sits under the ticks, the buy button alone on the right.
    children.append({"name": "Price", "components": [rect([1, 0.5], None, [1, 0.5], [-114, 0], [118, 34]),
                                                     touch(rect([0, 0.5], None, [0, 0.5], [56, -36], [118, 30]))], "children": [
        image("Coin", rect([0, 0.5], None, [0, 0.5], [0, 0], [26, 26]), "ui/icon_coin.png"),
        label(price, "", rect([0, 0], [1, 1], [0.5, 0.5], [15, 0], [-30, 0]), 22, align=MIDDLE_RIGHT, color=GOLD, bold=True, id="%s_price" % kind),
    ]})
    children.append(button(btn, rect([1, 0.5], None, [1, 0.5], [-4, 0], [100, 56]), "BUY", [call("@garage", "GarageControl." + op)],
                           id="%s_buy" % kind, font=24,
                           extra=[touch(rect([1, 0.5], None, [1, 0.5], [-4, 0], [TOUCH_ROW, TOUCH_ROW - 4]))]))
    # While the player cannot afford the next level: the row dimmed, and how much is missing.
    children.append(image("Shade", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), color=[0.02, 0.03, 0.05, 0.5],
                          id="%s_shade" % kind, active=False))
    children.append(label("Missing", "", rect([1, 0.5], None, [1, 0.5], [-236, -13], [150, 22]), 16, align=MIDDLE_RIGHT,
                          color=[1, 0.62, 0.5, 1], bold=True, id="%s_missing" % kind, active=False,
                          more=[touch(rect([0, 0.5], None, [0, 0.5], [60, 34], [170, 22]))]))
    return {"name": "Row" + kind, "components": [rect([0, 1], [1, 1], [0.5, 1], [0, top], [-20, ROW_HEIGHT]),
                                                 touch(rect([half, 1], [half + 0.5, 1], [0.5, 1], [0, touch_top], [-12, TOUCH_ROW])),
                                                 {"type": "Image", "color": [0, 0, 0, 0.18], "raycastTarget": False}],
            "children": children}


def upgrades_panel():
    columns = []
    for c in range(2):
        rows = [row(i, ROWS[i]) for i in range(c * 4, c * 4 + 4)]
        columns.append({"name": "Column%d" % (c + 1),
                        "components": [rect([c * 0.5, 0], [c * 0.5 + 0.5, 1], [0.5, 0.5], [0, 0], [0, 0])],
                        "children": rows})
    height = 4 * (ROW_HEIGHT + ROW_GAP) + 24
    p = panel("UpgradesPanel", rect([0, 0], [1, 0], [0.5, 0], [0, 10], [-20, height]), columns)
    p["components"].append(touch(rect([0, 0], [1, 0], [0.5, 0], [0, 10], [-20, TOUCH_PANEL])))
    return p


# The narrowest the rows (and the bar over them) are laid out for: a 4:3 screen at a UI scale of
# 100 %. A narrower canvas gets the bottom bar shrunk as a whole, as the top bar.
BOTTOM_WIDTH = 960
TOP_WIDTH = 900
# The height at the top the money, the car's name and a message take: the bottom bar shrinks to
# leave it.
TOP_ROOM = 186

# ---------------------------------------------------------------- the screen


MESSAGES = {
    "UpgradeText_Motor": "More power under the hood! Your motor pulls harder now.",
    "UpgradeText_Transmission": "New gearbox fitted: your top speed is up!",
    "UpgradeText_Cooling": "Better cooling: your engine runs longer before it overheats.",
    "UpgradeText_Wheels": "New wheels and springs: more grip, sharper steering.",
    "UpgradeText_Armor": "Armor plates bolted on: your car takes more hits.",
    "UpgradeText_Weapon": "Sharper blades: zombies hardly slow you down now.",
    "UpgradeText_Aerodynamics": "New spoiler fitted: you fly further over the jumps.",
    "UpgradeText_NO2": "NO2 tank filled up: hold boost and feel the kick!",
    "UpgradeText_NoMoney": "Not enough money yet: knock down more zombies!",
    "UpgradeText_MaxLevel": "This part is already the best there is.",
}

LOADING_HINTS = [
    "Homers are worth more than zombies: aim for the fat ones.",
    "Overheating? Better cooling keeps the engine running longer.",
    "Save your NO2 for the long straights.",
    "Armor lets you plough through more boxes before the car breaks down.",
]

SOUNDS = [("UpgradeSound_Motor", "upgrade_motor"), ("UpgradeSound_Transmission", "upgrade_transmission"),
          ("UpgradeSound_Cooling", "upgrade_cooling"), ("UpgradeSound_Wheels", "upgrade_wheels"),
          ("UpgradeSound_Armor", "upgrade_armor"), ("UpgradeSound_Weapon", "upgrade_weapon"),
          ("UpgradeSound_Aerodynamics", "upgrade_aerodynamics"), ("UpgradeSound_NO2", "upgrade_no2")]

# Orbit buttons: (name, icon or caption, ExtendedButton.ControlType, btnExtended.ButtonControlType or None)
ORBIT = [("CamLeft", "ui/icon_arrow_left.png", "Left", "Left"), ("CamRight", "ui/icon_arrow_right.png", "Right", "Right"),
         ("CamUp", "ui/icon_arrow_up.png", "Up", "Up"), ("CamDown", "ui/icon_arrow_down.png", "Down", "Down"),
         ("ZoomIn", "+", "In", None), ("ZoomOut", "-", "Out", None)]


def orbit_buttons(bottom, touch_bottom):
    out = []
    for k, (name, face, control, label_type) in enumerate(ORBIT):
        extra = [{"type": "ExtendedButton", "buttonCameraControlType": control}]
        if label_type is not None:
            extra.append({"type": "btnExtended", "buttonControlType": label_type})
        r = rect([0, 0], None, [0, 0], [16 + k * 72, bottom], [64, 64])
        extra.append(touch(rect([0, 0], None, [0, 0], [16 + k * (TOUCH_ROW + 8), touch_bottom], [TOUCH_ROW, TOUCH_ROW])))
        if face.endswith(".png"):
            out.append(button(name, r, icon=face, extra=extra))
        else:
            out.append(button(name, r, face, font=34, extra=extra))
    return out


def canvas():
    bottom = 4 * (ROW_HEIGHT + ROW_GAP) + 24 + 10
    touch_bottom = TOUCH_PANEL + 10
    # Along the top edge: the way back, the camera's home, the money and the support page.
    top_bar = {"name": "TopBar", "components": [
        rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 80], fit=0, min_size=(TOP_WIDTH, 0))], "children": [
        panel("MoneyPanel", rect([0.5, 1], None, [0.5, 1], [0, -10], [300, 62]), [
            image("Coin", rect([0, 0.5], None, [0, 0.5], [16, 0], [40, 40]), "ui/icon_coin.png"),
            label("Money", "0", rect([0, 0], [1, 1], [0.5, 0.5], [24, 2], [-80, 0]), 36, color=GOLD, bold=True, id="money"),
        ]),
        button("BackToMap", rect([0, 1], None, [0, 1], [16, -12], [100, 56]), "Map",
               [call("@garageback", "GarageBack.ToMap")], font=22),
        button("MainView", rect([0, 1], None, [0, 1], [124, -12], [170, 56]), "Main view",
               [call("@cameracontroller", "GarageCameraControl.ShowShopMainCamera")], font=22),
        button("SupportButton", rect([1, 1], None, [1, 1], [-16, -12], [250, 56]), "Support the game",
               [call("@garage", "GarageControl.ShowDonatePanel")], font=22),
    ]}
    # Along the bottom edge: the upgrade rows, the race button over them on the right and the
    # orbit buttons on the left.
    bottom_bar = {"name": "BottomBar", "components": [
        rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, bottom + 84], fit=(0, TOP_ROOM / 2), min_size=(BOTTOM_WIDTH, 0)),
        touch(rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, touch_bottom + TOUCH_ROW + 12]))],
        "children": [
        upgrades_panel(),
        button("BtnRaceStart", rect([1, 0], None, [1, 0], [-16, bottom], [250, 80]), "RACING",
               [call("@loader", "LoaderControl.LoadCurrentLevel")], id="racebutton", font=34,
               extra=[touch(rect([1, 0], None, [1, 0], [-16, touch_bottom + 8], [250, TOUCH_ROW]))]),
    ] + orbit_buttons(bottom + 12, touch_bottom + 8)}
    tiny = [
        top_bar,
        outlined(label("CarName", "", rect([0.5, 1], None, [0.5, 1], [0, -78], [420, 46]), 40, bold=True, id="carname")),
        button("ScrollCarLeft", rect([0, 0.5], None, [0, 0.5], [16, 130], [84, 84]), icon="ui/icon_arrow_left.png",
               on_click=[call("@garage", "GarageControl.ScrollCarLeft")]),
        button("ScrollCarRight", rect([1, 0.5], None, [1, 0.5], [-16, 130], [84, 84]), icon="ui/icon_arrow_right.png",
               on_click=[call("@garage", "GarageControl.ScrollCarRight")]),
        bottom_bar,
        # Narrow enough to keep clear of the scroll arrows on a 4:3 screen at a large UI scale.
        panel("LockedPanel", rect([0.5, 1], None, [0.5, 1], [0, -124], [500, 116]), [
            label("Title", "LOCKED", rect([0.5, 1], None, [0.5, 1], [0, -14], [460, 44]), 34, color=[1, 0.5, 0.4, 1], bold=True),
            label("LockedLabel", "", rect([0, 0], [1, 0], [0.5, 0], [0, 14], [-40, 40]), 24, id="lockedlabel"),
        ], id="lockedpanel", active=False),
        panel("PlayerMessagePanel", rect([0.5, 1], None, [0.5, 1], [0, -124], [500, 60]), [
            label("PlayerMessageText", "", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-36, -8]), 23, wrap=True, id="messagetext"),
        ], id="messagepanel", active=False),
        panel("DonatePanel", rect([0.5, 0.5], None, [0.5, 0.5], [0, 40], [660, 360], fit=8), [
            label("Title", "Support the game", rect([0.5, 1], None, [0.5, 1], [0, -26], [600, 48]), 40, color=GOLD, bold=True),
            label("Body", "Zedway is made by a small team. If you enjoy smashing zombies, our page tells you how to "
                  "help us build the next levels.", rect([0, 0], [1, 1], [0.5, 0.5], [0, 10], [-80, -180]), 24, wrap=True),
            button("OpenSupportPage", rect([0.5, 0], None, [1, 0], [-10, 28], [280, 70]), "Open our page",
                   [call("@loader", "LoaderControl.OpenLink", SUPPORT_URL)], font=24),
            button("CloseSupport", rect([0.5, 0], None, [0, 0], [10, 28], [200, 70]), "Close",
                   [call("@garage", "GarageControl.HideDonatePanel")], font=24),
        ], id="donatepanel", active=False),
    ]
    # Sized by the screen's height: on a wide phone the rows keep their share of the height and
    # the car above them stays in view; the width left over goes to the sides.
    return {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                              "matchWidthOrHeight": 1}], "children": tiny}


def garage_controller():
    g = {"type": "GarageControl", "DeveloperMode": False, "SaveController": "@saver", "Money": "@money",
         "CarPosition": "@stand", "Car4x4": "cars/4X4", "CarAclass": "cars/AClass", "CarMuscle": "cars/Muscle",
         "CarMinivan": "cars/Minivan", "CarTruck": "cars/Truck", "LockedPanel": "@lockedpanel",
         "LockedLabel": "@lockedlabel"}
    for spec in ROWS:
        g[spec[5]] = "@%s_buy" % spec[0]
    g["BtnRaceStart"] = "@racebutton"
    g["DonatePanel"] = "@donatepanel"
    g["TicksColor"] = TICK_ON
    g["TicksDisabledColor"] = TICK_OFF
    for spec in ROWS:
        kind, ticks, price, ticks_field = spec[0], spec[3], spec[6], spec[7]
        g[ticks_field] = ["@%s_tick%d" % (kind, t + 1) for t in range(ticks)]
        g[price] = "@%s_price" % kind
    for k in range(1, 6):
        g["Garage_%d" % k] = "@garage%d" % k
    g["CameraController"] = "@cameracontroller"
    for field, _ in SOUNDS:
        g[field] = "@" + field.lower()
    g.update(MESSAGES)
    g["NotEnoughMoneySound"] = "@nomoneysound"
    g["PlayerMessageText"] = "@messagetext"
    g["PlayerMessagePanel"] = "@messagepanel"
    g["PlayerMessageDuration"] = 5
    return g


def scene():
    objects = [
        {"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [0.42, 0.42, 0.46],
                                             "fog": True, "fogColor": [0.08, 0.08, 0.1], "fogStart": 14, "fogEnd": 40}]},
        {"name": "Sun", "rotation": [55, -35, 0], "components": [{"type": "Light", "color": [1, 0.95, 0.86],
                                                                  "intensity": 1.05}]},
        {"id": "camera", "name": "GarageCamera", "position": [2.8, 4.0, 3.3], "rotation": [30, 220, 0],
         "components": [{"type": "Camera", "fieldOfView": 72, "nearClip": 0.2, "farClip": 80,
                         "clearColor": [0.08, 0.08, 0.1]}]},
        {"id": "saver", "name": "SaveController",
         "components": [{"type": "SaveControl", "FileName": PROGRESS_FILE, "LoadDataWhenStart": False},
                        {"type": "GarageColdStart", "SaveController": "@saver"}]},
        {"id": "stand", "name": "CarPosition"},
        turntable(),
    ] + backdrops() + [
        {"id": "garage", "name": "GarageController", "components": [garage_controller()]},
        {"id": "cameracontroller", "name": "CameraController",
         "components": [{"type": "GarageCameraControl", "ActiveCamera": "@camera", "GarageController": "@garage",
                         "CameraSpeed": 0.5}]},
        {"name": "EventSystem", "components": [{"type": "GARAGE_CameraControl", "rotationCenter": "@stand",
                                                 "rotationSpeed": 1, "Current_camera": "@camera"}]},
        {"id": "garageback", "name": "GarageScreen", "components": [
            {"type": "GarageBack", "LoaderController": "@loader"},
            {"type": "GarageAfford", "GarageController": "@garage",
             "shades": ["@%s_shade" % k for k in UPGRADE_TYPE_ORDER],
             "missingTexts": ["@%s_missing" % k for k in UPGRADE_TYPE_ORDER]}]},
        {"name": "CarNameDisplay", "components": [{"type": "GarageCarName", "GarageController": "@garage",
                                                    "NameText": "@carname"}]},
        {"id": "loader", "name": "LoaderController", "components": [{"type": "LoaderControl",
                                                                     "loadingPanel": "@loading",
                                                                     "slider": "@loading/Bar",
                                                                     "MessageText": "@loading/HintPanel/Hint",
                                                                     "Messages": LOADING_HINTS}]},
        {"name": "Sounds", "children": [
            {"id": field.lower(), "name": field, "components": [{"type": "SoundSource", "clip": "sounds/" + clip,
                                                                   "volume": 0.8}]} for field, clip in SOUNDS] + [
            {"id": "nomoneysound", "name": "NotEnoughMoneySound",
             "components": [{"type": "SoundSource", "clip": "sounds/no_money", "volume": 0.8}]}]},
        canvas(),
        # The game's loading screen, over everything while the level loads.
        {"template": "ui/Loading", "id": "loading", "name": "LoadingScreen", "active": False},
    ]
    return marked(COMMAND, objects)


def outputs():
    out = {os.path.join("assets", "scenes", "Garage.json"): files.pretty(scene())}
    for name, doc in MATERIALS.items():
        out[os.path.join("assets", "materials", name + ".json")] = files.pretty(doc)
    return out


def main(argv):
    return files.write_or_check(COMMAND, outputs(), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
