#!/usr/bin/python3
"""Checks the language files (assets/Language/*.txt) and their fonts.

  * all seven languages exist and hold exactly English's keys, each once, none empty;
  * lines are key=value with LF endings only (a carriage return would stay in the value);
  * a "-" shows as a line break in the game, so a value may hold one only where a break is
    meant: the keys of BREAK_KEYS; anywhere else it is reported;
  * the keys the game asks for by name are present: txt_prompt_info_0/1, the loading tips
    txt_loading_info_0.. without gaps, every "info" key of the achievements and every
    "infoText" key of the tutorial steps;
  * every character of every value is in the fonts shipped for that language (Fonts/).

Exit status 0 when all holds, 1 with one line per fault.
Usage: /usr/bin/python3 tools/check_lang.py [--assets DIR]
"""

from __future__ import annotations

import argparse
import json
import os
import re
import sys

from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
LANGS = ["English", "Chinese", "TraditionalChinese", "Spain", "Portugal", "Russian", "Japanese"]
FONTS = {
    "English": ["PixelShotRounded-Bold.ttf", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"],
    "Spain": ["PixelShotRounded-Bold.ttf", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"],
    "Portugal": ["PixelShotRounded-Bold.ttf", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"],
    "Russian": ["PixelShotRounded-Bold.ttf", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"],
    "Chinese": ["NotoSansCJKsc-Bold.otf"],
    "TraditionalChinese": ["NotoSansCJKtc-Bold.otf"],
    "Japanese": ["NotoSansCJKjp-Bold.otf"],
}
BREAK_KEYS = {"txt_challenge_info"}


def read_lang(path: str, faults: list[str]) -> dict[str, str]:
    name = os.path.basename(path)
    with open(path, "rb") as f:
        raw = f.read()
    if b"\r" in raw:
        faults.append(f"{name}: carriage returns in the file (use LF line ends)")
    entries = {}
    for n, line in enumerate(raw.decode("utf-8").split("\n"), 1):
        if not line.strip():
            continue
        if "=" not in line:
            faults.append(f"{name}:{n}: no '=' in line")
            continue
        key, value = line.split("=", 1)
        if key in entries:
            faults.append(f"{name}:{n}: key {key} given twice")
        if not value.strip():
            faults.append(f"{name}:{n}: key {key} has an empty text")
        if key != key.strip() or not re.fullmatch(r"[A-Za-z0-9_]+", key):
            faults.append(f"{name}:{n}: odd key {key!r}")
        if "-" in value and key not in BREAK_KEYS:
            faults.append(f"{name}:{n}: {key} holds '-', which the game shows as a line break")
        entries[key] = value
    return entries


def check(assets: str) -> list[str]:
    faults: list[str] = []
    langs = {}
    for lang in LANGS:
        path = os.path.join(assets, "Language", lang + ".txt")
        if not os.path.exists(path):
            faults.append(f"missing {path}")
            continue
        langs[lang] = read_lang(path, faults)
    english = langs.get("English", {})
    for lang, entries in langs.items():
        missing = sorted(set(english) - set(entries))
        extra = sorted(set(entries) - set(english))
        if missing:
            faults.append(f"{lang}: missing keys {missing}")
        if extra:
            faults.append(f"{lang}: keys English lacks {extra}")

    needed = {"txt_prompt_info_0", "txt_prompt_info_1", "txt_loading_info_0"}
    cfg = os.path.join(assets, "Config")
    with open(os.path.join(cfg, "Achieves.json"), encoding="utf-8") as f:
        needed |= {a["info"] for a in json.load(f)["achieves"]}
    with open(os.path.join(cfg, "NewbieGuide.json"), encoding="utf-8") as f:
        needed |= {g["infoText"] for g in json.load(f)["newbieGuide"] if g["infoText"]}
    for key in sorted(needed - set(english)):
        faults.append(f"English: key {key} is used by the game but missing")
    tips = sorted(int(k.rsplit("_", 1)[1]) for k in english if k.startswith("txt_loading_info_"))
    if tips != list(range(len(tips))):
        faults.append(f"loading tips are not numbered 0..{len(tips) - 1} without gaps: {tips}")

    for lang, entries in langs.items():
        cmaps = []
        for font in FONTS[lang]:
            path = os.path.join(assets, "Fonts", font)
            if not os.path.exists(path):
                faults.append(f"{lang}: font {font} is missing")
                continue
            cmaps.append((font, set(TTFont(path).getBestCmap())))
        for font, cmap in cmaps:
            lacking = sorted({c for v in entries.values() for c in v if ord(c) not in cmap})
            if lacking:
                faults.append(f"{lang}: {font} lacks {''.join(lacking)!r}")
    if not faults:
        print(f"{len(langs)} languages, {len(english)} keys each, {len(tips)} loading tips")
    return faults


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "assets")))
    args = parser.parse_args()
    faults = check(args.assets)
    for f in faults:
        print(f)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
