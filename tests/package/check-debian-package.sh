#!/usr/bin/env bash
# Builds the Debian package and checks it as a packager would: lintian
# --pedantic shows no error and no warning (and does flag a package with a
# known fault, so that its silence means something), the binary is
# stripped and hardened, the package has no maintainer scripts, its version
# is the program's, and every file is where Debian wants it. With
# FORMSNARE_TEST_INSTALL=1 (the test command sets it; it needs root on a
# throwaway machine), it also installs the package, runs the installed
# program for the usage line and one real capture of the sample form, and
# removes it again with apt-get, which must leave nothing behind in dpkg.
# Usage: check-debian-package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
package=$(ls "$work"/formsnare_*.deb)
dpkg-deb -f "$package" Package Version Depends Maintainer

# lintian's tags of errors and warnings. (A lintian that cannot run, as
# with a tag or option it does not know, says nothing: the faulty package
# below catches that.)
lintian_faults() {
  lintian --pedantic "$1" 2>&1 | grep -E '^[EW]: ' || true
}
tags=$(lintian_faults "$package")
[[ -z $tags ]] || { echo "lintian:"; echo "$tags"; exit 1; }

version=$("$build/formsnare" --version)
[[ "formsnare $(dpkg-deb -f "$package" Version)" == "$version" ]] \
  || { echo "package version $(dpkg-deb -f "$package" Version), program: $version"; exit 1; }
dpkg-deb -e "$package" "$work/control"
for script in preinst postinst prerm postrm; do
  [[ ! -e "$work/control/$script" ]] || { echo "the package has a $script script"; exit 1; }
done

dpkg-deb -x "$package" "$work/root"
for file in usr/bin/formsnare usr/share/man/man1/formsnare.1.gz usr/share/doc/formsnare/copyright \
            usr/share/doc/formsnare/changelog.gz usr/share/formsnare/sample-form.html \
            usr/share/doc/formsnare/examples/read-form.sh usr/share/doc/formsnare/examples/read-form.sas \
            usr/share/doc/formsnare/examples/new-account.schema.json \
            usr/share/bash-completion/completions/formsnare usr/share/locale/de/LC_MESSAGES/formsnare.mo; do
  [[ -f "$work/root/$file" ]] || { echo "missing in the package: $file"; exit 1; }
done
for module in formsnare-desktop.so web-extensions/formsnare-submission.so; do
  compgen -G "$work/root/usr/lib/*/formsnare/$module" >/dev/null || { echo "missing in the package: $module"; exit 1; }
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

# The same package with the build's unstripped program in it: lintian must
# say so, or its silence above proves nothing.
cp -a "$work/root" "$work/faulty"
cp -a "$work/control" "$work/faulty/DEBIAN"
rm -f "$work/faulty/DEBIAN/md5sums"
install -m 755 "$build/formsnare" "$work/faulty/usr/bin/formsnare"
dpkg-deb --root-owner-group -b "$work/faulty" "$work/faulty.deb" >/dev/null
grep -q 'unstripped-binary-or-object' <<<"$(lintian_faults "$work/faulty.deb")" \
  || { echo "lintian did not flag an unstripped binary: its check proves nothing"; exit 1; }
echo "package is lintian-clean, stripped and hardened, without maintainer scripts"

if [[ ${FORMSNARE_TEST_INSTALL:-} != 1 ]]; then echo "install not asked for (FORMSNARE_TEST_INSTALL=1): done"; exit 0; fi
if [[ $(id -u) != 0 ]]; then echo "installing needs root: skipped"; exit 77; fi
if dpkg-query -W formsnare >/dev/null 2>&1; then echo "formsnare already installed: skipped"; exit 77; fi
trap 'dpkg --purge formsnare >/dev/null 2>&1 || true; cleanup' EXIT
dpkg -i "$package" >/dev/null

usage=$(/usr/bin/formsnare | od -An -c | tr -s ' ')
[[ "$usage" == *"U s a g e : F o r m s n a r e"*"\r \n"* ]] || { echo "no usage line: $usage"; exit 1; }

result=$(xvfb-run -a /usr/bin/formsnare "file:///usr/share/formsnare/sample-form.html#autosubmit" 420 560 - - 4)
expected_start=$'name=Ada+Lovelace\nemail=ada%40example.org\n'
[[ "$result" == "$expected_start"* && "$result" == *$'action=run\nsource=sample\n_PROGRAM_=Formsnare'* ]] \
  || { echo "unexpected capture:"; echo "$result"; exit 1; }

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq formsnare >/dev/null
[[ ! -e /usr/bin/formsnare ]] || { echo "package removal left the program behind"; exit 1; }
if state=$(dpkg-query -W -f='${db:Status-Abbrev}' formsnare 2>/dev/null) && [[ $state != "un"* ]]; then
  echo "apt-get remove left the package in dpkg as '$state'"; exit 1
fi
echo "package installs, runs and removes cleanly"
