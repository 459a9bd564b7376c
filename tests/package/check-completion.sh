#!/usr/bin/env bash
# The bash completion offers the options, and files for the URL only.
# Usage: check-completion.sh COMPLETION_SCRIPT
set -euo pipefail
source "$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/order.html" "$folder/other.txt"
# compopt works only inside a completion; here it may say so.
compopt() { :; }

complete_words() {  # the words on the line, the last being completed
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _formsnare
  ((${#COMPREPLY[@]})) || return 0
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
expect() {
  local got
  got=$(complete_words "${@:2}")
  [[ $got == "$1" ]] || { echo "completing '${*:2}': got '$got', expected '$1'"; exit 1; }
}
expect "--field= --fill= --fit " formsnare --f
expect "--json " formsnare --js
expect "--timeout= --title= " formsnare --ti
expect "--exit-status " formsnare --e
expect "--prefix= " formsnare --p
expect "" formsnare --title=My
expect "$folder/order.html " formsnare "$folder/or"
expect "$folder/order.html " formsnare --json "$folder/or"
expect "" formsnare "$folder/order.html" "4"
expect "--field= --fill= --fit " formsnare "$folder/order.html" --f
# A form from the command line: its types, each field's options, no files.
expect "radio range " formsnare --field=size:ra
expect "--max= --maxlength= --min= --minlength= --multiple " formsnare --field=a --m
expect "--max= --maxlength= " formsnare --field=a --required --ma
expect "" formsnare --mu
expect "" formsnare --field=a "$folder/or"
expect "" formsnare --hint=x
expect "$folder/order.html " formsnare --title=x "$folder/or"
expect "$folder/order.html " formsnare -- "$folder/or"
expect "" formsnare -- "$folder/order.html" --f
echo "completion ok"
