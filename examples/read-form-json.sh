#!/usr/bin/env bash
# Shows a form and reads what the user submits with --json and jq: the
# values arrive decoded, repeated names as repeated entries. Exit 2 when the
# user cancelled, 1 when nothing was submitted or the program did not run.
#
# Usage: read-form-json.sh URL
# The program is taken from $FORMSNARE when set, else from the PATH.
set -euo pipefail

url=${1:?usage: read-form-json.sh URL}
formsnare=${FORMSNARE:-formsnare}

if ! result=$("$formsnare" --json "$url" 420 560); then
  echo "formsnare did not run (see above)" >&2
  exit 1
fi

case $(jq -r .status <<<"$result") in
  submitted) ;;
  cancelled) echo "Cancelled by the user." >&2; exit 2 ;;
  *) echo "No submission: $(jq -r .detail <<<"$result")" >&2; exit 1 ;;
esac

# Every field, one line each; jq -r prints the decoded text.
jq -r '.fields[] | "\(.name): \(.value)"' <<<"$result"
