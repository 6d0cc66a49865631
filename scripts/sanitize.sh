#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer (build-asan) and runs the unit, widget, shell,
# skin, platform, update and controls tests on a virtual screen.
# The end-to-end and packaging tests are left to scripts/test.sh.
# Only what system libraries keep for the process lifetime is suppressed,
# each with its reason, in tests/sanitizers/lsan.supp; nothing of our own.
# Usage: sanitize.sh [CTEST ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTELO_ASAN_BUILD:-$root/build-asan}
suppressions=$root/tests/sanitizers

cmake -S "$root" -B "$build" -G Ninja -DVANTELO_SANITIZE=ON \
  -DVANTELO_SITE_HOST=127.0.0.1:18680 \
  -DVANTELO_MOVIE_ADDRESS=http://127.0.0.1:18681 >/dev/null
cmake --build "$build" -j2

# A finding ends the process with an error, which fails the test. Leak
# stacks are cut short inside system libraries (no frame pointers there); to
# see one whole, run the test again with fast_unwind_on_malloc=0 added.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# GLib hands out its own slabs unless told to use malloc, which would hide
# its blocks from the leak checker; gc-friendly clears freed pointers so that
# dead memory does not keep blocks reachable.
export G_SLICE=always-malloc G_DEBUG=gc-friendly
# The accessibility bridge, which these tests do not use, keeps its bus
# address and D-Bus buffers until exit; left out, nothing needs suppressing.
export NO_AT_BRIDGE=1

cd "$build"
"$root/scripts/with-display.sh" ctest --output-on-failure -LE e2e -E '^packaging\..*$' "$@"
