#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build and
# the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh --sanitize

status=0
echo "== tests (RelWithDebInfo)"
ctest --test-dir build --output-on-failure -j 2 || status=1
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
ctest --test-dir build-sanitize --output-on-failure -j 2 || status=1
exit $status
