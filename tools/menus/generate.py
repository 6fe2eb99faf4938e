#!/usr/bin/env python3
"""Writes the menu scenes (Splash, Menu, Map) and the shared loading screen template.

    tools/menus/generate.py          writes assets/scenes/{Splash,Menu,Map}.json and
                                     assets/templates/ui/Loading.json
    tools/menus/generate.py --check  writes nothing; exits 1 naming each file that differs

The screens are laid out on the 1280 x 720 canvas by anchors, so they keep their places on
wide and on 4:3 windows; the look follows docs/style.md.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from scenekit import files, levels  # noqa: E402
from scenekit.scene import call, marked  # noqa: E402
from scenekit.ui import BACKDROP, BODY, DANGER, GOLD, INK, MIDDLE_CENTER, MIDDLE_LEFT, MIDDLE_RIGHT, OUTLINE, \
    SHADE, UPPER_CENTER, UPPER_LEFT, LOWER_RIGHT, WHITE, rect, rect_fields, stretch  # noqa: E402
from scenekit import ui  # noqa: E402

COMMAND = "tools/menus/generate.py"

# The map's buttons, labels and story panels, one a level: its name (the LevelName its race
# screen shows), its story, and its stop on the map picture as fractions (x right, y down),
# which the texture generator draws the road through.
LEVELS = levels.load()

HINTS = [
    "Upgrades stay with the car: a stronger motor or better armor helps on every level.",
    "NO2 gives a short burst of speed. Hold it on a straight, not into a crowd of barrels.",
    "Barrels explode. Keep clear of them, or hit them fast with good armor.",
    "Cooling keeps the engine running longer before it overheats.",
    "Every zombie and box you knock down is paid for at the end of the race.",
    "Metal boxes pay the most and slow you the most.",
]


def label(name, text, r, size=22, bold=False, align=UPPER_LEFT, color=BODY, wrap=True, outline=False, **extra):
    """Menu text: wrapped body text by default; a shadow on dark ground, none on light panels
    (INK), an outline (and no shadow) where it lies over the 3D scene."""
    return ui.label(name, text, r, size, bold=bold, align=align, color=color, wrap=wrap,
                    outline=OUTLINE if outline else None,
                    shadow=None if outline or color is INK else ui.SHADOW, **extra)


def touch_set(touch):
    """The `set` entries that give an instance of ui/Button or ui/Panel its place under the touch
    layout (a phone): the rect `touch`."""
    if touch is None:
        return {}
    s = {"TouchRect." + k: v for k, v in ui.touch(touch).items() if k != "type"}
    s["TouchRect.place"] = True
    return s


def button(name, text, r, calls, wide_font=28, touch=None, touch_shown=True, **extra):
    """An instance of ui/Button; `touch`, a rect, is its place under the touch layout (a phone),
    where `touch_shown` False keeps it off."""
    s = rect_fields(r)
    s.update(touch_set(touch))
    if not touch_shown:
        s["TouchRect.shown"] = False
    s["TextLabel.text"] = text
    s["TextLabel.fontSize"] = wide_font
    s["Button.onClick"] = calls
    s.update(extra)
    return {"template": "ui/Button", "name": name, "set": s}


def hide(target):
    return call(target, "SceneObject.setActive", False)


def show(target):
    return call(target, "SceneObject.setActive", True)


# Dialogs keep this far in from the screen's edges, shrinking when the UI scale leaves too little
# room for them.
DIALOG_MARGIN = 8


def panel(name, title, r, children, light=False, active=True, id_=None, extra_components=None, touch=None):
    """A dialog: a full-screen shade that keeps the pointer off what lies behind it, holding the
    panel itself ("Window"). Showing and hiding the dialog switches the shade. `touch` is the
    window's rect under the touch layout."""
    s = rect_fields(r)
    s.update(touch_set(touch))
    s["TextLabel.text"] = title
    if light:
        s["Image.picture"] = "ui/panel_light.png"
        s["TextLabel.color"] = INK
        s["TextLabel.shadowColor"] = [0, 0, 0, 0]
    window = {"template": "ui/Panel", "name": "Window", "set": s, "children": children}
    o = {"name": name, "components": [stretch(bleed=True), {"type": "Image", "color": SHADE}]
         + (extra_components or []), "children": [window]}
    if id_:
        o["id"] = id_
    if not active:
        o["active"] = False
    return o


def loading_template():
    return {"objects": [
        {"name": "Loading", "components": [
            {"type": "Canvas", "sortOrder": 50},
        ], "children": [
            {"name": "Backdrop", "components": [stretch(bleed=True), {"type": "Image", "color": BACKDROP + [1]}]},
            {"name": "Logo", "components": [rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 150), size=(480, 180)),
                                            {"type": "Image", "picture": "ui/logo.png", "raycastTarget": False}]},
            label("Title", "Loading…", rect((0.5, 0.5), pos=(0, 10), size=(600, 52)), size=40, bold=True,
                  align=MIDDLE_CENTER, color=WHITE),
            {"name": "Bar", "components": [
                rect((0.5, 0.5), pos=(0, -50), size=(640, 24)),
                {"type": "Image", "picture": "ui/bar_back.png", "color": WHITE},
                {"type": "Slider", "interactable": False, "disabledColor": WHITE, "showHandle": False,
                 "fillPicture": "ui/bar_fill.png", "fillColor": WHITE, "value": 0}]},
            {"name": "HintPanel", "components": [
                rect((0.5, 0), pivot=(0.5, 0), pos=(0, 48), size=(900, 120)),
                {"type": "Image", "picture": "ui/panel.png", "color": WHITE}], "children": [
                label("HintTitle", "Hint", rect((0, 1), (1, 1), (0.5, 1), (0, -14), (-64, 30)), size=22,
                      bold=True, align=UPPER_CENTER, color=GOLD),
                label("Hint", "", rect((0, 0), (1, 1), (0.5, 0.5), (0, -14), (-64, -56)), size=22, align=UPPER_CENTER)]},
        ]}]}


def loader(id_="loader"):
    """The loader object with its loading screen, hidden until a load starts."""
    return [
        {"id": id_, "name": "LoaderController", "components": [{
            "type": "LoaderControl", "loadingPanel": "@loading", "slider": "@loading/Bar",
            "MessageText": "@loading/HintPanel/Hint", "Messages": HINTS}]},
        {"template": "ui/Loading", "id": "loading", "name": "LoadingScreen", "active": False},
    ]


def music():
    return {"name": "Music", "components": [
        {"type": "SoundSource", "clip": "sounds/menu_track", "volume": 0.45, "loop": True, "playOnCreate": True,
         "group": 1},
        {"type": "MusicController"}]}


def generated(objects):
    settings = {"name": "PlayerSettings", "components": [{"type": "SettingsControl"}]}
    return marked(COMMAND, [settings] + objects, "; edit the script, not this file")


# ---------------------------------------------------------------------------------------------
def splash():
    return generated(loader() + [
        {"name": "Camera", "components": [{"type": "Camera", "clearColor": BACKDROP}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Backdrop", "components": [stretch(bleed=True), {"type": "Image", "color": [0.09, 0.11, 0.16, 1]}]},
            {"name": "Logo", "components": [rect(size=(880, 330), pos=(0, 30)),
                                            {"type": "Image", "picture": "ui/logo.png", "raycastTarget": False}]},
            label("Tagline", "Drive through. Do not stop.", rect((0.5, 0.5), pos=(0, -190), size=(800, 40)),
                  size=28, bold=True, align=MIDDLE_CENTER, color=BODY),
            # Drawn last: the black cover the splash fades.
            {"name": "Cover", "components": [
                stretch(bleed=True), {"type": "Image", "color": [0, 0, 0, 1]},
                {"type": "SplashController", "LoaderController": "@loader", "SplashRampUp": 1.2,
                 "SplashRampDown": 1.5, "SplashPresenceTime": 1.6}]},
        ]},
    ])


# ---------------------------------------------------------------------------------------------
def menu():
    left = lambda y, w=340: rect((0, 0), pivot=(0, 0), pos=(40, y), size=(w, 64))
    # On a phone the buttons are a fingertip high (90 units is 134 pixels at 2340x1080 and 90 %):
    # three in the column, the options and extras beside its foot.
    tall = lambda x, y, w=340: rect((0, 0), pivot=(0, 0), pos=(x, y), size=(w, 90))
    col = [
        button("StartButton", "Start", left(40 + 4 * 80), [call("@menu", "MenuStart.startGame", "Map")],
               touch=tall(40, 40 + 2 * 100)),
        button("ChoosePlayerButton", "Choose player", left(40 + 3 * 80),
               [call("@menu", "MenuStart.playerChooseDialogShow")], touch=tall(40, 40 + 100)),
        button("NewPlayerButton", "New player", left(40 + 2 * 80), [call("@menu", "MenuStart.showNewPlayerDialog")],
               touch=tall(40, 40)),
        button("OptionsButton", "Options", left(40 + 80), [show("@options")], touch=tall(400, 40 + 100, 240)),
        button("ExtrasButton", "Extras", left(40), [show("@extras")], touch=tall(400, 40, 240)),
    ]
    # A web page is closed, not quit.
    desktop_only = {"type": "PlatformOnly", "browser": False}
    quit_button = button("QuitButton", "Quit", rect((1, 0), pivot=(1, 0), pos=(-40, 40), size=(220, 64)),
                         [call("@loader", "LoaderControl.QuitGame")])
    quit_button["components"] = [desktop_only]
    player_card = {"name": "PlayerCard", "components": [
        rect((1, 1), pivot=(1, 1), pos=(-40, -40), size=(380, 128)),
        {"type": "Image", "picture": "ui/panel.png", "color": WHITE}], "children": [
        {"name": "Image_PlayerPhoto", "components": [rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(96, 96)),
                                                     {"type": "Image", "picture": "ui/photo_male.png",
                                                      "color": [1, 1, 1, 0.35]}]},
        label("PlayerCaption", "Player", rect((0, 1), (1, 1), (0, 1), (132, -22), (-152, 26)), size=16, color=BODY),
        # Two lines at most: a name is up to 24 characters.
        label("Text_PlayerName", "No player chosen", rect((0, 0), (1, 1), (0, 0.5), (132, -8), (-152, -60)),
              size=22, bold=True, color=WHITE)]}

    choose = panel("PlayerChoosePanel", "Choose a player", rect(size=(620, 360), fit=DIALOG_MARGIN), [
        label("ChooseText", "Saved players on this computer:", rect((0, 1), (1, 1), (0.5, 1), (0, -92), (-64, 30)),
              size=22),
        {"name": "Dropdown_Players", "components": [
            rect((0, 1), (1, 1), (0.5, 1), (0, -132), (-64, 56)),
            {"type": "Image", "picture": "ui/panel_light.png", "borderScale": 0.6, "color": WHITE},
            {"type": "DropDown", "fontSize": 22, "textColor": INK}]},
        # Shown instead of an empty list.
        label("Text_NoPlayers", "No players yet: press New player to make one.",
              rect((0, 1), (1, 1), (0.5, 1), (0, -200), (-64, 30)), size=20, align=UPPER_CENTER, color=GOLD),
        button("ChooseButton", "Choose", rect((0, 0), pivot=(0, 0), pos=(32, 32), size=(170, 64)),
               [call("@menu", "MenuStart.choosePlayer")]),
        button("ChooseNewButton", "New player", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 32), size=(200, 64)),
               [call("@menu", "MenuStart.showNewPlayerDialog")]),
        button("ChooseCloseButton", "Close", rect((1, 0), pivot=(1, 0), pos=(-32, 32), size=(170, 64)),
               [hide("@choose")]),
    ], id_="choose")

    # On a phone the name field is a fingertip high and the photos move down to make room.
    photo = lambda name, pic, x: {"name": name, "components": [
        rect((0.5, 1), pivot=(0.5, 1), pos=(x, -170), size=(120, 120)),
        ui.touch(rect((0.5, 1), pivot=(0.5, 1), pos=(x, -200), size=(120, 120))),
        {"type": "Image", "picture": pic, "color": WHITE},
        {"type": "Button", "onClick": [call("@menu", "MenuStart.setPhotoMale" if "male" == name[7:] else
                                            "MenuStart.setPhotoFemale")]}]}
    create = panel("NewPlayerPanel", "New player", rect(size=(620, 480), fit=DIALOG_MARGIN), [
        {"name": "Input_name", "components": [
            rect((0, 1), (1, 1), (0.5, 1), (0, -92), (-64, 56)),
            ui.touch(rect((0, 1), (1, 1), (0.5, 1), (0, -92), (-64, 96))),
            {"type": "Image", "picture": "ui/panel_light.png", "borderScale": 0.6, "color": WHITE},
            {"type": "TextInput", "placeholder": "Type your name", "fontSize": 24, "characterLimit": 24, "showCount": True,
             "textColor": INK}]},
        photo("Button_male", "ui/photo_male.png", -80),
        photo("Button_female", "ui/photo_female.png", 80),
        label("PhotoText", "Pick a photo", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -296), size=(400, 28)),
              size=18, align=UPPER_CENTER, more=[ui.touch(rect((0.5, 1), pivot=(0.5, 1), pos=(0, -326), size=(400, 28)))]),
        label("Text_NameProblem", "", rect((0, 0), (1, 0), (0.5, 0), (0, 104), (-48, 30)), size=18, align=UPPER_CENTER,
              color=DANGER, bold=True, more=[ui.touch(rect((0, 0), (1, 0), (0.5, 0), (0, 130), (-48, 30)))]),
        button("CreateButton", "Create", rect((0, 0), pivot=(0, 0), pos=(32, 32), size=(240, 64)),
               [call("@menu", "MenuStart.createPlayer")], touch=rect((0, 0), pivot=(0, 0), pos=(32, 28), size=(240, 96))),
        button("NewCloseButton", "Close", rect((1, 0), pivot=(1, 0), pos=(-32, 32), size=(200, 64)),
               [hide("@create")], touch=rect((1, 0), pivot=(1, 0), pos=(-32, 28), size=(200, 96))),
    ], id_="create", touch=rect(size=(620, 560), fit=DIALOG_MARGIN))

    # The options: the general switches in the left column, the controls in the right one (an
    # action's key and its controller buttons side by side), kept within a 4:3 window's canvas.
    W, H = 1060, 600
    # On a phone (the touch layout) the window takes three columns of six rows a fingertip high
    # (96 units apart: 143 pixels at 2340x1080 and 90 %, and no fewer than 132 where a large UI
    # scale shrinks the window): the switches, the controller's controls, then the ghost car, the
    # message and the buttons. A phone has no keyboard, so the key column stays off there.
    TW, TH, TROW = 1300, 680, 96
    at = lambda i, x, w, h=90, dy=0: rect((0, 1), pivot=(0, 1), pos=(x, -88 - i * TROW + dy), size=(w, h))
    slot = {"Music": (0, 32), "Effects": (1, 32), "Fullscreen": (2, 32), "Buttons": (3, 32), "FrameRate": (4, 32),
            "UiScale": (5, 32), "Ghost": (0, 900)}
    row = lambda name, text, y, control: [
        label(name + "Label", text, rect((0, 1), pivot=(0, 1), pos=(32, y), size=(190, 48)), size=22, align=MIDDLE_LEFT,
              more=[ui.touch(at(slot[name][0], slot[name][1], 190))]),
        control]
    touch_of = {"MusicSlider": "Music", "EffectsSlider": "Effects", "FullscreenButton": "Fullscreen",
                "DrivingButtonsButton": "Buttons", "FrameRateButton": "FrameRate", "UiScaleButton": "UiScale",
                "GhostButton": "Ghost"}
    control_at = lambda name: at(slot[touch_of[name]][0], slot[touch_of[name]][1] + 160, 220)
    slider = lambda name, y: {"name": name, "components": [
        rect((0, 1), pivot=(0, 1), pos=(232, y - 12), size=(220, 24)), ui.touch(control_at(name)),
        {"type": "Image", "picture": "ui/bar_back.png", "color": WHITE},
        {"type": "Slider", "fillPicture": "ui/bar_fill.png", "fillColor": WHITE, "value": 1}]}
    toggle = lambda name, y, method: button(name, "", rect((0, 1), pivot=(0, 1), pos=(232, y), size=(220, 48)),
                                            [call("@options", method)], wide_font=22, touch=control_at(name))
    actions = [("gas", "Gas"), ("reverse", "Reverse"), ("steerLeft", "Steer left"), ("steerRight", "Steer right"),
               ("NO2", "NO2"), ("pause", "Pause")]
    cx = 488  # the controls column
    off = [ui.touch(shown=False)]
    head = lambda name, text, x, w: label(name, text, rect((0, 1), pivot=(0, 1), pos=(x, -92), size=(w, 28)), size=20,
                                          bold=True, align=MIDDLE_LEFT, color=ui.MUTED, wrap=False, more=off)
    controls = [label("ControlsHead", "Controls", rect((0, 1), pivot=(0, 1), pos=(cx, -92), size=(120, 28)), size=20,
                      bold=True, align=MIDDLE_LEFT, color=GOLD, wrap=False, more=off),
                head("KeyHead", "Keyboard", cx + 124, 150), head("PadHead", "Controller", cx + 286, 250)]
    for i, (key, text) in enumerate(actions):
        y = -128 - i * 54
        name = key[0].upper() + key[1:]
        controls += [
            label(name + "ControlLabel", text, rect((0, 1), pivot=(0, 1), pos=(cx, y), size=(120, 46)), size=20,
                  align=MIDDLE_LEFT, wrap=False, more=[ui.touch(at(i, 480, 120))]),
            button(name + "KeyButton", "", rect((0, 1), pivot=(0, 1), pos=(cx + 124, y), size=(150, 46)),
                   [call("@options", "OptionsPanel.bindKey", key)], wide_font=18, touch_shown=False),
            button(name + "PadButton", "", rect((0, 1), pivot=(0, 1), pos=(cx + 286, y), size=(250, 46)),
                   [call("@options", "OptionsPanel.bindPad", key)], wide_font=18, touch=at(i, 604, 250)),
        ]
    controls += [
        # What to press, or why a binding was refused.
        label("ControlsMessage", "", rect((0, 1), pivot=(0, 1), pos=(cx, -456), size=(536, 28)), size=20, bold=True,
              align=MIDDLE_LEFT, color=DANGER, wrap=False, more=[ui.touch(at(1, 900, 368, 150, -6))]),
        button("ControlsDefaultsButton", "Defaults", rect((1, 0), pivot=(1, 0), pos=(-32, 32), size=(200, 60)),
               [call("@options", "OptionsPanel.restoreDefaultControls")], wide_font=24,
               touch=rect((1, 0), pivot=(1, 0), pos=(-32, 28), size=(180, 90))),
        label("RemapHint", "Click a control, then press the key or button for it.",
              rect((0, 1), pivot=(0, 1), pos=(cx, -484), size=(536, 22)), size=16, color=ui.MUTED, wrap=False, more=off),
        # The left column is full: the 3D view's resolution sits under the controls, beside Defaults
        # (on a phone, in the third column's free row).
        label("RenderScaleLabel", "3D resolution", rect((0, 1), pivot=(0, 1), pos=(cx, -516), size=(150, 48)), size=20,
              align=MIDDLE_LEFT, wrap=False, more=[ui.touch(at(3, 900, 190))]),
        button("RenderScaleButton", "", rect((0, 1), pivot=(0, 1), pos=(cx + 150, -516), size=(170, 48)),
               [call("@options", "OptionsPanel.nextRenderScale")], wide_font=20, touch=at(3, 1060, 220)),
    ]
    names = [key[0].upper() + key[1:] for key, _ in actions]
    options = panel("OptionsPanel", "Options", rect(size=(W, H), fit=DIALOG_MARGIN),
                    row("Music", "Music volume", -96, slider("MusicSlider", -96)) +
                    row("Effects", "Effects volume", -156, slider("EffectsSlider", -156)) +
                    row("Fullscreen", "Fullscreen", -216, toggle("FullscreenButton", -216, "OptionsPanel.toggleFullscreen")) +
                    row("Buttons", "Driving buttons", -276, toggle("DrivingButtonsButton", -276, "OptionsPanel.nextDrivingButtons")) +
                    row("FrameRate", "Frame rate", -336, toggle("FrameRateButton", -336, "OptionsPanel.toggleFrameRate")) +
                    row("UiScale", "UI scale", -396, toggle("UiScaleButton", -396, "OptionsPanel.nextUiScale")) +
                    row("Ghost", "Ghost car", -456, toggle("GhostButton", -456, "OptionsPanel.toggleGhost")) +
                    controls + [
        button("OptionsCloseButton", "Close", rect((0, 0), pivot=(0, 0), pos=(32, 32), size=(200, 60)),
               [hide("@options")], touch=rect((1, 0), pivot=(1, 0), pos=(-232, 28), size=(180, 90))),
    ], id_="options", active=False, touch=rect(size=(TW, TH), fit=DIALOG_MARGIN), extra_components=[
        {"type": "OptionsPanel", "musicVolume": "@options/Window/MusicSlider", "effectsVolume": "@options/Window/EffectsSlider",
         "fullscreenText": "@options/Window/FullscreenButton/Caption",
         "drivingButtonsText": "@options/Window/DrivingButtonsButton/Caption",
         "frameRateText": "@options/Window/FrameRateButton/Caption",
         "uiScaleText": "@options/Window/UiScaleButton/Caption",
         "ghostText": "@options/Window/GhostButton/Caption",
         "renderScaleText": "@options/Window/RenderScaleButton/Caption",
         "keyTexts": ["@options/Window/%sKeyButton/Caption" % n for n in names],
         "padTexts": ["@options/Window/%sPadButton/Caption" % n for n in names],
         "controlsMessage": "@options/Window/ControlsMessage"}])

    # On a phone: the same three buttons, a fingertip high, in a taller window.
    tall = lambda y: rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(400, 96))
    extras = panel("ExtrasPanel", "Extras", rect(size=(560, 400), fit=DIALOG_MARGIN), [
        label("ExtrasText", "Places to try the cars and the engine outside the story.",
              rect((0, 1), (1, 1), (0.5, 1), (0, -92), (-64, 56)), size=22),
        button("TestGroundButton", "Drive the test ground", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -160), size=(400, 64)),
               [call("@links", "SceneLink.openScene", "TestGround")], touch=tall(-156)),
        button("ShowcaseButton", "Engine showcase", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -240), size=(400, 64)),
               [call("@links", "SceneLink.openScene", "Showcase")], touch=tall(-262)),
        button("ExtrasCloseButton", "Close", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 32), size=(240, 64)),
               [hide("@extras")], touch=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(240, 96))),
    ], id_="extras", active=False, touch=rect(size=(560, 520), fit=DIALOG_MARGIN))

    return generated(loader() + [
        {"id": "title", "name": "Title", "components": [
            {"type": "TitleScreen", "dialogs": ["@choose", "@create", "@options", "@extras"]}]},
        {"id": "menu", "name": "Menu", "components": [{"type": "MenuStart"}]},
        {"id": "links", "name": "SceneLinks", "components": [{"type": "SceneLink"}]},
        music(),
        {"name": "Settings", "components": [
            {"type": "RenderSettings", "ambientColor": [0.5, 0.52, 0.6], "fog": True,
             "fogColor": [0.05, 0.07, 0.1], "fogStart": 10, "fogEnd": 34}]},
        {"name": "Sun", "rotation": [42, -35, 0], "components": [{"type": "Light", "color": [1, 0.95, 0.86], "intensity": 1.0}]},
        {"name": "Floor", "scale": [6, 1, 6],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "materials": ["materials/title-floor"]}]},
        {"name": "Stand",
         "components": [{"type": "Collider", "shape": "Box", "center": [0, 0.1, 0], "size": [3.6, 0.2, 3.6]}],
         "children": [
             {"name": "Disc", "position": [0, 0.1, 0], "scale": [5.2, 0.1, 5.2],
              "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": ["materials/title-stand"]}]},
             {"name": "Rim", "position": [0, 0.09, 0], "scale": [5.5, 0.09, 5.5],
              "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": ["materials/black"]}]}]},
        {"template": "cars/Muscle", "name": "Muscle", "position": [0, 0.25, 0]},
        {"name": "CameraRig", "components": [{"type": "Animator", "channels": [
            {"child": "Camera", "motion": "Spin", "axis": [0, 1, 0], "frequency": 0.05}]}],
         "children": [{"name": "Camera", "children": [
             {"name": "Lens", "position": [3.4, 2.3, -7.3], "rotation": [11, -38, 0],
              "components": [{"type": "Camera", "fieldOfView": 45, "nearClip": 0.3, "farClip": 80,
                              "clearColor": [0.05, 0.07, 0.1]}]}]}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            # The title screen's own controls, in the corners of a canvas at least as wide as the logo and
            # the player card need and as high as the reference: a smaller one (a large UI scale) gets
            # them shrunk together.
            {"name": "Front", "components": [rect((0, 0), (1, 1), fit=0, min_size=(1020, 720))], "children": [
                {"name": "Logo", "components": [rect((0, 1), pivot=(0, 1), pos=(28, -20), size=(560, 210)),
                                                {"type": "Image", "picture": "ui/logo.png", "raycastTarget": False}]},
                player_card, quit_button] + col + [
                label("KeyHint", "Esc quits", rect((1, 0), pivot=(1, 0), pos=(-40, 116), size=(300, 24)), size=16,
                      align=LOWER_RIGHT, color=[0.9, 0.93, 0.97, 1], wrap=False, outline=True,
                      more=[desktop_only, ui.touch(shown=False)])]},  # no keyboard on a phone
            choose, create, options, extras]},
    ])


# ---------------------------------------------------------------------------------------------
SUPPORT_LINK = "https://zedway.example/support"  # the same page as the garage's support panel


# The map's top bar, and the height its board keeps clear of at the bottom.
MAP_TOP = 68
MAP_BOTTOM = 52
# How far the first level's label runs out past the board's left edge.
BOARD_OVERHANG = 64


def map_scene():
    story_panels = []
    for i, lv in enumerate(LEVELS, start=1):
        pid = "story%d" % i
        extra = None
        if i >= 2:
            # The panel's voice-over, stopped when the donate panel opens.
            extra = [{"type": "SoundSource", "volume": 0.8}]
        story_panels.append(panel("PanelStory_%d" % i, lv["name"], rect(size=(760, 360), fit=DIALOG_MARGIN), [
            label("Story", lv["story"], rect((0, 0), (1, 1), (0.5, 0.5), (0, 10), (-80, -200)), size=26),
            button("ContinueButton", "Continue", rect((1, 0), pivot=(1, 0), pos=(-40, 36), size=(260, 64)),
                   [call("@loader", "LoaderControl.LoadScene", 3)]),
            button("CloseButton", "Close", rect((0, 0), pivot=(0, 0), pos=(40, 36), size=(200, 64)),
                   [hide("@" + pid)]),
        ], active=False, id_=pid, extra_components=extra))

    level_buttons, labels = [], []
    for i, lv in enumerate(LEVELS, start=1):
        fx, fy = lv["map_stop"]
        a = (fx, 1 - fy)
        level_buttons.append({"template": "ui/Button", "id": "level%d" % i, "name": "Level_%d_button" % i, "set": {
            "UiRect.anchorMin": list(a), "UiRect.anchorMax": list(a), "UiRect.pivot": [0.5, 0.5],
            "UiRect.anchoredPosition": [0, 0], "UiRect.size": [72, 72], "TextLabel.text": str(i),
            "TextLabel.fontSize": 32, "Button.onClick": [call("@map", "MapControl.SetActiveLevel", 3 + i)]}})
        labels.append({"id": "label%d" % i, "name": "label_Level_%d" % i, "components": [
            rect(a, pivot=(0.5, 1), pos=(0, -42), size=(300, 30))], "children": [
            {"name": "Back", "components": [stretch(), {"type": "Image", "picture": "ui/panel.png",
                                                      "borderScale": 0.4, "color": [1, 1, 1, 0.9]}]},
            label("Name", lv["name"], stretch(), size=18, bold=True, align=MIDDLE_CENTER, color=WHITE, wrap=False)]})
        # The level's best progress and money, above its button once it has been raced.
        labels.append({"id": "best%d" % i, "name": "Best_Level_%d" % i, "active": False, "components": [
            rect(a, pivot=(0.5, 0), pos=(0, 42), size=(220, 28))], "children": [
            {"name": "Back", "components": [stretch(), {"type": "Image", "picture": "ui/panel.png",
                                                      "borderScale": 0.4, "color": [1, 1, 1, 0.85]}]},
            label("Text", "", stretch(), size=16, bold=True, align=MIDDLE_CENTER, color=GOLD, wrap=False,
                  id="bestText%d" % i)]})

    cars = ["A-Class", "Muscle", "4X4", "Minivan", "Truck"]
    # On a phone the bar is taller, its buttons a fingertip high and the gold mark under them.
    car_at = lambda i: rect((0, 0.5), pivot=(0, 0.5), pos=(112 + i * 150, 6), size=(140, 92))
    car_buttons = [button("Car_%d" % i, name, rect((0, 0.5), pivot=(0, 0.5), pos=(112 + i * 150, 7), size=(140, 52)),
                          [call("@map", "MapControl.SetCurrentCar", i)], wide_font=22, touch=car_at(i))
                   for i, name in enumerate(cars)]
    # A gold bar under the car picked last.
    car_marks = [{"name": "CarMark_%d" % i, "components": [
        rect((0, 0.5), pivot=(0.5, 0.5), pos=(112 + i * 150 + 70, -26), size=(96, 5)),
        ui.touch(rect((0, 0.5), pivot=(0.5, 0.5), pos=(112 + i * 150 + 70, -45), size=(96, 5))),
        {"type": "Image", "color": GOLD, "raycastTarget": False}]} for i in range(len(cars))]
    # Over a locked car's button a padlock, and above it what unlocks the car; CarPicks shows
    # them while the car is locked (and its button then does nothing).
    car_locks = [{"name": "CarLock_%d" % i, "components": [
        rect((0, 0.5), pivot=(0, 0.5), pos=(112 + i * 150, 7), size=(140, 52)), ui.touch(car_at(i))], "children": [
        {"name": "Padlock", "components": [rect((0, 0.5), pivot=(0, 0.5), pos=(3, 0), size=(26, 26)),
                                           {"type": "Image", "picture": "ui/icon_padlock.png", "color": WHITE,
                                            "raycastTarget": False}]},
        {"name": "Caption", "components": [
            rect((0.5, 1), pivot=(0.5, 0), pos=(0, 18), size=(148, 44)),
            {"type": "Image", "picture": "ui/panel.png", "borderScale": 0.4, "color": [1, 1, 1, 0.92],
             "raycastTarget": False}], "children": [
            label("LockText", "", rect((0, 0), (1, 1), size=(-12, -6)), size=14, align=MIDDLE_CENTER, color=WHITE)]}]}
        for i in range(len(cars))]
    car_bar = {"id": "cars", "name": "CarBar", "components": [
        rect((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(880, 78), fit=(8, 0)),
        ui.touch(rect((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(880, 112))),
        {"type": "Image", "picture": "ui/panel.png", "color": WHITE},
        {"type": "CarPicks", "marks": ["@cars/CarMark_%d" % i for i in range(len(cars))],
         "buttons": ["@cars/Car_%d" % i for i in range(len(cars))],
         "locks": ["@cars/CarLock_%d" % i for i in range(len(cars))],
         "lockTexts": ["@cars/CarLock_%d/Caption/LockText" % i for i in range(len(cars))]}],
        "children": car_marks + [
        label("CarText", "Car", rect((0, 0.5), pivot=(0, 0.5), pos=(28, 0), size=(80, 40)), size=24, bold=True,
              align=MIDDLE_LEFT, color=GOLD)] + car_buttons + car_locks}

    stat = lambda key, text, col, row: [
        label(key + "Name", text, rect((0, 1), pivot=(0, 1), pos=(40 + col * 360, -96 - row * 36), size=(200, 32)),
              size=22, align=MIDDLE_LEFT, color=INK),
        label(key, "0", rect((0, 1), pivot=(0, 1), pos=(240 + col * 360, -96 - row * 36), size=(120, 32)),
              size=22, bold=True, align=MIDDLE_RIGHT, color=INK, wrap=False)]
    stats = []
    for row, (key, text) in enumerate([("Zmoney", "Money"), ("ZmoneyEarned", "Money earned"),
                                       ("ZmoneySpent", "Money spent"), ("RacesPlayed", "Races"),
                                       ("Zombies", "Zombies"), ("Homers", "Homers"),
                                       ("WoodenBoxes", "Wooden boxes"), ("ArmyBoxes", "Army boxes"),
                                       ("MetalBoxes", "Metal boxes")]):
        stats += stat(key, text, 0, row)
    for row, (key, text) in enumerate([("Car_Muscle", "Muscle"), ("Car_4X4", "4X4"), ("Car_Miniwan", "Minivan"),
                                       ("Car_Truck", "Truck")]):
        stats += stat(key, text, 1, row)
    for row in range(len(LEVELS)):
        stats += stat("LevelStatus_%d" % (row + 1), "Level %d" % (row + 1), 1, row + 4)
    info = panel("PlayerInfoPanel", "Player", rect(size=(800, 560), fit=DIALOG_MARGIN), stats + [
        button("ResetButton", "Reset progress", rect((0, 0), pivot=(0, 0), pos=(40, 32), size=(300, 64)),
               [call("@players", "PlayerController.ShowPlayerResetMessage")]),
        button("InfoCloseButton", "Close", rect((1, 0), pivot=(1, 0), pos=(-40, 32), size=(200, 64)),
               [call("@players", "PlayerController.HidePlayerInfo")]),
    ], light=True, active=False, id_="info")
    reset = panel("PlayerResetPanel", "Start again?", rect(size=(620, 290), fit=DIALOG_MARGIN), [
        label("ResetText", "Your money, cars, upgrades and levels go back to those of a new player. "
              "This cannot be undone.", rect((0, 0), (1, 1), (0.5, 0.5), (0, 10), (-64, -190)), size=22),
        button("ResetConfirmButton", "Reset", rect((0, 0), pivot=(0, 0), pos=(32, 32), size=(220, 64)),
               [call("@players", "PlayerController.ResetPlayerInfo")]),
        button("ResetKeepButton", "Keep my progress", rect((1, 0), pivot=(1, 0), pos=(-32, 32), size=(300, 64)),
               [call("@players", "PlayerController.HidePlayerResetMessage")]),
    ], active=False, id_="reset")
    donate = panel("PanelDonate", "Support the game", rect(size=(640, 290), fit=DIALOG_MARGIN), [
        label("DonateText", "Zedway is made by a few people in their spare time. If you enjoy it, the "
              "project page tells how to support it.", rect((0, 0), (1, 1), (0.5, 0.5), (0, 10), (-64, -190)), size=22),
        button("DonateLinkButton", "Open the project page", rect((0, 0), pivot=(0, 0), pos=(32, 32), size=(360, 64)),
               [call("@loader", "LoaderControl.OpenLink", SUPPORT_LINK)], wide_font=24),
        button("DonateCloseButton", "Close", rect((1, 0), pivot=(1, 0), pos=(-32, 32), size=(180, 64)),
               [hide("@donate")]),
    ], active=False, id_="donate")

    map_fields = {"type": "MapControl", "SaveController": "@save", "LoaderController": "@loader",
                  "PanelDonate": "@donate"}
    for i in range(1, len(LEVELS) + 1):
        map_fields["PanelStory_%d" % i] = "@story%d" % i
        map_fields["Level_%d_button" % i] = "@level%d" % i
        map_fields["label_Level_%d" % i] = "@label%d" % i
    players = {"type": "PlayerController", "PlayerInfoPanel": "@info", "PlayerResetPanel": "@reset",
               "SaveController": "@save"}
    for key in ["Zmoney", "ZmoneyEarned", "ZmoneySpent", "RacesPlayed", "Zombies", "Homers", "WoodenBoxes",
                "ArmyBoxes", "MetalBoxes", "Car_Muscle", "Car_4X4", "Car_Miniwan", "Car_Truck"] + \
            ["LevelStatus_%d" % i for i in range(1, len(LEVELS) + 1)]:
        players[key] = "@info/Window/" + key

    # The map's own picture with the level stops on it, as large as a 4:3 window leaves room for,
    # in the room between the top buttons and the car bar (over which its lower edge may run); on
    # a canvas the UI scale made smaller it shrinks, its buttons and labels with it.
    board = {"name": "BoardArea", "components": [rect((0, 0), (1, 1), pos=(0, (MAP_BOTTOM - MAP_TOP) / 2),
                                                      size=(0, -(MAP_TOP + MAP_BOTTOM)))], "children": [
        {"name": "Board", "components": [rect(size=(1000, 563), fit=(BOARD_OVERHANG, 0)),
                                         {"type": "Image", "picture": "ui/level_map.png", "color": WHITE}],
         "children": level_buttons + labels}]}
    # The buttons along the top, and the title between them; a canvas narrower than they need
    # gets them shrunk as a row.
    top = lambda: [{"name": "TopBar", "components": [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, MAP_TOP), fit=0,
                                                          min_size=(1110, 0))], "children": [
        button("BackButton", "Menu", rect((0, 1), pivot=(0, 1), pos=(24, -12), size=(170, 50)),
               [call("@loader", "LoaderControl.LoadScene", 1)], wide_font=24),
        label("MapTitle", "Choose a level", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -12), size=(320, 50)), size=36,
              bold=True, align=MIDDLE_CENTER, color=WHITE, outline=True),
        button("PlayerButton", "Player", rect((1, 1), pivot=(1, 1), pos=(-214, -12), size=(170, 50)),
               [call("@players", "PlayerController.ShowPlayerInfo")], wide_font=24),
        button("SupportButton", "Support", rect((1, 1), pivot=(1, 1), pos=(-24, -12), size=(170, 50)),
               [call("@map", "MapControl.ShowDonate")], wide_font=24),
    ]}]
    return generated([
        # The progress file loads before the map reads it.
        {"id": "save", "name": "SaveController", "components": [{"type": "SaveControl", "FileName": "progress"}]},
    ] + loader() + [
        {"id": "map", "name": "Map", "components": [map_fields, {
            "type": "MapRecords", "levels": ["Level_%d" % i for i in range(1, len(LEVELS) + 1)],
            "panels": ["@best%d" % i for i in range(1, len(LEVELS) + 1)],
            "texts": ["@bestText%d" % i for i in range(1, len(LEVELS) + 1)]}]},
        {"id": "players", "name": "PlayerPanel", "components": [players]},
        music(),
        {"name": "Camera", "components": [{"type": "Camera", "clearColor": [0.09, 0.11, 0.16]}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Backdrop", "components": [stretch(bleed=True), {"type": "Image", "color": [0.09, 0.11, 0.16, 1]}]},
            board] + top() + [car_bar] + story_panels + [info, reset, donate]},
    ])


OUTPUTS = {
    "assets/templates/ui/Loading.json": loading_template,
    "assets/scenes/Splash.json": splash,
    "assets/scenes/Menu.json": menu,
    "assets/scenes/Map.json": map_scene,
}


def main(argv):
    return files.write_or_check(COMMAND, {rel: files.pretty(make()) for rel, make in OUTPUTS.items()}, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
