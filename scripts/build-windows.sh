#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the Windows programs with mingw-w64 into build-windows/ (or
# $KESTRUNE_WINDOWS_BUILD_DIR): kestrune.exe and kestrune-render.exe, linked statically so they
# import only Windows' own DLLs, and the tests, which CTest runs through Wine.
#   build-windows.sh            installs what is missing, builds the libraries once, then the program
#   build-windows.sh --zip DIR  also writes DIR/kestrune-VERSION-windows-x86_64.zip
# The libraries are built from the release tarballs in third_party/ into deps/, one folder per
# library and version, so they are built again only when a version changes. Says "build-windows: ok"
# in one line; the compilers' output goes to build-logs/, named on failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_WINDOWS_BUILD_DIR:-$root/build-windows}"
zip_folder=""
while [ $# -gt 0 ]; do
  case "$1" in
    --zip) zip_folder="${2:?--zip needs a folder}"; shift 2 ;;
    *) echo "build-windows: unknown option $1 (expected --zip DIR)" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh" --windows
logs="$root/build-logs"
mkdir -p "$logs" "$build/deps"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
prefix="$build/deps/prefix"
jobs="$(nproc)"

# Runs a step with its output in a log, and on failure names the log and shows its errors.
step() {
  local log="$logs/$1.log"
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "build-windows: failed; the output is in $log" >&2
    grep -m 20 -E "error|Error|ERROR" "$log" >&2 || tail -n 20 "$log" >&2
    exit 1
  fi
}

# Builds one library from its tarball and installs it into the shared prefix; a stamp named
# after the tarball marks it done. Arguments: tarball name, then CMake options.
library() {
  local name="$1"
  shift
  local stamp="$prefix/.built-$name"
  [ -e "$stamp" ] && return 0
  local started=$SECONDS
  local source="$build/deps/source"
  local tree="$build/deps/build/$name"
  mkdir -p "$source"
  rm -rf "${source:?}/$name" "$tree"
  if [ -e "$root/third_party/$name.tar.xz" ]; then
    tar -xJf "$root/third_party/$name.tar.xz" -C "$source"
  else
    # GoogleTest comes as sources with Debian's googletest package.
    cp -r /usr/src/googletest "$source/$name"
  fi
  step "windows-$name" cmake -S "$source/$name" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_INSTALL_INCLUDEDIR=include -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@"
  if [ "$name" = "${fltk_name}" ]; then
    # Only the core library: the dialog needs neither the image formats, forms nor fluid.
    step "windows-$name" cmake --build "$tree" -j "$jobs" --target fltk
    mkdir -p "$prefix/include/FL" "$prefix/lib"
    cp "$source/$name"/FL/*.H "$source/$name"/FL/*.h "$tree"/FL/*.h "$prefix/include/FL/"
    cp "$tree/lib/libfltk.a" "$prefix/lib/"
  else
    step "windows-$name" cmake --build "$tree" -j "$jobs" --target install
  fi
  rm -rf "${source:?}/$name" "$tree"
  touch "$stamp"
  echo "build-windows: $name built in $((SECONDS - started)) s"
}

fltk_name=fltk-1.3.11
library libpng-1.6.58 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_TOOLS=OFF
library kissfft-131.2.0 -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF -DKISSFFT_PKGCONFIG=OFF
library glew-2.2.0 -Dglew-cmake_BUILD_SHARED=OFF -DONLY_LIBS=ON
library SDL2-2.32.10 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# MP3 through the built-in decoder and WAVE, nothing loaded at run time.
library SDL2_mixer-2.8.1 -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_GME=OFF -DSDL2MIXER_MP3_MPG123=OFF
library "$fltk_name" -DFLTK_BUILD_TEST=OFF -DOPTION_USE_GL=OFF -DOPTION_BUILD_HTML_DOCUMENTATION=OFF \
  -DOPTION_BUILD_PDF_DOCUMENTATION=OFF
library "googletest-$(dpkg-query -W -f='${Version}' googletest)" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

# The program, its tests, and a zip of what a user needs.
started=$SECONDS
program="$build/program"
step windows-program cmake -S "$root" -B "$program" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release
step windows-program cmake --build "$program" -j "$jobs"
echo "build-windows: ok ($program, $((SECONDS - started)) s)"
[ -n "$zip_folder" ] || exit 0

version="$(sed -n 's/^project(kestrune VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
name="kestrune-$version-windows-x86_64"
staging="$build/zip/$name"
rm -rf "$build/zip"
mkdir -p "$staging/licenses"
cp "$program/kestrune.exe" "$program/kestrune-render.exe" "$staging/"
x86_64-w64-mingw32-strip "$staging"/*.exe
cp -r "$root/datas" "$staging/datas"
cp "$root/LICENSE" "$staging/licenses/kestrune.txt"
cp "$root/packaging/windows-README.txt" "$staging/README.txt"
# Each library's own license, from its release tarball.
while read -r tarball files; do
  for file in $files; do tar -xJOf "$root/third_party/$tarball.tar.xz" "$tarball/$file"; done >"$staging/licenses/$tarball.txt"
done <<LICENSES
SDL2-2.32.10 LICENSE.txt
SDL2_mixer-2.8.1 LICENSE.txt src/codecs/minimp3/LICENSE
libpng-1.6.58 LICENSE
kissfft-131.2.0 COPYING LICENSES/BSD-3-Clause
fltk-1.3.11 COPYING
glew-2.2.0 doc/glew.txt doc/mesa.txt doc/khronos.txt
LICENSES
cp /usr/share/doc/libz-mingw-w64/copyright "$staging/licenses/zlib.txt"
# Windows' own line ends for the texts a user opens in Notepad.
for text in "$staging/README.txt" "$staging"/licenses/*.txt; do sed -i 's/\r\?$/\r/' "$text"; done
mkdir -p "$zip_folder"
zip_path="$(cd "$zip_folder" && pwd)/$name.zip"
rm -f "$zip_path"
(cd "$build/zip" && zip -qr -9 "$zip_path" "$name")
echo "build-windows: $zip_path ($(du -k "$zip_path" | cut -f1) KiB)"
