#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds one libFuzzer target with AddressSanitizer and UndefinedBehaviorSanitizer (clang) and
# runs it for SECONDS on its corpus under tests/fuzz/corpus/TARGET, which it grows; findings
# are written to build-fuzz/findings/TARGET. Afterwards minimise with: run.sh TARGET merge
# Targets: mesh_loader input_reads png_decode asset_names
set -euo pipefail
usage="usage: tests/fuzz/run.sh TARGET SECONDS|merge"
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
target="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KESTRUNE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
corpus="$root/tests/fuzz/corpus/$target"
findings="$build/findings/$target"
[ -d "$corpus" ] || { echo "no corpus folder $corpus" >&2; echo "$usage" >&2; exit 2; }

# Two fuzzers started together must not build in the same folder at once.
mkdir -p "$build"
flock "$build/.build-lock" bash -c '
  CC=clang-14 CXX=clang++-14 cmake -S "$1" -B "$2" -G Ninja -DKESTRUNE_SANITIZE=ON -DKESTRUNE_FUZZ=ON \
    -DKESTRUNE_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION" \
    >/dev/null
  cmake --build "$2" --target "fuzz_$3"' build "$root" "$build" "$target"
mkdir -p "$findings"
# The loaders read a scratch file per input: keep it in memory when the machine allows.
[ -d /dev/shm ] && export TMPDIR=/dev/shm

# Small inputs keep the corpus small; the loaders print one line per refused file, so the
# target's own standard error is closed (libFuzzer still reports what it finds).
options=(-max_len=4096 -close_fd_mask=2 -artifact_prefix="$findings/" -print_final_stats=1)
if [ "$2" = merge ]; then
  minimised="$(mktemp -d)"
  "$build/tests/fuzz/fuzz_$target" -merge=1 "${options[@]}" "$minimised" "$corpus"
  rm -f "$corpus"/*
  cp "$minimised"/* "$corpus"/
  rm -rf "$minimised"
  echo "$target: $(ls "$corpus" | wc -l) files, $(du -sh "$corpus" | cut -f1)"
else
  "$build/tests/fuzz/fuzz_$target" "${options[@]}" -max_total_time="$2" "$corpus"
fi
