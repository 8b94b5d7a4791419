#!/bin/sh
# Formats every tracked C++ file with Debian's clang-format and the committed
# .clang-format, or with --check only says which differ and fails if any does.
# Usage: scripts/format.sh [--check]
set -eu
cd "$(dirname "$0")/.."
scripts/install.sh test
files="$(git ls-files '*.cpp' '*.h' '*.cc' '*.hpp')"
if [ "${1:-}" = "--check" ]; then
  # shellcheck disable=SC2086
  clang-format --dry-run -Werror $files
else
  # shellcheck disable=SC2086
  clang-format -i $files
fi
