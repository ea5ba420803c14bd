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
# Then the whole production rendered headless while its resident memory is sampled each
# second: after the first 10 s it must stay flat. KESTRUNE_SKIP_MEMORY=1 leaves that out.
if [ "${KESTRUNE_SKIP_MEMORY:-0}" != 1 ]; then /usr/bin/python3 "$root/tools/hardening/memory_growth.py" --build "$root/build"; fi
