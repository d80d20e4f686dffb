#!/usr/bin/env python3
"""The include-order checker on planted trees: it must name each bad include by file and line,
pass the good ones, and refuse a tree whose order it cannot read.

    include_order_test.py CHECKER FIXTURE
"""

import os
import subprocess
import sys
import tempfile

# Every include the fixture tree plants against its order, and nothing else.
EXPECTED = [
    'engine/base/Bad.h:3: "low/Low.h": engine includes src/',
    'src/low/Low.cpp:4: "high/High.h": low includes high, which comes after it in the order',
    'src/low/Low.cpp:5: "../high/High.h": low includes high, which comes after it in the order',
    'src/low/Low.cpp:6: "host/Main.h": src/ includes host/',
    'src/stray/Stray.h:2: "low/Low.h": src/stray/ is not in the order of src/README.md',
    'host/Main.cpp:4: "high/High.h": host/ includes src/high/, not the host seam src/seam/',
]


def run(checker, tree):
    done = subprocess.run([sys.executable, checker, tree], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout.splitlines(), done.stderr


def main(checker, fixture):
    failures = []
    code, lines, _ = run(checker, fixture)
    if code != 1:
        failures.append(f"planted tree: exit status {code}, expected 1")
    if lines != EXPECTED:
        failures.append("planted tree: reported\n  " + "\n  ".join(lines) +
                        "\nexpected\n  " + "\n  ".join(EXPECTED))

    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, "src", "low"))
        with open(os.path.join(tree, "src", "low", "A.h"), "w") as f:
            f.write('#include "low/B.h"\n')
        with open(os.path.join(tree, "src", "low", "B.h"), "w") as f:
            f.write("#pragma once\n")
        readme = os.path.join(tree, "src", "README.md")
        with open(readme, "w") as f:
            f.write("Order: low\n\nHost seam: low\n")
        code, lines, err = run(checker, tree)
        if code != 0 or lines:
            failures.append(f"clean tree: exit status {code}, output {lines} {err}")
        with open(readme, "w") as f:
            f.write("The folders are in some order.\n")
        code, lines, err = run(checker, tree)
        if code != 2 or "Order:" not in err:
            failures.append(f"tree without an order: exit status {code}, stderr {err!r}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
