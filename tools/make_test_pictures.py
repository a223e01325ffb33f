#!/usr/bin/python3
"""Makes the pictures the own-picture tests read (tests/game/pictures/).

They stand for what players bring:

  * emoji_*.png: colour emoji as the emoji font draws them at its own size (the 109 strike, about
    136 px), cropped square, with their transparency: a sticker or an emoji saved from a phone;
  * scene.jpg: a photo-like landscape drawn here (soft gradients, a glowing sun, hills, a lake with
    a reflection, trees, grain), saved as a JPEG: a holiday photo with no flat background;
  * drawing.png: a flat cartoon with dark outlines on a white page, no alpha channel: a child's
    drawing or a clip-art picture whose background the game has to find itself;
  * rotated.jpg: 32 x 16 pixels of four flat colours stored on their side with Exif orientation 6, as
    phone cameras save a portrait photo;
  * keyed.png: an 8 x 8 palette PNG whose transparency is one palette entry (tRNS).

Usage: /usr/bin/python3 tools/make_test_pictures.py [--out DIR]
The output is the same on every run (fixed noise seed).
"""

from __future__ import annotations

import argparse
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import emoji_render  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
EMOJI = {"fox": "1F98A", "rainbow": "1F308", "pizza": "1F355"}


def scene() -> Image.Image:
    w, h = 480, 360
    rng = np.random.default_rng(26)
    y = np.linspace(0, 1, h)[:, None]
    x = np.linspace(0, 1, w)[None, :]
    img = np.zeros((h, w, 3))
    # Sky: deep blue at the top to a hazy pale yellow at the horizon.
    top, horizon = np.array([40, 90, 170]), np.array([250, 225, 170])
    t = np.clip(y / 0.55, 0, 1)
    img[:] = top * (1 - t[..., None]) + horizon * t[..., None]
    # The sun and its glow.
    d = np.sqrt((x - 0.72) ** 2 + ((y - 0.38) * 0.75) ** 2)
    glow = np.exp(-(d / 0.12) ** 2)[..., None]
    img = img * (1 - glow * 0.7) + np.array([255, 240, 200]) * glow * 0.7
    img[d < 0.045] = [255, 250, 230]
    # Far mountains, bluish, lighter with distance.
    ridge = 0.50 - 0.08 * np.sin(x * 9.0 + 1.0) - 0.04 * np.sin(x * 23.0)
    far = (y > ridge) & (y < 0.62)
    shade = np.clip((y - ridge) / 0.15, 0, 1)[..., None]
    mountain = np.array([110, 130, 170]) * (1 - shade) + np.array([80, 100, 130]) * shade
    img = np.where(far[..., None], mountain, img)
    # Green hills, lit from the right.
    hill = 0.60 - 0.06 * np.cos(x * 5.0) + 0.02 * np.sin(x * 17.0)
    land = y > hill
    light = np.clip(0.6 + 0.5 * x - 0.6 * (y - hill), 0.3, 1.1)[..., None]
    img = np.where(land[..., None], np.array([70, 140, 60]) * light, img)
    # A lake in the front, mirroring the sky, darker further down.
    lake = (y > 0.78) & (np.abs(x - 0.45) < 0.35 - (y - 0.78) * 0.6)
    mirror = np.clip((1 - y) / 0.25, 0, 1)[..., None]
    water = np.array([60, 110, 170]) * (1 - mirror) + np.array([170, 190, 210]) * mirror
    img = np.where(lake[..., None], water, img)
    pil = Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")
    # Trees: dark round crowns with a lit side, on trunks.
    draw = ImageDraw.Draw(pil)
    for tx, ty, r in [(60, 250, 34), (110, 262, 26), (400, 240, 30), (440, 258, 22), (160, 275, 18)]:
        draw.rectangle([tx - 4, ty, tx + 4, ty + r + 10], fill=(80, 55, 35))
        draw.ellipse([tx - r, ty - r, tx + r, ty + r], fill=(30, 80, 35))
        draw.ellipse([tx - r // 3, ty - r + 4, tx + r - 6, ty + r // 3], fill=(60, 120, 50))
    pil = pil.filter(ImageFilter.GaussianBlur(1.2))
    grain = rng.normal(0, 5, (h, w, 3))
    arr = np.clip(np.asarray(pil).astype(np.float64) + grain, 0, 255).astype(np.uint8)
    return Image.fromarray(arr, "RGB")


def drawing() -> Image.Image:
    s = 2  # drawn at twice the size, then scaled down for smooth edges
    img = Image.new("RGB", (320 * s, 320 * s), (255, 255, 255))
    d = ImageDraw.Draw(img)
    ink = (35, 30, 40)
    line = 5 * s

    def box(a, b, c, e):
        return [a * s, b * s, c * s, e * s]

    # A house with a red roof, a door and a window, a tree and a sun.
    d.rectangle(box(70, 150, 230, 270), fill=(250, 210, 120), outline=ink, width=line)
    d.polygon([(55 * s, 155 * s), (150 * s, 70 * s), (245 * s, 155 * s)], fill=(220, 60, 50), outline=ink)
    d.line([(55 * s, 155 * s), (150 * s, 70 * s), (245 * s, 155 * s), (55 * s, 155 * s)], fill=ink, width=line)
    d.rectangle(box(130, 200, 170, 270), fill=(120, 70, 40), outline=ink, width=line)
    d.rectangle(box(185, 175, 215, 205), fill=(140, 200, 240), outline=ink, width=line)
    d.rectangle(box(85, 175, 115, 205), fill=(140, 200, 240), outline=ink, width=line)
    d.ellipse(box(240, 30, 290, 80), fill=(255, 205, 40), outline=ink, width=line)
    d.rectangle(box(262, 200, 276, 270), fill=(120, 80, 50), outline=ink, width=line)
    d.ellipse(box(240, 150, 298, 215), fill=(80, 170, 70), outline=ink, width=line)
    d.line([(40 * s, 270 * s), (300 * s, 270 * s)], fill=ink, width=line)
    return img.resize((320, 320), Image.LANCZOS)


def rotated() -> tuple[Image.Image, bytes]:
    arr = np.zeros((16, 32, 3), dtype=np.uint8)
    arr[:8, :16] = (220, 40, 40)    # stored top left: red
    arr[:8, 16:] = (40, 200, 40)    # top right: green
    arr[8:, :16] = (40, 60, 220)    # bottom left: blue
    arr[8:, 16:] = (240, 220, 40)   # bottom right: yellow
    exif = Image.Exif()
    exif[0x0112] = 6  # shown turned 90 degrees clockwise
    return Image.fromarray(arr, "RGB"), exif.tobytes()


def keyed() -> Image.Image:
    img = Image.new("P", (8, 8), 0)
    img.putpalette([0, 0, 0, 200, 30, 30, 30, 30, 200] + [0] * (253 * 3))
    px = img.load()
    for yy in range(8):
        for xx in range(8):
            px[xx, yy] = 0 if xx < 2 else (1 if yy < 4 else 2)
    img.info["transparency"] = 0
    return img


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "tests", "game", "pictures")))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, seq in EMOJI.items():
        emoji_render.render_glyph(seq).save(os.path.join(args.out, f"emoji_{name}.png"), optimize=True)
    scene().save(os.path.join(args.out, "scene.jpg"), quality=88)
    drawing().save(os.path.join(args.out, "drawing.png"), optimize=True)
    pic, exif = rotated()
    pic.save(os.path.join(args.out, "rotated.jpg"), quality=95, exif=exif)
    keyed().save(os.path.join(args.out, "keyed.png"), transparency=0)
    emoji_render.write_attribution(
        args.out,
        "The emoji pictures in this folder (emoji_*.png) were rendered from colour emoji by "
        "tools/make_test_pictures.py; the other pictures are drawn by that script.",
        "each emoji was drawn at the font's own size and cropped to a square around its visible pixels.",
        "../../../assets/Maps")
    print("test pictures written to", args.out)


if __name__ == "__main__":
    main()
