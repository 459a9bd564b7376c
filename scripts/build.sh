#!/usr/bin/env bash
# Builds the program and its tests into build/. With --all, also a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/) and the
# libFuzzer targets built with clang (build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

if [[ "${1:-}" == "--all" ]]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DFORMSNARE_SANITIZE=ON >/dev/null
  cmake --build build-sanitize -j "$jobs"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFORMSNARE_FUZZ=ON -DFORMSNARE_WINDOW=OFF -DFORMSNARE_TESTS=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs"
fi
