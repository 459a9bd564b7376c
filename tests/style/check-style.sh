#!/usr/bin/env bash
# The code follows the house style: every C++ file as clang-format writes
# it (.clang-format), and clang-tidy's checks (.clang-tidy) clean on src/.
# Usage: check-style.sh SOURCE_DIR BUILD_DIR (BUILD_DIR with compile_commands.json)
set -euo pipefail
source=$1
build=$2
cd "$source"
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests fuzz bench -name '*.cpp' -o -name '*.h')
status=0
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "clang-format: the files above differ from the house style (clang-format -i FILE mends them)"
  status=1
fi
mapfile -t sources < <(printf '%s\n' "${files[@]}" | grep '^src/.*\.cpp$')
if ! run-clang-tidy -quiet -p "$build" -j "$(nproc)" "${sources[@]/#/$source/}" >"$build/clang-tidy.log" 2>&1; then
  grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
  echo "clang-tidy: the findings above"
  status=1
fi
if ((status == 0)); then echo "style: ${#files[@]} files formatted, ${#sources[@]} sources clean"; fi
exit $status
