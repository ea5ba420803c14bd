#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds into build/ (or $KESTRUNE_BUILD_DIR); extra arguments go to CMake.
# Says "build: ok" in one line; the compiler's output goes to build-logs/, named on failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRUNE_BUILD_DIR:-$root/build}"
log="$root/build-logs/$(basename "$build").log"
mkdir -p "$(dirname "$log")"
if ! { cmake -S "$root" -B "$build" -G Ninja "$@" && cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1; then
  echo "build: failed; the output is in $log" >&2
  grep -m 20 -E "error|Error|ERROR" "$log" >&2 || tail -n 20 "$log" >&2
  exit 1
fi
echo "build: ok ($build)"
