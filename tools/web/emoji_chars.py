#!/usr/bin/env python3
"""Prints, as pyftsubset's --unicodes list, the characters outside the text fonts' reach that the
game's texts and code may show: symbols and emoji (U+2190 and up, outside the CJK blocks), with the
joiners and variation selectors that build emoji sequences.

Usage: tools/web/emoji_chars.py ROOT"""
import os
import re
import sys

ESCAPES = re.compile(r"(?:\\x[0-9A-Fa-f]{2})+")


def bytes_run(escaped):
    """The text of a run of \\xNN escapes, as far as it is UTF-8 (other bytes are left out)."""
    raw = bytes(int(h, 16) for h in re.findall(r"\\x([0-9A-Fa-f]{2})", escaped))
    return raw.decode("utf-8", errors="ignore")


root = sys.argv[1]
found = set()
for top in ("assets", "config", "content", "game", "screens", "ui", "weapons", "services", "platform", "progress"):
    for base, _, files in os.walk(os.path.join(root, top)):
        for f in files:
            if not f.endswith((".json", ".cpp", ".h", ".txt")):
                continue
            try:
                text = open(os.path.join(base, f), encoding="utf-8").read()
            except (UnicodeDecodeError, OSError):
                continue
            if f.endswith((".cpp", ".h")):
                # UTF-8 written as escapes in C++ strings ("\xF0\x9F\x8C\x90" is a globe) counts too.
                text += "\n" + "".join(bytes_run(m.group(0)) for m in ESCAPES.finditer(text))
            for ch in text:
                cp = ord(ch)
                if cp < 0x2190:
                    continue
                if 0x2E80 <= cp <= 0x9FFF or 0xAC00 <= cp <= 0xD7FF or 0xF900 <= cp <= 0xFAFF or 0xFF00 <= cp <= 0xFFEF:
                    continue  # CJK, kana, hangul, full-width forms: the CJK faces draw those
                found.add(cp)
found |= {0x200D, 0xFE0F, 0x20E3}
print(",".join("U+%04X" % cp for cp in sorted(found)))
