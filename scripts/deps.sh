#!/usr/bin/env bash
# Installs the Debian packages the tool and its tests need, when missing.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config git python3
  libsdl2-dev libglew-dev libdevil-dev libimgui-dev libstb-dev
  nlohmann-json3-dev libluajit-5.1-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-apps imagemagick sox
  clang-14 libclang-rt-14-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
