#!/bin/sh
# Sets up, builds the programs, and starts bandscope in a window, in build/run: a folder holding
# the help file and the sample images. The help file is the program's and is brought
# up to date each time; of the samples only those build/run lacks are copied in, so
# images saved there and samples changed there are never overwritten. Arguments go to
# the program (for instance --scale 3, --fullscreen, or --headless --keys FILE).
set -eu
cd "$(dirname "$0")/.."
scripts/install.sh build run
cmake --preset release >/dev/null
# Only the programs and the Earth samples: the window opens without the test suite
# being built first.
targets="bandscope"
if cmake --build --preset release --target help | grep -q "earth_samples"; then
  targets="$targets earth_samples"
fi
# shellcheck disable=SC2086
cmake --build --preset release -j "$(nproc)" --target $targets
mkdir -p build/run
# Copies each file given into build/run unless build/run has an entry of that name.
copy_missing() {
  for file in "$@"; do
    target="build/run/$(basename "$file")"
    if [ -f "$file" ] && [ ! -e "$target" ] && [ ! -L "$target" ]; then
      cp "$file" "$target"
    fi
  done
}
cp assets/HLPINF.TXT build/run/
copy_missing assets/samples/*
# The Earth scenes that the build imports beside the generated samples.
copy_missing build/release/samples/EARTH_*
cd build/run
exec ../release/bandscope "$@"
