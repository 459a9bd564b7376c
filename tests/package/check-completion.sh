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
  # The line as typed, and its words as bash splits them: at blanks, and
  # around each "=" and ":" (both in bash's COMP_WORDBREAKS).
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMP_WORDS=()
  local word
  for word in "$@"; do
    while [[ $word =~ ^([^=:]*)([=:])(.*)$ ]]; do
      [[ -n ${BASH_REMATCH[1]} ]] && COMP_WORDS+=("${BASH_REMATCH[1]}")
      COMP_WORDS+=("${BASH_REMATCH[2]}")
      word=${BASH_REMATCH[3]}
    done
    COMP_WORDS+=("$word")
  done
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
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
expect "folder folders font " formsnare --field=d:fo
expect "--max= --maxlength= --min= --minlength= --multiple " formsnare --field=a --m
expect "--max= --maxlength= " formsnare --field=a --required --ma
expect "" formsnare --mu
expect "" formsnare --field=a "$folder/or"
expect "--schema= " formsnare --sc
expect "$folder/order.html " formsnare --schema="$folder/or"
expect "$folder/order.html " formsnare --schema=form.json --ui-schema="$folder/or"
expect "" formsnare --schema=form.json "$folder/or"
expect "" formsnare --hint=x
expect "$folder/order.html " formsnare --title=x "$folder/or"
# A quoted value with a blank in it is one argument (bash keeps the quotes
# in its words).
COMP_LINE="formsnare --title='My form' $folder/or" COMP_POINT=999
COMP_WORDS=(formsnare --title = "'My form'" "$folder/or") COMP_CWORD=4 COMPREPLY=()
_formsnare
[[ "${COMPREPLY[*]}" == "$folder/order.html" ]] || { echo "a quoted title: got '${COMPREPLY[*]}'"; exit 1; }
expect "$folder/order.html " formsnare -- "$folder/or"
expect "" formsnare -- "$folder/order.html" --f
echo "completion ok"
