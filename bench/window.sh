#!/bin/bash
# Measures the window on a virtual X display (Xvfb) and prints the Markdown section
# "The window" of docs/performance.md, for each renderer asked for:
#   - the window process's processor time per key at scale 2 (p50 and p99 of a run of
#     keys through the main menu and the file-name prompt: Down, Up, Enter, Esc),
#     against 2 ms;
#   - its processor time while it waits at the file-name prompt, whose cursor blinks,
#     per 10 s, against 5 ms, and the share of the window's own thread (the
#     rest is other threads', such as the audio device's while a tone plays);
#   - its peak resident memory, against 25 MB, and its threads.
# Processor time is that of all the process's threads (/proc/PID/task/*/schedstat); a
# key's is from just before its press to 50 ms after (press, release, the program's
# work and the frame).
# Usage: bench/window.sh [BUILD_DIR]   (default build-bench-window; configured and built here)
# Needs: Xvfb, xdotool, console-setup-linux (the console font).
# RUNS=N runs each figure is the median of (default 5), KEYS=N keys a run (default 120),
# RENDERERS="auto software ..." the --renderer values measured (default "auto software
# opengl": the default and the two that SDL picks by itself).
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(realpath -m "${1:-$source_dir/build-bench-window}")"
runs="${RUNS:-5}"
keys="${KEYS:-120}"
read -r -a renderers <<<"${RENDERERS:-auto software opengl}"
for tool in Xvfb xdotool cmake; do
  command -v "$tool" >/dev/null || { echo "bench/window.sh: $tool is missing" >&2; exit 1; }
done

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBANDSCOPE_BUILD_TESTS=OFF \
  >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target bandscope >/dev/null

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, on the first free number Xvfb finds.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || { echo "bench/window.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# No sound card is needed: the bell plays into the void.
export SDL_AUDIODRIVER=dummy

# Nanoseconds the process has run, all its threads together; main_ns its first thread.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
main_ns() { awk '{ print $1 }' /proc/"$1"/task/"$1"/schedstat; }

# One run: starts the window, times each key and the idle prompt, and prints
# "p50_ms p99_ms idle_ms_per_10s peak_rss_mb threads idle_main_ms_per_10s".
measure_run() {
  local renderer="$1" dir="$work/run" id pid before after i
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && exec "$build_dir/bandscope" --renderer "$renderer" >/dev/null 2>&1) &
  program_pid=$!
  pid=$program_pid
  id="$(xdotool search --sync --onlyvisible --name '^bandscope' | head -n1)"
  xdotool windowfocus --sync "$id"
  sleep 1
  xdotool key space  # the title screen to the main menu
  sleep 0.5
  local cycle=(Down Up Return Escape)
  : >"$dir/keys"
  for ((i = 0; i < keys; i++)); do
    before="$(cpu_ns "$pid")"
    xdotool key "${cycle[i % 4]}"
    sleep 0.05
    after="$(cpu_ns "$pid")"
    echo $((after - before)) >>"$dir/keys"
  done
  xdotool key Return  # the file-name prompt, its cursor blinking
  sleep 1
  before="$(cpu_ns "$pid")"
  local main_before main_after
  main_before="$(main_ns "$pid")"
  sleep 10
  after="$(cpu_ns "$pid")"
  main_after="$(main_ns "$pid")"
  local idle=$((after - before)) idle_main=$((main_after - main_before))
  local peak threads
  peak="$(awk '/^VmHWM:/ { print $2 }' /proc/"$pid"/status)"
  threads="$(ls /proc/"$pid"/task | wc -l)"
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  program_pid=""
  sort -n "$dir/keys" | awk -v idle="$idle" -v peak="$peak" -v threads="$threads" \
    -v idle_main="$idle_main" '
    { v[NR] = $1 }
    function rank(q,   r) { r = int(q * NR); if (r < q * NR) r++; return v[r] }
    END { printf "%.3f %.3f %.2f %.1f %d %.2f\n", rank(0.5) / 1e6, rank(0.99) / 1e6,
                 idle / 1e6, peak / 1024, threads, idle_main / 1e6 }'
}

# "median (lowest-highest)" of column $1 of the runs' lines, with $2 decimals.
summary() {
  awk -v c="$1" '{ print $c }' | sort -n | awk -v d="$2" '
    { v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.*f (%.*f-%.*f)", d, m, d, v[1], d, v[NR] }'
}

gpu="no GPU render node"
compgen -G "/dev/dri/renderD*" >/dev/null && gpu="a GPU render node"
load_before="$(cut -d' ' -f1 /proc/loadavg)"
rows=()
for renderer in "${renderers[@]}"; do
  : >"$work/runs"
  for ((run = 0; run < runs; run++)); do measure_run "$renderer" >>"$work/runs"; done
  rows+=("| \`--renderer $renderer\` | $(summary 1 3 <"$work/runs") | $(summary 2 3 <"$work/runs") \
| $(summary 3 2 <"$work/runs") | $(summary 6 2 <"$work/runs") | $(summary 4 1 <"$work/runs") \
| $(summary 5 0 <"$work/runs") |")
done

processor="$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
sdl="$(dpkg-query -W -f='${Version}' libsdl2-2.0-0 2>/dev/null || echo unknown)"
xvfb="$(dpkg-query -W -f='${Version}' xvfb 2>/dev/null || echo unknown)"
cat <<MARKDOWN
## The window

Measured by \`bench/window.sh\` on Xvfb (1920 x 1080, 24 bits) at scale 2, $runs runs of
$keys keys each (Down, Up, Enter, Esc through the main menu and the file-name prompt),
then 10 s waiting at the file-name prompt with its cursor blinking. Machine: $processor,
$(nproc) processors, $gpu, Linux $(uname -r), SDL $sdl, Xvfb $xvfb; load average
$load_before before, $(cut -d' ' -f1 /proc/loadavg) after.

| renderer | per key p50 (ms) | per key p99 (ms) | idle at a prompt (ms per 10 s) | of it the window's thread | peak resident memory (MB) | threads |
|---|---|---|---|---|---|---|
$(printf '%s\n' "${rows[@]}")

Each figure is the median of the runs, the lowest and highest in brackets. Processor
time is the window process's, all its threads; a key's runs from its press to 50 ms
after. Targets: p99 under 2 ms a key, idle under 5 ms per 10 s, memory under
25 MB.
MARKDOWN
