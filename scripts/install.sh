#!/bin/sh
# Installs the Debian packages of the named groups that are missing, in one apt run;
# every other script and .ci/run asks it for the groups they need. Uses sudo when not
# run as root.
#   build  the native build: compiler, CMake, the libraries, GoogleTest (the suite is
#          part of the default build), the Python module's headers, the Earth image
#          the samples are imported from
#   run    what the programs read when they run: the console font
#   test   running the suite and its checks: the X server and xdotool of the window
#          tests, clang for the sanitizer's soak and the fuzz targets, pytest,
#          clang-format, lintian
#   web    the web page and its browser tests: emscripten, node and npm, Chromium
# Usage: scripts/install.sh GROUP...
set -eu

packages=""
for group in "$@"; do
  case "$group" in
    build) packages="$packages cmake make g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev
      nlohmann-json3-dev libgdal-dev libgtest-dev xplanet-images pybind11-dev python3-dev
      python3-numpy" ;;
    run) packages="$packages console-setup-linux" ;;
    test) packages="$packages xvfb xdotool clang-14 libclang-rt-14-dev python3-pytest
      clang-format lintian" ;;
    web) packages="$packages emscripten nodejs:node npm:npm chromium:chromium cmake make
      googletest nlohmann-json3-dev console-setup-linux" ;;
    *) echo "install: no group \"$group\" (build, run, test, web)" >&2; exit 2 ;;
  esac
done

# A package written NAME:COMMAND is there when the command is, however it came.
missing=""
for entry in $packages; do
  p="${entry%%:*}"
  case " $missing " in *" $p "*) continue ;; esac
  if [ "$p" != "$entry" ] && command -v "${entry#*:}" >/dev/null 2>&1; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "install: please install as root:$missing" >&2
  exit 1
fi
echo "install:$missing"
# Another package manager at work (an unattended upgrade) is waited for, up to 10 min.
$as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $missing
