#!/bin/sh
# The full check: installs missing packages, builds with warnings as errors (benchmarks built,
# not run) and runs every test, then does the same in a separate folder under AddressSanitizer
# and UndefinedBehaviorSanitizer. Exits non-zero on the first failure.
#   scripts/test.sh
# Folders: build/ (plain), build-asan/ (sanitizers) and build-tsan/ (threads) at the root of the tree.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

step() { printf '\n==== %s\n' "$*"; }

step "plain build (warnings are errors)"
"$ROOT/scripts/setup.sh" "$ROOT/build" -DBW_WERROR=ON -DBW_SANITIZE=OFF -DBW_BUILD_TESTS=ON -DBW_BUILD_BENCH=ON

step "tests"
ctest --test-dir "$ROOT/build" -j "$JOBS" --output-on-failure --timeout 600

step "AddressSanitizer + UndefinedBehaviorSanitizer build"
"$ROOT/scripts/setup.sh" "$ROOT/build-asan" -DBW_WERROR=ON -DBW_SANITIZE=ON -DBW_BUILD_TESTS=ON -DBW_BUILD_BENCH=OFF

step "tests under the sanitizers"
# The JVM uses SIGSEGV on purpose (its own null checks), so ASan leaves user handlers alone.
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:allow_user_segv_handler=1:strict_string_checks=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0" \
    ctest --test-dir "$ROOT/build-asan" -j "$JOBS" --output-on-failure --timeout 900

step "ThreadSanitizer build of the tests where host threads meet the game thread"
cmake -S "$ROOT" -B "$ROOT/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBW_WERROR=ON -DBW_TSAN=ON \
    -DBW_BUILD_TESTS=ON -DBW_BUILD_BENCH=OFF
cmake --build "$ROOT/build-tsan" -j "$JOBS" --target dispatcher_test host_thread_test loading_test jobs_test \
    screenshot_writer_test
for t in dispatcher_test host_thread_test loading_test jobs_test screenshot_writer_test; do
    TSAN_OPTIONS="halt_on_error=1" "$ROOT/build-tsan/$t" --gtest_brief=1
done

step "all checks passed"
