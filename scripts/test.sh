#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test headless under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)"
# Then the same suite and a span of the production under AddressSanitizer and
# UndefinedBehaviorSanitizer; KESTRUNE_SKIP_SANITIZERS=1 leaves that out.
if [ "${KESTRUNE_SKIP_SANITIZERS:-0}" != 1 ]; then "$root/tests/sanitizer/run.sh"; fi
