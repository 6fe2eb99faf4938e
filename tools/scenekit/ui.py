"""The UI palette of docs/style.md and the canvas helpers every screen generator builds with.
Lengths are canvas units of the 1280 x 720 reference; colours are [r, g, b, a]."""

WHITE = [1, 1, 1, 1]
BODY = [0.91, 0.93, 0.96, 1]            # body text on dark panels
INK = [0.106, 0.137, 0.188, 1]          # text on light panels
GOLD = [0.95, 0.76, 0.19, 1]            # title gold: headings that matter, money
DANGER = [1, 0.29, 0.23, 1]
GOOD = [0.62, 0.89, 0.35, 1]
MUTED = [0.72, 0.76, 0.84, 1]           # column heads, key hints
SHADOW = [0, 0, 0, 0.7]                 # under text on panels
OUTLINE = [0, 0, 0, 0.8]                # round text straight over the 3D scene
CAPTION_SHADOW = [0.25, 0.09, 0, 0.85]  # under button captions: a dark shade of the button
BACKDROP = [0.05, 0.067, 0.094]         # clear colour behind the menus
SHADE = [0.02, 0.03, 0.05, 0.55]        # the full-screen shade behind a dialog
# The race screen's text lies over a moving, sometimes bright, road: a firmer shadow and rim.
HUD_SHADOW = [0, 0, 0, 0.8]
HUD_OUTLINE = [0.05, 0.06, 0.09, 0.9]
LIGHT_OUTLINE = [1, 0.93, 0.86, 0.95]   # a light rim for dark-red text over a night sky

# Text alignments (engine/ui/TextLayout.h).
UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT = "UpperLeft", "UpperCenter", "UpperRight"
MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT = "MiddleLeft", "MiddleCenter", "MiddleRight"
LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT = "LowerLeft", "LowerCenter", "LowerRight"

BUTTON_LOOKS = {"highlightedPicture": "ui/button_hover.png", "pressedPicture": "ui/button_pressed.png",
                "disabledPicture": "ui/button_disabled.png"}


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0), fit=None, min_size=None):
    """A UiRect: anchors (amax defaults to amin, a point anchor), pivot, offset from the anchor,
    size (added to the anchors' span when they differ). With `fit` (a margin, or an x and a y
    margin) it shrinks, contents and all, to fit its parent less that margin on each side;
    `min_size` holds stretched anchors at no less than that size."""
    r = {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amin if amax is None else amax),
         "pivot": list(pivot), "anchoredPosition": list(pos), "size": list(size)}
    if fit is not None:
        r["shrinkToFit"] = True
        r["fitMargin"] = list(fit) if isinstance(fit, (tuple, list)) else [fit, fit]
    if min_size is not None:
        r["minSize"] = list(min_size)
    return r


def stretch(margin=0, bleed=False):
    """Fills the parent, `margin` in from every edge. With `bleed`, a backdrop right below the
    canvas also runs under a phone's cut-outs, where controls keep out."""
    r = rect((0, 0), (1, 1), size=(-2 * margin, -2 * margin))
    if bleed:
        r["fullBleed"] = True
    return r


def touch(r=None, shown=True):
    """A TouchRect: under the touch layout (a phone) its object takes the place and size of the
    rect `r` instead of its own; `shown` False keeps it off there."""
    t = {"type": "TouchRect"}
    if r is not None:
        t.update({k: r[k] for k in ("anchorMin", "anchorMax", "pivot", "anchoredPosition", "size")})
    if not shown:
        t["shown"] = False
    return t


def rect_fields(r):
    """A rect as the "UiRect.*" entries of a template instance's `set`."""
    return {"UiRect." + k: v for k, v in r.items() if k != "type"}


def node(name, components=(), children=(), **extra):
    """A UI object: its rect and other components, its children, then `extra` (id, active, ...)."""
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    o.update(extra)
    return o


def text(value, size, color=WHITE, align=MIDDLE_CENTER, bold=False, wrap=False, outline=None, outline_width=2,
         shadow=SHADOW, **extra):
    """A TextLabel. `outline` is the rim's colour (none by default); `shadow` the drop shadow's
    (None for none)."""
    t = {"type": "TextLabel", "text": value, "fontSize": size, "alignment": align, "color": list(color),
         "bold": bold, "wrap": wrap}
    if outline:
        t.update({"outlineColor": list(outline), "outlineWidth": outline_width})
    if shadow:
        t.update({"shadowColor": list(shadow), "shadowOffset": [0, -2]})
    t.update(extra)
    return t


def label(name, value, r, size, more=(), id=None, active=None, **style):
    """An object with a rect and a text; `style` goes to text()."""
    return node(name, [r, text(value, size, **style)] + list(more), **_extra(id, active))


def image(name, r, picture=None, color=WHITE, children=(), blocks=False, border=None, more=(), id=None,
          active=None, **extra):
    """A picture, or a plain rectangle without one; only a `blocks` one takes the pointer."""
    img = {"type": "Image", "color": list(color), "raycastTarget": blocks}
    if picture:
        img["picture"] = picture
    if border is not None:
        img["borderScale"] = border
    return node(name, [r, img] + list(more), children, **_extra(id, active), **extra)


def panel(name, r, children=(), light=False, **style):
    """A dark (or `light`) panel picture; `style` as for image()."""
    return image(name, r, "ui/panel_light.png" if light else "ui/panel.png", children=children, **style)


def button(name, caption, r, calls=(), font=28, icon=None, icon_padding=12, tint=WHITE, border=None,
           caption_rect=None, more=(), id=None, active=None):
    """An action button in the look of ui/Button: a caption (None for an icon only), or an icon."""
    img = {"type": "Image", "picture": "ui/button_normal.png", "color": list(tint)}
    if border is not None:
        img["borderScale"] = border
    b = {"type": "Button", "onClick": list(calls)}
    if icon:
        b.update({"icon": icon, "iconPadding": icon_padding})
    b.update(BUTTON_LOOKS)
    kids = []
    if caption is not None:
        kids.append(label("Caption", caption, caption_rect or rect((0, 0), (1, 1), pos=(0, 2), size=(-24, 0)), font,
                          bold=True, shadow=CAPTION_SHADOW))
    return node(name, [r, img, b] + list(more), kids, **_extra(id, active))


def _extra(id, active):
    out = {}
    if id is not None:
        out["id"] = id
    if active is not None:
        out["active"] = active
    return out
