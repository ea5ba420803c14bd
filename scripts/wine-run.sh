#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine as the tests need it: a Wine folder of the project's own
# ($KESTRUNE_WINE_PREFIX, by default build-windows/wine), made once, quietly, without the .NET
# and browser installers Wine offers; Wine's own chatter off. The exit status is the program's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${KESTRUNE_WINE_PREFIX:-$root/build-windows/wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$(dirname "$WINEPREFIX")"
# Tests start in parallel; only one of them makes the folder.
(
  flock 9
  if [ ! -e "$WINEPREFIX/system.reg" ]; then wine wineboot --init >/dev/null 2>&1; fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
