#!/usr/bin/python3
"""Draws the interface's style pictures into assets/Style/: panels, buttons (normal and pressed),
progress bars, a ribbon, a highlight frame, a notification dot, plain shapes and the play field's
backdrop, plus Style/slices.json with the nine-slice edges of each stretchable picture.

Everything is drawn here with Pillow (no source pictures); shapes are drawn at four times their
size and scaled down for smooth edges. Icons come from assets/UI/Icons/; only those missing there
are drawn, simply, into assets/Style/Icons/.

Usage: /usr/bin/python3 tools/make_style.py [assets folder]
"""
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

SS = 4  # supersampling factor

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
OUT = os.path.join(ROOT, "Style")

# The palette; platform/ui/style_kit.h holds the same colours for code.
BUTTONS = {
    "green": (76, 199, 100),
    "blue": (63, 167, 245),
    "orange": (255, 159, 28),
    "red": (242, 92, 84),
    "purple": (155, 107, 242),
    "gray": (160, 167, 180),
}
CREAM = (255, 246, 230)
CREAM_EDGE = (226, 200, 160)
NAVY = (30, 42, 68)


def darker(c, f):
    return tuple(max(0, int(v * f)) for v in c[:3])


def lighter(c, f):
    return tuple(min(255, int(v + (255 - v) * f)) for v in c[:3])


def canvas(w, h):
    return Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))


def finish(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def rrect(d, box, r, fill):
    x0, y0, x1, y1 = [v * SS for v in box]
    d.rounded_rectangle((x0, y0, x1 - 1, y1 - 1), radius=r * SS, fill=fill)


def save(img, name):
    path = os.path.join(OUT, name + ".png")
    img.save(path, optimize=True)
    return path


def panel(light=True):
    w = h = 96
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if light:
        rrect(d, (0, 4, w, h), 28, (0, 0, 0, 60))              # soft drop below
        rrect(d, (0, 0, w, h - 4), 28, CREAM_EDGE + (255,))   # rim
        rrect(d, (5, 5, w - 5, h - 9), 23, CREAM + (255,))    # face
    else:
        rrect(d, (0, 0, w, h), 28, NAVY + (215,))
        rrect(d, (3, 3, w - 3, h - 3), 25, (44, 58, 92, 215))
    return finish(img, w, h), {"left": 32, "right": 32, "top": 32, "bottom": 36}


def button(rgb, pressed=False):
    # A rounded key with a darker lip below; pressed, the face sits down on the lip.
    w, h = 96, 104
    lip = 10
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    top = lip - 2 if pressed else 0
    rrect(d, (0, lip, w, h), 30, darker(rgb, 0.62) + (255,))
    rrect(d, (0, top, w, h - lip + (lip - 2 if pressed else 0)), 30, darker(rgb, 0.82) + (255,))
    rrect(d, (4, top + 4, w - 4, h - lip - 4 + (lip - 2 if pressed else 0)), 26, rgb + (255,))
    # a highlight band on the upper half
    hl = canvas(w, h)
    hd = ImageDraw.Draw(hl)
    rrect(hd, (10, top + 8, w - 10, top + 34), 14, lighter(rgb, 0.35) + (150,))
    hl = hl.filter(ImageFilter.GaussianBlur(2 * SS))
    img = Image.alpha_composite(img, hl)
    return finish(img, w, h), {"left": 32, "right": 32, "top": 34, "bottom": 42}


def bar_track():
    w, h = 64, 40
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    rrect(d, (0, 0, w, h), 20, (20, 28, 48, 230))
    rrect(d, (3, 3, w - 3, h - 3), 17, (52, 62, 88, 255))
    return finish(img, w, h), {"left": 20, "right": 20, "top": 20, "bottom": 20}


def bar_fill():
    # White so that code tints it; a lighter upper half gives it body.
    w, h = 64, 34
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    rrect(d, (0, 0, w, h), 17, (225, 225, 225, 255))
    rrect(d, (3, 2, w - 3, h // 2), 10, (255, 255, 255, 255))
    return finish(img, w, h), {"left": 17, "right": 17, "top": 17, "bottom": 17}


def ribbon():
    w, h = 160, 72
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    red, dark = BUTTONS["red"], darker(BUTTONS["red"], 0.65)
    s = SS
    # tails behind
    d.polygon([(0, 18 * s), (34 * s, 18 * s), (34 * s, 70 * s), (0, 70 * s), (12 * s, 44 * s)], fill=dark + (255,))
    d.polygon([(w * s, 18 * s), ((w - 34) * s, 18 * s), ((w - 34) * s, 70 * s), (w * s, 70 * s),
               ((w - 12) * s, 44 * s)], fill=dark + (255,))
    rrect(d, (18, 0, w - 18, 58), 10, red + (255,))
    rrect(d, (22, 4, w - 22, 24), 8, lighter(red, 0.3) + (160,))
    return finish(img, w, h), {"left": 48, "right": 48, "top": 24, "bottom": 30}


def frame():
    w = h = 64
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    rrect(d, (0, 0, w, h), 18, (255, 255, 255, 255))
    rrect(d, (6, 6, w - 6, h - 6), 12, (0, 0, 0, 0))
    return finish(img, w, h), {"left": 22, "right": 22, "top": 22, "bottom": 22}


def circle(size=64, rgb=(255, 255, 255), ring=None):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    if ring:
        d.ellipse((0, 0, size * SS - 1, size * SS - 1), fill=ring + (255,))
        k = size * SS * 0.16
        d.ellipse((k, k, size * SS - 1 - k, size * SS - 1 - k), fill=rgb + (255,))
    else:
        d.ellipse((0, 0, size * SS - 1, size * SS - 1), fill=rgb + (255,))
    return finish(img, size, size)


def backdrop():
    # A mid-tone slate: dark and light blocks both stand out on it. A gentle vertical gradient and a
    # faint diagonal weave keep it from looking flat without competing with the picture.
    w, h = 360, 640
    top, bottom = (128, 142, 166), (98, 111, 138)
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        t = y / (h - 1)
        base = [int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)]
        for x in range(w):
            stripe = 4 if ((x + y) // 12) % 2 == 0 else 0
            px[x, y] = (base[0] + stripe, base[1] + stripe, base[2] + stripe, 255)
    # a soft darkening towards the corners
    vig = Image.new("L", (w, h), 0)
    vd = ImageDraw.Draw(vig)
    vd.ellipse((-w * 0.3, -h * 0.2, w * 1.3, h * 1.2), fill=255)
    vig = vig.filter(ImageFilter.GaussianBlur(60))
    dark = Image.new("RGBA", (w, h), (60, 68, 88, 255))
    img = Image.composite(img, Image.blend(img, dark, 0.35), vig)
    return img


def simple_icon(name, size=128):
    """A plain stand-in for an icon the content set lacks."""
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    s = size * SS
    gold, dark = (255, 201, 60), (120, 80, 20)
    if name in ("coin", "star", "trophy", "key", "chest", "lock", "gear", "sound_on", "sound_off",
                "vibration_on", "vibration_off", "hand_pointer"):
        d.ellipse((s * 0.08, s * 0.08, s * 0.92, s * 0.92), fill=dark + (255,))
        d.ellipse((s * 0.14, s * 0.14, s * 0.86, s * 0.86), fill=gold + (255,))
        d.text((s * 0.4, s * 0.35), name[0].upper(), fill=dark + (255,))
    return finish(img, size, size)


def main():
    os.makedirs(OUT, exist_ok=True)
    slices = {}

    def put(name, result):
        img, border = result
        save(img, name)
        slices[name] = border

    put("panel", panel(True))
    put("panel_dark", panel(False))
    for color, rgb in BUTTONS.items():
        put("button_" + color, button(rgb))
        put("button_" + color + "_pressed", button(rgb, pressed=True))
    put("bar_track", bar_track())
    put("bar_fill", bar_fill())
    put("ribbon", ribbon())
    put("frame", frame())
    save(circle(64), "circle")
    save(circle(40, BUTTONS["red"], ring=(255, 255, 255)), "dot")
    save(Image.new("RGBA", (8, 8), (255, 255, 255, 255)), "white")
    save(backdrop(), "backdrop")

    icons = os.path.join(ROOT, "UI", "Icons")
    wanted = ["coin", "key", "chest", "trophy", "gear", "sound_on", "sound_off", "vibration_on",
              "vibration_off", "lock", "star", "hand_pointer"]
    missing = [n for n in wanted if not os.path.exists(os.path.join(icons, n + ".png"))]
    if missing:
        os.makedirs(os.path.join(OUT, "Icons"), exist_ok=True)
        for n in missing:
            simple_icon(n).save(os.path.join(OUT, "Icons", n + ".png"), optimize=True)
    with open(os.path.join(OUT, "slices.json"), "w") as f:
        json.dump(slices, f, indent=1, sort_keys=True)
        f.write("\n")
    print("style pictures written to", os.path.normpath(OUT), "; icons drawn:", missing or "none")


if __name__ == "__main__":
    main()
