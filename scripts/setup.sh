#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need; does nothing when all
# are present. With --tools it also installs what the content generators and the render
# tool's video output use (Python with numpy and Pillow, fonts, ffmpeg, lame, sox).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libglew-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri libegl-mesa0
  libpng-dev zlib1g-dev libkissfft-dev libfltk1.3-dev
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils python3
)
if [ "${1:-}" = "--tools" ]; then
  packages+=(python3-numpy python3-pil fonts-dejavu-core ffmpeg lame sox libsox-fmt-mp3 imagemagick bc)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
