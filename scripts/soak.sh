#!/bin/sh
# The random-key soak under AddressSanitizer and UndefinedBehaviorSanitizer: KEYS key
# presses (default 1000000) from the generator's starting value START (default 1).
# A failure prints the starting value, the last keys and the command that replays it.
# Usage: scripts/soak.sh [KEYS] [START]
set -eu
cd "$(dirname "$0")/.."
keys="${1:-1000000}"
start="${2:-1}"
scripts/install.sh build run test
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$(nproc)" --target tests_soak
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
BANDSCOPE_SOAK_KEYS="$keys" BANDSCOPE_SOAK_START="$start" \
  build/sanitize/tests/tests_soak --gtest_filter=Soak.Long
