#!/usr/bin/env bash
# Builds the Debian package and checks it as a packager would: lintian
# --pedantic shows no error and no warning, the binary is stripped and
# hardened, and every file is where Debian wants it. With
# FORMSNARE_TEST_INSTALL=1 (the test command sets it; it needs root on a
# throwaway machine), it also installs the package, runs the installed
# program for the usage line and one real capture of the sample form, and
# removes it again.
# Usage: check-debian-package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
package=$(ls "$work"/formsnare_1.0.0.0_*.deb)
dpkg-deb -f "$package" Package Version Depends Maintainer

tags=$(lintian --pedantic --suppress-tags running-with-root-privileges "$package" 2>&1 | grep -E '^[EW]: ' || true)
[[ -z $tags ]] || { echo "lintian:"; echo "$tags"; exit 1; }

dpkg-deb -x "$package" "$work/root"
for file in usr/bin/formsnare usr/share/man/man1/formsnare.1.gz usr/share/doc/formsnare/copyright \
            usr/share/doc/formsnare/changelog.gz usr/share/formsnare/sample-form.html \
            usr/share/doc/formsnare/examples/read-form.sh usr/share/doc/formsnare/examples/read-form.sas \
            usr/share/bash-completion/completions/formsnare usr/share/locale/de/LC_MESSAGES/formsnare.mo; do
  [[ -f "$work/root/$file" ]] || { echo "missing in the package: $file"; exit 1; }
done
for module in formsnare-desktop.so web-extensions/formsnare-submission.so; do
  compgen -G "$work/root/usr/lib/formsnare/$module" >/dev/null || compgen -G "$work/root/usr/lib/*/formsnare/$module" >/dev/null \
    || { echo "missing in the package: $module"; exit 1; }
done
[[ -x "$work/root/usr/share/doc/formsnare/examples/read_form.py" ]] || { echo "examples lost their run bits"; exit 1; }

binary=$work/root/usr/bin/formsnare
sections=$(readelf -SW "$binary") dynamic=$(readelf -dW "$binary") segments=$(readelf -lW "$binary")
symbols=$(readelf -sW --dyn-syms "$binary")
grep -q '\.symtab' <<<"$sections" && { echo "the binary is not stripped"; exit 1; }
grep -q 'FLAGS_1.*NOW.*PIE' <<<"$dynamic" || { echo "not PIE with immediate binding"; exit 1; }
grep -q GNU_RELRO <<<"$segments" || { echo "no RELRO"; exit 1; }
grep -q '__stack_chk_fail' <<<"$symbols" || { echo "no stack protector"; exit 1; }
grep -qE '__[a-z]+_chk@' <<<"$symbols" || { echo "no _FORTIFY_SOURCE checks"; exit 1; }
echo "package is lintian-clean, stripped and hardened"

if [[ ${FORMSNARE_TEST_INSTALL:-} != 1 ]]; then echo "install not asked for (FORMSNARE_TEST_INSTALL=1): done"; exit 0; fi
if [[ $(id -u) != 0 ]]; then echo "installing needs root: skipped"; exit 77; fi
if dpkg-query -W formsnare >/dev/null 2>&1; then echo "formsnare already installed: skipped"; exit 77; fi
trap 'dpkg -r formsnare >/dev/null 2>&1 || true; cleanup' EXIT
dpkg -i "$package" >/dev/null

usage=$(/usr/bin/formsnare | od -An -c | tr -s ' ')
[[ "$usage" == *"U s a g e : F o r m s n a r e"*"\r \n"* ]] || { echo "no usage line: $usage"; exit 1; }

result=$(xvfb-run -a /usr/bin/formsnare "file:///usr/share/formsnare/sample-form.html#autosubmit" 420 560 - - 4)
expected_start=$'name=Ada+Lovelace\nemail=ada%40example.org\n'
[[ "$result" == "$expected_start"* && "$result" == *$'action=run\nsource=sample\n_PROGRAM_=Formsnare'* ]] \
  || { echo "unexpected capture:"; echo "$result"; exit 1; }

dpkg -r formsnare >/dev/null
[[ ! -e /usr/bin/formsnare ]] || { echo "package removal left the program behind"; exit 1; }
echo "package installs, runs and removes cleanly"
