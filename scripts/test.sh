#!/bin/sh
# Sets up, builds one preset (default: release) and runs the whole test suite.
# Usage: scripts/test.sh [debug|release|sanitize]
set -eu
cd "$(dirname "$0")/.."
preset="${1:-release}"
scripts/install.sh test
scripts/build.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
