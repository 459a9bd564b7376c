#!/usr/bin/env bash
# One command for every benchmark on a fresh machine: installs what is
# missing (zenity and yad included), builds, and prints the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --bench
# A build of its own, which logs the moment of each navigation decision.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DFORMSNARE_BENCH=ON -DFORMSNARE_BENCH_LOG=ON >/dev/null
cmake --build build-bench -j "$(nproc)" >&2
echo "== field store: AddField cost per pair as the store grows"
build-bench/bench/field_store_bench
echo "== parse and compose: throughput and memory"
build-bench/bench/compose_bench
/usr/bin/python3 bench/run_bench.py --build build-bench "$@"
