#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libbullet-dev libsdl2-dev libepoxy-dev libglm-dev libopenal-dev libimgui-dev
  nlohmann-json3-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev clang-format
  # The analytics SDK uploads its events over HTTP.
  libcurl4-openssl-dev
  # Recordings of level attempts are packed with zlib.
  zlib1g-dev
  fonts-dejavu-core libgl1-mesa-dri
  # SDL opens its offscreen GL context through EGL, which it loads at run time.
  libegl1 libegl-mesa0
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  sudo apt-get update -qq || true
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
