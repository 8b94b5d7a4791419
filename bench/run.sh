#!/bin/bash
# Measures bandscope side by side with OpenCV and prints a Markdown report:
#   - every kernel against OpenCV's nearest equivalent (bandscope_bench, Google Benchmark);
#   - the headless program from start to its first key wait;
#   - a recorded session of 100,000 keys over the samples (/usr/bin/time -v);
#   - the peak resident memory of both runs;
#   - the window front-end's processor time while it waits for a key, under Xvfb;
#   - the web page in headless Chromium (bench/web.sh, built in BUILD_DIR-web).
# Usage: bench/run.sh [BUILD_DIR]   (default build-bench; configured and built here)
# Needs: libbenchmark-dev, libopencv-dev, xvfb, /usr/bin/time (package time), and what
# bench/web.sh needs.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(realpath -m "${1:-$source_dir/build-bench}")"
repetitions=5
start_runs=20
idle_seconds=10

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBANDSCOPE_BENCH=ON \
  -DBANDSCOPE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target bandscope bandscope_bench >/dev/null
program="$build_dir/bandscope"

work="$(mktemp -d)"
cleanup() {
  [[ -n "${window_pid:-}" ]] && kill "$window_pid" 2>/dev/null || true
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$source_dir"/assets/HLPINF.TXT "$source_dir"/assets/samples/* "$work"
cd "$work"

# A field of /usr/bin/time -v's report.
time_field() { sed -n "s/^[[:space:]]*$1: //p" "$2"; }

echo "## Kernels (microseconds per 512 x 256 image, median of $repetitions runs)"
"$build_dir/bench/bandscope_bench" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_color=false >bench.out 2>bench.err
grep '^|' bench.out
echo

# Start: the empty script runs out at the title screen's key wait (exit status 3).
: >empty.keys
for ((i = 0; i < start_runs; ++i)); do
  t0=$(date +%s%N)
  "$program" --headless --keys empty.keys --shots shots >/dev/null 2>&1 || [[ $? -eq 3 ]]
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
done | sort -n >start.times
start_median_ms=$(awk '{v[NR] = $1} END {printf "%.1f", v[int((NR + 1) / 2)] / 1000}' start.times)
/usr/bin/time -v "$program" --headless --keys empty.keys --shots shots >/dev/null 2>start.time || true
start_rss=$(time_field "Maximum resident set size (kbytes)" start.time)

# The session: 200 rounds of 500 keys from the main menu, each loading SCENE_R, showing
# it, moving the histogram's bin cursor 314 times, smoothing, and moving the cursor 150
# times; one key passes the title screen and Esc ends the program.
round='<Enter>SCENE_R<Enter><Down*3><Enter>x<Down*4><Enter><Right*200><Left*114><Esc>'
round+='<Down*6><Enter><Right><Enter>x<Right><Down*3><Enter><Right*100><Down*50><Esc>'
{
  printf ' '
  for ((i = 0; i < 200; ++i)); do printf '%s\n' "$round"; done
  printf '<Esc>'
} >session.keys
if ! /usr/bin/time -v "$program" --headless --keys session.keys --shots shots >session.out 2>session.time ||
  ! grep -q "Stop - Program terminated." session.out; then
  echo "bench/run.sh: the recorded session did not end at the main menu" >&2
  exit 1
fi
session_elapsed=$(time_field "Elapsed (wall clock) time (h:mm:ss or m:ss)" session.time)
session_user=$(time_field "User time (seconds)" session.time)
session_system=$(time_field "System time (seconds)" session.time)
session_rss=$(time_field "Maximum resident set size (kbytes)" session.time)

# Idle: the window at the title screen, waiting for a key; processor time over
# $idle_seconds s from /proc (user + system clock ticks).
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
DISPLAY="$display" "$program" >/dev/null 2>&1 &
window_pid=$!
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$window_pid/stat"; }
before=$(ticks)
sleep "$idle_seconds"
after=$(ticks)
idle_cpu_ms=$(((after - before) * 1000 / $(getconf CLK_TCK)))

cat <<REPORT
## Whole program

| figure | value |
|---|---|
| headless start to the first key wait (median of $start_runs runs) | $start_median_ms ms |
| peak resident memory at the first key wait | $start_rss KB |
| session of 100,002 keys (200 rounds over SCENE_R): wall clock | $session_elapsed |
| the same session: user / system processor time | $session_user s / $session_system s |
| peak resident memory of the session | $session_rss KB |
| window front-end waiting for a key, processor time over $idle_seconds s | $idle_cpu_ms ms |

## Machine

- processor: $(lscpu | sed -n 's/^Model name:[[:space:]]*//p'), $(nproc) logical CPUs
- $(uname -sr); $(c++ --version | head -n 1); OpenCV $(pkg-config --modversion opencv4 2>/dev/null || echo '?')
- build: Release (-O3), AVX2 versions chosen at run time where the processor has them; OpenCV held to one thread
REPORT
echo
"$source_dir/bench/web.sh" "$build_dir-web"
