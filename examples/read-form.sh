#!/usr/bin/env bash
# Shows a form and reads what the user submits into a bash associative
# array, without eval: plain format (4), one name=value line per field.
# Says what happened when there is no submission: exit 2 when the user
# cancelled, 1 when the window was closed or the page failed to load.
#
# Usage: read-form.sh URL
# The program is taken from $FORMSNARE when set, else from the PATH.
set -euo pipefail

url=${1:?usage: read-form.sh URL}
formsnare=${FORMSNARE:-formsnare}

# Decodes a value as the browser encoded it: "+" is a blank, %XX a byte.
# The result goes into the variable named by $1.
urldecode() {
  local -n decoded_=$1
  local text_=${2//+/ }
  text_=${text_//\\/\\\\}         # keep any backslash as it is
  printf -v decoded_ '%b' "${text_//%/\\x}"
}

# The whole result first: the program's exit status tells whether it ran.
if ! result=$("$formsnare" "$url" 420 560 - - 4); then
  echo "formsnare did not run (see above)" >&2
  exit 1
fi

declare -A fields=()
declare -a order=()
while IFS= read -r line; do
  name=${line%%=*}
  urldecode value "${line#*=}"
  fields[$name]=$value
  order+=("$name")
done <<<"$result"

action=${fields[_ACTION_]:-}
case ${action^^} in
  CANCEL)
    echo "Cancelled by the user." >&2
    exit 2 ;;
  _WARNING_)
    echo "No submission: ${fields[_WARNING_DETAIL_]}" >&2
    exit 1 ;;
  _ERROR_)
    echo "The form could not be loaded: ${fields[_ERROR_DETAIL_]}" >&2
    exit 1 ;;
esac

for name in "${order[@]}"; do
  printf '%s: %s\n' "$name" "${fields[$name]}"
done
