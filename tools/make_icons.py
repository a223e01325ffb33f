#!/usr/bin/python3
"""Builds the weapon icons (assets/Icons/), the interface icons (assets/UI/Icons/) and the small
projectile and field pictures (assets/Sprites/).

Most pictures are colour emoji rendered smooth at 128 px (or 64 px for projectiles); the few that
have no good emoji (shuriken, laser, twin blasters, the vibration-off switch, the pressing hand,
plain shapes such as the block and the bullet) are drawn here with Pillow at four times their size
and scaled down for clean edges.

Usage: /usr/bin/python3 tools/make_icons.py [--assets DIR]
"""

from __future__ import annotations

import argparse
import colorsys
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import emoji_render  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ICON = 128
SUPER = 4  # drawn pictures are made at 4x and scaled down


# ---------------------------------------------------------------- helpers

def canvas(size: int = ICON) -> tuple[Image.Image, ImageDraw.ImageDraw, float]:
    big = Image.new("RGBA", (size * SUPER, size * SUPER), (0, 0, 0, 0))
    return big, ImageDraw.Draw(big), size * SUPER / 128.0


def finish(big: Image.Image, size: int = ICON) -> Image.Image:
    return big.convert("RGBa").resize((size, size), Image.LANCZOS).convert("RGBA")


def emoji(seq: str, size: int = ICON, pad: int | None = None) -> Image.Image:
    return emoji_render.icon_picture(seq, size, pad=max(2, size // 24) if pad is None else pad)


def tint(img: Image.Image, hue: float, sat: float = 0.85, lift: float = 0.0) -> Image.Image:
    """Recolours a picture to one hue, keeping its light and shade (for golden variants).

    lift raises dark pictures: lightness l becomes lift + (1 - lift) * l."""
    px = img.load()
    out = img.copy()
    po = out.load()
    for y in range(img.height):
        for x in range(img.width):
            r, g, b, a = px[x, y]
            if a == 0:
                continue
            _, l, _ = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
            l = lift + (1.0 - lift) * l
            rr, gg, bb = colorsys.hls_to_rgb(hue, min(1.0, l * 1.05), sat)
            po[x, y] = (int(rr * 255), int(gg * 255), int(bb * 255), a)
    return out


def shadow(img: Image.Image, offset: int = 3, blur: int = 3, alpha: int = 90) -> Image.Image:
    """A soft drop shadow under a drawn picture, so it sits on any plate."""
    a = img.getchannel("A").filter(ImageFilter.GaussianBlur(blur))
    sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sh.putalpha(a.point(lambda v: v * alpha // 255))
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.alpha_composite(sh, (offset, offset))
    out.alpha_composite(img)
    return out


def star_points(cx, cy, r_out, r_in, n, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------- drawn pictures

def draw_shuriken(size: int = ICON, blades: int = 4, hue: float | None = None) -> Image.Image:
    big, d, s = canvas(size)
    c = 64 * s
    outline = (40, 46, 58, 255)
    pts = star_points(c, c, 60 * s, 17 * s, blades, rot=-45)
    d.polygon(pts, fill=outline)
    pts = star_points(c, c, 53 * s, 13 * s, blades, rot=-45)
    d.polygon(pts, fill=(176, 186, 200, 255))
    # a lighter bevel on one side of every blade
    for i in range(blades):
        a = math.radians(-45 + i * 360.0 / blades)
        a2 = math.radians(-45 + i * 360.0 / blades + 180.0 / blades)
        tip = (c + 53 * s * math.cos(a), c + 53 * s * math.sin(a))
        side = (c + 13 * s * math.cos(a2), c + 13 * s * math.sin(a2))
        d.polygon([tip, side, (c, c)], fill=(226, 232, 240, 255))
    d.ellipse((c - 12 * s, c - 12 * s, c + 12 * s, c + 12 * s), fill=outline)
    d.ellipse((c - 6 * s, c - 6 * s, c + 6 * s, c + 6 * s), fill=(0, 0, 0, 0))
    img = finish(big, size)
    if hue is not None:
        img = tint(img, hue, 0.7)
    return shadow(img, offset=max(1, size // 40), blur=max(1, size // 40))


def draw_laser(size: int = ICON) -> Image.Image:
    """A ray emitter firing a red beam, seen from the side."""
    big, d, s = canvas(size)
    # beam with glow
    glow = Image.new("RGBA", big.size, (0, 0, 0, 0))
    gd = ImageDraw.Draw(glow)
    gd.line((62 * s, 40 * s, 124 * s, 14 * s), fill=(255, 60, 60, 200), width=int(18 * s))
    glow = glow.filter(ImageFilter.GaussianBlur(6 * s))
    big.alpha_composite(glow)
    d.line((62 * s, 40 * s, 124 * s, 14 * s), fill=(255, 90, 90, 255), width=int(8 * s))
    d.line((62 * s, 40 * s, 124 * s, 14 * s), fill=(255, 235, 235, 255), width=int(3 * s))
    # body: a rounded barrel tilted up, a grip, fins
    dark, mid, light = (44, 52, 78, 255), (86, 104, 160, 255), (150, 172, 230, 255)
    body = [(10 * s, 84 * s), (60 * s, 38 * s), (72 * s, 50 * s), (24 * s, 98 * s)]
    d.polygon(body, fill=dark)
    inner = [(16 * s, 84 * s), (60 * s, 44 * s), (66 * s, 50 * s), (24 * s, 90 * s)]
    d.polygon(inner, fill=mid)
    d.line((20 * s, 82 * s, 58 * s, 46 * s), fill=light, width=int(4 * s))
    d.ellipse((54 * s, 32 * s, 74 * s, 52 * s), fill=dark)
    d.ellipse((58 * s, 36 * s, 70 * s, 48 * s), fill=(255, 120, 120, 255))
    grip = [(22 * s, 94 * s), (34 * s, 84 * s), (50 * s, 112 * s), (38 * s, 122 * s)]
    d.polygon(grip, fill=dark)
    d.polygon([(26 * s, 94 * s), (33 * s, 88 * s), (46 * s, 111 * s), (39 * s, 117 * s)], fill=mid)
    for k in range(3):
        x, y = 26 + k * 11, 72 - k * 10
        d.polygon([(x * s, y * s), ((x + 6) * s, (y - 6) * s), ((x - 4) * s, (y - 18) * s),
                   ((x - 10) * s, (y - 12) * s)], fill=light)
    return shadow(finish(big, size))


def draw_twin(seq: str, size: int = ICON) -> Image.Image:
    """Two copies of a weapon emoji side by side, muzzles outward: a two-gun weapon."""
    one = emoji(seq, int(size * 0.58), pad=1)
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    out.alpha_composite(one.transpose(Image.FLIP_LEFT_RIGHT), (size - one.width, int(size * 0.06)))
    out.alpha_composite(one, (0, size - one.height - int(size * 0.06)))
    return out


def with_sparkle(img: Image.Image) -> Image.Image:
    """Adds a small sparkle in the top-right corner (the golden, premium variants)."""
    out = img.copy()
    spark = emoji("2728", img.width // 3, pad=0)
    out.alpha_composite(spark, (img.width - spark.width, 0))
    return out


def draw_slash(img: Image.Image) -> Image.Image:
    """The picture with a red slash across it (a switch turned off)."""
    big = img.resize((img.width * SUPER, img.height * SUPER), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    s = big.width / 128.0
    d.line((18 * s, 18 * s, 110 * s, 110 * s), fill=(255, 255, 255, 255), width=int(20 * s))
    d.line((18 * s, 18 * s, 110 * s, 110 * s), fill=(222, 40, 48, 255), width=int(12 * s))
    return finish(big, img.width)


def draw_press(hand: Image.Image) -> Image.Image:
    """The pointing hand pressing: a little smaller and lower, with a ring under the fingertip."""
    size = hand.width
    big, d, s = canvas(size)
    d.ellipse((34 * s, 0 * s, 78 * s, 44 * s), outline=(255, 255, 255, 230), width=int(5 * s))
    ring = finish(big, size)
    small = hand.resize((int(size * 0.86), int(size * 0.86)), Image.LANCZOS)
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    out.alpha_composite(ring)
    out.alpha_composite(small, ((size - small.width) // 2, size - small.height))
    return out


def draw_play(size: int = ICON) -> Image.Image:
    big, d, s = canvas(size)
    d.ellipse((6 * s, 6 * s, 122 * s, 122 * s), fill=(64, 176, 88, 255))
    d.ellipse((14 * s, 12 * s, 114 * s, 112 * s), fill=(92, 206, 112, 255))
    d.polygon([(50 * s, 36 * s), (94 * s, 64 * s), (50 * s, 92 * s)], fill=(255, 255, 255, 255))
    return shadow(finish(big, size))


def draw_block(size: int = 16) -> Image.Image:
    """The block: a plain white square, tinted by the game to the pixel's colour."""
    return Image.new("RGBA", (size, size), (255, 255, 255, 255))


def draw_block_bevel(size: int = 16) -> Image.Image:
    """A white square with a light bevel; tinted it reads as a small brick."""
    img = Image.new("RGBA", (size, size), (236, 236, 236, 255))
    d = ImageDraw.Draw(img)
    d.line((0, 0, size - 1, 0), fill=(255, 255, 255, 255))
    d.line((0, 0, 0, size - 1), fill=(255, 255, 255, 255))
    d.line((0, size - 1, size - 1, size - 1), fill=(196, 196, 196, 255))
    d.line((size - 1, 0, size - 1, size - 1), fill=(196, 196, 196, 255))
    return img


def draw_bullet(size: int = 64) -> Image.Image:
    """A brass bullet pointing up."""
    big, d, s = canvas(size)
    d.rounded_rectangle((46 * s, 40 * s, 82 * s, 120 * s), radius=6 * s, fill=(170, 112, 40, 255))
    d.rectangle((52 * s, 44 * s, 60 * s, 116 * s), fill=(230, 180, 90, 255))
    d.pieslice((46 * s, 4 * s, 82 * s, 76 * s), 180, 360, fill=(196, 120, 60, 255))
    d.pieslice((52 * s, 12 * s, 66 * s, 70 * s), 180, 270, fill=(240, 190, 140, 255))
    return finish(big, size)


def draw_arrow(size: int = 64) -> Image.Image:
    """An arrow pointing up: head, shaft, fletching."""
    big, d, s = canvas(size)
    d.rectangle((60 * s, 24 * s, 68 * s, 112 * s), fill=(150, 96, 48, 255))
    d.polygon([(64 * s, 2 * s), (80 * s, 30 * s), (48 * s, 30 * s)], fill=(160, 170, 184, 255))
    d.polygon([(64 * s, 2 * s), (80 * s, 30 * s), (64 * s, 26 * s)], fill=(210, 218, 230, 255))
    for side in (-1, 1):
        d.polygon([(64 * s, 94 * s), ((64 + side * 16) * s, 108 * s), ((64 + side * 16) * s, 126 * s),
                   (64 * s, 112 * s)], fill=(226, 64, 64, 255))
    return finish(big, size)


def draw_black_hole(size: int = 64) -> Image.Image:
    """A dark core with a glowing violet accretion ring."""
    big, d, s = canvas(size)
    glow = Image.new("RGBA", big.size, (0, 0, 0, 0))
    gd = ImageDraw.Draw(glow)
    gd.ellipse((8 * s, 8 * s, 120 * s, 120 * s), fill=(150, 80, 255, 200))
    glow = glow.filter(ImageFilter.GaussianBlur(8 * s))
    big.alpha_composite(glow)
    for i, col in enumerate([(120, 60, 220, 255), (200, 120, 255, 255), (90, 40, 170, 255)]):
        r = 50 - i * 7
        d.ellipse(((64 - r) * s, (64 - r) * s, (64 + r) * s, (64 + r) * s), fill=col)
    d.ellipse((36 * s, 36 * s, 92 * s, 92 * s), fill=(10, 6, 20, 255))
    return finish(big, size)


def draw_nuke_missile(size: int = 64) -> Image.Image:
    """A fat bomb pointing down (the game turns it while it rises)."""
    big, d, s = canvas(size)
    d.ellipse((36 * s, 20 * s, 92 * s, 116 * s), fill=(84, 92, 64, 255))
    d.ellipse((44 * s, 28 * s, 70 * s, 100 * s), fill=(124, 134, 96, 255))
    for side in (-1, 1):
        d.polygon([(64 * s, 6 * s), ((64 + side * 30) * s, 4 * s), ((64 + side * 22) * s, 34 * s)],
                  fill=(60, 66, 48, 255))
    d.ellipse((52 * s, 56 * s, 76 * s, 80 * s), fill=(250, 212, 40, 255))
    for k in range(3):
        a = math.radians(-90 + k * 120)
        pts = [(64 * s, 68 * s)]
        for da in (-30, 30):
            pts.append(((64 + 11 * math.cos(a + math.radians(da))) * s,
                        (68 + 11 * math.sin(a + math.radians(da))) * s))
        d.polygon(pts, fill=(30, 30, 30, 255))
    return finish(big, size).transpose(Image.FLIP_TOP_BOTTOM)


def draw_gunsight(size: int = 64) -> Image.Image:
    big, d, s = canvas(size)
    col = (255, 60, 60, 255)
    d.ellipse((14 * s, 14 * s, 114 * s, 114 * s), outline=col, width=int(8 * s))
    d.ellipse((54 * s, 54 * s, 74 * s, 74 * s), fill=col)
    for x0, y0, x1, y1 in ((64, 0, 64, 34), (64, 94, 64, 128), (0, 64, 34, 64), (94, 64, 128, 64)):
        d.line((x0 * s, y0 * s, x1 * s, y1 * s), fill=col, width=int(8 * s))
    return finish(big, size)


def draw_landing_mark(size: int = 64) -> Image.Image:
    """Where a lobbed shot will come down: a ring, four ticks pointing in and a dot, white (tinted by
    the game), with a dark edge so that it reads over any block."""
    big, d, s = canvas(size)
    for col, grow in (((20, 20, 30, 150), 5), ((255, 255, 255, 255), 0)):
        d.ellipse(((18 - grow) * s, (18 - grow) * s, (110 + grow) * s, (110 + grow) * s), outline=col,
                  width=int((10 + 2 * grow) * s))
        for x0, y0, x1, y1 in ((64, 14, 64, 40), (64, 88, 64, 114), (14, 64, 40, 64), (88, 64, 114, 64)):
            d.line((x0 * s, y0 * s, x1 * s, y1 * s), fill=col, width=int((9 + 2 * grow) * s))
        d.ellipse(((56 - grow) * s, (56 - grow) * s, (72 + grow) * s, (72 + grow) * s), fill=col)
    return finish(big, size)


def draw_dot(size: int = 32) -> Image.Image:
    """Aim-line dot and generic round spark, white (tinted by the game)."""
    big, d, s = canvas(size)
    d.ellipse((8 * s, 8 * s, 120 * s, 120 * s), fill=(255, 255, 255, 255))
    return finish(big, size)


def draw_blast(size: int = 128) -> Image.Image:
    """An explosion ring for blast ends: hot centre, orange flame, soft edge."""
    big, d, s = canvas(size)
    pts = star_points(64 * s, 64 * s, 62 * s, 40 * s, 12, rot=-90)
    d.polygon(pts, fill=(255, 120, 30, 255))
    pts = star_points(64 * s, 64 * s, 46 * s, 30 * s, 10, rot=-72)
    d.polygon(pts, fill=(255, 196, 60, 255))
    d.ellipse((40 * s, 40 * s, 88 * s, 88 * s), fill=(255, 248, 210, 255))
    return finish(big, size)


def draw_plate(fill, edge, w: int = 192, h: int = 224, radius: int = 28) -> Image.Image:
    """A rounded card plate with a darker rim and a light top band (handbook cards, slots)."""
    big = Image.new("RGBA", (w * SUPER, h * SUPER), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    r = radius * SUPER
    d.rounded_rectangle((0, 0, w * SUPER - 1, h * SUPER - 1), radius=r, fill=edge)
    inset = 8 * SUPER
    d.rounded_rectangle((inset, inset, w * SUPER - 1 - inset, h * SUPER - 1 - inset),
                        radius=r - inset // 2, fill=fill)
    light = tuple(min(255, c + 28) for c in fill[:3]) + (255,)
    d.rounded_rectangle((inset, inset, w * SUPER - 1 - inset, int(h * SUPER * 0.3)),
                        radius=r - inset // 2, fill=light)
    d.rectangle((inset, int(h * SUPER * 0.22), w * SUPER - 1 - inset, int(h * SUPER * 0.3)), fill=fill)
    return big.convert("RGBa").resize((w, h), Image.LANCZOS).convert("RGBA")


# ---------------------------------------------------------------- what is made

# Weapon icons, one per weapon record (Icons/<name>): source emoji or a drawing.
WEAPON_ICONS = {
    "weapon_pistol": lambda: emoji("1F52B"),
    "weapon_bouncer": lambda: emoji("1F3D0"),
    "weapon_grenade": lambda: emoji("1F4A3"),
    "weapon_bow": lambda: emoji("1F3F9"),
    "weapon_twin_blasters": lambda: draw_twin("1F52B"),
    "weapon_shuriken": lambda: draw_shuriken(),
    "weapon_yoyo": lambda: emoji("1FA80"),
    "weapon_fireball": lambda: emoji("1F525"),
    "weapon_lightning": lambda: emoji("26A1"),
    "weapon_melody": lambda: tint(emoji("1F3B5"), 0.86, 0.75, lift=0.45),
    "weapon_tennis_smash": lambda: emoji("1F3BE"),
    "weapon_hammer": lambda: emoji("1F528"),
    "weapon_black_hole": lambda: emoji("1F573-FE0F"),
    "weapon_firecracker": lambda: emoji("1F9E8"),
    "weapon_star_blades": lambda: draw_shuriken(blades=6, hue=0.13),
    "weapon_air_strike": lambda: emoji("1F6E9-FE0F"),
    "weapon_meteor_shower": lambda: emoji("2604-FE0F"),
    "weapon_nuke": lambda: emoji("2622-FE0F"),
    "weapon_crossbow_volley": lambda: tint(emoji("1F3F9"), 0.02, 0.75),
    "weapon_laser": lambda: draw_laser(),
    "weapon_golden_hammer": lambda: with_sparkle(tint(emoji("1F528"), 0.12, 0.9)),
    "weapon_golden_gatling": lambda: with_sparkle(tint(emoji("1F52B"), 0.12, 0.9)),
}

# Interface icons (UI/Icons/<name>).
UI_ICONS = {
    "coin": lambda: emoji("1FA99"),
    "key": lambda: emoji("1F511"),
    "chest": lambda: emoji("1F381"),
    "chest_toolbox": lambda: emoji("1F9F0"),
    "trophy": lambda: emoji("1F3C6"),
    "gear": lambda: emoji("2699-FE0F"),
    "sound_on": lambda: emoji("1F50A"),
    "sound_off": lambda: emoji("1F507"),
    "vibration_on": lambda: emoji("1F4F3"),
    "vibration_off": lambda: draw_slash(emoji("1F4F3")),
    "lock": lambda: emoji("1F512"),
    "unlock": lambda: emoji("1F513"),
    "star": lambda: emoji("2B50"),
    "star_glow": lambda: emoji("1F31F"),
    "hand_pointer": lambda: emoji("1F446"),
    "hand_press": lambda: draw_press(emoji("1F446")),
    "pointer_right": lambda: emoji("1F449"),
    "handbook": lambda: emoji("1F4D6"),
    "play": lambda: draw_play(),
}

# Plates (UI/Plates/<name>): handbook cards by the map's bgType (0 food, 1 animals and plants,
# 2 sky, sea and travel, 3 things and play), the locked card, and the arsenal slot plates
# (owned, not owned, lottery highlight).
PLATES = {
    "handbook_0": lambda: draw_plate((255, 196, 120, 255), (214, 128, 56, 255)),
    "handbook_1": lambda: draw_plate((150, 214, 130, 255), (76, 150, 70, 255)),
    "handbook_2": lambda: draw_plate((130, 190, 240, 255), (58, 112, 190, 255)),
    "handbook_3": lambda: draw_plate((196, 160, 236, 255), (120, 82, 178, 255)),
    "handbook_locked": lambda: draw_plate((150, 154, 164, 255), (96, 100, 112, 255)),
    "slot_owned": lambda: draw_plate((250, 238, 204, 255), (210, 160, 70, 255), 160, 160, 24),
    "slot_locked": lambda: draw_plate((120, 126, 140, 255), (80, 84, 96, 255), 160, 160, 24),
    "slot_highlight": lambda: draw_plate((255, 236, 120, 255), (255, 150, 30, 255), 160, 160, 24),
}

# Achievement badges (UI/Badges/<name>), one per achievement.
BADGES = {
    "level": lambda: emoji("1F3C1"),
    "blocks": lambda: emoji("1F9F1"),
    "arsenal": lambda: emoji("2694-FE0F"),
    "chests": lambda: emoji("1F48E"),
    "challenge": lambda: emoji("23F1-FE0F"),
    "relive": lambda: emoji("1F496"),
}

# Projectile and field pictures (Sprites/<name>), smaller: the play field is 7.3 units wide.
SPRITES = {
    "block": lambda: draw_block(16),
    "block_bevel": lambda: draw_block_bevel(16),
    "aim_dot": lambda: draw_dot(32),
    "gunsight": lambda: draw_gunsight(64),
    "landing_mark": lambda: draw_landing_mark(64),
    "blast": lambda: draw_blast(128),
    "bullet": lambda: draw_bullet(64),
    "arrow": lambda: draw_arrow(64),
    "grenade": lambda: emoji("1F4A3", 64),
    "firecracker": lambda: emoji("1F9E8", 64),
    "spark": lambda: emoji("2728", 32),
    "hammer": lambda: emoji("1F528", 64),
    "golden_hammer": lambda: tint(emoji("1F528", 64), 0.12, 0.9),
    "ball_volley": lambda: emoji("1F3D0", 64),
    "ball_tennis": lambda: emoji("1F3BE", 64),
    "shuriken": lambda: draw_shuriken(64),
    "star_blade": lambda: draw_shuriken(64, blades=6, hue=0.13),
    "yoyo": lambda: emoji("1FA80", 64),
    "fireball": lambda: emoji("1F525", 64),
    "note_1": lambda: tint(emoji("1F3B5", 64), 0.86, 0.75, lift=0.45),
    "note_2": lambda: tint(emoji("1F3B6", 64), 0.52, 0.75, lift=0.45),
    "note_3": lambda: tint(emoji("1F3B5", 64), 0.14, 0.85, lift=0.45),
    "black_hole": lambda: draw_black_hole(64),
    "plane": lambda: emoji("1F6E9-FE0F", 128),
    "bomb": lambda: emoji("1F4A3", 64),
    "meteor": lambda: emoji("2604-FE0F", 64),
    "nuke_bomb": lambda: draw_nuke_missile(64),
    "gold_piece": lambda: emoji("1FA99", 32),
    "key_pickup": lambda: emoji("1F511", 64),
}


def write(images: dict, folder: str) -> None:
    os.makedirs(folder, exist_ok=True)
    keep = set()
    for name, make in images.items():
        img = make()
        img.save(os.path.join(folder, name + ".png"), optimize=True)
        keep.add(name + ".png")
    for old in os.listdir(folder):
        if old.endswith(".png") and old not in keep:
            os.remove(os.path.join(folder, old))


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "assets")))
    args = parser.parse_args()
    write(WEAPON_ICONS, os.path.join(args.assets, "Icons"))
    write(UI_ICONS, os.path.join(args.assets, "UI", "Icons"))
    write(BADGES, os.path.join(args.assets, "UI", "Badges"))
    write(PLATES, os.path.join(args.assets, "UI", "Plates"))
    write(SPRITES, os.path.join(args.assets, "Sprites"))
    what = ("The pictures in this folder were made by tools/make_icons.py. Most are colour "
            "emoji; the rest (shuriken, star blades, laser, twin blasters, vibration-off, "
            "pressing hand, play button, block, bullet, arrow, black hole, bomb, gunsight, "
            "landing mark, blast, dot) were drawn with Pillow and do not come from the font.")
    changes = ("the emoji were cropped, downscaled and placed on a transparent square; some "
               "were recoloured (golden and note variants), doubled (twin blasters), given a "
               "sparkle or a red slash.")
    for folder, licences in (("Icons", "../Maps"), ("UI", "../Maps"), ("Sprites", "../Maps")):
        emoji_render.write_attribution(os.path.join(args.assets, folder), what, changes, licences)
    print(f"{len(WEAPON_ICONS)} weapon icons, {len(UI_ICONS)} interface icons, "
          f"{len(BADGES)} badges, {len(PLATES)} plates, {len(SPRITES)} sprites")


if __name__ == "__main__":
    main()
