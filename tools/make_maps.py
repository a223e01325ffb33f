#!/usr/bin/python3
"""Builds the level pictures (assets/Maps/*.png) and the map file (assets/Config/Maps.json).

A map picture is a sheet cut into rowSum x colSum tiles; a level draws one tile and every
opaque pixel of it becomes one block. Three kinds of sheet are made here:

  * starter maps (ids 0-3, the first four levels): one emoji, 24 px, a single tile;
  * theme sheets (map group 0, the pool of every later level): up to 16 emoji of one theme,
    24 px tiles, four tiles to a row;
  * album pictures (map group 1, handbook pictures in four quarters): one emoji drawn at 32 px
    and cut 2 x 2, so each tile is one 16 x 16 quarter.

Usage: /usr/bin/python3 tools/make_maps.py [--assets DIR]
Run tools/check_maps.py and tools/contact_sheet.py afterwards.
"""

from __future__ import annotations

import argparse
import json
import os
import sys

import numpy as np
from PIL import Image

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import emoji_render  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
THEMES_TSV = os.path.normpath(os.path.join(HERE, "..", "..", "shared", "art", "emoji-themes.tsv"))

TILE = 24          # tile size of starter and theme sheets
ALBUM_TILE = 32    # album pictures are drawn at this size and cut in 2 x 2 quarters
COLOURS = 12       # k-means palette per picture
SHEET_COLS = 4

# Handbook card plates, by bgType: 0 warm (food), 1 green (animals, plants),
# 2 blue (sky, sea, travel), 3 violet (things, play, fantasy).
BG_FOOD, BG_NATURE, BG_SKY, BG_THINGS = 0, 1, 2, 3

# The first four levels: big, simple, instantly readable shapes.
STARTER_MAPS = [
    ("start_1_apple", "1F34E", BG_FOOD),
    ("start_2_strawberry", "1F353", BG_FOOD),
    ("start_3_cat", "1F431", BG_NATURE),
    ("start_4_car", "1F697", BG_SKY),
]

# Theme sheets, in handbook order. The second field is the handbook plate; the third lists
# codepoints left out because they read badly as blocks (see docs/content.md).
THEME_SHEETS = [
    ("fruit", BG_FOOD, set()),
    ("animal_faces", BG_NATURE, set()),
    ("vegetables", BG_FOOD, set()),
    ("road_vehicles", BG_SKY, set()),
    ("sweets", BG_FOOD, set()),
    ("sea_life", BG_SKY, set()),
    ("fast_food", BG_FOOD, set()),
    ("farm_pets", BG_NATURE, set()),
    ("space", BG_SKY, set()),
    ("breakfast", BG_FOOD, set()),
    ("bugs", BG_NATURE, {"1F578-FE0F", "1F99F", "1FAB0", "1FAB3"}),
    ("sports", BG_THINGS, set()),
    ("asian_food", BG_FOOD, {"1F358", "1F362", "1F371", "1F95F"}),
    ("wild_animals", BG_NATURE, set()),
    ("music", BG_THINGS, set()),
    ("flowers_trees", BG_NATURE, {"1F940", "1F490", "1F33C", "1FABB"}),
    ("air_sea", BG_SKY, {"1F6EB", "1F6A0", "1F6F3-FE0F", "26F4-FE0F"}),
    ("games_toys", BG_THINGS, {"265F-FE0F", "1FA84", "1F579-FE0F", "1F3B0"}),
    ("kitchen", BG_FOOD, {"1F962", "1F944", "1F374", "1F37D-FE0F"}),
    ("birds", BG_NATURE, set()),
    ("trains_wheels", BG_SKY, {"1F6B2", "1F9BD", "1F69E", "1F684"}),
    ("fantasy", BG_THINGS, set()),
    ("forest", BG_NATURE, set()),
    ("weather", BG_SKY, {"1F32C-FE0F", "1F32A-FE0F", "2614", "26C8-FE0F"}),
    ("party", BG_THINGS, {"1F38D", "1F38B", "1F9E7", "1F38E"}),
    ("reptiles_prehistoric", BG_NATURE, {"1FAA8", "1F33F", "1F340", "1F342"}),
    ("clothing", BG_THINGS, set()),
    ("buildings", BG_SKY, set()),
    ("tools", BG_THINGS, {"2696-FE0F", "1F5E1-FE0F", "1F5DC-FE0F", "1F6E0-FE0F"}),
    ("faces_fun", BG_THINGS, set()),
    ("shoes_hats", BG_THINGS, set()),
    ("cats_monkeys", BG_NATURE, set()),
    ("tech", BG_THINGS, {"2328-FE0F", "1F4E0", "1F4DF", "1F5B1-FE0F"}),
    ("household", BG_THINGS, set()),
    ("school_office", BG_THINGS, set()),
    ("money_mail_time", BG_THINGS, set()),
    ("outdoors_landmarks", BG_SKY, {"1F6DD", "26F0-FE0F", "1F3D8-FE0F", "26FA"}),
    ("love", BG_THINGS, set()),
]

# Album pictures for the handbook: one detailed emoji each, shown in four quarters.
ALBUM_PICTURES = [
    ("album_rocket", "1F680", BG_SKY),
    ("album_unicorn", "1F984", BG_NATURE),
    ("album_castle", "1F3F0", BG_SKY),
    ("album_octopus", "1F419", BG_SKY),
    ("album_dragon_face", "1F432", BG_NATURE),
    ("album_birthday_cake", "1F382", BG_FOOD),
    ("album_guitar", "1F3B8", BG_THINGS),
    ("album_sunflower", "1F33B", BG_NATURE),
]


def read_themes(path: str) -> dict[str, list[str]]:
    themes = {}
    with open(path, encoding="utf-8") as f:
        next(f)  # header
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, codes = line.split("\t")
            themes[name] = codes.split()
    return themes


def has_pixels(arr: np.ndarray) -> bool:
    return bool((arr[:, :, 3] > 0).any())


def save(arr: np.ndarray, path: str) -> None:
    Image.fromarray(arr, "RGBA").save(path, optimize=True)


def build(assets: str) -> list[dict]:
    maps_dir = os.path.join(assets, "Maps")
    os.makedirs(maps_dir, exist_ok=True)
    themes = read_themes(THEMES_TSV)
    records = []
    written = set()

    def record(name, map_type, rows, cols, bg):
        written.add(name + ".png")
        records.append({"id": len(records), "mapType": map_type, "rowSum": rows, "colSum": cols,
                        "sprite": "Maps/" + name, "bgType": bg})

    for name, seq, bg in STARTER_MAPS:
        arr = emoji_render.pixel_picture(seq, TILE, colours=COLOURS)
        save(arr, os.path.join(maps_dir, name + ".png"))
        record(name, 0, 1, 1, bg)

    for theme, bg, dropped in THEME_SHEETS:
        unknown = dropped - set(themes[theme])
        if unknown:
            raise SystemExit(f"theme {theme}: left-out codes not in the theme: {sorted(unknown)}")
        pictures = []
        for seq in themes[theme]:
            if seq in dropped:
                continue
            arr = emoji_render.pixel_picture(seq, TILE, colours=COLOURS)
            if has_pixels(arr):
                pictures.append(arr)
        rows = len(pictures) // SHEET_COLS
        if len(pictures) % SHEET_COLS:
            print(f"theme {theme}: {len(pictures) % SHEET_COLS} pictures past the last full row unused")
        if rows < 2:
            print(f"theme {theme}: only {len(pictures)} usable pictures, left out")
            continue
        sheet = np.zeros((rows * TILE, SHEET_COLS * TILE, 4), dtype=np.uint8)
        # Sheet rows are laid out top to bottom in theme order; the game counts tile rows from
        # the bottom, which makes no difference since every tile holds a picture.
        for i, arr in enumerate(pictures[:rows * SHEET_COLS]):
            r, c = divmod(i, SHEET_COLS)
            sheet[r * TILE:(r + 1) * TILE, c * TILE:(c + 1) * TILE] = arr
        name = "theme_" + theme
        save(sheet, os.path.join(maps_dir, name + ".png"))
        record(name, 0, rows, SHEET_COLS, bg)

    for name, seq, bg in ALBUM_PICTURES:
        arr = emoji_render.pixel_picture(seq, ALBUM_TILE, colours=16)
        save(arr, os.path.join(maps_dir, name + ".png"))
        record(name, 1, 2, 2, bg)

    # Remove pictures of earlier runs that no record names any more.
    for old in os.listdir(maps_dir):
        if old.endswith(".png") and old not in written:
            os.remove(os.path.join(maps_dir, old))

    emoji_render.write_licence_texts(maps_dir)
    emoji_render.write_attribution(
        maps_dir,
        "The level pictures in this folder (*.png) were rendered from colour emoji by "
        "tools/make_maps.py.",
        "each emoji was cropped, downscaled to 24 or 32 pixels, cut to fully opaque or fully "
        "transparent pixels, cleaned of stray pixels, recoloured to a palette of 12 to 16 "
        "colours, and laid out in sheets of several pictures.",
        ".")

    with open(os.path.join(assets, "Config", "Maps.json"), "w", encoding="utf-8") as f:
        f.write('{\n  "maps": [\n')
        f.write(",\n".join("    " + json.dumps(r) for r in records))
        f.write("\n  ]\n}\n")
    return records


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "assets")))
    args = parser.parse_args()
    os.makedirs(os.path.join(args.assets, "Config"), exist_ok=True)
    records = build(args.assets)
    groups = {}
    for r in records:
        groups[r["mapType"]] = groups.get(r["mapType"], 0) + 1
    print(f"{len(records)} maps written ({', '.join(f'group {g}: {n}' for g, n in sorted(groups.items()))})")


if __name__ == "__main__":
    main()
