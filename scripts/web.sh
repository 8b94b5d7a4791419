#!/bin/sh
# Builds bandscope's web page into build/web/site, installing what is missing first
# (Debian's emscripten, npm for the libraries the page ships, and the console font).
# With --serve it then serves the site on localhost (or on ADDR: 0.0.0.0 for the whole
# network) and prints the address; any static web server can serve the folder.
# Usage: scripts/web.sh [--serve [PORT] [--host ADDR]]
set -eu
cd "$(dirname "$0")/.."

scripts/install.sh web

# Debian's emscripten runs its optimizer with node and finds its modules here, also
# when the node on the path is not Debian's.
export NODE_PATH=/usr/share/nodejs
# The Earth scenes are imported by the native program (scripts/build.sh release, with
# Debian's xplanet-images): the site takes them from its samples when they are there.
native_samples=""
if [ -f build/release/samples/EARTH_R.HDR ]; then
  native_samples="$(pwd)/build/release/samples"
else
  echo "web: no build/release/samples/EARTH_R.HDR: the site has no Earth scenes" \
       "(scripts/build.sh release with xplanet-images installed makes them)"
fi
cmake --preset web -DBANDSCOPE_NATIVE_SAMPLES="$native_samples"
cmake --build --preset web -j "$(nproc)"
echo "web: the site is in build/web/site"

if [ "${1:-}" = "--serve" ]; then
  shift
  exec node tests/web/serve.mjs build/web/site "$@"
fi
