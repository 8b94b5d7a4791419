#!/bin/sh
# Builds the kernel tests as the web page builds the kernels (WebAssembly SIMD, with
# emscripten) and runs them under node: the page's vector paths against the same plain
# rules as the native suite. Installs what is missing first, as scripts/web.sh does.
# Usage: scripts/web_kernel_tests.sh
set -eu
cd "$(dirname "$0")/.."

missing=""
for p in emscripten nodejs cmake make googletest nlohmann-json3-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web kernel tests: please install as root:$missing" >&2
    exit 1
  fi
  echo "web kernel tests: installing$missing"
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $missing
fi

# Debian's emscripten runs its optimizer with node and finds its modules here.
export NODE_PATH=/usr/share/nodejs
build="build/web-kernel-tests"
cmake -S . -B "$build" --toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=Release -DBANDSCOPE_WEB_KERNEL_TESTS=ON >/dev/null
cmake --build "$build" -j 8 --target bandscope-kernel-tests
node --no-experimental-fetch "$build/bandscope-kernel-tests.js"
