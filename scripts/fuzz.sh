#!/bin/sh
# Builds the libFuzzer targets (fuzz/) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 60) from its
# starting inputs in fuzz/corpus/NAME. Fails when any target finds a crash, a leak, a
# time-out or undefined behaviour; the input is kept in build/fuzz/findings/NAME/.
# Without clang it says so and succeeds, so that a machine without it can run CI.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (build folder: $BANDSCOPE_FUZZ_BUILD,
# default build/fuzz)
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets="${*:-header_line key_script printer_stream session}"

cxx=""
for candidate in clang++-14 clang++; do
  if command -v "$candidate" >/dev/null 2>&1; then cxx="$candidate"; break; fi
done
if [ -z "$cxx" ]; then
  echo "fuzz: no clang++ found; the fuzz targets are skipped"
  exit 0
fi
cc=$(echo "$cxx" | sed 's/clang++/clang/')

build="${BANDSCOPE_FUZZ_BUILD:-$PWD/build/fuzz}"
cmake -S . -B "$build" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBANDSCOPE_FUZZ=ON -DBANDSCOPE_BUILD_TESTS=OFF \
  -DBANDSCOPE_WITH_SDL=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers

# Longest input per target: a header line, a script, a printout, a whole session.
max_len() {
  case "$1" in
    header_line) echo 64 ;;
    key_script) echo 2048 ;;
    printer_stream) echo 8192 ;;
    *) echo 12288 ;;
  esac
}

failed=""
for target in $targets; do
  work="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$work" "$findings"
  echo "fuzz: $target for $seconds s"
  if ! ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" \
      -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$findings/" \
      "$work" "$PWD/fuzz/corpus/$target" >"$build/fuzz-$target.log" 2>&1; then
    failed="$failed $target"
    tail -n 40 "$build/fuzz-$target.log"
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz-$target.log" | sed "s/^/fuzz: $target /"
done
if [ -n "$failed" ]; then
  echo "fuzz: findings in:$failed (inputs in $build/findings)" >&2
  exit 1
fi
echo "fuzz: no findings"
