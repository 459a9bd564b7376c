#!/usr/bin/env bash
# Builds the program and its tests into build/ (build output on standard
# error, so that a caller of the demo sees only the result). With --all, also a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/) and the
# libFuzzer targets built with clang (build-fuzz/), every warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# The test command's builds (--all) turn every warning into an error.
strict=()
if [[ "${1:-}" == "--all" ]]; then
  strict=(-DFORMSNARE_WERROR=ON)
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${strict[@]}" >/dev/null
cmake --build build -j "$jobs" >&2

if [[ "${1:-}" == "--all" ]]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DFORMSNARE_SANITIZE=ON "${strict[@]}" >/dev/null
  cmake --build build-sanitize -j "$jobs" >&2
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFORMSNARE_FUZZ=ON -DFORMSNARE_WINDOW=OFF "${strict[@]}" >/dev/null
  cmake --build build-fuzz -j "$jobs" >&2
fi
