#!/usr/bin/env bash
# The code follows the house style: every C++ file and the program's own
# JavaScript as clang-format writes them (.clang-format), clang-tidy's
# checks (.clang-tidy) clean on src/, and ESLint's (.eslintrc.json) on the
# JavaScript.
# Usage: check-style.sh SOURCE_DIR BUILD_DIR (BUILD_DIR with compile_commands.json)
set -euo pipefail
source=$1
build=$2
cd "$source"
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests fuzz bench -name '*.cpp' -o -name '*.h')
status=0
mapfile -t scripts < <(git ls-files 'src/*.js' 2>/dev/null || find src -name '*.js')
if ! clang-format --dry-run --Werror "${files[@]}" "${scripts[@]}"; then
  echo "clang-format: the files above differ from the house style (clang-format -i FILE mends them)"
  status=1
fi
# Debian's ESLint finds its modules where Debian keeps them, whichever
# Node.js runs it.
if ! NODE_PATH=/usr/share/nodejs eslint --format unix --no-eslintrc --config .eslintrc.json "${scripts[@]}"; then
  echo "eslint: the findings above"
  status=1
fi
mapfile -t sources < <(printf '%s\n' "${files[@]}" | grep '^src/.*\.cpp$')
if ! run-clang-tidy -quiet -p "$build" -j "$(nproc)" "${sources[@]/#/$source/}" >"$build/clang-tidy.log" 2>&1; then
  grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
  echo "clang-tidy: the findings above"
  status=1
fi
if ((status == 0)); then
  echo "style: ${#files[@]} C++ and ${#scripts[@]} JavaScript files formatted, ${#sources[@]} sources clean"
fi
exit $status
