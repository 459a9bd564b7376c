#!/usr/bin/env bash
# With the tests off, the program configures and builds without any of the
# tools that only the tests need (GoogleTest, X11's headers, Python, groff).
# Usage: check-build-without-tests.sh SOURCE_DIR
set -euo pipefail
source=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
# Python and groff are kept out of reach; GoogleTest and X11 may not be found.
mkdir "$build/bin"
for tool in cmake c++ g++ gcc cc ld as ar ranlib pkg-config gzip make sh; do
  path=$(command -v "$tool" || true)
  [[ -n $path ]] && ln -s "$path" "$build/bin/$tool"
done
PATH=$build/bin cmake -S "$source" -B "$build/tree" -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON >/dev/null
PATH=$build/bin:/usr/lib/gcc/x86_64-linux-gnu/12:/usr/bin/x86_64-linux-gnu cmake --build "$build/tree" -j 2 --target formsnare >/dev/null
[[ -x "$build/tree/formsnare" ]] || { echo "no program built"; exit 1; }
echo "builds without the test tools"
