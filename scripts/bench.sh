#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds optimised, and prints every benchmark's figures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --test --bench
KESTRUNE_BUILD_DIR="$root/build-release" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release
cd "$root"
if [ -x build-release/bench/bench_cpu ]; then build-release/bench/bench_cpu; fi
xvfb-run -a -s "-screen 0 1280x1024x24" build-release/bench/bench_frames "$@"
# The export as a user runs it: the whole production to a 1280x720 30 fps video with its music.
video="$(mktemp -d)"
trap 'rm -rf "$video"' EXIT
begin=$(date +%s.%N)
xvfb-run -a -s "-screen 0 1280x1024x24" build-release/kestrune-render --quiet --size 1280x720 --fps 30 \
  --video "$video/production.mp4"
end=$(date +%s.%N)
awk -v a="$begin" -v b="$end" -v bytes="$(stat -c %s "$video/production.mp4")" \
  'BEGIN { s = b - a; printf "\nexport, the whole production at 1280x720 30 fps with its music: %.0f s for its 162 s (%.2fx real time), %.1f MB\n", s, 162 / s, bytes / 1e6 }'
# The viewer's keys under a window manager, as on a desktop: without one, SDL waits 100 ms for
# an answer to every full-screen switch.
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'openbox >/dev/null 2>&1 & sleep 1; exec build-release/bench/bench_keys'
