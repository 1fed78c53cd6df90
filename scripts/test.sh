#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test suite: the format
# checks; the page's type check, lint, tests and build; the release build's
# tests (the window smoke test among them starts the real binary on a virtual
# display of its own) with clang-tidy and the bridge's fuzz targets for 30
# seconds each; the address and undefined behaviour sanitizer build's tests (the
# host's commands, crash reports, updater and single-instance guard without the
# window, which WebKit cannot run under the sanitizer); the end-to-end scenarios
# on the real window; and the host-style interface tests and the commands in
# random order under the thread sanitizer (queries racing a running solve,
# builds and solves racing each other).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
"$root/scripts/check-format.sh"
"$root/scripts/test-page.sh"

jobs="$(nproc)"
for flavour in release sanitize; do
  echo "== $flavour build"
  "$root/scripts/build.sh" "$flavour"
  echo "== $flavour tests"
  ctest --test-dir "$root/build/$flavour" --output-on-failure --parallel "$jobs"
  if [ "$flavour" = release ]; then
    "$root/scripts/tidy.sh"
    "$root/scripts/fuzz.sh" 30
  fi
done

echo "== end-to-end"
"$root/scripts/test-e2e.sh"

echo "== tsan build"
"$root/scripts/build.sh" tsan interface_test bridge_stress_test
echo "== tsan tests"
ctest --test-dir "$root/build/tsan" --output-on-failure -R '^(interface_test|bridge_stress_test)$'
