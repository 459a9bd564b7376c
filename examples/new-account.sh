#!/usr/bin/env bash
# Asks for a new account in the form that new-account.schema.json describes
# (laid out as new-account.ui.json says), and prints the answers as the
# schema's instance: JSON that any JSON Schema validator takes. Exit 1 when
# the user cancelled or closed the window.
#
# Usage: new-account.sh
# The program is taken from $FORMSNARE when set, else from the PATH.
set -euo pipefail

formsnare=${FORMSNARE:-formsnare}
here=$(dirname "$0")

status=0
result=$("$formsnare" --json --schema="$here/new-account.schema.json" --ui-schema="$here/new-account.ui.json") ||
  status=$?
case $status in
  0) ;;
  1) echo "Cancelled." >&2; exit 1 ;;
  *) echo "formsnare did not run (status $status)" >&2; exit "$status" ;;
esac

# The values: a number as a number, the groups as a list, the home folder
# as an object of its own; a field left empty is absent.
jq .values <<<"$result"
