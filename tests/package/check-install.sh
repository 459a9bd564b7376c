#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts every file in its place.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/formsnare share/man/man1/formsnare.1.gz share/formsnare/sample-form.html \
            share/doc/formsnare/copyright share/doc/formsnare/changelog.gz \
            share/doc/formsnare/examples/read-form.sh share/doc/formsnare/examples/read_form.py \
            share/bash-completion/completions/formsnare share/locale/de/LC_MESSAGES/formsnare.mo; do
  [[ -f "$prefix/$file" ]] || { echo "missing after install: $file"; exit 1; }
done
for module in formsnare-desktop.so web-extensions/formsnare-submission.so; do
  compgen -G "$prefix/lib/formsnare/$module" >/dev/null || compgen -G "$prefix/lib/*/formsnare/$module" >/dev/null \
    || { echo "missing after install: $module"; exit 1; }
done
[[ "$("$prefix/bin/formsnare" | od -An -c | tr -s ' ')" == *"m o d e \r \n"* ]] || { echo "installed program gives no usage line"; exit 1; }
echo "install ok"
