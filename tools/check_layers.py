#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every #include of src/ points down the layers, and that areas of one layer do not
include each other in a circle.

Usage: check_layers.py [SRC]    (default: the src folder beside this script's folder)

The layers, bottom up: platform; elements; document; editor, library, schematic and output (one
layer: they may use each other, but not round in a circle); then every area's gui/ folder (the
widgets, in the order of their areas); app and cli on top. Exit status 1 lists each arrow that
breaks the order, with the file and line that makes it.
"""

import os
import re
import sys
from collections import defaultdict

RANKS = {
    "platform": 0,
    "elements": 1,
    "document": 2,
    "editor": 3,
    "library": 3,
    "schematic": 3,
    "output": 3,
    "app": 5,
    "cli": 5,
}
# The widget folders sit above everything without widgets, in the order of their areas.
GUI_BASE = 4


def node_of(path):
    """The layer node of a path below src/ ("editor", "editor/gui", ...)."""
    parts = path.replace("\\", "/").split("/")
    area = parts[0]
    if area not in RANKS:
        return None
    if path == "app/main.cpp":
        return "app/gui"  # the program's entry: it builds the window
    return area + "/gui" if "gui" in parts[1:-1] else area


def rank_of(node):
    area, _, gui = node.partition("/")
    if area in ("app", "cli"):
        return RANKS[area] + (0.5 if gui else 0)
    return GUI_BASE + RANKS[area] / 10 if gui else RANKS[area]


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    arrows = defaultdict(list)  # (from, to) -> ["file:line", ...]
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.relpath(os.path.join(root, name), src)
            a = node_of(path)
            if a is None:
                continue
            with open(os.path.join(root, name), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    b = node_of(m.group(1))
                    if b is not None and b != a:
                        arrows[(a, b)].append(f"src/{path}:{number}")

    faults = []
    for (a, b), where in sorted(arrows.items()):
        if rank_of(b) > rank_of(a):
            faults.append(f"{a} -> {b} points up: {', '.join(where)}")
    # Areas of one layer may use each other, but not in a circle.
    same = defaultdict(set)
    for a, b in arrows:
        if rank_of(a) == rank_of(b):
            same[a].add(b)

    def reaches(start, goal, seen):
        for n in same[start]:
            if n == goal or (n not in seen and (seen.add(n) or reaches(n, goal, seen))):
                return True
        return False

    for (a, b), where in sorted(arrows.items()):
        if rank_of(a) == rank_of(b) and a < b and reaches(b, a, set()):
            faults.append(f"{a} -> {b} closes a circle in one layer: {', '.join(where)}")

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layering (see tools/check_layers.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
