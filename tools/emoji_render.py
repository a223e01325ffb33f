"""Turns colour emoji from Debian's colour emoji font into small, hard-edged pixel pictures.

Shared by make_maps.py (level pictures) and make_icons.py (weapon and interface icons).
Run everything with /usr/bin/python3 (Debian's python3-pil and python3-numpy).

Pipeline for a pixel picture: render the glyph at the only size the bitmap font offers (109),
crop it to a square around its visible pixels, downscale with Lanczos on premultiplied colour,
make every pixel either fully opaque (alpha >= 0.5) or fully transparent, drop islands smaller
than three pixels, and optionally reduce the colours with a small k-means pass. The game turns
every pixel that is not fully transparent into a whole block, so no soft edge may survive.
"""

from __future__ import annotations

import os
from collections import deque

import numpy as np
from PIL import Image, ImageDraw, ImageFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
FONT_SIZE = 109  # the bitmap strike; Pillow refuses other sizes for this font

_font = None


def emoji_font() -> ImageFont.FreeTypeFont:
    global _font
    if _font is None:
        if not os.path.exists(EMOJI_FONT):
            raise SystemExit(f"missing {EMOJI_FONT}: apt-get install fonts-noto-color-emoji")
        _font = ImageFont.truetype(EMOJI_FONT, FONT_SIZE)
    return _font


def seq_to_text(seq: str) -> str:
    """'1F43B-200D-2744-FE0F' -> the emoji string."""
    return "".join(chr(int(cp, 16)) for cp in seq.split("-"))


def render_glyph(seq: str) -> Image.Image:
    """The glyph as drawn by the font (RGBA), cropped to its visible pixels and made square."""
    canvas = Image.new("RGBA", (200, 200), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((20, 20), seq_to_text(seq), font=emoji_font(), embedded_color=True)
    alpha = np.asarray(canvas)[:, :, 3]
    ys, xs = np.nonzero(alpha >= 8)
    if len(xs) == 0:
        raise ValueError(f"emoji {seq} renders nothing")
    x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
    side = max(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    left, top = int(round(cx - side / 2)), int(round(cy - side / 2))
    square = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    square.paste(canvas.crop((left, top, left + side, top + side)), (0, 0))
    return square


def downscale(img: Image.Image, size: int) -> Image.Image:
    """Lanczos on premultiplied colour, so transparent pixels do not bleed dark fringes."""
    return img.convert("RGBa").resize((size, size), Image.LANCZOS).convert("RGBA")


def harden_alpha(arr: np.ndarray) -> np.ndarray:
    """alpha >= 0.5 becomes opaque, the rest fully transparent (colour cleared too)."""
    out = arr.copy()
    opaque = out[:, :, 3] >= 128
    out[:, :, 3] = np.where(opaque, 255, 0)
    out[~opaque, :3] = 0
    return out


def drop_islands(arr: np.ndarray, min_size: int = 3) -> np.ndarray:
    """Clears groups of opaque pixels (8-connected) smaller than min_size."""
    out = arr.copy()
    h, w = out.shape[:2]
    opaque = out[:, :, 3] > 0
    seen = np.zeros_like(opaque)
    for y in range(h):
        for x in range(w):
            if not opaque[y, x] or seen[y, x]:
                continue
            group = []
            queue = deque([(y, x)])
            seen[y, x] = True
            while queue:
                cy, cx = queue.popleft()
                group.append((cy, cx))
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        ny, nx = cy + dy, cx + dx
                        if 0 <= ny < h and 0 <= nx < w and opaque[ny, nx] and not seen[ny, nx]:
                            seen[ny, nx] = True
                            queue.append((ny, nx))
            if len(group) < min_size:
                for gy, gx in group:
                    out[gy, gx] = 0
    return out


def reduce_colours(arr: np.ndarray, k: int, seed: int = 7, iterations: int = 24) -> np.ndarray:
    """k-means over the opaque pixels' colours (k-means++ start, fixed seed: repeatable)."""
    out = arr.copy()
    mask = out[:, :, 3] > 0
    pixels = out[mask][:, :3].astype(np.float64)
    if len(pixels) == 0:
        return out
    unique = np.unique(pixels, axis=0)
    if len(unique) <= k:
        return out
    rng = np.random.default_rng(seed)
    centres = [pixels[rng.integers(len(pixels))]]
    for _ in range(1, k):
        d2 = np.min(((pixels[:, None, :] - np.array(centres)[None, :, :]) ** 2).sum(-1), axis=1)
        total = d2.sum()
        if total <= 0:
            break
        centres.append(pixels[rng.choice(len(pixels), p=d2 / total)])
    centres = np.array(centres)
    for _ in range(iterations):
        labels = np.argmin(((pixels[:, None, :] - centres[None, :, :]) ** 2).sum(-1), axis=1)
        moved = np.array([pixels[labels == i].mean(0) if np.any(labels == i) else centres[i]
                          for i in range(len(centres))])
        if np.allclose(moved, centres):
            break
        centres = moved
    labels = np.argmin(((pixels[:, None, :] - centres[None, :, :]) ** 2).sum(-1), axis=1)
    rgb = out[:, :, :3]
    rgb[mask] = np.clip(np.round(centres[labels]), 0, 255).astype(np.uint8)
    out[:, :, :3] = rgb
    return out


def pixel_picture(seq: str, size: int, pad: int = 0, colours: int | None = 12) -> np.ndarray:
    """A size x size hard-edged RGBA picture of one emoji; pad transparent pixels on each side."""
    inner = size - 2 * pad
    small = np.asarray(downscale(render_glyph(seq), inner)).copy()
    small = drop_islands(harden_alpha(small))
    if colours:
        small = reduce_colours(small, colours)
    if pad:
        full = np.zeros((size, size, 4), dtype=np.uint8)
        full[pad:pad + inner, pad:pad + inner] = small
        small = full
    return small


def icon_picture(seq: str, size: int, pad: int = 4) -> Image.Image:
    """A smooth (anti-aliased) icon of one emoji for the interface, size x size with a margin."""
    inner = size - 2 * pad
    img = downscale(render_glyph(seq), inner)
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    out.alpha_composite(img, (pad, pad))
    return out


# ---------------------------------------------------------------- attribution

SOURCE_NOTE = """Source: the colour emoji font of Debian's fonts-noto-color-emoji package, version 2.042
(NotoColorEmoji.ttf). Image sources Copyright 2013-2017 Google Inc. and Arjen Nienhuis, licensed
under the Apache License, Version 2.0; the font itself is licensed under the SIL Open Font
License, Version 1.1."""


def write_attribution(folder: str, what: str, changes: str, licences: str) -> None:
    """Writes ATTRIBUTION.md for a folder of pictures made from the emoji font.

    licences: path of the folder holding the licence texts, relative to folder."""
    text = f"""# Attribution

{what}

{SOURCE_NOTE}

Changes: {changes}

These pictures are modified versions of the originals. The game is not endorsed by the font's
authors, and the font's name is not part of the game's name or branding.

Licence texts: [{licences}/LICENSE-Apache-2.0.txt]({licences}/LICENSE-Apache-2.0.txt) (the
pictures) and [{licences}/OFL-1.1.txt]({licences}/OFL-1.1.txt) (the font they were rendered from).
"""
    with open(os.path.join(folder, "ATTRIBUTION.md"), "w", encoding="utf-8") as f:
        f.write(text)


def write_licence_texts(folder: str) -> None:
    """Copies the Apache-2.0 text and writes out the OFL 1.1 text from Debian's documents."""
    import shutil
    shutil.copyfile("/usr/share/common-licenses/Apache-2.0",
                    os.path.join(folder, "LICENSE-Apache-2.0.txt"))
    with open("/usr/share/doc/fonts-noto-color-emoji/copyright", encoding="utf-8") as f:
        copyright_lines = f.read().split("\n")
    # the stand-alone licence paragraph is the last "License: SIL-1.1" one
    start = max(i for i, line in enumerate(copyright_lines) if line.startswith("License:   SIL-1.1"))
    lines = []
    for line in copyright_lines[start + 1:]:
        if not line.startswith(" "):
            break
        body = line[1:]
        lines.append("" if body == "." else body)
    text = "Copyright 2013-2017 Google Inc. and Arjen Nienhuis\n\n" + "\n".join(lines).strip() + "\n"
    with open(os.path.join(folder, "OFL-1.1.txt"), "w", encoding="utf-8") as f:
        f.write(text)
