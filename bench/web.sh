#!/bin/bash
# Measures the web page in headless Chromium and prints the Markdown section "The web
# page" of docs/performance.md:
#   - the site's transfer size, each file gzip-compressed, against 1.5 MB;
#   - page load to the title screen's key wait against 1 s;
#   - the slowest key of a recorded session, played key by key, against one frame;
#   - each kernel in the browser (as the page builds it, with WebAssembly SIMD, and without it)
#     against the native build, on the same images with the same timer.
# Usage: bench/web.sh [BUILD_DIR]   (default build-bench-web; configured and built here)
# Needs: emscripten, nodejs and npm, chromium, console-setup-linux (scripts/web.sh
# installs the first ones); puppeteer-core comes from tests/web (npm ci there).
# RUNS=N sets how many runs each figure is the median of (default 7).
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(realpath -m "${1:-$source_dir/build-bench-web}")"
for tool in emcc node npm "${CHROMIUM:-/usr/bin/chromium}"; do
  command -v "$tool" >/dev/null || { echo "bench/web.sh: $tool is missing" >&2; exit 1; }
done

if [[ ! -d "$source_dir/tests/web/node_modules/puppeteer-core" ]]; then
  (cd "$source_dir/tests/web" && npm ci --no-audit --no-fund >/dev/null)
fi

# The native kernel timer, alone (no OpenCV), built as bench/run.sh builds the program.
cmake -S "$source_dir" -B "$build_dir/native" -DCMAKE_BUILD_TYPE=Release -DBANDSCOPE_BENCH=ON \
  -DBANDSCOPE_BENCH_OPENCV=OFF -DBANDSCOPE_BUILD_TESTS=OFF -DBANDSCOPE_WITH_SDL=OFF >/dev/null
cmake --build "$build_dir/native" -j"$(nproc)" --target bandscope_kernel_timer >/dev/null

# The site as scripts/web.sh builds it, and the kernel timer for the browser. Debian's
# emscripten runs its optimizer with node and finds its modules here.
export NODE_PATH=/usr/share/nodejs
cmake -S "$source_dir" -B "$build_dir/wasm" \
  --toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=Release -DBANDSCOPE_WEB_BENCH=ON >/dev/null
cmake --build "$build_dir/wasm" -j"$(nproc)" >/dev/null

node "$source_dir/bench/web/run.mjs" "$build_dir/wasm/site" "$build_dir/wasm/kernel-bench" \
  "$build_dir/native/bench/bandscope_kernel_timer"
