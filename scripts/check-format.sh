#!/usr/bin/env bash
# Fails when any tracked C++ file differs from what clang-format would write, or a
# script of the host's and end-to-end tests from what prettier would write (the
# page checks its own files).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc')
if ((${#files[@]} == 0)); then
  exit 0
fi
clang-format --dry-run -Werror "${files[@]}"
echo "clang-format: ${#files[@]} files clean"

prettier="$root/Keldor-FrontEnd/node_modules/.bin/prettier"
"$prettier" --check --log-level warn 'src/**/*.mjs' 'scripts/**/*.mjs' 'tests/e2e/**/*.js'
echo "prettier: host and end-to-end scripts clean"
