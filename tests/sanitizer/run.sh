#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The suite built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or
# $KESTRUNE_ASAN_BUILD_DIR), then a 20 s span of the production rendered by the same build.
# Any report fails the run; only driver leaks are suppressed (tests/sanitizer/lsan.supp).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KESTRUNE_ASAN_BUILD_DIR:-$root/build-asan}"
# Set before building too: test discovery runs every test executable.
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
KESTRUNE_BUILD_DIR="$build" "$root/scripts/build.sh" -DKESTRUNE_SANITIZE=ON -DKESTRUNE_BENCH=OFF
# Mesa unloads its driver (and its EGL library, when SDL makes the context through EGL) when
# the display closes, after which a leak inside them has no module name left to match:
# keeping them loaded lets lsan.supp recognise them.
libs="/usr/lib/$(gcc -print-multiarch)"
preload=""
for library in "$libs/dri/swrast_dri.so" "$libs/libEGL_mesa.so.0"; do
  if [ -f "$library" ]; then preload="$preload${preload:+ }$library"; fi
done
if [ -n "$preload" ]; then
  export LD_PRELOAD="$preload" ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi
cd "$build"
# The Wine tests hold the Windows build against this one; the test command runs them last.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" -LE wine

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cd "$root"
echo "Sanitized render of 35 s to 55 s"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/kestrune-render" --size 320x180 --fps 10 --from 35000 \
  --to 55000 --frames 55000 --out "$out" --quiet
echo "Sanitized render: no report"
