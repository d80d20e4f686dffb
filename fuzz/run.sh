#!/bin/sh
# Builds the fuzzers with clang (folder build-fuzz/) and runs each for SECONDS, one after the
# other, on a scratch copy of its corpus; new crashers land in fuzz/crashers/TARGET/.
#   fuzz/run.sh SECONDS [TARGET...]      (targets: plist layout json save reply updatelist recording battle)
# Afterwards, to fold what a run found into the stored corpus:
#   build-fuzz/TARGET_fuzz -merge=1 fuzz/corpus/TARGET WORK/TARGET
# Needs clang and libclang-rt-14-dev (scripts/setup.sh --fuzz installs them).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_EACH=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
TARGETS=${*:-"plist layout json save reply updatelist recording battle"}
BUILD=${BW_FUZZ_BUILD:-"$ROOT/build-fuzz"}
WORK=${BW_FUZZ_WORK:-"$BUILD/work"}
JOBS=$(nproc 2>/dev/null || echo 2)
[ "$JOBS" -gt 6 ] && JOBS=6
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The targets' scratch files (the save loader's three files) go to a memory file system.
SCRATCH_BASE=/dev/shm
[ -d "$SCRATCH_BASE" ] || SCRATCH_BASE=${TMPDIR:-/tmp}
BW_FUZZ_SCRATCH=$(mktemp -d "$SCRATCH_BASE/bw_fuzz.XXXXXX")
export BW_FUZZ_SCRATCH
trap 'rm -rf "$BW_FUZZ_SCRATCH"' EXIT

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBW_FUZZ=ON \
    -DBW_BUILD_TESTS=OFF -DBW_BUILD_BENCH=OFF -DBW_BUILD_JNI=OFF >/dev/null
for t in $TARGETS; do
    cmake --build "$BUILD" -j "$JOBS" --target "${t}_fuzz"
done

status=0
for t in $TARGETS; do
    mkdir -p "$WORK/$t" "$ROOT/fuzz/crashers/$t"
    cp "$ROOT/fuzz/corpus/$t/"* "$WORK/$t/" 2>/dev/null || true
    echo "==== $t: $SECONDS_EACH s"
    ASAN_OPTIONS="halt_on_error=1:detect_leaks=1" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$ROOT/fuzz/ubsan.supp" \
    LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0" \
    "$BUILD/${t}_fuzz" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 \
        -dict="$ROOT/fuzz/dict/$t.dict" -artifact_prefix="$ROOT/fuzz/crashers/$t/" \
        -print_final_stats=1 "$WORK/$t" || status=1
done
exit $status
