#!/usr/bin/env bash
# Runs clang-tidy over every C++ source of the tree, using the release build's
# compile database (run scripts/build.sh release first).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
database="$root/build/release"
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.cc')
if ((${#files[@]} == 0)); then
  exit 0
fi
run-clang-tidy -quiet -p "$database" -j "$(nproc)" "${files[@]}" >"$database/clang-tidy.log" 2>&1 || {
  grep -E 'error:|warning:' "$database/clang-tidy.log" | sort -u | head -50
  echo "clang-tidy: failed (full log in $database/clang-tidy.log)"
  exit 1
}
echo "clang-tidy: ${#files[@]} files clean"
