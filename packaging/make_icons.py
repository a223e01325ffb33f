#!/usr/bin/python3
"""Builds the desktop icons of Pixel Shot (packaging/icons/) from the game's own art.

The icon is the first level's picture, the apple of assets/Maps/start_1_apple.png, laid out as the
game lays it out: one bevelled block (assets/Sprites/block_bevel.png) per opaque pixel, tinted with
the pixel's colour, on the dark panel colour of the interface, with the aim's gunsight
(assets/Sprites/gunsight.png) over its lower right. PNGs are drawn at 64, 128 and 256 pixels, each
at its own whole-pixel block size so the blocks stay crisp; the scalable SVG draws the same blocks as
squares and the gunsight in the geometry of tools/make_icons.py.

Usage: /usr/bin/python3 packaging/make_icons.py [--assets DIR] [--out DIR]
"""

from __future__ import annotations

import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SIZES = (64, 128, 256)
NAME = "pixelshot"

NIGHT = (30, 42, 68)        # the interface's dark panel colour
NIGHT_EDGE = (48, 64, 98)   # a lighter rim round it
CORNER = 0.18               # corner radius, share of the icon's side
PICTURE = 0.78              # the picture's side, share of the icon's side
SIGHT = 0.44                # the gunsight's side, share of the icon's side
SIGHT_COLOUR = (255, 60, 60)


def load(assets: str, path: str) -> Image.Image:
    file = os.path.join(assets, path)
    try:
        return Image.open(file).convert("RGBA")
    except OSError as e:
        sys.exit(f"make_icons: cannot read {file}: {e}")


def opaque_pixels(picture: Image.Image) -> tuple[list[tuple[int, int, tuple[int, int, int]]], int, int]:
    """The picture's blocks as (column, row, colour), cropped to the opaque part, with its size."""
    box = picture.getbbox()
    if box is None:
        sys.exit("make_icons: the level picture has no opaque pixel")
    crop = picture.crop(box)
    px = crop.load()
    blocks = [(x, y, px[x, y][:3]) for y in range(crop.height) for x in range(crop.width) if px[x, y][3] > 0]
    return blocks, crop.width, crop.height


def layout(size: int, cols: int, rows: int) -> tuple[int, int, int]:
    """Block side and the top-left corner of the picture for an icon of `size` pixels."""
    block = max(1, int(size * PICTURE / max(cols, rows)))
    left = (size - block * cols) // 2
    top = (size - block * rows) // 2 - size // 32  # a little high, leaving room for the gunsight
    return block, left, top


def tinted(block: Image.Image, colour: tuple[int, int, int]) -> Image.Image:
    r, g, b, a = block.split()
    out = Image.merge("RGBA", (r.point(lambda v: v * colour[0] // 255), g.point(lambda v: v * colour[1] // 255),
                               b.point(lambda v: v * colour[2] // 255), a))
    return out


def draw_png(size: int, blocks, cols: int, rows: int, bevel: Image.Image, sight: Image.Image) -> Image.Image:
    big = 4  # the panel is drawn large and scaled down for smooth corners
    panel = Image.new("RGBA", (size * big, size * big), (0, 0, 0, 0))
    d = ImageDraw.Draw(panel)
    d.rounded_rectangle((0, 0, size * big - 1, size * big - 1), radius=int(size * big * CORNER), fill=NIGHT_EDGE)
    rim = max(1, size * big // 40)
    d.rounded_rectangle((rim, rim, size * big - 1 - rim, size * big - 1 - rim),
                        radius=int(size * big * CORNER) - rim, fill=NIGHT)
    img = panel.resize((size, size), Image.LANCZOS)

    side, left, top = layout(size, cols, rows)
    # Below four pixels a bevel cannot be seen; plain squares read better there.
    face = bevel.resize((side, side), Image.LANCZOS) if side >= 4 else Image.new("RGBA", (side, side), (255,) * 4)
    cache: dict[tuple[int, int, int], Image.Image] = {}
    for x, y, colour in blocks:
        if colour not in cache:
            cache[colour] = tinted(face, colour)
        img.alpha_composite(cache[colour], (left + x * side, top + y * side))

    s = int(size * SIGHT)
    mark = sight.resize((s, s), Image.LANCZOS)
    # A dark halo keeps the red sight readable over the red picture.
    grow = max(3, (s // 24) * 2 + 1)
    halo = Image.new("RGBA", mark.size, NIGHT + (255,))
    halo.putalpha(mark.getchannel("A").filter(ImageFilter.MaxFilter(grow)))
    at = (size - s - size // 16, size - s - size // 16)
    img.alpha_composite(halo, at)
    img.alpha_composite(mark, at)
    return img


def svg(size: int, blocks, cols: int, rows: int) -> str:
    """The same icon as vectors on a 256-unit square."""
    side, left, top = layout(size, cols, rows)
    hexc = lambda c: "#%02x%02x%02x" % c  # noqa: E731
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">',
           f'  <rect width="{size}" height="{size}" rx="{size * CORNER:.1f}" fill="{hexc(NIGHT_EDGE)}"/>',
           f'  <rect x="{size / 40:.1f}" y="{size / 40:.1f}" width="{size - size / 20:.1f}" '
           f'height="{size - size / 20:.1f}" rx="{size * CORNER - size / 40:.1f}" fill="{hexc(NIGHT)}"/>',
           '  <g shape-rendering="crispEdges">']
    edge = max(1.0, side / 8)
    for x, y, colour in blocks:
        dark = tuple(int(v * 0.77) for v in colour)
        px, py = left + x * side, top + y * side
        out.append(f'    <rect x="{px}" y="{py}" width="{side}" height="{side}" fill="{hexc(dark)}"/>')
        out.append(f'    <rect x="{px}" y="{py}" width="{side - edge:g}" height="{side - edge:g}" '
                   f'fill="{hexc(tuple(int(v * 0.93) for v in colour))}"/>')
    out.append("  </g>")
    # The gunsight of tools/make_icons.py, drawn on 128 units and placed like the PNG's.
    s = int(size * SIGHT)
    at = size - s - size // 16
    k = s / 128
    col = hexc(SIGHT_COLOUR)
    out.append(f'  <g transform="translate({at} {at}) scale({k:.4f})" fill="none">')
    for colour, width, dot in ((hexc(NIGHT), 8 + 128 / 24 * 2, 10 + 128 / 24), (col, 8, 10)):
        out.append(f'    <g stroke="{colour}" stroke-width="{width:.1f}">')
        out.append('      <circle cx="64" cy="64" r="46"/>')
        out.append('      <path d="M64 0V34M64 94V128M0 64H34M94 64H128"/>')
        out.append(f'      <circle cx="64" cy="64" r="{dot:.1f}" fill="{colour}" stroke="none"/>')
        out.append("    </g>")
    out.append("  </g>")
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--out", default=os.path.join(HERE, "icons"))
    a = ap.parse_args()

    blocks, cols, rows = opaque_pixels(load(a.assets, "Maps/start_1_apple.png"))
    bevel = load(a.assets, "Sprites/block_bevel.png")
    sight = load(a.assets, "Sprites/gunsight.png")
    for size in SIZES:
        folder = os.path.join(a.out, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        draw_png(size, blocks, cols, rows, bevel, sight).save(os.path.join(folder, NAME + ".png"), optimize=True)
    folder = os.path.join(a.out, "scalable")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, NAME + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg(256, blocks, cols, rows))
    print(f"icons written to {a.out}")


if __name__ == "__main__":
    sys.dont_write_bytecode = True
    main()
