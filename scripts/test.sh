#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test suite: the format
# check, the release build's tests and the sanitizer build's tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"

jobs="$(nproc)"
for flavour in release sanitize; do
  echo "== $flavour build"
  "$root/scripts/build.sh" "$flavour"
  echo "== $flavour tests"
  ctest --test-dir "$root/build/$flavour" --output-on-failure --parallel "$jobs"
  if [ "$flavour" = release ]; then
    "$root/scripts/tidy.sh"
  fi
done
