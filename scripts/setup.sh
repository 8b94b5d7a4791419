#!/bin/sh
# Installs the Debian packages bandscope needs to build, run and test, when missing.
# Uses sudo when not run as root.
set -eu

packages="cmake make g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev nlohmann-json3-dev
libgtest-dev console-setup-linux xvfb xdotool libgdal-dev xplanet-images clang-14 libclang-rt-14-dev
pybind11-dev python3-dev python3-numpy python3-pytest"

missing=""
for p in $packages; do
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
  echo "setup: please install as root:$missing" >&2
  exit 1
fi
echo "setup: installing$missing"
# Another package manager at work (an unattended upgrade) is waited for, up to 10 min.
$as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $missing
