#!/bin/sh
# Configures and builds one preset (default: release) after the set-up.
# Usage: scripts/build.sh [debug|release|sanitize]
set -eu
cd "$(dirname "$0")/.."
preset="${1:-release}"
scripts/install.sh build run
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
