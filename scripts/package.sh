#!/bin/sh
# Builds the Debian package (build/package/bandscope_VERSION_ARCH.deb) and checks it
# with lintian: any error or warning fails.
# Usage: scripts/package.sh
set -eu
cd "$(dirname "$0")/.."
scripts/install.sh build run test
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DBANDSCOPE_PACKAGE_BUILD=ON >/dev/null
cmake --build build/package -j "$(nproc)"
(cd build/package && rm -f bandscope_*.deb && cpack -G DEB >/dev/null)
deb="$(ls build/package/bandscope_*.deb)"
echo "package: $deb"
# --fail-on warning: a warning is as much a fault of the package as an error.
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
