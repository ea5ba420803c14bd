#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Memcheck over a short headless render (two seconds of the production around the cube field):
# fails on any invalid read or write and on memory the program itself allocated and lost.
# Leaks inside the GL driver, X11 and SDL are left to their makers (valgrind.supp).
# usage: tools/hardening/valgrind_render.sh [BUILD_DIR]   (default build/; runs under Xvfb)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cd "$root"
# Mesa unloads its driver when the display closes; kept loaded, its frames keep their names for
# the suppressions.
driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
xvfb-run -a -s "-screen 0 1280x1024x24" env LD_PRELOAD="$driver" valgrind --tool=memcheck --error-exitcode=1 \
  --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --suppressions="$root/tools/hardening/valgrind.supp" --num-callers=30 \
  "$build/kestrune-render" --size 160x90 --fps 10 --from 40000 --frames 42000 --out "$out" --quiet
echo "memcheck: no invalid access, nothing of ours definitely lost"
