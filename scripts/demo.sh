#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program on the bundled
# sample form. With a display the form waits for you; without one (a server,
# CI) it runs on a virtual display and the sample fills itself in and submits.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh

form="file://$PWD/samples/sample-form.html"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/formsnare "$form" 420 560 - - 4
else
  echo "No display: running on a virtual one; the sample submits itself." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/formsnare "$form#autosubmit" 420 560 - - 4
fi
