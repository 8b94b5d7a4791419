#!/bin/sh
# Builds the kernel tests as the web page builds the kernels (WebAssembly SIMD, with
# emscripten) and runs them under node: the page's vector paths against the same plain
# rules as the native suite. Installs what is missing first (scripts/install.sh web).
# Usage: scripts/web_kernel_tests.sh
set -eu
cd "$(dirname "$0")/.."

scripts/install.sh web

# Debian's emscripten runs its optimizer with node and finds its modules here.
export NODE_PATH=/usr/share/nodejs
build="build/web-kernel-tests"
cmake -S . -B "$build" --toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=Release -DBANDSCOPE_WEB_KERNEL_TESTS=ON >/dev/null
cmake --build "$build" -j 8 --target bandscope-kernel-tests
node --no-experimental-fetch "$build/bandscope-kernel-tests.js"
