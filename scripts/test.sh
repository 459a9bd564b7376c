#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build,
# the sanitizer build, and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh --all

status=0
echo "== tests (RelWithDebInfo)"
ctest --test-dir build --output-on-failure -j 2 || status=1
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
# Everything but what only repeats the normal build's runs on other desktops,
# with callers' scripts, or many times over (runs side by side): those add no
# code path of ours;
# and the signals in the first milliseconds, since this build maps the
# window's libraries at start (see CMakeLists.txt).
ctest --test-dir build-sanitize --output-on-failure -j 2 \
  -E 'Desktops|CallerExample|SignalToTheWholeProcessGroup|EarlySignal|RunsSideBySide' || status=1
echo "== fuzz smoke runs"
ctest --test-dir build-fuzz --output-on-failure -j 2 || status=1
exit $status
