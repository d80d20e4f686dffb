#!/usr/bin/env python3
"""Checks that every #include "..." under engine/, src/ and host/ follows the folder order.

    tools/include_order.py [TREE]      (TREE defaults to the repository holding this file)

The order is read from TREE/src/README.md: the line "Order: a → b → …" lists the src/ folders
from the bottom up, and "Host seam: x" names the one src/ folder host/ may include. Rules:
engine/ includes neither src/ nor host/; src/ never includes host/; a src/ folder includes only
itself and the folders before it; host/ includes only engine/, host/ and the host seam. Each
include against them is printed as "file:line: message"; the exit status is 1 when there is
one, 2 when the order cannot be read.
"""

import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_order(tree):
    path = os.path.join(tree, "src", "README.md")
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise SystemExit(f"include_order: cannot read {path}: {e.strerror}")
    order = re.search(r"^Order:\s*(.+)$", text, re.M)
    seam = re.search(r"^Host seam:\s*(\S+)\s*$", text, re.M)
    if not order or not seam:
        print(f"include_order: {path} states no 'Order:' or no 'Host seam:' line", file=sys.stderr)
        sys.exit(2)
    folders = [name.strip(" `") for name in re.split(r"→|->", order.group(1))]
    seam_name = seam.group(1).strip("`")
    if seam_name not in folders:
        print(f"include_order: host seam {seam_name} is not in the order", file=sys.stderr)
        sys.exit(2)
    return folders, seam_name


def place(tree, path):
    """('engine'|'host', None) or ('src', folder) for a file inside the tree, else None."""
    rel = os.path.relpath(path, tree).split(os.sep)
    if rel[0] in ("engine", "host"):
        return rel[0], None
    if rel[0] == "src" and len(rel) > 2:
        return "src", rel[1]
    return None


def resolve(tree, including, name):
    """Where an include lands: beside the including file, from the tree's root, or from src/."""
    for base in (os.path.dirname(including), tree, os.path.join(tree, "src")):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    # A file that does not exist (yet) still names its folder by its first part.
    first = name.split("/")[0]
    if first in ("engine", "host"):
        return os.path.join(tree, name)
    if os.path.isdir(os.path.join(tree, "src", first)):
        return os.path.join(tree, "src", name)
    return None


def check_include(frm, to, rank, seam):
    """The message for an include from place `frm` to place `to`, or None when it is allowed."""
    if to is None or to[0] == "engine":
        return None
    if frm[0] == "engine":
        return f"engine includes {to[0]}/"
    if frm[0] == "src" and to[0] == "host":
        return "src/ includes host/"
    if frm[0] == "host":
        if to[0] == "host" or to[1] == seam:
            return None
        return f"host/ includes src/{to[1]}/, not the host seam src/{seam}/"
    src_from, src_to = frm[1], to[1]
    if src_from not in rank:
        return f"src/{src_from}/ is not in the order of src/README.md"
    if src_to not in rank:
        return f"src/{src_to}/ is not in the order of src/README.md"
    if rank[src_to] > rank[src_from]:
        return f"{src_from} includes {src_to}, which comes after it in the order"
    return None


def main(argv):
    tree = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    folders, seam = read_order(tree)
    rank = {name: i for i, name in enumerate(folders)}
    faults = []
    for top in ("engine", "src", "host"):
        for folder, dirs, files in os.walk(os.path.join(tree, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                frm = place(tree, path)
                if frm is None:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = resolve(tree, path, m.group(1))
                        to = place(tree, target) if target else None
                        message = check_include(frm, to, rank, seam)
                        if message:
                            rel = os.path.relpath(path, tree)
                            faults.append(f'{rel}:{number}: "{m.group(1)}": {message}')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
