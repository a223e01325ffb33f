#!/usr/bin/env python3
"""Checks that every include of the game's code points down the stack.

The stack and the few includes allowed up it are written once, in the ```layers block of
docs/architecture.md; this script reads them from there. A file may include its own folder, a folder
of its own tier and any tier below. An include of a folder above, of a folder that is not a layer at
all (tests/, bench/), or a `__has_include` probe of one, is reported with its file and line, and the
run fails. An allowed exception that no include uses any more fails too, so the list stays true.

Usage: check_layers.py [SOURCE_DIR]      checks the tree (default: the folder above this script)
       check_layers.py --self-test       shows that a wrong include is caught (runs on a scratch tree)
"""
import os
import re
import sys
import tempfile

DOC = os.path.join("docs", "architecture.md")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"|__has_include\s*\(\s*"([^"]+)"\s*\)')


class Rules:
    def __init__(self, tiers, allowed):
        self.tiers = tiers  # folder -> tier number, 0 at the top
        self.allowed = allowed  # list of (from, to, reason); a name ending in "/" is a folder

    def tier_of(self, path):
        return self.tiers.get(path.split("/", 1)[0])

    def exception_for(self, src, target):
        for rule in self.allowed:
            if matches(rule[0], src) and matches(rule[1], target):
                return rule
        return None


def matches(pattern, path):
    return path.startswith(pattern) if pattern.endswith("/") else path == pattern


def read_rules(root):
    text = open(os.path.join(root, DOC), encoding="utf-8").read()
    block = re.search(r"^```layers\n(.*?)^```", text, re.S | re.M)
    if not block:
        raise SystemExit(f"{DOC}: no ```layers block (the stack and its exceptions)")
    tiers, allowed = {}, []
    for n, line in enumerate(block.group(1).splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        if "->" in line:
            m = re.match(r"(\S+)\s*->\s*(\S+)\s*(.*)$", line)
            if not m or not m.group(3):
                raise SystemExit(f"{DOC}: layers line {n}: an exception is FROM -> TO and its reason")
            allowed.append((m.group(1), m.group(2), m.group(3)))
            continue
        level = len(set(tiers.values()))
        for folder in line.split():
            if folder in tiers:
                raise SystemExit(f"{DOC}: layers line {n}: {folder} is named twice")
            tiers[folder.rstrip("/")] = level
    if not tiers:
        raise SystemExit(f"{DOC}: the ```layers block names no folders")
    return Rules(tiers, allowed)


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            for m in INCLUDE.finditer(line):
                yield n, m.group(1) or m.group(2)


def check(root, out=sys.stdout):
    rules = read_rules(root)
    faults, used, count, files = [], set(), 0, 0
    for folder in sorted(rules.tiers):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                files += 1
                src = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                here = rules.tier_of(src)
                for line, target in includes_of(os.path.join(dirpath, name)):
                    if "/" not in target:
                        continue  # a file beside this one
                    count += 1
                    there = rules.tier_of(target)
                    if there is not None and there >= here:
                        continue
                    rule = rules.exception_for(src, target)
                    if rule:
                        used.add(rule)
                        continue
                    top = target.split("/", 1)[0]
                    why = (f"{top}/ is not a layer of the game" if there is None
                           else f"{top}/ sits above {src.split('/', 1)[0]}/")
                    faults.append(f"{src}:{line}: includes \"{target}\": {why}")
    for rule in rules.allowed:
        if rule not in used:
            faults.append(f"{DOC}: the exception {rule[0]} -> {rule[1]} is used by no include any more")
    for f in faults:
        print(f, file=out)
    if faults:
        print(f"layers: {len(faults)} fault(s); the stack and its exceptions are in {DOC}", file=out)
        return 1
    print(f"layers: {count} includes of other files in {files} files, all down the stack "
          f"({len(used)} allowed exception(s) used)", file=out)
    return 0


def self_test():
    """A scratch tree with the real rules: clean, then one wrong include at a time."""
    real = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    doc = open(os.path.join(real, DOC), encoding="utf-8").read()
    rules = read_rules(real)
    cases = [
        ("clean tree", None, 0),
        ("the interface includes a screen", ("ui/wrong.cpp", '#include "screens/main_screen.h"\n'), 1),
        ("the engine includes the game", ("platform/core/wrong.h", '#include "game/play_field.h"\n'), 1),
        ("a probe of a folder above", ("ui/wrong.h", '#if __has_include("services/x.h")\n#endif\n'), 1),
        ("the game includes a test", ("game/wrong.cpp", '#include "tests/common/file_bytes.h"\n'), 1),
        ("an include down the stack", ("screens/fine.cpp", '#include "ui/ui_manager.h"\n'), 0),
    ]
    failed = 0
    for name, extra, expected in cases:
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, "docs"))
            open(os.path.join(tmp, DOC), "w", encoding="utf-8").write(doc)
            # Each exception of the real list, used once, so that only the case's include decides.
            for src, target, _ in rules.allowed:
                src_file = src if not src.endswith("/") else src + "x.cpp"
                target_file = target if not target.endswith("/") else target + "x.h"
                path = os.path.join(tmp, src_file)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                open(path, "a", encoding="utf-8").write(f'#include "{target_file}"\n')
            if extra:
                path = os.path.join(tmp, extra[0])
                os.makedirs(os.path.dirname(path), exist_ok=True)
                open(path, "a", encoding="utf-8").write(extra[1])
            with open(os.devnull, "w") as quiet:
                got = check(tmp, quiet)
        ok = got == expected
        failed += not ok
        print(f"{'ok  ' if ok else 'FAIL'} {name}: status {got}, expected {expected}")
    return 1 if failed else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    sys.exit(check(root))
