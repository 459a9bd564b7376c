#!/usr/bin/env bash
# Every message the program marks for translation is in every catalogue,
# and every catalogue is valid.
# Usage: check-translations.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source"
find src -name '*.cpp' -o -name '*.h' | sort >"$work/files"
xgettext --from-code=UTF-8 --language=C++ --keyword=_ --keyword=N_ -f "$work/files" -o "$work/formsnare.pot"
for catalogue in po/*.po; do
  msgfmt --check -o /dev/null "$catalogue"
  msgcmp "$catalogue" "$work/formsnare.pot"
  # No message left untranslated or fuzzy.
  if msgattrib --untranslated --only-fuzzy "$catalogue" | grep -q '^msgid'; then
    echo "$catalogue: fuzzy messages"; exit 1
  fi
  if msgattrib --untranslated "$catalogue" | grep -q '^msgid "[^"]'; then
    echo "$catalogue: untranslated messages"; exit 1
  fi
done
echo "every message is translated in: $(ls po/*.po | tr '\n' ' ')"
