#!/bin/bash
# Measures bandscope and prints the Markdown report of docs/performance.md ("Last run"),
# every figure the median of several runs with the lowest and highest run in brackets:
#   - the machine, and how loaded it was before and after;
#   - every kernel against OpenCV's nearest equivalent, on the sample scene and on
#     uniform random images (bandscope_bench, one process a run);
#   - the headless program: processor time from start to its first key wait and its
#     resident memory, beside an empty program's (bandscope_process_meter);
#   - the recorded session of 100,002 keys: processor time, per key, resident memory;
#   - sessions of 1,000,000 keys: resident memory, written as repeats and one by one;
#   - the undo history at its largest (100 steps that each change the image and the
#     picture): resident memory beside one smoothing's;
#   - `bandscope stats` of the sample scene, and "Print image." of it with its writes;
#   - the per-key latency of the recorded session by operation (bandscope_session_latency);
#   - the window under Xvfb (bench/window.sh, built in BUILD_DIR-window) and the web page
#     in headless Chromium (bench/web.sh, built in BUILD_DIR-web), each when present.
# Usage: bench/run.sh [BUILD_DIR]   (default build-bench; configured and built here)
# RUNS=N sets how many runs each figure is the median of (default 5; bench/window.sh and
# bench/web.sh take it too), START_RUNS=N how many starts (default 21).
# Needs: libbenchmark-dev, libopencv-dev, and what bench/window.sh and bench/web.sh need.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(realpath -m "${1:-$source_dir/build-bench}")"
export RUNS="${RUNS:-5}"
start_runs="${START_RUNS:-21}"
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBANDSCOPE_BENCH=ON \
  -DBANDSCOPE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target bandscope bandscope_bench \
  bandscope_session_latency bandscope_process_meter >/dev/null
program="$build_dir/bandscope"
meter="$build_dir/bench/bandscope_process_meter"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/assets/HLPINF.TXT "$source_dir"/assets/samples/* "$work"
cd "$work"

# "median (lowest-highest)" of the numbers on standard input, scaled by $1, with $2
# decimals.
spread() {
  sort -g | awk -v scale="$1" -v digits="$2" '{ v[NR] = $1 * scale }
    END { printf "%.*f (%.*f-%.*f)", digits, v[int((NR + 1) / 2)], digits, v[1], digits, v[NR] }'
}
# Column $1 of process_meter's lines (1 user, 2 system, 3 processor us, 4 peak KB).
column() { awk -v c="$1" '{ print $c }' "$2"; }

# Kernels: each run is a process of its own that times every kernel 5 times and keeps
# the medians; the table gives, per kernel, the median over the runs of each time and of
# the ratio, and the runs' lowest and highest ratio.
for ((run = 0; run < RUNS; ++run)); do
  "$build_dir/bench/bandscope_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_color=false 2>/dev/null |
    grep '^| ' | grep -v '^| kernel |'
done >kernels.rows
echo "## Kernels (microseconds per 512 x 256 image; median of $RUNS runs, lowest-highest in brackets)"
echo
echo "| kernel | bandscope (us) | OpenCV | OpenCV (us) | ratio | runs at or under 0.9 |"
echo "|---|---:|---|---:|---:|---:|"
awk -F' [|] ' '
  # The n numbers of list sorted into a[1..n]; returns n.
  function sorted(list, a,   n, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) {
      t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n
  }
  function median(list,   a, n) { n = sorted(list, a); return a[int((n + 1) / 2)] }
  function lowest(list,   a) { sorted(list, a); return a[1] }
  function highest(list,   a, n) { n = sorted(list, a); return a[n] }
  { kernel = substr($1, 3); ratio = $5; sub(/ [|]$/, "", ratio)
    if (!(kernel in mine)) order[++count] = kernel
    mine[kernel] = mine[kernel] " " $2; theirs[kernel] = theirs[kernel] " " $4
    ratios[kernel] = ratios[kernel] " " ratio; opencv[kernel] = $3
    ahead[kernel] += (ratio <= 0.9); runs[kernel]++ }
  END { for (i = 1; i <= count; ++i) { k = order[i]
    printf "| %s | %.1f | %s | %.1f | %.2f (%.2f-%.2f) | %d of %d |\n", k, median(mine[k]),
      opencv[k], median(theirs[k]), median(ratios[k]), lowest(ratios[k]), highest(ratios[k]),
      ahead[k], runs[k] } }' kernels.rows
echo

# Start: the empty script runs out at the title screen's key wait (exit status 3), so a
# run is the start, the wait reached and the exit. An empty program gives what the host
# itself charges for starting a process.
: >empty.keys
"$meter" "$start_runs" "$program" --headless --keys empty.keys --shots shots >start.runs
"$meter" "$start_runs" /bin/true >true.runs

# The session: 200 rounds of 500 keys from the main menu, each loading SCENE_R, showing
# it, moving the histogram's bin cursor 314 times, smoothing, and moving the cursor 150
# times; one key passes the title screen and Esc ends the program.
# (bench/hotspots/session_latency.cpp plays the same rounds.)
round='<Enter>SCENE_R<Enter><Down*3><Enter>x<Down*4><Enter><Right*200><Left*114><Esc>'
round+='<Down*6><Enter><Right><Enter>x<Right><Down*3><Enter><Right*100><Down*50><Esc>'
{
  printf ' '
  for ((i = 0; i < 200; ++i)); do printf '%s\n' "$round"; done
  printf '<Esc>'
} >session.keys
session_keys=100002  # one past the title screen, 200 rounds of 500, Esc
if ! "$program" --headless --keys session.keys --shots shots | grep -q "Stop - Program terminated."; then
  echo "bench/run.sh: the recorded session did not end at the main menu" >&2
  exit 1
fi
"$meter" "$RUNS" "$program" --headless --keys session.keys --shots shots >session.runs

# A million keys, to show that memory does not grow with the session: in the histogram,
# the bin cursor moved by ten repeats of 100,000; and a million presses written out one
# by one (x, which the main menu refuses with a beep).
{
  printf ' <Enter>SCENE_R<Enter><Down*3><Enter>x<Down*4><Enter>'
  for ((i = 0; i < 10; ++i)); do printf '<Right*100000>'; done
  printf '<Esc><Esc>'
} >repeats.keys
{
  printf ' '
  head -c 1000000 /dev/zero | tr '\0' x
  printf '<Esc>'
} >written.keys
# The undo history at its largest: SCENE_R smoothed 110 times, each smoothing a step that
# changes the image and the picture, so the history keeps its 100 steps with nothing
# shared between them but the empty graphics page; then all of them undone. Beside it
# the same start with one smoothing, so that the difference is what the steps hold.
smooth='<Down*6><Enter><Right><Enter>x'
{
  printf ' <Enter>SCENE_R<Enter><Down*3><Enter>x'
  for ((i = 0; i < 110; ++i)); do printf '%s\n' "$smooth"; done
  printf '<Undo*100><Esc>'
} >undo.keys
printf ' <Enter>SCENE_R<Enter><Down*3><Enter>x%s<Esc>' "$smooth" >undo-one.keys
for keys in undo undo-one; do
  if ! "$program" --headless --keys $keys.keys --shots shots | grep -q "Stop - Program terminated."; then
    echo "bench/run.sh: the undo session $keys did not end at the main menu" >&2
    exit 1
  fi
done
"$meter" "$RUNS" "$program" --headless --keys undo.keys --shots shots >undo.runs
"$meter" "$RUNS" "$program" --headless --keys undo-one.keys --shots shots >undo-one.runs
"$meter" "$RUNS" "$program" --headless --keys repeats.keys --shots shots >repeats.runs
"$meter" "$RUNS" "$program" --headless --keys written.keys --shots shots >written.runs

# `bandscope stats` of the sample scene, which the command answers itself.
"$meter" "$start_runs" "$program" stats SCENE_R >stats.runs

# "Print image." of SCENE_R: processor time, and the write calls that reach the printer
# file (strace, when it is there: the writes to the descriptor its open returned).
printf ' <Enter>SCENE_R<Enter><Right><Down*4><Enter>' >print.keys
"$meter" "$RUNS" "$program" --headless --keys print.keys --shots shots --printer print.prn >print.runs
rm -f print.prn
print_writes="not counted (no strace)"
if command -v strace >/dev/null; then
  strace -f -qq -e trace=openat,write -o print.trace "$program" --headless \
    --keys print.keys --shots shots --printer print.prn >/dev/null || true
  sink="$(sed -n 's/.*"print.prn".*= \([0-9]*\)$/\1/p' print.trace | head -n 1)"
  print_writes="$(grep -c "write($sink," print.trace || true)"
fi
print_bytes="$(stat -c %s print.prn 2>/dev/null || echo 0)"

cat <<REPORT
## The headless program (median of the runs, lowest-highest in brackets)

| figure | value |
|---|---|
| start to the first key wait, processor time ($start_runs runs) | $(column 3 start.runs | spread 0.001 2) ms |
| an empty program (/bin/true) started the same way, for comparison | $(column 3 true.runs | spread 0.001 2) ms |
| resident memory at the first key wait | $(column 4 start.runs | spread 0.001 1) MB |
| session of 100,002 keys (200 rounds over SCENE_R), processor time ($RUNS runs) | $(column 3 session.runs | spread 0.000001 3) s |
| the same session, processor time per key | $(column 3 session.runs | spread "$(awk -v n=$session_keys 'BEGIN { print 1 / n }')" 2) us |
| the same session, peak resident memory | $(column 4 session.runs | spread 0.001 1) MB |
| 1,000,000 keys as repeats (10 x <Right*100000> in the histogram), peak resident memory | $(column 4 repeats.runs | spread 0.001 1) MB |
| 1,000,000 keys written out one by one, peak resident memory | $(column 4 written.runs | spread 0.001 1) MB |
| 110 smoothings of SCENE_R, 100 of them kept as undo steps, then 100 undos: peak resident memory (the history's bound: 32 MB) | $(column 4 undo.runs | spread 0.001 1) MB |
| one smoothing of SCENE_R, for comparison | $(column 4 undo-one.runs | spread 0.001 1) MB |
| the same 110 smoothings and 100 undos, processor time | $(column 3 undo.runs | spread 0.000001 3) s |
| \`bandscope stats SCENE_R\`, processor time ($start_runs runs) | $(column 3 stats.runs | spread 0.001 2) ms |
| the same, peak resident memory | $(column 4 stats.runs | spread 0.001 1) MB |
| "Print image." of SCENE_R (512 x 256), processor time from start to end ($RUNS runs) | $(column 3 print.runs | spread 0.001 1) ms |
| the same printout: bytes, and write calls to the printer file | $print_bytes bytes in $print_writes writes |

REPORT

"$build_dir/bench/bandscope_session_latency" "$RUNS" 200
echo

for section in window web; do
  script="$source_dir/bench/$section.sh"
  if [[ ! -x "$script" ]]; then
    echo "bench/run.sh: no bench/$section.sh; its section is left out" >&2
  elif ! "$script" "$build_dir-$section"; then
    echo "bench/run.sh: bench/$section.sh failed; its section is left out" >&2
  fi
  echo
done

cat <<REPORT
## Machine

- processor: $(lscpu | sed -n 's/^Model name:[[:space:]]*//p'), $(nproc) logical CPUs; $(awk '/MemTotal/ { printf "%.0f GB", $2 / 1048576 }' /proc/meminfo) of memory
- $(uname -sr); $(c++ --version | head -n 1); OpenCV $(pkg-config --modversion opencv4 2>/dev/null || echo '?')
- build: Release (-O3 for the kernels), AVX2 versions chosen at run time where the processor has them; OpenCV held to one thread
- load average (1, 5, 15 min) before the run: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg)
REPORT
