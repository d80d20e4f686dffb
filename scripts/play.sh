#!/bin/sh
# Installs what is missing, builds the program and plays: in a window when a display is there
# (X11 $DISPLAY or Wayland), otherwise a headless run that writes screenshots to a folder.
#   scripts/play.sh [extra blazewing options...]
# Run it as yourself: package installation asks for sudo only when something is missing, and
# the window needs your session's display.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-play"
"$ROOT/scripts/setup.sh" "$BUILD" -DBW_BUILD_TESTS=OFF -DBW_BUILD_BENCH=OFF

EXE="$BUILD/blazewing"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "play: opening a window (close it to quit)"
    exec "$EXE" "$@"
fi

SHOTS="$BUILD/screenshots"
rm -rf "$SHOTS"
echo "play: no display found; autoplaying 1800 frames (30 s of game time) headless"
"$EXE" --headless --autoplay --frames 1800 --screenshot-every 120 --screenshot-dir "$SHOTS" "$@"
echo "play: screenshots are in $SHOTS"
ls "$SHOTS"
