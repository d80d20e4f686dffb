#!/bin/sh
# Installs the Debian packages the build needs (only those missing), then configures and builds.
#   scripts/setup.sh [build-dir] [extra cmake arguments...]
#   scripts/setup.sh --fuzz      only installs what fuzz/run.sh needs besides (clang, libFuzzer)
# BW_JOBS sets the number of build jobs (default: one per core).
# Runs as root or through sudo; a machine that has everything is left untouched.
# libpugixml-dev is the reference the property-list fuzz target (and its corpus replay test)
# compares with; the game itself does not use it.
set -eu

FUZZ_ONLY=0
if [ "${1:-}" = "--fuzz" ]; then
    FUZZ_ONLY=1
    shift
fi

# libxml2-utils (xmllint) and python3 (plistlib): tests check save files with standard readers.
# python3-matplotlib: tools/balance.sh draws its chart.
PACKAGES="build-essential cmake pkg-config git \
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
rapidjson-dev libpugixml-dev libcurl4-openssl-dev zlib1g-dev \
libgtest-dev libgmock-dev libbenchmark-dev libplist-dev \
openjdk-17-jdk-headless vorbis-tools fonts-dejavu-core xvfb xauth \
libxml2-utils python3 python3-matplotlib"

if [ "$FUZZ_ONLY" -eq 1 ]; then
    PACKAGES="clang libclang-rt-14-dev libpugixml-dev"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "setup: installing$missing"
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

[ "$FUZZ_ONLY" -eq 1 ] && exit 0

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-"$ROOT/build"}
[ $# -gt 0 ] && shift
JOBS=${BW_JOBS:-$(nproc 2>/dev/null || echo 2)}

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$BUILD" -j "$JOBS"
