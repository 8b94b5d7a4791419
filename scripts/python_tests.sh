#!/bin/sh
# Runs the Python module's tests (tests/python) with the system's python3 against the
# module and the native program of a build; pytest's closing line ends the output.
# Usage: scripts/python_tests.sh [BUILD_DIR]   (default build/release)
set -u
cd "$(dirname "$0")/.." || exit 1
build="${1:-build/release}"
if ! ls "$build"/python/bandscope.*.so >/dev/null 2>&1; then
  echo "python tests: no Python module in $build (is pybind11-dev installed? scripts/install.sh build)" >&2
  exit 1
fi
# No cache or byte code left in the source tree.
PYTHONPATH="$build/python" BANDSCOPE_BUILD_DIR="$build" PYTHONDONTWRITEBYTECODE=1 \
  /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/python
status=$?
# Exit 5: pytest found no tests, which would pass silently.
if [ "$status" -eq 5 ]; then
  echo "python tests: pytest collected no tests in tests/python" >&2
  exit 1
fi
exit "$status"
