#!/usr/bin/env bash
# The manual page renders without a warning, and its text at 80 columns has
# none of the faults linters miss: identifiers hyphenated at a line end, a
# lone comma after a name, a doubled full stop, a broken synopsis.
# Usage: check-man-page.sh MAN_PAGE VERSION
set -euo pipefail
page=$1 version=$2
warnings=$(groff -ww -z -man "$page" 2>&1)
[[ -z $warnings ]] || { echo "groff warns: $warnings"; exit 1; }
text=$(groff -man -Tutf8 -rLL=80n -P-cbou "$page" 2>/dev/null)
fail() { echo "$1"; echo "$text"; exit 1; }
if grep -nE '(‐|_-)$' <<<"$text"; then fail "a word is hyphenated at a line end"; fi
if grep -nE '^[[:space:]]*[,;.]' <<<"$text"; then fail "a line starts with punctuation"; fi
if grep -nE '(^|[^.])\.\.($|[^.])' <<<"$text"; then fail "a doubled full stop"; fi
grep -q 'assignment-mode' <<<"$text" && grep -q '\[methods-mode\]' <<<"$text" || fail "the synopsis is broken"
grep -qE "^FORMSNARE\(1\).*" <<<"$text" && grep -q "formsnare $version" <<<"$text" || fail "no version $version"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES "SEE ALSO"; do
  grep -q "^$section" <<<"$text" || fail "no $section section"
done
for name in _ERROR_DETAIL_ _WARNING_DETAIL_ _WINDOW_CLOSED_ _URL_NOT_FOUND_ GDK_BACKEND; do
  grep -q "$name" <<<"$text" || fail "$name is not whole"
done
echo "manual page ok"
