#!/usr/bin/python3
"""Draws every map of assets/Config/Maps.json as the game would show it: one square per block.

Each opaque pixel becomes a square with a 1 px gap, tiles are set apart by a wider gap, and the
whole sheet sits on a mid-tone backdrop (dark pictures vanish on black, pale ones on white).
Output: docs/maps_contact_sheet.png (or --out).

Usage: /usr/bin/python3 tools/contact_sheet.py [--assets DIR] [--out FILE] [--cell N] [--ids 0,5,9]
"""

from __future__ import annotations

import argparse
import json
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
BACKDROP = (112, 118, 128, 255)
LABEL = (240, 240, 240, 255)
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def draw_map(picture: Image.Image, rows: int, cols: int, cell: int, tile_gap: int) -> Image.Image:
    w, h = picture.size
    tw, th = w // cols, h // rows
    block = cell - 1  # 1 px gap between blocks
    out_w = cols * tw * cell + (cols - 1) * tile_gap
    out_h = rows * th * cell + (rows - 1) * tile_gap
    out = Image.new("RGBA", (out_w, out_h), BACKDROP)
    d = ImageDraw.Draw(out)
    px = picture.load()
    for r in range(rows):
        for c in range(cols):
            ox = c * (tw * cell + tile_gap)
            oy = r * (th * cell + tile_gap)
            for y in range(th):
                for x in range(tw):
                    p = px[c * tw + x, r * th + y]
                    if p[3] == 0:
                        continue
                    x0, y0 = ox + x * cell, oy + y * cell
                    d.rectangle((x0, y0, x0 + block - 1, y0 + block - 1), fill=p[:3] + (255,))
    return out


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "assets")))
    parser.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "docs",
                                                                       "maps_contact_sheet.png")))
    parser.add_argument("--cell", type=int, default=3, help="pixels per block, gap included")
    parser.add_argument("--columns", type=int, default=6)
    parser.add_argument("--ids", default="", help="comma-separated map ids (default: all)")
    args = parser.parse_args()

    with open(os.path.join(args.assets, "Config", "Maps.json"), encoding="utf-8") as f:
        maps = json.load(f)["maps"]
    if args.ids:
        wanted = {int(i) for i in args.ids.split(",")}
        maps = [m for m in maps if m["id"] in wanted]

    font = ImageFont.truetype(LABEL_FONT, 13)
    panels = []
    for m in maps:
        pic = Image.open(os.path.join(args.assets, m["sprite"] + ".png")).convert("RGBA")
        # Single pictures and quarters are small: draw them larger so they read at a glance.
        cell = args.cell * (4 if m["rowSum"] * m["colSum"] == 1 else 1)
        if m["mapType"] == 1:
            cell = args.cell * 2
        panel = draw_map(pic, m["rowSum"], m["colSum"], cell, tile_gap=3 * args.cell)
        label = f'{m["id"]}  g{m["mapType"]}  {os.path.basename(m["sprite"])}  {m["rowSum"]}x{m["colSum"]}'
        panels.append((panel, label))

    pad, label_h = 12, 18
    cols = max(1, min(args.columns, len(panels)))
    cw = max(p.width for p, _ in panels) + pad
    ch = max(p.height for p, _ in panels) + pad + label_h
    rows = (len(panels) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cw + pad, rows * ch + pad), BACKDROP)
    d = ImageDraw.Draw(sheet)
    for i, (panel, label) in enumerate(panels):
        r, c = divmod(i, cols)
        x, y = pad + c * cw, pad + r * ch
        d.text((x, y), label, font=font, fill=LABEL)
        sheet.alpha_composite(panel, (x, y + label_h))
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    sheet.convert("RGB").save(args.out, optimize=True)
    print(f"{len(panels)} maps drawn to {args.out} ({sheet.width} x {sheet.height})")


if __name__ == "__main__":
    main()
