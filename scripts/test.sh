#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds, and runs every test headless under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --test
# A desktop session always has a runtime folder; without one (a bare root shell), a library
# probing for a Wayland display writes a warning into the output the tests read.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
fi
# Warnings are errors here, so a change that adds one fails.
"$root/scripts/build.sh" -DKESTRUNE_WERROR=ON
cd "$root/build"
# The Wine tests wait for the Windows build, at the end.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" -LE wine
# Then the same suite and a span of the production under AddressSanitizer and
# UndefinedBehaviorSanitizer; KESTRUNE_SKIP_SANITIZERS=1 leaves that out.
if [ "${KESTRUNE_SKIP_SANITIZERS:-0}" != 1 ]; then "$root/tests/sanitizer/run.sh"; fi
# Last, the memory check: the production rendered three times in one process, whose settled
# passes must keep no memory. First it must catch a 1 KiB leak per frame made on purpose.
# KESTRUNE_SKIP_MEMORY=1 leaves this out.
if [ "${KESTRUNE_SKIP_MEMORY:-0}" != 1 ]; then
  growth=("$root/tools/hardening/memory_growth.py" --build "$root/build")
  status=0
  /usr/bin/python3 "${growth[@]}" --to 60000 --leak-per-frame 1024 >/dev/null || status=$?
  if [ "$status" -ne 1 ]; then
    echo "memory check: a 1 KiB leak per frame went unseen (status $status)" >&2
    exit 1
  fi
  echo "memory check: a 1 KiB leak per frame is caught"
  /usr/bin/python3 "${growth[@]}"
fi
# Last, the Windows build: its tests run as Windows programs under Wine, then the tests that
# hold its programs against this build's. KESTRUNE_SKIP_WINDOWS=1 leaves this out.
if [ "${KESTRUNE_SKIP_WINDOWS:-0}" != 1 ]; then
  "$root/scripts/build-windows.sh"
  windows="${KESTRUNE_WINDOWS_BUILD_DIR:-$root/build-windows}/program"
  export KESTRUNE_WINDOWS_PROGRAMS="$windows"
  # The Wine folder is made before the tests, whose listing through Wine has a time limit.
  "$root/scripts/wine-run.sh" cmd /c exit
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c \
    'cd "$1" && ctest --output-on-failure -j "$(nproc)" && cd "$2" && ctest --output-on-failure -L wine' \
    - "$windows" "$root/build"
fi
