#!/usr/bin/env python3
"""Checks that includes run downhill through the house and never in a circle.

    tests/layers.py SOURCE_DIR

Entry points -> app -> host -> display, storage, settings -> the ports in
platform/. A backend (a folder below platform/) includes the ports and its own
files only, and only an entry point includes a backend. Files of one layer may
include each other, but no two files include each other. Prints every include
that breaks this and exits 1.
"""
import os
import re
import sys

RANK = {"entry": 5, "app": 4, "host": 3, "display": 2, "storage": 2, "settings": 2, "platform": 1}


def layer(path):
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "backend " + parts[1]
    return parts[0]


def allowed(source, target):
    if source == target:
        return True
    if source.startswith("backend "):
        return target == "platform"
    if target.startswith("backend "):
        return source == "entry"
    if target not in RANK or source not in RANK:
        return True
    return RANK[target] < RANK[source]


def main():
    root = sys.argv[1]
    includes = {}
    for top in RANK:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                if "/tests/" in path:
                    continue
                with open(os.path.join(root, path), errors="replace") as source:
                    includes[path] = re.findall(r'^#include "([^"]+)"', source.read(), re.M)
    problems = []
    for path, targets in sorted(includes.items()):
        for target in targets:
            if not allowed(layer(path), layer(target)):
                problems.append(f"{path}: includes {target}, a layer above or beside it")
            if path in includes.get(target, []):
                problems.append(f"{path}: includes {target}, which includes it")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
