#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that are missing, on anything from a bare Debian 12 up, and
# says so in one line; apt's own output goes to build-logs/setup.log.
#   setup.sh          what building and playing need
#   setup.sh --test   also what the headless test run needs (Xvfb, ffmpeg, Graphviz, packaging checks)
#   setup.sh --package  also what making and checking the release packages needs
#   setup.sh --tools  also the content generators' and video tools (Python, sox, lame, ...)
#   setup.sh --bench  also a window manager, which the benchmarks of the viewer's keys need
#   setup.sh --windows  also the Windows cross-compiler and Wine, which run the Windows build
#   setup.sh --sync   also a sound server and the recording tools of scripts/sync-check.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
log="$root/build-logs/setup.log"

# fluid: FLTK's CMake package names its program, and configuring fails without it.
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libglew-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri libegl-mesa0
  libpng-dev zlib1g-dev libkissfft-dev libpulse-dev libfltk1.3-dev fluid fonts-dejavu-core
  libgtest-dev googletest libbenchmark-dev
)
# file: CPack finds the programs with it before dpkg-shlibdeps (dpkg-dev) reads their libraries.
packaging=(file dpkg-dev lintian appstream desktop-file-utils)
for option in "$@"; do
  case "$option" in
    --test)
      packages+=(xvfb xauth xdotool x11-utils python3 graphviz ffmpeg "${packaging[@]}") ;;
    --package)
      packages+=("${packaging[@]}") ;;
    --bench)
      packages+=(openbox) ;;
    --windows)
      packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 xz-utils zip) ;;
    --sync)
      packages+=(xvfb xauth pulseaudio pulseaudio-utils ffmpeg python3 python3-numpy) ;;
    --tools)
      packages+=(python3 python3-numpy python3-pil ffmpeg lame sox libsox-fmt-mp3 imagemagick bc) ;;
    *)
      echo "setup: unknown option $option (expected --test, --package, --bench, --tools, --sync or --windows)" >&2
      exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: ok (nothing to install)"
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup: missing packages and no sudo; as root run: apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi

mkdir -p "$(dirname "$log")"
echo "setup: installing ${missing[*]}"
if ! { "${as_root[@]}" apt-get update && "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y \
        --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  echo "setup: apt-get failed; its output is in $log" >&2
  tail -n 5 "$log" >&2
  exit 1
fi
echo "setup: ok"
