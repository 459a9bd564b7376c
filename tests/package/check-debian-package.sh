#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with dpkg, runs the
# installed program for the usage line and one real capture of the installed
# sample form on a virtual display, and removes the package again.
# Needs root (CI runs as root on a throwaway machine); skipped otherwise.
# Usage: check-debian-package.sh BUILD_DIR
set -euo pipefail
build=$1
if [[ $(id -u) != 0 ]]; then echo "not root: skipped"; exit 77; fi
if dpkg-query -W formsnare >/dev/null 2>&1; then echo "formsnare already installed: skipped"; exit 77; fi

work=$(mktemp -d)
cleanup() { dpkg -r formsnare >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
package=$(ls "$work"/formsnare_1.0.0.0_*.deb)
dpkg-deb -f "$package" Package Version Depends
dpkg -i "$package" >/dev/null

usage=$(/usr/bin/formsnare | od -An -c | tr -s ' ')
[[ "$usage" == *"U s a g e : F o r m s n a r e"*"\r \n"* ]] || { echo "no usage line: $usage"; exit 1; }

result=$(xvfb-run -a /usr/bin/formsnare "file:///usr/share/formsnare/sample-form.html#autosubmit" 420 560 - - 4)
expected_start=$'name=Ada+Lovelace\nemail=ada%40example.org\n'
[[ "$result" == "$expected_start"* && "$result" == *$'action=run\nsource=sample\n_PROGRAM_=Formsnare'* ]] \
  || { echo "unexpected capture:"; echo "$result"; exit 1; }

dpkg -r formsnare >/dev/null
[[ ! -e /usr/bin/formsnare ]] || { echo "package removal left the program behind"; exit 1; }
echo "package ok"
