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
for unit in formsnare.socket formsnare.service sockets.target.wants/formsnare.socket; do
  [[ -f "$work/root/usr/lib/systemd/user/$unit" ]] || { echo "missing in the package: user unit $unit"; exit 1; }
done
[[ $(sed -n 's/^ExecStart=//p' "$work/root/usr/lib/systemd/user/formsnare.service") == "/usr/bin/formsnare --serve" ]] \
  || { echo "the engine's unit does not start the installed program"; exit 1; }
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

# The engine, started through its socket unit as a user's session starts it
# on the first run: the unit's socket and command, activated as the user
# manager does (systemd-socket-activate stands in for it: this machine's
# first process is no systemd). The first run starts the engine (and itself
# meanwhile); once a spare is ready (READY=1, as the manager hears it), the
# next run is that spare's, which a new spare replaces.
engine_runs() {
  set -euo pipefail
  local runtime=$1 listen command
  listen=$(sed -n 's/^ListenStream=%t/'"${runtime//\//\\/}"'/p' /usr/lib/systemd/user/formsnare.socket)
  command=$(sed -n 's/^ExecStart=//p' /usr/lib/systemd/user/formsnare.service)
  mkdir -m 700 "$(dirname "$listen")"
  export XDG_RUNTIME_DIR=$runtime NOTIFY_SOCKET=$runtime/notify
  python3 -c 'import socket,sys; s=socket.socket(socket.AF_UNIX,socket.SOCK_DGRAM); s.bind(sys.argv[1]); s.settimeout(60); print(s.recv(64).decode(), flush=True)' \
    "$NOTIFY_SOCKET" >"$runtime/ready" &
  local listener=$!
  # The session's environment, as a desktop session hands it to the user
  # manager (Debian's Xsession does, with dbus-update-activation-environment).
  local name session=()
  for name in $(compgen -e); do session+=(-E "$name"); done
  # shellcheck disable=SC2086
  systemd-socket-activate -l "$listen" "${session[@]}" $command 2>"$runtime/engine.log" &
  local activator=$!
  echo "$activator" >"$runtime/pids"  # for the clean-up, whatever happens
  until [[ -S $listen ]]; do sleep 0.05; done
  local timed_out=$'_ACTION_=\'_WARNING_\'\n_WARNING_=\'_TIMEOUT_\'\n'
  local first; first=$(/usr/bin/formsnare --field=a --timeout=1 || true)
  pgrep -P "$activator" >>"$runtime/pids" || true
  [[ $first == "$timed_out"* ]] || { echo "first run: $first"; return 1; }
  wait "$listener"
  [[ $(cat "$runtime/ready") == READY=1 ]] || { echo "no spare became ready: $(cat "$runtime/engine.log")"; return 1; }
  local spare; spare=$(pgrep -f -- --be-resident-spare)
  local second; second=$(/usr/bin/formsnare --field=a --timeout=1 || true)
  [[ $second == "$timed_out"* ]] || { echo "second run: $second"; return 1; }
  # (The spare that was the run ends as its caller does, or a moment after.)
  local ended=0
  for _ in $(seq 100); do kill -0 "$spare" 2>/dev/null || { ended=1; break; }; sleep 0.05; done
  ((ended)) || { echo "the second run was not the engine's"; return 1; }
  # (Served through the unit's socket: the engine has none of its own.)
  ! compgen -G "$(dirname "$listen")/engine-*" >/dev/null || { echo "the engine listens on a socket of its own"; return 1; }
  # The activator runs the engine as its child; both end, and the spare.
  local engine; engine=$(pgrep -P "$activator")
  kill "$engine" "$activator"
  wait "$activator" || true
  ended=0
  for _ in $(seq 200); do pgrep -f -- --be-resident-spare >/dev/null || kill -0 "$engine" 2>/dev/null || { ended=1; break; }; sleep 0.05; done
  ((ended)) || { echo "the engine outlived its end"; return 1; }
}
engine_folder=$(mktemp -d)
chmod 700 "$engine_folder"
# (xvfb-run's shell passes no exported function on: a script of its own.)
{ declare -f engine_runs; echo 'engine_runs "$1"'; } >"$work/engine-runs.sh"
served=0
xvfb-run -a bash "$work/engine-runs.sh" "$engine_folder" && served=1
# shellcheck disable=SC2046
kill $(cat "$engine_folder/pids") 2>/dev/null || true
rm -rf "$engine_folder"
((served)) || { echo "the engine's unit did not serve a run"; exit 1; }
echo "the engine starts through its socket unit and serves the next run"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq formsnare >/dev/null
[[ ! -e /usr/bin/formsnare ]] || { echo "package removal left the program behind"; exit 1; }
if state=$(dpkg-query -W -f='${db:Status-Abbrev}' formsnare 2>/dev/null) && [[ $state != "un"* ]]; then
  echo "apt-get remove left the package in dpkg as '$state'"; exit 1
fi
echo "package installs, runs and removes cleanly"
