#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes every release artifact of the committed HEAD into dist/: the source tarball, the two
# Debian packages (checked with lintian and appstreamcli), the relocatable Linux tarball and
# SHA256SUMS, and the Windows zip (cross-built with mingw-w64). Sets up what is missing first;
# says each step in one line.
#   release.sh          the artifacts above
#   release.sh --video  also the 1920x1080 60 fps capture with its music
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
video=0
for option in "$@"; do
  case "$option" in
    --video) video=1 ;;
    *)
      echo "release: unknown option $option (expected --video)" >&2
      exit 2 ;;
  esac
done
started=$SECONDS
cd "$root"
if [ "$video" = 1 ]; then "$root/scripts/setup.sh" --package --test; else "$root/scripts/setup.sh" --package; fi

# One commit, one set of bytes: every time stamp is the commit's, and the build compiles in no
# path of this machine (KESTRUNE_DISTRIBUTION).
SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct)"
export SOURCE_DATE_EPOCH
# The distribution's own flags, with every hardening feature: stack protector, fortified
# functions, read-only relocations bound at start-up. Build type None adds nothing to them.
flags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS) \
$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
linkFlags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
build="$root/build-release"
KESTRUNE_BUILD_DIR="$build" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=None -DKESTRUNE_DISTRIBUTION=ON \
  -DBUILD_TESTING=OFF -DKESTRUNE_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$linkFlags"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
dist="$root/dist"
rm -rf "$dist"
mkdir -p "$dist"
log="$root/build-logs/release.log"
: >"$log"

git -C "$root" archive --format=tar.gz --prefix="kestrune-$version/" -o "$dist/kestrune-$version.tar.gz" HEAD

packages="$build/packages"
rm -rf "$packages"
if ! cpack --config "$build/CPackConfig.cmake" -B "$packages" >>"$log" 2>&1; then
  echo "release: cpack failed; its output is in $log" >&2
  exit 1
fi
cp "$packages"/*.deb "$dist/"
# No error and no warning; the info tags that stay are named in docs/packaging.md.
if ! lintian --pedantic "$dist"/*.deb >"$build/lintian.txt" 2>&1 || grep -q '^[EW]:' "$build/lintian.txt"; then
  echo "release: lintian objects to the packages:" >&2
  grep '^[EW]:' "$build/lintian.txt" >&2 || cat "$build/lintian.txt" >&2
  exit 1
fi
appstreamcli validate --pedantic --no-net "$build/packaging/"*.metainfo.xml >>"$log" 2>&1 || {
  echo "release: appstreamcli rejects the metainfo; its words are in $log" >&2
  exit 1
}

# The relocatable tree: bin/ and share/ in one folder that runs wherever it is unpacked.
name="kestrune-$version-linux-x86_64"
stage="$build/stage"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage/$name" --strip >>"$log"
tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner -C "$stage" -cf - "$name" |
  gzip -9n >"$dist/$name.tar.gz"

if [ "$video" = 1 ]; then
  echo "release: rendering the 1920x1080 60 fps capture"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/kestrune-render" --data "$root/datas" --size 1920x1080 \
    --fps 60 --quiet --video "$dist/kestrune-$version-1920x1080-60fps.mp4"
fi

# The Windows zip is written into dist/ here, so the checksums cover it too;
# KESTRUNE_SKIP_WINDOWS=1 leaves it out, as it does in the test command.
if [ "${KESTRUNE_SKIP_WINDOWS:-0}" != 1 ]; then "$root/scripts/build-windows.sh" --zip "$dist"; fi

(cd "$dist" && sha256sum -- * >SHA256SUMS)
echo "release: ok ($dist, $((SECONDS - started)) s)"
ls -l "$dist" | tail -n +2
