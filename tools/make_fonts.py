#!/usr/bin/python3
"""Builds the game's fonts (assets/Fonts/) from Debian font packages with fontTools.

  * PixelShotRounded-Bold.ttf: the rounded display face for titles and buttons, a renamed
    Latin + Cyrillic subset of Comfortaa Bold (fonts-comfortaa). Comfortaa's licence reserves
    its name, so the modified font carries a name of its own.
  * NotoSans-Regular.ttf, NotoSans-Bold.ttf: the text face, Latin + Cyrillic subsets of
    Noto Sans (fonts-noto-core).
  * NotoSansCJKsc-Bold.otf, NotoSansCJKtc-Bold.otf, NotoSansCJKjp-Bold.otf: one subset of
    Noto Sans CJK Bold (fonts-noto-cjk) per CJK language, holding exactly the characters of that
    language file plus printable ASCII and the usual CJK punctuation. Japanese and the two
    Chinese scripts draw the same character differently, so each gets its own face.

Rerun after editing a language file (the CJK subsets follow the texts); tools/check_lang.py
confirms every character of every language file is in its fonts.

Needs: apt-get install python3-fonttools fonts-comfortaa fonts-noto-core fonts-noto-cjk
Usage: /usr/bin/python3 tools/make_fonts.py [--assets DIR]
"""

from __future__ import annotations

import argparse
import gzip
import os
import shutil

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

HERE = os.path.dirname(os.path.abspath(__file__))

COMFORTAA = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
NOTO_SANS = {"Regular": "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
             "Bold": "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"}
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
CJK_FACES = {  # language file -> (index in the collection, output name)
    "Chinese": (2, "NotoSansCJKsc-Bold.otf"),
    "TraditionalChinese": (3, "NotoSansCJKtc-Bold.otf"),
    "Japanese": (0, "NotoSansCJKjp-Bold.otf"),
}
LATIN_LANGS = ("English", "Spain", "Portugal", "Russian")

# Latin (Basic, Latin-1, Extended-A), Cyrillic, general punctuation, euro sign, numero sign.
LATIN_CYRILLIC = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x180)) + list(range(0x400, 0x460))
                  + list(range(0x2010, 0x2028)) + list(range(0x2030, 0x203B)) + [0x20AC, 0x2116])
# Always in the CJK faces: printable ASCII (numbers, the game's name, "+3"), CJK and full-width
# punctuation.
CJK_ALWAYS = (list(range(0x20, 0x7F)) + list(range(0x3000, 0x3020)) + list(range(0xFF01, 0xFF5F))
              + [0x2026, 0x00D7, 0x30FB, 0x30FC])
# The settings panel names every language in itself, whatever language the game shows: the CJK names
# are in every CJK face.
LANGUAGE_NAMES_CJK = "简体中文繁體中文日本語"
CJK_ALWAYS += [ord(c) for c in LANGUAGE_NAMES_CJK]

NEW_FAMILY = "Pixel Shot Rounded"
NEW_PS = "PixelShotRounded-Bold"


def language_chars(assets: str, lang: str) -> set[int]:
    chars = set()
    with open(os.path.join(assets, "Language", lang + ".txt"), encoding="utf-8") as f:
        for line in f:
            if "=" in line:
                chars.update(ord(c) for c in line.split("=", 1)[1].rstrip("\n"))
    return chars


def subset_font(font: TTFont, unicodes: set[int], out: str) -> None:
    opts = subset.Options()
    opts.layout_features = ["kern", "palt", "liga", "locl", "mark", "mkmk", "ccmp"]
    opts.layout_closure = False
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.glyph_names = False
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=sorted(unicodes))
    sub.subset(font)
    font.recalcTimestamp = False  # keep the source's dates: a rerun gives the same bytes
    font.save(out)


def rename(font: TTFont) -> None:
    """Gives the modified display face its own name in every name record that names it."""
    names = {1: NEW_FAMILY, 3: f"3.001;PXSH;{NEW_PS}", 4: f"{NEW_FAMILY} Bold", 6: NEW_PS,
             16: NEW_FAMILY, 17: "Bold"}
    table = font["name"]
    for rec in list(table.names):
        if rec.nameID in names:
            table.setName(names[rec.nameID], rec.nameID, rec.platformID, rec.platEncID, rec.langID)
        elif rec.nameID not in (0, 13, 14) and "Comfortaa" in rec.toUnicode():
            table.removeNames(nameID=rec.nameID)
    left = [r.nameID for r in table.names if r.nameID not in (0, 13, 14) and "Comfortaa" in r.toUnicode()]
    assert not left, f"name records still carry the reserved name: {left}"
    if "CFF " in font:
        font["CFF "].cff.fontNames = [NEW_PS]


def write_licences(fonts_dir: str) -> None:
    with gzip.open("/usr/share/doc/fonts-comfortaa/OFL.txt.gz", "rt", encoding="utf-8") as f:
        comfortaa = f.read()
    ofl_body = comfortaa[comfortaa.index("-----------------------------------------------------------"):]
    with open(os.path.join(fonts_dir, "OFL-PixelShotRounded.txt"), "w", encoding="utf-8") as f:
        f.write(comfortaa)
    with open(os.path.join(fonts_dir, "OFL-NotoSans.txt"), "w", encoding="utf-8") as f:
        f.write("Copyright 2015-2020 Google LLC. All Rights Reserved.\n"
                "This Font Software is licensed under the SIL Open Font License, Version 1.1.\n"
                "This license is copied below, and is also available with a FAQ at:\n"
                "http://scripts.sil.org/OFL\n\n\n" + ofl_body)
    with open(os.path.join(fonts_dir, "OFL-NotoSansCJK.txt"), "w", encoding="utf-8") as f:
        f.write("Copyright 2014-2021 Adobe (http://www.adobe.com/), with Reserved Font Name "
                "'Source'.\n"
                "This Font Software is licensed under the SIL Open Font License, Version 1.1.\n"
                "This license is copied below, and is also available with a FAQ at:\n"
                "http://scripts.sil.org/OFL\n\n\n" + ofl_body)


ATTRIBUTION = """# Fonts: attribution

All fonts here are subsets made by tools/make_fonts.py with fontTools from Debian packages, and
stay under the SIL Open Font License 1.1 (texts beside this file). Subsetting removed every
glyph the game's texts do not need; outlines, spacing and kerning are unchanged.

| File | Made from | Copyright | Licence | Changes |
|---|---|---|---|---|
| PixelShotRounded-Bold.ttf | Comfortaa Bold 3.001 (fonts-comfortaa) | 2011 The Comfortaa Project Authors (Johan Aakerlund), Reserved Font Name "Comfortaa" | [OFL-PixelShotRounded.txt](OFL-PixelShotRounded.txt) | Latin and Cyrillic subset; renamed to "Pixel Shot Rounded", because a modified version may not carry the reserved name |
| NotoSans-Regular.ttf, NotoSans-Bold.ttf | Noto Sans (fonts-noto-core 20201225) | 2015-2020 Google LLC | [OFL-NotoSans.txt](OFL-NotoSans.txt) | Latin and Cyrillic subset |
| NotoSansCJKsc-Bold.otf, NotoSansCJKtc-Bold.otf, NotoSansCJKjp-Bold.otf | Noto Sans CJK SC, TC and JP Bold (fonts-noto-cjk 20220127) | 2014-2021 Adobe, Reserved Font Name "Source" | [OFL-NotoSansCJK.txt](OFL-NotoSansCJK.txt) | subset to the characters of the Chinese, Traditional Chinese and Japanese texts, ASCII and CJK punctuation |
"""


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "assets")))
    args = parser.parse_args()
    for path in [COMFORTAA, NOTO_CJK] + list(NOTO_SANS.values()):
        if not os.path.exists(path):
            raise SystemExit(f"missing {path}: apt-get install fonts-comfortaa fonts-noto-core fonts-noto-cjk")
    fonts_dir = os.path.join(args.assets, "Fonts")
    if os.path.isdir(fonts_dir):
        shutil.rmtree(fonts_dir)
    os.makedirs(fonts_dir)

    latin = set(LATIN_CYRILLIC)
    for lang in LATIN_LANGS:
        latin |= language_chars(args.assets, lang)

    display = TTFont(COMFORTAA)
    rename(display)
    subset_font(display, latin, os.path.join(fonts_dir, NEW_PS + ".ttf"))
    for style, path in NOTO_SANS.items():
        subset_font(TTFont(path), latin, os.path.join(fonts_dir, f"NotoSans-{style}.ttf"))

    collection = TTCollection(NOTO_CJK)
    for lang, (index, name) in CJK_FACES.items():
        chars = language_chars(args.assets, lang) | set(CJK_ALWAYS)
        subset_font(collection.fonts[index], chars, os.path.join(fonts_dir, name))
        collection = TTCollection(NOTO_CJK)  # subsetting changes the face in place

    write_licences(fonts_dir)
    with open(os.path.join(fonts_dir, "ATTRIBUTION.md"), "w", encoding="utf-8") as f:
        f.write(ATTRIBUTION)
    for name in sorted(os.listdir(fonts_dir)):
        print(f"{name:32s} {os.path.getsize(os.path.join(fonts_dir, name)) // 1024:5d} KB")


if __name__ == "__main__":
    main()
