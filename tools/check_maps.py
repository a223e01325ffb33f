#!/usr/bin/python3
"""Checks the map pictures against what level building relies on.

For every record of assets/Config/Maps.json:
  * the picture exists and opens; rowSum and colSum are at least 1 and the tiles are not empty;
  * every alpha value is 0 or 255 (a soft edge would become a faint but solid block);
  * every tile of maps 0-3, of map group 0 and of map group 1 (its quarters) holds at least one
    opaque pixel: a level built from an empty tile has nothing to shoot and never ends.
And over the file: ids are unique, ids 0-3 exist, at least 30 maps are in group 0 (the map
cool-down keeps a chosen map out of the next 24 draws).

Exit status 0 when everything holds, 1 with one line per fault otherwise.
Usage: /usr/bin/python3 tools/check_maps.py [--assets DIR]
"""

from __future__ import annotations

import argparse
import json
import os
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
MIN_GROUP0 = 30


def check(assets: str) -> list[str]:
    faults = []
    path = os.path.join(assets, "Config", "Maps.json")
    try:
        with open(path, encoding="utf-8") as f:
            maps = json.load(f)["maps"]
    except (OSError, ValueError, KeyError) as e:
        return [f"{path}: cannot read the map list ({e})"]

    fields = ("id", "mapType", "rowSum", "colSum", "sprite", "bgType")
    ids = set()
    group0 = 0
    for m in maps:
        missing = [k for k in fields if k not in m]
        if missing:
            faults.append(f"map record {m}: missing {missing}")
            continue
        mid = m["id"]
        if mid in ids:
            faults.append(f"map {mid}: id used twice")
        ids.add(mid)
        if m["mapType"] == 0:
            group0 += 1
        png = os.path.join(assets, m["sprite"] + ".png")
        try:
            img = Image.open(png)
            img.load()
        except OSError as e:
            faults.append(f"map {mid}: cannot open {png} ({e})")
            continue
        if img.mode != "RGBA":
            faults.append(f"map {mid}: {png} is {img.mode}, expected RGBA")
            img = img.convert("RGBA")
        alpha = np.asarray(img)[:, :, 3]
        soft = np.count_nonzero((alpha > 0) & (alpha < 255))
        if soft:
            faults.append(f"map {mid}: {soft} pixels are neither opaque nor transparent")
        rows, cols = m["rowSum"], m["colSum"]
        if rows < 1 or cols < 1:
            faults.append(f"map {mid}: rowSum {rows} x colSum {cols}")
            continue
        h, w = alpha.shape
        th, tw = h // rows, w // cols
        if th == 0 or tw == 0:
            faults.append(f"map {mid}: {w} x {h} picture cannot hold {rows} x {cols} tiles")
            continue
        if h % rows or w % cols:
            faults.append(f"map {mid}: {w} x {h} does not divide into {rows} x {cols} tiles")
        must_fill = mid in (0, 1, 2, 3) or m["mapType"] in (0, 1)
        if must_fill:
            for r in range(rows):
                for c in range(cols):
                    tile = alpha[r * th:(r + 1) * th, c * tw:(c + 1) * tw]
                    if not (tile > 0).any():
                        faults.append(f"map {mid}: tile row {r} column {c} (from the top) is empty")
    for needed in (0, 1, 2, 3):
        if needed not in ids:
            faults.append(f"map id {needed} is missing")
    if group0 < MIN_GROUP0:
        faults.append(f"only {group0} maps in group 0, need at least {MIN_GROUP0}")
    return faults


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "assets")))
    args = parser.parse_args()
    faults = check(args.assets)
    for f in faults:
        print(f)
    if faults:
        sys.exit(1)
    print("maps ok")


if __name__ == "__main__":
    main()
