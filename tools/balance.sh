#!/bin/sh
# The balance report: the pilot plays every level of the content, on both difficulties, headless
# with --battle, and the results land in OUT/balance.csv, OUT/balance.md and OUT/balance.png
# (clear time and damage per level), with each level's recording beside them; --campaign adds
# OUT/campaign.csv, .md and .png (a campaign from a fresh profile, battle by battle).
#   tools/balance.sh OUT [--levels 1001,2003] [--frames N] [--jobs N] [--seed N] [--campaign]
# The program is build/blazewing unless BLAZEWING names another; the content is its built-in
# one unless BW_CONTENT names another folder. Needs python3 and python3-matplotlib.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:?usage: tools/balance.sh OUT [--levels IDS] [--frames N] [--jobs N] [--seed N]}
shift
EXE=${BLAZEWING:-"$ROOT/build/blazewing"}
CONTENT=${BW_CONTENT:-"$(dirname "$EXE")/content"}
# Debian's python3, which python3-matplotlib serves (a python3 found first on PATH may not be it).
if [ -z "${PYTHON:-}" ]; then
    PYTHON=python3
    [ -x /usr/bin/python3 ] && PYTHON=/usr/bin/python3
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
exec "$PYTHON" "$ROOT/tools/balance.py" --exe "$EXE" --content "$CONTENT" --out "$OUT" "$@"
