#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test suite: the format
# check, the page's checks, tests and build, the release build's tests with clang-tidy (the desktop program's among
# them: its window smoke test starts the real binary on a virtual display of
# its own), the solver bridge's fuzz targets for 30 seconds each, the address
# and undefined behaviour sanitizer build's tests (the host's commands, crash
# reports, updater and single-instance guard without the window, which WebKit
# cannot run under the sanitizer), and the host-style interface tests under
# the thread sanitizer (queries racing a running solve).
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

echo "== tsan build"
"$root/scripts/build.sh" tsan interface_test
echo "== tsan tests"
ctest --test-dir "$root/build/tsan" --output-on-failure -R '^interface_test$'
