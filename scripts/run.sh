#!/bin/sh
# Sets up, builds, and starts bandscope in a window, in build/run: a folder holding
# the help file and the sample images. Arguments go to the program
# (for instance --scale 3, --fullscreen, or --headless --keys FILE).
set -eu
cd "$(dirname "$0")/.."
scripts/build.sh release
mkdir -p build/run
cp assets/HLPINF.TXT build/run/
if [ -d assets/samples ] && [ -n "$(ls -A assets/samples)" ]; then
  cp -R assets/samples/. build/run/
fi
# The Earth scenes that the build imports beside the generated samples.
for scene in build/release/samples/EARTH_*; do
  if [ -e "$scene" ]; then cp "$scene" build/run/; fi
done
cd build/run
exec ../release/bandscope "$@"
