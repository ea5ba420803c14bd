#!/usr/bin/env bash
# Sets up what is missing, builds optimised, and prints every benchmark's figures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --test --bench
KESTRUNE_BUILD_DIR="$root/build-release" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release
cd "$root"
if [ -x build-release/bench/bench_cpu ]; then build-release/bench/bench_cpu; fi
xvfb-run -a -s "-screen 0 1280x1024x24" build-release/bench/bench_frames "$@"
# The viewer's keys under a window manager, as on a desktop: without one, SDL waits 100 ms for
# an answer to every full-screen switch.
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'openbox >/dev/null 2>&1 & sleep 1; exec build-release/bench/bench_keys'
