#!/usr/bin/env bash
# Installs every Debian package Zelvora needs to build, test and run. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format clang-tidy clang lld
  libglm-dev nlohmann-json3-dev libsqlite3-dev libbullet-dev librecast-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev libunwind-dev libstb-dev libsdl2-dev libimgui-dev
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libgl-dev libgl1-mesa-dri xvfb xauth
  fonts-dejavu-core python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
