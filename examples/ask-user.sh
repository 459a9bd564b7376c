#!/usr/bin/env bash
# Asks for a new user's details in a form built from the command line (no
# HTML), and reads the answers with jq from the JSON result, where each
# comes with its type: a number, a list, true or false. Exit 1 when the user
# cancelled or closed the window.
#
# Usage: ask-user.sh
# The program is taken from $FORMSNARE when set, else from the PATH.
set -euo pipefail

formsnare=${FORMSNARE:-formsnare}

status=0
result=$("$formsnare" --json --title='New user' \
  --field=login --label='Login name' --required --pattern='[a-z][a-z0-9]*' \
      --hint='Small letters and digits, a letter first' \
  --field=uid:integer --label='User id' --min=1000 --value=1000 \
  --field=groups:checks --label=Groups --option=adm --option=sudo --option=audio \
  --field=admin:checkbox --label='May administer the machine') || status=$?
case $status in
  0) ;;
  1) echo "Cancelled." >&2; exit 1 ;;
  *) echo "formsnare did not run (status $status)" >&2; exit "$status" ;;
esac

# A field left empty is absent from .values: "// empty" reads it as nothing.
login=$(jq -r .values.login <<<"$result")
uid=$(jq -r '.values.uid // empty' <<<"$result")
groups=$(jq -r '(.values.groups // []) + (if .values.admin then ["sudo"] else [] end) | unique | join(",")' \
  <<<"$result")
echo "useradd${uid:+ --uid $uid} --groups '$groups' $login"
